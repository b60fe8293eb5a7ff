#pragma once

#include "platform/gui/CBitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvik {

// A preset's icon: a small PNG, kept in the preset as Base64 text. Everything from a
// file or a preset is checked before it is decoded: the byte count first, then the
// picture size from the PNG header.
struct PresetIcon {
    static constexpr std::size_t kMaxFileBytes = 131072;
    static constexpr int32_t kMaxSide = 200;
    // The Base64 text of kMaxFileBytes bytes.
    static constexpr std::size_t kMaxTextBytes = (kMaxFileBytes + 2) / 3 * 4;

    // The icon of a preset's icon text; null when the text is empty, too long, not Base64,
    // or not a PNG within the limits (the caller then shows the default icon).
    static vstgui::SharedPointer<vstgui::CBitmap> decode(std::string_view base64);

    // An icon chosen as a file.
    enum class FileStatus {
        Loaded,         // bitmap and text are set
        NotOpened,      // the file could not be opened: nothing to say
        NoAttributes,   // its size could not be read
        TooLarge,       // more than kMaxFileBytes
        NotPng,         // not a PNG picture that decodes
        WrongSize,      // wider or higher than kMaxSide
    };
    struct FileResult {
        FileStatus status = FileStatus::NotOpened;
        vstgui::SharedPointer<vstgui::CBitmap> bitmap;
        std::string base64;
        // For the error statuses but NotOpened: the message to show, "Error: " first.
        std::string message;
    };
    static FileResult loadFile(const std::string& path);
};

} // namespace orvik
