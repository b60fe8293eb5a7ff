/*
 * Drives the two-slot filter section from outside: parameters are set, input blocks are written
 * for chosen voices, the section filters them, and the tests read back the voices' outputs or
 * their inner cutoff rows. A rig owns the module and its input buffers, and hands the section
 * tables of pointers into them. The earlier tests compare with expected values or with a model run
 * alone. The last two feed two rigs the same input and demand identical bits, so whatever carries
 * state from block to block, smoothers and filter memory included, has to advance equally in both.
 */
#include "engine/filters/ModuleFilter.h"

#include "VoiceModulesRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

namespace orvik {
namespace {

using test::listItem;
using test::VoiceModulesRig;

// Buffers are numbered two per voice, left at 2v and right at 2v + 1, so voice 3 uses 6 and 7. The
// pointer tables refer to this object's own vectors and the filter is given the addresses of its
// context and pool, so a rig has to stay where it was built.
struct FilterRig : VoiceModulesRig {
    ModuleFilter filter;
    std::vector<float> in[2 * kVoiceCount][2]; // [buffer][pair]: pair 0 feeds filter 1, pair 1 filter 2
    float* in1[2 * kVoiceCount];
    float* in2[2 * kVoiceCount];

    explicit FilterRig(int sampleRate = 44100)
    {
        filter.init(&context, &pool, nullptr, "filter");
        filter.initVoices();
        filter.setSampleRate(static_cast<float>(sampleRate));
        filter.setBlockSize(kBlock);
        for (int b = 0; b < 2 * kVoiceCount; ++b) {
            in[b][0].assign(kBlock + 4, 0.0f);
            in[b][1].assign(kBlock + 4, 0.0f);
            // The pointers are taken after assign, which may reallocate; resizing a buffer later
            // would leave them dangling.
            in1[b] = in[b][0].data();
            in2[b] = in[b][1].data();
        }
        // In mode 4 the section filters the poly voices, which the tests below rely on; the mono
        // test switches to 1.
        pool.voiceMode = 4;
        for (int v = 0; v < kVoiceCount; ++v) {
            active[v] = 1;
        }
        // The two slots start off, serial, balance 0.
        set(ModuleFilter::kType1, listItem(0));
        set(ModuleFilter::kType2, listItem(0));
    }

    // Takes the raw parameter value: list parameters such as type and mode go through listItem
    // first, and switches such as routing and link are given 0 or 1.
    void set(int local, float v) { filter.setParameter(local, v); }

    // One block: voice v's two input pairs are constant a (filter 1) and b (filter 2).
    void block(int v, float a, float b)
    {
        // Only voice v's inputs are rewritten. The other voices keep what their buffers last held,
        // zero at first, and the run below covers them too while they are active.
        for (int i = 0; i < kBlock; ++i) {
            in1[2 * v][i] = in1[2 * v + 1][i] = a;
            in2[2 * v][i] = in2[2 * v + 1][i] = b;
        }
        filter.processVoices(kBlock, in1, in2);
    }

