/*
 * Moves parameter values between the live records, the current preset's working copy, the fill
 * values and the default values. storeCurrent() carries the records into the copy, and
 * recallCurrent() carries them back through applyToDescriptor(), which also marks smoothed
 * parameters so that smoothParameters() ramps them over the following blocks. Loading or switching
 * a preset updates the copy or the index first and the records last. Bank files are read into one
 * member buffer and parsed from there. Callers pass indexes that lie within the arrays.
 */
#include "presets/Bank.h"

#include "core/params/ParameterSmoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace orvik {

namespace {

// Cuts text that is too long and still ends it with a NUL; "obf" and "0920" fill their 4 and 5
// byte fields exactly, NUL included.
void copyText(char* dst, std::size_t capacity, const char* src) {
    std::snprintf(dst, capacity, "%s", src);
}

} // namespace

Bank::Bank() {
    copyText(kind_, sizeof(kind_), "obf");
    copyText(version_, sizeof(version_), "0920");
    copyText(texts_[0], sizeof(texts_[0]), "Orvik Factory Bank");
    copyText(texts_[1], sizeof(texts_[1]), "Orvik Factory Bank");
    copyText(texts_[2], sizeof(texts_[2]), "Tolvar");
    copyText(texts_[3], sizeof(texts_[3]), "https://www.tolvar.audio");
}

Bank::~Bank() = default;

ParameterInfo* Bank::parameterDescriptor(int index) { return &descriptors_[index]; }

std::string Bank::parameterKey(int index) const { return descriptors_[index].key; }

// Writes one block of values per parameter that is moving. Each sample covers the fraction c of
// the remaining distance: from 0 to 1 with c = 0.1 the buffer starts 0.1, 0.19, 0.271. The clamp
// on n keeps the writes inside the smoothing buffer when the host's block is larger.
void Bank::smoothParameters(int blockSize) {
    const int n = std::clamp(blockSize, 0, ParameterInfo::kSmoothingBufferSize);
    for (int i = kValueCount - 1; i >= 0; --i) {
        ParameterInfo& d = descriptors_[i];
        // A list's target is its item scaled to 0..1: item 2 of 5 gives 2 / 4 = 0.5. A list of one
        // item gives 0, which avoids dividing by zero.
        const float target = d.isList()
                                 ? (d.itemCount > 1 ? static_cast<float>(d.currentItem()) / static_cast<float>(d.itemCount - 1) : 0.0f)
                                 : d.currentValue();
        if (d.changed != 0) {
            float* buffer = d.smoothingData();
            if (std::fabs(target - d.smoothedValue) >= 0.001f) {
                const float c = parameterSmoothing::coefficientForTime(d.smoothingTime);
                for (int s = 0; s < n; ++s) {
                    d.smoothedValue += (target - d.smoothedValue) * c;
                    buffer[s] = d.smoothedValue;
                    if (std::fabs(target - d.smoothedValue) < 0.001f)
                        d.stillMoving = 0;
                }
            } else {
                // Within 0.001 of the target the block becomes flat at the exact target. Clearing
                // the mark ends the ramp; the size and target are kept for the branch below.
                std::fill(buffer, buffer + n, target);
                d.lastBlockSize = n;
                d.lastTarget = target;
                d.changed = 0;
            }
        } else if (n != d.lastBlockSize) {
            // A settled parameter is refilled when the block size changes: going from 64 to 128
            // samples would otherwise leave samples 64 to 127 with old contents.
            float* buffer = d.smoothingData();
            d.lastBlockSize = n;
            std::fill(buffer, buffer + n, d.lastTarget);
        }
    }
}

bool Bank::writeFile(const char* path, const void* data, int length) {
    // Null data is accepted with length 0, which writes an empty file.
    if (path == nullptr || length < 0 || (data == nullptr && length > 0))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(static_cast<const char*>(data), length);
    // Closing flushes the stream's buffer, so a full disk may show up here first; the result is
    // therefore tested after the close.
    out.close();
    return !out.fail();
}

bool Bank::readFile(const char* path, void* dst, int maxLength, int* size) {
    if (path == nullptr || dst == nullptr || maxLength < 0)
        return false;
    // Opening at the end lets tellg() give the file's size; seekg(0) must then go back before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff fileSize = in.tellg();
    if (fileSize < 0)
        return false;
    // Reports the size of the whole file, which can exceed the bytes copied into dst; the caller
    // has to limit it to its own buffer.
    if (size != nullptr)
        *size = static_cast<int>(std::min<std::streamoff>(fileSize, INT32_MAX));
    in.seekg(0);
    const std::streamsize wanted = std::min<std::streamoff>(fileSize, maxLength);
    in.read(static_cast<char*>(dst), wanted);
    return in.gcount() == wanted;
}

// The older single-preset and bank blobs (writePresetBlob, readPresetBlob,
// writeBankBlob, parseBankBlob) are in LegacyPresetFiles.cpp.

bool Bank::saveBankFile(const char* path, bool shortForm) {
    if (path == nullptr)
        return false;
    setFileName(path);
    std::size_t size = 0;
    const uint8_t* blob = writeBankBlob(&size, shortForm);
    // A null blob stops before writeFile(), whose open would empty an existing file.
    return blob != nullptr && writeFile(path, blob, static_cast<int>(size));
}

bool Bank::loadBankFile(const char* path, bool rememberName) {
    int size = 0;
    if (!readFile(path, bankBlob_, static_cast<int>(kBankBlobSize), &size))
        return false;
    // The name is taken once the read has succeeded, so an unreadable path leaves the old name.
    if (rememberName)
        setFileName(path);
    // A file of 500000 bytes reports that size although 407687 were read, so the length is cut to
    // what the buffer holds.
    return parseBankBlob(bankBlob_, std::min(size, static_cast<int>(kBankBlobSize)));
}

