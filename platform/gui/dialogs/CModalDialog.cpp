/*
 * Runs a dialog inside the editor's own frame. A derived class supplies the content through
 * buildPanel; show builds it once, places it, attaches the dialog to the frame and moves the focus
 * in, and close undoes the attachment, restores the focus and then hands the result to the
 * callback. runModal is the same path with a nested loop that waits for that callback. shown_
 * guards both ends, so a second show is refused and a second close does nothing. The layout
 * helpers take coordinates at 100 % and need panel_ and a settled zoom_, so they belong in
 * buildPanel or later.
 */
#include "platform/gui/dialogs/CModalDialog.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/dialogs/ModalLoop.h"
#include "platform/gui/text/CTextLabel.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {

// The panel: its own background with a one-pixel frame over the children's edges.
class DialogPanel : public CViewContainer {
public:
    explicit DialogPanel(const CRect& size) : CViewContainer(size) { setBackgroundColor(dialogcolors::kPanel); }
    void drawRect(CDrawContext* context, const CRect& updateRect) override {
        CViewContainer::drawRect(context, updateRect);
        context->saveGlobalState();
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(dialogcolors::kPanelFrame);
        context->drawRect(getViewSize(), kDrawStroked);
        context->restoreGlobalState();
    }
};

} // namespace

CModalDialog::CModalDialog(const CPoint& panelSize, double zoom)
    : CViewContainer(CRect()), panelSize_(panelSize), zoom_(zoom) {
    setBackgroundColor(dialogcolors::kDim);
    setWantsFocus(true);
}

// Rounds down to the next half step and clamps to 1 to 2. A height of 900 gives 3.6, floored to 3,
// so 1.5; a height of 400 gives 0.5, raised to 1.
double CModalDialog::zoomForFrame(const CFrame* frame) {
    if (!frame)
        return 1;
    // 500 pixels of height per 100 %, in half steps: the editor's three sizes.
    return std::clamp(std::floor(frame->getHeight() / 500 * 2) / 2, 1.0, 2.0);
}

CRect CModalDialog::scaled(const CRect& r) const {
    CRect s = r;
    s.scale(zoom_);
    return s.makeIntegral();
}

// Returns a borrowed pointer: fonts_ holds the reference, so repeated requests for one size and
// style share a single font object. The key is the scaled size, and 12 points at zoom 1.5 is
// stored as 18.
CFontRef CModalDialog::font(CCoord points, int32_t style) {
    for (const auto& f : fonts_)
        if (f->getSize() == points * zoom_ && f->getStyle() == style)
            return f.get();
    fonts_.push_back(makeOwned<CFontDesc>("Arial", points * zoom_, style));
    return fonts_.back().get();
}

CTextLabel* CModalDialog::addLabel(const CRect& r, const std::string& text, CHoriTxtAlign align, CCoord points) {
    auto* label = new CTextLabel(scaled(r), text.c_str());
    label->setTransparency(true);
    label->setFont(font(points));
    label->setFontColor(dialogcolors::kText);
    label->setHoriAlign(align);
    label->setMouseEnabled(false);
    panel_->addView(label);
    return label;
}

CTextLabel* CModalDialog::addTitleBar(const std::string& caption, CCoord width, CCoord height) {
    auto* title = addLabel(CRect(0, 0, width, height), caption, kLeftText);
    // addLabel has already set the plain, transparent label look; the calls from here on override
    // it for the bar.
    title->setFont(font(12, kBoldFace));
    title->setTransparency(false);
    title->setBackColor(dialogcolors::kTitleBar);
    title->setStyle(kNoFrame);
    title->setTextInset(CPoint(12 * zoom_, 0));
    title->setTextTruncateMode(text::Truncate::kTail);
    return title;
}

CTextButton* CModalDialog::addButton(const CRect& r, const std::string& title, int32_t tag) {
    auto* button = new CTextButton(scaled(r), this, tag, title.c_str());
    styleButton(button);
    panel_->addView(button);
    return button;
}

void CModalDialog::styleButton(CTextButton* button) {
    button->setFont(font(12));
    button->setTextColor(dialogcolors::kText);
    button->setTextColorHighlighted(kWhiteCColor);
    button->setBackColor(dialogcolors::kButton);
    button->setBackColorHighlighted(dialogcolors::kButtonLit);
    button->setFrameColor(dialogcolors::kPanelFrame);
    button->setFrameColorHighlighted(dialogcolors::kAccent);
    button->setRoundRadius(4 * zoom_);
}

// Changes frame colours only; what Return does is decided by onReturn. Other buttons lying
// directly in the panel get the normal frame back, so one mark at most is visible.
void CModalDialog::markDefaultButton(CTextButton* button) {
    for (uint32_t i = 0; i < panel_->getNbViews(); ++i)
        if (auto* b = dynamic_cast<CTextButton*>(panel_->getView(i)))
            b->setFrameColor(b == button ? dialogcolors::kAccent : dialogcolors::kPanelFrame);
}

