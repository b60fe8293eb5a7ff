#include "BrowserTestSupport.h"

#include "core/events/DialogEvents.h"
#include "platform/gui/dialogs/CTextButton.h"

#include <cmath>

namespace orvik::test {
namespace {

constexpr int32_t kPresets = 25;

// A user folder of 25 presets ("P00" to "P24"), each with its own marker value, shown in
// the list at 100 % (17 rows per column: two columns, the second of 8).
class PresetListTest : public BrowserFixture {
protected:
    void SetUp() override {
        for (int32_t i = 0; i < kPresets; ++i)
            writeUserPreset("Grid", name(i), mark(i));
        rescan();
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Grid");
        ASSERT_EQ(browser()->presetRows.size(), static_cast<std::size_t>(kPresets));
    }
    static std::string name(int32_t i) { return (i < 10 ? "P0" : "P") + std::to_string(i); }
    static float mark(int32_t i) { return 0.1f + 0.03f * static_cast<float>(i); }
    // The browsed list as a load from it leaves it, at a loaded position.
    void loadedAt(int32_t position) {
        model()->browseList = browser()->presetRows;
        model()->loadedIndex = position;
        model()->loadedPreset = position >= 0 && position < kPresets
                                    ? model()->browseList[static_cast<std::size_t>(position)]
                                    : TableItem{};
        model()->loadedPreset.dirId = model()->selectedFolder.id;
        browser()->focusPresetList();
    }
};

TEST_F(PresetListTest, AClickLoadsThePresetIntoTheSound) {
    EXPECT_EQ(shownNames().front(), "P00");
    EventRecorder failures(bus(), {ShowMessageDialogEvent::kId});
    clickPreset(19);
    EXPECT_NEAR(engineMark(), mark(19), 1e-6f);
    idle();
    EXPECT_EQ(barName(), "P19");
    EXPECT_EQ(model()->loadedIndex, 19);
    EXPECT_EQ(model()->loadedPreset.name, "P19");
    EXPECT_EQ(model()->browseList.size(), static_cast<std::size_t>(kPresets));
    const TableItem& row = browser()->presetRows[19];
    EXPECT_TRUE(row.loaded && row.selected);
    EXPECT_EQ(list()->loadedCell().row, 2);
    EXPECT_EQ(list()->loadedCell().column, 1);

    // Undo goes back to what was loaded before, redo forward again.
    clickPreset(3);
    EXPECT_NEAR(engineMark(), mark(3), 1e-6f);
    panels->getEffect()->undo();
    EXPECT_NEAR(engineMark(), mark(19), 1e-6f);
    EXPECT_EQ(model()->loadedIndex, 19);
    panels->getEffect()->redo();
    EXPECT_NEAR(engineMark(), mark(3), 1e-6f);
    EXPECT_TRUE(failures.types.empty());

    // A file gone since the listing: the sound stays and the user is told.
    std::filesystem::remove(userLibrary() / "Grid" / "P05.opf2");
    clickPreset(5);
    EXPECT_NEAR(engineMark(), mark(3), 1e-6f);
    EXPECT_EQ(failures.types.size(), 1u);
}

// A preset load undo entry outlives a rebuild of the editor (a new theme) safely.
TEST_F(PresetListTest, UndoOfALoadAfterARebuildFindsTheNewBrowser) {
    clickPreset(2);
    clickPreset(7);
    build(1, 2);
    panels->getEffect()->undo();
    EXPECT_NEAR(engineMark(), mark(2), 1e-6f);
}

// The loaded row carries a marker at its right end, blue while the sound is as stored,
// orange once it is changed.
TEST_F(PresetListTest, TheLoadedRowShowsItsMarker) {
    clickPreset(1);
    vstgui::CDataBrowser* presets = browser()->getPresetList();
    auto markerPixel = [&] {
        const vstgui::CRect cell = presets->getCellBounds({1, 0});
        vstgui::CPoint at = presets->contentToParent(vstgui::CPoint(cell.right - 2, cell.top + cell.getHeight() / 2));
        presets->getParentView()->localToFrame(at);
        render();
        return target()->getPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    EXPECT_TRUE(near(markerPixel(), vstgui::CColor(64, 200, 255, 255))) << str(markerPixel());
    OnPresetParameterChangedEvent edited(markParameter, 0.9f);
    bus()->post(&edited);
    EXPECT_TRUE(near(markerPixel(), vstgui::CColor(255, 159, 0, 255))) << str(markerPixel());
}

TEST_F(PresetListTest, KeysStepThroughTheGrid) {
    struct Case {
        const char* what;
        int32_t from; // -1: nothing loaded; 40: a position the list no longer has
        int32_t key;
        int32_t to;   // -1: nothing is loaded
    };
    const Case cases[] = {
        {"down", 0, vstgui::VKEY_DOWN, 1},
        {"down off a column's end", 16, vstgui::VKEY_DOWN, 17},
        {"down on the last", 24, vstgui::VKEY_DOWN, -1},
        {"up on the first", 0, vstgui::VKEY_UP, -1},
        {"up to the column before", 17, vstgui::VKEY_UP, 16},
        {"left", 20, vstgui::VKEY_LEFT, 3},
        {"left in the first column", 3, vstgui::VKEY_LEFT, -1},
        {"right", 3, vstgui::VKEY_RIGHT, 20},
        {"right into the shorter column", 10, vstgui::VKEY_RIGHT, 24},
        {"down with nothing loaded", -1, vstgui::VKEY_DOWN, 0},
        {"right with nothing loaded", -1, vstgui::VKEY_RIGHT, 0},
        {"up with nothing loaded", -1, vstgui::VKEY_UP, -1},
        {"left with nothing loaded", -1, vstgui::VKEY_LEFT, -1},
        {"down from a stale position", 40, vstgui::VKEY_DOWN, 0},
        {"up from a stale position", 40, vstgui::VKEY_UP, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadedAt(c.from);
        EventRecorder loads(bus(), {OnPresetLoadedEvent::kId});
        pressKey(c.key);
        if (c.to < 0) {
            EXPECT_TRUE(loads.types.empty());
            EXPECT_EQ(model()->loadedIndex, c.from);
            continue;
        }
        EXPECT_EQ(model()->loadedIndex, c.to);
        EXPECT_NEAR(engineMark(), mark(c.to), 1e-6f);
    }
}

// A host state keeps the loaded position as it was saved: a position past the list as it
// is now is found again by the loaded preset, so the keys go on from there.
TEST_F(PresetListTest, ARestoredPositionPastTheListIsFoundAgain) {
    clickPreset(4);
    model()->loadedIndex = 40;
    ReloadChunkEvent restored;
    bus()->post(&restored);
    EXPECT_EQ(model()->loadedIndex, 4);
    browser()->focusPresetList();
    pressKey(vstgui::VKEY_DOWN);
    EXPECT_EQ(model()->loadedIndex, 5);
    EXPECT_NEAR(engineMark(), mark(5), 1e-6f);
}

TEST_F(PresetListTest, AnEmptyListIgnoresKeysAndSwitches) {
    model()->browseList.clear();
    model()->loadedIndex = -1;
    EventRecorder loads(bus(), {OnPresetLoadedEvent::kId});
    for (int32_t key : {vstgui::VKEY_DOWN, vstgui::VKEY_RIGHT})
        list()->navigate(key, browser()->getPresetList(), false, false);
    list()->loadAt(0, browser()->getPresetList(), true);
    EXPECT_TRUE(loads.types.empty());
}

TEST_F(PresetListTest, ControlAndShiftClicksSelectSeveral) {
    clickPreset(2);
    EventRecorder counts(bus(), {PresetListSelectionChangeEvent::kId});
    clickPreset(5, vstgui::kLButton | vstgui::kShift);
    EXPECT_EQ(list()->selectedCount(), 4);
    clickPreset(3, vstgui::kLButton | vstgui::kShift);
    EXPECT_EQ(list()->selectedCount(), 2) << "a second range starts from the same anchor";
    clickPreset(9, vstgui::kLButton | vstgui::kControl);
    EXPECT_EQ(list()->selectedCount(), 3);
    EXPECT_EQ(browser()->getNameButton()->getTitle(), "Selected 3 presets.");
    EXPECT_NEAR(engineMark(), mark(2), 1e-6f) << "selecting loads nothing";

    // While the sound is modified, neither changes the selection.
    model()->presetModified = true;
    clickPreset(12, vstgui::kLButton | vstgui::kControl);
    EXPECT_EQ(list()->selectedCount(), 3);
}

} // namespace
} // namespace orvik::test
