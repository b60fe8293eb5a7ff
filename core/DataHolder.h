#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

// A file type as the editor's file selectors offer it; the editor turns it into
// its toolkit's file extension.
struct FileExtension {
    std::string description;
    std::string extension;
    std::string mimeType;
    std::string uniformTypeIdentifier;
};

// Base of the file-backed data the editor's file operations open, save and import:
// it names its file types and folders and turns bytes into data and back.
class DataHolder {
public:
    // Capability bits read by the editor's file operations.
    static constexpr int kCanOpen = 2;
    static constexpr int kCanSave = 4;
    static constexpr int kCanImport = 16;

    // Files above this size are refused rather than read whole into memory.
    static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

    DataHolder() = default;
    DataHolder(const DataHolder&) = delete;
    DataHolder& operator=(const DataHolder&) = delete;

    virtual const FileExtension& openFileType() const { return fileType; }
    virtual const FileExtension& saveFileType() const { return fileType; }
    virtual int extraFileTypeCount() const { return 0; }
    virtual const FileExtension& extraFileType(int /*i*/) const { return fileType; }
    // Reads one chosen file's bytes (file `index` of `count` chosen, at `path`).
    virtual bool parse(const uint8_t* bytes, std::size_t length, int index, int count,
                       const std::string& path) = 0;
    // The bytes to write for a save to `path`; empty when there is nothing to save.
    virtual std::vector<uint8_t> serialize(const std::string& path) = 0;
    virtual std::string importFolder() const { return {}; }
    virtual std::string openTitle() const { return {}; }
    virtual std::string saveTitle() const { return {}; }
    virtual std::string defaultSaveName() const { return {}; }
    virtual std::string importTitle() const { return {}; }
    virtual bool allowsMultipleFiles() const { return true; }
    virtual int capabilities() const = 0;
    virtual ~DataHolder();
    // Reads the whole file and hands it to parse; false when it cannot be read.
    virtual bool loadFile(const std::string& path, int index, int count);

protected:
    FileExtension fileType;
};

} // namespace orvik
