#include "engine/wavetables/WaveTableResidency.h"

#include "engine/wavetables/WaveTableBank.h"
#include "platform/os/System.h"

#include <mutex>

namespace orvik {

namespace {

std::mutex residencyMutex;
int residencyCount = 0; // guarded by residencyMutex

} // namespace

WaveTableResidency::WaveTableResidency() {
    const WaveTableBank& bank = WaveTableBank::get();
    const AuxWaveTable& saws = AuxWaveTable::get();
    std::lock_guard<std::mutex> guard(residencyMutex);
    if (residencyCount++ == 0) {
        os::lockMemory(saws.data(), AuxWaveTable::byteSize);
        os::lockMemory(bank.data(), WaveTableBank::byteSize);
    }
}

WaveTableResidency::~WaveTableResidency() {
    std::lock_guard<std::mutex> guard(residencyMutex);
    if (--residencyCount == 0) {
        os::unlockMemory(AuxWaveTable::get().data(), AuxWaveTable::byteSize);
        os::unlockMemory(WaveTableBank::get().data(), WaveTableBank::byteSize);
    }
}

int WaveTableResidency::holders() {
    std::lock_guard<std::mutex> guard(residencyMutex);
    return residencyCount;
}

} // namespace orvik
