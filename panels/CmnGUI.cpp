/*
 * Runs the bar with the preset name, its buttons and menus, the level meters, the parameter
 * readout and MIDI learn. Input arrives through valueChanged from its own controls, through
 * process from the event bus, and through the mouse observer from the whole frame. Several
 * handlers only leave a note, such as a pending preset action or a dirty readout, and onIdle
 * carries it out later under the lock. Flags for the browser and the browse list keep the buttons
 * in step with changes made elsewhere. detachFromFrame has to run before the frame and the bus go
 * away.
 */
#include "panels/CmnGUI.h"

#include "core/Constants.h"
#include "core/MidiLearnTable.h"
#include "core/Mutex.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "core/queues/DisplayBlock.h"
#include "editor/CSymbolDisplay.h"
#include "editor/InvisibleKickButton.h"
#include "editor/QuickPresetSaveDialog.h"
#include "panels/CmnGUILayout.h"
#include "panels/OscSelector.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CVuMeter.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/os/WebBrowser.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "presets/Preset.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvik {

namespace L = cmnlayout;

namespace {

constexpr int32_t kSaveSkin = 412;
constexpr int32_t kRockerSkin = 413;
constexpr int32_t kInitSkin = 414;
constexpr int32_t kLearnSkin = 415;
constexpr int32_t kBrowserSkin = 440;
constexpr int32_t kNameBackgroundSkin = 706;
constexpr int32_t kMainMenuSkin = 707;
constexpr int32_t kVoiceModeSkin = 705;
constexpr int32_t kPolyphonySkin = 709;
constexpr int32_t kMeterSkin = 603;
constexpr int32_t kFontSkin = 201;
constexpr int32_t kFontFrames = 94;
constexpr int32_t kMeterLeds = 70;
constexpr float kMeterFallPerRedraw = 0.1f;
constexpr int32_t kTextLength = 32;
constexpr int32_t kLastParameter = 724;
constexpr int32_t kYes = 2;
constexpr int32_t kOscSelectorSlot = 1;

// Entries of the options submenu, separators counted.
constexpr int32_t kThemeCount = 5;
// Entries 0 to 4 are the themes; 5 and 8 fall in no range here and trigger nothing when picked.
constexpr int32_t kHidePerformanceItem = 6;
constexpr int32_t kShowPerformanceItem = 7;
constexpr int32_t kFirstScaleItem = 9;
constexpr int32_t kLastScaleItem = 11;
// The context menu's scale submenu lists 200 %, 150 %, 100 % from entry 0.
constexpr int32_t kContextScaleItems = 3;
constexpr int32_t kStuckNotesOffItem = 2;

} // namespace

