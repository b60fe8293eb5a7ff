/*
 * Derives the hashes the AI client uses and turns a job's output folder into encrypted text and
 * back. Both payload directions set up a fresh cipher from the same settings, so a stored folder
 * stays readable only while the payload key and IV stay unchanged. Reading back ends in a path
 * check, and callers must test the returned flag before using the path.
 */
#include "ai/AICipher.h"

#include "ai/AIServiceSettings.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkTar.h"
#include "platform/os/System.h"

namespace orvik {

std::string machineKey() {
    const AIServiceSettings settings = aiServiceSettings();
    const std::string id = os::machineId();
    return kit::sha256Hex(id.empty() ? settings.fallbackMachineGuid : id + settings.machineSalt);
}

void setUpPayloadCipher(kit::CkCrypt2& crypt, const std::string* keyText) {
    const AIServiceSettings settings = aiServiceSettings();
    crypt.put_CryptAlgorithm("aes");
    crypt.put_CipherMode("cbc");
    crypt.put_KeyLength(256);
    crypt.put_Charset("utf-8");
    crypt.put_EncodingMode("base64");
    crypt.SetEncodedIV(settings.payloadIv, "hex");
    // The text is taken character by character, not decoded: of a 64-digit hex hash, the first 32
    // digits become the 32 key bytes.
    crypt.SetEncodedKey(keyText != nullptr ? *keyText : settings.payloadKey, "ascii");
}

std::string encryptTaskPayload(const WorkspacePath& folder) {
    kit::CkCrypt2 crypt;
    setUpPayloadCipher(crypt);
    return crypt.EncryptStringENC(folder.toText());
}

std::pair<WorkspacePath, bool> decryptTaskPayload(const std::string& payload) {
    kit::CkCrypt2 crypt;
    setUpPayloadCipher(crypt);
    const std::string plain = crypt.DecryptStringENC(payload);
    WorkspacePath folder;
    if (!crypt.get_LastMethodSuccess() || !folder.fromText(plain) || folder.isFactory())
        return {WorkspacePath(), false};
    // "a//b/./c" reads as "a/b/c"; absolute paths, ".." and NUL bytes are refused.
    const auto clean = kit::safeRelativePath(folder.getPath());
    if (!clean)
        return {WorkspacePath(), false};
    // Rebuilt from the cleaned text, so callers get the normalised path and not the stored
    // spelling.
    return {WorkspacePath(*clean, 0), true};
}

std::string identityDigest(const std::string& text) {
    return kit::sha256Hex(text + aiServiceSettings().identitySalt);
}

} // namespace orvik
