/*
 * Renders the unison saw-times-pulse voice by handing one filled kernel to renderUnison; only the
 * first ctrlA sample counts.
 */
#include "engine/oscillators/ComponentSawPwm.h"

#include "engine/oscillators/ReaderKernels.h"

#include <algorithm>
#include <cmath>

namespace orvik {

int ComponentSawPwm::multiplier(float ctrlA) {
    if (!std::isfinite(ctrlA))
        return 1;
    // Scaling by 3.99 keeps full scale at 4: 1.0 gives 3 + 1.
    return static_cast<int>(std::clamp(ctrlA, 0.0f, 1.0f) * 3.99f) + 1;
}

void ComponentSawPwm::process(const OscillatorBlock& b) {
    SawTimesPulseKernel k;
    k.multiplier = static_cast<float>(multiplier(b.ctrlA[0]));
    k.width = b.ctrlB;
    k.shift = b.shift;
    k.waveMix = b.wtmix;
    renderUnison(b, k);
}

} // namespace orvik
