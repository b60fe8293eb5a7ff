// The browser state inside the host state ("preset_manager"): selections, filters,
// history flags, the loaded preset and the ids of the browsed list. Everything is a
// workspace database id, so the host state reads it back only into the workspace it
// was written from, and keeps a selection only while the database still has it.
// Restoring loads no preset; it only announces the restored browsed list.

#include "workspace/PresetManagerModel.h"

#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/kit/CkJsonArray.h"
#include "platform/kit/CkJsonObject.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"

#include <list>

namespace orvik {

namespace {

// A member that is absent or null takes the default.
bool present(const kit::CkJsonObject& state, std::string_view path) {
    return state.HasMember(path) && !state.IsNullOf(path);
}

int32_t intOr(const kit::CkJsonObject& state, std::string_view path, int32_t fallback) {
    return present(state, path) ? state.IntOf(path) : fallback;
}

bool boolOr(const kit::CkJsonObject& state, std::string_view path, bool fallback) {
    return present(state, path) ? state.BoolOf(path) : fallback;
}

std::string textOr(const kit::CkJsonObject& state, std::string_view path, const std::string& fallback) {
    return present(state, path) ? state.StringOf(path) : fallback;
}

TableItem tableItemOf(const PresetReference& record) {
    TableItem item;
    item.id = record.id;
    item.name = record.name;
    item.type = record.type;
    item.favourite = record.favourite;
    item.dirId = record.dirId;
    item.factory = record.factory;
    return item;
}

void readSelection(const kit::CkJsonObject& element, MetadataSelection& selection) {
    MetadataValueItem& value = selection.value;
    value.id = intOr(element, "m_id", -1);
    value.type = intOr(element, "m_type", -1);
    value.value = textOr(element, "m_name", "");
    value.label = value.value + MetadataValueItem::countText(value.count);
    MetadataFolderItem& folder = selection.folder;
    folder.metadataId = intOr(element, "md_id", -1);
    folder.dirId = intOr(element, "md_dir_id", -1);
    folder.type = intOr(element, "md_type", -1);
    folder.isFactory = boolOr(element, "md_is_factory", false);
}

} // namespace

void PresetManagerModel::saveBrowserState(kit::CkJsonObject& state) {
    state.AppendString("filter", filterText);
    state.AppendBool("fav_only", favOnly);
    state.UpdateInt("sel_folder.id", selectedFolder.id);
    state.UpdateString("sel_folder.label", selectedFolder.name);
    state.UpdateInt("sel_folder.index", currentTab);
    state.AppendBool("from_history", fromHistory);
    state.AppendBool("show_history", showHistory);
    state.UpdateInt("sel_preset.index", loadedIndex);
    state.UpdateInt("sel_preset.id", loadedPreset.id);
    state.UpdateInt("sel_preset.type", loadedPreset.type);
    state.UpdateString("sel_preset.name", loadedPreset.name);
    state.UpdateInt("sel_preset.dir_id", loadedPreset.dirId);
    for (int i = 0; i < 2; ++i) {
        const MetadataSelection& selection = metadataSelections[static_cast<std::size_t>(i)];
        state.put_I(i);
        state.UpdateInt("metadata[i].m_id", selection.value.id);
        state.UpdateInt("metadata[i].m_type", selection.value.type);
        state.UpdateString("metadata[i].m_name", selection.value.value);
        state.UpdateInt("metadata[i].md_id", selection.folder.metadataId);
        state.UpdateInt("metadata[i].md_dir_id", selection.folder.dirId);
        state.UpdateInt("metadata[i].md_type", selection.folder.type);
        state.UpdateBool("metadata[i].md_is_factory", selection.folder.isFactory);
    }
    state.UpdateNewArray("presets");
    for (std::size_t i = 0; i < browseList.size() && i < kMaxSavedPresets; ++i) {
        state.put_I(static_cast<int>(i));
        state.UpdateInt("presets[i]", browseList[i].id);
    }
}

void PresetManagerModel::loadBrowserState(kit::CkJsonObject& state) {
    filterText = textOr(state, "filter", "");
    favOnly = boolOr(state, "fav_only", false);

    // The folder is kept only while the database still has it under the saved name.
    const int32_t folderId = intOr(state, "sel_folder.id", -1);
    const std::string folderLabel = textOr(state, "sel_folder.label", "");
    if (folderId >= 0 && storage != nullptr) {
        FolderRow row;
        if (storage->getFolder(folderId, row).isOk() && row.id == folderId) {
            // The label is written without a bank file's extension, so it is compared so.
            FolderItem folder = FolderItem::fromRow(row, false);
            if (folder.name == folderLabel)
                selectedFolder = std::move(folder);
        }
    }

    currentTab = intOr(state, "sel_folder.index", 0);
    fromHistory = boolOr(state, "from_history", false);
    showHistory = boolOr(state, "show_history", false);
    loadedIndex = intOr(state, "sel_preset.index", -1);

    const int32_t presetId = intOr(state, "sel_preset.id", -1);
    const int32_t presetType = intOr(state, "sel_preset.type", -1);
    const std::string presetName = textOr(state, "sel_preset.name", "");
    const int32_t presetFolder = intOr(state, "sel_preset.dir_id", -1);
    if (presetId >= 0 && storage != nullptr) {
        PresetReference record;
        if (storage->getPreset(presetId, record).isOk() && record.id == presetId && record.type == presetType &&
            record.name == presetName && record.dirId == presetFolder)
            loadedPreset = tableItemOf(record);
    }

    if (auto elements = state.ArrayOf("metadata")) {
        for (int i = 0; i < 2 && i < elements->Size(); ++i) {
            MetadataSelection& selection = metadataSelections[static_cast<std::size_t>(i)];
            if (auto element = elements->ObjectAt(i))
                readSelection(*element, selection);
            else
                readSelection(kit::CkJsonObject(), selection);
        }
    }

    browseList.clear();
    if (auto saved = state.ArrayOf("presets"); saved && storage != nullptr) {
        std::vector<int32_t> ids;
        for (int i = 0; i < saved->Size() && ids.size() < kMaxSavedPresets; ++i)
            ids.push_back(saved->IntAt(i));
        // One record per id that still exists, in the saved order.
        std::list<PresetReference> records;
        storage->getPresetsByIds(ids, records, false);
        for (const PresetReference& record : records)
            browseList.push_back(tableItemOf(record));
    }
    // A position the restored list does not have would step from nowhere.
    if (loadedIndex < -1 || loadedIndex >= static_cast<int32_t>(browseList.size()))
        loadedIndex = -1;
    // Host program lists name their programs after the browsed list; the restored one
    // is what host program changes now select from.
    if (bus != nullptr) {
        PresetsToBrowseListChangedEvent changed(&browseList);
        bus->post(&changed);
    }
}

} // namespace orvik
