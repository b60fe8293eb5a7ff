#include "workspace/MetadataStorage.h"

#include "presets/PresetReference.h"

namespace orvik {

StorageResult StorageResult::fromCode(int32_t code) {
    StorageResult r;
    r.code = code;
    if (r.isOk())
        return r;
    if (code == 5 || code == 6)
        r.message = "Workspace is locked by another Orvik. Please try later.";
    else
        r.message = "Workspace index file error (" + std::to_string(code) + "). Please rescan workspace.";
    return r;
}

MetadataStorage::~MetadataStorage() = default;

bool MetadataStorage::setWorkspace(Bank* workspaceBank, const std::string& user, const std::string& factory) {
    bank = workspaceBank;
    userFolder = user;
    factoryFolder = factory;
    databasePath = userFolder + "/" + "workspace.db";
    return false;
}

StorageResult MetadataStorage::getPreset(int32_t /*id*/, PresetReference& /*out*/) {
    return StorageResult::fromCode(kCannotOpen);
}

} // namespace orvik
