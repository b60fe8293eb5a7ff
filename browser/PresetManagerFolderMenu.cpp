// The folder menu the lists open on a right click, at the folder it is about.

#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/WorkspaceErrorDialog.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/menus/COptionMenu.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

namespace orvik {

void PresetManager::openFolderMenu(const std::string& folderPath, vstgui::CDataBrowser* browser,
                                   const vstgui::CPoint& where) {
    if (!model)
        return;
    model->contextFolderPath = folderPath;
    vstgui::COptionMenu* menu = getFolderMenu();
    vstgui::CFrame* frame = browser ? browser->getFrame() : nullptr;
    if (!menu || !frame)
        return;
    vstgui::CPoint at = where;
    browser->localToFrame(at);
    menu->popup(frame, at);
}

void PresetManager::openPresetFolderMenu(int32_t presetId, int32_t presetType, vstgui::CDataBrowser* browser,
                                         const vstgui::CPoint& where) {
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    if (!storage || !config || !model)
        return;
    FolderRow folder;
    const StorageResult result = storage->getPresetFolder(presetId, folder);
    if (result.isError()) {
        postWorkspaceErrorDialog(result.message, getEventBus(), 0);
        return;
    }
    std::string path = folder.path;
    // A bank entry's folder row is the bank file: its menu opens the folder holding it.
    if (presetType == 2 || folder.type == 1) {
        const std::size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    openFolderMenu(WorkspacePath(path, folder.isFactory ? 1 : 0).absolutePath(*config), browser, where);
}

} // namespace orvik
