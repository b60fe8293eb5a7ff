#include "PanelTestSupport.h"

#include "core/MidiLearnTable.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CSymbolDisplay.h"
#include "editor/QuickPresetSaveDialog.h"
#include "panels/CmnGUI.h"
#include "panels/OscSelector.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CVuMeter.h"
#include "platform/gui/menus/COptionMenu.h"
#include "presets/Preset.h"
#include "workspace/PresetManagerModel.h"

#include <cmath>
#include <limits>
#include <string>

namespace orvik::test {
namespace {

constexpr float kCmnItem = 0.001001001f;

class CmnGUITest : public PanelFixture {
protected:
    void SetUp() override {
        build();
        // The core tells an attached editor about the host's changes.
        panels->postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 1.0});
        applyToCore();
    }
    CmnGUI* bar() { return panel<CmnGUI>(0); }
    std::string text(int32_t tag) { return bar()->getSymbolDisplay(tag)->getText(); }
    IEventBus* bus() { return core->getEventBus(); }
    static vstgui::CPoint centreOf(vstgui::CView* view) {
        vstgui::CPoint centre = view->getViewSize().getCenter();
        return view->localToFrame(centre);
    }
    void clickOn(vstgui::CView* view, int32_t buttons = vstgui::kLButton) {
        const vstgui::CPoint at = centreOf(view);
        click(at.x, at.y, buttons);
    }
    // A point of the bar's own background: the caption area between learn button and meters.
    vstgui::CPoint emptyBarPoint() {
        vstgui::CPoint at(760 * zoom(), 20 * zoom());
        return bar()->localToFrame(at);
    }
    void idle() { panels->onIdle(); }
    MidiLearnTable* learnTable() { return core->getMidiLearnTable(); }
};

TEST(CmnGUIMeter, LevelToMeterValue) {
    struct Case {
        float level;
        float meter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.001f, 0.0f}, Case{-1.0f, 0.0f}, Case{nan, 0.0f},
                          Case{1.0f, 0.9f}, Case{0.1f, 0.9f - 1.0f / 3.0f}, Case{0.01f, 0.9f - 2.0f / 3.0f},
                          Case{2.0f, 0.9f + std::log10(2.0f) / 3.0f}})
        EXPECT_NEAR(CmnGUI::meterValue(c.level), c.meter, 1e-5f) << c.level;
    // The lowest lit step sits at about -54 dB.
    EXPECT_NEAR(CmnGUI::meterValue(0.002f), 0.0f, 1e-3f);
}

