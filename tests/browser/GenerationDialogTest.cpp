// The preset-generation dialog in the whole editor built offscreen, against the local
// HTTPS test service: opened from the browser, fed by the service's answers, driven
// through its controls.

#include "BrowserTestSupport.h"

#include "ai/AI.h"
#include "ai/AICallBacks.h"
#include "ai/CredentialStore.h"
#include "ai/FakeAIService.h"
#include "ai/dialog/NNCreatePresetDialog.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/TextLayout.h"
#include "platform/os/Credentials.h"
#include "presets/ScriptedUi.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace orvik::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Dialog = NNCreatePresetDialog;

// Distinct enough to be searched for: one test looks through the files of the run for this exact
// text.
constexpr char kAccount[] = "acct-4711-secret-ZQ";

// Keeps copies of what the dialog and the client post.
class GenerationEventLog : public IEventProcessor {
public:
    // The bus is given this object's address, so the destructor has to take it off again before
    // the object goes.
    explicit GenerationEventLog(IEventBus* bus) : bus(bus) {
        for (int id : {StartAIRequestEvent::kId, AIDialogSubmitResultEvent::kId, AIGenerationResultSavedEvent::kId,
                       AIErrorEvent::kId, GetAISubscriptionInfoResponse::kId, ShowNNGeneratePresetDialogEvent::kId,
                       ShowMessageDialogEvent::kId})
            bus->subscribe(id, this);
    }
    ~GenerationEventLog() override { bus->unsubscribeAll(this); }
    // Counts each event by type and copies what the tests need. The parameters are copied by value
    // because the event belongs to the poster, often a local that is gone after the post.
    int process(IEvent* event) override {
        const int id = event->getType();
        ++counts[id];
        if (id == StartAIRequestEvent::kId)
            requests.push_back(*static_cast<StartAIRequestEvent*>(event)->param());
        if (id == ShowMessageDialogEvent::kId)
            messages.push_back(static_cast<ShowMessageDialogEvent*>(event)->dialogId());
        return id;
    }
    // The map's index operator adds a zero for a type not seen yet, so asking before the first
    // event gives 0. For the same reason the method cannot be const.
    int count(int id) { return counts[id]; }

    IEventBus* bus;
    std::map<int, int> counts;
    std::vector<AIParams> requests;
    std::vector<int32_t> messages;
};

// Joins the titles with "|" so a whole menu is compared in one line; a menu without entries gives
// an empty string.
std::string menuTitles(vstgui::COptionMenu* menu) {
    std::string out;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        out += (i ? "|" : "") + menu->getEntry(i)->getTitle();
    return out;
}

class GenerationDialogTest : public BrowserFixture {
protected:
    // The members are complete when this body runs, so the service can take the account. The AI
    // client is set to outside ticks: the tests move it on by hand through tick(), which lets them
    // look at the state between a click and the service's answer.
    GenerationDialogTest() {
        model()->ai.setExternalTick(true);
        service.addAccount(kAccount, FakeAIService::Account::Active);
    }
    // The stored ID outlives a test, so it is emptied for the next one. This body runs before the
    // members are destroyed, so the scoped service settings are still in place.
    ~GenerationDialogTest() override { storeAIId(""); }

    Dialog* dialog() { return panel<Dialog>(39); }
    void tick() { model()->ai.notify(nullptr, AI::kTimerMessage); }
    // The condition is tested before the first tick, so one that already holds costs nothing. It
    // is tested again after the loop, which makes the result right even when the last tick before
    // the deadline fulfilled it. The short sleep gives the service time to answer between ticks.
    bool tickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            tick();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // Opens the browser on the user library's root and the dialog as the generation button
    // does once the settings are fresh.
    void openDialog(AIParams params = {}) {
        // The editor is built only when there is none, so a test that opened it with its own theme
        // and scale keeps it.
        if (!frame)
            openBrowser();
        selectFolder(":w:");
        // The event is a local passed by address, and the dialog is expected on screen right after
        // the post, so the bus has to deliver it before post returns.
        ShowNNGeneratePresetDialogEvent show(Dialog::kDialogId, params, userLibrary().string() + "/", "");
        bus()->post(&show);
        ASSERT_TRUE(dialog()->isShown());
    }
    // The ID is stored first, because the opening dialog asks the service about the account it
    // finds. The count is taken before the opening so the answer to this opening is the one waited
    // for, not one from an earlier opening in the same test.
    void openWithAccount(AIParams params = {}) {
        storeAIId(kAccount);
        const int before = events.count(GetAISubscriptionInfoResponse::kId);
        openDialog(params);
        ASSERT_TRUE(tickUntil([&] { return events.count(GetAISubscriptionInfoResponse::kId) > before; }));
    }
    vstgui::CTextEdit* field(int32_t tag) { return dialog()->getTextEdit(tag); }
    vstgui::COptionMenu* menu(int32_t tag) { return dialog()->getMenu(tag); }
    // Setting the text is followed by the change message by hand, which is what makes the dialog
    // apply its rules to the new text.
    void typeInto(int32_t tag, const std::string& text) {
        field(tag)->setText(text);
        dialog()->valueChanged(field(tag));
    }
    // Hides the browser fixture's press and reports to the dialog directly, without the mouse. It
    // therefore also reaches a button whose mouse input is off, which lets a test show that the
    // dialog itself refuses the action. The value goes back to 0 so the next press is again a
    // change.
    void press(int32_t tag) {
        vstgui::CControl* control = dialog()->getControl(tag);
        ASSERT_NE(control, nullptr) << tag;
        control->setValue(1);
        dialog()->valueChanged(control);
        control->setValue(0);
    }
    void choose(int32_t tag, int32_t index) {
        vstgui::COptionMenu* m = menu(tag);
        m->setCurrent(index, false);
        dialog()->valueChanged(m);
    }
    // The menu's entries as the tests use them: 0 pastes the clipboard into the ID field, 1 clears
    // the ID, 2 undoes.
    void idAction(int32_t item) {
        auto* actions = dynamic_cast<vstgui::COptionMenu*>(dialog()->getControl(Dialog::kIdActionsMenu));
        ASSERT_NE(actions, nullptr);
        actions->choose(actions, item);
    }
    // The five menus from the widest to the narrowest choice. A menu without entries leaves its
    // place empty, so a net without models reads "Empty////".
    std::string choices() {
        return dialog()->currentTitle(Dialog::kNetMenu) + "/" + dialog()->currentTitle(Dialog::kModelMenu) + "/" +
               dialog()->currentTitle(Dialog::kTimbreMenu) + "/" + dialog()->currentTitle(Dialog::kModeMenu) + "/" +
               dialog()->currentTitle(Dialog::kCorrectorMenu);
    }
    void useCatalogue(const std::string& catalogue) {
        core->getConfig()->writeAISettings(R"({"ai":)" + catalogue + "}");
    }

