#pragma once

#include "editor/Section.h"

#include <array>
#include <cstdint>
#include <span>

namespace orvik {

// The output stage: compressor, velocity and volume, the warm, boost and soft switches,
// and the three-band equaliser, edited one band at a time with a drawn response curve.
class OutGUI : public Section {
public:
    static constexpr int32_t kCurveCapacity = 2048;

    // A band's shape as a run of half-cosine steps: count segments, from level v[j] by
    // d[j] between the break positions x[j] and x[j + 1] (0 to 1 across the display).
    struct BandShape {
        int32_t count = 0;
        std::array<float, 4> v{};
        std::array<float, 4> d{};
        std::array<float, 5> x{};
    };
    enum Band : int32_t { kLow = 0, kMid = 1, kHigh = 2 };

    OutGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    void redraw() override;
    // Redraws the curve once after a parameter change.
    void onIdle() override;

    // The shape of a band for its Q and level (a boost is negative, drawn upwards).
    static BandShape bandShape(Band band, float q, float level);
    // The shape's value at column i of a curve width columns wide (columns 0 to width),
    // the band shifted sideways by its frequency.
    static float bandValue(const BandShape& shape, float frequency, int32_t column, int32_t width);

    int32_t selectedBand() const { return band; }
    // The last computed curve: one value per pixel column of the display plus one.
    std::span<const float> curve() const { return {curveBuffer.data(), curveCount}; }

private:
    // Lets the band knobs stand for the selected band's three parameters.
    void updateBand(bool redraw);
    void showEqPower(float value);
    void updateEqCurve(bool compute, bool idle);
    void send(int32_t index, float value);

    // GUI thread only, like every member here.
    int32_t band = kLow;
    std::array<float, kCurveCapacity> curveBuffer{};
    std::size_t curveCount = 0;
    std::array<BandShape, 3> shapes{};
};

} // namespace orvik
