/*
 * Checks AES-CBC, gzip, tar reading and writing, and which HTTP requests are turned down, on
 * inputs built in memory or in a temporary folder. The free cipher, gzip and tar reading functions
 * answer a refusal with an empty result, while the crypt and HTTP objects return false, an empty
 * string or null, and their encrypt, decrypt and request calls also record the outcome in
 * get_LastMethodSuccess. Tar functions explain a refusal in an error string passed by the caller.
 */
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkHttp.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/CkTar.h"
#include "platform/kit/Codec.h"
#include "support/TarBuilder.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvik::kit {
namespace {

// Takes two digits per byte and expects an even count: "abc" would give ab and 0c. A pair that
// does not start with a hex digit makes stoi throw.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt), first block; PKCS#7 adds a padding block.
TEST(KitCipher, AesCbcMatchesTheStandardVector) {
    const Bytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = aesCbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cipher);
    // The 16 plain bytes already fill a block, so padding takes another: 16 + 16 = 32. The vector
    // has no padding, hence the comparison of the first half below.
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(aesCbcDecrypt(key, iv, *cipher), plain);
    // A key or IV one byte short is refused, not filled up.
    EXPECT_FALSE(aesCbcEncrypt(Bytes(31), iv, plain));
    EXPECT_FALSE(aesCbcEncrypt(key, Bytes(15), plain));
}

TEST(KitCipher, CryptObjectEncryptsTextToBase64AndBack) {
    CkCrypt2 crypt;
    crypt.put_CryptAlgorithm("aes");
    crypt.put_CipherMode("cbc");
    crypt.put_KeyLength(256);
    crypt.put_EncodingMode("base64");
    ASSERT_TRUE(crypt.SetEncodedIV("000102030405060708090A0B0C0D0E0F", "hex"));
    ASSERT_TRUE(crypt.SetEncodedKey(std::string(40, 'k'), "ascii")); // its leading 32 bytes count
    const std::string cipher = crypt.EncryptStringENC("größer");
    ASSERT_TRUE(crypt.get_LastMethodSuccess());
    EXPECT_EQ(cipher.find('\n'), std::string::npos);
    const auto raw = base64Decode(cipher);
    ASSERT_TRUE(raw);
    // Decrypting with the free function and exactly 32 letters shows that the object dropped the
    // other 8 and used the same IV and padding, which its own round trip could not prove.
    EXPECT_EQ(aesCbcDecrypt(asBytes(std::string(32, 'k')), fromHex("000102030405060708090a0b0c0d0e0f"), *raw),
              Bytes(asBytes("größer").begin(), asBytes("größer").end()));
    EXPECT_EQ(crypt.DecryptStringENC(cipher), "größer");
    EXPECT_TRUE(crypt.get_LastMethodSuccess());

    // An empty string could also be a valid plain text, so callers need the flag to recognise a
    // failure.
    EXPECT_EQ(crypt.DecryptStringENC("not base64!"), "");
    EXPECT_FALSE(crypt.get_LastMethodSuccess());
    EXPECT_FALSE(crypt.SetEncodedIV("00", "hex"));
    // The setter reports nothing here; the refused mode shows when encrypting.
    crypt.put_CipherMode("ecb");
    EXPECT_EQ(crypt.EncryptStringENC("x"), "");
    EXPECT_FALSE(crypt.get_LastMethodSuccess());
}

TEST(KitGzip, RoundTripMembersAndLimits) {
    const std::string text(5000, 'a');
    const auto packed = gzipCompress(asBytes(text));
    ASSERT_TRUE(packed);
    EXPECT_EQ((*packed)[0], 0x1f);
    EXPECT_EQ((*packed)[1], 0x8b);
    EXPECT_EQ(asText(*gunzip(*packed)), text);

    // Gzip allows several members in a row, so decoding must go on after the first: 5000 + 5000 =
    // 10000 bytes.
    Bytes twice = *packed;
    twice.insert(twice.end(), packed->begin(), packed->end());
    EXPECT_EQ(gunzip(twice)->size(), 10000u);

    Bytes trailing = *packed;
    trailing.push_back('x');
    EXPECT_FALSE(gunzip(trailing));
    // The last four bytes of a member hold the length of the plain data, so here the compressed
    // data is complete but its trailer is cut.
    EXPECT_FALSE(gunzip(Bytes(packed->begin(), packed->end() - 4)));
    // The limit is one byte below the 5000 the data unpacks to.
    EXPECT_FALSE(gunzip(*packed, 4999));
    EXPECT_FALSE(gunzip(asBytes("plain")));
}