    // The order counts: the scoped settings are taken from the service, so it comes first.
    // Destruction runs backwards, which takes the log off the bus and ends the scoped settings
    // while the service still exists.
    FakeAIService service;
    ScopedServiceSettings scoped {service.settings()};
    GenerationEventLog events {core->getEventBus()};
};

// The click starts a fetch of the settings, and the dialog opens once ticks have brought the
// answer. No ID is stored here, so it opens on the config page with Generate and Validate both
// off.
TEST_F(GenerationDialogTest, TheGenerationButtonFetchesTheCatalogueThenOpensOnTheConfigPage) {
    openBrowser();
    selectFolder(":w:");
    clickView(browser()->getOnOffButton(PresetManager::kGenerationButton));
    // The settings are due: nothing is shown before the service answered.
    EXPECT_FALSE(dialog()->isShown());
    ASSERT_TRUE(tickUntil([&] { return dialog()->isShown(); }));
    EXPECT_FALSE(dialog()->isMainPageShown());
    EXPECT_EQ(dialog()->mainText(), Dialog::kSwitchToConfigText);
    EXPECT_EQ(dialog()->configText(), Dialog::kCopyIdText);
    EXPECT_FALSE(dialog()->generateButton()->getMouseEnabled());
    EXPECT_FALSE(dialog()->validateButton()->getMouseEnabled());
    // The fake's configuration has no "ai" object: the built-in catalogue stands in.
    EXPECT_EQ(menuTitles(menu(Dialog::kNetMenu)), "Tolvar-AI 1.0");
    EXPECT_EQ(menuTitles(menu(Dialog::kModelMenu)), "Velumna 2023|Velumna 2024|Tamsel 2024|Pellith 2024");

    // Fresh settings open the dialog at once; closing it resets the button.
    press(Dialog::kCloseButton);
    EXPECT_FALSE(dialog()->isShown());
    // The button has to be back at 0, or the second click would switch it off instead of asking
    // for the dialog again.
    EXPECT_EQ(browser()->getOnOffButton(PresetManager::kGenerationButton)->getValue(), 0.0f);
    clickView(browser()->getOnOffButton(PresetManager::kGenerationButton));
    EXPECT_TRUE(dialog()->isShown());
}

TEST_F(GenerationDialogTest, ADeadServiceStillOpensTheDialogWithItsError) {
    openBrowser();
    selectFolder(":w:");
    // The reply must be scripted before the click that starts the fetch. The failure is reported
    // once, and the dialog still opens on the built-in catalogue with the error in place of the
    // usual hint.
    service.script(FakeAIService::Route::Config, ScriptedReply {503, "busy"});
    clickView(browser()->getOnOffButton(PresetManager::kGenerationButton));
    ASSERT_TRUE(tickUntil([&] { return dialog()->isShown(); }));
    EXPECT_EQ(events.count(AIErrorEvent::kId), 1);
    EXPECT_TRUE(dialog()->isErrorShown());
    EXPECT_FALSE(dialog()->configText().empty());
    EXPECT_NE(dialog()->configText(), Dialog::kCopyIdText);
    EXPECT_EQ(menuTitles(menu(Dialog::kNetMenu)), "Tolvar-AI 1.0");
}

// Two different questions can come instead of the dialog: taking over a task that another instance
// started, and ending the generation that is still under way. The log keeps the ids of the
// questions in the order they were asked.
TEST_F(GenerationDialogTest, TheGenerationButtonAsksAboutRunningAndForeignTasks) {
    openBrowser();
    selectFolder(":w:");
    // The task is put straight into the storage under another instance's name, so no request to
    // the service is needed to get a foreign one.
    ASSERT_TRUE(core->getMetadataStorage()->insertAiTask({"job-x", "payload", "another-instance"}).isOk());
    clickView(browser()->getOnOffButton(PresetManager::kGenerationButton));
    ASSERT_EQ(events.messages.size(), 1u);
    EXPECT_EQ(events.messages[0], PresetManager::kTakeOverGenerationDialog);
    EXPECT_FALSE(dialog()->isShown());
    // The question holds the window; the next press comes while a folder waits.
    model()->selectedFolder.pending = true;
    vstgui::COnOffButton* button = browser()->getOnOffButton(PresetManager::kGenerationButton);
    // The panel is told directly, because a click would go to the open question. With a folder
    // pending, the question is about ending the generation, although the test has not removed the
    // foreign task.
    button->setValue(1);
    browser()->valueChanged(button);
    ASSERT_EQ(events.messages.size(), 2u);
    EXPECT_EQ(events.messages[1], PresetManager::kTerminateGenerationDialog);
}

