#pragma once

#include <cstdint>
#include <string>

namespace orvik {

class Bank;
struct PresetReference;

// Result of every operation that touches the workspace database: an SQLite result
// code and the message shown to the user. 0, 100 and 101 (OK, ROW, DONE) succeed.
struct StorageResult {
    int32_t code = 0;
    std::string message;

    bool isOk() const { return code == 0 || code == 100 || code == 101; }
    bool isError() const { return !isOk(); }
    static StorageResult fromCode(int32_t code);
};

// The workspace database of one instance.
//
// This build keeps the storage closed: setWorkspace remembers the folders and the
// bank but opens no database, every query reports that the index cannot be opened,
// and the workspace has no identity. The core and the host state run unchanged
// against it.
class MetadataStorage {
public:
    // SQLite's "cannot open" code, reported while the storage is closed.
    static constexpr int32_t kCannotOpen = 14;

    MetadataStorage() = default;
    MetadataStorage(const MetadataStorage&) = delete;
    MetadataStorage& operator=(const MetadataStorage&) = delete;
    virtual ~MetadataStorage();

    virtual std::string getWorkspaceUuid() const { return workspaceUuid; }
    virtual bool isOpen() const { return open; }
    // Binds the object to a workspace; false while no database can be prepared.
    virtual bool setWorkspace(Bank* bank, const std::string& userFolder, const std::string& factoryFolder);
    // One preset by id, as a reference.
    virtual StorageResult getPreset(int32_t id, PresetReference& out);

    const std::string& getUserFolder() const { return userFolder; }
    const std::string& getFactoryFolder() const { return factoryFolder; }

private:
    std::string userFolder;
    std::string factoryFolder;
    bool open = false;
    std::string workspaceUuid;
    std::string databasePath;
    Bank* bank = nullptr;
};

} // namespace orvik
