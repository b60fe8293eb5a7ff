#pragma once

#include <cstdint>
#include <string>

namespace orvik {

// Result of every operation that touches the workspace database: an SQLite result
// code and the message shown to the user. 0, 100 and 101 (OK, ROW, DONE) succeed.
struct StorageResult {
    int32_t code = 0;
    std::string message;

    bool isOk() const { return code == 0 || code == 100 || code == 101; }
    bool isError() const { return !isOk(); }
    // Busy and locked name the other instance; any other failure asks for a rescan.
    static StorageResult fromCode(int32_t code);
};

} // namespace orvik