// One row per service answer. An active account shows the main page and keeps Validate on; the
// other states show the config page with their reason and both buttons off. Generate also needs
// presets left today: a count of 0, or an answer without that count, turns it off while the rest
// stays usable.
TEST_F(GenerationDialogTest, EachAccountStateShowsItsTexts) {
    // The blanks before the time are part of the expected text: two when there is no day part, one
    // when there is.
    const std::string pause = "You have reached the limit. Service will be resumed in";
    const std::string ready = std::string(Dialog::kDefaultText) + "\nPresets left (today): 20";
    struct Case {
        std::string reply;
        std::string config;
        std::string information;
        std::string main;
        bool generate;
        bool validate;
        bool mainPage;
    };
    // The pause is cut down to whole minutes once it reaches an hour: 3725 seconds are 1 h 2 min 5
    // s and read "1h 02m". 90061 and 90060 seconds both read "1d 1h 01m", and 59 seconds read
    // "59s".
    const Case cases[] = {
        {R"({"status":"active","presets_left_today":20,"presets_left":180,"expiration_date":"2031-01-01"})", "",
         "ID status: active\nPresets left (total): 180\nPresets left (today): 20\n"
         "Tolvar AI subscription expires on 2031-01-01",
         ready, true, true, true},
        {R"({"status":"active","presets_left_today":20,"pause_until_generation":3725})", "",
         "ID status: active\nPresets left (today): 20\n" + pause + "  1h 02m", ready, true, true, true},
        {R"({"status":"active","presets_left_today":20,"pause_until_generation":59})", "",
         "ID status: active\nPresets left (today): 20\n" + pause + "  59s", ready, true, true, true},
        {R"({"status":"active","presets_left_today":20,"pause_until_generation":90061})", "",
         "ID status: active\nPresets left (today): 20\n" + pause + " 1d 1h 01m", ready, true, true, true},
        {R"({"status":"active","presets_left_today":20,"pause_until_generation":90060})", "",
         "ID status: active\nPresets left (today): 20\n" + pause + " 1d 1h 01m", ready, true, true, true},
        {R"({"status":"active","presets_left_today":0})", "", "ID status: active\nPresets left (today): 0",
         std::string(Dialog::kDefaultText) + "\nPresets left (today): 0", false, true, true},
        {R"({"status":"active","info_main_page":"Welcome"})", "", "ID status: active",
         std::string(Dialog::kDefaultText) + "\nWelcome", false, true, true},
        {R"({"status":"expired","presets_left_today":0})",
         "The ID has expired.\nOpen the online Account Page for more information.", "", Dialog::kSwitchToConfigText,
         false, false, false},
        {R"({"status":"limit"})",
         "You have reached the limit of presets for your ID.\nOpen the online Account Page for more information.", "",
         Dialog::kSwitchToConfigText, false, false, false},
        {R"({"status":"day_limit"})", "You have reached the daily limit of presets for your ID.", "",
         Dialog::kSwitchToConfigText, false, false, false},
        {R"({"status":"waiting","pause_until_generation":120})",
         "You have sent too many requests. Service is paused and will be available later.", "",
         Dialog::kSwitchToConfigText, false, false, false},
        {R"({"status":"blocked"})", "Tolvar AI is blocked for this ID.", "", Dialog::kSwitchToConfigText, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Scripted before the dialog opens, since the opening sends the request that takes this
        // reply.
        service.script(FakeAIService::Route::Token, ScriptedReply {200, c.reply});
        openBrowser();
        openWithAccount();
        EXPECT_EQ(dialog()->configText(), c.config);
        EXPECT_EQ(dialog()->informationText(), c.information);
        EXPECT_EQ(dialog()->mainText(), c.main);
        EXPECT_EQ(dialog()->generateButton()->getMouseEnabled(), c.generate);
        EXPECT_EQ(dialog()->validateButton()->getMouseEnabled(), c.validate);
        EXPECT_EQ(dialog()->isMainPageShown(), c.mainPage);
        // Whatever the state of the account, the field shows the masked form and not the ID
        // itself.
        EXPECT_EQ(field(Dialog::kIdField)->getText(), maskAIId(kAccount));
        press(Dialog::kCloseButton);
    }
}

// Choosing an entry refills the menus below it, and each of those picks an entry again. The test
// walks down this chain from the stored choices, then from choices made in the menus, and ends
// with names that are not in the catalogue.
TEST_F(GenerationDialogTest, StoredChoicesSelectTheirEntriesAndMenusCascade) {
    AIParams stored;
    stored.model = "Tamsel 2024";
    stored.timbre = "Drum";
    stored.mode = "Snare";
    stored.corrector = "Off";
    openDialog(stored);
    // The stored corrector wins over the rule that skips "Off".
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Tamsel 2024/Drum/Snare/Off");
    EXPECT_EQ(menuTitles(menu(Dialog::kModeMenu)), "Clap|Cymbal|Hi-hat|Kick|Percussion 1|Percussion 2|Snare|Tom-tom");

    // A model chosen by hand resets what lies below: the timbre and the mode go to their first
    // entries, and the corrector goes to "Normal", passing over "Off".
    choose(Dialog::kModelMenu, 0);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Velumna 2023/Bass/Experimental/Normal");
    EXPECT_EQ(menuTitles(menu(Dialog::kTimbreMenu)), "Bass|Lead|Pad|Pluck|Key|Synth");
    choose(Dialog::kTimbreMenu, 2);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Velumna 2023/Pad/Crazy/Normal");
    // A new mode keeps the corrector chosen, unless that is the first ("Off").
    choose(Dialog::kCorrectorMenu, 1);
    choose(Dialog::kModeMenu, 2);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Velumna 2023/Pad/Normal/Normal");
    choose(Dialog::kCorrectorMenu, 0);
    choose(Dialog::kModeMenu, 1);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Velumna 2023/Pad/Experimental/Normal");

    // Names the catalogue does not know fall back to the first entries.
    AIParams unknown;
    // An opening treats the corrector differently from a choice in the menus: an unknown name
    // falls back to the first entry, "Off", without passing over it.
    unknown.model = "Gone 1999";
    unknown.corrector = "Gone";
    openDialog(unknown);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Velumna 2023/Bass/Experimental/Off");
}

// A marker entry is added to each menu before the rebuild. A refill empties the menu first, so the
// marker is gone from the flagged menu and has to be present in the other four.
TEST_F(GenerationDialogTest, RebuildRefillsExactlyTheFlaggedMenus) {
    AIParams stored;
    stored.model = "Tamsel 2024";
    stored.timbre = "Drum";
    stored.mode = "Snare";
    const std::pair<int32_t, int32_t> flagged[] = {
        {Dialog::kModelFlag, Dialog::kModelMenu}, {Dialog::kTimbreFlag, Dialog::kTimbreMenu},
        {Dialog::kModeFlag, Dialog::kModeMenu},   {Dialog::kCorrectorFlag, Dialog::kCorrectorMenu},
        {Dialog::kNetFlag, Dialog::kNetMenu}};
    for (const auto& [flag, refilled] : flagged) {
        SCOPED_TRACE(flag);
        openDialog(stored);
        for (const auto& [unused, tag] : flagged)
            menu(tag)->addEntry("marker");
        dialog()->rebuildMenus(0, 2, 1, 7, 6, flag, nullptr);
        for (const auto& [unused, tag] : flagged) {
            const std::string titles = menuTitles(menu(tag));
            // Comparing the two truth values checks both directions at once: the flagged menu lost
            // its marker, and no other menu did.
            EXPECT_EQ(titles.find("marker") == std::string::npos, tag == refilled) << tag << ": " << titles;
        }
        EXPECT_EQ(dialog()->currentTitle(Dialog::kModeMenu), "Snare");
    }
}

TEST_F(GenerationDialogTest, TheServiceCatalogueReplacesTheBuiltInOneAndHostileNamesStayNames) {
    // The names hold quotes, dots and brackets, which would be misread if they were joined into a
    // lookup path or pasted into JSON text. "Broken" has a number where its timbres belong and
    // "Empty" a list where its models belong, so the menus meet a wrong type at two depths.
    useCatalogue(R"({"Net \"A\" 2.0": {"models": {"a.b[1]": {"desc": "Dotted.", "timbres": {"T\"1\"": {"desc": "Quoted.",
                      "modes": {"m.[x]": {"desc": "Bracketed.", "correctors": {"Off": {}, "Fine": {}}}}}}}}},
                    "Broken": {"models": {"Lonely": {"timbres": 5}}},
                    "Empty": {"models": []},
                    "a": {"models": {"b": {"timbres": {"c": {"modes": {"d": {"correctors": {"e": {}}}}}}}}}})");
    openDialog();
    EXPECT_EQ(menuTitles(menu(Dialog::kNetMenu)), "Net \"A\" 2.0|Broken|Empty|a");
    // The opening's parameters name no corrector: the first entry is shown.
    EXPECT_EQ(choices(), "Net \"A\" 2.0/a.b[1]/T\"1\"/m.[x]/Off");
    EXPECT_EQ(menuTitles(menu(Dialog::kCorrectorMenu)), "Off|Fine");
    // Entering a menu with the mouse shows the description of its current entry. That makes it a
    // second check that an odd name leads to the right object.
    dialog()->onMouseEntered(menu(Dialog::kModeMenu), frame);
    EXPECT_EQ(dialog()->mainText(), "Bracketed.");
    dialog()->onMouseEntered(menu(Dialog::kModelMenu), frame);
    EXPECT_EQ(dialog()->mainText(), "Dotted.");

    // A level that is no object empties it and every level below.
    choose(Dialog::kNetMenu, 1);
    EXPECT_EQ(choices(), "Broken/Lonely///");
    choose(Dialog::kNetMenu, 2);
    EXPECT_EQ(choices(), "Empty////");
    EXPECT_EQ(menu(Dialog::kModelMenu)->getNbEntries(), 0);
    // A complete net chosen after an empty one has to fill all the menus again, which shows that
    // the emptied levels left nothing behind.
    choose(Dialog::kNetMenu, 3);
    EXPECT_EQ(choices(), "a/b/c/d/e");

    // Settings whose "ai" member is no object give the built-in catalogue.
    ASSERT_TRUE(core->getConfig()->writeAISettings(R"({"ai":"not an object"})"));
    openDialog();
    EXPECT_EQ(menuTitles(menu(Dialog::kNetMenu)), "Tolvar-AI 1.0");
}

