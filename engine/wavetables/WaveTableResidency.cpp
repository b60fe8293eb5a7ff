#include "engine/wavetables/WaveTableResidency.h"

#include "engine/wavetables/WaveTableBank.h"
#include "platform/os/System.h"

#include <mutex>

namespace orvik {

namespace {

std::mutex residencyMutex;
int residencyCount = 0; // guarded by residencyMutex

// The bank's stored levels only: the places of levels stored once elsewhere are
// never read, and locking them would only fill them with zero pages.
void lockBankLevels(const WaveTableBank& bank, bool lock) {
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        for (int m = 0; m < WaveTableBank::levels; ++m) {
            if (!bank.stored(w, m))
                continue;
            if (lock)
                os::lockMemory(bank.level(w, m), cycleFloats * sizeof(float));
            else
                os::unlockMemory(bank.level(w, m), cycleFloats * sizeof(float));
        }
    }
}

} // namespace

WaveTableResidency::WaveTableResidency() {
    const WaveTableBank& bank = WaveTableBank::get();
    const AuxWaveTable& saws = AuxWaveTable::get();
    std::lock_guard<std::mutex> guard(residencyMutex);
    if (residencyCount++ == 0) {
        os::lockMemory(saws.data(), AuxWaveTable::byteSize);
        lockBankLevels(bank, true);
    }
}

WaveTableResidency::~WaveTableResidency() {
    std::lock_guard<std::mutex> guard(residencyMutex);
    if (--residencyCount == 0) {
        os::unlockMemory(AuxWaveTable::get().data(), AuxWaveTable::byteSize);
        lockBankLevels(WaveTableBank::get(), false);
    }
}

int WaveTableResidency::holders() {
    std::lock_guard<std::mutex> guard(residencyMutex);
    return residencyCount;
}

} // namespace orvik
