#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orvik {

class Bank;
class Preset;

// What the workspace scan reads of a preset file: the name, favourite flag, author
// and tags of a preset, through the preset's own readers. The scan never interprets
// the file formats itself; tests hand it a reader of their own.
class PresetFileReader {
public:
    virtual ~PresetFileReader() = default;

    // A JSON preset file: a new preset named after the file (name, favourite flag,
    // author and tags read), or null when the file is missing or not a JSON preset.
    virtual std::unique_ptr<Preset> readJsonPreset(const std::string& absolutePath, Bank* bank) = 0;
    // An older single-preset file image; null when the image is not accepted.
    virtual std::unique_ptr<Preset> readLegacyPreset(const unsigned char* data, int length, Bank* bank) = 0;
    // An older bank file: calls visit for each of its 128 entries in order; false
    // (and no visit) when the file cannot be read.
    virtual bool readBank(const std::string& absolutePath, Bank* bank,
                          const std::function<void(int index, Preset& entry)>& visit) = 0;

    // The reader the workspace uses unless told otherwise.
    static PresetFileReader& standard();
};

// The standard reader: older files through a temporary `Bank` holding the instance
// bank's defaults; JSON preset files through the preset package's metadata reader,
// which accepts the files the preset loader accepts but reads only the describing
// members (the hundreds of parameter values, which the index never uses, are checked
// and passed over: a scan of a large library is then several times quicker).
class StandardPresetFileReader : public PresetFileReader {
public:
    std::unique_ptr<Preset> readJsonPreset(const std::string& absolutePath, Bank* bank) override;
    std::unique_ptr<Preset> readLegacyPreset(const unsigned char* data, int length, Bank* bank) override;
    bool readBank(const std::string& absolutePath, Bank* bank,
                  const std::function<void(int index, Preset& entry)>& visit) override;
};

} // namespace orvik
