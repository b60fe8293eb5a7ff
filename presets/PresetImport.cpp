// The preset browser's import of chosen files into the selected library folder.

#include "presets/PresetTransfer.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/CkXml.h"
#include "platform/kit/CkZip.h"
#include "presets/Bank.h"
#include "presets/FileOps.h"
#include "presets/Preset.h"
#include "presets/PresetFileCheck.h"
#include "presets/SafeFileName.h"
#include "presets/ScratchBank.h"
#include "presets/VoredavPatch.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

#include <optional>
#include <vector>

namespace orvik {

namespace {

// The three archive kinds are unpacked into a folder of their own, the others give presets
// directly, and None ends the import.
enum class ImportKind { WorkspaceArchive, JsonPreset, Bank, LegacyPreset, Patch, PatchArchive, LegacyArchive, None };

struct KindSuffix {
    ImportKind kind;
    const char* suffix;
};

// The kinds in the order of the selector's types; recognised by how the path ends (the
// suffixes exclude each other).
const KindSuffix kKinds[PresetTransfer::kImportTypeCount] = {
    {ImportKind::WorkspaceArchive, workspaceArchiveExtension}, {ImportKind::JsonPreset, presetFileExtension},
    {ImportKind::Bank, bankFileExtension},                     {ImportKind::LegacyPreset, legacyPresetFileExtension},
    {ImportKind::Patch, patchFileExtension},                   {ImportKind::PatchArchive, patchArchiveExtension},
    {ImportKind::LegacyArchive, presetArchiveExtension},
};

// Looks at the end of the whole path, case included; a path that ends in none of the suffixes
// yields None.
ImportKind kindOf(const std::string& path) {
    for (const KindSuffix& k : kKinds)
        if (endsWith(path, k.suffix))
            return k.kind;
    return ImportKind::None;
}

bool isArchive(ImportKind kind) {
    return kind == ImportKind::WorkspaceArchive || kind == ImportKind::PatchArchive ||
           kind == ImportKind::LegacyArchive;
}

// Cuts at the last dot only: "a.b.c" gives "a.b", ".x" gives an empty text, and a name without a
// dot comes back unchanged.
std::string withoutLastExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The file name up to its first ".", made safe to be a file or folder name.
std::string baseNameOf(const std::string& path) {
    const std::string fileName = kit::fileNameOf(path);
    std::string base = withoutLastExtension(fileName);
    // Each round drops one more part: "Lead.v2.opf" is "Lead.v2" on entry and leaves the loop as
    // "Lead".
    while (!base.empty() && base.find('.') != std::string::npos)
        base = withoutLastExtension(base);
    // A name that starts with a dot is eaten up by the loop: ".hidden.opf" ends empty, so only its
    // last extension is dropped and ".hidden" is used.
    if (base.empty() || base == ".")
        base = withoutLastExtension(fileName);
    return makeSafeFileName(base);
}

// An empty folder gives the bare name, without a leading slash.
std::string joinRelative(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

const std::string kFailedImport = "Failed import presets into selected directory";

} // namespace

// One run of importFiles: the target folder, the indexer, and what happened so far.
class PresetTransfer::ImportRun {
public:
    ImportRun(PresetTransfer& owner, std::string folder, std::string relative)
        : owner(owner), target(std::move(folder)), targetRelative(std::move(relative)),
          indexer(owner.storage.createFileIndexer(owner.config.workspaceDir, 0)) {
        files.put_Utf8(true);
    }
    // The indexer is let go here, so it happens however the run ends. Copying is forbidden below
    // because two copies would both call forget on the same indexer.
    ~ImportRun() { indexer->forget(); }
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // False when the import must end (its message is posted).
    bool importFile(const std::string& path);
    void finish();

private:
    // Returns false so that a caller can post the message and end the import in one return
    // statement.
    bool fail(const std::string& message) {
        owner.postMessage(message);
        return false;
    }
    // Adds the tag the library guesses from the preset's name, if any.
    void addGuessedTag(Preset& preset) {
        // The guess is added behind the tags the preset already has; an empty guess leaves them as
        // they are.
        if (const std::string tag = indexer->guessTag(preset.name()); !tag.empty()) {
            std::vector<std::string> tags = preset.getTags();
            tags.push_back(tag);
            preset.setTags(tags);
        }
    }
    // Names the preset after its file, gives it the guessed tag and writes it at path.
    bool writeConverted(Preset& preset, const std::string& path, const std::string& fileName);
    bool importLegacyPreset(const std::string& path, const std::string& base);
    bool importBank(const std::string& path, const std::string& base);
    bool importPatch(const std::string& path, const std::string& destination);
    bool importArchive(ImportKind kind, const std::string& path, const std::string& folder);
    // The number of presets written, or nullopt when the import must end (error says why).
    std::optional<int> importPatchEntries(kit::CkZip& archive, const std::string& folder,
                                          std::vector<kit::CkZip::PassedOver>& passedOver, std::string& error);
    // Says once what an archive did not bring in, and why; also that it brought nothing.
    void reportPassedOver(const std::string& archiveName, int imported,
                          const std::vector<kit::CkZip::PassedOver>& passedOver);

