// The older binary host state: a fixed-layout image of the whole bank followed by a
// small settings text. Projects saved by earlier releases still carry it; on import
// their working copies are saved into the user library so they can be browsed.

#include "presets/Chunk.h"

#include "core/Config.h"
#include "core/PathUtils.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkJsonObject.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/LegacyPresetFiles.h"
#include "presets/SafeFileName.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvik {

namespace {

constexpr int kStateValueCount = Bank::kValueCount; // 725
constexpr int kOldestStateValueCount = legacy::kOldestValueCount;
constexpr int kPitchWheelIndex = 720;
constexpr int kMinimumStateSize = 32768;
constexpr std::size_t kStateHeaderSize = 48;
constexpr std::size_t kBufferFloor = 1048576;
constexpr std::size_t kBufferStep = 1048832;
constexpr char kOldProjectsFolder[] = "/Old Projects Presets/";

std::size_t stateHeaderSize(int valueCount) { return 7 + 4u * static_cast<std::size_t>(valueCount) + 4; }

// Reads the older state front to back; bytes past the end read as 0, so a cut record
// is completed with zeros instead of reading beyond the data.
class StateReader {
public:
    StateReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    std::size_t position() const { return pos_; }
    void skip(std::size_t n) { pos_ += n; }

    // Copies n bytes (zero-filled past the end) and advances.
    void take(uint8_t* out, std::size_t n) {
        const std::size_t have = std::min(n, remaining());
        if (have > 0)
            std::memcpy(out, data_ + pos_, have);
        std::memset(out + have, 0, n - have);
        pos_ += n;
    }
    float takeFloat() {
        uint8_t b[4];
        take(b, 4);
        return legacy::readFloat(b);
    }
    int32_t takeInt() {
        uint8_t b[4];
        take(b, 4);
        return legacy::readInt(b);
    }
    const uint8_t* at(std::size_t offset) const { return data_ + offset; }
    std::size_t size() const { return size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// One record into a preset: texts, kind, then the values it carries over zeros.
void readStateRecord(const uint8_t* record, int valueCount, Preset& preset, Bank& bank) {
    legacy::readRecordTexts(record, preset);
    float* values = preset.values();
    std::fill(values, values + Bank::kValueCount, 0.0f);
    const int n = std::min(valueCount, kStateValueCount);
    for (int i = 0; i < n; ++i)
        values[i] = legacy::readFloat(record + legacy::kRecordHeader + 4 * i);
    preset.clampValues(bank);
}

// Whether some preset record of the state, from offset on, has a name or a value that
// is not zero.
bool holdsAPreset(const uint8_t* data, std::size_t size, std::size_t offset, std::size_t record, int valueCount) {
    for (int r = 0; r < 2 * Bank::kPresetCount && offset < size; ++r, offset += record) {
        if (data[offset] != 0)
            return true;
        for (int i = 0; i < valueCount; ++i) {
            const std::size_t at = offset + legacy::kRecordHeader + 4 * static_cast<std::size_t>(i);
            if (at + 4 > size)
                break;
            if (legacy::readFloat(data + at) != 0.0f)
                return true;
        }
    }
    return false;
}

std::string shortHash(const std::string& bytes) {
    kit::CkCrypt2 crypt;
    crypt.put_HashAlgorithm("sha512");
    crypt.put_EncodingMode("hex");
    std::string hex = crypt.HashStringENC(bytes);
    if (hex.size() > 8) {
        hex.resize(12);
        std::transform(hex.begin(), hex.end(), hex.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return hex;
}

// What one export put on disk, so that a failed export takes back exactly that and
// nothing the user already had.
struct ExportUndo {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders; // outermost first

    void rollBack() const {
        std::error_code ec;
        for (const auto& file : files)
            std::filesystem::remove(file, ec);
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            if (std::filesystem::is_empty(*it, ec))
                std::filesystem::remove(*it, ec);
    }
};

// Creates folder and its missing parents below root, noting the ones it made.
bool ensureFolder(const std::filesystem::path& root, const std::filesystem::path& folder, ExportUndo& undo) {
    std::error_code ec;
    std::filesystem::path current = root;
    for (const auto& part : folder.lexically_relative(root)) {
        current /= part;
        if (std::filesystem::is_directory(current, ec))
            continue;
        if (!std::filesystem::create_directory(current, ec) || ec)
            return false;
        undo.folders.push_back(current);
    }
    return true;
}

} // namespace

int Chunk::writeLegacyState(const uint8_t** out) {
    if (bank == nullptr)
        return 0;
    kit::CkJsonObject settings;
    putSettings(settings);
    settings.put_EmitCompact(false);
    std::string text;
    for (char c : settings.Emit()) {
        if (c == '\n')
            text += '\r';
        text += c;
    }

    const std::size_t record = legacy::recordSize(kStateValueCount);
    const std::size_t settingsAt = stateHeaderSize(kStateValueCount) + 256 * record + 2;
    const std::size_t length = settingsAt + text.size() + 1;
    if (bufferCapacity < kBufferFloor || bufferCapacity < length) {
        std::size_t capacity = std::max<std::size_t>(bufferCapacity, kBufferStep);
        while (capacity < length)
            capacity += kBufferStep;
        if (!buffer.allocate(capacity))
            return 0;
        bufferCapacity = capacity;
    }

    uint8_t* p = buffer.data();
    std::memcpy(p, "obf", 3);
    legacy::writeInt(p + 3, kStateValueCount);
    p += 7;
    for (int i = 0; i < kStateValueCount; ++i, p += 4)
        legacy::writeFloat(p, bank->parameterDescriptor(i)->currentValue());
    legacy::writeInt(p, bank->currentIndex());
    p += 4;
    for (int j = 0; j < Bank::kPresetCount; ++j, p += record)
        legacy::writeRecord(p, *bank->storedPreset(j), kStateValueCount);
    for (int k = 0; k < Bank::kPresetCount; ++k, p += record)
        legacy::writeRecord(p, *bank->preset(k), kStateValueCount);
    *p++ = 0;
    *p++ = '|';
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    if (out != nullptr)
        *out = buffer.data();
    return static_cast<int>(length);
}

bool Chunk::importLegacyState(const uint8_t* data, int length) {
    legacyStateRead = false;
    if (bank == nullptr || data == nullptr || length < kMinimumStateSize)
        return false;
    std::size_t size = static_cast<std::size_t>(length);
    if (size > 60 && (std::memcmp(data, "VstW", 4) == 0 || std::memcmp(data, "WtsV", 4) == 0)) {
        data += kStateHeaderSize;
        size -= kStateHeaderSize;
    }
    StateReader in(data, size);

    int valueCount = kOldestStateValueCount;
    if (std::memcmp(data, "obf", 3) == 0 || std::memcmp(data, "obx", 3) == 0) {
        const uint32_t stored = static_cast<uint32_t>(legacy::readInt(data + 3));
        valueCount = static_cast<int>(std::min<uint32_t>(stored, kStateValueCount));
        in.skip(7);
    }
    const std::size_t record = legacy::recordSize(valueCount);

    // The oldest variant has no marker, so any long data would pass for one: the live
    // values of a real state are normalised numbers, and anything else is refused
    // before the instance changes.
    for (int i = 0; i < valueCount; ++i) {
        const float v = legacy::readFloat(data + in.position() + 4 * static_cast<std::size_t>(i));
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
    }
    // Nor is data whose presets hold nothing at all (a zero-filled state): taking it
    // would silence the instance and save 128 empty presets into the library.
    if (!holdsAPreset(data, size, in.position() + 4 * static_cast<std::size_t>(valueCount) + 4, record, valueCount))
        return false;
    legacyStateRead = true;

    for (int i = 0; i < valueCount; ++i) {
        const float v = in.takeFloat();
        // The pitch wheel is the player's, not the project's.
        if (i != kPitchWheelIndex)
            bank->parameterDescriptor(i)->setNormalized(v);
    }
    int index = in.takeInt();
    if (index < 0 || index >= Bank::kPresetCount)
        index = 0;
    bank->setCurrentIndex(index);
    currentPresetIndex = index;

    std::vector<uint8_t> bytes(record);
    for (int j = 0; j < Bank::kPresetCount && in.remaining() > 0; ++j) {
        in.take(bytes.data(), record);
        readStateRecord(bytes.data(), valueCount, *bank->storedPreset(j), *bank);
    }
    std::string copiesBytes;
    for (int k = 0; k < Bank::kPresetCount && in.remaining() > 0; ++k) {
        in.take(bytes.data(), record);
        readStateRecord(bytes.data(), valueCount, *bank->preset(k), *bank);
        copiesBytes.append(reinterpret_cast<const char*>(bytes.data()), legacy::kNameField);
        copiesBytes.append(reinterpret_cast<const char*>(bytes.data() + legacy::kRecordHeader), record - legacy::kRecordHeader);
    }

    // Settings: a filler byte, "|", then the text up to its NUL.
    if (in.remaining() > 1 && *in.at(in.position() + 1) == '|') {
        const std::size_t start = in.position() + 2;
        const auto* begin = reinterpret_cast<const char*>(in.at(start));
        const std::size_t n = strnlen(begin, in.size() - start);
        kit::CkJsonObject doc;
        if (doc.Load(std::string(begin, n))) {
            takeSettings(doc);
            const int panel = doc.IntOf("perf_panel_show");
            perfPanelShown = (panel == 0 || panel == 1) ? panel : 1;
        }
    }

    if (legacyOnly != 0)
        return false;
    return exportLegacyCopies(copiesBytes);
}

bool Chunk::exportLegacyCopies(const std::string& copiesBytes) {
    if (config != nullptr)
        config->load(false);
    writeLegacy = 1;
    const std::string root = config != nullptr ? config->workspaceDir : std::string();

    auto fail = [this](const ExportUndo& undo) {
        undo.rollBack();
        writeLegacy = 1;
        legacyOnly = 1;
        return false;
    };

    ExportUndo undo;
    // The host's name becomes part of a folder name: it goes through the safe-name
    // rule and the library-root check like any preset name.
    const std::string host = hostName.empty() ? std::string() : makeSafeFileName(hostName);
    const std::string folder = std::string(kOldProjectsFolder) + host + "_" + shortHash(copiesBytes) + "/";
    std::string rootPath = normalizePath(root);
    while (rootPath.size() > 1 && rootPath.back() == '/')
        rootPath.pop_back();
    const auto folderPath = root.empty() ? std::nullopt : joinLibraryPath(root, folder.substr(1));
    if (!folderPath || !ensureFolder(std::filesystem::path(rootPath), *folderPath, undo))
        return fail(undo);

    NewFileIndexer* indexer = storage != nullptr ? storage->createFileIndexer(root, 0) : nullptr;
    bool ok = true;
    for (int k = 0; k < Bank::kPresetCount && ok; ++k) {
        Preset& copy = *bank->preset(k);
        const std::string name = std::to_string(k + 1) + ". " + makeSafeFileName(copy.getName());
        const std::string relative = folder + name + ".opf2";
        const auto path = joinLibraryPath(root, relative.substr(1));
        if (!path) {
            ok = false;
            break;
        }
        if (indexer != nullptr) {
            const std::string tag = indexer->guessTag(name);
            if (!tag.empty()) {
                auto tags = copy.getTags();
                tags.push_back(tag);
                copy.setTags(tags);
            }
        }
        std::error_code ec;
        const bool existed = std::filesystem::exists(*path, ec);
        int32_t id = -1;
        if (!existed) {
            if (!writeJsonPresetFile(*path, copy, *bank)) {
                ok = false;
                break;
            }
            undo.files.emplace_back(*path);
            if (indexer != nullptr)
                id = indexer->indexFile(relative.substr(1), false);
        } else if (k == bank->currentIndex() && indexer != nullptr) {
            // Already written by an earlier import of this project: its row gives the id.
            id = indexer->indexFile(relative.substr(1), false);
        }
        if (k == bank->currentIndex()) {
            kit::CkJsonObject reference;
            reference.UpdateString("name", name);
            reference.UpdateInt("type", 0);
            reference.UpdateInt("index", -1);
            reference.UpdateString("rel_path", folder);
            reference.UpdateString("filename", name + ".opf2");
            reference.UpdateInt("factory", 0);
            reference.UpdateInt("id", id);
            reference.put_EmitCompact(true);
            copy.setReference(reference.Emit());
        }
    }
    if (indexer != nullptr) {
        if (ok)
            indexer->updateCounts(true);
        indexer->forget();
    }
    if (!ok)
        return fail(undo);
    writeLegacy = 0;
    return true;
}

} // namespace orvik
