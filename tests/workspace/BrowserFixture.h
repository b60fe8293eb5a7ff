#pragma once

#include "core/Config.h"
#include "core/events/EventBus.h"
#include "core/events/IEventProcessor.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "support/TestFolders.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvik::test {

// What one OnPresetLoadedEvent carried, copied during the post.
struct LoadedRecord {
    std::string name;
    int32_t databaseId = 0;
    int32_t listIndex = 0;
    int32_t listCount = 0;
    bool historyFlag = false;
    std::thread::id thread;
};

// Every preset of a database as (id, name), ordered by name.
std::vector<std::pair<int32_t, std::string>> presetsOf(const std::string& database);

class LoadedRecorder : public IEventProcessor {
public:
    int process(IEvent* event) override;
    std::vector<LoadedRecord> seen;
};

// A model that counts the files it reads.
class CountingModel : public PresetManagerModel {
public:
    using PresetManagerModel::PresetManagerModel;
    std::optional<kit::Bytes> readFileBytes(const std::string& path) override {
        reads.push_back(path);
        return PresetManagerModel::readFileBytes(path);
    }
    std::vector<std::string> reads;
};

// A user library in the default workspace folder of a private application-data folder,
// with a configured bank, the settings, the database, a host state and a browser model
// on one event bus, as the core wires them.
class BrowserFixture : public ::testing::Test {
protected:
    BrowserFixture();
    ~BrowserFixture() override;

    std::filesystem::path library() const { return std::filesystem::path(config.workspaceDir); }
    // Indexes the library written so far and makes the model.
    void openWorkspace();
    int32_t presetId(const std::string& name) const;
    int32_t folderId(const std::string& path) const;
    // A browsed list of the named presets, as the preset list would set it.
    std::vector<TableItem> listOf(const std::vector<std::string>& names) const;
    // Writes a real older single-preset file / bank file made by the bank's writers.
    // The preset file sets one parameter; the value it stored is returned.
    float writeOlderPreset(const std::filesystem::path& file, const std::string& name, int index, float value);
    void writeOlderBank(const std::filesystem::path& file, const std::vector<std::string>& names);

    ScopedKnownFolders folders;
    std::unique_ptr<Bank> bank;
    Config config;
    MetadataStorage storage;
    EventBus bus;
    Chunk chunk;
    LoadedRecorder recorder;
    std::unique_ptr<CountingModel> model;
};

} // namespace orvik::test
