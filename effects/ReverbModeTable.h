#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvik {

// Every delay, gain, LFO rate, range and equalizer setting of one reverb mode.
// Delays are in samples at the 29761 Hz reference rate.
struct ReverbModeRecord {
    std::int32_t trr = 0;
    std::int32_t useMtDfTlPd[4] = {}; // early taps, diffusers, output taps (both of the last two)
    float lfoDelta[4] = {};           // LFO rates in Hz
    float rngSizeMt[2] = {};
    float rngSizeDiff[2] = {};
    float rngDecTail[2] = {};
    std::int32_t dlyMTCount = 0;
    float dlyMT[6][2] = {}; // early taps: delay, gain
    std::int32_t dlyDFCount = 0;
    float dlyDF[6][2] = {}; // diffusers: delay, gain
    float dlyInside[2] = {};
    std::int32_t dlyAP_LCount = 0;
    float dlyAP_L[2][2] = {};
    std::int32_t dlyWG_LCount = 0;
    float dlyWG_L[2][3] = {}; // delay, LFO depth, second LFO depth
    std::int32_t dlyAP_RCount = 0;
    float dlyAP_R[2][2] = {};
    std::int32_t dlyWG_RCount = 0;
    float dlyWG_R[2][3] = {};
    std::int32_t dlyCL_LCount = 0;
    float dlyCL_L[7][3] = {}; // output taps: source 0-5, delay, gain
    std::int32_t dlyCL_RCount = 0;
    float dlyCL_R[7][3] = {};
    std::int32_t notchCount = 0;
    float notch[2][3] = {}; // frequency in Hz, Q control 0..1, gain in dB
};

constexpr int reverbModeCount = 7;

// The mode table as JSON text, compiled in.
extern const std::string_view reverbModesJson;

// The seven modes parsed from a JSON text of the embedded table's structure.
// Parsing allocates, so it happens once, at engine construction, never while
// rendering. Arrays longer than a record field are cut to the field; missing
// members leave their fields 0.
class ReverbModeTable {
public:
    explicit ReverbModeTable(std::string_view json);

    bool valid() const { return valid_; }

    // Copies mode `mode` into `record`; returns false and leaves the record as
    // it was when the text did not load or has no such mode.
    bool load(int mode, ReverbModeRecord& record) const;

private:
    bool valid_ = false;
    int count_ = 0;
    std::array<ReverbModeRecord, reverbModeCount> modes_{};
};

// The embedded table, parsed on first call (thread-safe) and read-only after.
const ReverbModeTable& reverbModeTable();

} // namespace orvik
