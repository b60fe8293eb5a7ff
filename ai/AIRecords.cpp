/*
 * Fills the account record from the service's JSON object. A null member counts as missing, and
 * each missing one gets a default, so values from an earlier read do not linger.
 */
#include "ai/AIRecords.h"

#include "core/StringUtils.h"
#include "platform/kit/CkJsonObject.h"

namespace orvik {

namespace {

bool present(const kit::CkJsonObject& json, const char* key) {
    return json.HasMember(key) && !json.IsNullOf(key);
}

std::string textOr(const kit::CkJsonObject& json, const char* key, const char* missing) {
    return present(json, key) ? json.StringOf(key) : std::string(missing);
}

// -1 when missing; otherwise the integer the text begins with (0 for none or empty).
int32_t countOf(const kit::CkJsonObject& json, const char* key) {
    // A missing count stays distinct from a real zero: no member gives -1, "0" gives 0.
    return present(json, key) ? stringToInt(json.StringOf(key), 0) : -1;
}

} // namespace

void AITokenInfo::readJson(const kit::CkJsonObject& json) {
    // The whole object is kept as text, so members not picked out below are still there.
    raw = json.Emit();
    status = textOr(json, "status", "Not available");
    presetsLeft = countOf(json, "presets_left");
    presetsLeftToday = countOf(json, "presets_left_today");
    pauseUntilGeneration = countOf(json, "pause_until_generation");
    expirationDate = textOr(json, "expiration_date", "");
    infoMainPage = textOr(json, "info_main_page", "");
    infoConfigPage = textOr(json, "info_config_page", "");
}

} // namespace orvik