TEST_F(GenerationDialogTest, GenerateSendsTheClampedFieldsIntoANewUserFolder) {
    openWithAccount();
    struct Case {
        const char* amount;
        const char* weight;
        int32_t count;
        double sent;
    };
    // The count ends between 0 and 128, and the weight between 0 and 100. A negative count becomes
    // 1 while a typed 0 stays 0; "500" becomes 128. An empty weight counts as 0, "101" becomes
    // 100, and 33.3 is sent with its fraction.
    const Case cases[] = {{"-5", "-1", 1, 0}, {"0", "50", 0, 50}, {"1", "101", 1, 100}, {"128", "", 128, 0},
                          {"500", "33.3", 128, 33.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        field(Dialog::kAmountField)->setText(c.amount);
        field(Dialog::kDnaQField)->setText(c.weight);
        // The seed -1 has all 32 bits set, so each of the four bytes it is split into is 255.
        field(Dialog::kSeedField)->setText("-1");
        const std::size_t before = events.requests.size();
        const int submitted = events.count(AIDialogSubmitResultEvent::kId);
        ASSERT_TRUE(dialog()->generateButton()->getMouseEnabled());
        clickView(dialog()->generateButton());
        // One click gives one request; the next line reads the last element and relies on it being
        // there.
        ASSERT_EQ(events.requests.size(), before + 1);
        const AIParams& sent = events.requests.back();
        EXPECT_EQ(sent.presetCount, c.count);
        EXPECT_EQ(field(Dialog::kAmountField)->getText(), std::to_string(c.count));
        EXPECT_DOUBLE_EQ(sent.weight, c.sent);
        EXPECT_EQ((std::array<int32_t, 4>{sent.seed0, sent.seed1, sent.seed2, sent.seed3}),
                  (std::array<int32_t, 4>{255, 255, 255, 255}));
        EXPECT_EQ(sent.model, "Velumna 2023");
        EXPECT_FALSE(sent.outputFolder.isFactory());
        EXPECT_TRUE(sent.outputFolder.getPath().starts_with("AI_")) << sent.outputFolder.getPath();
        // A folder of its own, even for requests sent within one second.
        for (std::size_t k = 0; k < before; ++k)
            EXPECT_NE(events.requests[k].outputFolder.getPath(), sent.outputFolder.getPath());
        EXPECT_TRUE(fs::is_directory(userLibrary() / sent.outputFolder.getPath()));
        // The request is remembered for the next opening.
        EXPECT_EQ(core->getConfig()->getAIParams().presetCount, c.count);
        // Generate stays off until the service has answered. The wait below is needed because the
        // next case requires the button to be on again.
        EXPECT_FALSE(dialog()->generateButton()->getMouseEnabled());
        ASSERT_TRUE(tickUntil([&] { return events.count(AIDialogSubmitResultEvent::kId) > submitted; }));
        // The submit answer also reports the account: its lines follow.
        EXPECT_TRUE(dialog()->mainText().starts_with("Request is successfully submitted.\n")) << dialog()->mainText();
    }
}

TEST_F(GenerationDialogTest, GenerateFromAFactoryFolderWritesIntoTheUserLibraryOnly) {
    openWithAccount();
    // The selection is changed in the model itself, which puts the dialog in the place of a user
    // who picked a factory folder. A path without a "/" then shows that the output folder lies at
    // the top of the library and not under "Bass".
    model()->selectedFolder.isFactory = true;
    model()->selectedFolder.path = "Bass";
    clickView(dialog()->generateButton());
    ASSERT_EQ(events.requests.size(), 1u);
    EXPECT_EQ(events.requests[0].outputFolder.getKind(), 0);
    EXPECT_EQ(events.requests[0].outputFolder.getPath().find('/'), std::string::npos);

    // Without a stored ID nothing is sent.
    tickUntil([&] { return events.count(AIDialogSubmitResultEvent::kId) > 0; });
    storeAIId("");
    clickView(dialog()->generateButton());
    EXPECT_EQ(events.requests.size(), 1u);
    EXPECT_EQ(dialog()->mainText(), "Error: ID is not valid.\nSwitch to 'Config' tab and configure ID.");
    EXPECT_TRUE(dialog()->isErrorShown());
}

TEST_F(GenerationDialogTest, TheStatusLineFollowsTheTasksUntilThePresetsAreStored) {
    // The next request gets this job id, and the plan for the id reports the job as running once
    // before it succeeds with one preset file. Both are set before the click that sends the
    // request.
    service.setNextJobId("job-77");
    service.planJob("job-77", {"in_progress", "success"},
                    resultPayload({{"Warm Pad.opf2", '0', R"({"author":"Gen","parameters":{}})"}}));
    openWithAccount();
    EXPECT_EQ(dialog()->statusText(), "");
    clickView(dialog()->generateButton());
    ASSERT_TRUE(tickUntil([&] { return events.count(AIDialogSubmitResultEvent::kId) > 0; }));
    EXPECT_EQ(dialog()->statusText(), "AI tasks in progress: 1");
    const std::string folder = events.requests.at(0).outputFolder.getPath();
    // More time than usual, because the job is asked about more than once and its presets are
    // written to disk before the event comes.
    ASSERT_TRUE(tickUntil([&] { return events.count(AIGenerationResultSavedEvent::kId) > 0; }, 20s));
    EXPECT_EQ(dialog()->statusText(), "All AI tasks are completed");
    EXPECT_NE(dialog()->mainText().find("Presets are stored in /" + folder + " folder."), std::string::npos)
        << dialog()->mainText();
    EXPECT_TRUE(fs::exists(userLibrary() / folder / "Warm Pad.opf2"));

    // A service error stays one tick; the next tick brings the default text back.
    int code = 429;
    std::string message = "Daily limit reached!";
    std::string title = "Request failed";
    // The event holds pointers to the three locals, so they must live until the post is over.
    AIErrorEvent error(&code, &message, &title);
    bus()->post(&error);
    EXPECT_EQ(dialog()->mainText(), message);
    EXPECT_EQ(dialog()->statusText(), title);
    // While the error is shown, pointing at a field does not replace its text. The first timer
    // message clears only the status line, the second brings the default text back, and from then
    // on the field's help appears again.
    dialog()->onMouseEntered(field(Dialog::kSeedField), frame);
    EXPECT_EQ(dialog()->mainText(), message);
    dialog()->notify(nullptr, vstgui::CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(dialog()->statusText(), "");
    EXPECT_EQ(dialog()->mainText(), message);
    dialog()->notify(nullptr, vstgui::CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(dialog()->mainText(), Dialog::kDefaultText);
    dialog()->onMouseEntered(field(Dialog::kSeedField), frame);
    EXPECT_NE(dialog()->mainText().find("Random number"), std::string::npos);
}

// Two requests sent within one second: the second gets a folder of its own, and each
// job's presets land in its own folder, none overwritten, none mixed.
TEST_F(GenerationDialogTest, TwoRequestsWithinOneSecondKeepTheirPresetsApart) {
    // Both jobs deliver a file of the same name, so a shared folder would show as a lost or
    // renamed file. The differing authors tell whose preset each folder holds.
    service.planJob("job-1", {"success"}, resultPayload({{"Pad.opf2", '0', R"({"author":"First","parameters":{}})"}}));
    service.planJob("job-2", {"success"}, resultPayload({{"Pad.opf2", '0', R"({"author":"Second","parameters":{}})"}}));
    openWithAccount();
    // Both requests start early in one second of the clock the folder names are made of.
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) + 20ms);
    for (int k = 1; k <= 2; ++k) {
        clickView(dialog()->generateButton());
        // The second click needs Generate back on, which comes with the answer to the first
        // request.
        ASSERT_TRUE(tickUntil([&] { return events.count(AIDialogSubmitResultEvent::kId) == k; }));
    }
    ASSERT_EQ(events.requests.size(), 2u);
    const std::string first = events.requests[0].outputFolder.getPath();
    const std::string second = events.requests[1].outputFolder.getPath();
    EXPECT_NE(first, second);
    // Both names start alike only when they were made in the same second, and then the second one
    // carries "_2". On a slow machine the second may have passed, and the names differ by their
    // time instead.
    if (second.substr(0, first.size()) == first) {
        EXPECT_EQ(second, first + "_2");
    }
    ASSERT_TRUE(tickUntil([&] { return events.count(AIGenerationResultSavedEvent::kId) == 2; }, 20s));
    for (const auto& [folder, author] : {std::pair {first, "First"}, std::pair {second, "Second"}}) {
        SCOPED_TRACE(folder);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(userLibrary() / folder))
            names.push_back(entry.path().filename().string());
        // Exactly one file with its own name: nothing from the other job came in, and no renamed
        // copy was made.
        EXPECT_EQ(names, std::vector<std::string> {"Pad.opf2"});
        std::ifstream in(userLibrary() / folder / "Pad.opf2");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(author), std::string::npos) << text;
    }
}

