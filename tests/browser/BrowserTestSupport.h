#pragma once

#include "panels/PanelTestSupport.h"

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CSymbolDisplay.h"
#include "editor/SectionTable.h"
#include "panels/CmnGUI.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace orvik::test {

// The whole editor built offscreen over a user library of our own (written per test into
// the private application-data folder) and the factory library written beside the test
// program. Tests open the browser with the common bar's button and click where a user
// would; key presses reach the lists as the plug-in's frame hands them on.
class BrowserFixture : public PanelFixture {
protected:
    BrowserFixture();

    // A JSON preset in a folder of the user library. Each preset gives the marker
    // parameter its own value, so a load shows in the engine's values.
    void writeUserPreset(const std::string& folder, const std::string& name, float mark, bool favourite = false);
    // Indexes what was written since the core opened the workspace.
    void rescan();
    // Builds the editor (theme, scale) and opens the browser with the common bar's button.
    void openBrowser(int32_t theme = 0, int32_t scale = 1);

    PresetManager* browser() { return panel<PresetManager>(kBrowserSlot); }
    CmnGUI* bar() { return panel<CmnGUI>(0); }
    CFolderDataBrowserDelegate* tree() { return browser()->getFolderDelegate(); }
    CRightDataBrowserDelegate* list() { return browser()->getPresetListDelegate(); }
    PresetManagerModel* model() { return core->getPresetManagerModel(); }
    IEventBus* bus() { return core->getEventBus(); }

    static vstgui::CPoint frameCentre(vstgui::CView* view);
    void clickView(vstgui::CView* view, int32_t buttons = vstgui::kLButton);
    // The tree row whose folder key is key (":f:Bass", ":w:" for the user root); -1 if none.
    int32_t treeRow(const std::string& key);
    // Clicks a tree row on its label (selects it) or on its icon (opens or closes it).
    void clickTreeRow(int32_t row, bool onIcon = false, int32_t buttons = vstgui::kLButton);
    void selectFolder(const std::string& key) { clickTreeRow(treeRow(key)); }
    // Clicks the row of a key in the shown tags or authors list, on its label (selects it)
    // or on its icon (opens or closes it).
    void clickMetadataRow(const std::string& key, bool onIcon = false, int32_t buttons = vstgui::kLButton);
    // The keys of the shown tags or authors list, in order.
    std::vector<std::string> metadataKeys();
    // Opens the user library's top folder in the tree and selects the folder of key.
    void showUserFolder(const std::string& key);
    // Clicks the panel's button of tag, which must be enabled.
    void press(int32_t tag);
    // Clicks the preset at a position of the shown list (column by column).
    void clickPreset(int32_t position, int32_t buttons = vstgui::kLButton);
    // A key as the plug-in's frame hands it on: the focused list answers, the frame posts.
    void pressKey(int32_t virtualKey);
    void idle() { panels->onIdle(); }
    // The names of the shown preset list, in order.
    std::vector<std::string> shownNames();
    // The marker parameter as the engine has it once the editor's messages arrived.
    float engineMark() { return parameter(markParameter); }
    std::string barName() { return bar()->getSymbolDisplay(CmnGUI::kNameText)->getText(); }

    std::filesystem::path userLibrary() const;
    MetadataStorage* storage() { return core->getMetadataStorage(); }
    // The index's folder row at a path of the user library; id -1 when there is none.
    FolderRow indexedFolder(const std::string& relative);
    // The names of the presets the index lists in a folder of the user library.
    std::set<std::string> indexedPresets(const std::string& folder);
    // What a folder of the user library holds on disk, the index's own files left out.
    std::set<std::string> filesIn(const std::string& folder);
    // The first control with tag inside container (depth first), or null.
    static vstgui::CControl* findControl(vstgui::CViewContainer* container, int32_t tag);
    template <class Control>
    Control* control(int32_t tag) {
        return dynamic_cast<Control*>(findControl(browser(), tag));
    }
    int32_t markParameter = -1;
};

} // namespace orvik::test