// Order matters here: the menus must exist before their submenus are tagged and checked, the name
// display before showPresetName fills it, and the views before the observer and the bus can call
// back into them.
CmnGUI::CmnGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background), webOpener(os::openWebAddress) {
    vstgui::CPoint offset;
    saveButton = addOnOffButton(kSaveSkin, L::kSaveButton.x, L::kSaveButton.y, Tag::kSaveButton, -1, offset, 0, 0);
    addKickButton(kInitSkin, L::kInitButton.x, L::kInitButton.y, Tag::kInitButton, -1);
    // Each on/off button gets a fresh zero offset, so a change the previous call made to it cannot
    // carry over.
    offset = vstgui::CPoint();
    addOnOffButton(kLearnSkin, L::kLearnButton.x, L::kLearnButton.y, Tag::kLearnButton, -1, offset, 0, 0);
    rocker = addRockerSwitch(kRockerSkin, L::kRocker.x, L::kRocker.y, Tag::kRocker, -1);
    offset = vstgui::CPoint();
    browserButton =
        addOnOffButton(kBrowserSkin, L::kBrowserButton.x, L::kBrowserButton.y, Tag::kBrowserButton, -1, offset, 0, 0);
    addOptionMenu(kNameBackgroundSkin, "", L::kNameBackground.x, L::kNameBackground.y, Tag::kNameBackground, 32, true);

    auto display = [&](int32_t tag, const L::Spot& at, int32_t cells) {
        registerSymbolDisplay(tag, std::make_shared<CSymbolDisplay>(this, kFontSkin, kFontFrames, cells,
                                                                    static_cast<int32_t>(at.x),
                                                                    static_cast<int32_t>(at.y), 1, zoom));
    };
    display(Tag::kNameText, L::kNameText, 16);

    // A click on the name toggles the browser; the area draws nothing over the name.
    auto* nameArea = new InvisibleKickButton(vstgui::CRect(L::kNameClickLeft * zoom, L::kNameClickTop * zoom,
                                                           L::kNameClickRight * zoom, L::kNameClickBottom * zoom),
                                             this, Tag::kNameClickArea);
    nameArea->setMouseEnabled(true);
    addView(nameArea);
    kickButtons[Tag::kNameClickArea] = nameArea;

    // The context menu only pops up at the pointer: it is made like the other menus, then
    // taken out of the bar.
    contextMenu = addOptionMenu(-1, kContextMenuItems, 0, 0, Tag::kContextMenu, 8, true);
    // The member already holds its own reference, so the menu survives when the bar drops the one
    // it had.
    removeView(contextMenu.get(), true);
    // The tag lets valueChanged tell a pick in the submenu from one in the menu itself. The
    // options submenu below carries the same tag, but its scale entries start at 9 and not at 0,
    // so the two are decoded in separate places.
    contextScaleMenu = contextMenu->getSubMenu(0);
    if (contextScaleMenu)
        contextScaleMenu->setTag(kScaleSubmenu);

    vstgui::COptionMenu* mainMenu =
        addOptionMenu(kMainMenuSkin, kMainMenuItems, L::kMainMenu.x, L::kMainMenu.y, Tag::kMainMenu, 32, false);
    optionsMenu = mainMenu->getSubMenu(kGuiOptionsItem);
    clickRemovalMenu = mainMenu->getSubMenu(kClickRemovalItem);
    if (optionsMenu)
        optionsMenu->setTag(kScaleSubmenu);
    if (clickRemovalMenu)
        clickRemovalMenu->setTag(kClickRemovalSubmenu);

    vstgui::COptionMenu* voiceMode = addOptionMenu(kVoiceModeSkin, kVoiceModeItems, L::kVoiceModeMenu.x,
                                                   L::kVoiceModeMenu.y, Tag::kVoiceModeMenu, 8, true);
    voiceMode->setStyle(voiceMode->getStyle() | kShortTitleStyle);
    display(Tag::kVoiceModeText, L::kVoiceModeText, 8);
    addOptionMenu(kPolyphonySkin, kPolyphonyItems, L::kPolyphonyMenu.x, L::kPolyphonyMenu.y, Tag::kPolyphonyMenu, 8, true);
    display(Tag::kPolyphonyText, L::kPolyphonyText, 2);
    display(Tag::kParameterNameText, L::kParameterName, 12);
    display(Tag::kParameterValueText, L::kParameterValue, 8);

    vstgui::CBitmap* meterSkin = getBitmap(kMeterSkin);
    auto meter = [&](double top) {
        auto* vu = new vstgui::CVuMeter(
            vstgui::CRect(L::kMeterLeft * zoom, top * zoom, L::kMeterRight * zoom, (top + L::kMeterHeight) * zoom), meterSkin,
            nullptr, kMeterLeds, vstgui::kHorizontal);
        vu->setDecreaseStepValue(kMeterFallPerRedraw);
        vu->setValue(0.0f);
        addView(vu);
        return vu;
    };
    leftMeter = meter(L::kLeftMeterTop);
    rightMeter = meter(L::kRightMeterTop);

    // Check marks from the host state.
    Chunk* chunk = getChunk();
    // Clamped so the arithmetic below stays on scale entries: 3 checks options entry 9 and context
    // entry 0, while 1 checks entries 11 and 2.
    const int32_t scale = std::clamp<int32_t>(chunk->getGuiScale(), 1, 3);
    if (clickRemovalMenu)
        checkMenuItem(clickRemovalMenu, static_cast<int32_t>(getParameter(kClickRemovalParameter)) > 0 ? 1 : 0);
    if (optionsMenu) {
        checkMenuItem(optionsMenu, kFirstScaleItem + 3 - scale);
        optionsMenu->checkEntry(kHidePerformanceItem + (chunk->isPerfPanelShown() ? 1 : 0), true);
        optionsMenu->checkEntry(chunk->themeId(), true);
        // A theme that is not available stays listed but disabled, which keeps the entry numbers
        // equal to the theme ids.
        for (int32_t themeItem = 0; themeItem < kThemeCount; ++themeItem)
            if (vstgui::CMenuItem* item = optionsMenu->getEntry(themeItem))
                item->setEnabled(isThemeAvailable(themeItem));
    }
    if (contextScaleMenu)
        checkMenuItem(contextScaleMenu, kContextScaleItems - scale);

    showPresetName();

    if (frame) {
        // Remembered so that the observer is later removed from the very frame it was added to,
        // whatever getFrame returns then.
        observedFrame = frame;
        frame->registerMouseObserver(this);
    }
    // process has a case for each of these ids; a new case there needs its id added here.
    if ((subscribedBus = getEventBus()))
        for (int id : {OnPresetParameterChangedEvent::kId, OnPresetLoadedEvent::kId, MessageDialogCloseResultEvent::kId,
                       ReloadChunkEvent::kId, SetPresetManagerVisibilityEvent::kId})
            subscribedBus->subscribe(id, this);
    setWantsIdle(true);

    const vstgui::CRect& bar = getViewSize();
    auto* dialog = new QuickPresetSaveDialog(
        effect, -1, -1,
        vstgui::CRect(bar.left + 20 * zoom, bar.top + 20 * zoom, bar.left + (20 + 330) * zoom,
                      bar.top + (20 + 224) * zoom),
        getFrame(), nullptr);
    // Creation gives one reference, the member adds its own and forget drops the first. The frame
    // takes over a further reference in addView, so it is added beforehand and taken back if the
    // view is refused. Being a child of the frame, the dialog is not confined to the bar.
    quickSaveDialog = dialog;
    dialog->forget();
    if (vstgui::CFrame* target = getFrame()) {
        dialog->remember();
        if (!target->addView(dialog))
            dialog->forget();
    }

    // Start state for an empty browse list; followBrowseList swaps the two when the list fills.
    rocker->setVisible(false);
    browserButton->setVisible(true);
}

