#include "engine/notes/MonoNoteStack.h"

#include "engine/common/EngineLimits.h"
#include "engine/notes/MidiVoice.h"
#include "engine/notes/RandomBag.h"

namespace orvik {

float MonoNoteStack::detune()
{
    return (drift && bag) ? bag->draw() : 0.0f;
}

void MonoNoteStack::pushTop(int offset, float d, float glide, int oscRetrigger, int gate, int lfoRestart)
{
    const Entry& top = entries[count - 1];
    voices[kMonoVoice]->pushEvent(offset, top.note, d, top.velocity, glide, glideLog, -1.0f, oscRetrigger, gate,
                                  lfoRestart);
}

// A note played or uncovered while others are held.
void MonoNoteStack::pushLegato(int offset, float d)
{
    if (mode <= 1) {
        pushTop(offset, d, glideCoefficient, 0, 1, 1);
    } else if (mode <= 3) {
        pushTop(offset, d, glideCoefficient, 0, 0, 0);
    } else {
        pushTop(offset, d, glideCoefficient, 1, 1, 1);
    }
}

void MonoNoteStack::noteOn(int offset, int note, int velocity)
{
    const float d = detune();
    if (count > kMaxNotes - 2) {
        return;
    }
    if (count == 0) {
        entries[0] = {note, velocity};
        chordOffset = offset;
        count = 1;
        pushTop(offset, d, glidesAlways() ? glideCoefficient : 0.0f, 1, 1, 1);
        if (previousStage) {
            *previousStage[kMonoVoice] = 1;
        }
        return;
    }
    if (offset == chordOffset) {
        // A chord on the sample that started the stack: the highest note sounds.
        if (note <= entries[count - 1].note) {
            return;
        }
        entries[count - 1] = {note, velocity};
        pushTop(offset, d, glidesAlways() ? glideCoefficient : 0.0f, 1, 1, 1);
        return;
    }
    if (note == entries[count - 1].note) {
        entries[count - 1].velocity = velocity;
    } else {
        entries[count] = {note, velocity};
        count += 1;
    }
    pushLegato(offset, d);
}

void MonoNoteStack::noteOff(int offset, int note)
{
    if (count == 0) {
        return;
    }
    const float d = detune();
    const int atEntry = count;
    // Bounded by the live count as well: after a removal the entries past it are
    // stale copies, and matching one would drop a note that is still held.
    for (int i = 0; i < atEntry && i < count; ++i) {
        if (entries[i].note != note) {
            continue;
        }
        count -= 1;
        if (i == count) {
            if (i > 0) {
                pushLegato(offset, d);
            } else {
                voices[kMonoVoice]->pushRelease(offset, note);
            }
        } else {
            for (int j = i; j < count; ++j) {
                entries[j] = entries[j + 1];
            }
        }
    }
}

} // namespace orvik
