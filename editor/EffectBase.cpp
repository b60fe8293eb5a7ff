/*
 * Supplies the interface's two default bodies; sendNote packs note and velocity into one NoteEvent
 * and sends it through the virtual postToCore.
 */
#include "editor/EffectBase.h"

namespace orvik {

EffectBase::~EffectBase() = default;

bool EffectBase::isThemeAvailable(int theme) {
    (void)theme;
    return true;
}

void EffectBase::sendNote(int32_t note, int32_t velocity) {
    postToCore(FromUIMessage{FromUIMessage::NoteEvent, note, static_cast<double>(velocity)});
}

} // namespace orvik