CmnGUI::~CmnGUI() { detachFromFrame(); }

// Runs from removed and again from the destructor. Each pointer is cleared once it is dealt with,
// so the second run does nothing. The submenu pointer is cleared before the menu it belongs to
// goes.
void CmnGUI::detachFromFrame() {
    if (subscribedBus) {
        subscribedBus->unsubscribeAll(this);
        subscribedBus = nullptr;
    }
    if (observedFrame) {
        observedFrame->unregisterMouseObserver(this);
        observedFrame = nullptr;
    }
    if (contextMenu) {
        contextMenu->closePopup();
        optionMenus.erase(Tag::kContextMenu);
        contextScaleMenu = nullptr;
        contextMenu = nullptr;
    }
}

bool CmnGUI::removed(vstgui::CView* parent) {
    detachFromFrame();
    return Section::removed(parent);
}

void CmnGUI::clearShownParameter() {
    shownParameter = -1;
    readoutDirty = true;
}

// Holds a single action: a later call before the next idle replaces the earlier one.
void CmnGUI::setPendingPresetAction(int32_t action) { pendingPresetAction = action; }

void CmnGUI::onMidiLearnChanged() {
    if (vstgui::COnOffButton* learn = getOnOffButton(Tag::kLearnButton)) {
        // setValue does not notify the listener, so this does not come back as a click that
        // cancels learning.
        learn->setValue(0.0f);
        learn->invalid();
    }
}

void CmnGUI::postInitPreset() {
    // Events are built on the stack, so the bus must be done with them when post returns.
    OnInitPresetEvent event;
    getEventBus()->post(&event);
}

void CmnGUI::showParameter(int32_t index) {
    if (index < 0 || index > kLastParameter)
        return;
    shownParameter = index;
    readoutDirty = true;
}

// A tenfold level moves the meter by a third of its scale: 1 gives 0.9, 0.1 gives about 0.57, and
// about 2 reaches the full 1. The threshold also keeps log10 away from zero, where it is minus
// infinity.
float CmnGUI::meterValue(float level) {
    return level > 0.001f ? std::log10(level) * 0.33333334f + 0.90000004f : 0.0f;
}

