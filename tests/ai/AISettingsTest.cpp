/*
 * Checks what the AI part keeps on disk and how it derives its keys: the stored service ID, the
 * encrypted settings cache, the encrypted job folders and the identity hashes. The tests work on
 * temporary known folders or on default service settings, put in place before the code under test
 * runs, because paths and keys are derived from them. Several expected values are computed again
 * here from the settings, so a change of salt, key or format has to be made on both sides.
 */
#include "ai/AI.h"
#include "ai/AICipher.h"
#include "ai/AILocalTime.h"
#include "ai/AIServiceSettings.h"
#include "ai/CredentialStore.h"
#include "ai/FakeAIService.h"
#include "core/Config.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/FileSystem.h"
#include "platform/os/Credentials.h"
#include "platform/os/Environment.h"
#include "platform/os/System.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cctype>
#include <ctime>
#include <fstream>

namespace orvik::test {

namespace {

TEST(AIIdTest, MaskShowsOnlyTheEndsOfLongIds) {
    // Ten characters are shown in full, eleven are masked. The middle is always seven asterisks,
    // so IDs of 11 and 20 characters both give 15 and the mask does not tell the length.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcd*******hijk"},
        {"0123456789abcdefghij", "0123*******ghij"},
    };
    for (const auto& [id, shown] : cases)
        EXPECT_EQ(maskAIId(id), shown) << id;
}

TEST(AIIdTest, StoreLoadAndDeleteTheServiceId) {
    // Has to come first, so that the ID is written to the temporary folders and not to the user's
    // own store.
    ScopedKnownFolders folders;
    EXPECT_EQ(loadAIId(), std::make_pair(std::string(), int32_t {CredentialResult::NotFound}));
    ASSERT_EQ(storeAIId("acct-7_X"), CredentialResult::Success);
    EXPECT_EQ(loadAIId(), std::make_pair(std::string("acct-7_X"), int32_t {CredentialResult::Success}));

    // Owner-only: the file 0600 inside a 0700 folder.
    const std::string store = os::credentialStorePath();
    struct stat info {};
    ASSERT_EQ(stat(store.c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(store.substr(0, store.rfind('/')).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Too long: refused, the stored ID stays.
    EXPECT_EQ(storeAIId(std::string(2561, 'x')), CredentialResult::SecretTooLong);
    EXPECT_EQ(loadAIId().first, "acct-7_X");
    // 2560 characters is the longest secret accepted; the 2561 above is one too many.
    EXPECT_EQ(storeAIId(std::string(2560, 'y')), CredentialResult::Success);
    EXPECT_EQ(loadAIId().first, std::string(2560, 'y'));

    // Empty: the entry goes.
    EXPECT_EQ(storeAIId(""), CredentialResult::Success);
    EXPECT_EQ(loadAIId(), std::make_pair(std::string(), int32_t {CredentialResult::NotFound}));
    // The entry is already gone, so a second delete reports NotFound and not Success.
    EXPECT_EQ(storeAIId(""), CredentialResult::NotFound);
}

TEST(AIIdTest, CredentialResultsCarryTheirTexts) {
    ScopedKnownFolders folders;
    // One object serves all three calls, so each call has to overwrite what the one before left in
    // it.
    CredentialResult result;
    CredentialStore::storeSecret("pkg", "nn", "user", std::string(2561, 'x'), result);
    EXPECT_EQ(result.kind, CredentialResult::SecretTooLong);
    EXPECT_EQ(result.message, "Password too long.");
    EXPECT_EQ(result.code, -1);
    CredentialStore::loadSecret("pkg", "nn", "user", result);
    EXPECT_EQ(result.kind, CredentialResult::NotFound);
    EXPECT_EQ(result.code, os::kCredentialNotFound);
    // These two bytes are not valid UTF-8, so no target name can be built from the user name. The
    // last check makes sure that the error text does not carry the secret.
    CredentialStore::storeSecret("pkg", "nn", std::string("\xff\xfe", 2), "secret", result);
    EXPECT_EQ(result.kind, CredentialResult::Error);
    EXPECT_EQ(result.message, "Failed to create credential target name.");
    EXPECT_EQ(result.message.find("secret"), std::string::npos);
}

// The settings cache: encrypted with the machine key, refreshed after two days, and
// deleted when it does not decrypt (a file from another machine).
class AISettingsCacheTest : public ::testing::Test {
protected:
    // The order of the members matters: Config works out its path when it is constructed, so the
    // folders and settings must be in place before it.
    ScopedKnownFolders folders;
    ScopedServiceSettings scoped {AIServiceSettings::defaults()};
    Config config;
};

TEST_F(AISettingsCacheTest, LivesUnderTheLocalApplicationData) {
    // rfind() with position 0 looks at the start only, which makes this a "starts with" test.
    EXPECT_EQ(config.aiSettingsPath.rfind((folders.localAppData() / "Caches/Tolvar/Orvik/").string(), 0), 0u);
    EXPECT_TRUE(kit::folderExists((folders.localAppData() / "Caches/Tolvar/Orvik").string()));
}

TEST_F(AISettingsCacheTest, RoundTripAndFailures) {
    // No file has been written yet; a missing cache reads as an empty JSON object, not as an
    // error.
    EXPECT_EQ(config.readAISettings(), "{}");
    const std::string text = R"({"classic":{"models":["m1","m2"]},"note":"größer"})";
    config.writeAISettings(text);
    const auto stored = kit::readTextFile(config.aiSettingsPath);
    ASSERT_TRUE(stored);
    // The stored text must not show the plain content, and it has to be a single line.
    EXPECT_EQ(stored->find("classic"), std::string::npos);
    EXPECT_EQ(stored->find('\n'), std::string::npos);
    EXPECT_EQ(config.readAISettings(), text);

    // The same file read with another machine's key.
    AIServiceSettings other = AIServiceSettings::defaults();
    // Where the machine has an ID, machineKey() hashes it together with this salt, so another salt
    // gives another key.
    other.machineSalt = "AnotherMachine!!";
    setAIServiceSettings(other);
    EXPECT_EQ(config.readAISettings(), "{}");
    EXPECT_FALSE(kit::fileExists(config.aiSettingsPath));

    // Damaged, and larger than the reader reads: either way the file goes.
    for (const std::string& damaged : {std::string(""), std::string("not base64 at all!"),
                                       std::string(4u * 1024u * 1024u + 1u, 'A')}) {
        ASSERT_TRUE(kit::writeFileAtomic(config.aiSettingsPath, std::string_view(damaged)));
        EXPECT_EQ(config.readAISettings(), "{}");
        // The empty file is the exception: it reads as "{}" like the others but stays on disk.
        EXPECT_EQ(kit::fileExists(config.aiSettingsPath), damaged.empty()) << damaged.size();
    }
}

TEST_F(AISettingsCacheTest, RefreshIsDueTwoDaysAfterWriting) {
    // Taken before the call, with a second reading after it, so the check holds even if the clock
    // moves on in between. A missing file counts as due one day ago, which makes a refresh
    // overdue.
    const int64_t before = localUnixTimeNow();
    const int64_t missing = config.aiSettingsRefreshTime();
    EXPECT_GE(missing, before - 86400);
    EXPECT_LE(missing, localUnixTimeNow() - 86400);

    config.writeAISettings("{}");
    const int64_t written = 1700000000;
    // Sets the file's modification time to a known value, so the two days can be checked without
    // waiting: local time of 1700000000 plus 172800 seconds.
    utimbuf times {written, written};
    ASSERT_EQ(utime(config.aiSettingsPath.c_str(), &times), 0);
    EXPECT_EQ(config.aiSettingsRefreshTime(), localUnixTime(written) + 2 * 86400);
}

// Without LOCALAPPDATA (and no other cache folder) the cache lives under APPDATA.
TEST(AISettingsPathTest, FallsBackToApplicationData) {
    ScopedKnownFolders folders;
    const char* names[] = {"LOCALAPPDATA", "XDG_CACHE_HOME", "HOME"};
    std::string saved[3];
    // Tells a variable that was unset from one that was set but empty; only those that existed are
    // put back.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        had[i] = os::hasEnvironment(names[i]);
        saved[i] = os::getEnvironment(names[i]);
        os::unsetEnvironment(names[i]);
    }
    std::string path;
    {
        // Built while the variables are missing, since the path is chosen in the constructor. The
        // path is copied out so that the environment can be restored before the checks.
        Config config;
        path = config.aiSettingsPath;
    }
    for (int i = 0; i < 3; ++i)
        if (had[i])
            os::setEnvironment(names[i], saved[i]);
    EXPECT_EQ(path.rfind((folders.appData() / "Caches/Tolvar/Orvik/").string(), 0), 0u);
    EXPECT_EQ(path.size() - path.rfind('/') - 1, 36u); // 32 hexadecimal digits and ".dat"
}

// For a refused payload the path must be empty, as it is compared in both cases.
struct PayloadCase {
    std::string plain;
    bool ok;
    std::string path;
};

// Stored job folders: only user-library paths that stay inside the library.
TEST(AIPayloadTest, DecryptsOnlyUserLibraryPaths) {
    ScopedServiceSettings scoped {AIServiceSettings::defaults()};
    kit::CkCrypt2 crypt;
    setUpPayloadCipher(crypt);
    // Empty and "." parts are dropped, so "AI//./Run1/" becomes "AI/Run1", and a leading slash
    // goes too. The ".." rows, the other prefix and the missing prefix are refused. The explicit
    // length 6 keeps the zero byte inside the text; without it the string would end at "a" and be
    // accepted.
    const PayloadCase cases[] = {
        {":w:AI/Run1", true, "AI/Run1"},
        {":w:AI//./Run1/", true, "AI/Run1"},
        {":w:", true, ""},
        {":w:/abs/path", true, "abs/path"},
        {":f:Bass", false, ""},
        {":w:AI/../../etc", false, ""},
        {":w:..", false, ""},
        {std::string(":w:a\0b", 6), false, ""},
        {"AI/Run1", false, ""},
        {"", false, ""},
    };
    for (const PayloadCase& c : cases) {
        // Encrypted with the right key, so decryption succeeds and only the path rules decide the
        // result.
        const auto [folder, ok] = decryptTaskPayload(crypt.EncryptStringENC(c.plain));
        EXPECT_EQ(ok, c.ok) << c.plain;
        EXPECT_EQ(folder.getPath(), c.path) << c.plain;
        EXPECT_FALSE(folder.isFactory());
    }
    // Covers text that is not base64, base64 that gives three bytes and so no full 16-byte AES
    // block, and nothing at all.
    for (const std::string& garbage : {std::string("not base64!"), std::string("QUJD"), std::string()})
        EXPECT_FALSE(decryptTaskPayload(garbage).second) << garbage;
}

// The stored form is AES-256-CBC under the leading 32 bytes of the payload key text.
TEST(AIPayloadTest, StoredFormUsesThePayloadKey) {
    ScopedServiceSettings scoped {AIServiceSettings::defaults()};
    const AIServiceSettings settings = AIServiceSettings::defaults();
    const std::string stored = encryptTaskPayload(WorkspacePath("AI/Run1", 0));
    const auto cipher = kit::base64Decode(stored);
    ASSERT_TRUE(cipher);
    kit::Bytes iv;
    // The first 32 hexadecimal digits give the 16 bytes of the IV, two digits at a time.
    for (std::size_t i = 0; i < 32; i += 2)
        iv.push_back(static_cast<uint8_t>(std::stoi(settings.payloadIv.substr(i, 2), nullptr, 16)));
    // Unlike the IV, the key is not decoded from hexadecimal: its first 32 characters are used as
    // bytes directly.
    const auto plain = kit::aesCbcDecrypt(kit::asBytes(std::string_view(settings.payloadKey).substr(0, 32)), iv, *cipher);
    ASSERT_TRUE(plain);
    EXPECT_EQ(kit::asText(*plain), ":w:AI/Run1");
    EXPECT_EQ(decryptTaskPayload(stored).first.getPath(), "AI/Run1");
}

TEST(AIIdentityTest, HashesAreSaltedUpperCaseDigests) {
    ScopedServiceSettings scoped {AIServiceSettings::defaults()};
    const std::string salt = AIServiceSettings::defaults().identitySalt;
    std::string user = os::userName();
    for (char& c : user)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    AI client;
    // An empty user name is replaced by "_" before the salt is added, so there is still something
    // to hash.
    EXPECT_EQ(client.identityHash(), kit::sha256Hex((user.empty() ? "_" : user) + salt));
    EXPECT_EQ(identityDigest("Workspace-UUID"), kit::sha256Hex("Workspace-UUID" + salt));
    EXPECT_EQ(identityDigest("x").size(), 64u);
    EXPECT_EQ(identityDigest("x").find_first_not_of("0123456789ABCDEF"), std::string::npos);

    const std::string id = os::machineId();
    // The salt is added only to a real machine ID; the fallback value is hashed alone.
    EXPECT_EQ(machineKey(), kit::sha256Hex(id.empty() ? AIServiceSettings::defaults().fallbackMachineGuid
                                                      : id + AIServiceSettings::defaults().machineSalt));
}

} // namespace

} // namespace orvik::test