// The service answers the settings fetch, but with settings that cannot be kept: the
// dialog opens on the catalogue it has (the one stored before, or the built-in one when
// none can be read), says so, and the stored settings stay as they were.
TEST_F(GenerationDialogTest, SettingsThatCannotBeKeptStillOpenTheDialogAndSaySo) {
    // Valid settings with a net name found nowhere else, so the menu shows whether the dialog used
    // the stored catalogue.
    const std::string earlier = R"({"ai":{"Earlier 1.0":{"models":{"Kept":{"timbres":{"T":{"modes":{"M":{}}}}}}}}})";
    const fs::path cache = core->getConfig()->aiSettingsPath;
    // Old enough to be fetched again.
    const auto age = [&] { fs::last_write_time(cache, fs::file_time_type::clock::now() - std::chrono::hours(72)); };
    struct Case {
        const char* name;
        std::string reply;
        bool cacheWritable;
        const char* nets;
    };
    // The third reply is proper JSON, but its padding alone is 3 MiB plus one byte, 3145729
    // characters, so its size is what rules it out. In the last case the reply itself is good and
    // the place to store it is not; with no earlier settings to read, the built-in catalogue is
    // expected.
    const Case cases[] = {
        {"not JSON", "<html>maintenance</html>", true, "Earlier 1.0"},
        {"a JSON array", "[1, 2]", true, "Earlier 1.0"},
        {"too large to be read back", R"({"pad":")" + std::string(3u * 1024u * 1024u + 1u, 'x') + R"("})", true,
         "Earlier 1.0"},
        {"a cache that cannot be written", R"({"ai":{"New 2.0":{}}})", false, "Tolvar-AI 1.0"},
    };
    // With an ID stored the dialog opens on the main page, where the message about the settings is
    // looked for below.
    storeAIId(kAccount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBrowser();
        selectFolder(":w:");
        // The path may hold a file or, after a case that could not write, a directory; this
        // removes either.
        fs::remove_all(cache);
        if (c.cacheWritable)
            ASSERT_TRUE(core->getConfig()->writeAISettings(earlier));
        else
            fs::create_directory(cache);
        age();
        service.script(FakeAIService::Route::Config, ScriptedReply {200, c.reply});
        const int errors = events.count(AIErrorEvent::kId);
        clickView(browser()->getOnOffButton(PresetManager::kGenerationButton));
        ASSERT_TRUE(tickUntil([&] { return dialog()->isShown(); }));
        // The failure is reported once, and the dialog opens all the same.
        EXPECT_EQ(events.count(AIErrorEvent::kId), errors + 1);
        EXPECT_EQ(menuTitles(menu(Dialog::kNetMenu)), c.nets);
        ASSERT_TRUE(dialog()->isMainPageShown());
        EXPECT_EQ(dialog()->mainText(), aiText::kSettingsNotStored);
        EXPECT_EQ(dialog()->statusText(), aiText::kSettingsTitle);
        EXPECT_TRUE(dialog()->isErrorShown());
        // In the last case there is no file to compare, only the directory.
        if (c.cacheWritable) {
            EXPECT_EQ(core->getConfig()->readAISettings(), earlier);
        }
        press(Dialog::kCloseButton);
    }
    // The last case leaves a directory at this path, which would keep later settings from being
    // stored.
    fs::remove_all(cache);
}

