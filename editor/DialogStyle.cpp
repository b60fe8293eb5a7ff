#include "editor/DialogStyle.h"

#include "editor/EffectBase.h"
#include "presets/Chunk.h"

namespace orvik::dialogstyle {

vstgui::CFontDesc* newDialogFont(EffectBase* effect) {
    const Chunk* chunk = effect ? effect->getChunk() : nullptr;
    const int32_t scale = chunk ? chunk->getGuiScale() : 1;
    return new vstgui::CFontDesc("Arial", scale == 3 ? 24 : scale == 2 ? 18 : 12);
}

} // namespace orvik::dialogstyle
