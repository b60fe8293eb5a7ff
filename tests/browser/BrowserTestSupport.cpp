/*
 * Drives the real browser window in tests by clicking at frame coordinates and compares its state
 * with the index and the files on disk. A test writes presets, rescans so that the index knows
 * them, opens the browser and then selects folders, rows or buttons. Row helpers first scroll the
 * target into view, then turn its cell into a frame position and click there. The helpers share
 * the fixture's core, its frame and one marked parameter that tells presets apart. Assertions in
 * the void helpers end only the helper itself, so a test carries on after such a failure unless it
 * checks for it.
 */
#include "BrowserTestSupport.h"

#include "browser/CMetaDataBrowserDelegate.h"
#include "core/Config.h"
#include "core/params/ParameterInfo.h"
#include "editor/CSymbolDisplay.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"

#include <algorithm>
#include <list>

namespace orvik::test {

namespace fs = std::filesystem;

BrowserFixture::BrowserFixture() {
    // The first continuous parameter after the filter types: a preset's own value of it
    // survives loading unchanged.
    Bank* bank = core->getBank();
    // The search goes on only while markParameter is negative, so the first parameter that is no
    // list is kept. If none is found it stays negative.
    for (int32_t index = 110; index < Bank::kValueCount && markParameter < 0; ++index)
        if (!bank->parameterDescriptor(index)->isList())
            markParameter = index;
}

// Read from the configuration on each call, so it follows a library folder that was changed in the
// meantime.
fs::path BrowserFixture::userLibrary() const { return fs::path(core->getConfig()->workspaceDir); }

// Searches the index level by level, starting with the folders under parent -1, and compares paths
// relative to the library. If nothing matches, a default row is returned; indexedPresets takes a
// negative id as not found.
FolderRow BrowserFixture::indexedFolder(const std::string& relative) {
    std::list<FolderRow> level;
    EXPECT_TRUE(storage()->getChildFolders(level, false, -1).isOk());
    while (!level.empty()) {
        // Copied, not referenced, because the next line destroys the list element.
        const FolderRow row = level.front();
        level.pop_front();
        if (row.path == relative)
            return row;
        std::list<FolderRow> children;
        storage()->getChildFolders(children, false, row.id);
        // Moves the children to the end of the queue without copying them, so nearer folders are
        // looked at first.
        level.splice(level.end(), children);
    }
    return FolderRow();
}

// A folder missing from the index gives an empty set, and presets of equal name count once.
std::set<std::string> BrowserFixture::indexedPresets(const std::string& folder) {
    std::set<std::string> names;
    const FolderRow row = indexedFolder(folder);
    if (row.id < 0)
        return names;
    std::list<PresetRow> rows;
    EXPECT_TRUE(storage()->getFolderPresets(rows, row.id, false, false, "").isOk());
    for (const PresetRow& preset : rows)
        names.insert(preset.name);
    return names;
}

// Lists one level only, names of subfolders included. A folder that does not exist makes the
// iterator throw.
std::set<std::string> BrowserFixture::filesIn(const std::string& folder) {
    std::set<std::string> names;
    // The name test matches the beginning only, so a file called workspace.db with anything
    // appended is skipped as well.
    for (const auto& entry : fs::directory_iterator(userLibrary() / folder))
        if (entry.path().filename().string().rfind("workspace.db", 0) != 0) // the index itself
            names.insert(entry.path().filename().string());
    return names;
}

// Writes to disk only; the browser knows nothing of the preset until rescan has run.
void BrowserFixture::writeUserPreset(const std::string& folder, const std::string& name, float mark, bool favourite) {
    Bank* bank = core->getBank();
    Preset preset;
    // The defaults come first, since setting all values afterwards would overwrite the mark.
    preset.setAllValues(bank->getDefaultValues());
    preset.setName(name);
    preset.setAuthor("Tester");
    preset.setValue(markParameter, mark);
    preset.setFavorite(favourite ? 1 : 0);
    const fs::path dir = userLibrary() / folder;
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".opf2")).string();
    ASSERT_TRUE(favourite ? writeJsonPresetFileWithFavorite(path, preset, *bank)
                          : writeJsonPresetFile(path, preset, *bank))
        << path;
}

void BrowserFixture::rescan() {
    ASSERT_TRUE(core->getMetadataStorage()->reindex(true, true, "").isOk());
}

void BrowserFixture::openBrowser(int32_t theme, int32_t scale) {
    // The views have to be built before the bar and its button can be reached.
    build(theme, scale);
    clickView(bar()->getOnOffButton(CmnGUI::kBrowserButton));
    ASSERT_TRUE(browser()->isVisible());
}

vstgui::CPoint BrowserFixture::frameCentre(vstgui::CView* view) {
    vstgui::CPoint centre = view->getViewSize().getCenter();
    return view->localToFrame(centre);
}

// Only the position is passed on, not the view, so the view has to be uncovered at its centre.
void BrowserFixture::clickView(vstgui::CView* view, int32_t buttons) {
    const vstgui::CPoint at = frameCentre(view);
    click(at.x, at.y, buttons);
}

// Gives -1 for a key without a row, for example below a collapsed folder, and clickTreeRow then
// fails on its first assertion.
int32_t BrowserFixture::treeRow(const std::string& key) {
    const auto& rows = tree()->getRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (CFolderDataBrowserDelegate::keyOf(rows[i]) == key)
            return static_cast<int32_t>(i);
    return -1;
}

