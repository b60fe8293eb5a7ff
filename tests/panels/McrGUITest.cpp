/*
 * Drives one panel with simulated clicks, menu choices and host values, then checks what reaches
 * the core, the engine and the panel's read-outs. The base fixture builds the panel and turns a
 * wanted knob value into a click point, so the tests take the same route as a user. The derived
 * fixture adds an active core, a scripted file dialog and a temporary folder for scale files.
 * There a choice changes the microtuning state at once, while the engine's tuning follows only
 * when the core's messages are drained. Many checks build on the state left by the step before, so
 * their order matters.
 */
#include "PanelTestSupport.h"

#include "../presets/ScriptedUi.h"

#include "core/MicrotuningState.h"
#include "core/ScalaDataHolder.h"
#include "core/events/DialogEvents.h"
#include "editor/CKickButtonExt.h"
#include "editor/CSymbolDisplay.h"
#include "engine/APlugin.h"
#include "engine/notes/ModuleMidi.h"
#include "panels/McrGUI.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/menus/COptionMenu.h"
#include "resources/SkinRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace orvik::test {
namespace {

// Index of the panel's first parameter; the others are reached as offsets, so the transpose at +4
// is 718 and the bend wheel at +6 is 720.
constexpr int32_t kMcrBase = 714;

class McrGUITest : public PanelFixture {
protected:
    void SetUp() override { buildPanel(0, 1); }

    // May be called again inside a test. It looks perf up afresh each time, so controls have to be
    // fetched through perf after the call and not kept from before it.
    void buildPanel(int32_t theme, int32_t scale) {
        build(theme, scale, true);
        perf = panel<McrGUI>(33);
        // A fatal failure here returns before perf is used, and when it happens in SetUp the
        // framework skips the test body as well.
        ASSERT_NE(perf, nullptr);
        // Lamps and history buttons are refreshed on idle, so one pass runs before the first
        // check.
        panels->onIdle();
    }

    // The window point of a control's rectangle at a fraction of its width and height.
    vstgui::CPoint at(vstgui::CView* view, double fx = 0.5, double fy = 0.5) {
        vstgui::CRect r = view->getViewSize();
        // A view's size is given relative to its parent, while mouse events are sent in window
        // coordinates; without this step clicks on nested controls would land elsewhere.
        view->localToFrame(r);
        return {r.left + r.getWidth() * fx, r.top + r.getHeight() * fy};
    }
    // A knob's centre moved by radius pixels toward an angle (0 right, counter-clockwise).
    vstgui::CPoint onKnob(vstgui::CView* knob, double angle) {
        const vstgui::CPoint c = at(knob);
        // 0.4 of the shorter side keeps the point inside the knob, yet far enough from the centre
        // for the angle to be well defined.
        const double r = std::min(knob->getWidth(), knob->getHeight()) * 0.4;
        // The sine is subtracted because window y grows downwards: an angle of pi / 2 has to land
        // above the centre.
        return {c.x + r * std::cos(angle), c.y - r * std::sin(angle)};
    }
    void clickAt(const vstgui::CPoint& p) { click(p.x, p.y); }

    std::string text(int32_t display) { return perf->getSymbolDisplay(display)->getText(); }
    vstgui::COptionMenu* menu() { return perf->getOptionMenu(McrGUI::kTuningMenu); }
    // Finds a submenu by its tag, so tests don't depend on its position. Plain entries give no
    // submenu and are passed over; nullptr means that no entry carries the tag.
    vstgui::COptionMenu* submenu(int32_t tag) {
        for (int32_t i = 0; i < menu()->getNbEntries(); ++i)
            if (vstgui::COptionMenu* sub = menu()->getSubMenu(i); sub && sub->getTag() == tag)
                return sub;
        return nullptr;
    }
    // Flattens a menu into strings so that one comparison covers order, text and state: "*" marks
    // a checked entry and "~" a disabled one, so "bohlen*~" is both.
    std::vector<std::string> titles(vstgui::COptionMenu* m) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < m->getNbEntries(); ++i) {
            const vstgui::CMenuItem* e = m->getEntry(i);
            out.push_back(e->getTitle() + (e->isChecked() ? "*" : "") + (e->isEnabled() ? "" : "~"));
        }
        return out;
    }
    // Gives the first checked entry, or -1 when there is none. It does not notice a second check
    // mark; comparing titles() does.
    int32_t checkedEntry(vstgui::COptionMenu* m) {
        for (int32_t i = 0; i < m->getNbEntries(); ++i)
            if (m->getEntry(i)->isChecked())
                return i;
        return -1;
    }
    // The user opens the menu (its entries are made current then) and chooses an entry.
    void choose(vstgui::COptionMenu* holder, int32_t index) {
        // Callers find the holder before this popup refreshes the entries, so the submenu objects
        // have to survive the refresh. The index, in contrast, counts entries as they stand after
        // it.
        ASSERT_TRUE(menu()->popup());
        menu()->closePopup();
        menu()->choose(holder, index);
    }

    McrGUI* perf = nullptr;
};