    // Reads the left channel, which is enough after block() because it feeds both channels alike.
    // The default is the block's last sample, where a ramping parameter is closest to its target.
    float out(int v, int i = kBlock - 1) { return filter.outputs2(0)[2 * v][i]; }
};

// With both slots off the section is pure routing and balance.
TEST(FilterSection, SerialAndParallelRouting)
{
    const float a = 0.3f, b = 0.5f;
    for (int routing : {0, 1}) {
        for (float bal : {0.0f, 0.25f, 1.0f}) {
            FilterRig rig;
            rig.set(ModuleFilter::kRouting, static_cast<float>(routing));
            rig.set(ModuleFilter::kBalance, bal);
            // Sixty blocks let the smoothed balance reach its target before the output is read.
            for (int k = 0; k < 60; ++k) {
                rig.block(2, a, b);
            }
            // In series the second slot gets the first slot's output plus its own input, in
            // parallel only its own input. At balance 0.25 that gives 0.3 * 0.75 + 0.8 * 0.25 =
            // 0.425 in series and 0.225 + 0.5 * 0.25 = 0.35 in parallel.
            const float second = routing == 0 ? a + b : b;
            EXPECT_NEAR(rig.out(2), a * (1 - bal) + second * bal, 1e-4f) << "routing " << routing << " bal " << bal;
        }
    }
}

// A slot runs its model exactly as the model runs alone.
TEST(FilterSection, SlotRunsItsModel)
{
    FilterRig rig;
    rig.set(ModuleFilter::kType1, listItem(kFilterRazeroz));
    rig.set(ModuleFilter::kMode1, listItem(RazerozFilter::BP2));
    rig.set(ModuleFilter::kCutoff1, 0.55f);
    rig.set(ModuleFilter::kResonance1, 0.4f);
    rig.set(ModuleFilter::kRouting, 1.0f);

    // Lives outside the block loop, as the slot's own model does, so its filter memory carries
    // over from one block to the next.
    RazerozFilter alone;
    std::vector<float> inL(VoiceModulesRig::kBlock + 4), inR(VoiceModulesRig::kBlock + 4);
    std::vector<float> outL(VoiceModulesRig::kBlock + 4), outR(VoiceModulesRig::kBlock + 4);
    std::vector<float> work[4];
    for (auto& w : work) {
        w.assign(VoiceModulesRig::kBlock + 4, 0.0f);
    }
    int t = 0;
    for (int k = 0; k < 40; ++k) {
        VoiceFilter& voice = *rig.filter.filterVoice(3);
        for (int i = 0; i < VoiceModulesRig::kBlock; ++i, ++t) {
            const float x = static_cast<float>(std::sin(0.05 * t));
            rig.in1[6][i] = rig.in1[7][i] = inL[i] = inR[i] = x;
            rig.in2[6][i] = rig.in2[7][i] = 0.0f;
        }
        rig.filter.processVoices(VoiceModulesRig::kBlock, rig.in1, rig.in2);
        // The same cutoff and resonance rows the slot saw (the smoothers' buffers).
        FilterModelArgs a;
        a.n = VoiceModulesRig::kBlock;
        a.inL = inL.data();
        a.inR = inR.data();
        a.outL = outL.data();
        a.outR = outR.data();
        // Read after processVoices, which fills this row for the current block; taken earlier it
        // would hold the previous block's cutoff.
        a.cutoff = voice.keyCut;
        // Resonance starts at zero here while the slot's smoother is still moving to 0.4, so the
        // two models drift apart during the first 30 blocks.
        std::vector<float> res(VoiceModulesRig::kBlock, 0.0f);
        a.resonance = res.data();
        a.mode = RazerozFilter::BP2;
        for (int w = 0; w < 4; ++w) {
            a.work[w] = work[w].data();
        }
        if (k >= 30) {
            // Once the resonance smoother has settled both paths see the same rows.
            std::fill(res.begin(), res.end(), 0.4f);
        }
        alone.process(a);
        // Blocks 30 to 34 run with equal rows but are not compared: they give the difference left
        // in the two filter memories time to ring out. What remains has to fit the 2e-3 tolerance.
        if (k >= 35) {
            for (int i = 0; i < VoiceModulesRig::kBlock; ++i) {
                ASSERT_NEAR(voice.out1L[i], outL[i], 2e-3f) << "block " << k << " sample " << i;
            }
        }
    }
}

TEST(FilterSection, ModesFourAndFiveBypassAllButDizeroz)
{
    FilterRig rig;
    rig.set(ModuleFilter::kType1, listItem(kFilterVeroziza));
    rig.set(ModuleFilter::kMode1, listItem(4));
    rig.set(ModuleFilter::kCutoff1, 0.1f);
    rig.block(0, 0.7f, 0.0f);
    // Equality after a single block shows a true bypass: a ladder starting from zero at cutoff 0.1
    // would add its own gain and settling to the constant 0.7.
    EXPECT_FLOAT_EQ(rig.out(0), 0.7f);
    rig.set(ModuleFilter::kType1, 1.0f); // out of range: clamped to the last type
    rig.set(ModuleFilter::kMode1, 1.0f);
    rig.block(0, 0.7f, 0.0f);
    // Which model and mode the clamping ends on is left open, so the output is just required to be
    // a finite number.
    EXPECT_TRUE(std::isfinite(rig.out(0)));
}

// Cutoff tracking: note 60 leaves the cutoff alone; an octave up moves it by
// 12 table steps at full key tracking.
TEST(FilterSection, KeyTrackingMovesTheCutoffByNote)
{
    for (float note : {60.0f, 72.0f, 48.0f}) {
        FilterRig rig;
        rig.set(ModuleFilter::kType1, listItem(kFilterZadiv));
        rig.set(ModuleFilter::kCutoff1, 0.5f);
        rig.set(ModuleFilter::kKeyTrack, 1.0f);
        rig.setKey(1, note);
        for (int k = 0; k < 60; ++k) {
            rig.block(1, 0.1f, 0.0f);
        }
        // An octave up gives 0.5 + 12 / 127 * 1.066667 = 0.6008, an octave down 0.3992. The cutoff
        // table has 119 intervals, so the shift of 0.1008 is 11.99 of them, hence the 0.02
        // tolerance on 12.
        const float expected = 0.5f + (note - 60.0f) / 127.0f * 1.066667f;
        EXPECT_NEAR(rig.filter.filterVoice(1)->keyCut[0], expected, 5e-5f) << note;
        if (note == 72.0f) {
            EXPECT_NEAR((expected - 0.5f) * 119.0f, 12.0f, 0.02f);
        }
    }
}

TEST(FilterSection, LinkMakesCutoffTwoAnOffset)
{
    FilterRig rig;
    rig.set(ModuleFilter::kLink, 1.0f);
    rig.set(ModuleFilter::kCutoff1, 0.4f);
    rig.set(ModuleFilter::kCutoff2, 0.5f);
    rig.set(ModuleFilter::kType2, listItem(kFilterZadiv));
    for (int k = 0; k < 60; ++k) {
        rig.block(0, 0.1f, 0.0f);
    }
    // At 0.5 the second cutoff adds no offset, so the linked row equals cutoff 1. Any sample would
    // do once the smoothers have settled.
    EXPECT_NEAR(rig.filter.filterVoice(0)->linkCut[5], 0.4f, 1e-4f);
    rig.set(ModuleFilter::kCutoff2, 1.0f);
    for (int k = 0; k < 60; ++k) {
        rig.block(0, 0.1f, 0.0f);
    }
    // The full offset on top of 0.4 has to reach the end of the range; the exact comparison with 1
    // holds because the clamp, not the smoother, sets the value.
    EXPECT_FLOAT_EQ(rig.filter.filterVoice(0)->linkCut[5], 1.0f) << "clamped at the top";
}

TEST(FilterSection, MonoModeFiltersOnlyTheActiveMonoVoice)
{
    FilterRig rig;
    rig.pool.voiceMode = 1;
    // The rig's constructor marked all voices active, so voice 0 stays silent below because of the
    // voice mode and not because of its flag. The mono voice is switched off here to show that it
    // needs its flag as well.
    rig.active[kMonoVoice] = 0;
    rig.block(kMonoVoice, 0.5f, 0.0f);
    rig.block(0, 0.5f, 0.0f);
    EXPECT_EQ(rig.out(kMonoVoice), 0.0f);
    EXPECT_EQ(rig.out(0), 0.0f) << "poly voices are not filtered in a mono mode";
    rig.active[kMonoVoice] = 1;
    rig.block(kMonoVoice, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(rig.out(kMonoVoice), 0.5f);
}

// A block-length change clears the outputs once.
TEST(FilterSection, BlockLengthChangeClearsOutputs)
{
    FilterRig rig;
    rig.block(0, 0.5f, 0.0f);
    VoiceFilter& v = *rig.filter.filterVoice(0);
    EXPECT_FLOAT_EQ(v.out1L[100], 0.5f);
    // Calls the voice directly with 64 samples, bypassing the section. Sample 100 lies beyond the
    // new length and is not written by this run, so its zero can come only from the clearing,
    // while sample 10 shows that the run itself still produced output.
    v.process(64, 44100, rig.in1[0], rig.in1[1], rig.in2[0], rig.in2[1]);
    EXPECT_EQ(v.out1L[100], 0.0f);
    EXPECT_FLOAT_EQ(v.out1L[10], 0.5f);
}

} // namespace
} // namespace orvik

namespace orvik {
namespace {

// Whether two sections' first outputs hold the same bits for the given voices.
template <class Voices>
::testing::AssertionResult sameOutputs(ModuleFilter& a, ModuleFilter& b, const Voices& voices)
{
    for (int v : voices) {
        for (int c = 0; c < 2; ++c) {
            const float* x = a.outputs2(0)[2 * v + c];
            const float* y = b.outputs2(0)[2 * v + c];
            for (int i = 0; i < VoiceModulesRig::kBlock; ++i) {
                // Comparing bits is stricter than ==, which treats 0.0 and -0.0 as equal, and it
                // accepts two identical NaNs, which == would reject. The search stops at the first
                // difference and reports where it is.
                if (std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i])) {
                    return ::testing::AssertionFailure()
                           << "voice " << v << " channel " << c << " sample " << i << ": " << x[i] << " != " << y[i];
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Null test: voices filtered together (the ladders four at a time) give what
// each voice gives filtered alone, bit for bit, in every routing.
TEST(FilterSection, VoicesFilteredTogetherMatchEachVoiceAlone)
{
    struct Setting {
        int type1, mode1, type2, mode2;
        float routing, link, keyTrack, cut1, res1, cut2, res2, bal;
    };
    // Each row has a ladder, Veroziza or Zadiv, in at least one slot; between them the rows cover
    // both routings, link on and off, and ladders beside models of other kinds.
    const Setting settings[] = {
        {kFilterVeroziza, 0, kFilterOff, 0, 0.0f, 0.0f, 0.9f, 0.6f, 0.0f, 0.5f, 0.0f, 1.0f},
        {kFilterVeroziza, 1, kFilterZadiv, 1, 1.0f, 1.0f, 0.5f, 0.45f, 0.8f, 0.7f, 0.3f, 0.4f},
        {kFilterZadiv, 0, kFilterVeroziza, 2, 0.0f, 1.0f, 0.2f, 0.7f, 0.6f, 0.4f, 0.9f, 0.7f},
        {kFilterVeroziza, 3, kFilterRazeroz, 1, 0.0f, 0.0f, 0.7f, 0.3f, 1.0f, 0.6f, 0.5f, 0.5f},
        {kFilterDizeroz, 2, kFilterVeroziza, 0, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.55f, 0.7f, 0.6f},
    };
    const int voices[] = {0, 2, 3, 7, 8, 15}; // a group of four and one of two
    for (const Setting& s : settings) {
        FilterRig together, alone;
        for (FilterRig* rig : {&together, &alone}) {
            rig->set(ModuleFilter::kType1, listItem(s.type1));
            rig->set(ModuleFilter::kMode1, listItem(s.mode1));
            rig->set(ModuleFilter::kType2, listItem(s.type2));
            rig->set(ModuleFilter::kMode2, listItem(s.mode2));
            rig->set(ModuleFilter::kRouting, s.routing);
            rig->set(ModuleFilter::kLink, s.link);
            rig->set(ModuleFilter::kKeyTrack, s.keyTrack);
            rig->set(ModuleFilter::kCutoff1, s.cut1);
            rig->set(ModuleFilter::kResonance1, s.res1);
            rig->set(ModuleFilter::kCutoff2, s.cut2);
            rig->set(ModuleFilter::kResonance2, s.res2);
            rig->set(ModuleFilter::kBalance, s.bal);
            // Settled smoothers, so that filtering a voice alone changes nothing else.
            std::fill(std::begin(rig->active), std::end(rig->active), 0);
            // The section's smoothers advance on each processVoices call, and below one rig makes
            // six calls per block against the other's one. Moving parameters would then differ
            // between the rigs; settled ones cannot.
            for (int k = 0; k < 100; ++k) {
                rig->filter.processVoices(VoiceModulesRig::kBlock, rig->in1, rig->in2);
            }
        }
        int t = 0;
        for (int k = 0; k < 30; ++k, t += VoiceModulesRig::kBlock) {
            for (FilterRig* rig : {&together, &alone}) {
                for (int v : voices) {
                    for (int i = 0; i < VoiceModulesRig::kBlock; ++i) {
                        const float x = static_cast<float>(t + i);
                        rig->in1[2 * v][i] = std::sin(0.011f * x * static_cast<float>(v + 1));
                        rig->in1[2 * v + 1][i] = 0.8f * std::sin(0.017f * x + static_cast<float>(v));
                        rig->in2[2 * v][i] = 0.5f * std::sin(0.03f * x);
                        rig->in2[2 * v + 1][i] = -0.4f * std::sin(0.023f * x);
                        rig->keys[v][i] = (40.0f + static_cast<float>(v) + 0.002f * x) / 127.0f; // gliding
                        // The event falls on a different sample for each voice, for voice 8 on
                        // sample 24 of every 1500, so voices filtered as a group do not restart
                        // together.
                        rig->records[v][i].gate = ((t + i) % 1500 == 3 * v) ? 1 : 0;
                    }
                    rig->levelAtRetrigger[v] = (v % 3 == 0) ? 0.3f : 0.0f; // some voices keep their state
                }
            }
            for (int v : voices) {
                together.active[v] = 1;
            }
            together.filter.processVoices(VoiceModulesRig::kBlock, together.in1, together.in2);
            // One call per voice, with just that voice active. The comparison comes after the last
            // call, so it also relies on a voice's output staying in place while the others run.
            for (int v : voices) {
                alone.active[v] = 1;
                alone.filter.processVoices(VoiceModulesRig::kBlock, alone.in1, alone.in2);
                alone.active[v] = 0;
            }
            ASSERT_TRUE(sameOutputs(together.filter, alone.filter, voices))
                << "setting " << (&s - settings) << " block " << k;
        }
    }
}

// Null test: the section as it runs its sounding voices (ladders four at a time,
// voices whose two channels are one run as one, a passing second slot folded into
// the balance, blocks without note events never looked through) against each voice
// run plainly on its own (every slot, the routing and the balance in turn, both
// channels computed), bit for bit.
TEST(FilterSection, SectionMatchesEachVoiceRunPlainlyBitForBit)
{
    struct Setting {
        int type1, mode1, type2, mode2;
        float routing, bal;
    };
    // An Off second slot, or Zadiv in its bypass mode 4, gives the section a passing slot to fold
    // into the balance; Zadiv followed by Veroziza keeps a ladder busy in both slots.
    const Setting settings[] = {
        {kFilterVeroziza, 0, kFilterOff, 0, 0.0f, 1.0f},    {kFilterVeroziza, 1, kFilterOff, 0, 1.0f, 0.6f},
        {kFilterVeroziza, 2, kFilterZadiv, 4, 0.0f, 0.3f},  {kFilterZadiv, 3, kFilterOff, 0, 0.0f, 0.0f},
        {kFilterVeroziza, 3, kFilterOff, 0, 1.0f, 1.0f},    {kFilterZadiv, 1, kFilterVeroziza, 0, 0.0f, 0.7f},
        {kFilterRazeroz, 1, kFilterOff, 0, 0.0f, 1.0f},     {kFilterDizeroz, 5, kFilterShaper, 4, 1.0f, 0.4f},
    };
    const int voices[] = {0, 1, 2, 4, 5, 9, 11, 15};
    for (const Setting& s : settings) {
        FilterRig section, plain;
        int32_t events[kVoiceCount] = {};
        const int32_t* eventTable[kVoiceCount];
        for (int v = 0; v < kVoiceCount; ++v) {
            eventTable[v] = &events[v];
        }
        // The pool keeps pointers to the local events array, so the counts written before each
        // block are seen without setting the table again.
        section.pool.voiceBlockEvents = eventTable; // the plain run looks at every record
        for (FilterRig* rig : {&section, &plain}) {
            rig->set(ModuleFilter::kType1, listItem(s.type1));
            rig->set(ModuleFilter::kMode1, listItem(s.mode1));
            rig->set(ModuleFilter::kType2, listItem(s.type2));
            rig->set(ModuleFilter::kMode2, listItem(s.mode2));
            rig->set(ModuleFilter::kRouting, s.routing);
            rig->set(ModuleFilter::kCutoff1, 0.55f);
            rig->set(ModuleFilter::kResonance1, 0.7f);
            rig->set(ModuleFilter::kCutoff2, 0.4f);
            rig->set(ModuleFilter::kBalance, s.bal);
            // No settling run is needed here: both rigs call processVoices once per block, so the
            // smoothers ramp in step and the ramps themselves are compared too.
            std::fill(std::begin(rig->active), std::end(rig->active), 0);
        }
        int t = 0;
        for (int k = 0; k < 40; ++k, t += VoiceModulesRig::kBlock) {
            for (FilterRig* rig : {&section, &plain}) {
                for (int v : voices) {
                    // Voices 0, 2 and 4 keep equal channels throughout; the others part at block
                    // 10. From there the right channel has to continue from the state it would
                    // have had if computed separately all along.
                    const bool mono = v % 2 == 0 || k < 10; // channels one, then apart for some voices
                    for (int i = 0; i < VoiceModulesRig::kBlock; ++i) {
                        const float x = static_cast<float>(t + i);
                        const float left = std::sin(0.013f * x * static_cast<float>(v + 1));
                        rig->in1[2 * v][i] = left;
                        rig->in1[2 * v + 1][i] = mono ? left : 0.7f * std::sin(0.019f * x);
                        // Voices 0, 9 and 15 have a silent second input, the others a signal that
                        // a folded second slot must still mix in. Both channels match, so the
                        // first input alone decides whether a voice's channels are equal.
                        rig->in2[2 * v][i] = (v % 3 == 0) ? 0.0f : 0.3f * std::sin(0.031f * x);
                        rig->in2[2 * v + 1][i] = (v % 3 == 0) ? 0.0f : 0.3f * std::sin(0.031f * x);
                        rig->records[v][i].gate = ((t + i) % 1100 == 5 * v) ? 1 : ((t + i) % 1700 == 7 * v ? 2 : 0);
                    }
                    rig->levelAtRetrigger[v] = (v % 4 == 0) ? 0.3f : 0.0f;
                }
            }
            for (int v : voices) {
                events[v] = 0;
                for (int i = 0; i < VoiceModulesRig::kBlock; ++i) {
                    // The OR is nonzero exactly when some record holds an event; voice 2 gets gate
                    // 1 at sample 10 and gate 2 at sample 14 of the first block, giving 3. It must
                    // be rebuilt after the records are written and before the section runs, since
                    // a stale zero would let events be skipped.
                    events[v] |= section.records[v][i].gate;
                }
                section.active[v] = 1;
            }
            section.filter.processVoices(VoiceModulesRig::kBlock, section.in1, section.in2);
            // The plain run: the smoothers' block with no voice, then each voice alone.
            plain.filter.processVoices(VoiceModulesRig::kBlock, plain.in1, plain.in2);
            for (int v : voices) {
                // The voice is processed outside the section, so none of the grouping applies; it
                // reads the parameter rows that the call above has just filled, which is why that
                // call comes first.
                plain.filter.filterVoice(v)->process(VoiceModulesRig::kBlock, 44100, plain.in1[2 * v],
                                                     plain.in1[2 * v + 1], plain.in2[2 * v], plain.in2[2 * v + 1]);
            }
            ASSERT_TRUE(sameOutputs(section.filter, plain.filter, voices))
                << "setting " << (&s - settings) << " block " << k;
        }
    }
}

} // namespace
} // namespace orvik
