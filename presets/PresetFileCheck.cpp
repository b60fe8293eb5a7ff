/*
 * Decides from a file's name and bytes whether the library can read it as a preset. The extension
 * picks the kind, and maxPresetFileSize turns the kind into a size limit, with 0 standing for a
 * name of no kind. presetFileProblem checks the name first, then the size, and last the content
 * through the reader of that kind. The functions keep no state between calls, and an empty answer
 * means that no problem was found.
 */
#include "presets/PresetFileCheck.h"

#include "core/Constants.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/LegacyPresetFiles.h"
#include "presets/Preset.h"

#include <memory>

namespace orvik {

namespace {

// The result is a view into fileName, dot included, so the caller's text must outlive it. The
// folder part is cut off first: "set.opf2/readme" has no extension although a dot stands in its
// path.
std::string_view extensionOf(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// "4 MB", "6076 bytes": a size as the user reads it.
std::string sizeText(std::size_t bytes) {
    // Only whole megabytes are shortened: 4194304 gives "4 MB", while 1572864 is no multiple of
    // 1048576 and stays "1572864 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

// The readers' own texts are sentences; after a file name they read as a phrase.
std::string phrase(std::string sentence) {
    if (!sentence.empty() && sentence.back() == '.')
        sentence.pop_back();
    // Only the letters A to Z are lowered: "Bad size." becomes "bad size".
    if (!sentence.empty() && sentence.front() >= 'A' && sentence.front() <= 'Z')
        sentence.front() = static_cast<char>(sentence.front() - 'A' + 'a');
    return sentence;
}

} // namespace

bool isPresetFileName(std::string_view fileName) { return maxPresetFileSize(fileName) != 0; }

std::size_t maxPresetFileSize(std::string_view fileName) {
    const std::string_view extension = extensionOf(fileName);
    if (extension == presetFileExtension)
        return kMaxJsonPresetFileSize;
    if (extension == legacyPresetFileExtension)
        return static_cast<std::size_t>(legacy::kMaxPresetBlobSize);
    if (extension == bankFileExtension)
        return Bank::kBankBlobSize;
    return 0;
}

std::string presetFileTooLarge(std::string_view fileName) {
    return "larger than a preset file of its kind can be (" + sizeText(maxPresetFileSize(fileName)) + ")";
}

std::string presetFileProblem(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    const std::size_t limit = maxPresetFileSize(fileName);
    if (limit == 0)
        return "not a preset file";
    if (bytes.size() > limit)
        return presetFileTooLarge(fileName);
    const std::string_view extension = extensionOf(fileName);
    // The size has already been held to the kind's limit when it is narrowed to int for the blob
    // checks.
    const int length = static_cast<int>(bytes.size());
    const std::string problem = extension == legacyPresetFileExtension ? legacy::presetBlobProblem(bytes.data(), length)
                                : extension == bankFileExtension       ? legacy::bankBlobProblem(bytes.data(), length)
                                                                       : std::string();
    if (!problem.empty())
        return "not a readable preset (" + phrase(problem) + ")";
    if (extension != presetFileExtension)
        return {};
    // Only JSON presets get this far; both older kinds are settled by the blob checks above.
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::unique_ptr<Preset> preset(parseJsonPresetMetadata(text, "check"));
    return preset ? std::string() : "not a readable preset";
}

std::string presetFileProblem(std::string_view fileName, std::string_view bytes) {
    return presetFileProblem(
        fileName, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace orvik
