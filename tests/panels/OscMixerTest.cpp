#include "OscPanelTestSupport.h"

#include "panels/OscMixer.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"

namespace orvik::test {
namespace {

class OscMixerTest : public OscPanelFixture {
protected:
    OscMixer* mixer() { return panel<OscMixer>(2); }
    float lamp(int32_t osc) { return mixer()->getMovieBitmap(OscMixer::kFirstLampKey + osc)->getValue(); }
};

// Turning a level knob sends the level and lights its lamp; a mute click toggles the
// oscillator's mute parameter. Each control reaches its own parameter, at every scale.
TEST_F(OscMixerTest, ControlsSendTheirParameters) {
    for (int32_t scale : {1, 3}) {
        build(0, scale, scale == 3);
        ASSERT_NE(mixer(), nullptr);
        for (int32_t osc = 0; osc < 4; ++osc) {
            for (const KnobPress& press : kKnobPresses) {
                hostSets(21 + osc, 0.0f);
                clickAt(mixer(), mixer()->getKnob(osc), press.fx, press.fy);
                EXPECT_NEAR(parameter(21 + osc), press.value, 1e-5f) << "osc " << osc + 1;
                EXPECT_FLOAT_EQ(lamp(osc), 0.5f);
            }

            hostSets(438 + osc, 0.0f);
            clickAt(mixer(), mixer()->getOnOffButton(4 + osc));
            EXPECT_FLOAT_EQ(parameter(438 + osc), 1.0f) << "osc " << osc + 1;
            clickAt(mixer(), mixer()->getOnOffButton(4 + osc));
            EXPECT_FLOAT_EQ(parameter(438 + osc), 0.0f);
        }
    }
}

// A level set by the host shows on its knob and picks the lamp frame: dark at 0, the last
// frame up to 0.03, the middle one above. A host mute shows on its button.
TEST_F(OscMixerTest, HostValuesShowOnKnobsLampsAndMutes) {
    build();
    const struct {
        float level;
        float lamp;
    } cases[] = {{0.0f, 0.0f}, {0.02f, 1.0f}, {0.03f, 1.0f}, {0.031f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    for (int32_t osc = 0; osc < 4; ++osc) {
        for (const auto& c : cases) {
            hostSets(21 + osc, c.level);
            EXPECT_FLOAT_EQ(mixer()->getKnob(osc)->getValue(), c.level);
            EXPECT_FLOAT_EQ(lamp(osc), c.lamp) << "osc " << osc + 1 << " level " << c.level;
        }
        for (float mute : {1.0f, 0.0f}) {
            hostSets(438 + osc, mute);
            EXPECT_FLOAT_EQ(mixer()->getOnOffButton(4 + osc)->getValue(), mute);
        }
    }
}

} // namespace
} // namespace orvik::test
