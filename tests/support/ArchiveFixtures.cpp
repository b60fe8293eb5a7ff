/*
 * Writes zip archives entry by entry through libzip and renders a directory tree as sorted text.
 * The two functions share no state. The writer reports a failure by throwing std::runtime_error,
 * after discarding the open archive.
 */
#include "support/ArchiveFixtures.h"

#include <zip.h>

#include <algorithm>
#include <stdexcept>

namespace orvik::test {

void writeRawZip(const std::filesystem::path& file, const std::vector<RawZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + file.string());
    for (const RawZipEntry& entry : entries) {
        // The final 0 leaves the bytes owned by the entry. libzip reads them at zip_close, so
        // entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = source != nullptr ? zip_file_add(archive, entry.name.c_str(), source, 0) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so a failed add has to
            // release it here.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // The Unix mode occupies the upper 16 bits: a link's 0120777 (0xA1FF) becomes 0xA1FF0000.
        if (entry.unixMode != 0)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
        if (entry.stored)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::vector<std::string> treeListing(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        // Links are tested first because is_directory and file_size follow them; a link to a
        // folder would otherwise be listed as a folder.
        if (it->is_symlink())
            lines.push_back(relative + " -> " + fs::read_symlink(it->path()).string());
        else if (it->is_directory())
            lines.push_back(relative + " /");
        else
            lines.push_back(relative + " " + std::to_string(it->file_size()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace orvik::test
