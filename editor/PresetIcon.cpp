/*
 * Turns Base64 text or a PNG file into a bitmap, letting the decoder see only data whose byte
 * count and picture sides are within the limits. Both ways in read the header through the same
 * helper; bad text just gives null, while a bad file gives a status.
 */
#include "editor/PresetIcon.h"

#include "core/Constants.h"
#include "platform/kit/Codec.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvik {

namespace {

// The sides are only read here. Callers compare them with kMaxSide, which lets loadFile tell an
// oversized picture from an unreadable header.
bool withinLimits(const kit::Bytes& bytes, int32_t& width, int32_t& height) {
    return bytes.size() <= PresetIcon::kMaxFileBytes
        && vstgui::CBitmap::readPNGSize(bytes.data(), bytes.size(), width, height);
}

} // namespace

vstgui::SharedPointer<vstgui::CBitmap> PresetIcon::decode(std::string_view base64) {
    // 131072 bytes make 174764 Base64 characters; longer text is refused before any memory is
    // spent on decoding it.
    if (base64.empty() || base64.size() > kMaxTextBytes)
        return {};
    const auto bytes = kit::base64Decode(base64);
    int32_t width = 0;
    int32_t height = 0;
    if (!bytes || !withinLimits(*bytes, width, height) || width > kMaxSide || height > kMaxSide)
        return {};
    return vstgui::CBitmap::fromPNG(bytes->data(), bytes->size());
}

PresetIcon::FileResult PresetIcon::loadFile(const std::string& path) {
    FileResult result;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        result.status = FileStatus::NoAttributes;
        result.message = std::string(errorPrefix) + "Failed to detect file attributes. Check files permission";
        return result;
    }
    if (size > kMaxFileBytes) {
        result.status = FileStatus::TooLarge;
        result.message = std::string(errorPrefix)
            + "File is too large. \nMaximum file size: 128 Kb      Maximum image size: 200x200 px \nFile format: PNG  ";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    // The buffer is fixed at the limit, so a file that grows after the size test still cannot
    // bring in more; gcount then trims it to the bytes read.
    kit::Bytes bytes(kMaxFileBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));

    int32_t width = 0;
    int32_t height = 0;
    const bool isPng = withinLimits(bytes, width, height);
    if (isPng && (width > kMaxSide || height > kMaxSide)) {
        result.status = FileStatus::WrongSize;
        result.message = std::string(errorPrefix) + "Image size is incorrect: " + std::to_string(width) + "x"
            + std::to_string(height) + ") px \n    Maximum image size: 200x200 px";
        return result;
    }
    if (isPng)
        result.bitmap = vstgui::CBitmap::fromPNG(bytes.data(), bytes.size());
    if (!result.bitmap) {
        result.status = FileStatus::NotPng;
        result.message = std::string(errorPrefix) + "Image is not recognized as valid png image";
        return result;
    }
    result.status = FileStatus::Loaded;
    result.base64 = kit::base64Encode(bytes);
    return result;
}

} // namespace orvik
