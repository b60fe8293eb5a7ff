// Blocks of every length a host may pass, a refused block size, the host's time.

#include "PluginFixture.h"

#include "support/AudioMeasure.h"

#include <cmath>
#include <limits>

namespace orvik::test {
namespace {

using namespace vst2;

constexpr int kRate = 44100;

// Feeds the blocks by hand and not through render, which fills its buffers with zeros: here they
// start as NaN, so a sample the plug-in leaves unwritten is found by the finite check.
TEST_F(PluginTest, EveryHostBlockLengthIsWrittenInFullAtPitch)
{
    struct Case {
        int declared; // the block size the host announced
        int passed;   // what it then passes
    };
    // The passed length may be far below or above the declared one; 513 exceeds 512 by a single
    // frame, and 8193 is a length that would be refused if it were declared.
    for (const Case c : {Case{512, 1}, Case{512, 100}, Case{512, 513}, Case{256, 4096}, Case{8192, 8193},
                         Case{16, 8193}, Case{100, 333}}) {
        auto host = makePlugin();
        host->start(kRate, c.declared);
        std::vector<VstMidiEvent> events{midiEvent(0, 0x90, 69, 100)};
        const int frames = std::max(c.passed, 12000);
        Rendered out;
        out.left.assign(static_cast<std::size_t>(frames), std::numeric_limits<float>::quiet_NaN());
        out.right = out.left;
        for (int pos = 0; pos < frames; pos += c.passed) {
            // The last block is cut to what is left: blocks of 8193 in 12000 frames run as 8193
            // and then 3807.
            const int n = std::min(c.passed, frames - pos);
            if (pos == 0)
                host->sendEvents(events);
            host->process(out.left.data() + pos, out.right.data() + pos, n);
        }
        EXPECT_TRUE(allFinite(out.left)) << c.declared << "/" << c.passed << ": a sample was not written";
        EXPECT_TRUE(allFinite(out.right)) << c.declared << "/" << c.passed;
        EXPECT_EQ(countDenormals(out.left), 0u);
        const auto held = std::span<const float>(out.left).subspan(4410, 6615);
        const double hz = estimatePitchHz(held, kRate, 50.0, 2000.0);
        EXPECT_NEAR(centsBetween(hz, 440.0), 0.0, 15.0) << c.declared << "/" << c.passed << ": " << hz << " Hz";
    }
}

TEST_F(PluginTest, EventOffsetsPastTheBlockPlayInIt)
{
    auto host = makePlugin();
    host->start(kRate, 256);
    // Offsets past the block and before it: both notes start within this block.
    render(*host, 128, 128, {midiEvent(0, 0x90, 60, 100)});
    std::vector<VstMidiEvent> late{midiEvent(-40, 0x90, 64, 100), midiEvent(5000, 0x90, 67, 100)};
    // Sent directly, because render passes on just the events that fall inside its blocks and
    // would drop both of these.
    host->sendEvents(late);
    std::vector<float> left(128), right(128);
    host->process(left.data(), right.data(), 128);
    // Key 60 from the first block is still held, and 64 and 67 join it.
    EXPECT_EQ(orvik(*host).getEngine()->heldNotes().size(), 3);
}

TEST_F(PluginTest, RefusedBlockSizeGivesSilenceAndDropsEvents)
{
    auto host = makePlugin();
    host->start(kRate, 8193);
    ASSERT_TRUE(orvik(*host).isBlockSizeTooLarge());
    // Filled with 0.7 so that the silence must really be written; buffers left untouched would
    // fail.
    std::vector<float> left(1024, 0.7f), right(1024, 0.7f);
    const VstMidiEvent note = midiEvent(0, 0x90, 60, 100);
    // The call still answers 1 although the note is never played.
    EXPECT_EQ(host->sendEvents(std::span(&note, 1)), 1);
    host->process(left.data(), right.data(), 1024);
    EXPECT_EQ(peak(left), 0.0f);
    EXPECT_EQ(peak(right), 0.0f);
    // A size the core takes again plays, and the dropped note stayed dropped.
    host->stop();
    host->start(kRate, 1024);
    host->process(left.data(), right.data(), 1024);
    EXPECT_EQ(orvik(*host).getEngine()->heldNotes().size(), 0);
    EXPECT_EQ(peak(left), 0.0f);
}

TEST_F(PluginTest, HostTimeReachesTheEngineAndItsAbsenceIsHarmless)
{
    auto host = makePlugin();
    host->start(kRate, 256);
    host->time().tempo = 93.5;
    render(*host, 512, 256);
    EXPECT_FLOAT_EQ(orvik(*host).getTempo(), 93.5f);
    // Tempo not marked valid: kept.
    host->time().tempo = 150.0;
    host->time().flags &= ~kVstTempoValid;
    render(*host, 256, 256);
    EXPECT_FLOAT_EQ(orvik(*host).getTempo(), 93.5f);
    // No time information at all: still plays.
    host->setTimeAvailable(false);
    const Rendered out = render(*host, 8192, 256, {midiEvent(0, 0x90, 69, 100)});
    EXPECT_GT(rms(out.left), 1e-3);
    EXPECT_TRUE(allFinite(out.left));
}

TEST_F(PluginTest, SuspendReleasesTheVoices)
{
    auto host = makePlugin();
    host->start(kRate, 256);
    const Rendered before = render(*host, 4096, 256, {midiEvent(0, 0x90, 60, 100)});
    const double playing = rms(std::span<const float>(before.left).subspan(2048));
    ASSERT_GT(playing, 1e-3);
    host->stop();
    host->start(kRate, 256);
    // No note-off is sent, so the stop and start alone must release the key. The sound may fade
    // meanwhile: the last 2048 of the 32768 frames, about 0.7 s in, must be below a hundredth of
    // the level before, 40 dB down.
    const Rendered after = render(*host, 32768, 256);
    EXPECT_EQ(orvik(*host).getEngine()->heldNotes().size(), 0);
    EXPECT_LT(rms(std::span<const float>(after.left).subspan(30720)), playing * 0.01);
}

} // namespace
} // namespace orvik::test
