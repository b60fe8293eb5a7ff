#include "ModulatorPanelTestSupport.h"

#include "editor/CWaveDisplay.h"
#include "engine/wavetables/WaveTableBank.h"
#include "panels/LfoGUI.h"

#include "platform/gui/controls/COnOffButton.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvik::test {
namespace {

struct LfoPage {
    int32_t slot;
    int32_t base;
};
constexpr LfoPage kLfos[] = {{11, 177}, {12, 193}, {16, 209}, {17, 225}};
constexpr int32_t kDivisions = 21;
constexpr int32_t kWaves = 52;

class LfoGUITest : public ModulatorPanelFixture {
protected:
    LfoGUI* open(const LfoPage& page, int32_t theme = 0, int32_t scale = 1) {
        base = page.base;
        return ModulatorPanelFixture::open<LfoGUI>(page.slot, theme, scale);
    }
    // Sets the values the preview reads and lets the editor's idle redraw it.
    const std::vector<float>& preview(LfoGUI* lfo, int32_t wave, float morph, float symmetry = 0.f) {
        hostSets(base + LfoGUI::kWave, listValue(wave));
        hostSets(base + LfoGUI::kMorph, morph);
        hostSets(base + LfoGUI::kSymmetry, symmetry);
        EXPECT_FALSE(lfo->wantsIdle());
        return lfo->previewPoints();
    }
    int32_t base = 177;
};

// Each control edits its own parameter and shows what the host sets; the stepped drag
// areas stand for an item of their menu.
TEST_F(LfoGUITest, ControlsEditAndShowTheirParameters) {
    struct Case {
        int32_t tag;
        int32_t offset;
        int32_t items; // stepped: the value sent is items x v / 1000
    };
    const Case cases[] = {{0, 11, 0}, {1, 12, 0}, {2, 14, 0}, {3, 15, 0}, {4, 9, 0},  {5, 0, 0},
                          {6, 2, 0},  {7, 6, 0},  {8, 8, 0},  {16, 4, 0}, {17, 5, 0}, {9, 1, kDivisions},
                          {10, 7, kWaves}};
    for (const LfoPage& page : kLfos) {
        LfoGUI* lfo = open(page);
        ASSERT_NE(lfo, nullptr) << page.slot;
        for (const Case& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(page.slot) + " tag " + std::to_string(c.tag));
            vstgui::CControl* control = nullptr;
            if (c.tag == LfoGUI::kMonoButton)
                control = lfo->getOnOffButton(c.tag);
            else if (c.tag == LfoGUI::kMorphSlider)
                control = lfo->getSlider(c.tag);
            else
                control = lfo->getKnob(c.tag);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->getParameterIndex(), page.base + c.offset);
            // The division's drag area follows the host only while the LFO is synced.
            if (c.tag == LfoGUI::kTimeDrag)
                hostSets(page.base + LfoGUI::kSync, 1.f);
            const float shown = c.items ? listValue(3) : 0.25f;
            hostSets(page.base + c.offset, shown);
            const float before = control->getValue();
            EXPECT_FLOAT_EQ(before, c.items ? shown * 1000.f / static_cast<float>(c.items) : shown);
            if (c.items) {
                // The shown position sends the shown item back.
                control->valueChanged();
                EXPECT_EQ(item(parameter(page.base + c.offset)), 3);
            }
            operate(control);
            EXPECT_NE(control->getValue(), before);
            const float sent = c.items ? static_cast<float>(c.items) * control->getValue() * 0.001f
                                       : control->getValue();
            EXPECT_FLOAT_EQ(parameter(page.base + c.offset), sent);
        }
    }
}