// The angle at which a circular-mode click sets a knob to v (the arc runs 270 degrees
// clockwise from the lower left).
double angleFor(double v) { return 1.25 * std::numbers::pi - v * 1.5 * std::numbers::pi; }

TEST_F(McrGUITest, ControlsSendTheirParameters) {
    const struct {
        int32_t tag;
        double value;
        int32_t parameter;
        const char* shown; // the read-out that follows, if any
    } cases[] = {
        {0, 0.5, kMcrBase + 0, nullptr},
        {1, 5.0 / 6, kMcrBase + 1, nullptr},
        {2, 1.0 / 6, kMcrBase + 2, nullptr},
        {3, 2.0 / 3, kMcrBase + 3, nullptr},
        {McrGUI::kModWheel, 2.0 / 3, kMcrBase + 7, nullptr},
        // trunc(128.99 v) - 64 and trunc(198.99 v) - 99
        {McrGUI::kTransposeKnob, 5.0 / 6, kMcrBase + 4, "+43"},
        {McrGUI::kTransposeKnob, 1.0 / 6, kMcrBase + 4, "-43"},
        {McrGUI::kFineKnob, 1.0 / 6, kMcrBase + 5, "-66"},
        {McrGUI::kFineKnob, 0.5, kMcrBase + 5, "0"},
    };
    for (const auto& c : cases) {
        vstgui::CAnimKnob* knob = perf->getKnob(c.tag);
        ASSERT_NE(knob, nullptr) << c.tag;
        // The click goes through pixel coordinates and back to an angle, which is why the value is
        // compared with a tolerance and not exactly.
        clickAt(onKnob(knob, angleFor(c.value)));
        EXPECT_NEAR(parameter(c.parameter), c.value, 1e-4) << "tag " << c.tag;
        if (c.shown) {
            // Only the transpose and fine knobs have a read-out in the table, so two tags are
            // enough to pick the display.
            const int32_t display = c.tag == McrGUI::kTransposeKnob ? McrGUI::kTransposeText : McrGUI::kFineText;
            EXPECT_EQ(text(display), c.shown) << "tag " << c.tag;
        }
    }
}

// The octave rocker steps the transpose by 12 and stops at +-64; the drag knob's value
// sends the semitones as (n + 64) / 128.
TEST_F(McrGUITest, OctaveRockerStepsByTwelveUpToTheLimits) {
    vstgui::CRockerSwitch* rocker = perf->getRockerSwitch(McrGUI::kOctaveRocker);
    ASSERT_NE(rocker, nullptr);
    const struct {
        float start;  // pitch_shift before the clicks
        bool up;
        // Expected transpose after each click in turn. From 60, one step up would be 72 and is cut
        // to 64; from -60, a step down stops at -64 and a second click leaves it there.
        std::vector<int32_t> steps;
    } cases[] = {
        {0.5f, true, {12, 24, 36}},
        {(60 + 64) / 128.0f, true, {64}},
        {(-60 + 64) / 128.0f, false, {-64, -64}},
        {0.5f, false, {-12}},
    };
    for (const auto& c : cases) {
        // Starts the case from a host value: 0.96875 is read as trunc(124.96) - 64 = 60, so the
        // rocker steps from 60 and not from where the previous case ended.
        hostSets(kMcrBase + 4, c.start);
        for (int32_t expected : c.steps) {
            // The rocker's halves lie side by side: a click at three quarters of the width steps
            // up, one at a quarter steps down.
            clickAt(at(rocker, c.up ? 0.75 : 0.25));
            EXPECT_EQ(perf->getTranspose(), expected);
            // 0.0078125 is 1/128, so a transpose of 12 is sent as 76/128 = 0.59375 and the limits
            // -64 and 64 as exactly 0 and 1.
            EXPECT_FLOAT_EQ(parameter(kMcrBase + 4), (expected + 64) * 0.0078125f);
        }
        // Positive numbers are shown with a plus sign; a negative one already brings its minus
        // from to_string.
        EXPECT_EQ(text(McrGUI::kTransposeText), c.steps.back() == 0 ? "0" : (c.steps.back() > 0 ? "+" : "") +
                                                                                std::to_string(c.steps.back()));
    }
}

