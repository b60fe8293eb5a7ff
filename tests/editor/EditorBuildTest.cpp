/*
 * Builds the full set of sections in an offscreen frame and checks where they sit, which are
 * visible and how queued messages reach them. The build reads panel, theme and scale from the
 * core's chunk, so tests write those first and then rebuild. Afterwards they post to the UI queue
 * and call onIdle, which stands for one timer tick and handles what is waiting. A build empties
 * that queue, so messages meant for onIdle have to be posted after it.
 */
#include "EditorTestSupport.h"

#include "core/events/DialogEvents.h"
#include "core/events/PresetEvents.h"
#include "editor/SectionTable.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/menus/MenuLook.h"
#include "presets/Chunk.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace orvik::test {
namespace {

// An editor whose rebuild reads the host state, as the host adapters' editors do, and
// that records the window sizes it asks the host for.
class BuildEditor : public TestEditor {
public:
    using TestEditor::TestEditor;
    // The chunk is used without a null check, so this editor has to be created with a core.
    bool rebuildViews(vstgui::CFrame* target) override {
        Chunk* chunk = getChunk();
        return buildViews(target, chunk->isPerfPanelShown() != 0, chunk->themeId(), chunk->getGuiScale());
    }
    // Recording the request instead of resizing lets a test count rebuilds: each entry is one size
    // asked of the host.
    void resizeHostView(vstgui::CFrame*, const vstgui::CRect& rect) override { hostSizes.push_back(rect); }
    // Writes the selection fields directly and changes no view, so the new pages appear with the
    // next build.
    void selectPages(int32_t osc, int32_t lowerA, int32_t lowerB, bool matrix, int32_t matrixPage, int32_t fx) {
        selectedOscPage = osc;
        selectedLowerPageA = lowerA;
        selectedLowerPageB = lowerB;
        matrixMode = matrix;
        selectedMatrixPage = matrixPage;
        selectedEffectPage = fx;
    }
    std::vector<vstgui::CRect> hostSizes;
};

// Remembers what the editor shows.
class RecordingSection : public Section {
public:
    using Section::Section;
    void setParameterValue(int32_t index, float value) override { shown.emplace_back(index, value); }
    std::vector<std::pair<int32_t, float>> shown;
};

class EditorBuildTest : public EditorFixture {
protected:
    // This editor is separate from the fixture's own but shares its core, and so its chunk and
    // queues. The frame's size of 100 by 100 is a placeholder that the first build replaces.
    EditorBuildTest() {
        build = new BuildEditor(core.get());
        build->setEffect(new Impl(core.get(), build));
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 100, 100), nullptr);
        build->frame = frame;
    }
    // The order matters: init removes the sections while editor, effect and frame still exist, the
    // editor then drops its frame pointer, and only after that are the frame and the editor
    // released.
    ~EditorBuildTest() override {
        build->init(frame);
        build->frame = nullptr;
        frame->forget();
        delete build;
    }
    // The chunk is written first because rebuildViews takes its panel and scale from there. The
    // theme stays as the chunk has it.
    void buildWith(bool panel, int32_t scale) {
        core->getChunk()->setPerfPanelShown(panel ? 1 : 0);
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        build->rebuildViews(frame);
    }
    void post(int32_t kind, int32_t index, float value) { core->getToUIQueue().post(PluginBase::ToUI{kind, index, value}); }

    BuildEditor* build = nullptr;
    vstgui::CFrame* frame = nullptr;
};