// The idle run reads the output levels from the display block into the two meters.
TEST_F(CmnGUITest, MetersFollowTheOutputLevels) {
    DisplayBlock* block = core->getDisplayBlock();
    block->levelLeft = 1.0f;
    block->levelRight = 0.001f;
    idle();
    EXPECT_NEAR(bar()->getMeter(0)->getValue(), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(bar()->getMeter(1)->getValue(), 0.0f);
    block->levelLeft = 0.0f;
    block->levelRight = 0.1f;
    idle();
    EXPECT_FLOAT_EQ(bar()->getMeter(0)->getValue(), 0.0f);
    EXPECT_NEAR(bar()->getMeter(1)->getValue(), 0.9f - 1.0f / 3.0f, 1e-5f);
}

// Picks in the main menu and the context menu: the editor's scale, theme and panel
// messages, the voice reset, and the click-removal parameter.
TEST_F(CmnGUITest, MenuPicksPostTheirMessages) {
    vstgui::COptionMenu* mainMenu = bar()->getOptionMenu(CmnGUI::kMainMenu);
    vstgui::COptionMenu* options = mainMenu->getSubMenu(CmnGUI::kGuiOptionsItem);
    vstgui::COptionMenu* context = bar()->getContextMenu();
    vstgui::COptionMenu* contextScale = context->getSubMenu(0);
    ASSERT_TRUE(options && context && contextScale);
    EXPECT_EQ(options->getTag(), CmnGUI::kScaleSubmenu);
    EXPECT_EQ(contextScale->getTag(), CmnGUI::kScaleSubmenu);
    EXPECT_EQ(options->getEntry(10)->getTitle(), "150%");

    struct Case {
        vstgui::COptionMenu* menu;
        vstgui::COptionMenu* holder;
        int32_t item;
        int32_t kind;
        float value;
    };
    const Case cases[] = {
        {mainMenu, options, 9, ToUIMessage::SetGuiScale, 3.0f},
        {mainMenu, options, 10, ToUIMessage::SetGuiScale, 2.0f},
        {mainMenu, options, 11, ToUIMessage::SetGuiScale, 1.0f},
        {mainMenu, options, 6, ToUIMessage::SetPerformancePanelVisible, 0.0f},
        {mainMenu, options, 7, ToUIMessage::SetPerformancePanelVisible, 1.0f},
        {mainMenu, options, 0, ToUIMessage::SetTheme, 0.0f},
        {mainMenu, options, 4, ToUIMessage::SetTheme, 4.0f},
        {context, contextScale, 1, ToUIMessage::SetGuiScale, 2.0f},
        {context, contextScale, 0, ToUIMessage::SetGuiScale, 3.0f},
        {context, context, 2, FromUIMessage::ResetVoices, 0.0f},
    };
    for (const Case& c : cases) {
        takeToEditor();
        takeToCore();
        c.menu->choose(c.holder, c.item);
        const auto toEditor = takeToEditor();
        const auto toCore = takeToCore();
        if (c.kind == FromUIMessage::ResetVoices) {
            ASSERT_EQ(toCore.size(), 1u);
            EXPECT_EQ(toCore[0].kind, c.kind);
            EXPECT_TRUE(toEditor.empty());
        } else {
            ASSERT_EQ(toEditor.size(), 1u) << c.item;
            EXPECT_EQ(toEditor[0].kind, c.kind) << c.item;
            EXPECT_FLOAT_EQ(toEditor[0].value, c.value) << c.item;
        }
    }
    // The context menu keeps no check mark after a pick.
    for (int32_t i = 0; i < contextScale->getNbEntries(); ++i)
        EXPECT_FALSE(contextScale->isCheckEntry(i));

    vstgui::COptionMenu* clickRemoval = mainMenu->getSubMenu(CmnGUI::kClickRemovalItem);
    ASSERT_NE(clickRemoval, nullptr);
    for (int32_t item : {1, 0}) {
        mainMenu->choose(clickRemoval, item);
        EXPECT_FLOAT_EQ(parameter(CmnGUI::kClickRemovalParameter), float(item));
        EXPECT_TRUE(clickRemoval->isCheckEntry(item));
        EXPECT_FALSE(clickRemoval->isCheckEntry(1 - item));
    }
    hostSets(CmnGUI::kClickRemovalParameter, 1.0f);
    EXPECT_TRUE(clickRemoval->isCheckEntry(1));
}

// The check marks a build starts with come from the host state.
TEST_F(CmnGUITest, ChecksFollowTheHostState) {
    build(3, 2, true);
    vstgui::COptionMenu* options = bar()->getOptionMenu(CmnGUI::kMainMenu)->getSubMenu(CmnGUI::kGuiOptionsItem);
    for (int32_t item = 0; item < options->getNbEntries(); ++item)
        EXPECT_EQ(options->isCheckEntry(item), item == 3 || item == 7 || item == 10) << item;
    vstgui::COptionMenu* contextScale = bar()->getContextMenu()->getSubMenu(0);
    for (int32_t item = 0; item < 3; ++item)
        EXPECT_EQ(contextScale->isCheckEntry(item), item == 1) << item;
}

// The top-level items of the main menu: about, update check, web page, MIDI map reset, undo.
TEST_F(CmnGUITest, MainMenuItems) {
    vstgui::COptionMenu* mainMenu = bar()->getOptionMenu(CmnGUI::kMainMenu);
    std::vector<std::string> opened;
    bar()->setWebOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    // The message dialog the editor builds may answer a request with posts of its own:
    // only the first request after each pick is the bar's.
    std::vector<std::pair<std::string, int32_t>> requests;
    int32_t updateButtons = -1;
    EventRecorder events(bus(), {CheckForUpdateEvent::kId, UpdateDialogButtonsEvent::kId, OnResetMidiMapEvent::kId},
                         [&](IEvent* event) {
                             if (event->getType() == UpdateDialogButtonsEvent::kId)
                                 updateButtons = static_cast<UpdateDialogButtonsEvent*>(event)->buttons();
                         });
    EventRecorder dialogs(bus(), {ShowMessageDialogEvent::kId}, [&](IEvent* event) {
        auto* show = static_cast<ShowMessageDialogEvent*>(event);
        requests.emplace_back(show->text(), show->dialogId());
    });

    mainMenu->choose(mainMenu, CmnGUI::kAboutItem);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), std::make_pair(std::string("Tolvar Orvik. Version: 1.5.21-x64 (build 5399)."), 0));
    requests.clear();
    mainMenu->choose(mainMenu, CmnGUI::kCheckForUpdateItem);
    EXPECT_EQ(updateButtons, 2);
    mainMenu->choose(mainMenu, CmnGUI::kWebSiteItem);
    EXPECT_EQ(opened, std::vector<std::string>{kProductWebAddress});

    // The reset asks first; only a yes to that very dialog resets the table.
    learnTable()->setAssignment(5, 300);
    requests.clear();
    mainMenu->choose(mainMenu, CmnGUI::kResetMidiLearnItem);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(),
              std::make_pair(std::string("Do you really want to reset MIDI map?"), CmnGUI::kResetMidiMapDialogId));
    struct Answer {
        int32_t result;
        int32_t dialog;
        bool resets;
    };
    for (const Answer& a : {Answer{3, 7, false}, Answer{2, 6, false}, Answer{2, 7, true}}) {
        MessageDialogCloseResultEvent answer(nullptr, a.result, a.dialog, 0);
        bus()->post(&answer);
        EXPECT_EQ(learnTable()->getAssignment(5) != 300, a.resets) << a.result << " " << a.dialog;
    }
    EXPECT_EQ(events.types,
              (std::vector<int>{CheckForUpdateEvent::kId, UpdateDialogButtonsEvent::kId, OnResetMidiMapEvent::kId}));

    // Undo takes back the last edit.
    const float glide = parameter(5);
    panels->getEffect()->recordParameterUndo(5);
    vstgui::CAnimKnob* knob = panel<Section>(32)->getKnob(0);
    knob->setValue(glide > 0.5f ? 0.1f : 0.9f);
    knob->valueChanged();
    EXPECT_NE(parameter(5), glide);
    mainMenu->choose(mainMenu, CmnGUI::kUndoItem);
    EXPECT_FLOAT_EQ(parameter(5), glide);
}

