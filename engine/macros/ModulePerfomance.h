#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/common/Module.h"
#include "engine/common/SmoothedParam.h"

namespace orvik {

// The four macro knobs as smoothed values, modulated per voice by the matrix
// (destinations Mod1-Mod4) and published as the sources Mod1-Mod4.
class ModulePerfomance : public ModulePoly {
public:
    static constexpr int kMacroCount = 4;

    // One voice's macro outputs ("ComponentPerfomance").
    class ComponentPerfomance : public Voice {
    public:
        int index = 0;
        std::array<const float*, kMacroCount> outputs{}; // null until the first macro block
        // Per-voice copies of the matrix's result, so voices rendered in one block
        // keep their own modulation.
        std::array<float*, kMacroCount> own{};
    };

    ModulePerfomance();
    ~ModulePerfomance() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    Voice* voice(int i) override;
    // The macro block: smoothers, then the matrix per rendered voice.
    void processVoices(int n, int usage) override;

    // Slot 13: 17 pointers, entry v = voice v's output for macro a (0-3).
    const float* const* macroOutputs(int a);
    // Prepare forgets every voice's output pointers.
    void clearVoiceOutputs();
    const SmoothedParam& smoother(int a) const { return smoothers_[static_cast<size_t>(a)]; }

private:
    std::array<SmoothedParam, kMacroCount> smoothers_;
    std::array<std::unique_ptr<ComponentPerfomance>, kVoiceCount> voices_;
    std::array<std::array<const float*, kVoiceCount>, kMacroCount> tables_{};
};

} // namespace orvik