void CmnGUI::showBrowser(bool shown) {
    // The flag is set before posting, because the bar itself receives this event in process and
    // then finds the flag already right.
    browserShown = shown;
    SetPresetManagerVisibilityEvent event(shown);
    getEventBus()->post(&event);
}

void CmnGUI::showPresetName() {
    Bank* bank = getBank();
    CSymbolDisplay* name = getSymbolDisplay(Tag::kNameText);
    if (!bank || !name)
        return;
    const char* text = bank->currentPresetName();
    name->setText(text ? text : "");
    name->invalidate();
}

void CmnGUI::valueChanged(vstgui::CControl* control) {
    const float v = control->getValue();
    switch (control->getTag()) {
    case Tag::kSaveButton: {
        // A click toggles the button away from the flag: modified with value 0 means it was lit,
        // unmodified with 1 means it was dark, and both open the dialog. followPresetModified then
        // restores the button. Moving the dialog to the last view index draws it above its
        // siblings.
        PresetManagerModel* model = getPresetManagerModel();
        const bool modified = model && model->presetModified;
        // The idle keeps the button equal to the modified flag, so every click lands here.
        if (((v == 0.0f && modified) || (v == 1.0f && !modified)) && quickSaveDialog) {
            if (vstgui::CFrame* target = quickSaveDialog->getFrame())
                target->changeViewZOrder(quickSaveDialog.get(), target->getNbViews() - 1);
            quickSaveDialog->openForCurrentPreset();
        }
        break;
    }
    case Tag::kRocker: {
        if (v != 1.0f && v != -1.0f)
            break;
        // While learning, the rocker becomes the learn target itself; otherwise the preset switch
        // waits for onIdle.
        MidiLearnTable* learn = getMidiLearnTable();
        if (learn && learn->isLearning())
            learn->setLearnTarget(v > 0 ? MidiLearnTable::kNextPreset : MidiLearnTable::kPreviousPreset, false);
        else
            pendingPresetAction = v > 0 ? kNext : kPrevious;
        break;
    }
    case Tag::kInitButton:
        if (v != 0.0f) {
            postInitPreset();
            // The init sound starts from the first oscillator.
            if (auto* selector = dynamic_cast<OscSelector*>(getSection(kOscSelectorSlot)))
                selector->selectPage(0);
        }
        break;
    case Tag::kLearnButton:
        if (MidiLearnTable* learn = getMidiLearnTable()) {
            if (v == 0.0f)
                learn->cancelLearn();
            else
                learn->startLearn();
        }
        break;
    case Tag::kBrowserButton:
        showBrowser(v > 0.0f);
        break;
    case Tag::kNameClickArea:
        if (v > 0.0f) {
            showBrowser(!browserShown);
            if (browserButton) {
                browserButton->setValue(browserShown ? 1.0f : 0.0f);
                browserButton->invalid();
            }
        }
        break;
    case Tag::kMainMenu:
        mainMenuPicked(static_cast<vstgui::COptionMenu*>(control));
        break;
    case Tag::kContextMenu: {
        auto* menu = static_cast<vstgui::COptionMenu*>(control);
        int32_t index = -1;
        // The index counts within the menu that held the pick, so it means nothing until picked is
        // compared. Scale entry 0 posts 3 and entry 2 posts 1.
        vstgui::COptionMenu* picked = menu->getLastItemMenu(index);
        if (picked && picked->getTag() == kScaleSubmenu)
            postToEditor(ToUIMessage{ToUIMessage::SetGuiScale, 0, static_cast<float>(kContextScaleItems - index)});
        else if (picked == menu && index == kStuckNotesOffItem)
            postToCore(FromUIMessage{FromUIMessage::ResetVoices, 0, 0.0});
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (vstgui::COptionMenu* sub = menu->getSubMenu(i))
                checkMenuItem(sub, -1);
        checkMenuItem(menu, -1);
        break;
    }
    case Tag::kVoiceModeMenu:
    case Tag::kPolyphonyMenu: {
        // The two menus differ only in text display and parameter: voice mode is the base index,
        // polyphony the next one.
        const bool voiceMode = control->getTag() == Tag::kVoiceModeMenu;
        const float value = getOptionMenuValue(control->getTag());
        showMenuValue(control->getTag(), -1, voiceMode ? Tag::kVoiceModeText : Tag::kPolyphonyText, value, -1, -1,
                      nullptr, true);
        setParameterFromGui(baseParameterIndex + (voiceMode ? 0 : 1), value);
        break;
    }
    default:
        break;
    }
}

