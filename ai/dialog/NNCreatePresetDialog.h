#pragma once

#include "ai/AIParams.h"
#include "ai/ModelDescription.h"
#include "core/Mutex.h"
#include "core/events/IEventProcessor.h"
#include "editor/Section.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/IMouseObserver.h"

#include <functional>
#include <map>
#include <string>

namespace vstgui {
class CTextButton;
class CTextEdit;
class CTextLabel;
class COptionMenu;
class CVSTGUITimer;
} // namespace vstgui

namespace orvik {

class FileOpsUi;
struct AITokenInfo;

// The preset-generation dialog (editor slot 39, message-dialog id 9): the user picks a
// net, model, timbre, mode and corrector from the service's catalogue, sets the amount,
// seed and strength ("DNA Q"), and starts a generation into a new folder of the user
// library; the Config page takes and validates the service ID. The service's answers
// arrive as bus events; a 4-second timer brings the default texts back after an error or
// after the mouse left a control that showed its help.
//
// The service ID is a secret: the ID field shows it masked once it is stored, it never
// enters the editor's text undo stack, and every copy the dialog made of it is wiped when
// the user clears it and when the dialog closes or goes away.
//
// Everything runs on the editor's GUI thread: the bus calls subscribers on the posting
// thread, and every poster of the events below (the browser, the model, the generation
// client's callbacks ticked by the editor's timer) runs there while the window is open.
class NNCreatePresetDialog : public Section, public vstgui::IMouseObserver, public IEventProcessor {
public:
    enum Tag : int32_t {
        kGenerateButton = 0,
        kCloseButton = 1,
        kExportButton = 2,
        kImportButton = 3,
        kMainTab = 4,
        kConfigTab = 5,
        kDiceButton = 6,
        kAccountPageButton = 7,
        kValidateButton = 8,
        kIdField = 9,
        kNetMenu = 10,
        kModelMenu = 11,
        kCorrectorMenu = 12,
        kModeMenu = 13,
        kAmountField = 14,
        kTimbreMenu = 15,
        kDnaQField = 16,
        kIdActionsMenu = 18,
        kIdActionsButton = 19,
        kSeedField = 20,
        kDnaQKnob = 21,
    };
    // rebuildMenus flags: the menus emptied and refilled.
    enum MenuFlag : int32_t { kModelFlag = 1, kTimbreFlag = 2, kModeFlag = 4, kCorrectorFlag = 8, kNetFlag = 16 };
    static constexpr int32_t kDialogId = 9;
    static constexpr uint32_t kStatusPeriodMs = 4000;
    static constexpr int32_t kIdMaxChars = 32;
    // Room for every seed the dialog writes ("-2147483648") and for a typed fraction of
    // the strength ("42.7"), which the field then cuts to its whole number.
    static constexpr int32_t kSeedMaxChars = 11;
    static constexpr int32_t kDnaQMaxChars = 5;
    // A paste takes at most this many bytes of the clipboard.
    static constexpr std::size_t kPasteMaxBytes = 40;

    static constexpr const char* kDefaultText = "Neural Network based presets generator for Orvik.";
    static constexpr const char* kSwitchToConfigText = "Switch to 'Config' tab to activate Tolvar AI.";
    static constexpr const char* kCopyIdText = "Copy ID from online account page to activate Tolvar AI.";
    static constexpr const char* kCopyIdAnswerText = "Copy ID from online Account Page to activate Tolvar AI.";
    static constexpr const char* kIdNotStoredText =
        "The ID is valid but could not be saved on this computer; it stays in the field. Please try again.";
    static constexpr const char* kIdNotValidText = "The ID is not valid: it may hold only letters, digits, '-' and '_'.";
    // Where the account page opens (the service's web site).
    static constexpr const char* kAccountPageAddress = "https://presets.tolvar.example/my-account/profile";

    NNCreatePresetDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                         vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~NNCreatePresetDialog() override;

    int process(IEvent* event) override;
    void valueChanged(vstgui::CControl* control) override;
    vstgui::CMessageResult notify(vstgui::CBaseObject* sender, vstgui::IdStringPtr message) override;
    void beforeDelete() override;

    void onMouseEntered(vstgui::CView* view, vstgui::CFrame* frame) override;
    void onMouseExited(vstgui::CView* view, vstgui::CFrame* frame) override;
    vstgui::CMouseEventResult onMouseMoved(vstgui::CFrame*, const vstgui::CPoint&, const vstgui::CButtonState&) override {
        return vstgui::kMouseEventNotHandled;
    }
    vstgui::CMouseEventResult onMouseDown(vstgui::CFrame*, const vstgui::CPoint&, const vstgui::CButtonState&) override {
        return vstgui::kMouseEventNotHandled;
    }
    vstgui::CMouseEventResult onMouseUp(vstgui::CFrame*, const vstgui::CPoint&, const vstgui::CButtonState&) override {
        return vstgui::kMouseEventNotHandled;
    }

    virtual void updateTaskStatusLine();
    virtual void showDefaultAssistantText(bool force);
    // Empties and refills the menus whose flag bits are set, choosing each level's entry by
    // its index, else by the parameters' name, else the first; see the source for the
    // corrector's own rule.
    virtual void rebuildMenus(int32_t net, int32_t model, int32_t corrector, int32_t timbre, int32_t mode,
                              int32_t flags, const AIParams* params);
    virtual vstgui::CTextLabel* addCaption(const std::string& caption, const vstgui::CRect& at100,
                                           vstgui::CViewContainer* container);
    virtual vstgui::COptionMenu* addCaptionedMenu(int32_t tag, const vstgui::CRect& at100, const std::string& caption,
                                                  const vstgui::CRect& captionAt100, vstgui::CViewContainer* container);
    virtual vstgui::CTextEdit* addCaptionedTextEdit(int32_t tag, const vstgui::CRect& at100, const std::string& caption,
                                                    const vstgui::CRect& captionAt100, vstgui::CViewContainer* container);
    virtual vstgui::CTextLabel* addCaptionedTextView(const vstgui::CRect& at100, const std::string& caption,
                                                     const vstgui::CRect& captionAt100, vstgui::CViewContainer* container);

