#pragma once

#include "presets/FileOps.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class Bank;
class PresetManagerModel;

namespace kit {
class CkZip;
}

// Folder-walk operations that turn the preset files of a library folder into entries of an
// archive being built: JSON presets (".opf2"), older banks (".obf", 128 presets) and older
// presets (".opf"). Other files, files whose extension differs in case, folders and files
// that cannot be read are passed over without a word; the export writes the archive once
// the walk is over. Paths handed to process are relative to the root folder.
class PresetFileConverter : public FileItemOp {
public:
    // archive, bank (the instance's: key names and current values) and model (which reads
    // the files) are borrowed and must outlive the operation.
    PresetFileConverter(kit::CkZip& archive, std::string rootFolder, Bank& bank, PresetManagerModel& model);
    ~PresetFileConverter() override;

    int32_t process(const std::string& path, bool isDirectory) override;
    void finish() override {}
    void cancel() override {}
    void abort() override {}

protected:
    // One file, its full path, its folder part relative to the root ("" or ending in "/")
    // and its name without folder and extension.
    struct Source {
        std::string fullPath;
        std::string folder;
        std::string base;
    };
    virtual void convertJsonPreset(const Source& source) = 0;
    virtual void convertBank(const Source& source) = 0;
    virtual void convertLegacyPreset(const Source& source) = 0;

    // The working bank, its fill values refreshed from the instance's current values.
    Bank& freshWorkingBank();

    kit::CkZip& archive;
    std::string rootFolder;
    Bank& bank;
    PresetManagerModel& model;

private:
    std::unique_ptr<Bank> workingBank;
};

// Writes each preset as a sibling patch: "folder/base.voredav", and for a bank one entry
// per slot in a folder named like the bank file: "folder/base.obf/n. name.voredav".
class ConvertToVoredavFileOp : public PresetFileConverter {
public:
    using PresetFileConverter::PresetFileConverter;

protected:
    void convertJsonPreset(const Source& source) override;
    void convertBank(const Source& source) override;
    void convertLegacyPreset(const Source& source) override;
};

// Writes each preset as an older preset file: "folder/base.opf" (an older preset is copied
// as it is), and the slots of every bank at the top of the archive as "n.name.opf".
class ConvertToLegacyPresetFileOp : public PresetFileConverter {
public:
    using PresetFileConverter::PresetFileConverter;

protected:
    void convertJsonPreset(const Source& source) override;
    void convertBank(const Source& source) override;
    void convertLegacyPreset(const Source& source) override;
};

} // namespace orvik