    PresetTransfer& owner;
    // The absolute path of the chosen folder, used for reading and writing files.
    std::string target;
    // The same folder as the library names it, used for the index and for expanding it in the
    // browser.
    std::string targetRelative;
    NewFileIndexer* indexer;
    kit::CkFileAccess files;
    // Set once an archive has brought something in. Archive contents are not indexed file by file,
    // so finish must then reindex the library.
    bool rescan = false;
};

// Finds the kind, settles a free destination, and hands the file to the import for its kind. JSON
// presets, and older files when conversion is switched off, are copied as they are.
bool PresetTransfer::ImportRun::importFile(const std::string& path) {
    const ImportKind kind = kindOf(path);
    if (kind == ImportKind::None)
        return fail(kFailedImport);
    const std::string base = baseNameOf(path);
    // This is the extension of what will be written, not of what is read: none for an archive,
    // which becomes a folder, and that of a JSON preset for a patch, so "Lead.voredav" is imported
    // as "Lead.opf2". Other files keep their own.
    const std::string extension = isArchive(kind) ? std::string()
                                  : kind == ImportKind::Patch ? std::string(presetFileExtension)
                                                              : files.GetExtension(path);
    std::string destination;
    std::string fileName;
    if (!makeUniqueFilePath(target, base, extension, destination, fileName))
        return fail(kFailedImport);
    // Built from fileName, the name that was settled on, which can differ from base when that name
    // is already taken.
    const std::string relative = joinRelative(targetRelative, fileName);

    if (isArchive(kind))
        return importArchive(kind, path, destination);
    // importPatch reports failure without a message, so it is posted here; the other import
    // methods post their own.
    if (kind == ImportKind::Patch)
        return importPatch(path, destination) || fail(kFailedImport);

    // Loaded again right before convertLegacyOnImport is read, so the choice follows the stored
    // setting.
    owner.config.load(false);
    // Archives and patches have returned by now, so only banks and older presets can be converted
    // here. They choose a new destination themselves, since the one above carries the old
    // extension.
    if (kind != ImportKind::JsonPreset && owner.config.convertLegacyOnImport != 0)
        return kind == ImportKind::Bank ? importBank(path, base) : importLegacyPreset(path, base);
    files.DirAutoCreate(target);
    if (!files.FileCopy(path, destination, true))
        return fail(kFailedImport);
    // The second argument tells a file (false) from a folder (true).
    indexer->indexFile(relative, false);
    return true;
}

bool PresetTransfer::ImportRun::writeConverted(Preset& preset, const std::string& path, const std::string& fileName) {
    // The preset takes the name of its file, so a number added to make the file unique shows in
    // the preset too: "Lead 2.opf2" is named "Lead 2". The name is limited to kNameLength.
    preset.setName(utf8Prefix(withoutLastExtension(fileName), Preset::kNameLength));
    // writePresetJson has no path argument and writes to the preset's own path, so this must come
    // before it.
    preset.setPath(path);
    // The guess is made from the name, so the name has to be set first.
    preset.setTag(indexer->guessTag(preset.name()));
    return owner.writePresetJson(preset);
}

bool PresetTransfer::ImportRun::importLegacyPreset(const std::string& path, const std::string& base) {
    const auto bytes = owner.model.readFileBytes(path);
    if (!bytes)
        return true;
    const std::string failed = "Failed import preset " + base + " into selected directory";
    // The blob is decoded in a scratch bank, so the sound being played in the instance's bank is
    // not replaced by the import.
    const auto scratch = makeScratchBank(owner.bank);
    // A file that is not an older preset would come in as the init sound under its name.
    if (!scratch->readPresetBlob(bytes->data(), static_cast<int>(bytes->size())))
        return fail(failed);
    // A copy, so the new name, path and tag are not set on the scratch bank's own preset.
    Preset preset(*scratch->currentPreset());
    std::string destination;
    std::string fileName;
    if (!makeUniqueFilePath(target, base, presetFileExtension, destination, fileName))
        return fail(failed);
    if (!writeConverted(preset, destination, fileName))
        return fail(failed);
    indexer->indexFile(targetRelative + "/" + fileName, false);
    return true;
}

// Splits a bank into one JSON preset per slot, in a folder named after the bank. The folder name
// is not made unique; the names of the files within it are, so presets already there are not
// overwritten.
bool PresetTransfer::ImportRun::importBank(const std::string& path, const std::string& base) {
    const std::string failed = "Failed import bank " + base + " into selected directory";
    const auto scratch = makeScratchBank(owner.bank);
    if (!scratch->loadBankFile(path.c_str(), false))
        return fail(failed);
    const std::string folder = target + "/" + base;
    const std::string folderRelative = targetRelative + "/" + base;
    if (!files.DirAutoCreate(folder))
        return fail(failed);
    // The folder is indexed before the presets inside it, and the expandable flags are brought up
    // to date once it is known.
    indexer->indexFile(folderRelative, true);
    owner.storage.updateExpandableFlags();
    // A failing slot ends the import, but what was written before it stays: if the 40th slot
    // fails, the 39 presets before it remain on disk and in the index.
    for (int i = 0; i < Bank::kPresetCount; ++i) {
        Preset& preset = *scratch->preset(i);
        std::string destination;
        std::string fileName;
        if (!makeUniqueFilePath(folder, makeSafeFileName(preset.getName()), presetFileExtension, destination,
                                fileName) ||
            !writeConverted(preset, destination, fileName))
            return fail(failed);
        indexer->indexFile(folderRelative + "/" + fileName, false);
    }
    return true;
}

// The destination comes from importFile, already unique and with the extension of a JSON preset.
// False means that nothing was indexed, and the message is left to the caller.
bool PresetTransfer::ImportRun::importPatch(const std::string& path, const std::string& destination) {
    Preset preset;
    if (!importVoredavFile(path, preset, owner.bank))
        return false;
    addGuessedTag(preset);
    preset.setPath(destination);
    if (!owner.writePresetJson(preset))
        return false;
    indexer->indexFile(joinRelative(targetRelative, kit::fileNameOf(destination)), false);
    return true;
}

// Patch archives are converted entry by entry, while the other two archive kinds are unpacked as
// they are, limited to preset files. Both ways fill passedOver, which is reported to the user at
// the end.
bool PresetTransfer::ImportRun::importArchive(ImportKind kind, const std::string& path, const std::string& folder) {
    kit::CkZip archive;
    // An archive that cannot be opened gives two messages: first the detail, then the general
    // failure.
    if (!archive.OpenZip(path)) {
        owner.postMessage(std::string(errorPrefix) + "Invalid archive file (" + archive.LastErrorText() + ")");
        return fail(kFailedImport);
    }
    const std::string archiveName = kit::fileNameOf(path);
    std::vector<kit::CkZip::PassedOver> passedOver;
    int imported = 0;
    if (kind == ImportKind::PatchArchive) {
        std::string error;
        const auto patches = importPatchEntries(archive, folder, passedOver, error);
        // The count of presets written is lost when the import ends early. The 1 passed below only
        // selects the wording "Some entries ... were not imported" instead of "Nothing was
        // imported".
        if (!patches) {
            // What was passed over before is said as well, then why the import ends.
            if (!passedOver.empty())
                reportPassedOver(archiveName, 1, passedOver);
            return fail(error);
        }
        imported = *patches;
    } else {
        // Only presets come in, each as large as its reader takes and readable by it:
        // anything else in the archive is passed over, and said so, instead of filling
        // the library with files it never shows.
        const auto presetsOnly = [](const std::string& entry, std::uint64_t size) {
            kit::CkZip::EntryRule rule;
            // The limit also serves as the test of the name, since 0 means that the entry is of no
            // preset kind.
            rule.maxSize = maxPresetFileSize(entry);
            if (rule.maxSize == 0) {
                rule.reason = "not a preset file";
            } else if (size > rule.maxSize) {
                rule.reason = presetFileTooLarge(entry);
            } else {
                rule.unpack = true;
                // The entry name is captured by value, because the check can run after this
                // function has returned its rule. It sees the unpacked bytes, so a well-named file
                // with unreadable content is refused too.
                rule.check = [entry](std::string_view bytes) { return presetFileProblem(entry, bytes); };
            }
            return rule;
        };
        // A negative result means that unpacking failed; otherwise it is the number of files
        // brought in.
        imported = archive.Unzip(folder, presetsOnly, &passedOver);
        if (imported < 0)
            return fail(std::string(errorPrefix) + "Failed to import workspace file (" + archive.LastErrorText() + ")");
    }
    reportPassedOver(archiveName, imported, passedOver);
    if (imported > 0)
        rescan = true;
    return true;
}

// An entry that is unsuitable in itself is noted in passedOver and the loop goes on. A failure to
// unpack, to make a folder or to write a file ends the whole import with error set. Directory
// entries are skipped without a note.
std::optional<int> PresetTransfer::ImportRun::importPatchEntries(kit::CkZip& archive, const std::string& folder,
                                                                  std::vector<kit::CkZip::PassedOver>& passedOver,
                                                                  std::string& error) {
    // A patch is read as XML, so an entry may be as large as the XML reader accepts by default.
    const std::size_t maxPatch = kit::CkXml::kDefaultMaxXmlSize;
    archive.put_MaxEntrySize(maxPatch);
    const int count = archive.get_NumEntries();
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const auto entry = archive.GetEntryByIndex(i);
        if (!entry || entry->get_IsDirectory())
            continue;
        const std::string name = entry->get_FileName();
        // Entries that would name something outside the new folder are passed over.
        const auto entryPath = kit::safeArchivePath(name);
        if (!entryPath) {
            passedOver.push_back({name, "its name leads outside the folder"});
            continue;
        }
        if (!endsWith(*entryPath, patchFileExtension)) {
            passedOver.push_back({*entryPath, "not a patch file"});
            continue;
        }
        // Tests the length the entry declares, so an oversized one is listed and skipped before it
        // is unpacked, where a failure would end the import.
        if (entry->get_UncompressedLength() > maxPatch) {
            passedOver.push_back({*entryPath, "larger than a patch file can be (" +
                                                  std::to_string(maxPatch / (1024 * 1024)) + " MB)"});
            continue;
        }
        // Sub-folders of the archive are kept: "Bass/Deep.voredav" goes into "Bass" below the new
        // folder.
        const auto directory = joinLibraryPath(folder, kit::directoryNameOf(*entryPath));
        if (!directory) {
            passedOver.push_back({*entryPath, "its folder cannot be made in the library"});
            continue;
        }
        std::string text;
        if (!entry->UnzipToString(0, "utf-8", text)) {
            error = kFailedImport + " (" + archive.LastErrorText() + ")";
            return std::nullopt;
        }
        Preset preset;
        if (!importVoredavText(text, kit::fileNameWithoutExtensionOf(*entryPath), preset, owner.bank)) {
            passedOver.push_back({*entryPath, "not a readable patch"});
            continue;
        }
        addGuessedTag(preset);
        // The new folder and its sub-folders are made for the first preset that goes in.
        if (!files.DirAutoCreate(*directory)) {
            error = kFailedImport + " (the folder \"" + *directory + "\" cannot be created)";
            return std::nullopt;
        }
        std::string destination;
        std::string fileName;
        // The file is named after the preset, not after the entry, so two entries can ask for the
        // same name and the path must be made unique.
        if (!makeUniqueFilePath(*directory, makeSafeFileName(preset.name()), presetFileExtension, destination,
                                fileName)) {
            error = kFailedImport;
            return std::nullopt;
        }
        preset.setPath(destination);
        if (!owner.writePresetJson(preset)) {
            error = kFailedImport;
            return std::nullopt;
        }
        // Counted only after the file is written; entries passed over do not add to it.
        ++written;
    }
    return written;
}

void PresetTransfer::ImportRun::reportPassedOver(const std::string& archiveName, int imported,
                                                 const std::vector<kit::CkZip::PassedOver>& passedOver) {
    // A clean import stays silent. With nothing imported there is a message even if no entry was
    // passed over, for example for an empty archive.
    if (imported > 0 && passedOver.empty())
        return;
    std::string text = imported > 0 ? "Some entries of \"" + archiveName + "\" were not imported:"
                                    : "Nothing was imported from \"" + archiveName + "\": it holds no presets" +
                                          std::string(passedOver.empty() ? "." : " that can be imported:");
    // Keeps the message short: with 13 entries passed over, 10 are listed and the last line reads
    // "... and 3 more".
    constexpr std::size_t kListed = 10;
    for (std::size_t i = 0; i < passedOver.size() && i < kListed; ++i)
        text += "\n" + passedOver[i].path + ": " + passedOver[i].reason;
    if (passedOver.size() > kListed)
        text += "\n... and " + std::to_string(passedOver.size() - kListed) + " more";
    owner.postMessage(text);
}

// Files indexed one by one only need the counters refreshed; after an archive the whole library is
// reindexed instead.
void PresetTransfer::ImportRun::finish() {
    owner.expandFolder(std::string(userPathPrefix) + targetRelative);
    if (rescan)
        owner.startRescan();
    else
        owner.refreshCounters(*indexer);
}

void PresetTransfer::importFiles() {
    FileOpsUi::SelectorRequest request;
    request.style = FileOpsUi::SelectorStyle::Open;
    request.title = "Select files to import";
    request.multiple = true;
    // The types are added in index order, the same order as kKinds.
    for (int i = 0; i < kImportTypeCount; ++i)
        request.types.push_back(importType(i));
    // No answer and an empty choice both end the import without a message.
    const auto chosen = ui.chooseFiles(request);
    if (!chosen || chosen->empty())
        return;

    // The factory library is read-only; only user folders take imports.
    const FolderItem folder = model.selectedFolder;
    // A factory folder gives an empty target, so it is refused by the same test as a folder whose
    // path cannot be resolved.
    const std::string target = folder.isFactory ? std::string() : WorkspacePath(folder.path, 0).absolutePath(config);
    if (target.empty()) {
        postMessage(kFailedImport);
        return;
    }
    ImportRun run(*this, target, folder.path);
    // The first file that returns false stops the loop, and the files chosen after it are not
    // tried.
    for (const std::string& path : *chosen)
        if (!run.importFile(path))
            break;
    // Whatever came in before a failure is shown and indexed as well.
    run.finish();
}

} // namespace orvik