TEST(SectionTable, SlotsParametersAndBuildOrderAgree) {
    const auto& places = sectionPlaces();
    for (int32_t slot = 0; slot < 40; ++slot)
        EXPECT_EQ(places[static_cast<std::size_t>(slot)].slot, slot);
    // The order is a copy, so sorting leaves the table alone. Once sorted it has to read 0 to 39,
    // which rules out both a missing slot and a repeated one.
    auto order = sectionBuildOrder();
    std::sort(order.begin(), order.end());
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i) << "every slot is built once";

    // The pairs sit on the edges of parameter ranges, where an off-by-one would show. A slot can
    // own separate ranges: slot 2 has 21 to 24 as well as 438 to 441, and slot 31 has 7 to 20 as
    // well as 711 to 713. Indices -1 and 725 fall outside and give -1.
    const std::pair<int32_t, int32_t> edges[] = {
        {-1, -1}, {0, 0},    {1, 0},    {2, 32},   {6, 32},   {7, 31},   {20, 31},  {21, 2},   {24, 2},
        {25, 3},  {100, 6},  {112, 7},  {113, 9},  {145, 14}, {177, 11}, {240, 17}, {241, 26}, {287, 30},
        {288, 20}, {437, 24}, {438, 2}, {441, 2},  {442, 13}, {545, 13}, {546, 18}, {650, 19}, {705, 19},
        {706, 25}, {711, 31}, {713, 31}, {714, 33}, {721, 33}, {722, 0}, {724, 0},  {725, -1}};
    for (const auto& [index, slot] : edges)
        EXPECT_EQ(sectionSlotForParameter(index), slot) << "parameter " << index;
    // A parameter's section starts at or before it: the base tags agree with the table.
    for (int32_t index = 0; index < 725; ++index) {
        // The cast relies on each index from 0 to 724 having a slot, since -1 would become a huge
        // unsigned index.
        const int32_t base = places[static_cast<std::size_t>(sectionSlotForParameter(index))].baseTag;
        // Base tags of zero or below are skipped, as they set no lower bound worth checking.
        if (base > 0) {
            EXPECT_LE(base, index) << "parameter " << index;
        }
    }
}

// Two panel states and three scales make six runs of the layout test.
class EditorLayoutTest : public EditorBuildTest, public ::testing::WithParamInterface<std::tuple<bool, int32_t>> {};

TEST_P(EditorLayoutTest, SectionsSitWhereThePanelAndScalePutThem) {
    const auto [panel, scale] = GetParam();
    buildWith(panel, scale);
    const double z = EditorBase::zoomForScale(scale);
    // The shift is in unscaled pixels and is added before zooming, so at scale 2 it moves sections
    // by 168 pixels.
    const double shift = panel ? 112 : 0;
    EXPECT_EQ(frame->getViewSize().getWidth(), std::ceil((panel ? 1024 : 912) * z));
    EXPECT_EQ(frame->getViewSize().getHeight(), std::ceil(535 * z)) << "whole pixels, the drawing's last row shown";
    ASSERT_NE(build->getSection(0), nullptr);
    // Section edges are cut to whole pixels while the window size is rounded up. With the panel at
    // scale 2 the left edge is (6 + 112) * 1.5 = 177.
    EXPECT_EQ(build->getSection(0)->getViewSize().left, static_cast<int32_t>((6 + shift) * z));
    EXPECT_EQ(build->getSection(1)->getViewSize().left, static_cast<int32_t>((17 + shift) * z));
    if (panel) {
        ASSERT_NE(build->getSection(kPerformancePanelSlot), nullptr);
        // The panel's height is cut too: at scale 2 it is 802, one pixel less than the window's
        // 803.
        EXPECT_EQ(build->getSection(kPerformancePanelSlot)->getViewSize(),
                  vstgui::CRect(0, 0, static_cast<int32_t>(118 * z), static_cast<int32_t>(535 * z)));
        EXPECT_NE(build->getSectionForParameter(714), nullptr);
    } else {
        EXPECT_EQ(build->getSection(kPerformancePanelSlot), nullptr);
        // Parameter 714 belongs to the performance panel, so with the panel hidden the lookup
        // gives null and callers have to allow for that.
        EXPECT_EQ(build->getSectionForParameter(714), nullptr);
    }
    // Dialogs cover the window and wait hidden; panels without a class show their picture.
    for (int32_t slot = 35; slot <= 39; ++slot) {
        EXPECT_EQ(build->getSection(slot)->getViewSize().left, 0);
        EXPECT_FALSE(build->getSection(slot)->isVisible());
    }
    EXPECT_NE(build->getSection(7)->getBackground(), nullptr);
    EXPECT_GT(build->getSection(7)->getViewSize().getWidth(), 0);
    EXPECT_EQ(build->getSectionForParameter(101), build->getSection(7));
    // Open menus take the theme's colours at the editor's zoom.
    EXPECT_EQ(vstgui::MenuLook::ofFrame(frame).zoom, z);
}

INSTANTIATE_TEST_SUITE_P(PanelAndScale, EditorLayoutTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2, 3)));