bool Bank::loadIntoCurrent(const Preset& src, bool keepWheels) {
    Preset& copy = copies_[currentIndex_];
    // When the source is the current copy itself there is nothing to copy, but its values are
    // still applied to the records below.
    if (&src != &copy) {
        copy.setName(src.getName());
        const float* values = src.values();
        float* dst = copy.values();
        const int count = src.getValueCount();
        for (int i = 0; i < kValueCount; ++i) {
            // These two entries keep what the working copy already holds.
            if (keepWheels && (i == 720 || i == 721))
                continue;
            // A source with fewer values is completed from the fill values: with a count of 700,
            // entries 700 and up come from currentValues_.
            dst[i] = i < count ? values[i] : currentValues_[i];
        }
        copy.setAuthor(src.getAuthor());
        copy.setVendor(src.getVendor());
        copy.setNotes(src.getNotes());
        copy.setIcon(src.getIcon());
        copy.setTags(src.getTags());
        copy.setReference(src.getReference());
        copy.setBank(src.getBank());
        copy.setDatabaseId(src.getDatabaseId());
        copy.setPath(src.getPath());
        copy.setKind(src.getKind());
    }
    recallCurrent();
    return true;
}

void Bank::initPresets() {
    takeDescriptorValues();
    // The defaults are taken from the records just read, so this must follow
    // takeDescriptorValues().
    std::copy(std::begin(currentValues_), std::end(currentValues_), defaultValues_);
    char name[16];
    for (int i = 0; i < kPresetCount; ++i) {
        if (i == 0)
            copyText(name, sizeof(name), "init");
        else
            std::snprintf(name, sizeof(name), "init%d", i + 1);
        for (Preset* p : {&presets_[i], &copies_[i]}) {
            p->setAllValues(currentValues_);
            p->setName(name);
        }
    }
}

void Bank::takeDescriptorValues() {
    for (int i = 0; i < kValueCount; ++i)
        currentValues_[i] = descriptors_[i].currentValue();
}

// Changes the fill values alone; the records follow when applyCurrentValues() is called.
void Bank::resetCurrentToDefaults() {
    std::copy(std::begin(defaultValues_), std::end(defaultValues_), currentValues_);
}

void Bank::applyCurrentValues(float* oldValues) {
    for (int i = 0; i < kValueCount; ++i) {
        // The old value has to be saved before applyToDescriptor() overwrites the record.
        if (oldValues != nullptr)
            oldValues[i] = descriptors_[i].currentValue();
        if (i != 720)
            applyToDescriptor(i, currentValues_[i]);
    }
    // Set after the loop, so these two records end at 1 whatever the fill values hold.
    applyToDescriptor(711, 1.0f);
    applyToDescriptor(712, 1.0f);
}

void Bank::applyValues(const float* values) {
    for (int i = 0; i < kValueCount; ++i)
        applyToDescriptor(i, values[i]);
}

void Bank::setCurrentName(const std::string& name) { copies_[currentIndex_].setName(name); }

const char* Bank::presetName(int index) const { return copies_[index].getName(); }

const char* Bank::currentPresetName() const { return copies_[currentIndex_].getName(); }

void Bank::selectPreset(int index) {
    if (index == currentIndex_)
        return;
    // Live edits must be stored before the index moves; afterwards they would land in the newly
    // selected copy and overwrite it.
    storeCurrent();
    currentIndex_ = index;
    recallCurrent();
}

int Bank::currentIndex() const { return currentIndex_; }

void Bank::storeCurrent() {
    float* dst = copies_[currentIndex_].values();
    for (int i = 0; i < kValueCount; ++i)
        dst[i] = descriptors_[i].currentValue();
}

void Bank::recallCurrent() {
    const float* src = copies_[currentIndex_].values();
    for (int i = 0; i < kValueCount; ++i)
        applyToDescriptor(i, src[i]);
}

float Bank::currentValue(int index) const { return currentValues_[index]; }
float* Bank::getCurrentValues() { return currentValues_; }
float* Bank::getDefaultValues() { return defaultValues_; }

void Bank::copyCurrentValues(const Bank& other) {
    std::copy(std::begin(other.currentValues_), std::end(other.currentValues_), currentValues_);
}

void Bank::copyDefaultsFrom(const Bank& other) {
    std::copy(std::begin(other.defaultValues_), std::end(other.defaultValues_), defaultValues_);
}

std::string Bank::getFileName() const { return fileName_; }

// Keeps the part after the last slash, or after the last backslash when there is no slash:
// "C:\banks\Lead.obf" becomes "Lead.obf". A path ending in the separator gives an empty name.
void Bank::setFileName(const std::string& path) {
    std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos)
        cut = path.find_last_of('\\');
    fileName_ = cut == std::string::npos ? path : path.substr(cut + 1);
}

Preset* Bank::preset(int index) { return &copies_[index < 0 ? currentIndex_ : index]; }

Preset* Bank::currentPreset() { return &copies_[currentIndex_]; }

void Bank::applyToDescriptor(int index, float v) {
    ParameterInfo& d = descriptors_[index];
    // The mark makes smoothParameters() move towards the new value; a parameter without a
    // smoothing time is not marked here.
    if (d.smoothingTime > 0.0f)
        d.changed = 1;
    d.setNormalized(v);
}

} // namespace orvik
