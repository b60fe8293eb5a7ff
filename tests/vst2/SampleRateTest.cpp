// Every sample rate from 8 kHz to 384 kHz sounds as 48 kHz does in a plug-in whose
// host sets one rate after another, down and up, suspending it around each change
// (a new plug-in runs at 44.1 kHz until its host sets the first rate). Nothing the
// engine held at one rate may colour the next.

#include "PluginFixture.h"

#include "support/SoundsAtEveryRate.h"

#include <string>

namespace orvik::test {
namespace {

constexpr int kBlock = 256;

class SoundsAtEveryRate : public PluginTest, public ::testing::WithParamInterface<RateSound> {
protected:
    std::unique_ptr<vst2::HostPlugin> plugin()
    {
        auto host = makePlugin();
        for (const auto& [index, value] : GetParam().parameters())
            host->setParameter(index, value);
        return host;
    }

    // A note held for the whole render; then all notes off, as a host sends when
    // it stops.
    static Rendered play(vst2::HostPlugin& host, double rate)
    {
        const int frames = static_cast<int>(kRenderSeconds * rate);
        const Rendered out = render(host, frames, kBlock, {midiEvent(0, 0x90, 60, 100)});
        render(host, kBlock, kBlock, {midiEvent(0, 0xB0, 123, 0)});
        return out;
    }

    double referenceDb()
    {
        auto host = plugin();
        host->start(static_cast<float>(kReferenceRate), kBlock);
        return renderLevelDb(play(*host, kReferenceRate).left, kReferenceRate);
    }
};

TEST_P(SoundsAtEveryRate, OnePluginThroughRateChanges)
{
    const double reference = referenceDb();
    auto host = plugin();
    for (double rate : kRateChanges) {
        host->start(static_cast<float>(rate), kBlock);
        const Rendered r = play(*host, rate);
        expectSaneRender(GetParam(), r.left, r.right, rate, reference,
                         GetParam().name + " changed to " + std::to_string(rate));
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundsAtEveryRate, ::testing::ValuesIn(rateSounds()), rateSoundName);

} // namespace
} // namespace orvik::test
