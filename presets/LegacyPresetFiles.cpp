/*
 * Turns presets and whole banks into fixed-layout, little-endian byte blobs and back. The free
 * functions handle single numbers, text fields and records, and the Bank methods build the two
 * blob forms from them. Reading starts with a problem check whose empty answer means the sizes
 * hold, and the later offset arithmetic relies on that. Values a blob does not carry are filled
 * from the bank's current values. Writing returns a pointer into a buffer of the Bank, so the next
 * write of the same form overwrites it.
 */
#include "presets/LegacyPresetFiles.h"

#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <algorithm>
#include <cstring>

namespace orvik {

namespace legacy {

namespace {

constexpr char kBankMagic[4] = {'o', 'b', 'f', '\0'};
constexpr char kOldestVersion[4] = {'0', '9', '1', '0'};
constexpr int kPresetCount = Bank::kPresetCount;
// First of three values, 722 to 724, that also travel in an extension outside the record's value
// list.
constexpr int kExtensionFirst = 722;

// Value count of a bank whose header is present (at least the records' offset).
// Negative for a count field that no valid bank holds.
int bankValueCount(const uint8_t* data) {
    // This version has a fixed count, so its count field is not consulted.
    if (std::memcmp(data + kBankVersionOffset, kOldestVersion, 4) == 0)
        return kOldestValueCount;
    const int32_t count = readInt(data + kBankCountOffset);
    // The result sets the record stride too: a larger count is read as full-size records, and zero
    // passes.
    return count < 0 ? -1 : std::min<int32_t>(count, kFullValueCount);
}

// Adds no terminator and clears nothing, so the field must be zeroed beforehand. Text that fills
// the whole size ends without a NUL.
void writeText(uint8_t* field, std::size_t size, const char* text) {
    const std::size_t n = std::min(std::strlen(text), size);
    std::memcpy(field, text, n);
}

} // namespace

// Assembling the bits byte by byte makes the result independent of host byte order and alignment:
// 00 00 80 3F gives 0x3F800000, which is 1.0.
float readFloat(const uint8_t* at) {
    uint32_t bits = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                    static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int32_t readInt(const uint8_t* at) {
    const uint32_t bits = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                          static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(bits);
}

// Lowest byte first: 725 is 0x2D5 and becomes D5 02 00 00.
void writeInt(uint8_t* at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void writeFloat(uint8_t* at, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeInt(at, bits);
}

// A field without a NUL is taken whole, so the read never leaves it.
std::string fieldText(const uint8_t* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - field) : size;
    return std::string(reinterpret_cast<const char*>(field), n);
}

// The buffer must hold recordSize(valueCount) bytes. Clearing it first, and giving writeText one
// byte less than each field, leaves a NUL after the longest name or notes.
void writeRecord(uint8_t* out, const Preset& preset, int valueCount) {
    std::memset(out, 0, recordSize(valueCount));
    writeText(out, kNameField - 1, preset.getName());
    writeText(out + kNameField, kNotesField - 1, preset.getLegacyNotes());
    writeInt(out + kKindOffset, preset.getKind());
    const float* values = preset.values();
    for (int i = 0; i < valueCount; ++i)
        writeFloat(out + kRecordHeader + 4 * i, values[i]);
}

void readRecordTexts(const uint8_t* record, Preset& preset, std::size_t notesLimit) {
    preset.setName(utf8Prefix(fieldText(record, kNameField), Preset::kNameLength));
    preset.setLegacyNotes(
        utf8Prefix(fieldText(record + kNameField, std::min(notesLimit, kNotesField)), Preset::kLegacyNotesLength).c_str());
    // Only the low byte of the four written is read, as a signed number: -1 is stored as FF FF FF
    // FF and comes back as -1.
    preset.setKind(static_cast<int8_t>(record[kKindOffset]));
}

std::string bankBlobProblem(const uint8_t* data, int length) {
    if (data == nullptr || length < 4 || std::memcmp(data, kBankMagic, 4) != 0)
        return "The file is not an Orvik bank.";
    // Must precede bankValueCount, which reads the version and count from the header.
    if (static_cast<std::size_t>(length) < kBankRecordsOffset)
        return "The bank file is damaged: it ends inside its header.";
    const int n = bankValueCount(data);
    if (n < 0)
        return "The bank file is damaged: its preset size is invalid.";
    const std::size_t end = bankRecordsEnd(n);
    const std::size_t size = static_cast<std::size_t>(length);
    // The short form ends two bytes before its last record does.
    if (size < end - 2)
        return "The bank file is damaged: it ends inside its presets.";
    // With end at 1000, sizes 998 to 1000 have no extension. Anything larger must hold a whole
    // extension counted from 998, where it begins; bytes after that are ignored.
    if (size > end && size < end - 2 + kBankExtensionSize)
        return "The bank file is damaged: it ends inside its extension.";
    return {};
}

std::string presetBlobProblem(const uint8_t* data, int length) {
    // One to three bytes past the header pass, but yield no value.
    if (data == nullptr || length <= static_cast<int>(kRecordHeader))
        return "The preset file is damaged: it is too short.";
    if (length > kMaxPresetBlobSize)
        return "The file is not an Orvik preset: it is too long.";
    return {};
}

} // namespace legacy

using namespace legacy;

const uint8_t* Bank::writePresetBlob(std::size_t* size, bool shortForm) {
    storeCurrent();
    const int n = shortForm ? kShortValueCount : kFullValueCount;
    const Preset& current = copies_[currentIndex_];
    writeRecord(presetBlob_, current, n);
    // The extension lies inside the notes field: only notes of up to 8 bytes survive,
    // and they are ended before the extension so no reader takes its bytes for text.
    const std::size_t notesRoom = kPresetExtensionFlag - 1 - kNameField;
    const std::string kept = utf8Prefix(current.getLegacyNotes(), notesRoom);
    // Clears one byte more than the notes may fill, so a NUL stands directly before the flag. This
    // follows writeRecord, which has already put the longer notes here.
    std::memset(presetBlob_ + kNameField, 0, notesRoom + 1);
    std::memcpy(presetBlob_ + kNameField, kept.data(), kept.size());
    presetBlob_[kPresetExtensionFlag] = 1;
    for (int i = 0; i < 3; ++i)
        writeFloat(presetBlob_ + kPresetExtensionValues + 4 * i, current.values()[kExtensionFirst + i]);
    if (size != nullptr)
        *size = recordSize(n);
    return presetBlob_;
}

// A refused blob changes nothing. An accepted one replaces only the working copy at the current
// index, not the entry in presets_.
bool Bank::readPresetBlob(const uint8_t* data, int length) {
    if (!presetBlobProblem(data, length).empty())
        return false;
    Preset& current = copies_[currentIndex_];
    const bool extension = data[kPresetExtensionFlag] == 1;
    // With the extension present the notes end where it begins.
    readRecordTexts(data, current, extension ? kPresetExtensionFlag - kNameField : kNotesField);
    // Incomplete trailing bytes are dropped: ten bytes after the header give two values.
    const int n = std::min((length - static_cast<int>(kRecordHeader)) / 4, kValueCount);
    float* values = current.values();
    std::copy(std::begin(currentValues_), std::end(currentValues_), values);
    for (int i = 0; i < n; ++i)
        values[i] = readFloat(data + kRecordHeader + 4 * i);
    // Runs after the record's values, so the extension wins where both carry the same index.
    if (extension)
        for (int i = 0; i < 3; ++i)
            values[kExtensionFirst + i] = readFloat(data + kPresetExtensionValues + 4 * i);
    current.setValueCount(n);
    // Clamping comes before the recall, so recallCurrent starts from the adjusted values.
    current.clampValues(*this);
    recallCurrent();
    return true;
}

const uint8_t* Bank::writeBankBlob(std::size_t* size, bool shortForm) {
    storeCurrent();
    const int n = shortForm ? kShortValueCount : kFullValueCount;
    const std::size_t total = shortForm ? kShortBankSize : kFullBankSize;
    std::memset(bankBlob_, 0, kBankBlobSize);
    std::memcpy(bankBlob_, kind_, 4);
    // Differs from kOldestVersion, so a reader takes the count from its field.
    writeText(bankBlob_ + kBankVersionOffset, 4, "0920");
    for (int t = 0; t < 4; ++t)
        writeText(bankBlob_ + kBankTextOffsets[t], kBankTextSizes[t], texts_[t]);
    writeInt(bankBlob_ + kBankCountOffset, n);
    // The short form's size leaves out the last two bytes of its last record.
    for (int r = 0; r < kPresetCount; ++r)
        writeRecord(bankBlob_ + kBankRecordsOffset + r * recordSize(n), copies_[r], n);
    if (!shortForm) {
        // The extension overlaps the last two bytes of the last record, so it must be written
        // after the records. Values are grouped by parameter: value p of preset r lies 4 * (p *
        // kPresetCount + r) bytes in.
        uint8_t* at = bankBlob_ + bankRecordsEnd(n) - 2;
        for (int p = 0; p < 3; ++p)
            for (int r = 0; r < kPresetCount; ++r, at += 4)
                writeFloat(at, copies_[r].values()[kExtensionFirst + p]);
    }
    if (size != nullptr)
        *size = total;
    return bankBlob_;
}

bool Bank::parseBankBlob(const uint8_t* data, int length) {
    if (!bankBlobProblem(data, length).empty())
        return false;
    const int n = bankValueCount(data);
    const std::size_t size = static_cast<std::size_t>(length);
    const std::size_t end = bankRecordsEnd(n);

    std::memcpy(version_, data + kBankVersionOffset, 5);
    version_[4] = '\0';
    for (int t = 0; t < 4; ++t) {
        const std::string text = fieldText(data + kBankTextOffsets[t], std::min<std::size_t>(kBankTextSizes[t], 255));
        std::memset(texts_[t], 0, sizeof(texts_[t]));
        std::memcpy(texts_[t], text.data(), text.size());
    }
    for (int r = 0; r < kPresetCount; ++r) {
        const std::size_t at = kBankRecordsOffset + r * recordSize(n);
        Preset& p = presets_[r];
        readRecordTexts(data + at, p);
        p.setValueCount(n);
        float* values = p.values();
        // Gives the values from n upward a content when the bank has shorter records.
        std::copy(std::begin(currentValues_), std::end(currentValues_), values);
        for (int i = 0; i < n; ++i) {
            const std::size_t v = at + kRecordHeader + 4 * static_cast<std::size_t>(i);
            if (v + 4 <= size) {
                values[i] = readFloat(data + v);
            } else {
                // The short form leaves out the last two bytes of its last value.
                uint8_t bytes[4] = {};
                // Reached only by the last value of the last record. The size check leaves two or
                // three bytes to copy, and the missing high bytes count as zero.
                std::memcpy(bytes, data + v, size - v);
                values[i] = readFloat(bytes);
            }
        }
    }
    // A size beyond end has already been checked to hold the complete extension.
    if (size > end) {
        const uint8_t* at = data + end - 2;
        for (int p = 0; p < 3; ++p)
            for (int r = 0; r < kPresetCount; ++r, at += 4)
                presets_[r].values()[kExtensionFirst + p] = readFloat(at);
    } else {
        // Without an extension the first of the three values becomes 1 in every preset, whatever
        // was filled in above; the other two stay.
        for (Preset& p : presets_)
            p.values()[kExtensionFirst] = 1.0f;
    }
    // The working copies are what the writers read. They count as full because the gaps were
    // filled above, while presets_ keeps the file's own count.
    for (int r = 0; r < kPresetCount; ++r) {
        copies_[r].copyCore(presets_[r], kValueCount);
        copies_[r].setValueCount(kValueCount);
    }
    currentIndex_ = 0;
    recallCurrent();
    return true;
}

} // namespace orvik
