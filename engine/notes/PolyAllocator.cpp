/*
 * Assigns note events to poly voices: a note-on picks a voice from the envelope stages, queues a
 * start event on it, marks it busy and records its note. A note-off finds its voices through that
 * record and queues their releases. The stage table is shared with the envelope, so a choice made
 * here is visible to the next note at once.
 */
#include "engine/notes/PolyAllocator.h"

#include "engine/common/VoiceTables.h"
#include "engine/notes/MidiVoice.h"
#include "engine/notes/RandomBag.h"

namespace orvik {

int PolyAllocator::chooseVoice(bool& isFree) const
{
    const int voicesInUse = polyphony < 1 ? 1 : polyphony > kPolyVoiceCount ? kPolyVoiceCount : polyphony;
    isFree = false;
    if (!previousStage) {
        isFree = true;
        return 0;
    }
    for (int i = 0; i < voicesInUse; ++i) {
        if (*previousStage[i] == 0) {
            isFree = true;
            return i;
        }
    }
    int best = -1;
    int bestScore = 0;
    float bestPhase = 0.0f;
    for (int i = 0; i < voicesInUse; ++i) {
        // A voice whose key is up ranks one stage further on.
        const int score = *previousStage[i] + (notes[i] == -1 ? 1 : 0);
        const float p = phase ? *phase[i] : 0.0f;
        if (score > bestScore) {
            bestScore = score;
            best = i;
            if (p >= bestPhase) {
                bestPhase = p;
            }
        } else if (score == bestScore && p >= bestPhase) {
            best = i;
            bestPhase = p;
        }
    }
    return best < 0 ? 0 : best;
}

void PolyAllocator::noteOn(int offset, int note, int velocity)
{
    bool isFree = false;
    const int v = chooseVoice(isFree);
    const float detune = (drift && bag) ? bag->draw() : 0.0f;
    const float glide = (mode == 5 && heldCount == 0) ? 0.0f : glideCoefficient;
    // lastPitch still holds the previous note's position here, so it may be updated only after
    // this call.
    voices[v]->pushEvent(offset, note, detune, velocity, glide, glideLog, lastPitch, 1, 1, 1);
    if (isFree) {
        heldCount += 1;
    }
    if (previousStage) {
        *previousStage[v] = 1; // busy at once, so the next note of this block takes another voice
    }
    notes[v] = note;
    lastPitch = (static_cast<float>(note) + detune) * kSemitoneKeyUnit;
}

void PolyAllocator::noteOff(int offset, int note)
{
    for (int i = 0; i < kVoiceCount; ++i) {
        if (notes[i] != note) {
            continue;
        }
        voices[i]->pushRelease(offset, note);
        // The cleared entry keeps a repeated note-off from releasing the voice twice.
        notes[i] = -1;
        if (heldCount > 0) {
            heldCount -= 1;
        }
    }
}

} // namespace orvik
