#include "editor/DialogStyle.h"

#include "editor/EffectBase.h"
#include "platform/gui/CFrame.h"
#include "presets/Chunk.h"

namespace orvik::dialogstyle {

vstgui::CFontDesc* newDialogFont(EffectBase* effect) {
    const Chunk* chunk = effect ? effect->getChunk() : nullptr;
    const int32_t scale = chunk ? chunk->getGuiScale() : 1;
    return new vstgui::CFontDesc("Arial", scale == 3 ? 24 : scale == 2 ? 18 : 12);
}

void holdFrame(vstgui::CFrame* frame, vstgui::CViewContainer* dialog, vstgui::CView* focus) {
    if (!frame)
        return;
    if (!frame->getModalView())
        frame->setModalView(dialog);
    if (focus)
        frame->setFocusView(focus);
}

void releaseFrame(vstgui::CFrame* frame, vstgui::CViewContainer* dialog) {
    if (!frame)
        return;
    vstgui::CView* focus = frame->getFocusView();
    if (focus && (focus == dialog || dialog->isChild(focus, true)))
        frame->setFocusView(nullptr);
    if (frame->getModalView() == dialog)
        frame->setModalView(nullptr);
    frame->invalid();
}

} // namespace orvik::dialogstyle