// A request the client refuses at once (the stored ID changed to one that cannot be
// sent) gives the Generate button back with its error, instead of leaving it waiting.
TEST_F(GenerationDialogTest, ARequestRefusedAtOnceGivesGenerateBack) {
    openWithAccount();
    ASSERT_TRUE(dialog()->generateButton()->getMouseEnabled());
    // The ID is changed behind the open dialog, so Generate is still on and the click gets as far
    // as the client, which then refuses the ID.
    storeAIId("not an id!");
    clickView(dialog()->generateButton());
    // No tick is run in between: the error has to be there, and Generate back on, by the time the
    // click returns.
    EXPECT_EQ(events.count(AIErrorEvent::kId), 1);
    EXPECT_TRUE(dialog()->isErrorShown());
    EXPECT_TRUE(dialog()->generateButton()->getMouseEnabled());
    EXPECT_EQ(dialog()->generateButton()->getTitle(), "Generate");
}

// The credential store refuses to keep or remove the ID: the dialog says so instead of
// reporting success, and a validated ID it could not keep stays in the field.
TEST_F(GenerationDialogTest, AnIdTheStoreCannotKeepOrRemoveIsSaidSo) {
    const std::string other = "acct-0815-other-ID";
    service.addAccount(other, FakeAIService::Account::Active);
    openWithAccount();
    press(Dialog::kConfigTab);
    // The store's file is moved aside and a directory takes its name, so both keeping and removing
    // an ID fail. The original file stays whole and can be put back at the end.
    const fs::path store = os::credentialStorePath();
    const fs::path aside = store.string() + ".aside";
    fs::rename(store, aside);
    fs::create_directory(store);
    typeInto(Dialog::kIdField, other);
    press(Dialog::kValidateButton);
    // The service accepts the new ID, so the failure comes from the store alone. The field keeps
    // the typed text instead of its mask, and the user does not have to type it again.
    ASSERT_TRUE(tickUntil([&] { return dialog()->configText() == Dialog::kIdNotStoredText; }));
    EXPECT_EQ(field(Dialog::kIdField)->getText(), other);
    idAction(1);
    EXPECT_EQ(dialog()->configText(), "The stored ID could not be removed from this computer.");
    // This removes a directory only if it is empty, and the path must be free before the file can
    // return. The first ID is then read back, which shows that neither failed action touched it.
    fs::remove(store);
    fs::rename(aside, store);
    EXPECT_EQ(loadAIId().first, kAccount);
}

TEST_F(GenerationDialogTest, FieldsFollowTheirRules) {
    openDialog();
    struct DnaCase {
        const char* typed;
        const char* shown;
        float knob;
    };
    // The field cuts the number to a whole one, but the knob keeps the fraction: "42.7" shows "42"
    // and sets the knob to 0.427. Values beyond 0 and 100 are pulled back to the nearer end in
    // both.
    for (const DnaCase& c : {DnaCase{"150", "100", 1.0f}, {"-3", "0", 0.0f}, {"42.7", "42", 0.427f}}) {
        typeInto(Dialog::kDnaQField, c.typed);
        EXPECT_EQ(field(Dialog::kDnaQField)->getText(), c.shown);
        EXPECT_NEAR(dialog()->getControl(Dialog::kDnaQKnob)->getValue(), c.knob, 1e-6);
    }
    vstgui::CControl* knob = dialog()->getControl(Dialog::kDnaQKnob);
    knob->setValue(0.25f);
    dialog()->valueChanged(knob);
    EXPECT_EQ(field(Dialog::kDnaQField)->getText(), "25");

    // The source returns 511, more than a byte can hold. Each of the four parts of the seed takes
    // the low byte, 255, so the whole is 4294967295, the largest 32-bit number.
    dialog()->setRandom([] { return 0x1FF; });
    press(Dialog::kDiceButton);
    EXPECT_EQ(field(Dialog::kSeedField)->getText(), "4294967295");

    std::string opened;
    // Replaces the opening of the web page, so the test sees the address and no browser is
    // started.
    dialog()->setWebOpener([&](const std::string& address) {
        opened = address;
        return true;
    });
    press(Dialog::kConfigTab);
    EXPECT_FALSE(dialog()->isMainPageShown());
    press(Dialog::kAccountPageButton);
    EXPECT_EQ(opened, Dialog::kAccountPageAddress);
    press(Dialog::kMainTab);
    EXPECT_TRUE(dialog()->isMainPageShown());
}

