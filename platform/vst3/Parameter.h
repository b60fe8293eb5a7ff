#pragma once

// Parameter objects an edit controller may register, and their container.

#include "platform/vst3/IEditController.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vst3 {

class Parameter {
public:
    Parameter() = default;
    Parameter(std::string title, ParamID id, std::string units = {}, ParamValue defaultNormalized = 0,
              int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId,
              std::string shortTitle = {});
    virtual ~Parameter() = default;

    const ParameterInfo& getInfo() const { return info_; }
    ParameterInfo& getInfo() { return info_; }

    ParamValue getNormalized() const { return value_; }
    // Clamps to 0 to 1; true when the value changed.
    virtual bool setNormalized(ParamValue value);

    // Display text of a normalised value: by default the plain value with `precision` decimals.
    virtual void toString(ParamValue valueNormalized, String128 string) const;
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
    virtual ParamValue toPlain(ParamValue valueNormalized) const;
    virtual ParamValue toNormalized(ParamValue plainValue) const;

    void setPrecision(int32 precision) { precision_ = precision; }

protected:
    ParameterInfo info_{};
    ParamValue value_ = 0;
    int32 precision_ = 4;
};

// A list parameter: each step shows one text; the plain value is the item index.
class StringListParameter : public Parameter {
public:
    StringListParameter(std::string title, ParamID id, std::string units = {},
                        int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                        UnitID unitId = kRootUnitId, std::string shortTitle = {});

    void appendString(std::string text);
    bool replaceString(int32 index, std::string text);
    int32 itemCount() const { return static_cast<int32>(strings_.size()); }

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

private:
    std::vector<std::string> strings_;
};

class ParameterContainer {
public:
    Parameter* addParameter(std::unique_ptr<Parameter> parameter);
    Parameter* getParameter(ParamID id) const;
    Parameter* getParameterByIndex(int32 index) const;
    int32 getParameterCount() const { return static_cast<int32>(params_.size()); }
    void removeAll();

private:
    std::vector<std::unique_ptr<Parameter>> params_;
    std::unordered_map<ParamID, std::size_t> byId_;
};

} // namespace vst3
