#pragma once

#include <array>
#include <cstddef>

#include "engine/common/Component.h"
#include "engine/common/Module.h"

namespace orvik {

// The seven external-controller rows (mod wheel, breath, foot pedal, expression,
// sustain, pitch wheel, aftertouch). Values arrive at sample offsets and each row
// smooths them into a block buffer: the matrix sources ModWheel .. Aftertouch; the
// pitch-wheel row also bends the MIDI voices.
class ModuleExtControl : public Module {
public:
    enum Row : int {
        kRowModWheel = 0,
        kRowBreath = 1,
        kRowFootPedal = 2,
        kRowExpression = 3,
        kRowSustain = 4,
        kRowPitchWheel = 5,
        kRowAftertouch = 6,
        kRowCount = 7
    };

    // One controller row: input buffer (-2 marks a sample without a new value) and
    // the smoothed output buffer, both of the block length.
    class ControllerRow : public Component {
    public:
        ControllerRow();
        float* input = nullptr;
        float* output = nullptr;
        int countdown = 0; // the row renders while non-zero
        int lastLength = 0;
        float target = 0.0f;
        float current = 0.0f;
        float coefficient = 1.0f;
        int firstValue = 1; // the next value is taken at once
        int samplesSinceChange = 0;
        bool hasPending = false;
        float pending = 0.0f;  // a value that arrived before the input buffer existed
        float lastValue = 0.0f;
        std::array<float*, kVoiceCount> table{}; // all 17 entries lead to output
    };

    static constexpr float kNoValue = -2.0f;

    ModuleExtControl();

    void initVoices() override;
    int bindParam(int local, int global) override; // no parameters of its own
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    // The per-block row processing.
    void resetVoices(int n) override;

    // Applies a controller value at a sample offset of the current block. Values
    // are kept to a multiple of 0.0001; the same value twice does nothing. Called on
    // the processing thread, and for the two wheel parameters possibly on the host's
    // parameter thread: its writes are single 32-bit stores the next block reads.
    void setControllerValue(int row, int offset, float value);
    // 17 pointers, all to the row's output buffer.
    float* const* rowOutputs(int row);
    const ControllerRow& row(int r) const { return rows_[static_cast<size_t>(r)]; }

private:
    void renderRow(ControllerRow& row, int n, bool adaptive);

    std::array<ControllerRow, kRowCount> rows_;
};

} // namespace orvik