// Builds an archive and reads it back. The archive is gone when this returns, so the files must
// hold their own bytes.
std::optional<std::vector<TarFile>> read(const std::vector<test::TarEntry>& entries, std::string& error,
                                         const TarLimits& limits = {}) {
    const std::string tar = test::buildTar(entries);
    return readTar(asBytes(tar), limits, error);
}

TEST(KitTar, ReadsFilesWithEveryNameForm) {
    // At 125 characters this does not fit the 100-byte name field of a tar header, so it travels
    // in an 'L' entry.
    const std::string longName = std::string(120, 'n') + ".opf2";
    std::string error;
    // The folder entry yields no file, and "./" and the double slash vanish from paths. The 'L'
    // and pax entries replace the name of the entry after them, so "ignored" and "short" must not
    // appear. The fifth field is a prefix put before the name, and type '\0' counts as a regular
    // file like '0'.
    const auto files = read({{"./a.opf2", '0', "A"},
                             {"dir/", '5'},
                             {"dir//b.opf2", '0', "BB"},
                             {"c.opf2", '0', "C", "", "deep/er"},
                             {"././@LongLink", 'L', longName + std::string(1, '\0')},
                             {"ignored", '0', "L"},
                             test::paxPathEntry("pax/named.opf2"),
                             {"short", '0', "P"},
                             {"empty.opf2", '\0', ""}},
                            error);
    ASSERT_TRUE(files) << error;
    std::vector<std::pair<std::string, std::string>> got;
    for (const TarFile& file : *files)
        got.emplace_back(file.path, asText(file.data));
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>> {{"a.opf2", "A"},
                                                                      {"dir/b.opf2", "BB"},
                                                                      {"deep/er/c.opf2", "C"},
                                                                      {longName, "L"},
                                                                      {"pax/named.opf2", "P"},
                                                                      {"empty.opf2", ""}}));
}

