#pragma once

#include "core/Config.h"
#include "core/events/EventBus.h"
#include "core/events/IEventProcessor.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetTransfer.h"
#include "support/TestFolders.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedUi.h"

namespace orvik::test {

// The texts of the message dialogs posted on a bus.
class MessageRecorder : public IEventProcessor {
public:
    int process(IEvent* event) override;
    std::vector<std::string> texts;
};

// One user library with its settings, index, browser model and import/export, on the
// fixture's bank, bus and scripted user.
class Library {
public:
    Library(Bank& bank, IEventBus& bus, FileOpsUi& ui, std::filesystem::path root, std::filesystem::path factory);
    ~Library();

    // Indexes what is on disk (a full scan) and makes the model and the transfer.
    void open();
    // Makes the folder (or bank) at the library-relative path the browser's selection.
    void select(const std::string& relativePath);
    int32_t folderId(const std::string& relativePath) const;
    // Every indexed preset as the browser loads it, by "folder/file" (bank entries
    // "folder/bank.obf#slot").
    std::map<std::string, std::unique_ptr<Preset>> presets();
    int64_t presetRows() const;

    std::filesystem::path root;
    Config config;
    MetadataStorage storage;
    std::unique_ptr<PresetManagerModel> model;
    std::unique_ptr<PresetTransfer> transfer;

private:
    Bank& bank;
    IEventBus& bus;
    FileOpsUi& ui;
    std::filesystem::path factory;
};

// Two libraries in a private application-data folder: "user" with the files a test
// writes, "fresh" to import into.
class LibraryFixture : public ::testing::Test {
protected:
    LibraryFixture();
    ~LibraryFixture() override;

    // A JSON preset file holding a portable sound; the preset as written.
    std::unique_ptr<Preset> writeJsonPreset(const std::filesystem::path& file, uint32_t seed);
    // An older preset file holding a portable sound named name.
    void writeOlderPreset(const std::filesystem::path& file, const std::string& name, uint32_t seed);
    // An older bank whose first slots are named (and sound portable), the rest init.
    void writeOlderBank(const std::filesystem::path& file, const std::vector<std::string>& names, uint32_t seed);

    ScopedKnownFolders folders;
    std::unique_ptr<Bank> bank;
    EventBus bus;
    MessageRecorder messages;
    ScriptedUi ui;
    std::filesystem::path exports;
    Library user;
    Library fresh;
};

} // namespace orvik::test
