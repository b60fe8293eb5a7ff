// Locating the loaded preset: the folder tree opens and selects the folder of the bank's
// current preset, named by the preset's reference, and the preset list marks its row.
// Runs on a locate request (after a load from another list, an undo, a host switch) and
// after the host state was restored.

#include "browser/CFolderDataBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/StringUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/FileSystem.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <cmath>
#include <memory>

namespace orvik {

namespace {

// The last values (performance settings) do not make a sound differ from the default.
constexpr int32_t kComparedValues = 722;

// A value rounded to 1/10000, as the default preset's values are compared.
int64_t rounded(float value) { return static_cast<int64_t>(std::trunc(2.0 * value * 10000.0 + 0.5)) >> 1; }

// Compares in steps of 1/10000 to ignore tiny float differences: 0.5 and 0.50004 both give 5000
// and count as equal, while 0.5001 gives 5001. One differing value is enough.
bool differsFromDefault(const Preset& preset, const Config& config) {
    float defaults[Bank::kValueCount] = {};
    config.getDefaultPresetValues(defaults);
    const float* values = preset.values();
    for (int32_t i = 0; i < kComparedValues; ++i)
        if (rounded(values[i]) != rounded(defaults[i]))
            return true;
    return false;
}

// Removes one separator at most, so "/Pads/Warm" becomes "Pads/Warm". Stored paths may or may not
// start with one, and they are compared and turned into keys without it.
std::string trimLeadingSeparator(std::string path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        path.erase(0, 1);
    return path;
}

} // namespace

// Changes only the key set and the selected key; nothing is visible until rebuildTree runs. For
// ":w:Pads/Warm" it opens ":w:Pads/Warm", ":w:" and ":w:Pads".
void CFolderDataBrowserDelegate::revealKey(const std::string& key) {
    // The user prefix's length splits keys of both libraries, so the two prefixes must stay
    // equally long. A key shorter than that is ignored and the selection is kept.
    const std::size_t prefixLength = std::string(userPathPrefix).size();
    if (key.size() < prefixLength)
        return;
    const std::string prefix = key.substr(0, prefixLength);
    const std::string relPath = key.substr(prefixLength);
    // A bank entry's folder is the bank file, which does not open.
    if (!endsWith(relPath, bankFileExtension))
        expandedKeys.insert(key);
    selectedKey = key;
    if (relPath.empty())
        return;
    expandedKeys.insert(prefix);
    // Each pass cuts the path at its last separator, of either kind: "A/B/C" gives "A/B", then
    // "A". A leading separator would leave an empty ancestor, which is skipped because the library
    // was added above.
    for (std::string ancestor = relPath;;) {
        const std::size_t cut = ancestor.find_last_of("/\\");
        if (cut == std::string::npos)
            break;
        ancestor.resize(cut);
        if (!ancestor.empty())
            expandedKeys.insert(prefix + ancestor);
    }
}

void CFolderDataBrowserDelegate::locateLoadedPreset(bool flag, bool fromHostState) {
    (void)fromHostState;
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    Bank* bank = panel ? panel->getBank() : nullptr;
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!model || !storage || !current)
        return;
    panel->selectLeftTab(model->currentTab, true, flag);
    // A restored position may name a list that has shrunk since.
    panel->settleLoadedIndex();
    vstgui::CDataBrowser* browser = panel->getLeftBrowser();

    // A preset without a reference, or with one that is not readable JSON, names no folder, so the
    // tree's selection stays as it is.
    const std::string& reference = current->getReference();
    if (reference.empty())
        return;
    kit::CkJsonObject json;
    if (!json.Load(reference))
        return;
    const std::string relPath = trimLeadingSeparator(json.StringOf("rel_path"));
    // The flag is accepted both as a number and as a boolean.
    const bool factory = json.IntOf("factory") != 0 || json.BoolOf("factory");
    const std::string prefix = factory ? factoryPathPrefix : userPathPrefix;
    const std::string key = prefix + relPath;

    if (!endsWith(relPath, bankFileExtension))
        expandedKeys.insert(key);
    // When the folder is already the selected one, the rebuild is skipped, along with the
    // announcement it would send.
    if (key != selectedKey) {
        revealKey(key);
        rebuildTree(browser, false, true, true);
        if (browser)
            browser->recalculateLayout(true);
    }