void CmnGUI::mainMenuPicked(vstgui::COptionMenu* menu) {
    int32_t index = -1;
    vstgui::COptionMenu* picked = menu->getLastItemMenu(index);
    if (!picked || index < 0)
        return;
    // Submenus are handled first, as their indexes overlap those of the main menu. A pick from
    // some other submenu is dropped further down.
    if (picked->getTag() == kClickRemovalSubmenu) {
        checkMenuItem(picked, index);
        setParameterFromGui(kClickRemovalParameter, index == 1 ? 1.0f : 0.0f);
        return;
    }
    // Entry 9 posts scale 3 and entry 11 posts 1; hide posts 0 and show posts 1; a theme posts its
    // entry number. A negative index was ruled out above, so the theme test needs no lower bound.
    if (picked->getTag() == kScaleSubmenu) {
        // The editor rebuilds on its next tick; the check marks come with the new bar.
        if (index >= kFirstScaleItem && index <= kLastScaleItem)
            postToEditor(ToUIMessage{ToUIMessage::SetGuiScale, 0, static_cast<float>(12 - index)});
        else if (index == kHidePerformanceItem || index == kShowPerformanceItem)
            postToEditor(ToUIMessage{ToUIMessage::SetPerformancePanelVisible, 0,
                                     static_cast<float>(index - kHidePerformanceItem)});
        else if (index < kThemeCount)
            postToEditor(ToUIMessage{ToUIMessage::SetTheme, 0, static_cast<float>(index)});
        return;
    }
    if (picked != menu)
        return;
    switch (index) {
    case kAboutItem: {
        ShowMessageOkDialogEvent about(std::string(makerName) + " " + productName + ". Version: " + pluginVersion +
                                           architectureSuffix + " (build " + buildNumber + ").",
                                       "", nullptr);
        getEventBus()->post(&about);
        break;
    }
    case kCheckForUpdateItem: {
        CheckForUpdateEvent check;
        getEventBus()->post(&check);
        UpdateDialogButtonsEvent buttons(2);
        getEventBus()->post(&buttons);
        break;
    }
    case kWebSiteItem:
        // A fixed address, handed to the browser as one argument without a shell.
        if (webOpener)
            webOpener(kProductWebAddress);
        break;
    case kResetMidiLearnItem: {
        // Only asks. The reset happens in process once the dialog's answer returns with this id.
        ShowMessageYesNoDialogEvent ask("Do you really want to reset MIDI map?", kResetMidiMapDialogId, "", nullptr);
        getEventBus()->post(&ask);
        break;
    }
    case kUndoItem:
        undo();
        if (vstgui::CFrame* target = getFrame())
            target->invalid();
        break;
    default:
        break;
    }
}

void CmnGUI::setParameterValue(int32_t index, float value) {
    // This index is absolute, while the other two are relative to the base. The method only
    // updates the display and sends nothing back.
    if (index == kClickRemovalParameter) {
        if (clickRemovalMenu)
            checkMenuItem(clickRemovalMenu, value > 0.0f ? 1 : 0);
    } else if (index == baseParameterIndex) {
        showMenuValue(Tag::kVoiceModeMenu, -1, Tag::kVoiceModeText, value, -1, -1, nullptr, false);
    } else if (index == baseParameterIndex + 1) {
        showMenuValue(Tag::kPolyphonyMenu, -1, Tag::kPolyphonyText, value, -1, -1, nullptr, false);
    }
}

// Pending actions run before the followers, so a finished load shows its cleared readout in the
// same pass. The steps return early only from their own functions; an early return added here
// would skip the unlock and leave the lock held. With no lock the steps run all the same.
void CmnGUI::onIdle() {
    Mutex* lock = getLock();
    if (lock)
        lock->lock();
    updateMeters();
    runPendingPresetAction();
    followPresetModified();
    updateReadout();
    followBrowseList();
    if (lock)
        lock->unlock();
}

