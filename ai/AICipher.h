#pragma once

#include "workspace/WorkspacePath.h"

#include <string>
#include <utility>

namespace orvik {

namespace kit {
class CkCrypt2;
}

// The key of the settings cache: upper-case hex SHA-256 of the machine id and the machine
// salt (of the fallback GUID alone when no machine id can be read), built on every use.
std::string machineKey();

// AES-256-CBC, PKCS#7, Base64 text, the shared IV, and the key text taken as ASCII bytes
// (its leading 32). Without a key text the payload key of the settings is used.
void setUpPayloadCipher(kit::CkCrypt2& crypt, const std::string* keyText = nullptr);

// The stored form of a job's output folder.
std::string encryptTaskPayload(const WorkspacePath& folder);
// The output folder of a stored job: ok only for a user-library path (":w:") that stays
// inside the library, since results are only ever written there. Anything else (text
// that does not decrypt, a factory path, a path with "..") gives an empty user path.
std::pair<WorkspacePath, bool> decryptTaskPayload(const std::string& payload);

// Upper-case hex SHA-256 of a text followed by the identity salt: the workspace and
// plug-in hashes of a generation request.
std::string identityDigest(const std::string& text);

} // namespace orvik