TEST_F(McrGUITest, HostValuesShowOnTheControls) {
    const struct {
        int32_t parameter;
        float value;
        int32_t tag;
        // -1 stands for a control without a read-out, and the text check is then skipped.
        int32_t display;
        const char* shown;
    } cases[] = {
        {kMcrBase + 0, 0.25f, 0, -1, ""},
        {kMcrBase + 3, 0.75f, 3, -1, ""},
        {kMcrBase + 6, 0.9f, McrGUI::kBendWheel, -1, ""},
        {kMcrBase + 7, 0.4f, McrGUI::kModWheel, -1, ""},
        {kMcrBase + 4, 0.5f, McrGUI::kTransposeKnob, McrGUI::kTransposeText, "0"},
        {kMcrBase + 4, 1.0f, McrGUI::kTransposeKnob, McrGUI::kTransposeText, "+64"},
        {kMcrBase + 4, 0.0f, McrGUI::kTransposeKnob, McrGUI::kTransposeText, "-64"},
        {kMcrBase + 5, 1.0f, McrGUI::kFineKnob, McrGUI::kFineText, "+99"},
        {kMcrBase + 5, 0.0f, McrGUI::kFineKnob, McrGUI::kFineText, "-99"},
    };
    // The opposite direction to the click tests: the host sets the parameter and the knob has to
    // take over the value unrounded, while the read-out shows the truncated number. At 1.0 the
    // transpose gives trunc(128.99) - 64 = +64 and the fine tuning trunc(198.99) - 99 = +99.
    for (const auto& c : cases) {
        hostSets(c.parameter, c.value);
        EXPECT_FLOAT_EQ(perf->getKnob(c.tag)->getValue(), c.value) << c.parameter;
        if (c.display >= 0) {
            EXPECT_EQ(text(c.display), c.shown) << c.parameter << " = " << c.value;
        }
    }
    render();
}

// Letting go of the bend wheel sends the centre unless it is there already (a Ctrl-click
// puts it back at its default, the centre, and sends nothing more on release).
TEST_F(McrGUITest, BendWheelSpringsBackToTheCentre) {
    vstgui::CAnimKnob* wheel = perf->getKnob(McrGUI::kBendWheel);
    const struct {
        double press; // -1: Ctrl-click
        // The messages expected for press and release together. Pressing at 0.8 sends 0.8 and
        // letting go sends 0.5; the Ctrl-click sends 0.5 on the press and leaves nothing to send
        // on release.
        std::vector<float> sent;
    } cases[] = {
        {0.8, {0.8f, 0.5f}},
        {1.0 / 6, {1.0f / 6, 0.5f}},
        {-1, {0.5f}},
    };
    for (const auto& c : cases) {
        // The Ctrl-click resets the wheel wherever it lands, so the centre will do; the other
        // presses need the angle of their value.
        const vstgui::CPoint p = c.press < 0 ? at(wheel) : onKnob(wheel, angleFor(c.press));
        const int32_t buttons = vstgui::kLButton | (c.press < 0 ? vstgui::kControl : 0);
        down(p.x, p.y, buttons);
        up(p.x, p.y, buttons);
        std::vector<float> sent;
        bool rebuild = false;
        for (const auto& m : takeToCore()) {
            // Taking the messages out of the queue keeps the core from seeing them, so each one is
            // applied by hand; otherwise the core's value checked below would not show the effect
            // of the gesture.
            core->applyUIMessage(m, rebuild);
            if (m.kind == FromUIMessage::SetParameter && m.index == kMcrBase + 6)
                sent.push_back(static_cast<float>(m.value));
        }
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(sent.size(), c.sent.size()) << c.press;
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR(sent[i], c.sent[i], 1e-4) << c.press;
        EXPECT_FLOAT_EQ(core->getParameterValues()[kMcrBase + 6], 0.5f);
        EXPECT_FLOAT_EQ(wheel->getValue(), 0.5f);
    }
}

