#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

class Bank;

// One sound: the 725 normalised parameter values with the texts that describe it
// and the facts that say where it came from. A plain value class; whoever holds a
// Preset owns it (the bank holds 256 in place, readers hand theirs to the caller).
class Preset {
public:
    static constexpr int kValueCount = 725;
    static constexpr int kNameLength = 24;
    static constexpr int kLegacyNotesLength = 247;

    Preset();
    Preset(const Preset& other) { copyFrom(other); }
    Preset& operator=(const Preset& other) {
        copyFrom(other);
        return *this;
    }

    virtual void setValue(int index, float value);
    virtual void setValues(const float* src, int count, int first);
    virtual float* values();
    virtual void copyValuesTo(float* dst, int count) const;
    virtual ~Preset();

    virtual void setAuthor(const std::string& text);
    virtual void setVendor(const std::string& text);
    virtual void setIcon(const std::string& text);
    virtual void setNotes(const std::string& text);
    virtual void setTags(const std::vector<std::string>& tags);
    // Clears the tag list, then adds the text unless it is empty.
    virtual void setTag(const std::string& tag);
    virtual void setBank(const std::string& text);
    virtual void setFavorite(uint8_t favorite);
    virtual void setDatabaseId(int id);
    virtual void setPath(const std::string& path);
    virtual void setReference(const std::string& referenceJson);
    virtual void setBankIndex(int index);

    virtual const std::string& getAuthor() const;
    virtual const std::string& getVendor() const;
    virtual const std::string& getIcon() const;
    virtual const std::string& getNotes() const;
    virtual const std::vector<std::string>& getTags() const;
    virtual const std::string& getBank() const;
    virtual uint8_t isFavorite() const;
    virtual int getDatabaseId() const;
    virtual const std::string& getPath() const;
    virtual const std::string& getReference() const;
    virtual int getBankIndex() const;

    // SHA-256 (64 upper-case hex digits) over the first 720 values taken as
    // thousandths; the wheels and the last few performance settings never count.
    virtual std::string parameterDigest() const;
    virtual int maxValueCount() const;
    virtual void setValueCount(int count);
    virtual int getValueCount() const;
    // Brings every value into the range its parameter accepts (list items snapped
    // into the list, continuous values into 0..1, NaN to 0).
    virtual void clampValues(Bank& bank);
    // Name, legacy notes, kind and the first `count` values (0 = all); nothing else.
    virtual void copyCore(const Preset& other, int count);
    virtual void setName(const std::string& name);
    virtual void setName(const char* name);
    virtual void setLegacyNotes(const char* notes);
    virtual const char* getName() const;
    virtual const char* getLegacyNotes() const;
    virtual int getKind() const;
    virtual void setKind(int kind);
    virtual void setAllValues(const float* src);
    virtual int valuesByteSize() const;

    // Whole assignment: every field, identity and location included.
    void copyFrom(const Preset& other);

    const float* values() const { return values_; }
    // Name of the sound as a text (the array form is getName).
    std::string name() const { return name_; }

private:
    char name_[kNameLength + 1];
    char legacyNotes_[kLegacyNotesLength + 1];
    int32_t kind_ = 0;
    float values_[kValueCount];
    int32_t valueCount_ = kValueCount;
    std::string author_;
    std::string vendor_;
    std::string icon_;
    std::string notes_;
    std::vector<std::string> tags_;
    std::string bank_;
    uint8_t favorite_ = 0;
    int32_t databaseId_ = -2;
    std::string path_;
    std::string reference_;
    int32_t bankIndex_ = -1;
};

// The folder of the plug-in module followed by "\Factory Presets\" (the doubled
// separator in front is collapsed by normalizePath where the path is used).
std::string getFactoryPresetsFolder();

// Notes may separate lines with U+2028; this gives them back with "\n".
std::string replaceLineSeparators(const std::string& text);

} // namespace orvik
