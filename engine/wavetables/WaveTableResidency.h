#pragma once

namespace orvik {

// Keeps the wave tables resident in physical memory while any holder lives, so
// that table reads never page-fault on the audio thread. The tables are built
// first if needed; the lock is taken with the first holder and released with
// the last (page locks do not nest). A refused lock is ignored: the tables work
// without it. Create and destroy holders off the audio thread.
class WaveTableResidency {
public:
    WaveTableResidency();
    ~WaveTableResidency();
    WaveTableResidency(const WaveTableResidency&) = delete;
    WaveTableResidency& operator=(const WaveTableResidency&) = delete;

    // Holders alive in the process.
    static int holders();
};

} // namespace orvik