TEST_F(McrGUITest, LampsFollowTheRoutingOfTheDisplayBlock) {
    for (const auto& routed : {std::array<int32_t, 5>{1, 0, 1, 0, 1}, std::array<int32_t, 5>{0, 1, 0, 1, 0},
                               std::array<int32_t, 5>{0, 0, 0, 0, 0}}) {
        // Writes the routing flags straight into the block that the panel reads. The lamps change
        // on the next idle pass, and the last, all-zero pattern proves that they also go out.
        std::copy(routed.begin(), routed.end(), core->getDisplayBlock()->sourceRouted);
        panels->onIdle();
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(perf->getMovieBitmap(McrGUI::kFirstLamp + i)->getValue(), routed[i]) << i;
    }
}

// The undo and redo buttons take clicks only while their history has entries.
TEST_F(McrGUITest, UndoAndRedoButtonsFollowTheHistories) {
    vstgui::CKickButton* undo = perf->getKickButton(McrGUI::kUndo);
    vstgui::CKickButton* redo = perf->getKickButton(McrGUI::kRedo);
    EXPECT_FALSE(undo->getMouseEnabled());
    EXPECT_FALSE(redo->getMouseEnabled());

    // The undo entry has to be recorded before the knob moves, since undo returns to the value
    // held at this moment, 0, and not to the 2/3 that the click sets.
    perf->recordParameterUndo(kMcrBase);
    clickAt(onKnob(perf->getKnob(0), angleFor(2.0 / 3)));
    panels->onIdle();
    const struct {
        vstgui::CKickButton* button; // clicked (disabled ones ignore it)
        float macro;
        bool canUndo;
        bool canRedo;
    } steps[] = {
        {redo, 2.0f / 3, true, false},
        {undo, 0.0f, false, true},
        {undo, 0.0f, false, true},
        {redo, 2.0f / 3, true, false},
    };
    for (const auto& s : steps) {
        clickAt(at(s.button));
        EXPECT_NEAR(parameter(kMcrBase), s.macro, 1e-4);
        EXPECT_EQ(undo->getMouseEnabled(), s.canUndo);
        EXPECT_EQ(redo->getMouseEnabled(), s.canRedo);
        // Checks the picture apart from the mouse state, since a button could ignore clicks and
        // still be drawn as usable.
        EXPECT_EQ(static_cast<CKickButtonExt*>(undo)->currentImage(),
                  s.canUndo ? CKickButtonExt::kNormal : CKickButtonExt::kDisabled);
    }
    // The two buttons show pictures of their own in every theme.
    for (int32_t theme = 0; theme < resources::kSkinThemeCount; ++theme) {
        const resources::SkinPicture undoPicture = resources::findSkin(439, theme, 1);
        const resources::SkinPicture redoPicture = resources::findSkin(438, theme, 1);
        ASSERT_TRUE(undoPicture && redoPicture) << theme;
        // Sizes are compared first, so the byte comparison runs only when both pictures are
        // equally long and never reads past the shorter one.
        EXPECT_FALSE(undoPicture.size == redoPicture.size &&
                     std::equal(undoPicture.data, undoPicture.data + undoPicture.size, redoPicture.data))
            << theme;
    }
}

