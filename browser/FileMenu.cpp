// The file choice menus of the editor (the microtuning panel's scales): every file of one
// kind in the factory folder and the user folder.

#include "core/Mutex.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/kit/FileSystem.h"
#include "presets/FileOps.h"

#include <algorithm>
#include <vector>

namespace orvik {

void FileOps::fillFileMenu(std::map<int32_t, std::string>& allFiles, std::map<int32_t, std::string>& userFiles,
                           const std::string& current, const std::string& factoryFolder,
                           const std::string& userFolder, const std::string& placeholder,
                           vstgui::COptionMenu* mainMenu, vstgui::COptionMenu* secondMenu, Mutex& lock,
                           const std::string& extension, const std::string& defaultName) {
    MutexLock guard(lock);
    allFiles.clear();
    userFiles.clear();
    if (secondMenu)
        secondMenu->removeAllEntry();
    if (!mainMenu)
        return;
    mainMenu->removeAllEntry();

    // An empty folder name stands for no folder, not for the working folder. Sorted, so
    // the menu reads the same on every file system.
    auto list = [&extension](const std::string& folder) {
        std::vector<std::string> files;
        if (!folder.empty())
            listFilesWithSuffix(folder, files, extension);
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> factoryFiles = list(factoryFolder);
    const std::vector<std::string> userList = list(userFolder);
    auto titleOf = [&extension](const std::string& name) {
        return name.substr(0, name.size() > extension.size() ? name.size() - extension.size() : 0);
    };

    bool marked = false;
    auto addFile = [&](const std::string& title, const std::string& path) {
        vstgui::CMenuItem* item = mainMenu->addEntry(title);
        allFiles[mainMenu->getNbEntries() - 1] = path;
        if (item && path == current) {
            item->setChecked(true);
            marked = true;
        }
    };
    if (!defaultName.empty())
        addFile(defaultName, defaultName + extension);
    for (const std::string& file : factoryFiles)
        addFile(titleOf(file), factoryFolder + file);
    if (!factoryFiles.empty() && !userList.empty())
        mainMenu->addSeparator();
    for (std::size_t i = 0; i < userList.size(); ++i) {
        addFile(titleOf(userList[i]), userFolder + userList[i]);
        userFiles[static_cast<int32_t>(i)] = userFolder + userList[i];
        if (secondMenu)
            secondMenu->addEntry(titleOf(userList[i]));
    }
    if (!marked && !current.empty()) {
        const std::string title = titleOf(kit::fileNameOf(current));
        if (vstgui::CMenuItem* item = mainMenu->addEntry(title, -1, vstgui::CMenuItem::kDisabled)) {
            item->setChecked(true);
            marked = true;
        }
    }
    if (userList.empty()) {
        // Nothing chosen yet: the default stands, or the menu says it is empty.
        vstgui::CMenuItem* first = mainMenu->getEntry(0);
        if (!marked && !defaultName.empty() && first)
            first->setChecked(true);
        else if (!marked && factoryFiles.empty())
            mainMenu->addEntry(placeholder, -1, vstgui::CMenuItem::kDisabled);
        if (secondMenu)
            secondMenu->addEntry(placeholder, -1, vstgui::CMenuItem::kDisabled);
    }
}

} // namespace orvik