    // Tests and hosts without a window hand in their own file selector, random source
    // and web opener.
    void setFileOpsUi(FileOpsUi* ui) { fileOpsUi = ui; }
    void setRandom(std::function<int()> source) { random = std::move(source); }
    void setWebOpener(std::function<bool(const std::string&)> opener) { openWeb = std::move(opener); }

    bool isShown() const { return isVisible(); }
    bool isMainPageShown() const;
    vstgui::CControl* getControl(int32_t tag) const;
    vstgui::COptionMenu* getMenu(int32_t tag) const;
    vstgui::CTextEdit* getTextEdit(int32_t tag) const;
    // The current entry's title of a menu; empty when it has none.
    std::string currentTitle(int32_t tag) const;
    std::string mainText() const;
    std::string statusText() const;
    std::string configText() const;
    std::string informationText() const;
    bool isErrorShown() const { return errorShown; }
    vstgui::CTextButton* generateButton() const { return generate; }
    vstgui::CTextButton* validateButton() const { return validate; }
    vstgui::CViewContainer* getPanel() const { return panel; }

private:
    struct Page;
    void buildMainPage();
    void buildConfigPage();
    void addRowBadge(vstgui::CViewContainer* page, int32_t number, double x, double y);
    vstgui::CTextButton* addTextButton(int32_t tag, const vstgui::CRect& at100, const std::string& title,
                                       vstgui::CViewContainer* container);

    // Event answers.
    void show(const AIParams& params);
    void onSubmitResult();
    void onResultSaved(const std::string& folder);
    void onError(const std::string& message, const std::string& title);
    void onSubscriptionInfo(const AITokenInfo& info, bool silent);
    void onStatusTick();

    // Control actions.
    void startGeneration();
    void close();
    // Hides the dialog and wipes the ID field; close() also tells the bus.
    void hideDialog();
    void exportParameters();
    void importParameters();
    // An action that failed: the text in the visible page's assistant, until the timer
    // clears it.
    void showActionError(const std::string& text);
    void showPage(bool main);
    void rollDice();
    void validateId();
    void idTextChanged();
    void dnaQTextChanged();
    void dnaQKnobChanged();
    void idAction(int32_t item);
    void openIdActions(bool pressed);
    void menuChanged(int32_t tag);

    // Service ID handling: the ID field's text and the stored ID are wiped after use.
    void showStoredIdMasked();
    void clearIdField();
    bool idFieldIsMasked() const;

    void enableButton(vstgui::CTextButton* button, bool enabled);
    void setGenerateBusy(bool busy);
    void setText(vstgui::CTextLabel* view, const std::string& text);
    void appendLine(vstgui::CTextLabel* view, const std::string& line);
    void redrawTexts();
    std::string menuTitle(int32_t tag) const;
    void selectByTitle(vstgui::COptionMenu* menu, const std::string& title);
    void setMenuEntries(vstgui::COptionMenu* menu, const std::vector<std::string>& names);
    void setMenuCurrent(vstgui::COptionMenu* menu, int32_t index);
    void setFieldText(int32_t tag, const std::string& text);
    void setDnaQ(double value, const std::string& text);
    AIParams currentChoices() const;

    // Built once by the constructor, owned by the view tree.
    vstgui::SharedPointer<vstgui::CFontDesc> font;
    vstgui::SharedPointer<vstgui::CFontDesc> smallFont;
    vstgui::CViewContainer* panel = nullptr;
    vstgui::CViewContainer* mainPage = nullptr;
    vstgui::CViewContainer* configPage = nullptr;
    std::map<int32_t, vstgui::COptionMenu*> menus;
    std::map<int32_t, vstgui::CTextEdit*> textEdits;
    vstgui::CTextLabel* mainAssistantText = nullptr;
    vstgui::CTextLabel* statusLine = nullptr;
    vstgui::CTextLabel* configAssistantText = nullptr;
    vstgui::CTextLabel* informationView = nullptr;
    vstgui::CTextButton* generate = nullptr;
    vstgui::CTextButton* validate = nullptr;
    vstgui::CTextButton* idActionsButton = nullptr;
    vstgui::CTextButton* mainTab = nullptr;
    vstgui::CTextButton* configTab = nullptr;
    vstgui::CControl* dice = nullptr;
    vstgui::CControl* dnaQKnob = nullptr;
    std::map<int32_t, vstgui::CControl*> buttons;

    int32_t netIndex = -1;
    int32_t modelIndex = -1;
    int32_t timbreIndex = -1;
    int32_t modeIndex = -1;
    ModelDescription modelDescription;
    bool errorShown = false;
    int32_t lastTaskCount = 0;
    vstgui::SharedPointer<vstgui::CVSTGUITimer> statusTimer;
    // Guards the status timer's stop and start and the tick's work (GUI thread only; kept
    // so a tick and an event answer never interleave should a host call from elsewhere).
    Mutex mutex;
    FileOpsUi* fileOpsUi = nullptr;
    std::function<int()> random;
    std::function<bool(const std::string&)> openWeb;
    bool subscribed = false;
};

} // namespace orvik