// Voice mode and polyphony: a pick sets the parameter and the short text; the host's
// value shows the same way.
TEST_F(CmnGUITest, VoiceModeAndPolyphony) {
    struct Case {
        int32_t menu;
        int32_t display;
        int32_t index;
        int32_t item;
        const char* shown;
    };
    for (const Case& c : {Case{CmnGUI::kVoiceModeMenu, CmnGUI::kVoiceModeText, 0, 0, "mono 1"},
                          Case{CmnGUI::kVoiceModeMenu, CmnGUI::kVoiceModeText, 0, 5, "poly 2"},
                          Case{CmnGUI::kPolyphonyMenu, CmnGUI::kPolyphonyText, 1, 7, "08"},
                          Case{CmnGUI::kPolyphonyMenu, CmnGUI::kPolyphonyText, 1, 15, "16"}}) {
        vstgui::COptionMenu* menu = bar()->getOptionMenu(c.menu);
        menu->choose(menu, c.item);
        EXPECT_EQ(text(c.display), c.shown);
        EXPECT_NEAR(parameter(c.index), c.item * kCmnItem, 1e-6f);
        hostSets(c.index, 3 * kCmnItem);
        hostSets(c.index, c.item * kCmnItem);
        EXPECT_EQ(text(c.display), c.shown);
        EXPECT_TRUE(menu->isCheckEntry(c.item));
    }
    EXPECT_EQ(bar()->getOptionMenu(CmnGUI::kVoiceModeMenu)->getNbRealEntries(), 6);
    EXPECT_EQ(bar()->getOptionMenu(CmnGUI::kPolyphonyMenu)->getNbRealEntries(), 16);
}

// Hovering a control names its parameter and value in the readout; a control without a
// parameter and an index beyond the parameters leave it as it is.
TEST_F(CmnGUITest, HoverShowsTheParameter) {
    idle();
    EXPECT_EQ(text(CmnGUI::kParameterNameText), "Let's Rock!");
    EXPECT_EQ(text(CmnGUI::kParameterValueText), "..ooOO..");

    hostSets(4, 1.0f);
    const vstgui::CPoint glideLog = centreOf(panel<Section>(32)->getOnOffButton(1));
    move(glideLog.x, glideLog.y, 0);
    idle();
    EXPECT_EQ(bar()->getShownParameter(), 4);
    EXPECT_EQ(text(CmnGUI::kParameterNameText), "glide log");
    char expected[33] = {};
    core->getParameterDisplay(4, 1.0f, expected, 32);
    EXPECT_EQ(text(CmnGUI::kParameterValueText), expected);

    const vstgui::CPoint init = centreOf(bar()->getKickButton(CmnGUI::kInitButton));
    move(init.x, init.y, 0);
    bar()->showParameter(725);
    idle();
    EXPECT_EQ(bar()->getShownParameter(), 4);
    EXPECT_EQ(text(CmnGUI::kParameterNameText), "glide log");

    // A host or controller change shown by the editor lands in the same readout.
    panels->showParameter(5);
    idle();
    EXPECT_EQ(text(CmnGUI::kParameterNameText), "glide");
}

