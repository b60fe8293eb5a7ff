/*
 * Holds the parts that the browser's import and export share: the file types offered in the
 * selector, the writing of a preset as JSON, messages to the user, and library updates after files
 * were added. The members are borrowed references, so the objects behind them must outlive the
 * transfer. Two free functions at the end tidy names, one removing a slot number and one settling
 * the extension of an export path.
 */
#include "presets/PresetTransfer.h"

#include "core/StringUtils.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"

#include <cctype>

namespace orvik {

PresetTransfer::PresetTransfer(Bank& instanceBank, Config& settings, MetadataStorage& library,
                               PresetManagerModel& browserModel, IEventBus& eventBus, FileOpsUi& fileUi)
    : bank(instanceBank), config(settings), storage(library), model(browserModel), bus(eventBus), ui(fileUi) {}

PresetTransfer::~PresetTransfer() = default;

// The order is shared with kKinds and with the numbers in exportType, so a new or moved entry must
// be changed there as well. An index out of range gives the first type.
const FileExtension& PresetTransfer::importType(int index) {
    static const FileExtension types[kImportTypeCount] = {
        {"Orvik workspace folder archive (*.owzip)", "owzip", "", "owzip"},
        {"Orvik Preset (*.opf2)", "opf2", "", "opf2"},
        {"Orvik Legacy Bank (*.obf)", "obf", "", "obf"},
        {"Orvik Legacy Preset (*.opf)", "opf", "", "opf"},
        {"Quennel Patch (*.voredav)", "voredav", "", "voredav"},
        {"Quennel Patches Archive (*.voredav.zip)", "voredav.zip", "", "zip"},
        {"Orvik Legacy Presets Archive (*.opf.zip)", "opf.zip", "", "zip"},
    };
    return types[index < 0 || index >= kImportTypeCount ? 0 : index];
}

const FileExtension& PresetTransfer::exportType(int target) {
    // Workspace archive, patch archive, older preset archive, older bank.
    static constexpr int kTypeOfTarget[4] = {0, 5, 6, 2};
    // Target 1 gives type 5, the patch archive; a target outside 0 to 3 falls back to the
    // workspace archive.
    return importType(kTypeOfTarget[target < 0 || target > 3 ? 0 : target]);
}

bool PresetTransfer::writePresetJson(const Preset& preset) {
    return writeJsonPresetFileWithFavorite(preset.getPath(), preset, bank);
}

void PresetTransfer::postMessage(const std::string& text) {
    // The event borrows the text; it lives until the post returns.
    ShowMessageOkDialogEvent event(text.c_str(), 0, "", nullptr);
    bus.post(&event);
}

void PresetTransfer::expandFolder(const std::string&) {}

void PresetTransfer::startRescan() { storage.reindex(true, true, ""); }

void PresetTransfer::refreshCounters(NewFileIndexer& indexer) { indexer.updateAllCounts(); }

// "12. Soft Pad" gives "Soft Pad". Digits without a dot right after them belong to the name, so
// "808 Kick" stays whole, and "7." is kept because nothing would be left of it.
std::string stripIndexPrefix(const std::string& name) {
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    if (digits > 0 && digits < name.size() && name[digits] == '.') {
        std::string rest = trim(std::string_view(name).substr(digits + 1));
        if (!rest.empty())
            return rest;
    }
    return trim(name);
}

std::string exportPathWithExtension(std::string path, const std::string& extension) {
    // Removes the extension together with the character before it, as often as it occurs, so that
    // it is not doubled: "Set.obf.obf" with "obf" shrinks to "Set" and is returned as "Set.obf".
    while (!extension.empty() && path.size() > extension.size() && endsWith(path, extension))
        path.resize(path.size() - extension.size() - 1);
    // Drops a zip ending left from another archive type: "Set.zip" exported as "obf" becomes
    // "Set.obf".
    while (path.size() >= 4 && endsWith(path, "zip"))
        path.resize(path.size() - 4);
    return path + "." + extension;
}

} // namespace orvik
