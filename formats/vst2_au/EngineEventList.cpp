/*
 * Keeps a block's events sorted by offset in a fixed array and feeds them to the engine as each
 * piece is rendered. Insertion happens at or after next_, the cursor that deliver advances. Pieces
 * must come in ascending order, since only clear moves the cursor back.
 */
#include "formats/vst2_au/EngineEventList.h"

#include "engine/APlugin.h"

#include <algorithm>

namespace orvik {

bool EngineEventList::add(const Event& event)
{
    // Delivered events still occupy their slots until clear.
    if (count_ >= kCapacity)
        return false;
    // Hosts send events in time order, so this is nearly always an append.
    int at = count_;
    // Stopping at next_ leaves delivered events in place; the strict comparison keeps equal
    // offsets in arrival order.
    while (at > next_ && events_[static_cast<std::size_t>(at - 1)].offset > event.offset) {
        events_[static_cast<std::size_t>(at)] = events_[static_cast<std::size_t>(at - 1)];
        --at;
    }
    events_[static_cast<std::size_t>(at)] = event;
    ++count_;
    return true;
}

bool EngineEventList::noteOn(int32_t offset, int32_t note, int32_t velocity)
{
    return add(Event{offset, Kind::NoteOn, note, velocity, 0.0f, 0.0f});
}

bool EngineEventList::noteOff(int32_t offset, int32_t note)
{
    return add(Event{offset, Kind::NoteOff, note, 0, 0.0f, 0.0f});
}

bool EngineEventList::controller(int32_t code, float value, int32_t offset, float bipolar)
{
    return add(Event{offset, Kind::Controller, code, 0, value, bipolar});
}

void EngineEventList::deliver(APlugin& engine, int32_t start, int32_t length, int32_t blockFrames)
{
    const int32_t last = std::max<int32_t>(0, blockFrames - 1);
    const int32_t end = start + length;
    bool reset = false;
    while (next_ < count_) {
        const Event& e = events_[static_cast<std::size_t>(next_)];
        // In a block of 512, offset 600 becomes 511, so the last piece still takes it.
        const int32_t at = std::clamp(e.offset, 0, last);
        if (at >= end)
            break;
        if (!reset) {
            engine.clearArpBuffer();
            engine.resetVoiceEventQueues();
            reset = true;
        }
        // An event added late, at 40 with start 64, plays at 0, not -24.
        const int32_t offset = std::max(0, at - start);
        switch (e.kind) {
        case Kind::NoteOn:
            engine.noteOn(offset, e.number, e.velocity);
            break;
        case Kind::NoteOff:
            engine.noteOff(offset, e.number);
            break;
        case Kind::Controller:
            engine.midiController(e.number, e.value, offset, e.bipolar);
            break;
        }
        ++next_;
    }
}

void EngineEventList::clear()
{
    count_ = 0;
    next_ = 0;
}

} // namespace orvik