void CmnGUI::updateMeters() {
    const DisplayBlock* block = getDisplayBlock();
    if (!block)
        return;
    auto follow = [](float level, float& last, vstgui::CVuMeter* meter) {
        if (level == last || !meter)
            return;
        last = level;
        meter->setValue(meterValue(level));
        meter->setDirty();
    };
    // Relaxed loads suffice: each level is a single number, and no other data is read on the
    // strength of it.
    follow(block->levelLeft.load(std::memory_order_relaxed), lastLevelLeft, leftMeter);
    follow(block->levelRight.load(std::memory_order_relaxed), lastLevelRight, rightMeter);
}

void CmnGUI::runPendingPresetAction() {
    // The test needs kNoAction to lie below kPrevious and the other actions not to.
    if (pendingPresetAction < kPrevious)
        return;
    const int32_t action = pendingPresetAction;
    // Cleared before acting, so an action requested while the event is posted is kept for the next
    // idle and not wiped.
    pendingPresetAction = kNoAction;
    switch (action) {
    case kNext:
    case kPrevious: {
        SwitchPresetEvent event(action == kNext ? SwitchPresetEvent::Next : SwitchPresetEvent::Previous, -1, false,
                                false, isEditorOpen());
        getEventBus()->post(&event);
        break;
    }
    case kReloaded:
        showPresetName();
        break;
    // Unlike a reload, which rewrites only the name, a load also recalls the bank's current entry,
    // refreshes the editor, returns the readout to its greeting and gives the rocker its mouse
    // input back.
    case kLoaded:
        showPresetName();
        if (Bank* bank = getBank())
            bank->recallCurrent();
        requestEditorRefresh();
        clearShownParameter();
        if (rocker && !rocker->getMouseEnabled())
            rocker->setMouseEnabled(true);
        if (vstgui::CFrame* target = getFrame())
            target->invalid();
        break;
    default:
        break;
    }
}

void CmnGUI::followPresetModified() {
    PresetManagerModel* model = getPresetManagerModel();
    if (!model || !saveButton)
        return;
    if ((saveButton->getValue() > 0.0f) != model->presetModified) {
        saveButton->setValue(model->presetModified ? 1.0f : 0.0f);
        saveButton->invalid();
    }
}

void CmnGUI::updateReadout() {
    CSymbolDisplay* name = getSymbolDisplay(Tag::kParameterNameText);
    CSymbolDisplay* value = getSymbolDisplay(Tag::kParameterValueText);
    if (!name || !value)
        return;
    // The warning outranks the parameter and is rewritten on each idle while it lasts;
    // shownParameter is left alone.
    if (isBlockSizeTooLarge()) {
        blockSizeWarning = true;
        name->setText("reduce buf.");
        value->setText("size");
    } else {
        // The warning stays up only while the block size is too large.
        if (blockSizeWarning) {
            // Forces one rewrite, since the warning cleared the dirty flag and overwrote both
            // texts.
            blockSizeWarning = false;
            readoutDirty = true;
        }
        // A changed value does not refresh the text by itself; showParameter has to be called
        // again to set the flag.
        if (!readoutDirty)
            return;
        if (shownParameter < 0) {
            name->setText("Let's Rock!");
            value->setText("..ooOO..");
        } else {
            // One byte more than the limit, all zero, so a text of the full 32 characters still
            // ends in a zero.
            char text[kTextLength + 1] = {};
            getParameterKey(shownParameter, text, kTextLength);
            std::string key(text);
            std::replace(key.begin(), key.end(), '_', ' ');
            name->setText(key);
            char shown[kTextLength + 1] = {};
            Bank* bank = getBank();
            const float current = bank ? bank->parameterDescriptor(shownParameter)->currentValue() : 0.0f;
            getParameterDisplay(shownParameter, current, shown, kTextLength);
            value->setText(shown);
        }
    }
    name->invalidate();
    value->invalidate();
    readoutDirty = false;
}