    // A missing, null or -1 id all mean the reference names no database row; the code after this
    // block handles them.
    const bool hasId = json.HasMember("id") && !json.IsNullOf("id") && json.IntOf("id") != -1;
    if (hasId) {
        const int32_t storedId = json.IntOf("id");
        PresetReference row;
        StorageResult result = storage->getPreset(storedId, row);
        if (result.isError()) {
            postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
            return;
        }
        PresetReference expected;
        // A missing type becomes -1, which the comparison below rejects, so such a preset is
        // always looked up by its place.
        expected.type = json.HasMember("type") ? json.IntOf("type") : -1;
        expected.filename = json.StringOf("filename");
        expected.name = json.StringOf("name");
        expected.index = json.HasMember("index") ? json.IntOf("index") : -2;
        expected.factory = factory;
        expected.relPath = relPath;
        int32_t id = storedId;
        // An id alone proves nothing after a rescan, since it may now belong to another preset. If
        // the reference says 40 but row 40 has another filename, findPresetId searches with the
        // expected fields and may give, say, 57.
        const bool same = row.id == storedId && expected.type != -1 && row.type == expected.type &&
                          row.filename == expected.filename && row.name == expected.name &&
                          row.index == expected.index && row.factory == expected.factory &&
                          trimLeadingSeparator(row.relPath) == expected.relPath;
        if (!same) {
            // A rescan renumbered the library: the preset is found again by its place.
            result = storage->findPresetId(expected, id);
            if (result.isError()) {
                postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
                return;
            }
            current->setDatabaseId(id);
        }

        // The folder has no row, for example because the favourites tree leaves it out, so there
        // is no list to point at. What remains is to report a difference: the event is posted if
        // the stored preset cannot be loaded or its digest differs. The initial preset is exempt.
        if (selected < 0) {
            if (current->getDatabaseId() != PresetManagerModel::kInitPresetId) {
                std::unique_ptr<Preset> stored = model->loadPreset(storedId);
                if (!stored || stored->parameterDigest() != current->parameterDigest()) {
                    OnPresetParameterChangedEvent changed(-1, 0.0f);
                    panel->postEvent(&changed);
                }
            }
            return;
        }
        // This refers into rows, so nothing before its last use below may rebuild the tree.
        const FolderItem& folder = rows[static_cast<std::size_t>(selected)];
        TableItem loaded;
        loaded.id = id;
        loaded.name = expected.name;
        loaded.type = expected.type;
        loaded.dirId = model->selectedFolder.id;
        loaded.factory = factory;
        // The preset was not found in the library. It keeps its name and folder in the model but
        // has no index, is reported as changed, and the browse list is left alone.
        if (id == -1) {
            model->loadedPreset = loaded;
            model->loadedIndex = -1;
            OnPresetParameterChangedEvent changed(-1, 0.0f);
            panel->postEvent(&changed);
            panel->setFolderButtonMask(folderMask(folder), true, false);
            return;
        }
        loaded.selected = true;
        loaded.loaded = true;
        // Must be worked out before loadedPreset is overwritten on the next line, or the two
        // folder ids would always match. With the old preset in folder 12 and folder 15 selected,
        // the browse list is replaced by the panel's rows.
        const bool otherList = model->loadedPreset.dirId != model->selectedFolder.id || model->browseList.empty();
        model->loadedPreset = loaded;
        if (otherList) {
            model->browseList = panel->presetRows;
            PresetsToBrowseListChangedEvent published(&model->browseList);
            panel->postEvent(&published);
        }
        panel->setFolderButtonMask(folderMask(folder), true, false);
        LeftRowSelectedEvent show(folder.id, panel->currentLeftTab(), nullptr, nullptr, true);
        panel->postEvent(&show);
        // Settled a second time because the browse list may have been replaced since the first
        // call.
        panel->settleLoadedIndex();
        return;
    }

    // Without an id in the reference, and with no library preset loaded in the model, the sound is
    // compared with the default values. Only a real difference is reported as a change; otherwise
    // just the folder buttons are updated.
    if (model->loadedPreset.id < 1) {
        Config* config = panel->getConfig();
        if (config && differsFromDefault(*current, *config)) {
            OnPresetParameterChangedEvent changed(-1, 0.0f);
            panel->postEvent(&changed);
        } else {
            panel->setFolderButtonMask(folderMask(model->selectedFolder), true, false);
        }
    }
    panel->settleLoadedIndex();
}

} // namespace orvik
