#include "BrowserTestSupport.h"

#include "core/Config.h"
#include "core/params/ParameterInfo.h"
#include "editor/CSymbolDisplay.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"

namespace orvik::test {

namespace fs = std::filesystem;

BrowserFixture::BrowserFixture() {
    // The first continuous parameter after the filter types: a preset's own value of it
    // survives loading unchanged.
    Bank* bank = core->getBank();
    for (int32_t index = 110; index < Bank::kValueCount && markParameter < 0; ++index)
        if (!bank->parameterDescriptor(index)->isList())
            markParameter = index;
}

fs::path BrowserFixture::userLibrary() const { return fs::path(core->getConfig()->workspaceDir); }

void BrowserFixture::writeUserPreset(const std::string& folder, const std::string& name, float mark, bool favourite) {
    Bank* bank = core->getBank();
    Preset preset;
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
    build(theme, scale);
    clickView(bar()->getOnOffButton(CmnGUI::kBrowserButton));
    ASSERT_TRUE(browser()->isVisible());
}

vstgui::CPoint BrowserFixture::frameCentre(vstgui::CView* view) {
    vstgui::CPoint centre = view->getViewSize().getCenter();
    return view->localToFrame(centre);
}

void BrowserFixture::clickView(vstgui::CView* view, int32_t buttons) {
    const vstgui::CPoint at = frameCentre(view);
    click(at.x, at.y, buttons);
}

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
    left->makeRowVisible(row);
    const vstgui::CRect cell = left->getCellBounds({row, 0});
    const auto& item = tree()->getRows()[static_cast<std::size_t>(row)];
    const double x = onIcon ? cell.left + item.depth * 6 + 4 : cell.left + tree()->stateIconWidth() + item.depth * 6 + 20;
    vstgui::CPoint at = left->contentToParent(vstgui::CPoint(x, cell.top + cell.getHeight() / 2));
    left->getParentView()->localToFrame(at);
    click(at.x, at.y, buttons);
}

void BrowserFixture::clickPreset(int32_t position, int32_t buttons) {
    vstgui::CDataBrowser* presets = browser()->getPresetList();
    const int32_t perColumn = list()->rowsPerColumn(presets);
    ASSERT_GT(perColumn, 0);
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
