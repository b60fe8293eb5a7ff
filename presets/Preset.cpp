/*
 * Holds one sound as a plain value: two fixed text buffers, a fixed array of parameter values, and
 * strings and numbers describing where the sound belongs. The text setters for the buffers go
 * through copyBounded, which keeps them NUL-terminated, while the value setters and copiers leave
 * index ranges to the caller. copyCore and copyFrom are two depths of copying between presets.
 * clampValues needs a Bank, because the rules for valid values live in its parameter records, and
 * parameterDigest condenses the leading values into a hash.
 */
#include "presets/Preset.h"

#include "presets/Bank.h"

#include "platform/kit/CkCrypt2.h"
#include "platform/os/Module.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvik {

namespace {

// Copies up to the first NUL or limit bytes, whichever comes first, then adds the terminator, so
// dst needs limit + 1 bytes; the arrays in the class are declared one larger than their length
// constants for this. A null src gives an empty text. The cut counts bytes and may fall inside a
// multi-byte character.
void copyBounded(char* dst, const char* src, std::size_t limit) {
    std::size_t n = 0;
    if (src != nullptr)
        while (n < limit && src[n] != '\0')
            ++n;
    std::memcpy(dst, src == nullptr ? "" : src, n);
    dst[n] = '\0';
}

// Thousandths of a value as the digest writes them; out-of-range floats (NaN,
// huge values) must not reach an undefined conversion.
int32_t thousandths(float v) {
    const float x = v * 1000.0f;
    if (!(x == x))
        return 0;
    // As a float this constant rounds up to 2147483648, the first value that no longer fits, so
    // everything that passes both range tests can be converted. The conversion drops the fraction:
    // 0.9996 becomes 999.6 and then 999.
    if (x >= 2147483647.0f)
        return INT32_MAX;
    if (x <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

} // namespace

Preset::Preset() {
    copyBounded(name_, "init", kNameLength);
    copyBounded(legacyNotes_, "no notes", kLegacyNotesLength);
    std::fill(std::begin(values_), std::end(values_), 0.0f);
}

Preset::~Preset() = default;

// No range check: index must lie in 0..724.
void Preset::setValue(int index, float value) { values_[index] = value; }

// Writes values first..first + count - 1, so first + count may be at most 725. The stored value
// count is neither consulted nor changed.
void Preset::setValues(const float* src, int count, int first) {
    std::copy(src, src + count, values_ + first);
}

float* Preset::values() { return values_; }

void Preset::copyValuesTo(float* dst, int count) const { std::copy(values_, values_ + count, dst); }

void Preset::setAuthor(const std::string& text) { author_ = text; }
void Preset::setVendor(const std::string& text) { vendor_ = text; }
void Preset::setIcon(const std::string& text) { icon_ = text; }
void Preset::setNotes(const std::string& text) { notes_ = text; }
void Preset::setTags(const std::vector<std::string>& tags) { tags_ = tags; }

void Preset::setTag(const std::string& tag) {
    tags_.clear();
    if (!tag.empty())
        tags_.push_back(tag);
}

void Preset::setBank(const std::string& text) { bank_ = text; }
void Preset::setFavorite(uint8_t favorite) { favorite_ = favorite; }
void Preset::setDatabaseId(int id) { databaseId_ = id; }
void Preset::setPath(const std::string& path) { path_ = path; }
void Preset::setReference(const std::string& referenceJson) { reference_ = referenceJson; }
void Preset::setBankIndex(int index) { bankIndex_ = index; }

const std::string& Preset::getAuthor() const { return author_; }
const std::string& Preset::getVendor() const { return vendor_; }
const std::string& Preset::getIcon() const { return icon_; }
const std::string& Preset::getNotes() const { return notes_; }
const std::vector<std::string>& Preset::getTags() const { return tags_; }
const std::string& Preset::getBank() const { return bank_; }
uint8_t Preset::isFavorite() const { return favorite_; }
int Preset::getDatabaseId() const { return databaseId_; }
const std::string& Preset::getPath() const { return path_; }
const std::string& Preset::getReference() const { return reference_; }
int Preset::getBankIndex() const { return bankIndex_; }

std::string Preset::parameterDigest() const {
    std::string text = "{\"preset\":{\"params\":[";
    for (int i = 0; i < 720; ++i) {
        if (i > 0)
            text.push_back(',');
        text += std::to_string(thousandths(values_[i]));
    }
    text += "]}}";
    return kit::sha256Hex(text);
}

int Preset::maxValueCount() const { return kValueCount; }
// The count is only a stored figure, kept within 0..725; the loops and copies in this class run
// over kValueCount or a count passed in, not over this one.
void Preset::setValueCount(int count) { valueCount_ = std::clamp(count, 0, kValueCount); }
int Preset::getValueCount() const { return valueCount_; }

void Preset::clampValues(Bank& bank) {
    for (int i = 0; i < kValueCount; ++i) {
        // A private copy of the record applies its rule without touching the live value.
        ParameterInfo probe(*bank.parameterDescriptor(i));
        // The returned value is what gets stored. Each descriptor is dereferenced, so the bank
        // must have one for every index 0..724.
        values_[i] = probe.setNormalized(values_[i]);
    }
}

void Preset::copyCore(const Preset& other, int count) {
    if (&other == this)
        return;
    std::memcpy(name_, other.name_, sizeof(name_));
    std::memcpy(legacyNotes_, other.legacyNotes_, sizeof(legacyNotes_));
    kind_ = other.kind_;
    // A count of zero, below zero or above 725 means all values. With 714, values 0..713 are taken
    // over and 714..724 keep what this preset had.
    const int n = (count <= 0 || count > kValueCount) ? kValueCount : count;
    std::copy(other.values_, other.values_ + n, values_);
}

void Preset::setName(const std::string& name) { setName(name.c_str()); }
void Preset::setName(const char* name) { copyBounded(name_, name, kNameLength); }
void Preset::setLegacyNotes(const char* notes) { copyBounded(legacyNotes_, notes, kLegacyNotesLength); }
const char* Preset::getName() const { return name_; }
const char* Preset::getLegacyNotes() const { return legacyNotes_; }
int Preset::getKind() const { return kind_; }
void Preset::setKind(int kind) { kind_ = kind; }
void Preset::setAllValues(const float* src) { std::copy(src, src + kValueCount, values_); }
int Preset::valuesByteSize() const { return kValueCount * static_cast<int>(sizeof(float)); }

// The copy constructor and the assignment operator both rely on this list, so a field added to the
// class must be added here too, or copies will silently lose it.
void Preset::copyFrom(const Preset& other) {
    if (&other == this)
        return;
    std::memcpy(name_, other.name_, sizeof(name_));
    std::memcpy(legacyNotes_, other.legacyNotes_, sizeof(legacyNotes_));
    kind_ = other.kind_;
    std::copy(std::begin(other.values_), std::end(other.values_), values_);
    valueCount_ = other.valueCount_;
    author_ = other.author_;
    vendor_ = other.vendor_;
    icon_ = other.icon_;
    notes_ = other.notes_;
    tags_ = other.tags_;
    bank_ = other.bank_;
    favorite_ = other.favorite_;
    databaseId_ = other.databaseId_;
    path_ = other.path_;
    reference_ = other.reference_;
    bankIndex_ = other.bankIndex_;
}

std::string getFactoryPresetsFolder() {
    // A separator of our own even when the folder already ends in one: the doubled
    // separator is collapsed wherever the path is normalised, and harmless elsewhere.
    return os::moduleFolder() + "/Factory Presets/";
}

std::string replaceLineSeparators(const std::string& text) {
    static const std::string kSeparator = "\xE2\x80\xA8";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // compare shortens its range at the end of the text, so a partial sequence there simply
        // differs and is copied byte by byte. The three-byte mark becomes one byte, so the output
        // never outgrows the reserved size.
        if (text.compare(i, kSeparator.size(), kSeparator) == 0) {
            out.push_back('\n');
            i += kSeparator.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace orvik
