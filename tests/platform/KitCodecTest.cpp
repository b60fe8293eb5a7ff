/*
 * Pins base64, raw deflate, digests and ids to fixed vectors and round trips. Packing runs from
 * text through raw deflate to base64, and unpacking takes the same steps backwards. Codec
 * functions that can refuse input return an optional, so a refusal is an empty value. The
 * CkCompression and CkCrypt2 objects get their algorithm and encoding through put_ calls before
 * use and report failure by false or by an empty string.
 */
#include "platform/kit/CkCompression.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/Codec.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace orvik::kit {
namespace {

TEST(KitCodec, Base64MatchesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Lengths 0 to 6 cover each remainder of a division by three twice: one byte left over gives
    // "==", two give "=", none gives no padding.
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                          {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(std::string_view(c.plain)), c.encoded) << c.plain;
        auto decoded = base64Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(asText(*decoded), c.plain);
    }
}

TEST(KitCodec, Base64RefusesWhatIsNotBase64) {
    // A single leftover character carries only 6 bits, less than a byte, so "Z" and "Zm9vY" fail.
    // Padding must be complete or absent: "Zg=" is refused although "Zm8" below is accepted, and
    // nothing may follow it.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg=x", "Zg===", "Zm8=Zm8=", "Zg="})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    // Line breaks of other writers and missing padding are accepted.
    EXPECT_EQ(asText(*base64Decode("Zm9v\r\nYmFy")), "foobar");
    EXPECT_EQ(asText(*base64Decode("Zm8")), "fo");
}

TEST(KitCodec, InflatesAKnownRawDeflateStream) {
    // "hello" as written by a standard raw deflate encoder.
    auto text = inflateFromBase64("y0jNyckHAA==");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "hello");
}

TEST(KitCodec, DeflateBase64RoundTripsAndIsRawDeflate) {
    std::string text = R"({"preset":{"params":[0.5,1,1e-05]},"name":"Grüße"})";
    // Repetitive text is needed for the size check below, because base64 adds a third to whatever
    // deflate saves.
    for (int i = 0; i < 200; ++i)
        text += "\"pad\":" + std::to_string(i) + ",";
    auto encoded = deflateToBase64(text);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_LT(encoded->size(), text.size());
    auto packed = base64Decode(*encoded);
    ASSERT_TRUE(packed && !packed->empty());
    // A zlib wrapper would start with 0x78; a raw stream's first block header does not.
    EXPECT_NE((*packed)[0], 0x78);
    EXPECT_EQ(inflateFromBase64(*encoded).value_or(""), text);
    // The fallback "x" tells a failed inflate from a successful one that gives empty text.
    EXPECT_EQ(inflateFromBase64(*deflateToBase64("")).value_or("x"), "");
}

TEST(KitCodec, InflateRefusesDamagedTruncatedAndOversizedStreams) {
    std::string big(100000, 'a');
    auto packed = deflateRaw(asBytes(big));
    ASSERT_TRUE(packed.has_value());
    Bytes truncated(packed->begin(), packed->begin() + static_cast<std::ptrdiff_t>(packed->size() / 2));
    EXPECT_FALSE(inflateRaw(truncated).has_value());
    EXPECT_FALSE(inflateRaw(*packed, 1000).has_value());
    // The output limit is inclusive: exactly 100000 bytes pass, while the limit of 1000 above
    // refuses the same stream.
    EXPECT_EQ(inflateRaw(*packed, big.size())->size(), big.size());
    Bytes garbage = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(inflateRaw(garbage).has_value());
    // No bytes at all is a failure, since even empty text deflates to at least one block.
    EXPECT_FALSE(inflateRaw(Bytes {}).has_value());
}

TEST(KitCodec, CompressionObjectSpeaksDeflateBase64) {
    CkCompression compression;
    compression.put_Algorithm("deflate");
    compression.put_EncodingMode("base64");
    std::string encoded;
    ASSERT_TRUE(compression.CompressStringENC("state text", encoded));
    std::string decoded;
    ASSERT_TRUE(compression.DecompressStringENC(encoded, decoded));
    EXPECT_EQ(decoded, "state text");
    // The marker shows that a failed call leaves the output string as it was.
    decoded = "kept";
    EXPECT_FALSE(compression.DecompressStringENC("not base64!", decoded));
    EXPECT_EQ(decoded, "kept");
    // Four bytes are fewer than the ten of "state text", so the stream that unpacked before is now
    // refused.
    compression.put_MaxOutputSize(4);
    EXPECT_FALSE(compression.DecompressStringENC(encoded, decoded));
}

TEST(KitCrypt, DigestsMatchKnownValues) {
    EXPECT_EQ(sha256Hex("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(sha256Hex("abc", false), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha512Hex("abc", false),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    CkCrypt2 crypt;
    crypt.put_HashAlgorithm("SHA256");
    crypt.put_EncodingMode("hex");
    EXPECT_EQ(crypt.HashStringENC("abc"), sha256Hex("abc"));
    crypt.put_HashAlgorithm("md5");
    // An algorithm that is not supported gives an empty string; the SHA256 set earlier must not
    // stay in force.
    EXPECT_EQ(crypt.HashStringENC("abc"), "");
}

TEST(KitCrypt, UuidsAreRandomVersion4Texts) {
    // The fixed 4 is the version digit, and 8, 9, a or b carries the variant bits; letters must be
    // lower case.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = CkCrypt2().GenerateUuid();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
} // namespace orvik::kit