TEST_F(McrGUITest, MicrotuningMenuHoldsScalesNotesAndFrequencies) {
    EXPECT_EQ(titles(menu()), (std::vector<std::string>{"Select scale", "Import (.scl)", "Remove scale",
                                                        "Reference note", "A4 frequency"}));
    EXPECT_EQ(menu()->getNbItemsPerColumn(), 32);
    vstgui::COptionMenu* notes = submenu(McrGUI::kReferenceNote);
    vstgui::COptionMenu* a4 = submenu(McrGUI::kA4Frequency);
    ASSERT_TRUE(notes && a4 && submenu(McrGUI::kSelectScale) && submenu(McrGUI::kRemoveScale));
    ASSERT_EQ(notes->getNbEntries(), 128);
    // Twelve entries to a column put one octave in each.
    EXPECT_EQ(notes->getNbItemsPerColumn(), 12);
    // The entry index is the MIDI note number and the octave is index / 12 - 1: 60 / 12 - 1 = 4
    // gives C4, and 127 gives G9, the last entry.
    const std::pair<int32_t, const char*> names[] = {{0, "C-1"}, {1, "C#-1"}, {11, "B-1"}, {12, "C0"},
                                                     {60, "C4"}, {69, "A4"}, {127, "G9"}};
    for (const auto& [note, name] : names)
        EXPECT_EQ(notes->getEntry(note)->getTitle(), name);
    EXPECT_EQ(checkedEntry(notes), 69);
    // The entries rise by 2 Hz from 432, so index 4 is the default of 440 Hz.
    EXPECT_EQ(titles(a4), (std::vector<std::string>{"432 Hz", "434 Hz", "436 Hz", "438 Hz", "440 Hz*", "442 Hz",
                                                     "444 Hz", "446 Hz"}));

    // A choice is checked alone and goes to the core's tuning; the state is shown again
    // each time the menu opens.
    const struct {
        vstgui::COptionMenu* holder;
        int32_t item;
    } choices[] = {{notes, 60}, {notes, 127}, {a4, 0}, {a4, 7}, {a4, 4}};
    for (const auto& c : choices) {
        choose(c.holder, c.item);
        EXPECT_EQ(checkedEntry(c.holder), c.item);
        const MicrotuningState* state = core->getMicrotuning();
        // The state stores the entry index for both menus. For the reference note that equals the
        // note number; for A4 it is not a frequency, so choosing 432 Hz stores 0.
        EXPECT_EQ(c.holder == notes ? state->refNote : state->a4Freq, c.item);
        ASSERT_TRUE(menu()->popup());
        EXPECT_EQ(checkedEntry(c.holder), c.item) << "after a rebuild";
        menu()->closePopup();
    }
}

// A scale file imported and chosen through the panel reaches the engine only at the
// processing thread's next block; choosing Equal Tempered gives equal temperament back.
class McrGUIScaleTest : public McrGUITest {
protected:
    void SetUp() override {
        McrGUITest::SetUp();
        // The panel gets the address of the scripted dialogs, so file choices and questions are
        // answered from the lists filled by the test.
        perf->setFileOpsUi(&ui);
        core->setSampleRate(48000.0f);
        core->setBlockSize(128);
        ASSERT_TRUE(core->setActive(true));
        // Clears what start-up has queued, so that a later drain carries over only what the test
        // itself did.
        core->drainUIMessages();
    }
    void TearDown() override { core->setActive(false); }

    std::string write(const std::string& name, const std::string& content) {
        const std::string path = (source.path() / name).string();
        // The unnamed stream closes at the end of the statement, so the content is on disk before
        // the path is handed to an import.
        std::ofstream(path) << content;
        return path;
    }
    // The folder comes with its trailing separator; the tests append file names directly.
    std::string userFolder() { return ScalaDataHolder(core->getMicrotuning()).importFolder(); }
    const TuningUnit& engineTuning() {
        return static_cast<ModuleMidi*>(core->getEngine()->midi())->tuning();
    }
    void import(const std::string& path) {
        // The answer must be queued before the choice, because the import entry asks for its file
        // while the choice is being handled.
        ui.selections.push_back({path});
        choose(menu(), 1);
        panels->onIdle();
    }

