#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvik {

class Preset;

// The fixed-layout preset and bank files of earlier releases (".opf", ".obf"). The
// Bank builds and reads them in its own buffers (writePresetBlob, readPresetBlob,
// writeBankBlob, parseBankBlob); these are the layouts they share with the older
// host state. Integers and floats are little-endian 32-bit; texts are NUL-terminated
// inside fixed fields.
namespace legacy {

// Values per preset: the short form carries 0..713, the full form 0..721, and both
// carry 722..724 in an extension. Banks of the oldest version carry 438.
inline constexpr int kShortValueCount = 714;
inline constexpr int kFullValueCount = 722;
inline constexpr int kOldestValueCount = 438;

// One preset record: name (25), legacy notes (248), kind (int32), then the values.
inline constexpr std::size_t kNameField = 25;
inline constexpr std::size_t kNotesField = 248;
inline constexpr std::size_t kKindOffset = 273;
inline constexpr std::size_t kRecordHeader = 277;
inline constexpr std::size_t recordSize(int valueCount) { return kRecordHeader + 4u * static_cast<std::size_t>(valueCount); }

// Bank file: magic "obf" and a NUL, version text (5), four header texts, the value
// count, the 128 records, and in the full form the extension: values 722, 723 and 724
// of the 128 presets, parameter-major, starting two bytes before the end of the last
// record.
inline constexpr std::size_t kBankVersionOffset = 4;
inline constexpr std::size_t kBankTextOffsets[4] = {9, 265, 521, 777};
inline constexpr std::size_t kBankTextSizes[4] = {256, 256, 256, 252};
inline constexpr std::size_t kBankCountOffset = 1029;
inline constexpr std::size_t kBankRecordsOffset = 1033;
inline constexpr std::size_t kBankExtensionSize = 3 * 128 * 4;
inline constexpr std::size_t bankRecordsEnd(int valueCount) { return kBankRecordsOffset + 128 * recordSize(valueCount); }
inline constexpr std::size_t kShortBankSize = bankRecordsEnd(kShortValueCount) - 2;                      // 402055
inline constexpr std::size_t kFullBankSize = bankRecordsEnd(kFullValueCount) - 2 + kBankExtensionSize;   // 407687

// Single-preset file: one record whose notes field holds, at byte 34, a flag (1 when
// the extension is present) and at 35 the values 722, 723 and 724.
inline constexpr std::size_t kPresetExtensionFlag = 34;
inline constexpr std::size_t kPresetExtensionValues = 35;
inline constexpr std::size_t kShortPresetSize = recordSize(kShortValueCount); // 3133
inline constexpr std::size_t kFullPresetSize = recordSize(kFullValueCount);   // 3165
inline constexpr int kMaxPresetBlobSize = 6076;

// Why data cannot be read as an older bank or single-preset file; empty when it can.
// The texts are fit to show the user.
std::string bankBlobProblem(const uint8_t* data, int length);
std::string presetBlobProblem(const uint8_t* data, int length);

// Writes one record: name, legacy notes, kind and the first valueCount values.
void writeRecord(uint8_t* out, const Preset& preset, int valueCount);
// Takes name (cut at a whole character within 24 bytes), legacy notes and kind (the
// low byte, signed) of the record at `record`; notesLimit bounds the notes field.
void readRecordTexts(const uint8_t* record, Preset& preset, std::size_t notesLimit = kNotesField);

float readFloat(const uint8_t* at);
int32_t readInt(const uint8_t* at);
void writeFloat(uint8_t* at, float value);
void writeInt(uint8_t* at, int32_t value);

// The text in a fixed field: up to its first NUL, at most size bytes.
std::string fieldText(const uint8_t* field, std::size_t size);

} // namespace legacy
} // namespace orvik