// Covers the frame with the dialog and centres the panel in it, leaving at least 8 pixels in each
// direction when the frame is too small. A panel 560 wide at zoom 1.5 wants 840; in a frame 800
// wide it gets 792 and starts at 4. The lower bound of 1 keeps the size positive in a tiny frame.
void CModalDialog::place(CFrame* frame) {
    const CRect area(0, 0, frame->getWidth(), frame->getHeight());
    setViewSize(area, false);
    setMouseableArea(area);
    const CCoord w = std::min(std::round(panelSize_.x * zoom_), area.getWidth() - 8);
    const CCoord h = std::min(std::round(panelSize_.y * zoom_), area.getHeight() - 8);
    CRect panel(0, 0, std::max<CCoord>(w, 1), std::max<CCoord>(h, 1));
    panel.offset(std::round((area.getWidth() - panel.getWidth()) / 2),
                 std::round((area.getHeight() - panel.getHeight()) / 2));
    panel_->setViewSize(panel, false);
    panel_->setMouseableArea(panel);
    panelPlaced();
}

bool CModalDialog::show(CFrame* frame, std::function<void(int32_t)> onClose) {
    if (!frame || !frame->isOpen() || shown_)
        return false;
    // A zoom taken from the frame is kept from here on, because the panel and its fonts are built
    // for it. Showing the dialog again in a frame of another size does not change it.
    if (zoom_ <= 0)
        zoom_ = zoomForFrame(frame);
    if (!built_) {
        panel_ = new DialogPanel(CRect(0, 0, panelSize_.x * zoom_, panelSize_.y * zoom_));
        CViewContainer::addView(panel_);
        buildPanel();
        built_ = true;
    }
    place(frame);
    // Read before the dialog is attached, so the view stored in previousFocus_ is the one that had
    // the focus beforehand.
    CView* focus = frame->getFocusView();
    if (frame->getModalView()) {
        // The extra reference is balanced by removeView(this, true) in close, or by the forget
        // below when the view cannot be added.
        remember();
        if (!frame->addView(this)) {
            forget();
            return false;
        }
        stacked_ = true;
    } else {
        if (!frame->setModalView(this))
            return false;
        stacked_ = false;
    }
    previousFocus_ = focus;
    shown_ = true;
    onClose_ = std::move(onClose);
    CView* initial = getInitialFocus();
    // A null view, or one outside this dialog, is replaced by the dialog itself, so that the focus
    // cannot stay with the editor behind it.
    frame->setFocusView(initial && (initial == this || isChild(initial, true)) ? initial : this);
    invalid();
    shown();
    return true;
}

void CModalDialog::close(int32_t result) {
    if (!shown_)
        return;
    // Detaching the view or running the callback may drop the last outside reference; this one
    // keeps the members valid to the end of the method.
    SharedPointer<CView> keep(this);
    // Cleared before anything else, so a nested close caused by the steps below returns at once
    // and the callback runs once.
    shown_ = false;
    result_ = result;
    if (CFrame* frame = getFrame()) {
        if (stacked_)
            frame->removeView(this, true);
        else if (frame->getModalView() == this)
            frame->setModalView(nullptr);
        // The earlier view may have been removed from the frame while the dialog was up, so it
        // gets the focus only if it is still in there.
        if (previousFocus_ && frame->isChild(previousFocus_.get(), true))
            frame->setFocusView(previousFocus_.get());
    }
    previousFocus_.reset();
    // The callback runs last, with the dialog detached, and is moved out of the member first. It
    // may therefore show this dialog again with a new callback.
    if (auto done = std::move(onClose_))
        done(result);
}

// The callback writes to this method's local variables by reference, so the dialog must not stay
// shown after the return. That is why a loop that ends early is followed by close, which also sets
// the result to the cancel result.
int32_t CModalDialog::runModal(CFrame* frame) {
    SharedPointer<CView> keep(this);
    int32_t result = getCancelResult();
    bool closed = false;
    if (!show(frame, [&](int32_t r) {
            result = r;
            closed = true;
        }))
        return getCancelResult();
    if (!runModalLoop(frame, [&] { return closed; }) && !closed)
        close(getCancelResult());
    return result;
}

int32_t CModalDialog::onKeyDown(VstKeyCode& keyCode) {
    // Escape and Return can close the dialog, and with it release the last reference, while this
    // method is still running.
    SharedPointer<CView> keep(this);
    switch (keyCode.virt) {
        case VKEY_ESCAPE:
            close(getCancelResult());
            return 1;
        case VKEY_RETURN:
        case VKEY_ENTER:
            onReturn();
            return 1;
        case VKEY_TAB:
            // Tab stays inside the dialog.
            if (CFrame* frame = getFrame())
                panel_->advanceNextFocusView(frame->getFocusView(), (keyCode.modifier & MODIFIER_SHIFT) != 0);
            return 1;
        default:
            // A modal dialog keeps every key from the editor behind it.
            return 1;
    }
}

} // namespace vstgui
