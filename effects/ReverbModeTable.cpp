/*
 * Parses the reverb modes from JSON text into fixed-size records and hands out copies by mode
 * number. The table's constructor checks the document's outline, has readMode fill one record per
 * array element, and sets the valid flag last, which load tests first. The readers below never
 * report an error: a missing or mistyped member just leaves zeros in its field.
 */
#include "effects/ReverbModeTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>

namespace orvik {

namespace {

using Json = nlohmann::ordered_json;

// A number of the table, or its text; anything else (or text that is no
// number) reads as 0.
float readNumber(const Json& value) {
    if (value.is_number())
        return value.get<float>();
    if (value.is_string()) {
        // Reading stops at the first character that cannot belong to the number, so "12.5 Hz"
        // gives 12.5.
        std::istringstream in(value.get<std::string>());
        float x = 0.0f;
        if (in >> x)
            return x;
    }
    return 0.0f;
}

std::int32_t readInteger(const Json& value) {
    // A JSON number converts directly, while text passes through float, which is exact for whole
    // numbers only up to 2^24. Both cut toward zero, so 3.7 gives 3.
    if (value.is_number())
        return value.get<std::int32_t>();
    return static_cast<std::int32_t>(readNumber(value));
}

const Json* member(const Json& object, const char* name) {
    const auto it = object.find(name);
    // The pointer leads into the parsed document and is valid only as long as that lives; null
    // means the member is missing.
    return it != object.end() ? &*it : nullptr;
}

template <std::size_t N>
void readNumberArray(const Json& object, const char* name, float (&destination)[N]) {
    const Json* array = member(object, name);
    if (!array || !array->is_array())
        return;
    const std::size_t count = std::min(array->size(), N);
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = readNumber((*array)[i]);
}

// Rows of W numbers; a short row leaves the rest 0, extra rows and values are
// cut to the record's capacity.
template <std::size_t Rows, std::size_t W>
void readRows(const Json& object, const char* name, float (&destination)[Rows][W], std::int32_t& count) {
    const Json* array = member(object, name);
    if (!array || !array->is_array())
        return;
    const std::size_t rows = std::min(array->size(), Rows);
    // The count is set before the rows are read, so a row that is not an array still counts and
    // keeps its zeros, and later rows keep their index. Eight rows for a field of six give a count
    // of 6.
    count = static_cast<std::int32_t>(rows);
    for (std::size_t j = 0; j < rows; ++j) {
        const Json& row = (*array)[j];
        if (!row.is_array())
            continue;
        const std::size_t width = std::min(row.size(), W);
        for (std::size_t k = 0; k < width; ++k)
            destination[j][k] = readNumber(row[k]);
    }
}

ReverbModeRecord readMode(const Json& mode) {
    ReverbModeRecord r;
    // An element that is no object yields an all-zero record but still takes its slot, so the
    // modes after it keep their numbers.
    if (!mode.is_object())
        return r;
    if (const Json* trr = member(mode, "trr"))
        r.trr = readInteger(*trr);
    if (const Json* use = member(mode, "useMtDfTlPd"); use && use->is_array()) {
        const std::size_t count = std::min<std::size_t>(use->size(), 4);
        for (std::size_t i = 0; i < count; ++i)
            r.useMtDfTlPd[i] = readInteger((*use)[i]);
    }
    readNumberArray(mode, "lfoDelta", r.lfoDelta);
    readNumberArray(mode, "rngSizeMt", r.rngSizeMt);
    readNumberArray(mode, "rngSizeDiff", r.rngSizeDiff);
    readNumberArray(mode, "rngDecTail", r.rngDecTail);
    readRows(mode, "dlyMT", r.dlyMT, r.dlyMTCount);
    readRows(mode, "dlyDF", r.dlyDF, r.dlyDFCount);
    readNumberArray(mode, "dlyInside", r.dlyInside);
    readRows(mode, "dlyAP_L", r.dlyAP_L, r.dlyAP_LCount);
    readRows(mode, "dlyWG_L", r.dlyWG_L, r.dlyWG_LCount);
    readRows(mode, "dlyAP_R", r.dlyAP_R, r.dlyAP_RCount);
    readRows(mode, "dlyWG_R", r.dlyWG_R, r.dlyWG_RCount);
    readRows(mode, "dlyCL_L", r.dlyCL_L, r.dlyCL_LCount);
    readRows(mode, "dlyCL_R", r.dlyCL_R, r.dlyCL_RCount);
    readRows(mode, "notch", r.notch, r.notchCount);
    return r;
}

} // namespace

ReverbModeTable::ReverbModeTable(std::string_view json) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next, instead of throwing out of the constructor.
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return;
    const Json* modes = member(document, "modes");
    if (!modes || !modes->is_array())
        return;
    // Nine modes in the text are cut to the seven slots; with five, load refuses modes 5 and 6.
    count_ = static_cast<int>(std::min<std::size_t>(modes->size(), modes_.size()));
    for (int i = 0; i < count_; ++i)
        modes_[static_cast<std::size_t>(i)] = readMode((*modes)[static_cast<std::size_t>(i)]);
    valid_ = true;
}

bool ReverbModeTable::load(int mode, ReverbModeRecord& record) const {
    if (!valid_ || mode < 0 || mode >= count_)
        return false;
    record = modes_[static_cast<std::size_t>(mode)];
    return true;
}

const ReverbModeTable& reverbModeTable() {
    static const ReverbModeTable table(reverbModesJson);
    return table;
}

} // namespace orvik
