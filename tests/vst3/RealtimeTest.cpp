// The processing road allocates nothing: a tripwire counts heap allocations made
// on this thread while it is armed.

#include "ProcessorFixture.h"

#include "support/AudioMeasure.h"
#include "support/tripwire/HeapTripwire.h"

#include <span>

namespace orvik::test {
namespace {

TEST_F(ProcessorTest, ProcessingAllocatesNothing)
{
    ProcessorHandle p(host.get());
    p.activate(256);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 256, 44100);
    block.process(256);
    int allocations = 0;
    for (int round = 0; round < 4; ++round) {
        // The host's own objects are filled before the tripwire is armed.
        vst3::Event on = vst3::EventList::noteOn(round * 10, static_cast<vst3::int16>(60 + round), 0.9f);
        vst3::Event off = vst3::EventList::noteOff(200, static_cast<vst3::int16>(59 + round));
        block.events().addEvent(on);
        block.events().addEvent(off);
        block.changes().add(9, 0, 0.5 + 0.1 * round);
        block.changes().add(0x62727468, 17, 0.3); // breath, a controller-type parameter
        block.changes().add(0x62706173, 0, round % 2 ? 1.0 : 0.0);
        p->getCore().postFromUI(PluginBase::FromUI{PluginBase::FromUI::SetParameter, 25, 0.2});
        block.context().tempo = 100 + round;
        HeapTripwire tripwire;
        block.process(256);
        allocations += tripwire.allocations();
    }
    EXPECT_EQ(allocations, 0);
}

// Hosts flush with a deactivation and an activation on a process thread: at the same
// rate and block size the engine and its buffers stay, nothing is allocated, and the
// sound starts again from silence.
TEST_F(ProcessorTest, ReactivationAtTheSameSettingsKeepsTheEngineAndAllocatesNothing)
{
    ProcessorHandle p(host.get());
    p.activate(256);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 256, 44100);
    vst3::Event on = vst3::EventList::noteOn(0, 60, 0.9f);
    block.events().addEvent(on);
    for (int i = 0; i < 4; ++i)
        block.process(256);
    const float held = maxStep(std::span<const float>(block.left(), 256));
    ASSERT_GT(held, 1e-3f) << "the held note is heard";
    const APlugin* engine = p->getCore().getEngine();

    // Without the processing switch around it: the activation itself resets the sound.
    {
        HeapTripwire tripwire;
        p.component()->setActive(0);
        p.component()->setActive(1);
        EXPECT_EQ(tripwire.allocations(), 0);
    }
    EXPECT_EQ(p->getCore().getEngine(), engine);

    // The voices stopped at once: no waveform is left, only the slow settling of the
    // output stage's filters.
    for (int i = 0; i < 4; ++i) {
        block.fillOutputs(0.5f);
        block.process(256);
        EXPECT_LT(maxStep(std::span<const float>(block.left(), 256)), 0.01f * held) << "the note went on, block " << i;
    }
}

} // namespace
} // namespace orvik::test
