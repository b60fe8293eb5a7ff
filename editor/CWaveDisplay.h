#pragma once

#include "core/Mutex.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik {

// A curve drawn as a polyline over the piece of the panel background the view covers:
// wave previews, envelope and LFO shapes, step curves, the equaliser's response. The
// panel computes one value per pixel column and hands them over with setCurve.
class CWaveDisplay : public vstgui::CView {
public:
    enum Mode : int32_t {
        kCentred = 0,   // 0 on the middle line, -0.5 at the top, 0.5 at the bottom
        kFromBottom = 1 // 0 on the bottom line, 1 on the top line
    };
    static constexpr vstgui::CColor kGreyedColor{127, 127, 127, 127};
    static constexpr vstgui::CColor kCursorColor{147, 89, 29, 255};

    // The curve colour of a theme, or the greyed one.
    static vstgui::CColor curveColor(int32_t theme, bool greyed);

    // rect is already zoomed; background is the panel's background bitmap (referenced).
    CWaveDisplay(const vstgui::CRect& size, vstgui::CBitmap* background, float lineWidth, int32_t theme);

    // Turns the values into segments (at most one per pair of neighbouring values and
    // one fewer than the view's pixel columns). cursor 0 shows no cursor. Any thread.
    void setCurve(const float* values, std::size_t count, float cursor, int32_t mode, bool redraw);
    void setCurve(const std::vector<float>& values, float cursor, int32_t mode, bool redraw) {
        setCurve(values.data(), values.size(), cursor, mode, redraw);
    }

    void setGreyed(bool state);
    bool isGreyed() const { return greyed; }
    int32_t getMode() const { return mode; }
    float getCursor() const { return cursor; }
    int32_t getTheme() const { return theme; }
    // A copy of the segments, taken under the lock.
    vstgui::LineList getSegments() const;

    void draw(vstgui::CDrawContext* context) override;

private:
    // Written by setCurve, read by draw, each under curveLock; the flags and the cursor
    // are plain values of the GUI thread.
    float cursor = 0.f;
    float lineWidth;
    int32_t mode = kCentred;
    vstgui::LineList segments;
    int32_t theme;
    mutable Mutex curveLock;
    bool greyed = false;
    bool newData = false;
};

} // namespace orvik
