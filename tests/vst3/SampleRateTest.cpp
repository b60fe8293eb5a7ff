// Every sample rate from 8 kHz to 384 kHz sounds as 48 kHz does: a fresh instance
// at each rate, and one instance set up at one rate after another, down and up.

#include "ProcessorFixture.h"

#include "support/SoundsAtEveryRate.h"

#include <span>
#include <string>
#include <vector>

namespace orvik::test {
namespace {

constexpr vst3::int32 kBlock = 256;

class SoundsAtEveryRate : public ProcessorTest, public ::testing::WithParamInterface<RateSound> {
protected:
    struct Rendered {
        std::vector<float> left, right;
    };

    // An initialised instance holding the sound, not yet active.
    std::unique_ptr<ProcessorHandle> instance()
    {
        auto p = std::make_unique<ProcessorHandle>(host.get());
        for (const auto& [index, value] : GetParam().parameters())
            p->controller()->setParamNormalized(static_cast<vst3::ParamID>(index), value);
        return p;
    }

    // The host's set-up for a rate: processing stopped and the processor
    // switched off first when it was running.
    static void setUp(ProcessorHandle& p, double rate)
    {
        if (p.hasEngine()) {
            p.audio()->setProcessing(0);
            p.component()->setActive(0);
        }
        p.activate(kBlock, rate);
    }

    // A note held for the whole render, released after it.
    static Rendered play(ProcessorHandle& p, double rate)
    {
        vst3::BlockProcessor block(p.audio(), kBlock, rate);
        const auto frames = static_cast<std::size_t>(kRenderSeconds * rate);
        Rendered out;
        vst3::Event on = vst3::EventList::noteOn(0, 60, 0.8f);
        block.events().addEvent(on);
        while (out.left.size() < frames) {
            EXPECT_EQ(block.process(kBlock), vst3::kResultOk);
            out.left.insert(out.left.end(), block.left(), block.left() + kBlock);
            out.right.insert(out.right.end(), block.right(), block.right() + kBlock);
        }
        out.left.resize(frames);
        out.right.resize(frames);
        vst3::Event off = vst3::EventList::noteOff(0, 60);
        block.events().addEvent(off);
        block.process(kBlock);
        return out;
    }

    double referenceDb()
    {
        auto p = instance();
        setUp(*p, kReferenceRate);
        const Rendered r = play(*p, kReferenceRate);
        return renderLevelDb(r.left, kReferenceRate);
    }
};

TEST_P(SoundsAtEveryRate, FreshInstanceAtEachRate)
{
    const double reference = referenceDb();
    for (double rate : kEveryRate) {
        auto p = instance();
        setUp(*p, rate);
        ORVIK_REQUIRE_ENGINE(*p);
        const Rendered r = play(*p, rate);
        expectSaneRender(GetParam(), r.left, r.right, rate, reference, GetParam().name + " at " + std::to_string(rate));
    }
}

TEST_P(SoundsAtEveryRate, OneInstanceThroughRateChanges)
{
    const double reference = referenceDb();
    auto p = instance();
    for (double rate : kRateChanges) {
        setUp(*p, rate);
        ORVIK_REQUIRE_ENGINE(*p);
        const Rendered r = play(*p, rate);
        expectSaneRender(GetParam(), r.left, r.right, rate, reference,
                         GetParam().name + " changed to " + std::to_string(rate));
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundsAtEveryRate, ::testing::ValuesIn(rateSounds()), rateSoundName);

} // namespace
} // namespace orvik::test
