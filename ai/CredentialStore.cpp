/*
 * Keeps the user's service ID in the platform's credential store. loadAIId and storeAIId call
 * CredentialStore, which builds the target name, calls the os layer and turns its code into a
 * CredentialResult through record. Reading, writing and deleting must use the same package,
 * service and user, or they reach different entries; the package is taken from the settings at
 * each call.
 */
#include "ai/CredentialStore.h"

#include "ai/AIServiceSettings.h"
#include "core/StringUtils.h"
#include "platform/os/Credentials.h"
#include "platform/os/System.h"

namespace orvik {

namespace {

constexpr char kService[] = "nn";

// Relies on toValidUtf8 leaving valid text unchanged, so that a difference means the text was not
// valid.
bool isUtf8(const std::string& text) { return toValidUtf8(text) == text; }

// The result of a platform call: success, not found, or an error with the system's text.
void record(int code, CredentialResult& result) {
    // Success resets the whole result, so a message or code left from an earlier call does not
    // survive.
    if (code == 0) {
        result = CredentialResult {};
        return;
    }
    result.kind = code == os::kCredentialNotFound ? CredentialResult::NotFound : CredentialResult::Error;
    result.message = os::systemErrorText(code);
    result.code = code;
}

} // namespace

// With "a", "b" and "c" the name is "a.b/c". On success the result is left untouched; record fills
// it after the platform call.
std::optional<std::string> CredentialStore::makeTargetName(const std::string& package, const std::string& service,
                                                           const std::string& user, CredentialResult& result) {
    if (!isUtf8(package) || !isUtf8(service) || !isUtf8(user)) {
        result.kind = CredentialResult::Error;
        result.message = "Failed to create credential target name.";
        result.code = -1;
        return std::nullopt;
    }
    return package + "." + service + "/" + user;
}

void CredentialStore::storeSecret(const std::string& package, const std::string& service, const std::string& user,
                                  const std::string& secret, CredentialResult& result) {
    const auto target = makeTargetName(package, service, user, result);
    if (!target)
        return;
    // The limit counts bytes, not characters, and a secret of exactly 2560 still fits.
    if (secret.size() > kMaxSecretBytes) {
        result.kind = CredentialResult::SecretTooLong;
        result.message = "Password too long.";
        result.code = -1;
        return;
    }
    record(os::writeGenericCredential(*target, user, secret), result);
}

std::string CredentialStore::loadSecret(const std::string& package, const std::string& service,
                                        const std::string& user, CredentialResult& result) {
    const auto target = makeTargetName(package, service, user, result);
    if (!target)
        return {};
    os::GenericCredential credential;
    const int code = os::readGenericCredential(*target, credential);
    record(code, result);
    return code == 0 ? credential.secret : std::string();
}

void CredentialStore::deleteSecret(const std::string& package, const std::string& service, const std::string& user,
                                   CredentialResult& result) {
    const auto target = makeTargetName(package, service, user, result);
    if (!target)
        return;
    record(os::deleteGenericCredential(*target), result);
}

std::pair<std::string, int32_t> loadAIId() {
    CredentialResult result;
    std::string id =
        CredentialStore::loadSecret(aiServiceSettings().bundleIdentifier, kService, currentUserName(), result);
    return {std::move(id), result.kind};
}

int32_t storeAIId(const std::string& id) {
    CredentialResult result;
    const std::string package = aiServiceSettings().bundleIdentifier;
    // Clearing an ID when none is stored can return NotFound, which a caller may have to tell from
    // a real error.
    if (id.empty())
        CredentialStore::deleteSecret(package, kService, currentUserName(), result);
    else
        CredentialStore::storeSecret(package, kService, currentUserName(), id, result);
    return result.kind;
}

// The number of asterisks is fixed and does not tell the length: "abcdefghijk" becomes
// "abcd*******hijk".
std::string maskAIId(const std::string& id) {
    if (id.size() <= 10)
        return id;
    return id.substr(0, 4) + "*******" + id.substr(id.size() - 4);
}

std::string currentUserName() { return os::userName(); }

} // namespace orvik