TEST_F(GenerationDialogTest, ParametersFileRoundTripAndImportClamps) {
    // Takes the place of the file windows: each path pushed into its selections answers the next
    // export or import.
    ScriptedUi ui;
    AIParams stored;
    stored.model = "Pellith 2024";
    stored.timbre = "Bell";
    stored.mode = "Textural";
    stored.corrector = "Off";
    stored.presetCount = 12;
    stored.seed0 = 200;
    stored.seed1 = 1;
    stored.seed2 = 2;
    stored.seed3 = 3;
    stored.weight = 33;
    openDialog(stored);
    dialog()->setFileOpsUi(&ui);
    // The name is given without an extension; the export adds ".json" itself.
    const fs::path exported = folders.root() / "setup";
    ui.selections.push_back({exported.string()});
    press(Dialog::kExportButton);
    ASSERT_TRUE(fs::exists(exported.string() + ".json"));

    openDialog();
    // The fresh opening must differ from the exported choices, or the import below would prove
    // nothing.
    EXPECT_NE(choices(), "Tolvar-AI 1.0/Pellith 2024/Bell/Textural/Off");
    ui.selections.push_back({exported.string() + ".json"});
    press(Dialog::kImportButton);
    EXPECT_EQ(choices(), "Tolvar-AI 1.0/Pellith 2024/Bell/Textural/Off");
    EXPECT_EQ(field(Dialog::kAmountField)->getText(), "12");
    // The first seed part is the highest byte: 200, 1, 2, 3 make 3355509251, which as a signed
    // 32-bit number is -939458045.
    EXPECT_EQ(field(Dialog::kSeedField)->getText(), "-939458045");
    EXPECT_EQ(field(Dialog::kDnaQField)->getText(), "33");
    EXPECT_NEAR(dialog()->getControl(Dialog::kDnaQKnob)->getValue(), 0.33f, 1e-6);

    struct Case {
        std::string text;
        const char* amount;
        const char* weight;
        const char* model;
    };
    // The files are read one after another into the same dialog, so a missing member must give its
    // default and not the value left by the file before. The first one follows a count of 12 and a
    // weight of 33, and shows 1 and 50. Here a negative count becomes 0, not 1 as on Generate,
    // 99.9 is cut to 99, and an unknown model gives the first one.
    const Case cases[] = {
        {R"({"model":"Tamsel 2024"})", "1", "50", "Tamsel 2024"},
        {R"({"count":300,"weight":99.9})", "128", "99", "Velumna 2023"},
        {R"({"count":-4,"weight":250,"model":"No such"})", "0", "100", "Velumna 2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = folders.root() / "import.json";
        std::ofstream(file) << c.text;
        ui.selections.push_back({file.string()});
        press(Dialog::kImportButton);
        EXPECT_EQ(field(Dialog::kAmountField)->getText(), c.amount);
        EXPECT_EQ(field(Dialog::kDnaQField)->getText(), c.weight);
        EXPECT_EQ(dialog()->currentTitle(Dialog::kModelMenu), c.model);
    }
    // A file that is not a parameters file, or too large to be one, changes nothing.
    const fs::path large = folders.root() / "large.json";
    // Valid JSON with a usable count, so only its size can be the reason for refusing it.
    std::ofstream(large) << R"({"count":3,"pad":")" << std::string(70000, 'x') << R"("})";
    const fs::path broken = folders.root() / "broken.json";
    std::ofstream(broken) << "{\"count\":";
    // Said on the page in view.
    press(Dialog::kMainTab);
    for (const fs::path& bad : {large, broken}) {
        ui.selections.push_back({bad.string()});
        press(Dialog::kImportButton);
        // The 0 was left by the last good file; had the large file been read, the field would show
        // 3.
        EXPECT_EQ(field(Dialog::kAmountField)->getText(), "0");
        EXPECT_EQ(dialog()->mainText(), "The file is not an Orvik AI Parameters file; nothing was changed.");
    }
    // A file that cannot be written is said so.
    fs::create_directory(folders.root() / "taken.json");
    ui.selections.push_back({(folders.root() / "taken").string()});
    press(Dialog::kExportButton);
    EXPECT_EQ(dialog()->mainText(), "The parameters file could not be saved.");
    EXPECT_TRUE(dialog()->isErrorShown());
}

// Follows the ID through the places it could be left behind: the field, the undo stack, the
// credential store and the files of the run. After a successful validation the field holds a mask,
// and the ID itself is read back only from the store.
TEST_F(GenerationDialogTest, TheServiceIdStaysSecret) {
    openDialog();
    press(Dialog::kConfigTab);
    vstgui::CTextEdit* id = field(Dialog::kIdField);
    TextUndoStack& undo = panels->getEffect()->getTextUndoStack();

    // An ID that cannot go into a request is refused before anything is sent.
    const std::size_t sentBefore = service.server().requests().size();
    vstgui::Clipboard::setText(frame, "../../etc/passwd");
    idAction(0);
    EXPECT_FALSE(dialog()->validateButton()->getMouseEnabled());
    EXPECT_EQ(dialog()->configText(), Dialog::kIdNotValidText);
    // Validate is off for the mouse, but this press goes straight to the dialog. The unchanged
    // number of requests shows that the dialog checks the ID itself and does not rely on the
    // button's state.
    press(Dialog::kValidateButton);
    EXPECT_EQ(service.server().requests().size(), sentBefore);

    // Blanks and a line end around a copied ID are trimmed off, so the field holds the bare ID.
    vstgui::Clipboard::setText(frame, std::string("  ") + kAccount + "\n");
    idAction(0);
    EXPECT_EQ(id->getText(), kAccount);
    ASSERT_TRUE(dialog()->validateButton()->getMouseEnabled());
    const int answers = events.count(GetAISubscriptionInfoResponse::kId);
    press(Dialog::kValidateButton);
    ASSERT_TRUE(tickUntil([&] { return events.count(GetAISubscriptionInfoResponse::kId) > answers; }));
    EXPECT_EQ(loadAIId().first, kAccount);
    EXPECT_EQ(id->getText(), maskAIId(kAccount));
    EXPECT_TRUE(dialog()->generateButton()->getMouseEnabled());
    // The full ID was in the field before the mask replaced it, and an entry on this stack would
    // let Undo bring it back.
    EXPECT_TRUE(undo.empty());

    // The masked text keeps Validate usable; an edit of it does not.
    typeInto(Dialog::kIdField, maskAIId(kAccount));
    EXPECT_TRUE(dialog()->validateButton()->getMouseEnabled());
    // One more character makes the text neither the mask of the stored ID nor an ID of its own.
    typeInto(Dialog::kIdField, "x" + maskAIId(kAccount));
    EXPECT_FALSE(dialog()->validateButton()->getMouseEnabled());

    // Clear forgets the ID everywhere; Undo cannot bring it back.
    idAction(1);
    EXPECT_EQ(id->getText(), "");
    EXPECT_EQ(loadAIId().first, "");
    EXPECT_EQ(dialog()->configText(), "ID information is removed from Orvik.");
    EXPECT_FALSE(dialog()->generateButton()->getMouseEnabled());
    idAction(2);
    EXPECT_EQ(id->getText(), "");
    EXPECT_TRUE(dialog()->validateButton()->getMouseEnabled());
    EXPECT_TRUE(undo.empty());

    // This ID was typed but not validated. Closing has to empty the field anyway, or the plain
    // text would be there at the next opening.
    typeInto(Dialog::kIdField, kAccount);
    press(Dialog::kCloseButton);
    EXPECT_EQ(id->getText(), "");

    // No file the run wrote holds the ID.
    for (auto it = fs::recursive_directory_iterator(folders.root()); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str().find(kAccount), std::string::npos) << it->path();
    }
}

