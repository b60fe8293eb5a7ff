#pragma once

#include "core/params/ParameterInfo.h"
#include "presets/Preset.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvik {

// The preset store of one plug-in instance: 128 stored presets with their working
// copies, the current index, the fill and default values and the 725 parameter
// records that hold the live value of every parameter. Lives in place inside the
// core. No lock of its own: preset operations run on the GUI thread or under the
// host state's lock; the processing thread reads only the records' values.
class Bank {
public:
    static constexpr int kPresetCount = 128;
    static constexpr int kValueCount = Preset::kValueCount;
    static constexpr std::size_t kPresetBlobSize = 3165;
    static constexpr std::size_t kBankBlobSize = 407687;

    Bank();
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    virtual ~Bank();
    virtual ParameterInfo* parameterDescriptor(int index);
    virtual std::string parameterKey(int index) const;
    virtual void smoothParameters(int blockSize);
    virtual bool writeFile(const char* path, const void* data, int length);
    virtual bool readFile(const char* path, void* dst, int maxLength, int* size);
    virtual const uint8_t* writePresetBlob(std::size_t* size, bool shortForm);
    virtual bool loadIntoCurrent(const Preset& src, bool keepWheels);
    virtual bool readPresetBlob(const uint8_t* data, int length);
    virtual const uint8_t* writeBankBlob(std::size_t* size, bool shortForm);
    virtual bool saveBankFile(const char* path, bool shortForm);
    virtual bool loadBankFile(const char* path, bool rememberName);
    virtual bool parseBankBlob(const uint8_t* data, int length);
    // Every preset and working copy gets the records' values (which become the
    // default values) and the names "init", "init2" ... "init128".
    virtual void initPresets();
    virtual void takeDescriptorValues();
    virtual void resetCurrentToDefaults();
    virtual void applyCurrentValues(float* oldValues);
    virtual void applyValues(const float* values);
    virtual void setCurrentName(const std::string& name);
    virtual const char* presetName(int index) const;
    virtual const char* currentPresetName() const;
    // Stores the current copy, makes `index` current and recalls it; the current
    // index itself changes nothing.
    virtual void selectPreset(int index);
    virtual int currentIndex() const;
    virtual void storeCurrent();
    // The records take the current copy's values, snapped and clamped.
    virtual void recallCurrent();
    virtual float currentValue(int index) const;
    virtual float* getCurrentValues();
    virtual float* getDefaultValues();
    virtual void copyCurrentValues(const Bank& other);
    virtual std::string getFileName() const;
    virtual void setFileName(const std::string& path);
    // Working copy `index`; -1 is the current one.
    virtual Preset* preset(int index);
    virtual Preset* currentPreset();

    // The default value of one parameter (the "init" sound).
    float defaultValue(int index) const { return defaultValues_[index]; }
    // Takes another bank's default values (a temporary bank before it reads a file).
    void copyDefaultsFrom(const Bank& other);

    // The stored preset of a slot (what a bank file holds), for the bank readers.
    Preset* storedPreset(int index) { return &presets_[index]; }
    const char* headerText(int i) const { return texts_[i]; }
    // Makes a slot current without storing or recalling anything: the older host
    // state carries the live values and the working copies separately. 0..127.
    void setCurrentIndex(int index) { currentIndex_ = index; }

private:
    // Applies the record rule to one parameter and marks it for smoothing.
    void applyToDescriptor(int index, float v);

    char kind_[4];
    char version_[5];
    char texts_[4][256];
    int32_t currentIndex_ = 0;
    Preset presets_[kPresetCount];
    Preset copies_[kPresetCount];
    float currentValues_[kValueCount] = {};
    float defaultValues_[kValueCount] = {};
    std::string fileName_ = "Untitled.obf";
    ParameterInfo descriptors_[kValueCount];
    uint8_t presetBlob_[kPresetBlobSize] = {};
    uint8_t bankBlob_[kBankBlobSize] = {};
};

} // namespace orvik
