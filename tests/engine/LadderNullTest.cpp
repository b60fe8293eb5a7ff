// Null tests: the batched ladders against the per-voice reference, bit for bit.

#include "engine/filters/VerozizaFilter.h"
#include "engine/filters/ZadivFilter.h"
#include "FilterModelRig.h"
#include "reference/ReferenceLadder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvik {
namespace {

// How a lane's controls move over the blocks.
enum class Controls { Steady, Swept, HeldThenStep };

// Cutoff and resonance are the values a Steady lane holds. A Swept lane ignores both, and
// HeldThenStep mirrors only the cutoff.
struct Lane {
    Controls controls;
    bool clearsOnRetrigger;
    float cutoff, resonance, level;
};

using Buffers = test::ModelRig;

// A loud, rich input (a saw with noise) and the lane's controls for block b.
void fill(Buffers& buf, const Lane& lane, int laneIndex, int block, int n) {
    // The seed depends only on lane and block, so filling the batch and reference buffers
    // separately gives identical input. Unsigned arithmetic makes the wraparound below well
    // defined.
    uint32_t x = 12345u + 977u * static_cast<uint32_t>(laneIndex) + 31u * static_cast<uint32_t>(block);
    for (int i = 0; i < n; ++i) {
        // t counts samples across blocks, so the saw, the sweep and the retrigger pattern run on
        // over block boundaries at any block size.
        const int t = block * n + i;
        x = x * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and give noise from -0.5 up to just below 0.5.
        const float noise = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
        const float saw = static_cast<float>((t * (3 + laneIndex)) % 97) / 48.5f - 1.0f;
        buf.inL[i] = lane.level * (saw + 0.3f * noise);
        buf.inR[i] = lane.level * (0.7f * saw - 0.5f * noise);
        float c = lane.cutoff, r = lane.resonance;
        if (lane.controls == Controls::Swept) {
            // The sweeps cover cutoff 0 to 1 and resonance 0.05 to 0.95.
            c = 0.5f + 0.5f * std::sin(0.01f * static_cast<float>(t));
            r = 0.5f + 0.45f * std::cos(0.003f * static_cast<float>(t));
        } else if (lane.controls == Controls::HeldThenStep && i >= n / 3) {
            // With n = 7, samples 0 and 1 keep cutoff 0.3 and samples 2 to 6 get 0.7; the next
            // block drops back to 0.3. With n = 1 the threshold is 0, so the mirrored cutoff holds
            // throughout.
            c = 1.0f - lane.cutoff; // a held run, a jump, another held run
        }
        buf.cut[i] = c;
        buf.res[i] = r;
        // Retriggers fall at t = 7, 157, 307 and so on. Even the run of 12 one-sample blocks
        // reaches the first.
        buf.retrig[i] = (t % 150 == 7) ? 1 : 0;
    }
}

// Comparing bit patterns tells 0.0 from -0.0 and lets identical NaNs match. A failed ASSERT leaves
// only this helper, so the caller goes on to the next comparison.
void expectSame(const std::vector<float>& got, const std::vector<float>& want, int n, const std::string& what) {
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
            << what << " sample " << i << ": " << got[i] << " vs " << want[i];
}

// The mode index counts within its own filter: 0 is LP4 for Veroziza but LP1 for Zadiv.
struct Model {
    const char* name;
    bool veroziza;
    int mode;
};

TEST(LadderNull, BatchedLanesMatchTheReferenceBitForBit) {
    const Model models[] = {{"Veroziza LP4", true, 0}, {"Veroziza BP4", true, 1}, {"Veroziza HP4", true, 2},
                            {"Veroziza Peak", true, 3}, {"Zadiv LP1", false, 0}, {"Zadiv LP2", false, 1},
                            {"Zadiv LP3", false, 2},    {"Zadiv LP4", false, 3}};
    // A run takes the first laneCount entries, so neighbours in a batch differ in control
    // movement, level and retrigger clearing.
    const Lane lanes[] = {{Controls::Steady, true, 0.6f, 0.8f, 1.5f},
                          {Controls::Swept, true, 0.0f, 0.0f, 0.8f},
                          {Controls::HeldThenStep, false, 0.3f, 1.0f, 3.0f},
                          {Controls::Steady, false, 1.0f, 0.0f, 0.5f}};
    struct Run {
        int laneCount, blockSize, rate;
    };
    const Run runs[] = {{1, 128, 44100}, {2, 37, 48000}, {3, 64, 96000}, {4, 256, 44100}, {4, 1, 48000},
                        {4, 7, 44100}};
    for (const Model& m : models) {
        for (const Run& run : runs) {
            const std::string what = std::string(m.name) + ", " + std::to_string(run.laneCount) + " lanes, block " +
                                     std::to_string(run.blockSize) + " at " + std::to_string(run.rate);
            const int n = run.blockSize;
            std::vector<Buffers> batch(4, Buffers(n)), ref(4, Buffers(n));
            // Filter state is created per run, outside the block loop, so it carries over all 12
            // blocks and a small divergence can build up.
            std::vector<VerozizaFilter> vz(4), vzRef(4);
            std::vector<ZadivFilter> zd(4), zdRef(4);
            for (int block = 0; block < 12; ++block) {
                LadderLane batchLanes[4];
                for (int l = 0; l < run.laneCount; ++l) {
                    fill(batch[l], lanes[l], l, block, n);
                    fill(ref[l], lanes[l], l, block, n);
                    batch[l].sampleRate = ref[l].sampleRate = run.rate;
                    FilterModelArgs a = batch[l].args(n, m.mode);
                    a.clearOnRetrigger = lanes[l].clearsOnRetrigger;
                    // This only collects the lane; runLadders below processes the collected lanes
                    // together, while the reference renders each one on its own, using the records
                    // of a separate filter object as its state.
                    batchLanes[l] = m.veroziza ? vz[l].lane(a) : zd[l].lane(a);
                    FilterModelArgs r = ref[l].args(n, m.mode);
                    r.clearOnRetrigger = lanes[l].clearsOnRetrigger;
                    if (m.veroziza)
                        reference::veroziza(vzRef[l].records, r);
                    else
                        reference::zadiv(zdRef[l].records, r);
                }
                // One output setting serves the whole batch, so its lanes share model and mode.
                runLadders(batchLanes, run.laneCount,  n,
                           m.veroziza ? VerozizaFilter::output(m.mode) : ZadivFilter::output(m.mode));
                for (int l = 0; l < run.laneCount; ++l) {
                    expectSame(batch[l].outL, ref[l].outL, n, what + " left, lane " + std::to_string(l));
                    expectSame(batch[l].outR, ref[l].outR, n, what + " right, lane " + std::to_string(l));
                }
            }
        }
    }
}

} // namespace
} // namespace orvik
