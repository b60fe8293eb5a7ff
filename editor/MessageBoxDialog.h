#pragma once

#include "core/events/IEventProcessor.h"
#include "editor/Section.h"
#include "platform/gui/CFontDesc.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vstgui {
class CTextLabel;
}

namespace orvik {

class DialogButton;

// The editor's one modal message box. Anything posts a show request on the event bus
// (ShowMessageDialogEvent and its variants) and later receives the answer as a
// MessageDialogCloseResultEvent with its own dialog id and context. While shown it dims
// the editor, holds the keyboard focus, may run a text animation (the update check, the
// workspace rescan) and takes new text and buttons from further events.
// Return answers Yes (2) and Escape No (3), whatever buttons are shown. GUI thread only.
class MessageBoxDialog : public Section, public IEventProcessor {
public:
    // Button tags, in the order of the button mask's bits where they have one.
    enum ButtonTag : int32_t { kOk = 0, kCancel, kRetry, kYes, kNo, kSaveAs, kWebPage, kButtonCount };
    // Result of Open Web Page; the other results are those of dialogResult.
    static constexpr int32_t kWebPageResult = 6;
    static constexpr int32_t kWebPageBit = 64;

    // rect: the whole editor (already zoomed); hidden until asked.
    MessageBoxDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                     vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~MessageBoxDialog() override;

    int process(IEvent* event) override;
    void valueChanged(vstgui::CControl* control) override;
    int32_t onKeyDown(vstgui::VstKeyCode& keyCode) override;

    // Shows the buttons whose mask bits are set and hides the others.
    virtual void setButtons(int32_t mask);
    // Hides the dialog and answers the request with result.
    virtual void closeWithResult(int32_t result);

    bool isShown() const { return isVisible(); }
    int32_t getDialogId() const { return dialogId; }
    int32_t getButtonMask() const { return buttonMask; }
    const std::string& getTitle() const { return title; }
    const std::string& getMessage() const { return message; }
    bool isReturnAllowed() const { return returnAllowed; }
    DialogButton* getButton(int32_t tag) const;
    vstgui::CViewContainer* getPanel() const { return panel; }
    // Opens the product page for Open Web Page; the system browser unless replaced.
    void setPageOpener(std::function<void(const std::string&)> opener) { pageOpener = std::move(opener); }

protected:
    // The text dialog subscribes to its own request only.
    MessageBoxDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                     vstgui::CFrame* frame, vstgui::CBitmap* background, bool messageEvents);

    // Panel width and height at 100 %.
    int32_t panelWidth() const { return int32_t(panel->getViewSize().getWidth() / zoom); }
    int32_t panelHeight() const { return int32_t(panel->getViewSize().getHeight() / zoom); }
    vstgui::CTextLabel* makeLabel(const vstgui::CRect& at100, const vstgui::CColor& color, int32_t style = 0);
    // Shows the dialog over the editor with the focus on focusView (the dialog itself
    // when null), after telling the bus it opened.
    void present(vstgui::CView* focusView);
    // Hides the dialog, gives up the focus and the modal state, ends the animations.
    void dismiss();
    void showTitle(const std::string& text);

    std::string title;
    vstgui::CTextLabel* titleLabel = nullptr;
    std::string message;
    vstgui::CTextLabel* messageLabel = nullptr;
    vstgui::SharedPointer<vstgui::CFontDesc> font;
    std::array<DialogButton*, kButtonCount> buttons{};
    vstgui::CViewContainer* panel = nullptr;
    int32_t dialogId = 0;
    int32_t extraValue = -1;
    int32_t buttonMask = 0;
    bool returnAllowed = true;
    void* context = nullptr;

private:
    void build(bool messageEvents);
    void showRequest(IEvent* event);
    void closeWithoutAnswer();

    std::function<void(const std::string&)> pageOpener;
};

} // namespace orvik