TEST_F(EditorBuildTest, MenusTakeTheThemesLookUntilTheViewsGo) {
    core->getChunk()->setThemeId(3);
    buildWith(false, 1);
    EXPECT_EQ(vstgui::MenuLook::ofFrame(frame).panel, vstgui::MenuLook::forTheme(3).panel);
    build->init(frame);
    // After init the frame answers with theme 0's look again, so the look does not outlive the
    // views it was set for.
    EXPECT_EQ(vstgui::MenuLook::ofFrame(frame).panel, vstgui::MenuLook::forTheme(0).panel);
}

TEST_F(EditorBuildTest, OscillatorSelectorAt150PercentCutsTowardsZero) {
    buildWith(false, 2);
    // 17 * 1.5 is 25.5 and, with the panel, (17 + 112) * 1.5 is 193.5. Rounding to nearest would
    // give 26 and 194 instead.
    EXPECT_EQ(build->getSection(1)->getViewSize().left, 25);
    buildWith(true, 2);
    EXPECT_EQ(build->getSection(1)->getViewSize().left, 193);
}

TEST_F(EditorBuildTest, MessagesQueuedBeforeABuildAreDiscarded) {
    post(PluginBase::ToUI::ParameterChanged, 101, 0.5f);
    post(PluginBase::ToUI::SetGuiScale, 0, 3.0f);
    buildWith(false, 1);
    // No tick has run, so it was the build that emptied the queue. The build takes its values from
    // the chunk, and a stale scale message left waiting would set off another rebuild.
    EXPECT_TRUE(takeToEditor().empty());
}

TEST_F(EditorBuildTest, ARebuildShowsTheSelectedPagesAgain) {
    // Each page is an offset from the first slot of its group: oscillator page 2 is slot 3 + 2 =
    // 5, lower pages 1 and 5 are 9 + 1 = 10 and 14 + 5 = 19, and effect page 4 is 26 + 4 = 30.
    // Matrix page 3 stays hidden while matrix mode is off.
    build->selectPages(2, 1, 5, false, 3, 4);
    buildWith(true, 1);
    // The second build at another scale shows that building does not reset the selection.
    buildWith(true, 2);
    for (int32_t slot = 3; slot <= 6; ++slot)
        EXPECT_EQ(build->getSection(slot)->isVisible(), slot == 5) << slot;
    for (int32_t slot = 9; slot <= 24; ++slot)
        EXPECT_EQ(build->getSection(slot)->isVisible(), slot == 10 || slot == 19) << slot;
    for (int32_t slot = 26; slot <= 30; ++slot)
        EXPECT_EQ(build->getSection(slot)->isVisible(), slot == 30) << slot;
    // Matrix mode takes over the whole lower area: slot 20 + 3 = 23 is shown and both lower pages
    // are hidden.
    build->selectPages(0, 0, 0, true, 3, 0);
    buildWith(true, 1);
    for (int32_t slot = 9; slot <= 24; ++slot)
        EXPECT_EQ(build->getSection(slot)->isVisible(), slot == 23) << slot;
}

TEST_F(EditorBuildTest, SeveralScaleMessagesInOneTickRebuildOnceWithTheLast) {
    buildWith(false, 1);
    post(PluginBase::ToUI::SetGuiScale, 0, 2.0f);
    post(PluginBase::ToUI::SetGuiScale, 0, 3.0f);
    build->onIdle();
    // Two scale messages led to one resize, so the first value never reached the host.
    ASSERT_EQ(build->hostSizes.size(), 1u);
    EXPECT_EQ(build->hostSizes[0], vstgui::CRect(0, 0, 1824, 1070));
    EXPECT_EQ(core->getChunk()->getGuiScale(), 3);
    // The scale is stored in the chunk and also in the configuration.
    EXPECT_EQ(core->getConfig()->guiScaleIndex, 3);
    EXPECT_EQ(frame->getViewSize().getWidth(), 1824);
    EXPECT_NE(build->getSection(0), nullptr);

    // Messages of different kinds share one rebuild as well. The scale of 3 set above still holds,
    // so the width is 1024 * 2 = 2048.
    post(PluginBase::ToUI::SetPerformancePanelVisible, 0, 1.0f);
    post(PluginBase::ToUI::SetTheme, 0, 2.0f);
    build->onIdle();
    ASSERT_EQ(build->hostSizes.size(), 2u);
    EXPECT_EQ(build->hostSizes[1].getWidth(), 2048);
    EXPECT_EQ(core->getChunk()->themeId(), 2);
    EXPECT_NE(build->getSection(kPerformancePanelSlot), nullptr);
    build->onIdle();
    EXPECT_EQ(build->hostSizes.size(), 2u) << "no message, no rebuild";
}

