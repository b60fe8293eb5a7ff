// The preset browser's export of a library folder or bank to one file.

#include "presets/PresetTransfer.h"

#include "core/Constants.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/CkZip.h"
#include "presets/Bank.h"
#include "presets/FileOps.h"
#include "presets/Preset.h"
#include "presets/PresetFileConverters.h"
#include "presets/SafeFileName.h"
#include "presets/ScratchBank.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

#include <list>

namespace orvik {

namespace {

// Posted when the source path cannot be resolved, when files cannot be added to a workspace
// archive, and when the finished archive cannot be written.
const std::string kExportFailed = std::string(errorPrefix) + "Failed to export presets.";

// The 128 slots of a bank file as older preset entries "n.name.opf"; false when the bank
// cannot be read.
bool appendBankSlots(Bank& instance, const std::string& bankPath, kit::CkZip& archive) {
    // The file is loaded into a scratch bank so that the presets of the instance passed in are not
    // replaced. A failed load returns before any entry has been added.
    const auto scratch = makeScratchBank(instance);
    if (!scratch->loadBankFile(bankPath.c_str(), false))
        return false;
    for (int i = 0; i < Bank::kPresetCount; ++i) {
        // Selecting comes first, because both the name and the blob are taken from the current
        // preset.
        scratch->selectPreset(i);
        const std::string name = makeSafeFileName(scratch->currentPreset()->getName());
        std::size_t size = 0;
        const uint8_t* blob = scratch->writePresetBlob(&size, false);
        // The slot number, counted from 1, keeps entries apart when presets share a name: two
        // slots called "Bass" become "1.Bass.opf" and "2.Bass.opf". The blob sits in the bank's
        // own buffer, so it is handed over before the next slot is written.
        archive.AppendData(std::to_string(i + 1) + "." + name + legacyPresetFileExtension, {blob, size});
    }
    return true;
}

} // namespace

// Asks for an output file, then branches on the target. The bank target is finished completely in
// its own block and returns before a zip is set up; the other targets fill one archive, which is
// written at the very end. Cancelling the file dialog ends the export without a message.
void PresetTransfer::exportSelection(int target) {
    // Relies on these two being the lowest and highest targets. A new one placed between them
    // passes this test and ends up in the last two branches unless it gets its own.
    if (target < kWorkspaceArchive || target > kLegacyBank)
        return;
    const FolderItem item = model.selectedFolder;
    FileOpsUi::SelectorRequest request;
    request.style = FileOpsUi::SelectorStyle::Save;
    request.title = "Select output file name and format";
    request.defaultName = item.name;
    request.types.push_back(exportType(target));
    request.defaultType = 0;
    const auto chosen = ui.chooseFiles(request);
    if (!chosen || chosen->empty())
        return;

    const std::string source = WorkspacePath(item.path, item.isFactory ? 1 : 0).absolutePath(config);
    if (source.empty()) {
        postMessage(kExportFailed);
        return;
    }
    const std::string extension = exportType(target).extension;
    const std::string outPath = exportPathWithExtension(chosen->front(), extension);
    kit::CkFileAccess files;

    if (target == kLegacyBank) {
        // A bank is already a file in the wanted format, so it is copied without being loaded.
        if (item.isBank) {
            if (!files.FileCopy(source, outPath, true))
                postMessage("Failed to export bank '" + item.path + "'");
            return;
        }
        const auto scratch = makeScratchBank(bank);
        std::list<PresetRow> rows;
        storage.getFolderPresets(rows, item.id, false, false, "");
        int slot = 0;
        for (const PresetRow& row : rows) {
            if (slot == Bank::kPresetCount)
                break;
            // The slot is used up before the preset is loaded, so a preset that fails to load
            // leaves a gap instead of moving the rest: if the third row fails, the fourth still
            // goes to index 3. Rows after the 128th are left out.
            const int index = slot++;
            const auto preset = model.loadPreset(row.id);
            if (!preset)
                continue;
            preset->setName(utf8Prefix(stripIndexPrefix(preset->name()), Preset::kNameLength));
            scratch->selectPreset(index);
            scratch->loadIntoCurrent(*preset, false);
        }
        if (!scratch->saveBankFile(outPath.c_str(), false))
            postMessage("Failed to export bank '" + files.GetFileNameWithoutExtension(source) + "'");
        return;
    }

    kit::CkZip archive;
    // 65001 is the UTF-8 code page, set before any entry is added so that names outside ASCII can
    // be stored.
    archive.put_OemCodePage(65001);
    archive.NewZip(outPath);
    const std::string folder = files.GetDirectoryName(source);
    const std::string fileName = files.GetFileName(source);
    if (target == kWorkspaceArchive) {
        bool appended = true;
        if (item.isBank) {
            appended = archive.AppendFiles(source, false);
        } else {
            // All three are tried, whatever the others gave.
            for (const char* extension : {bankFileExtension, legacyPresetFileExtension, presetFileExtension})
                appended = archive.AppendFiles(source + "/*" + extension, true) && appended;
        }
        // One failed call is enough to give up the export; returning here skips WriteZipAndClose.
        if (!appended) {
            postMessage(kExportFailed);
            return;
        }
    } else if (target == kLegacyPresetArchive) {
        if (item.isBank) {
            if (!appendBankSlots(bank, source, archive)) {
                postMessage("Failed to export presets from bank '" + item.path + "'");
                return;
            }
        } else {
            ConvertToLegacyPresetFileOp op(archive, source, bank, model);
            walkDirectory(source, op, true);
        }
    } else if (item.isBank) {
        // For a single bank the converter is given the containing folder and process gets the bare
        // file name; for a folder, the folder itself is the root and walkDirectory drives the
        // converter.
        ConvertToVoredavFileOp op(archive, folder, bank, model);
        op.process(fileName, false);
    } else {
        ConvertToVoredavFileOp op(archive, source, bank, model);
        walkDirectory(source, op, true);
    }
    if (!archive.WriteZipAndClose())
        postMessage(kExportFailed);
}

} // namespace orvik
