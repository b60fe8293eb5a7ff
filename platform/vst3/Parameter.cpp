/*
 * Turns parameter values between three forms: the stored normalized value from 0 to 1, the plain
 * value (a step or item index, or the normalized value itself when there are no steps) and UTF-16
 * text. The base text methods go through toPlain and toNormalized, which are virtual, so
 * overriding those two changes the text handling as well. The list parameter derives its step
 * count from the strings added to it. The container owns its parameters and finds them by id or by
 * position.
 */
#include "platform/vst3/Parameter.h"

#include "platform/vst3/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vst3 {

Parameter::Parameter(std::string title, ParamID id, std::string units, ParamValue defaultNormalized,
                     int32 stepCount, int32 flags, UnitID unitId, std::string shortTitle)
{
    info_.id = id;
    toString128(info_.title, title);
    toString128(info_.shortTitle, shortTitle);
    toString128(info_.units, units);
    info_.stepCount = stepCount;
    info_.defaultNormalizedValue = std::clamp(defaultNormalized, 0.0, 1.0);
    info_.unitId = unitId;
    info_.flags = flags;
    value_ = info_.defaultNormalizedValue;
}

bool Parameter::setNormalized(ParamValue value)
{
    // A NaN would pass through std::clamp, because each comparison with it is false, so non-finite
    // input becomes 0 first. Infinity therefore also gives 0, not 1.
    value = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (value == value_)
        return false;
    value_ = value;
    return true;
}

void Parameter::toString(ParamValue valueNormalized, String128 string) const
{
    const ParamValue plain = toPlain(valueNormalized);
    char text[64];
    if (info_.stepCount == 1)
        std::snprintf(text, sizeof text, "%s", plain > 0.5 ? "On" : "Off");
    else
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(std::clamp(precision_, 0, 12)), plain);
    toString128(string, text);
}

bool Parameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (!string)
        return false;
    const std::string text = fieldText16(string, 128);
    char* end = nullptr;
    const double plain = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "12.5 dB" reads as 12.5; end still at
    // the start means there was no number at all.
    if (end == text.c_str() || !std::isfinite(plain))
        return false;
    valueNormalized = std::clamp(toNormalized(plain), 0.0, 1.0);
    return true;
}

ParamValue Parameter::toPlain(ParamValue valueNormalized) const
{
    // Splits 0 to 1 into stepCount + 1 equal bands. With 3 steps, 0.5 gives floor(2.0) = 2, while
    // 1.0 gives floor(4.0) = 4, which min cuts back to 3.
    if (info_.stepCount > 0)
        return std::min<ParamValue>(info_.stepCount, std::floor(valueNormalized * (info_.stepCount + 1)));
    return valueNormalized;
}

ParamValue Parameter::toNormalized(ParamValue plainValue) const
{
    // Step k maps to k / stepCount, a value toPlain takes back to k: with 3 steps, 2 gives 0.667,
    // and floor(0.667 * 4) is 2 again.
    if (info_.stepCount > 0)
        return std::clamp(plainValue / info_.stepCount, 0.0, 1.0);
    return plainValue;
}

StringListParameter::StringListParameter(std::string title, ParamID id, std::string units, int32 flags,
                                         UnitID unitId, std::string shortTitle)
    : Parameter(std::move(title), id, std::move(units), 0, -1, flags, unitId, std::move(shortTitle))
{
    info_.stepCount = -1;
}

void StringListParameter::appendString(std::string text)
{
    strings_.push_back(std::move(text));
    // Three items make two steps. Each append moves the normalized values of earlier items: the
    // second of two sits at 1.0, the second of three at 0.5.
    info_.stepCount = itemCount() - 1;
}

bool StringListParameter::replaceString(int32 index, std::string text)
{
    if (index < 0 || index >= itemCount())
        return false;
    strings_[static_cast<std::size_t>(index)] = std::move(text);
    return true;
}

void StringListParameter::toString(ParamValue valueNormalized, String128 string) const
{
    const int32 index = static_cast<int32>(toPlain(valueNormalized));
    toString128(string, index >= 0 && index < itemCount() ? strings_[static_cast<std::size_t>(index)] : "");
}

bool StringListParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (!string)
        return false;
    const std::string text = fieldText16(string, 128);
    for (int32 i = 0; i < itemCount(); ++i) {
        // The match is exact, case included, and the first of several equal texts wins.
        if (strings_[static_cast<std::size_t>(i)] == text) {
            valueNormalized = toNormalized(i);
            return true;
        }
    }
    return false;
}

ParamValue StringListParameter::toPlain(ParamValue valueNormalized) const
{
    if (info_.stepCount <= 0)
        return 0;
    return std::min<ParamValue>(info_.stepCount, std::floor(valueNormalized * (info_.stepCount + 1)));
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const
{
    // One item gives stepCount 0 and an empty list -1; returning 0 for both avoids a division by
    // zero.
    if (info_.stepCount <= 0)
        return 0;
    return std::clamp(plainValue / info_.stepCount, 0.0, 1.0);
}

Parameter* ParameterContainer::addParameter(std::unique_ptr<Parameter> parameter)
{
    if (!parameter || byId_.count(parameter->getInfo().id))
        return nullptr;
    // The size before push_back is the slot the new parameter will take. Its id must not change
    // afterwards, since this key would not follow.
    byId_[parameter->getInfo().id] = params_.size();
    params_.push_back(std::move(parameter));
    return params_.back().get();
}

Parameter* ParameterContainer::getParameter(ParamID id) const
{
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : params_[it->second].get();
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return params_[static_cast<std::size_t>(index)].get();
}

void ParameterContainer::removeAll()
{
    // Both are emptied together, as byId_ holds positions in params_. Pointers handed out earlier
    // are dead after this.
    params_.clear();
    byId_.clear();
}

} // namespace vst3