TEST_F(EditorBuildTest, ParameterMessagesReachTheirSectionAndTheVolumeTheBrowser) {
    // The build has to come first, since it fills the section table and empties the queue; the
    // recording sections are then put over two of its slots.
    buildWith(false, 1);
    auto* browser = new RecordingSection(build->getEffect(), kBrowserSlot, -1, vstgui::CRect(), frame, nullptr);
    auto* output = new RecordingSection(build->getEffect(), 31, 7, vstgui::CRect(), frame, nullptr);
    frame->addView(browser);
    frame->addView(output);
    build->placeSection(kBrowserSlot, browser);
    build->placeSection(31, output);
    // The parameter table still points at the built output section: route through a refresh.
    post(PluginBase::ToUI::ParameterChanged, 9, 0.25f);
    post(PluginBase::ToUI::ParameterChanged, 714, 0.5f); // performance panel hidden: nowhere
    build->onIdle();
    ASSERT_EQ(browser->shown.size(), 1u);
    EXPECT_EQ(browser->shown[0], std::make_pair(9, 0.25f));

    post(PluginBase::ToUI::RefreshAllParameters, 0, 0.0f);
    build->onIdle();
    // A refresh of all parameters adds a single entry here, so the browser is sent the volume,
    // parameter 9, and none of the others.
    ASSERT_EQ(browser->shown.size(), 2u);
    EXPECT_EQ(browser->shown[1].first, 9);
}

TEST_F(EditorBuildTest, ControllerPresetSwitchesBecomeSwitchEvents) {
    buildWith(false, 1);
    std::vector<std::tuple<int32_t, int32_t, bool>> seen;
    EventRecorder recorder(core->getEventBus(), {SwitchPresetEvent::kId}, [&seen](IEvent* event) {
        auto* s = static_cast<SwitchPresetEvent*>(event);
        seen.emplace_back(s->mode, s->index, s->fromController);
    });
    // An index of zero or more selects a preset, -11 means next and -12 previous. The last two,
    // -13 and -1, produce no event. Next and previous carry -1 as their index.
    for (int32_t index : {5, -11, -12, -13, -1})
        post(PluginBase::ToUI::MidiPresetSwitch, index, 0.0f);
    build->onIdle();
    const std::vector<std::tuple<int32_t, int32_t, bool>> expected = {
        {SwitchPresetEvent::SelectIndex, 5, true}, {SwitchPresetEvent::Next, -1, true}, {SwitchPresetEvent::Previous, -1, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(EditorBuildTest, AnAsyncDialogCloseIsPostedOnTheNextTick) {
    buildWith(false, 1);
    EventRecorder recorder(core->getEventBus(), {CloseMessageDialogEvent::kId});
    CloseAsyncMessageDialogEvent close;
    core->getEventBus()->post(&close);
    // The request alone must not close anything; the close event goes out with the following
    // onIdle.
    EXPECT_TRUE(recorder.types.empty());
    build->onIdle();
    EXPECT_EQ(recorder.types, std::vector<int>{CloseMessageDialogEvent::kId});
}

TEST_F(EditorBuildTest, AFirstNoteAsksForTheHistoryOnceAndALoadWithoutAViewStillRefreshes) {
    build->notePlayed();
    build->notePlayed();
    auto queued = takeToEditor();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].kind, PluginBase::ToUI::StoreHistory);

    // The preset is copied first, so loading does not read from the same object in the bank that
    // it may be writing.
    const Preset copy = *core->getBank()->preset(-1);
    build->applyLoadedPreset(copy);
    queued = takeToEditor();
    ASSERT_FALSE(queued.empty());
    // No view has been built in this test, yet the refresh is queued, and as the last message, so
    // it follows whatever else the load posted.
    EXPECT_EQ(queued.back().kind, PluginBase::ToUI::RefreshAllParameters);
    const auto toCore = takeToCore();
    EXPECT_TRUE(std::any_of(toCore.begin(), toCore.end(),
                            [](const PluginBase::FromUI& m) { return m.kind == PluginBase::FromUI::ReloadPreset; }));
}

} // namespace
} // namespace orvik::test