// The menus hold the 21 divisions and the 52 waves (11 separators between the wave groups);
// a choice sends its item and shows its title.
TEST_F(LfoGUITest, TimeAndWaveMenus) {
    LfoGUI* lfo = open(kLfos[1]);
    vstgui::COptionMenu* time = lfo->getOptionMenu(LfoGUI::kTimeMenu);
    vstgui::COptionMenu* wave = lfo->getOptionMenu(LfoGUI::kWaveMenu);
    ASSERT_TRUE(time && wave);
    EXPECT_EQ(time->getNbRealEntries(), kDivisions);
    EXPECT_EQ(time->getNbEntries(), kDivisions);
    EXPECT_EQ(wave->getNbRealEntries(), kWaves);
    EXPECT_EQ(wave->getNbEntries(), kWaves + 11);
    hostSets(base + LfoGUI::kSync, 1.f);
    const struct {
        vstgui::COptionMenu* menu;
        int32_t offset;
        int32_t display;
        int32_t position;
        const char* shown;
    } cases[] = {{time, 1, LfoGUI::kTimeText, 0, "16/1"},     {time, 1, LfoGUI::kTimeText, 10, "1/4"},
                 {time, 1, LfoGUI::kTimeText, 20, "1/64"},    {wave, 7, LfoGUI::kWaveText, 0, "Sin"},
                 {wave, 7, LfoGUI::kWaveText, 4, "S&G"},      {wave, 7, LfoGUI::kWaveText, 5, "TriSine"},
                 {wave, 7, LfoGUI::kWaveText, 13, "Bass 4"},  {wave, 7, LfoGUI::kWaveText, 51, "Alarm 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        choose(c.menu, c.position);
        EXPECT_EQ(item(parameter(base + c.offset)), c.position);
        EXPECT_EQ(text(lfo, c.display), c.shown);
        EXPECT_EQ(c.menu->getCurrent(), entry(c.menu, c.position));
    }
}

// With sync off the rate knob edits the free rate and the time reads "Free"; synced it edits
// the division and shows it, and switching back restores the rate.
TEST_F(LfoGUITest, SyncTurnsTheRateKnobIntoTheDivision) {
    LfoGUI* lfo = open(kLfos[0]);
    vstgui::CAnimKnob* rate = lfo->getKnob(LfoGUI::kRateKnob);
    vstgui::COnOffButton* sync = lfo->getOnOffButton(LfoGUI::kSyncButton);
    hostSets(base + LfoGUI::kRate, 0.3f);
    hostSets(base + LfoGUI::kTime, listValue(10));
    hostSets(base + LfoGUI::kSync, 0.f);
    EXPECT_EQ(text(lfo, LfoGUI::kTimeText), "Free");
    EXPECT_EQ(rate->getParameterIndex(), base + LfoGUI::kRate);
    EXPECT_FLOAT_EQ(rate->getValue(), 0.3f);

    operate(sync);
    EXPECT_FLOAT_EQ(parameter(base + LfoGUI::kSync), 1.f);
    EXPECT_EQ(rate->getParameterIndex(), base + LfoGUI::kTime);
    EXPECT_FLOAT_EQ(rate->getValue(), listValue(10) * 1000.f / kDivisions);
    EXPECT_EQ(text(lfo, LfoGUI::kTimeText), "1/4");

    operate(rate);
    const int32_t chosen = item(parameter(base + LfoGUI::kTime));
    EXPECT_EQ(chosen, static_cast<int32_t>(kDivisions * rate->getValue() * 0.999f + 0.0001f));
    EXPECT_FLOAT_EQ(parameter(base + LfoGUI::kRate), 0.3f);
    EXPECT_EQ(text(lfo, LfoGUI::kTimeText), entry(lfo->getOptionMenu(LfoGUI::kTimeMenu), chosen)->getTitle());

    operate(sync);
    EXPECT_FLOAT_EQ(parameter(base + LfoGUI::kSync), 0.f);
    EXPECT_EQ(rate->getParameterIndex(), base + LfoGUI::kRate);
    EXPECT_FLOAT_EQ(rate->getValue(), 0.3f);
    EXPECT_EQ(text(lfo, LfoGUI::kTimeText), "Free");

    // While synced, a division the host sets moves the rate knob; a free rate does not.
    hostSets(base + LfoGUI::kSync, 1.f);
    hostSets(base + LfoGUI::kTime, listValue(20));
    hostSets(base + LfoGUI::kRate, 0.9f);
    EXPECT_FLOAT_EQ(rate->getValue(), listValue(20) * 1000.f / kDivisions);
    EXPECT_EQ(text(lfo, LfoGUI::kTimeText), "1/64");
    hostSets(base + LfoGUI::kSync, 0.f);
    EXPECT_FLOAT_EQ(rate->getValue(), 0.9f);
}

TEST_F(LfoGUITest, PhaseOffsets) {
    const struct {
        float phase;
        float offset;
    } cases[] = {{0.f, 0.f}, {0.029f, 0.f}, {0.03f, 0.0001f}, {0.05f, 0.0001f}, {0.06f, 0.f},
                 {0.5f, 0.472472f}, {0.898f, 0.89984f}, {0.8983f, 0.95f}, {1.f, 0.95f}};
    for (const auto& c : cases)
        EXPECT_NEAR(LfoGUI::phaseOffsetOf(c.phase), c.offset, 1e-5f) << c.phase;

    LfoGUI* lfo = open(kLfos[2]);
    hostSets(base + LfoGUI::kPhase, 0.5f);
    EXPECT_NEAR(lfo->previewPhaseOffset(), 0.472472f, 1e-5f);
    EXPECT_NEAR(lfo->getWaveDisplay(LfoGUI::kPreview)->getCursor(), 0.472472f * 1.06f, 1e-5f);
}

// The level of a computed wave at preview point i, phase starting a quarter in.
float phaseAt(int32_t i, int32_t width) {
    float l = 0.25f;
    for (int32_t k = 0; k < i; ++k) {
        l += 1.f / static_cast<float>(width);
        if (l > 1.f)
            l -= 1.f;
    }
    return l;
}

// One cycle of each computed wave: the sine, the triangle it fades to below the middle
// morph and the square it is driven to above it; the triangle's and square's shapes; the
// symmetry shifts every point.
TEST_F(LfoGUITest, ComputedWavePreviews) {
    LfoGUI* lfo = open(kLfos[0]);
    const float pi = 3.14159265f;
    const auto sine = [pi](float l) { return 0.5f + 0.5f * std::sin(2 * pi * l - pi / 2); };
    const auto triangle = [](float l) { return l > 0.5f ? 2 * (1 - l) : 2 * l; };
    const struct {
        int32_t wave;
        float morph;
        float symmetry;
        std::function<float(float)> level;
    } cases[] = {
        {0, 0.5f, 0.f, sine},
        {0, 0.5f, 0.5f, sine},
        {0, 0.f, 0.f, triangle},
        {0, 0.25f, 0.f, [&](float l) { return 0.5f * triangle(l) + 0.5f * sine(l); }},
        {0, 1.f, 0.f, [&](float l) { return std::clamp((sine(l) - 0.5f) * 11.f, -0.5f, 0.5f) + 0.5f; }},
        {1, 0.25f, 0.f, [](float l) { return l <= 0.25f ? l / 0.25f : (1 - l) / 0.75f; }},
        {1, 1.f, 0.2f, [](float l) { return l; }},
        {2, 0.5f, 0.f, [](float l) { return l <= 0.5f ? 1.f : 0.f; }},
        {2, 0.f, 0.f, [](float l) { return l <= 0.01f ? 1.f : 0.f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " morph " + std::to_string(c.morph));
        const std::vector<float>& points = preview(lfo, c.wave, c.morph, c.symmetry);
        const auto width = static_cast<int32_t>(points.size()) - 1;
        ASSERT_EQ(width, static_cast<int32_t>(lfo->getWaveDisplay(LfoGUI::kPreview)->getViewSize().getWidth()));
        int32_t mismatches = 0;
        for (int32_t i = 0; i <= width; ++i) {
            const float expected = (1 - c.level(phaseAt(i, width))) * 0.5f - c.symmetry * 0.5f;
            ASSERT_TRUE(std::isfinite(points[static_cast<std::size_t>(i)]));
            // A step can fall either side of a point; allow one such point per edge.
            if (std::fabs(points[static_cast<std::size_t>(i)] - expected) > 1e-3f)
                ++mismatches;
        }
        EXPECT_LE(mismatches, 2);
    }
}

// The random waves take sixteen seeded steps: the same levels every time, the first ones
// from the generator's known start; the glide reaches each level one step later.
TEST_F(LfoGUITest, SampleAndHoldPreviewsAreSeeded) {
    LfoGUI* lfo = open(kLfos[3]);
    const float r1 = static_cast<float>(static_cast<int32_t>(0xEFCDAB89u)) / 4294967296.f + 0.5f;
    const float r2 = static_cast<float>(static_cast<int32_t>(0x78563411u)) / 4294967296.f + 0.5f;
    const std::vector<float> hold = preview(lfo, 3, 0.5f);
    const auto width = static_cast<int32_t>(hold.size()) - 1;
    std::vector<float> levels;
    for (float y : hold)
        if (levels.empty() || levels.back() != y)
            levels.push_back(y);
    EXPECT_GE(levels.size(), 15u);
    EXPECT_LE(levels.size(), 17u);
    ASSERT_GE(levels.size(), 3u);
    EXPECT_FLOAT_EQ(levels[0], 0.5f);
    EXPECT_NEAR(levels[1], (1 - r1) * 0.5f, 1e-6f);
    EXPECT_NEAR(levels[2], (1 - r2) * 0.5f, 1e-6f);
    for (float y : hold)
        EXPECT_TRUE(y >= 0.f && y <= 0.5f) << y;
    // Computing again, here after a morph change, shows the same steps.
    EXPECT_EQ(preview(lfo, 3, 0.8f), hold);

    const std::vector<float>& glide = preview(lfo, 4, 0.5f);
    ASSERT_EQ(glide.size(), hold.size());
    // One point moves the glide by at most a sixteenth-step's share of the full range.
    const float pointShare = 0.5f * 16.f / static_cast<float>(width);
    std::vector<std::size_t> steps;
    for (std::size_t i = 1; i < hold.size(); ++i) {
        EXPECT_LE(std::fabs(glide[i] - glide[i - 1]), pointShare + 1e-6f) << i;
        if (hold[i] != hold[i - 1])
            steps.push_back(i);
    }
    // Just before each step the glide has arrived at the level the hold took one step earlier.
    for (std::size_t k = 1; k < steps.size(); ++k)
        EXPECT_NEAR(glide[steps[k] - 1], hold[steps[k - 1]], pointShare + 1e-6f) << k;
}

// A table wave previews from the engine's bank: morph 0 shows the previous wave, 1 the next
// and 0.5 the wave itself; the first wave's previous one is the last, and the last wave's
// next one is the first.
TEST_F(LfoGUITest, WaveTablePreviews) {
    const WaveTableBank& bank = WaveTableBank::get();
    for (int32_t scale : {1, 3}) {
        LfoGUI* lfo = open(kLfos[0], 0, scale);
        const struct {
            int32_t item;
            float morph;
            int32_t shown; // wave of the bank
        } cases[] = {{5, 0.5f, 2},  {5, 0.f, 48},  {5, 1.f, 3},   {6, 0.f, 2},   {20, 0.5f, 17},
                     {20, 0.f, 16}, {20, 1.f, 18}, {51, 0.5f, 48}, {51, 1.f, 2}, {51, 0.f, 47}};
        for (const auto& c : cases) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " item " + std::to_string(c.item) + " morph " +
                         std::to_string(c.morph));
            const std::vector<float>& points = preview(lfo, c.item, c.morph, 0.3f);
            const auto width = static_cast<int32_t>(points.size()) - 1;
            ASSERT_GT(width, 0);
            const int32_t stride = 4096 / width * 2;
            const float* wave = bank.wave(c.shown);
            for (int32_t i = 0; i <= width; ++i)
                ASSERT_NEAR(points[static_cast<std::size_t>(i)], -0.15f - (wave[i * stride] * 0.25f - 0.25f), 1e-5f)
                    << i;
        }
        // Halfway between, the preview is the mean of both waves.
        const std::vector<float>& points = preview(lfo, 20, 0.75f);
        const auto width = static_cast<int32_t>(points.size()) - 1;
        const int32_t stride = 4096 / width * 2;
        for (int32_t i = 0; i <= width; ++i)
            ASSERT_NEAR(points[static_cast<std::size_t>(i)],
                        0.25f - (bank.wave(17)[i * stride] + bank.wave(18)[i * stride]) * 0.125f, 1e-5f);
    }
}

