#pragma once

// The engine's note and controller events of the coming block, kept from the
// host's event calls until the block is rendered, so each reaches the engine in
// the piece of the block it falls in, at its offset clamped into the block.
// Processing thread only; fixed capacity, no allocation.

#include <array>
#include <cstdint>

namespace orvik {

class APlugin;

class EngineEventList {
public:
    // More events than this in one block are dropped (room is kept for the
    // note-offs of a transport stop).
    static constexpr int kCapacity = 4096 + 129;

    enum class Kind : uint8_t { NoteOn, NoteOff, Controller };

    struct Event {
        int32_t offset = 0;
        Kind kind = Kind::NoteOn;
        int32_t number = 0;  // note or controller code
        int32_t velocity = 0;
        float value = 0.0f;   // controller value 0 to 1
        float bipolar = 0.0f; // controller's bipolar value -1 to 1
    };

    // Inserted in offset order, after events of the same offset; false when full.
    bool add(const Event& event);
    bool noteOn(int32_t offset, int32_t note, int32_t velocity);
    bool noteOff(int32_t offset, int32_t note);
    bool controller(int32_t code, float value, int32_t offset, float bipolar);

    // Delivers the events that fall in frames [start, start + length) of a block of
    // blockFrames, offsets clamped into the block and made relative to the piece.
    // The engine's per-block note state is reset first when the piece has any.
    void deliver(APlugin& engine, int32_t start, int32_t length, int32_t blockFrames);

    void clear();
    int size() const { return count_; }
    const Event& operator[](int i) const { return events_[static_cast<std::size_t>(i)]; }

private:
    std::array<Event, kCapacity> events_{};
    int count_ = 0;
    int next_ = 0; // the first event not yet delivered
};

} // namespace orvik
