#include "engine/macros/ModuleExtControl.h"

#include <algorithm>
#include <cmath>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

namespace {
// Per-sample smoothing coefficient by the size of the move (x 7).
constexpr float kMoveCoefficients[8] = {0.00001f, 0.0001f, 0.0003f, 0.0007f, 0.0015f, 0.003f, 0.006f, 0.01f};
constexpr float kPitchWheelCoefficient = 0.007f;
// Rest is only compared with 1.5 s; the cap keeps the counter from overflowing.
constexpr int kRestCap = 1 << 30;
} // namespace

ModuleExtControl::ControllerRow::ControllerRow() {
    addParamBuffer(&input, kNoValue);
    addParamBuffer(&output, 0.0f);
}

ModuleExtControl::ModuleExtControl() = default;

void ModuleExtControl::initVoices() {
    for (ControllerRow& r : rows_)
        r.pool = pool_;
}

int ModuleExtControl::bindParam(int local, int) { return local; }

void ModuleExtControl::setParameter(int, float) {}

void ModuleExtControl::setBlockSize(int maxSamples) {
    for (ControllerRow& r : rows_) {
        r.pool = pool_;
        r.setBlockSize(maxSamples);
        r.table.fill(r.output);
    }
}

void ModuleExtControl::setControllerValue(int row, int offset, float value) {
    if (row < 0 || row >= kRowCount)
        return;
    ControllerRow& r = rows_[static_cast<size_t>(row)];
    const float v = std::trunc(finiteOrZero(value) * 10000.0f) * 0.0001f;
    if (v == r.lastValue && !r.hasPending)
        return;
    r.lastValue = v;
    if (r.input && r.blockSize > 0) {
        r.input[std::clamp(offset, 0, r.blockSize - 1)] = v;
    } else {
        r.pending = v;
        r.hasPending = true;
    }
    r.countdown = 2;
}

float* const* ModuleExtControl::rowOutputs(int row) {
    return rows_[static_cast<size_t>(std::clamp(row, 0, kRowCount - 1))].table.data();
}

void ModuleExtControl::resetVoices(int n) {
    for (int i = 0; i < kRowCount; ++i)
        renderRow(rows_[static_cast<size_t>(i)], n, i != kRowPitchWheel);
}

void ModuleExtControl::renderRow(ControllerRow& r, int n, bool adaptive) {
    if (n != r.lastLength) {
        r.lastLength = n;
        r.countdown = 2;
    }
    if (pool_ && pool_->firstBlock)
        r.firstValue = 1;
    if (r.countdown == 0 || !r.input || !r.output || n > r.blockSize) {
        r.samplesSinceChange = std::min(r.samplesSinceChange + n, kRestCap);
        return;
    }
    if (r.hasPending) {
        r.input[0] = r.pending;
        r.hasPending = false;
    }
    const float rate = context_ ? context_->sampleRate : sampleRate_;
    for (int i = 0; i < n; ++i) {
        if (r.input[i] != kNoValue) {
            r.target = r.input[i];
            r.input[i] = kNoValue;
            if (adaptive) {
                const float s = std::clamp(static_cast<float>(r.samplesSinceChange), 0.05f * rate, 1.5f * rate);
                const float g = std::fabs(r.target - r.current);
                r.coefficient = readWrapped(kMoveCoefficients, 8, std::min(g, 1.0f));
                // A large move after half a second of rest is taken at once.
                if (s > 0.5f * rate && g > 0.2f)
                    r.coefficient = 1.0f;
            } else {
                r.coefficient = kPitchWheelCoefficient;
            }
            r.samplesSinceChange = 1;
            if (r.firstValue) {
                r.current = r.target;
                r.firstValue = 0;
            }
        }
        const float next = r.current + (r.target - r.current) * r.coefficient;
        // The smallest coefficients stop moving a float before it reaches the target
        // (the step falls below half a unit in the last place): land on it instead,
        // so the row settles and goes idle.
        r.current = next == r.current ? r.target : next;
        r.output[i] = r.current;
        r.samplesSinceChange = std::min(r.samplesSinceChange + 1, kRestCap);
    }
    if (std::fabs(r.target - r.current) < 0.0001f) {
        --r.countdown;
        r.current = r.target;
    }
}

} // namespace orvik