// What the preview shows (symmetry included) asks for one idle redraw; the idle call
// computes the preview and asks no more.
TEST_F(LfoGUITest, ChangesRedrawThePreviewOnTheNextIdle) {
    LfoGUI* lfo = open(kLfos[0]);
    preview(lfo, 0, 0.5f);
    for (int32_t offset : {LfoGUI::kSymmetry, LfoGUI::kMorph, LfoGUI::kPhase, LfoGUI::kWave}) {
        SCOPED_TRACE(offset);
        const std::vector<float> before = lfo->previewPoints();
        const float cursor = lfo->getWaveDisplay(LfoGUI::kPreview)->getCursor();
        const float value = offset == LfoGUI::kWave ? listValue(2) : 0.7f;
        // The host's value reaches the bank at once and the panel at the editor's next tick.
        core->setParameter(base + offset, value, false, false);
        lfo->setParameterValue(base + offset, value);
        EXPECT_TRUE(lfo->wantsIdle());
        EXPECT_EQ(lfo->previewPoints(), before);
        frame->idle();
        EXPECT_FALSE(lfo->wantsIdle());
        EXPECT_TRUE(lfo->previewPoints() != before || lfo->getWaveDisplay(LfoGUI::kPreview)->getCursor() != cursor);
    }
}

} // namespace
} // namespace orvik::test
