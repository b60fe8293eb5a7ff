/*
 * Turns the preset files met on a folder walk into entries of an archive. process splits each path
 * into its parts and picks one of three virtual conversions by extension; the two subclasses
 * differ in what they write, patches or older presets. Sounds that need decoding or re-encoding go
 * through one working bank, made on first use and refreshed from the instance's bank before each
 * use. A file that cannot be read adds no entry, and the walk goes on.
 */
#include "presets/PresetFileConverters.h"

#include "core/PathUtils.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/CkZip.h"
#include "presets/Bank.h"
#include "presets/LegacyPresetFiles.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"
#include "presets/ScratchBank.h"
#include "presets/VoredavPatch.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

namespace {

constexpr char kJsonPreset[] = ".opf2";
constexpr char kBank[] = ".obf";
constexpr char kLegacyPreset[] = ".opf";
constexpr char kPatch[] = ".voredav";

// The older preset blob of the bytes, or nothing when they are not an older preset.
std::optional<kit::Bytes> legacyPresetBytes(PresetManagerModel& model, const std::string& path) {
    auto bytes = model.readFileBytes(path);
    if (!bytes || !legacy::presetBlobProblem(bytes->data(), static_cast<int>(bytes->size())).empty())
        return std::nullopt;
    return bytes;
}

} // namespace

PresetFileConverter::PresetFileConverter(kit::CkZip& zip, std::string root, Bank& instanceBank,
                                         PresetManagerModel& browserModel)
    : archive(zip), rootFolder(std::move(root)), bank(instanceBank), model(browserModel) {}

PresetFileConverter::~PresetFileConverter() = default;

// The working bank is built once and then shared by all files of the walk. The copy is made on
// every call, so a conversion starts from the instance's current values and not from what the file
// before it left behind.
Bank& PresetFileConverter::freshWorkingBank() {
    if (!workingBank)
        workingBank = makeScratchBank(bank);
    workingBank->copyCurrentValues(bank);
    return *workingBank;
}

// Returns -1 whether the item was converted, skipped or unreadable, so the caller learns nothing
// of the outcome here.
int32_t PresetFileConverter::process(const std::string& path, bool isDirectory) {
    if (isDirectory)
        return -1;
    kit::CkFileAccess paths;
    paths.put_Utf8(true);
    // For "Bass/Deep.opf" the folder is "Bass/" and the base is "Deep"; the conversions join them
    // and add their own extension, which keeps the folder layout in the archive.
    const Source source{rootFolder + "/" + path, paths.GetDirectoryName(path), paths.GetFileNameWithoutExtension(path)};
    const std::string extension = paths.GetExtension(path);
    if (extension == kJsonPreset)
        convertJsonPreset(source);
    else if (extension == kBank)
        convertBank(source);
    else if (extension == kLegacyPreset)
        convertLegacyPreset(source);
    return -1;
}

void ConvertToVoredavFileOp::convertJsonPreset(const Source& source) {
    std::string error;
    // The error text is dropped: a file that cannot be read just leaves no entry.
    const auto preset = model.readJsonPresetFile(source.fullPath, bank, error);
    if (!preset)
        return;
    std::string text;
    exportVoredav(*preset, bank, text);
    archive.AppendString2(normalizePath(source.folder + source.base + kPatch), text, "utf-8");
}

void ConvertToVoredavFileOp::convertBank(const Source& source) {
    Bank& working = freshWorkingBank();
    if (!working.loadBankFile(source.fullPath.c_str(), false))
        return;
    std::string text;
    for (int i = 0; i < Bank::kPresetCount; ++i) {
        text.clear();
        // The working bank only supplies the preset; exportVoredav still gets the instance's bank.
        const Preset& preset = *working.preset(i);
        exportVoredav(preset, bank, text);
        // The third slot of "Bass/Set.obf", named "Soft Pad", becomes "Bass/Set.obf/3. Soft
        // Pad.voredav". The slot number keeps presets of the same name apart.
        const std::string entry = source.folder + source.base + kBank + "/" + std::to_string(i + 1) + ". " +
                                  makeSafeFileName(preset.getName()) + kPatch;
        archive.AppendString2(normalizePath(entry), text, "utf-8");
    }
}

void ConvertToVoredavFileOp::convertLegacyPreset(const Source& source) {
    const auto bytes = legacyPresetBytes(model, source.fullPath);
    if (!bytes)
        return;
    Bank& working = freshWorkingBank();
    if (!working.readPresetBlob(bytes->data(), static_cast<int>(bytes->size())))
        return;
    std::string text;
    // Index -1 lies outside the slots 0 to kPresetCount - 1 and stands for the current preset,
    // which readPresetBlob has just filled.
    exportVoredav(*working.preset(-1), bank, text);
    archive.AppendString2(normalizePath(source.folder + source.base + kPatch), text, "utf-8");
}

void ConvertToLegacyPresetFileOp::convertJsonPreset(const Source& source) {
    Bank& working = freshWorkingBank();
    std::string error;
    const auto preset = model.readJsonPresetFile(source.fullPath, bank, error);
    if (!preset)
        return;
    // writePresetBlob takes no preset but writes the current one, so the preset must be loaded
    // there first.
    working.loadIntoCurrent(*preset, false);
    std::size_t size = 0;
    const uint8_t* blob = working.writePresetBlob(&size, false);
    archive.AppendData(normalizePath(source.folder + source.base + kLegacyPreset), {blob, size});
}

void ConvertToLegacyPresetFileOp::convertBank(const Source& source) {
    Bank& working = freshWorkingBank();
    if (!working.loadBankFile(source.fullPath.c_str(), false))
        return;
    for (int i = 0; i < Bank::kPresetCount; ++i) {
        // Both the name and the blob below are taken from the current preset, so the slot has to
        // be selected before either is read.
        working.selectPreset(i);
        std::size_t size = 0;
        const std::string name = makeSafeFileName(working.currentPreset()->getName());
        const uint8_t* blob = working.writePresetBlob(&size, false);
        // Every bank's slots land at the top of the archive, numbered as in the bank.
        archive.AppendData(std::to_string(i + 1) + "." + name + kLegacyPreset, {blob, size});
    }
}

void ConvertToLegacyPresetFileOp::convertLegacyPreset(const Source& source) {
    const auto bytes = legacyPresetBytes(model, source.fullPath);
    if (!bytes)
        return;
    // The bytes have passed the blob check and are already in the target format, so no working
    // bank is needed.
    archive.AppendData(normalizePath(source.folder + source.base + kLegacyPreset), *bytes);
}

} // namespace orvik