// While MIDI learn is armed a click picks the clicked control's parameter, and the rocker
// stores the preset-stepping targets instead of switching.
TEST_F(CmnGUITest, MidiLearnTakesTheClickedControl) {
    clickOn(bar()->getOnOffButton(CmnGUI::kLearnButton));
    ASSERT_TRUE(learnTable()->isLearning());
    clickOn(panel<Section>(32)->getKnob(0));
    EXPECT_EQ(bar()->getLastClickedParameter(), 5);
    EXPECT_EQ(learnTable()->getLearnTarget(), 5);

    vstgui::CRockerSwitch* rocker = bar()->getRockerSwitch(CmnGUI::kRocker);
    struct Step {
        float value;
        int32_t target;
    };
    for (const Step& s : {Step{1.0f, MidiLearnTable::kNextPreset}, Step{-1.0f, MidiLearnTable::kPreviousPreset}}) {
        rocker->setValue(s.value);
        rocker->valueChanged();
        EXPECT_EQ(learnTable()->getLearnTarget(), s.target);
        EXPECT_EQ(bar()->getPendingPresetAction(), CmnGUI::kNoAction);
    }

    // The core reports the learn finished: the button goes out.
    core->postToUI(PluginBase::ToUI{PluginBase::ToUI::MidiLearnChanged, 0, 0.0f});
    idle();
    EXPECT_FLOAT_EQ(bar()->getOnOffButton(CmnGUI::kLearnButton)->getValue(), 0.0f);
    clickOn(bar()->getOnOffButton(CmnGUI::kLearnButton));
    clickOn(bar()->getOnOffButton(CmnGUI::kLearnButton));
    EXPECT_FALSE(learnTable()->isLearning());
    EXPECT_EQ(learnTable()->getLearnTarget(), MidiLearnTable::kNone);
}

// A right click on the bar's empty space opens the context menu; on a control, with the
// browser shown, or with another button it does not.
TEST_F(CmnGUITest, RightClickOpensTheContextMenu) {
    struct Case {
        bool onControl;
        bool browserShown;
        int32_t buttons;
        bool opens;
    };
    for (const Case& c : {Case{false, false, vstgui::kRButton, true}, Case{true, false, vstgui::kRButton, false},
                          Case{false, true, vstgui::kRButton, false}, Case{false, false, vstgui::kLButton, false},
                          Case{false, false, vstgui::kRButton | vstgui::kLButton, false}}) {
        SetPresetManagerVisibilityEvent visibility(c.browserShown);
        bus()->post(&visibility);
        const vstgui::CPoint at = c.onControl ? centreOf(bar()->getOptionMenu(CmnGUI::kPolyphonyMenu)) : emptyBarPoint();
        down(at.x, at.y, c.buttons);
        EXPECT_EQ(bar()->getContextMenu()->isPopupOpen(), c.opens)
            << c.onControl << c.browserShown << " " << c.buttons;
        bar()->getContextMenu()->closePopup();
        bar()->getOptionMenu(CmnGUI::kPolyphonyMenu)->closePopup();
        up(at.x, at.y, c.buttons);
    }
}

