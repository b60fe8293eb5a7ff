#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orvik {

// The outcome of a credential-store operation.
struct CredentialResult {
    enum Kind : int32_t { Success = 0, Error = 1, NotFound = 2, SecretTooLong = 10 };
    int32_t kind = Success;
    std::string message;
    int32_t code = 0; // the system's error code; -1 for an error of the wrapper itself
};

// Generic credentials under the target package + "." + service + "/" + user, kept by the
// platform's owner-only store. The secret is never logged, shown or put into a message.
class CredentialStore {
public:
    static constexpr std::size_t kMaxSecretBytes = 2560;

    // nullopt when a part is not valid UTF-8 (the result then says why).
    static std::optional<std::string> makeTargetName(const std::string& package, const std::string& service,
                                                     const std::string& user, CredentialResult& result);
    static void storeSecret(const std::string& package, const std::string& service, const std::string& user,
                            const std::string& secret, CredentialResult& result);
    static std::string loadSecret(const std::string& package, const std::string& service, const std::string& user,
                                  CredentialResult& result);
    static void deleteSecret(const std::string& package, const std::string& service, const std::string& user,
                             CredentialResult& result);
};

// The user's service ID ("" when none) and the kind of the read's result.
std::pair<std::string, int32_t> loadAIId();
// Stores a non-empty ID, deletes the entry for an empty one; returns the result's kind.
int32_t storeAIId(const std::string& id);
// The display form of an ID: beyond 10 characters, its first 4, seven asterisks and its last 4.
std::string maskAIId(const std::string& id);
// The login name of the current user; "" when it cannot be read.
std::string currentUserName();

} // namespace orvik