// Every caption, button title and menu entry fits its view at both ends of the scale, in
// two themes; the pictures go to the build folder for people to look at.
TEST_F(GenerationDialogTest, TextsFitTheirViewsAtEveryScale) {
    const std::filesystem::path out(ORVIK_SCREENSHOT_DIR);
    std::filesystem::create_directories(out);
    AIParams stored;
    stored.model = "Pellith 2024";
    stored.timbre = "Percussion 2";
    stored.presetCount = 128;
    stored.weight = 100;
    stored.seed0 = 200;
    for (int scale : {1, 3}) {
        for (int theme : {0, 2}) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", scale " + std::to_string(scale));
            openBrowser(theme, scale);
            // The longest form of the account text: all the optional members are present, and the
            // pause has its day part.
            service.script(FakeAIService::Route::Token,
                           ScriptedReply {200, R"({"status":"active","presets_left_today":20,"presets_left":180,)"
                                               R"("pause_until_generation":90061,"expiration_date":"2031-01-01"})"});
            openWithAccount(stored);
            std::vector<vstgui::CView*> views;
            // The lambda calls itself for nested containers, which needs a named std::function
            // captured by reference. A container is listed as well as its contents, since it may
            // be a control with a text of its own.
            std::function<void(vstgui::CViewContainer*)> walk = [&](vstgui::CViewContainer* c) {
                for (uint32_t i = 0; i < c->getNbViews(); ++i) {
                    vstgui::CView* v = c->getView(i);
                    views.push_back(v);
                    if (auto* inner = dynamic_cast<vstgui::CViewContainer*>(v))
                        walk(inner);
                }
            };
            walk(dialog()->getPanel());
            int checked = 0;
            for (vstgui::CView* v : views) {
                std::string text;
                vstgui::CFontRef font = nullptr;
                // Starts as the full width of the view. Each kind of control below takes off what
                // it does not use for text: a fixed margin for a button, the insets and a share
                // that grows with the zoom for a menu, the insets alone for a label.
                double room = v->getViewSize().getWidth();
                if (auto* button = dynamic_cast<vstgui::CTextButton*>(v)) {
                    text = button->getTitle();
                    font = button->getFont();
                    room -= 4;
                } else if (auto* menuView = dynamic_cast<vstgui::COptionMenu*>(v)) {
                    if (v->getViewSize().getWidth() < 1) // opened by a button, shows no title
                        continue;
                    font = menuView->getFont();
                    room -= 2 * menuView->getTextInset().x + 12 * zoom();
                    // Only an entry that is too wide is kept as text, and the check further down
                    // then fails with its title. A menu whose entries all fit leaves the text
                    // empty, is passed over, and does not add to the number checked.
                    for (int32_t i = 0; i < menuView->getNbEntries(); ++i)
                        if (vstgui::text::stringWidth(font, menuView->getEntry(i)->getTitle()) > room)
                            text = menuView->getEntry(i)->getTitle();
                    if (text.empty())
                        continue;
                } else if (auto* label = dynamic_cast<vstgui::CTextLabel*>(v)) {
                    // A text of several lines may be wider than its view when laid out in one, so
                    // its width says nothing here.
                    if (label->getStyle() & vstgui::kMultiLineStyle)
                        continue;
                    text = label->getText();
                    font = label->getFont();
                    room -= 2 * label->getTextInset().x;
                }
                if (text.empty() || !font)
                    continue;
                ++checked;
                EXPECT_LE(vstgui::text::stringWidth(font, text), room) << text;
                // The one extra unit allows for rounding in the height of a line.
                EXPECT_LE(vstgui::text::fontExtents(font).lineHeight, v->getViewSize().getHeight() + 1) << text;
            }
            // Keeps the test from passing with nothing measured, for instance if the walk found no
            // views.
            EXPECT_GT(checked, 20);
            const std::string name = "generation-theme" + std::to_string(theme) + "-" +
                                     std::to_string(scale == 1 ? 100 : 200);
            // The picture is taken from what was drawn last, so each page is rendered again before
            // it is written; without the second call the config picture would show the main page.
            render();
            EXPECT_TRUE(target()->writePNG((out / (name + "-main.png")).string()));
            clickView(dialog()->getControl(Dialog::kConfigTab));
            EXPECT_FALSE(dialog()->isMainPageShown());
            render();
            EXPECT_TRUE(target()->writePNG((out / (name + "-config.png")).string()));
            // Leaves the dialog closed before the next theme or scale builds the editor anew.
            press(Dialog::kCloseButton);
        }
    }
}

} // namespace
} // namespace orvik::test