    TempFolder source;
    ScriptedUi ui;
};

TEST_F(McrGUIScaleTest, ImportedScaleReachesTheEngineThroughTheHandOver) {
    EXPECT_EQ(titles(submenu(McrGUI::kSelectScale)), (std::vector<std::string>{"Equal Tempered*"}));
    EXPECT_EQ(titles(submenu(McrGUI::kRemoveScale)), (std::vector<std::string>{"No item~"}));
    EXPECT_EQ(text(McrGUI::kScaleName), "Equal");

    import(write("fifths.scl", "! fifths\nthree notes\n3\n100.0\n3/2\n2/1\n"));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(userFolder() + "fifths.scl"));
    EXPECT_EQ(titles(submenu(McrGUI::kSelectScale)), (std::vector<std::string>{"Equal Tempered*", "fifths"}));
    EXPECT_EQ(titles(submenu(McrGUI::kRemoveScale)), (std::vector<std::string>{"fifths"}));
    // Path 0 belongs to Equal Tempered, so the paths share their index with the entries of the
    // scale menu.
    EXPECT_EQ(perf->selectPaths().at(1), userFolder() + "fifths.scl");

    choose(submenu(McrGUI::kSelectScale), 1);
    const MicrotuningState* state = core->getMicrotuning();
    EXPECT_EQ(state->selectedFile, userFolder() + "fifths.scl");
    EXPECT_EQ(text(McrGUI::kScaleName), "fifths");
    // The state and the name on the panel have already changed here. Only the drain, in place of
    // the processing thread's next block, may switch the engine over.
    EXPECT_FALSE(engineTuning().enabled) << "the engine waits for its next block";
    core->drainUIMessages();
    EXPECT_TRUE(engineTuning().enabled);
    // Compares addresses, not contents: the engine reads the state's own table, so that memory has
    // to stay valid and unchanged while the engine uses it.
    EXPECT_EQ(engineTuning().table, state->getTable()) << "read in place";
    EXPECT_EQ(engineTuning().steps, 3.0f);
    EXPECT_NEAR(engineTuning().table[2], 7.0195494f, 1e-5);
    EXPECT_FLOAT_EQ(engineTuning().period, 12.0f);
    panels->onIdle();
    EXPECT_EQ(titles(submenu(McrGUI::kSelectScale)), (std::vector<std::string>{"Equal Tempered", "fifths*"}));

    // Reference note and A4 choice travel the same way.
    choose(submenu(McrGUI::kReferenceNote), 60);
    choose(submenu(McrGUI::kA4Frequency), 0);
    core->drainUIMessages();
    EXPECT_FLOAT_EQ(engineTuning().referenceNote, 60.0f);
    // Entry 0 is 432 Hz, below 440, so the offset has to be negative.
    EXPECT_LT(engineTuning().a4Offset, 0.0f);

    choose(submenu(McrGUI::kSelectScale), 0);
    // Switching off waits for the drain as well; until then the engine keeps the old tuning.
    EXPECT_TRUE(engineTuning().enabled);
    core->drainUIMessages();
    EXPECT_FALSE(engineTuning().enabled);
    EXPECT_EQ(state->stepCount(), 0);
    EXPECT_EQ(state->selectedFile, "");
    EXPECT_EQ(text(McrGUI::kScaleName), "Equal");
    panels->onIdle();
    EXPECT_EQ(titles(submenu(McrGUI::kSelectScale)), (std::vector<std::string>{"Equal Tempered*", "fifths"}));
}

