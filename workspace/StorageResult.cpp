/*
 * Turns an SQLite result code into a result whose message stays empty on success.
 */
#include "workspace/StorageResult.h"

namespace orvik {

StorageResult StorageResult::fromCode(int32_t code) {
    StorageResult r;
    r.code = code;
    if (r.isOk())
        return r;
    // SQLITE_BUSY and SQLITE_LOCKED.
    if (code == 5 || code == 6)
        r.message = "Workspace is locked by another Orvik. Please try later.";
    else
        r.message = "Workspace index file error (" + std::to_string(code) + "). Please rescan workspace.";
    return r;
}

} // namespace orvik
