#include "engine/common/PitchTables.h"

#include <cmath>
#include <mutex>

namespace orvik {

namespace {

std::shared_ptr<const float[]> computeFinePitch(float sampleRate) {
    std::shared_ptr<float[]> table(new float[PitchTables::kFinePitchSize]);
    const float inv = 1.0f / sampleRate;
    for (int i = 0; i < PitchTables::kFinePitchSize; ++i) {
        const double semis = (static_cast<double>(i) / PitchTables::kFineStepsPerNote - 69.0) / 12.0;
        table[i] = static_cast<float>(inv * std::pow(2.0, semis) * 440.0 * PitchTables::kCyclePoints);
    }
    return table;
}

// The fine-pitch tables of the rates in use, shared by the engines of the process.
// The two rates asked for last stay even while no engine holds them: a host that
// opens an instance at the default rate and then sets its own (or makes one
// instance after another) finds both ready.
class FinePitchCache {
public:
    std::shared_ptr<const float[]> tableFor(float sampleRate) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (recent_[0].table && recent_[0].rate == sampleRate)
            return recent_[0].table;
        if (recent_[1].table && recent_[1].rate == sampleRate) {
            std::swap(recent_[0], recent_[1]);
            return recent_[0].table;
        }
        // Computed under the lock: engines are made and set up off the audio
        // thread, and a second engine at the same rate waits rather than repeats it.
        recent_[1] = recent_[0];
        recent_[0] = {sampleRate, computeFinePitch(sampleRate)};
        return recent_[0].table;
    }

private:
    struct Entry {
        float rate = 0.0f;
        std::shared_ptr<const float[]> table;
    };
    std::mutex mutex_;
    Entry recent_[2]; // guarded by mutex_; [0] the latest
};

FinePitchCache& finePitchCache() {
    static FinePitchCache cache;
    return cache;
}

} // namespace

PitchTables::PitchTables(Unbuilt) {
    for (int n = 0; n < 128; ++n) {
        const float exponent = static_cast<float>(n - 69) * 0.083333336f;
        noteFrequency_[n] = 440.0f * static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
    }
    setRate(44100.0f);
}

PitchTables::PitchTables() : PitchTables(Unbuilt{}) { build(44100.0f); }

void PitchTables::build(float sampleRate) {
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        return;
    setRate(sampleRate);
    finePitch_ = finePitchCache().tableFor(sampleRate);
}

void PitchTables::setRate(float sampleRate) {
    sampleRate_ = sampleRate;
    invSampleRate_ = 1.0f / sampleRate;
    rateRatio_ = invSampleRate_ * 44100.0f;
    for (int n = 0; n < 128; ++n)
        noteIncrement_[n][0] = invSampleRate_ * noteFrequency_[n] * kCyclePoints;
    for (int n = 0; n < 127; ++n)
        noteIncrement_[n][1] = noteIncrement_[n + 1][0] - noteIncrement_[n][0];
    noteIncrement_[127][1] = 0.0f;
}

} // namespace orvik
