/*
 * Feeds generated PNG data, whole, damaged or with a false header, to the two ways a preset icon
 * comes in: stored Base64 text through decode(), and a file chosen by the user through loadFile().
 * decode() answers a bad icon with null, whereas loadFile() also gives a status and a message.
 * Both must keep to the same limits, so the text from an accepted file has to decode again.
 */
#include "editor/PresetIcon.h"

#include "platform/kit/Codec.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvik {
namespace {

using Bytes = std::vector<unsigned char>;

// owned() takes over the reference that new created, so the bitmap is released on return and only
// the encoded bytes remain.
Bytes pngOf(int width, int height) {
    auto bitmap = vstgui::owned(new vstgui::CBitmap(width, height));
    return bitmap->encodePNG();
}

// A PNG whose header claims a size its data does not have.
Bytes withClaimedSize(Bytes png, uint32_t width, uint32_t height) {
    // In a PNG the width starts at byte 16 and the height at byte 20, both with the highest byte
    // first: 20000 is written as 00 00 4E 20. The header's checksum is left as it was.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    return png;
}

// The zeros follow the image's closing chunk, so the file grows while the picture stays the same.
// A size below the current one would cut the data.
Bytes paddedTo(Bytes png, std::size_t size) {
    png.resize(size, 0);
    return png;
}

std::string base64(const Bytes& bytes) { return kit::base64Encode(std::span<const std::uint8_t>(bytes)); }

TEST(PresetIcon, IconTextDecodesOnlyWithinTheLimits) {
    Bytes damaged = pngOf(64, 64);
    // Removes the 12-byte closing chunk and 8 more bytes before it, while the header with its
    // valid size stays whole.
    damaged.resize(damaged.size() - 20);
    struct Case {
        const char* what;
        std::string text;
        int side; // 0: the default icon
    };
    // Each limit is crossed alone where possible: 201 x 200 is one pixel too wide, and the last
    // case holds a tiny valid icon whose trailing line breaks push the text over its cap.
    const Case cases[] = {
        {"100 x 100", base64(pngOf(100, 100)), 100},
        {"200 x 200", base64(pngOf(200, 200)), 200},
        {"201 x 200", base64(pngOf(201, 200)), 0},
        {"header claims 20000 x 20000", base64(withClaimedSize(pngOf(8, 8), 20000, 20000)), 0},
        {"damaged", base64(damaged), 0},
        {"not Base64", "iVBORw0K!!!", 0},
        {"Base64 of text", kit::base64Encode(std::string_view("not a picture")), 0},
        {"empty", "", 0},
        {"more than 128 KiB", base64(paddedTo(pngOf(8, 8), PresetIcon::kMaxFileBytes + 1)), 0},
        {"text beyond the cap", base64(pngOf(8, 8)) + std::string(PresetIcon::kMaxTextBytes, '\n'), 0},
    };
    for (const Case& c : cases) {
        auto bitmap = PresetIcon::decode(c.text);
        EXPECT_EQ(bitmap != nullptr, c.side != 0) << c.what;
        if (bitmap && c.side) {
            EXPECT_EQ(bitmap->getWidth(), c.side) << c.what;
        }
    }
}

TEST(PresetIcon, IconFiles) {
    using S = PresetIcon::FileStatus;
    test::TempFolder folder;
    struct Case {
        const char* what;
        Bytes bytes;
        S status;
        std::string message;
    };
    const std::string tooLarge =
        "Error: File is too large. \nMaximum file size: 128 Kb      Maximum image size: 200x200 px \nFile format: PNG  ";
    const std::string notPng = "Error: Image is not recognized as valid png image";
    // The byte limit is inclusive, and one side over 200 is enough to refuse a picture. The 9000 x
    // 20 case reports the claimed size, so the header is judged before the pixel data could fail.
    const Case cases[] = {
        {"200 x 200", pngOf(200, 200), S::Loaded, ""},
        {"exactly 128 KiB", paddedTo(pngOf(20, 20), PresetIcon::kMaxFileBytes), S::Loaded, ""},
        {"one byte more", paddedTo(pngOf(20, 20), PresetIcon::kMaxFileBytes + 1), S::TooLarge, tooLarge},
        {"201 x 200", pngOf(201, 200), S::WrongSize,
         "Error: Image size is incorrect: 201x200) px \n    Maximum image size: 200x200 px"},
        {"header claims 9000 x 20", withClaimedSize(pngOf(8, 8), 9000, 20), S::WrongSize,
         "Error: Image size is incorrect: 9000x20) px \n    Maximum image size: 200x200 px"},
        {"text file", Bytes {'h', 'e', 'l', 'l', 'o'}, S::NotPng, notPng},
        {"empty file", Bytes {}, S::NotPng, notPng},
    };
    for (const Case& c : cases) {
        const std::string path = (folder.path() / "icon.png").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // loadFile() reads it; trunc drops the previous case's content.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        const PresetIcon::FileResult result = PresetIcon::loadFile(path);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.bitmap != nullptr, c.status == S::Loaded) << c.what;
        if (c.status == S::Loaded) {
            // The stored text must be the file's bytes unchanged, padding included, and not a
            // newly encoded picture.
            EXPECT_EQ(result.base64, base64(c.bytes)) << c.what;
            EXPECT_TRUE(PresetIcon::decode(result.base64)) << c.what << ": the stored text shows again";
        } else {
            EXPECT_EQ(result.base64, "") << c.what;
        }
    }
    const auto missing = PresetIcon::loadFile((folder.path() / "missing.png").string());
    EXPECT_EQ(missing.status, S::NoAttributes);
    EXPECT_EQ(missing.message, "Error: Failed to detect file attributes. Check files permission");
}

} // namespace
} // namespace orvik