// Removing the active scale's file asks first; the tuning stays and its entry stays
// listed, disabled, until another scale is chosen.
TEST_F(McrGUIScaleTest, RemovingAFileAsksAndKeepsTheActiveTuningListed) {
    import(write("a.scl", "a\n1\n3/2\n"));
    import(write("bohlen.scl", "b\n2\n5/4\n3/1\n"));
    choose(submenu(McrGUI::kSelectScale), 2);
    panels->onIdle();

    // The first question is refused and the second accepted, so the same choice is made twice and
    // only the second one may delete the file.
    ui.answers = {false, true};
    for (bool deleted : {false, true}) {
        // The removal menu has no Equal Tempered entry, so bohlen is 1 here but 2 in the scale
        // menu.
        choose(submenu(McrGUI::kRemoveScale), 1);
        EXPECT_EQ(std::filesystem::exists(userFolder() + "bohlen.scl"), !deleted);
    }
    EXPECT_EQ(ui.questions.size(), 2u);
    panels->onIdle();
    EXPECT_EQ(titles(submenu(McrGUI::kSelectScale)),
              (std::vector<std::string>{"Equal Tempered", "a", "bohlen*~"}));
    EXPECT_EQ(titles(submenu(McrGUI::kRemoveScale)), (std::vector<std::string>{"a"}));
    // The tuning lives on in memory after its file is gone: both steps, 5/4 and 3/1, are still
    // there.
    EXPECT_EQ(core->getMicrotuning()->stepCount(), 2);
    EXPECT_EQ(text(McrGUI::kScaleName), "bohlen");
}

// A file that is not a Scala scale changes nothing and says so.
TEST_F(McrGUIScaleTest, InvalidScaleFileShowsAnErrorAndKeepsTheTuning) {
    import(write("good.scl", "g\n1\n3/2\n"));
    import(write("broken.scl", "b\n1\n3/0\n"));
    // The entries are in name order and not in order of import: broken is 1 and good is 2.
    choose(submenu(McrGUI::kSelectScale), 2);
    core->drainUIMessages();
    const float* table = engineTuning().table;

    // Declared before the recorder, whose callback writes into it by reference, so it is destroyed
    // after the recorder.
    std::vector<std::string> errors;
    EventRecorder recorder(core->getEventBus(), {ShowMessageDialogEvent::kId}, [&errors](IEvent* e) {
        auto* shown = static_cast<ShowMessageDialogEvent*>(e);
        errors.push_back(shown->caption() + "|" + shown->text());
    });
    choose(submenu(McrGUI::kSelectScale), 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"|Error: Invalid scl file '" + userFolder() + "broken.scl'"}));
    core->drainUIMessages();
    EXPECT_EQ(core->getMicrotuning()->selectedFile, userFolder() + "good.scl");
    // The same address after another drain shows that the failed choice handed the engine no new
    // table.
    EXPECT_EQ(engineTuning().table, table);
    EXPECT_EQ(text(McrGUI::kScaleName), "good");
}

// The scale name is the file name less as many characters as the extension has.
TEST_F(McrGUITest, ScaleNameLosesTheExtensionsLength) {
    // Four characters go whatever the extension is, so pelog.tun gives pelog. A name of four
    // characters or fewer stays whole, or ".scl" would be left with nothing. Both kinds of slash
    // end the folder part.
    const std::pair<const char*, const char*> cases[] = {
        {"/scales/just.scl", "just"}, {"C:\\scales\\meantone.scl", "meantone"}, {"x.scl", "x"},
        {".scl", ".scl"}, {"abc", "abc"}, {"/scales/pelog.tun", "pelog"}, {"12345.txt", "12345"},
    };
    for (const auto& [path, shown] : cases) {
        perf->showScaleName(path, ".scl");
        EXPECT_EQ(text(McrGUI::kScaleName), shown) << path;
    }
}

// Every theme and scale builds the panel with its pictures and draws it.
TEST_F(McrGUITest, BuildsAtEveryScale) {
    for (int32_t theme : {0, 4})
        for (int32_t scale : {1, 2, 3}) {
            buildPanel(theme, scale);
            for (int32_t tag : {McrGUI::kUndo, McrGUI::kRedo})
                EXPECT_NE(perf->getKickButton(tag)->getBackground(), nullptr);
            // The first knob's left edge lies 14 units in at scale 1 and has to grow with the
            // zoom; one pixel is allowed for rounding.
            EXPECT_NEAR(at(perf->getKnob(0), 0, 0).x, 14 * zoom(), 1.0);
            render();
        }
    // With false as the last argument the panel is not built, and its slot has to be empty.
    build(0, 1, false);
    EXPECT_EQ(section(33), nullptr);
}

} // namespace
} // namespace orvik::test