TEST(KitTar, RefusesTheWholeArchive) {
    struct Case {
        const char* name;
        std::vector<test::TarEntry> entries;
        TarLimits limits;
    };
    // Limits are entry count, bytes per file and total bytes. Their cases break one limit while
    // keeping the other two: 60 + 60 = 120 exceeds the total of 100, though either file alone
    // would pass.
    const Case cases[] = {
        {"parent", {{"a/../../b", '0', "x"}}, {}},
        {"absolute", {{"/etc/x", '0', "x"}}, {}},
        {"backslash", {{"a\\b", '0', "x"}}, {}},
        {"folderEscape", {{"../", '5'}}, {}},
        {"symlink", {{"s", '2', "", "/etc"}}, {}},
        {"hardlink", {{"h", '1', "", "x"}}, {}},
        {"character device", {{"c", '3'}}, {}},
        {"sparse", {{"s", 'S'}}, {}},
        {"nul in long name", {{"@", 'L', std::string("a\0b", 3)}, {"x", '0', "x"}}, {}},
        {"file and folder", {{"a", '0', "x"}, {"a/b", '0', "y"}}, {}},
        {"folder and file", {{"a", '5'}, {"a", '0', "y"}}, {}},
        {"entries", {{"a", '0'}, {"b", '0'}, {"c", '0'}}, {2, 100, 100}},
        {"file size", {{"a", '0', std::string(101, 'x')}}, {10, 100, 1000}},
        {"total size", {{"a", '0', std::string(60, 'x')}, {"b", '0', std::string(60, 'x')}}, {10, 100, 100}},
        {"checksum", {{"a", '0', "x", "", "", true}}, {}},
        {"long name without entry", {{"@", 'L', "name"}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier message from hiding a missing one.
        std::string error;
        EXPECT_FALSE(read(c.entries, error, c.limits)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    std::string truncated = test::buildTar({{"a", '0', std::string(600, 'x')}});
    // The header takes 512 bytes, so 188 of the 600 data bytes remain.
    truncated.resize(700);
    EXPECT_FALSE(readTar(asBytes(truncated), {}, error));
    EXPECT_TRUE(readTar({}, {}, error)); // nothing at all is an empty archive
}

// Files are created new under the folder, links on the way are not followed, and taken
// names get a number.
TEST(KitTar, WritesUnderTheFolderOnly) {
    test::TempFolder temp;
    namespace fs = std::filesystem;
    const fs::path root = temp.path() / "lib";
    fs::create_directories(root / "out");
    fs::create_directories(temp.path() / "elsewhere");
    // The link sits inside the target folder but leads out of the root, which makes any write
    // through it visible in "elsewhere".
    fs::create_directory_symlink(temp.path() / "elsewhere", root / "out" / "link");
    {
        std::ofstream(root / "out" / "a.opf2") << "old";
    }
    std::string error;
    ASSERT_TRUE(writeFilesUnder(root.string(), "out", {{"a.opf2", Bytes {'n'}}, {"x/y/b", Bytes {'b'}}}, error))
        << error;
    // Three bytes mean "old" is untouched; the new one-byte file got its number before the
    // extension.
    EXPECT_EQ(fs::file_size(root / "out" / "a.opf2"), 3u);
    EXPECT_EQ(fs::file_size(root / "out" / "a (1).opf2"), 1u);
    EXPECT_TRUE(fs::is_regular_file(root / "out" / "x" / "y" / "b"));
    EXPECT_EQ((fs::status(root / "out" / "a (1).opf2").permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);

    // The link is tried inside a file's path and then as the target folder itself, followed by a
    // step above the root.
    EXPECT_FALSE(writeFilesUnder(root.string(), "out", {{"link/evil", Bytes {'e'}}}, error));
    EXPECT_FALSE(writeFilesUnder(root.string(), "out/link", {{"evil", Bytes {'e'}}}, error));
    EXPECT_FALSE(writeFilesUnder(root.string(), "../up", {{"evil", Bytes {'e'}}}, error));
    EXPECT_TRUE(fs::is_empty(temp.path() / "elsewhere"));
    EXPECT_FALSE(fs::exists(temp.path() / "up"));
}

TEST(KitHttp, RefusesWhatWouldBreakARequest) {
    CkHttp http;
    EXPECT_TRUE(http.SetRequestHeader("Cache-Control", "no-cache"));
    // A line break in the value would start another header line, and a colon in the name would end
    // the name early.
    EXPECT_FALSE(http.SetRequestHeader("X-Bad", "a\r\nInjected: 1"));
    EXPECT_FALSE(http.SetRequestHeader("X:Bad", "a"));
    EXPECT_FALSE(http.SetRequestHeader("", "a"));
    EXPECT_EQ(http.QuickGetObjAsync("http://127.0.0.1/"), nullptr);
    EXPECT_FALSE(http.get_LastMethodSuccess());
    EXPECT_EQ(http.QuickGetObjAsync("ftp://127.0.0.1/"), nullptr);
    CkJsonObject body;
    // The content type becomes a header value too, so the same rule applies; the https address
    // rules out the scheme as the reason.
    EXPECT_EQ(http.PostJson3Async("https://127.0.0.1/", "application/json\r\nX: 1", body), nullptr);
    // An accepted request comes back loaded but not finished, so nothing has to listen on port 1.
    auto task = http.QuickGetObjAsync("https://127.0.0.1:1/");
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(http.get_LastMethodSuccess());
    EXPECT_EQ(task->get_StatusInt(), CkTask::kStatusLoaded);
    EXPECT_FALSE(task->get_Finished());
}

} // namespace
} // namespace orvik::kit
