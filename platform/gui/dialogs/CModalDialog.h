#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/IControlListener.h"

#include <functional>
#include <string>

namespace vstgui {

class CFrame;
class CTextButton;
class CTextLabel;

// The look the toolkit's own dialogs share.
namespace dialogcolors {
inline constexpr CColor kDim{0, 0, 0, 140};
inline constexpr CColor kPanel{34, 39, 48, 255};
inline constexpr CColor kPanelFrame{88, 96, 110, 255};
inline constexpr CColor kTitleBar{27, 33, 43, 255};
inline constexpr CColor kText{206, 221, 233, 255};
inline constexpr CColor kDimText{126, 133, 146, 255};
inline constexpr CColor kField{20, 24, 32, 255};
inline constexpr CColor kSelection{47, 72, 96, 255};
inline constexpr CColor kButton{52, 60, 73, 255};
inline constexpr CColor kButtonLit{64, 74, 85, 255};
inline constexpr CColor kAccent{64, 200, 255, 255};
inline constexpr CColor kWarning{255, 196, 0, 255};
} // namespace dialogcolors

// A dialog drawn inside the editor window: a panel centred over the dimmed editor, shown
// as the frame's modal view, or above the modal view already shown (a question asked
// from inside another dialog). Escape closes it with its cancel result; Return runs its
// default action. The keyboard focus goes to the dialog while it is shown and back to
// the view that had it when it closes.
class CModalDialog : public CViewContainer, public IControlListener {
public:
    // panelSize at 100 %; zoom scales the panel and its fonts (0: from the frame's size).
    CModalDialog(const CPoint& panelSize, double zoom = 0);

    // Shows the dialog and waits until it closes: the result it closed with, or the
    // cancel result when it cannot be shown or the window goes away meanwhile.
    int32_t runModal(CFrame* frame);
    // Shows the dialog without waiting; onClose gets the result. False when it cannot be
    // shown (no open frame, or a dialog is shown already).
    bool show(CFrame* frame, std::function<void(int32_t result)> onClose = {});
    void close(int32_t result);
    bool isShown() const { return shown_; }

    CViewContainer* getPanel() const { return panel_; }
    double getZoom() const { return zoom_; }

    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void valueChanged(CControl* control) override { (void)control; }

    // The zoom a dialog takes in a frame: its size at 100 %, 150 % and 200 %.
    static double zoomForFrame(const CFrame* frame);

protected:
    // The result of Escape and of a dialog that could not run.
    virtual int32_t getCancelResult() const = 0;
    // Return: the default action.
    virtual void onReturn() {}
    // Builds the panel's content once the zoom is known (before the dialog shows).
    virtual void buildPanel() = 0;
    // The panel was placed (its content may follow the panel's size).
    virtual void panelPlaced() {}
    // The view that gets the keyboard focus when the dialog shows.
    virtual CView* getInitialFocus() { return this; }
    // The dialog is on screen with its focus set.
    virtual void shown() {}

    // Helpers for the content, in 100 % coordinates of the panel (scaled by the zoom).
    CRect scaled(const CRect& r) const;
    CFontRef font(CCoord points, int32_t style = kNormalFace);
    CTextLabel* addLabel(const CRect& r, const std::string& text, CHoriTxtAlign align = kLeftText,
                         CCoord points = 12);
    CTextButton* addButton(const CRect& r, const std::string& title, int32_t tag);
    // The dialogs' look for a button made elsewhere.
    void styleButton(CTextButton* button);
    // The caption bar across the panel's top (height at 100 %).
    CTextLabel* addTitleBar(const std::string& caption, CCoord width, CCoord height);
    // Marks the button that Return presses.
    void markDefaultButton(CTextButton* button);
    CViewContainer* panel_ = nullptr;

private:
    void place(CFrame* frame);

    CPoint panelSize_;
    double zoom_;
    bool built_ = false;
    bool shown_ = false;
    bool stacked_ = false; // shown above another modal view
    int32_t result_ = 0;
    std::function<void(int32_t)> onClose_;
    SharedPointer<CView> previousFocus_;
    std::vector<SharedPointer<CFontDesc>> fonts_;
};

} // namespace vstgui
