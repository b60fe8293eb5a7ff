#include "ai/AICipher.h"
#include "ai/AILocalTime.h"
#include "core/Config.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/FileSystem.h"

#include <ctime>

namespace orvik {

namespace {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr std::size_t kMaxCacheBytes = 4u * 1024u * 1024u;

} // namespace

std::string Config::readAISettings() {
    if (aiSettingsPath.empty())
        return "{}";
    const auto text = kit::readTextFile(aiSettingsPath, kMaxCacheBytes);
    if (!text) {
        // Too large or unreadable: it would never be read, so it goes and is fetched anew.
        if (kit::pathExists(aiSettingsPath))
            kit::removeFile(aiSettingsPath);
        return "{}";
    }
    if (text->empty())
        return "{}";
    kit::CkCrypt2 crypt;
    const std::string key = machineKey();
    setUpPayloadCipher(crypt, &key);
    std::string plain = crypt.DecryptStringENC(*text);
    // A wrong key passes the padding check now and then: only a JSON object counts.
    kit::CkJsonObject check;
    if (!crypt.get_LastMethodSuccess() || !check.Load(plain)) {
        kit::removeFile(aiSettingsPath);
        return "{}";
    }
    return plain;
}

bool Config::writeAISettings(const std::string& text) {
    if (aiSettingsPath.empty())
        return false;
    // Only what readAISettings would take back is stored: a JSON object, in a file no
    // larger than it reads.
    kit::CkJsonObject check;
    if (text.size() > kMaxCacheBytes || !check.Load(text))
        return false;
    kit::CkCrypt2 crypt;
    const std::string key = machineKey();
    setUpPayloadCipher(crypt, &key);
    const std::string cipher = crypt.EncryptStringENC(text);
    if (!crypt.get_LastMethodSuccess() || cipher.size() > kMaxCacheBytes)
        return false;
    return kit::writeFileAtomic(aiSettingsPath, std::string_view(cipher));
}

int64_t Config::aiSettingsRefreshTime() {
    const int64_t written = aiSettingsPath.empty() ? -1 : kit::fileModifiedUnixTime(aiSettingsPath);
    if (written < 0)
        return localUnixTimeNow() - kDay;
    return localUnixTime(written) + 2 * kDay;
}

} // namespace orvik
