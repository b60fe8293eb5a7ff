#include "BrowserTestSupport.h"

#include "core/Config.h"

namespace orvik::test {
namespace {

// A user library of two folders, one with a sub-folder and one favourite preset.
class FolderTreeTest : public BrowserFixture {
protected:
    void SetUp() override {
        writeUserPreset("Keys", "Soft Keys", 0.2f);
        writeUserPreset("Keys/Electric", "Tine", 0.3f, true);
        writeUserPreset("Pads", "Wide Pad", 0.4f);
        rescan();
        openBrowser();
    }
    std::vector<std::string> keys() {
        std::vector<std::string> out;
        for (const FolderItem& row : tree()->getRows())
            out.push_back(CFolderDataBrowserDelegate::keyOf(row));
        return out;
    }
    bool shows(const std::string& key) { return treeRow(key) >= 0; }
    std::string selectedKey() {
        const int32_t row = tree()->selectedRow();
        return row < 0 ? "" : CFolderDataBrowserDelegate::keyOf(tree()->getRows()[static_cast<std::size_t>(row)]);
    }
};

TEST_F(FolderTreeTest, FoldersOpenAndCloseByIconDoubleClickAndReturn) {
    // Both libraries open at first; their folders are closed.
    EXPECT_TRUE(shows(":f:Bass"));
    EXPECT_TRUE(shows(":w:Pads"));
    EXPECT_FALSE(shows(":w:Keys/Electric"));
    clickTreeRow(treeRow(":w:"), true);
    EXPECT_FALSE(shows(":w:Keys"));
    clickTreeRow(treeRow(":w:"), true);
    EXPECT_TRUE(shows(":w:Keys"));

    clickTreeRow(treeRow(":w:Keys"), false, vstgui::kLButton | vstgui::kDoubleClick);
    EXPECT_TRUE(shows(":w:Keys/Electric"));
    EXPECT_EQ(selectedKey(), ":w:Keys");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Soft Keys"}));

    // Return closes the selected folder again; a plain click only selects.
    pressKey(vstgui::VKEY_RETURN);
    EXPECT_FALSE(shows(":w:Keys/Electric"));
    clickTreeRow(treeRow(":w:Pads"));
    EXPECT_EQ(selectedKey(), ":w:Pads");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Wide Pad"}));

    // The factory library's state is every instance's: kept in the settings.
    clickTreeRow(treeRow(":f:"), true);
    EXPECT_FALSE(shows(":f:Bass"));
    EXPECT_EQ(core->getConfig()->expandFactory, 0);
    tree()->rebuildTree(browser()->getLeftBrowser(), true, false, false);
    EXPECT_FALSE(shows(":f:Bass")) << "closed stays closed even when the roots are opened";
}

TEST_F(FolderTreeTest, UpAndDownMoveTheSelectionAndShowTheFolder) {
    clickTreeRow(treeRow(":w:Keys"));
    pressKey(vstgui::VKEY_DOWN);
    EXPECT_EQ(selectedKey(), ":w:Pads");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Wide Pad"}));
    pressKey(vstgui::VKEY_DOWN);
    EXPECT_EQ(selectedKey(), ":w:Pads") << "the last row keeps the selection";
    pressKey(vstgui::VKEY_UP);
    EXPECT_EQ(selectedKey(), ":w:Keys");
    clickTreeRow(0);
    pressKey(vstgui::VKEY_UP);
    EXPECT_EQ(tree()->selectedRow(), 0) << "the first row keeps the selection";
}

// Open folders and the selection are kept by path, so a rescan that renumbers the
// folders keeps them; the favourites tree shows only folders holding favourites.
TEST_F(FolderTreeTest, ARescanKeepsOpenFoldersAndTheSelection) {
    clickTreeRow(treeRow(":w:Keys"), true);
    clickTreeRow(treeRow(":w:Keys/Electric"));
    const int32_t before = model()->selectedFolder.id;
    writeUserPreset("Aaa", "First", 0.1f);
    rescan();
    tree()->rebuildTree(browser()->getLeftBrowser(), false, true, false);
    EXPECT_EQ(selectedKey(), ":w:Keys/Electric");
    EXPECT_TRUE(shows(":w:Aaa"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Tine"}));
    (void)before;

    // The favourites tab counts favourites and leaves out folders without one.
    browser()->selectLeftTab(PresetManager::kFavouriteFoldersTab, true, true);
    auto userLabels = [&] {
        std::vector<std::string> labels;
        for (const FolderItem& row : browser()->getFavouriteFoldersDelegate()->getRows())
            if (!row.isFactory)
                labels.push_back(row.label);
        return labels;
    };
    EXPECT_EQ(userLabels(), (std::vector<std::string>{"User Library (1)", "Keys (1)"}));
    browser()->getFavouriteFoldersDelegate()->addExpandedKey(":w:Keys");
    browser()->getFavouriteFoldersDelegate()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    EXPECT_EQ(userLabels(), (std::vector<std::string>{"User Library (1)", "Keys (1)", "Electric (1)"}));
}

// Closing and opening the window again shows the same folder, preset and tab.
TEST_F(FolderTreeTest, TheWindowOpensAgainOnTheSameFolderAndPreset) {
    clickTreeRow(treeRow(":w:Keys"), true);
    clickTreeRow(treeRow(":w:Keys/Electric"));
    clickPreset(0);
    openBrowser(2, 1);
    EXPECT_EQ(selectedKey(), ":w:Keys/Electric");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Tine"}));
    EXPECT_TRUE(browser()->presetRows.front().loaded);
    EXPECT_EQ(model()->loadedIndex, 0);
}

} // namespace
} // namespace orvik::test