// The rocker's steps and the preset actions the editor queues, run on the next idle.
TEST_F(CmnGUITest, PendingPresetActions) {
    std::vector<std::pair<int32_t, int32_t>> switches;
    EventRecorder events(bus(), {SwitchPresetEvent::kId}, [&](IEvent* event) {
        auto* request = static_cast<SwitchPresetEvent*>(event);
        switches.emplace_back(request->mode, request->index);
    });
    vstgui::CRockerSwitch* rocker = bar()->getRockerSwitch(CmnGUI::kRocker);
    for (float step : {1.0f, -1.0f, 0.0f}) {
        rocker->setValue(step);
        rocker->valueChanged();
        idle();
    }
    EXPECT_EQ(switches, (std::vector<std::pair<int32_t, int32_t>>{{SwitchPresetEvent::Next, -1},
                                                                   {SwitchPresetEvent::Previous, -1}}));

    // A host-state reload renames; a preset load also refreshes every control.
    core->getPresetManagerModel()->presetModified = true;
    struct Case {
        const char* name;
        bool load;
    };
    for (const Case& c : {Case{"Reloaded", false}, Case{"Loaded", true}}) {
        idle();
        takeToEditor();
        if (c.load) {
            Preset preset;
            preset.setName(c.name);
            panels->applyLoadedPreset(preset);
        } else {
            core->getBank()->setCurrentName(c.name);
            ReloadChunkEvent reload;
            bus()->post(&reload);
        }
        idle();
        EXPECT_EQ(text(CmnGUI::kNameText), c.name);
        bool refreshed = false;
        for (const auto& m : takeToEditor())
            refreshed = refreshed || m.kind == ToUIMessage::RefreshAllParameters;
        EXPECT_EQ(refreshed, c.load) << c.name;
    }
}

// The save button follows the modified flag and opens the quick-save dialog; the name
// toggles the browser; init asks for the init sound.
TEST_F(CmnGUITest, PresetButtons) {
    vstgui::COnOffButton* save = bar()->getOnOffButton(CmnGUI::kSaveButton);
    PresetManagerModel* model = core->getPresetManagerModel();
    model->presetModified = true;
    idle();
    EXPECT_FLOAT_EQ(save->getValue(), 1.0f);
    model->presetModified = false;
    idle();
    EXPECT_FLOAT_EQ(save->getValue(), 0.0f);
    OnPresetParameterChangedEvent edited(3, 0.5f);
    bus()->post(&edited);
    EXPECT_FLOAT_EQ(save->getValue(), 1.0f);

    idle();
    ASSERT_FALSE(bar()->getQuickSaveDialog()->isShown());
    clickOn(save);
    EXPECT_TRUE(bar()->getQuickSaveDialog()->isShown());
    bar()->getQuickSaveDialog()->close();

    std::vector<bool> visibility;
    EventRecorder events(bus(), {SetPresetManagerVisibilityEvent::kId, OnInitPresetEvent::kId}, [&](IEvent* event) {
        if (event->getType() == SetPresetManagerVisibilityEvent::kId)
            visibility.push_back(static_cast<SetPresetManagerVisibilityEvent*>(event)->visible());
    });
    vstgui::CKickButton* name = bar()->getKickButton(CmnGUI::kNameClickArea);
    for (bool shown : {true, false}) {
        clickOn(name);
        EXPECT_EQ(bar()->isBrowserShown(), shown);
        EXPECT_FLOAT_EQ(bar()->getOnOffButton(CmnGUI::kBrowserButton)->getValue(), shown ? 1.0f : 0.0f);
    }
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    // Init brings the first oscillator's page to the front.
    auto* oscillators = panel<OscSelector>(1);
    ASSERT_NE(oscillators, nullptr);
    oscillators->selectPage(2);
    clickOn(bar()->getKickButton(CmnGUI::kInitButton));
    EXPECT_EQ(events.types.back(), OnInitPresetEvent::kId);
    EXPECT_EQ(oscillators->shownPage(), 0);

    // With presets to browse the rocker takes the browser button's place.
    model->browseList.resize(2);
    idle();
    EXPECT_TRUE(bar()->getRockerSwitch(CmnGUI::kRocker)->isVisible());
    EXPECT_FALSE(bar()->getOnOffButton(CmnGUI::kBrowserButton)->isVisible());
    model->browseList.clear();
    idle();
    EXPECT_FALSE(bar()->getRockerSwitch(CmnGUI::kRocker)->isVisible());
    EXPECT_TRUE(bar()->getOnOffButton(CmnGUI::kBrowserButton)->isVisible());
}

// A rebuilt window leaves the old bar off the bus and the frame: only the new bar hears.
TEST_F(CmnGUITest, RebuildLeavesOneListeningBar) {
    build(1, 1, true);
    ReloadChunkEvent reload;
    bus()->post(&reload);
    EXPECT_EQ(bar()->getPendingPresetAction(), CmnGUI::kReloaded);
    const vstgui::CPoint at = emptyBarPoint();
    click(at.x, at.y, vstgui::kRButton);
    EXPECT_TRUE(bar()->getContextMenu()->isPopupOpen());
    bar()->getContextMenu()->closePopup();
}

} // namespace
} // namespace orvik::test