void BrowserFixture::clickTreeRow(int32_t row, bool onIcon, int32_t buttons) {
    ASSERT_GE(row, 0);
    vstgui::CDataBrowser* left = browser()->getLeftBrowser();
    // Scrolling comes before the bounds are read, because it can move the cell.
    left->makeRowVisible(row);
    const vstgui::CRect cell = left->getCellBounds({row, 0});
    const auto& item = tree()->getRows()[static_cast<std::size_t>(row)];
    // Each level indents by 6. At depth 2 the icon is hit 16 from the cell's left edge, and the
    // text at the state icon's width plus 32.
    const double x = onIcon ? cell.left + item.depth * 6 + 4 : cell.left + tree()->stateIconWidth() + item.depth * 6 + 20;
    vstgui::CPoint at = left->contentToParent(vstgui::CPoint(x, cell.top + cell.getHeight() / 2));
    // localToFrame changes the point it is given, so the result need not be assigned.
    left->getParentView()->localToFrame(at);
    click(at.x, at.y, buttons);
}

// A tab without a metadata list gives no keys.
std::vector<std::string> BrowserFixture::metadataKeys() {
    std::vector<std::string> keys;
    if (CMetaDataBrowserDelegate* list = browser()->metadataDelegate(browser()->currentLeftTab()))
        for (const MetadataSelection& row : list->getRows())
            keys.push_back(CMetaDataBrowserDelegate::keyOf(row));
    return keys;
}

void BrowserFixture::clickMetadataRow(const std::string& key, bool onIcon, int32_t buttons) {
    CMetaDataBrowserDelegate* list = browser()->metadataDelegate(browser()->currentLeftTab());
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> keys = metadataKeys();
    const auto found = std::find(keys.begin(), keys.end(), key);
    ASSERT_NE(found, keys.end()) << key << " in " << ::testing::PrintToString(keys);
    // metadataKeys adds one key per row in order, so the position in the keys is also the row
    // number.
    const auto row = static_cast<int32_t>(found - keys.begin());
    vstgui::CDataBrowser* left = browser()->getLeftBrowser();
    left->makeRowVisible(row);
    const vstgui::CRect cell = left->getCellBounds({row, 0});
    const int32_t depth = list->getRows()[static_cast<std::size_t>(row)].depth;
    const double x = onIcon ? cell.left + depth * 6 + 4 : cell.left + list->stateIconWidth() + depth * 6 + 20;
    vstgui::CPoint at = left->contentToParent(vstgui::CPoint(x, cell.top + cell.getHeight() / 2));
    left->getParentView()->localToFrame(at);
    click(at.x, at.y, buttons);
}

void BrowserFixture::showUserFolder(const std::string& key) {
    // The library's root has to be expanded and the tree rebuilt before the folder has a row that
    // can be selected.
    tree()->addExpandedKey(":w:");
    tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    selectFolder(key);
    ASSERT_EQ(CFolderDataBrowserDelegate::keyOf(model()->selectedFolder), key);
}

void BrowserFixture::press(int32_t tag) {
    vstgui::CControl* button = control<vstgui::CControl>(tag);
    ASSERT_NE(button, nullptr) << tag;
    // A disabled button fails here with its tag, instead of ignoring the click and failing later
    // for no visible reason.
    ASSERT_TRUE(button->getMouseEnabled()) << tag;
    clickView(button);
}

void BrowserFixture::clickPreset(int32_t position, int32_t buttons) {
    vstgui::CDataBrowser* presets = browser()->getPresetList();
    const int32_t perColumn = list()->rowsPerColumn(presets);
    ASSERT_GT(perColumn, 0);
    // Presets run down a column before the next one starts: with 5 rows per column, position 7 is
    // row 2 of column 1.
    const vstgui::CDataBrowser::Cell cell{position % perColumn, position / perColumn};
    list()->scrollToColumn(cell.column, -1, presets->getNumColumns(), presets);
    const vstgui::CRect bounds = presets->getCellBounds(cell);
    vstgui::CPoint at = presets->contentToParent(bounds.getCenter());
    presets->getParentView()->localToFrame(at);
    click(at.x, at.y, buttons);
}

void BrowserFixture::pressKey(int32_t virtualKey) {
    vstgui::VstKeyCode code;
    code.virt = static_cast<unsigned char>(virtualKey);
    const int32_t result = frame->platformOnKeyDown(code);
    // Results below 2 end here. From 2 on, the key is also posted on the bus together with the
    // result, so listeners there get it too.
    if (result >= 2) {
        KeyEventData key;
        key.virtualKey = code.virt;
        OnKeydownEvent event(key, result);
        bus()->post(&event);
    }
}

std::vector<std::string> BrowserFixture::shownNames() {
    std::vector<std::string> names;
    for (const TableItem& row : browser()->presetRows)
        names.push_back(row.name);
    return names;
}

// Looks depth first and returns the first control with the tag, so an earlier one hides a later
// one of the same tag. A view that is no container passes null to the inner call, which the check
// at the top turns into "not found".
vstgui::CControl* BrowserFixture::findControl(vstgui::CViewContainer* container, int32_t tag) {
    if (!container)
        return nullptr;
    for (uint32_t i = 0; i < container->getNbViews(); ++i) {
        vstgui::CView* view = container->getView(i);
        if (auto* c = dynamic_cast<vstgui::CControl*>(view); c && c->getTag() == tag)
            return c;
        if (vstgui::CControl* inner = findControl(view ? view->asViewContainer() : nullptr, tag))
            return inner;
    }
    return nullptr;
}

} // namespace orvik::test
