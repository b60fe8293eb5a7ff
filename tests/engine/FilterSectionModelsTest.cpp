#include "engine/filters/ModuleFilter.h"

#include "FilterModelRig.h"
#include "VoiceModulesRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace orvik {
namespace {

using test::listItem;
using test::VoiceModulesRig;

// What filter slot 1 should do with a type and mode.
enum class Expect { RunsModel, PassesThrough, Silent };

// Runs `type`/`mode` in slot 1 of voice 2 (parallel routing, balance 0, so the
// voice's result is slot 1's output) next to the same model alone fed the same
// cutoff and resonance rows; the model runs only where the section should run it.
template <class Model>
void checkSlot(int type, int mode, Expect expect)
{
    VoiceModulesRig rig;
    ModuleFilter filter;
    filter.init(&rig.context, &rig.pool, nullptr, "filter");
    filter.initVoices();
    filter.setSampleRate(44100.0f);
    filter.setBlockSize(VoiceModulesRig::kBlock);
    rig.pool.voiceMode = 4;
    rig.active[2] = 1;
    filter.setParameter(ModuleFilter::kRouting, 1.0f);
    filter.setParameter(ModuleFilter::kType1, listItem(type));
    filter.setParameter(ModuleFilter::kMode1, listItem(mode));
    filter.setParameter(ModuleFilter::kType2, listItem(kFilterOff));
    filter.setParameter(ModuleFilter::kCutoff1, 0.6f);

    constexpr int n = VoiceModulesRig::kBlock;
    std::vector<float> bufs[2 * kVoiceCount][2];
    float* in1[2 * kVoiceCount];
    float* in2[2 * kVoiceCount];
    for (int b = 0; b < 2 * kVoiceCount; ++b) {
        bufs[b][0].assign(n + 4, 0.0f);
        bufs[b][1].assign(n + 4, 0.0f);
        in1[b] = bufs[b][0].data();
        in2[b] = bufs[b][1].data();
    }
    const auto alone = std::make_unique<Model>();
    test::ModelRig model; // the lone model's buffers (resonance 0, no retrigger)
    VoiceFilter& voice = *filter.filterVoice(2);
    int t = 0;
    for (int block = 0; block < 20; ++block) {
        for (int i = 0; i < n; ++i, ++t) {
            const float x = 0.4f * static_cast<float>(std::sin(0.07 * t));
            in1[4][i] = in1[5][i] = model.inL[i] = model.inR[i] = x;
        }
        filter.processVoices(n, in1, in2);
        FilterModelArgs a = model.args(n, mode);
        a.cutoff = voice.keyCut; // the cutoff row the slot saw
        if (expect == Expect::RunsModel) {
            alone->process(a);
        }
        for (int i = 0; i < n; ++i) {
            const float expected = expect == Expect::RunsModel ? model.outL[i] : expect == Expect::Silent ? 0.0f : in1[4][i];
            ASSERT_NEAR(voice.out1L[i], expected, 1e-6f) << "type " << type << " mode " << mode << " block " << block;
        }
    }
}

TEST(FilterSection, DizerozComboAndShaperRunInTheirSlots)
{
    for (int mode = 0; mode < 6; ++mode) {
        checkSlot<DizerozFilter>(kFilterDizeroz, mode, Expect::RunsModel); // all six modes are Dizeroz modes
    }
    for (int mode = 0; mode < 4; ++mode) {
        checkSlot<ComboFilter>(kFilterCombo, mode, Expect::RunsModel);
    }
    checkSlot<ComboFilter>(kFilterCombo, 4, Expect::PassesThrough);
    checkSlot<ShaperFilter>(kFilterShaper, ShaperFilter::Saturate, Expect::RunsModel);
    checkSlot<ShaperFilter>(kFilterShaper, ShaperFilter::Foldback, Expect::RunsModel);
    checkSlot<ShaperFilter>(kFilterShaper, 2, Expect::Silent);
    checkSlot<ShaperFilter>(kFilterShaper, 3, Expect::Silent);
    checkSlot<ShaperFilter>(kFilterShaper, 5, Expect::PassesThrough);
}

} // namespace
} // namespace orvik
