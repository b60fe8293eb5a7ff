#pragma once

#include <cstdint>
#include <string>

namespace vstgui {

// A file type a file selector offers: a description for people and the extension
// without its dot ("opf2", "opf.zip"). The MIME type, the Mac file type and the uniform
// type identifier are kept for callers that carry them; the selector matches on the
// extension alone ("*" or empty: every file).
class CFileExtension {
public:
    CFileExtension() = default;
    CFileExtension(std::string description, std::string extension, std::string mimeType = {}, int32_t macType = 0,
                   std::string uti = {})
        : description_(std::move(description)), extension_(std::move(extension)), mimeType_(std::move(mimeType)),
          uti_(std::move(uti)), macType_(macType) {}

    const std::string& getDescription() const { return description_; }
    const std::string& getExtension() const { return extension_; }
    const std::string& getMimeType() const { return mimeType_; }
    const std::string& getUTI() const { return uti_; }
    int32_t getMacType() const { return macType_; }
    // Whether the type names a real extension (not "*" or empty).
    bool hasExtension() const { return !extension_.empty() && extension_ != "*"; }

    bool operator==(const CFileExtension& o) const {
        return description_ == o.description_ && extension_ == o.extension_ && mimeType_ == o.mimeType_ &&
               uti_ == o.uti_ && macType_ == o.macType_;
    }
    bool operator!=(const CFileExtension& o) const { return !(*this == o); }

private:
    std::string description_;
    std::string extension_;
    std::string mimeType_;
    std::string uti_;
    int32_t macType_ = 0;
};

} // namespace vstgui
