/*
 * Holds the steps the dialogs share: picking a font size, placing the panel, and taking and
 * returning the frame's modal view and focus. releaseFrame undoes only what this dialog holds, so
 * closing it leaves another dialog's modal state alone.
 */
#include "editor/DialogStyle.h"

#include "editor/EffectBase.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CViewContainer.h"
#include "presets/Chunk.h"

namespace orvik::dialogstyle {

vstgui::CFontDesc* newDialogFont(EffectBase* effect) {
    // Without an effect or chunk the scale counts as 1, and a scale other than 2 or 3 also gives
    // 12.
    const Chunk* chunk = effect ? effect->getChunk() : nullptr;
    const int32_t scale = chunk ? chunk->getGuiScale() : 1;
    return new vstgui::CFontDesc("Arial", scale == 3 ? 24 : scale == 2 ? 18 : 12);
}

vstgui::CViewContainer* addCentredPanel(vstgui::CViewContainer* dialog, double width, double height, double zoom,
                                        const vstgui::CColor& colour) {
    const vstgui::CRect area = dialog->getViewSize();
    const double w = width * zoom;
    const double h = height * zoom;
    // The cast drops the fraction: a 400 wide panel in an 801 wide dialog starts at 200, not
    // 200.5.
    const double left = int32_t((area.getWidth() - w) / 2);
    const double top = int32_t((area.getHeight() - h) / 2);
    auto* panel = new vstgui::CViewContainer(vstgui::CRect(left, top, left + w, top + h));
    panel->setTransparency(false);
    panel->setBackgroundColor(colour);
    dialog->addView(panel);
    return panel;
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
    // The deep search also finds a text field nested inside the dialog's panel.
    if (focus && (focus == dialog || dialog->isChild(focus, true)))
        frame->setFocusView(nullptr);
    if (frame->getModalView() == dialog)
        frame->setModalView(nullptr);
    frame->invalid();
}

} // namespace orvik::dialogstyle
