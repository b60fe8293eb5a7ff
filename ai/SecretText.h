#pragma once

#include <openssl/crypto.h>

#include <string>

namespace orvik {

// Overwrites a text that held a secret (a service ID) before it is emptied, so the bytes
// do not linger in freed memory.
inline void wipeSecret(std::string& text) {
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace orvik