void CmnGUI::followBrowseList() {
    PresetManagerModel* model = getPresetManagerModel();
    // Acts only when the list turns from empty to filled or back. A filled list shows the rocker,
    // an empty one the browser button.
    if (!model || model->browseList.empty() == browseListEmpty)
        return;
    browseListEmpty = model->browseList.empty();
    if (rocker) {
        rocker->setVisible(!browseListEmpty);
        rocker->invalid();
    }
    if (browserButton) {
        browserButton->setVisible(browseListEmpty);
        browserButton->invalid();
    }
}

int CmnGUI::process(IEvent* event) {
    if (!event)
        return 0;
    switch (event->getType()) {
    case OnPresetParameterChangedEvent::kId:
        if (saveButton && saveButton->getValue() == 0.0f) {
            saveButton->setValue(1.0f);
            saveButton->invalid();
        }
        break;
    case OnPresetLoadedEvent::kId:
        if (saveButton && saveButton->getValue() == 1.0f) {
            saveButton->setValue(0.0f);
            saveButton->invalid();
        }
        break;
    case ReloadChunkEvent::kId:
        setPendingPresetAction(kReloaded);
        break;
    case MessageDialogCloseResultEvent::kId: {
        auto* answer = static_cast<MessageDialogCloseResultEvent*>(event);
        if (answer->dialogId() == kResetMidiMapDialogId && answer->result() == kYes) {
            // The map is reset before the event goes out, so listeners find it already done.
            if (MidiLearnTable* learn = getMidiLearnTable())
                learn->resetAll();
            OnResetMidiMapEvent reset;
            getEventBus()->post(&reset);
        }
        break;
    }
    case SetPresetManagerVisibilityEvent::kId:
        // Whoever shows or hides the browser, the bar's flag and button follow.
        browserShown = static_cast<SetPresetManagerVisibilityEvent*>(event)->visible();
        if (browserButton && (browserButton->getValue() > 0.0f) != browserShown) {
            browserButton->setValue(browserShown ? 1.0f : 0.0f);
            browserButton->invalid();
        }
        break;
    default:
        break;
    }
    return 0;
}

void CmnGUI::onMouseEntered(vstgui::CView* view, vstgui::CFrame* frame) {
    (void)frame;
    // A control without a parameter has index -1 and leaves the readout on the last one shown.
    auto* control = dynamic_cast<vstgui::CControl*>(view);
    if (control && control->getParameterIndex() != -1)
        showParameter(control->getParameterIndex());
}

// Leaving a control marks the readout dirty again, so it picks up a value changed while the
// pointer was on it.
void CmnGUI::onMouseExited(vstgui::CView* view, vstgui::CFrame* frame) { onMouseEntered(view, frame); }

vstgui::CMouseEventResult CmnGUI::onMouseMoved(vstgui::CFrame*, const vstgui::CPoint&, const vstgui::CButtonState&) {
    // Not handled lets the frame pass the event on to its views; the observer only watches.
    return vstgui::kMouseEventNotHandled;
}

vstgui::CMouseEventResult CmnGUI::onMouseDown(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                              const vstgui::CButtonState& buttons) {
    if (!frame)
        return vstgui::kMouseEventNotHandled;
    // Looks into nested containers, otherwise the hit would be the panel that holds the control.
    auto* control = dynamic_cast<vstgui::CControl*>(frame->getViewAt(where, vstgui::GetViewOptions().deep()));
    if (control) {
        // A click on the learn button stores -1, so learning does not begin with the parameter
        // clicked before it. A click that hits no control leaves the index as it was.
        lastClickedParameter = control->getParameterIndex();
        if (lastClickedParameter != -1)
            showParameter(lastClickedParameter);
    }
    MidiLearnTable* learn = getMidiLearnTable();
    if (learn && learn->isLearning() && lastClickedParameter != -1)
        learn->setLearnTarget(lastClickedParameter, false);
    // A dialog holding the window keeps the menu away.
    if (!control && buttons.onlyButton(vstgui::kRButton) && !browserShown && contextMenu && !frame->getModalView())
        contextMenu->popup(frame, where);
    return vstgui::kMouseEventNotHandled;
}

vstgui::CMouseEventResult CmnGUI::onMouseUp(vstgui::CFrame*, const vstgui::CPoint&, const vstgui::CButtonState&) {
    return vstgui::kMouseEventNotHandled;
}

} // namespace orvik
