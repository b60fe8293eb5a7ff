#pragma once

#include "support/TestFolders.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetFileReader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

void writeText(const std::filesystem::path& file, const std::string& text);

// A JSON preset file as the preset writer makes it (parameters left out: the
// workspace reads only the describing members).
void writeJsonPreset(const std::filesystem::path& file, const std::string& author = "",
                     const std::vector<std::string>& tags = {}, bool favourite = false);

// Older preset and bank files in a stand-in form that LegacyStandInReader reads:
// the workspace only needs the names the preset readers give it.
void writeLegacyPreset(const std::filesystem::path& file, const std::string& name);
void writeLegacyBank(const std::filesystem::path& file, const std::vector<std::string>& names);

// Reads JSON presets as the standard reader does and the older stand-in files above.
class LegacyStandInReader : public StandardPresetFileReader {
public:
    std::unique_ptr<Preset> readLegacyPreset(const unsigned char* data, int length, Bank* bank) override;
    bool readBank(const std::string& absolutePath, Bank* bank,
                  const std::function<void(int index, Preset& entry)>& visit) override;
};

// How long the fixture's storages wait for another's lock before they answer busy.
inline constexpr int kTestBusyTimeoutMs = 100;

// A user library and a factory library in a temporary folder, with storages on them.
class TestWorkspace {
public:
    TestWorkspace();
    std::filesystem::path user() const { return temp.path() / "user"; }
    std::filesystem::path factory() const { return temp.path() / "factory"; }
    std::string databasePath() const { return (user() / "workspace.db").string(); }

    // A new storage bound to this workspace (scanning it when the index needs it).
    std::unique_ptr<MetadataStorage> open();

    // First column of the first row of a query on the database; fallback without a row.
    int64_t number(const std::string& sql, int64_t fallback = -1) const;
    std::string text(const std::string& sql) const;
    void exec(const std::string& sql) const;
    // Row ids by path and library, and by preset name (-1 when missing).
    int32_t folderId(const std::string& path, int factory = 0) const;
    int32_t presetId(const std::string& name) const;

    LegacyStandInReader reader;

private:
    TempFolder temp;
};

} // namespace orvik::test
