/*
 * Edits a 16-step sequence in which each step is a Bezier curve or a held jump between two levels.
 * User edits enter through valueChanged, change the step's segment, redraw it and send the
 * parameters; outside changes enter through setParameterValue, which stores the value and leaves
 * the drawing to onIdle. The selected step is mirrored in the preview segment, the pad and the
 * switches. updateSelection copies the step into these, onMorphPadMoved writes them back, so after
 * any change of selection the first has to run before the second.
 */
#include "panels/StpGUI.h"

#include "editor/CSymbolDisplay.h"
#include "editor/CWaveDisplay.h"
#include "editor/CXypad.h"
#include "panels/DivisionMenu.h"
#include "panels/StpGUILayout.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/menus/COptionMenu.h"

#include "core/Mutex.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvik {

namespace {

namespace L = stp_layout;

// The order matters: rateStandsForDivision treats index 0 as free running and every later entry as
// synced.
constexpr const char* kModeMenuString = "free sync spos ";
constexpr const char* kStepMenuString = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ";

// The Bezier is sampled every 1/40 of its parameter; the sum is kept in single
// precision, which ends the walk at u = 0.9999996 (40 samples).
constexpr float kSampleStep = 0.025f;
// The repeats switch has four positions; (repeats - 1) x this is its value.
constexpr float kRepeatsStep = 0.33333334f;
// A held step jumps at its control x, kept where the jump stays visible.
constexpr float kHoldEarliest = 0.01f;
constexpr float kHoldLatest = 0.95f;

constexpr int32_t kFontId = 201;
constexpr int32_t kFontFrames = 94;
constexpr int32_t kCellBackground = 15;

// Number of curve columns for an unzoomed width, with one extra column when enlarged. A width of
// 35 gives 35 at zoom 1 and 52 + 1 = 53 at zoom 1.5, where 52.5 is cut to 52.
int32_t curvePoints(double width, float zoom) {
    return static_cast<int32_t>(width * zoom) + (zoom > 1.0f ? 1 : 0);
}

bool inUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

float holdValue(bool hold) { return hold ? 1.0f : 0.0f; }

// Repeats from an automated value: the panel itself sends 0, 1/3, 2/3 and 1.
int32_t repeatsFromValue(float value) {
    // The limits lie a little above 1/3 and 2/3, so rounding in a sent value cannot push it into
    // the next class: 0.33333334 gives 2 and 0.6666667 gives 3. Anything slightly above zero
    // already counts as 2.
    if (value <= 0.0f)
        return 1;
    if (value < 0.34f)
        return 2;
    if (value < 0.7f)
        return 3;
    return 4;
}

} // namespace

// Leaves count and the computed points alone, because the preview and the cells have different
// widths. The receiver has to call compute() before its curve matches the new settings.
void StepSegment::copySettings(const StepSegment& other) {
    start = other.start;
    controlX = other.controlX;
    controlY = other.controlY;
    end = other.end;
    repeats = other.repeats;
    hold = other.hold;
}

void StepSegment::compute() {
    // At least two columns keep the divisor n - 1 above zero; the upper limit leaves an entry free
    // for the join value the panel writes behind the last column.
    const int32_t n = std::clamp(count, 2, kMaxPoints - 1);
    if (hold) {
        // With 35 columns and a control x of 0.5 the jump is at 17.5: columns 0 to 17 show start,
        // 18 to 34 show end. The clamp leaves at least one column on each side, for control x 0
        // only column 0 and for control x 1 only column 34.
        const float jump = static_cast<float>(n) * std::clamp(controlX, kHoldEarliest, kHoldLatest);
        for (int32_t i = 0; i < n; ++i)
            resampled[i] = static_cast<float>(i) < jump ? start : end;
    } else {
        int32_t c = 0;
        sampleX[c] = 0.0f;
        sampleY[c++] = start;
        for (float u = kSampleStep; u <= 1.0f && c < kMaxSamples - 1; u += kSampleStep) {
            // Both inner control points of the cubic are the same point, so their weights 3u(1 -
            // u)² and 3u²(1 - u) add up to 3u(1 - u).
            const float inner = 3.0f * u * (1.0f - u);
            const float rest = 1.0f - u;
            sampleX[c] = inner * controlX + u * u * u;
            sampleY[c++] = rest * rest * rest * start + inner * controlY + u * u * u * end;
        }
        // The walk stops just short of u = 1, so the exact end point is appended. The loop's limit
        // on c keeps an entry free for it.
        sampleX[c] = 1.0f;
        sampleY[c++] = end;
        sampleCount = c;

        const bool flat = start == controlY && controlY == end;
        int32_t m = 0;
        for (int32_t j = 0; j < n; ++j) {
            if (flat) {
                resampled[j] = start;
                continue;
            }
            // Dividing by n - 1 makes the first column fall on 0 and the last exactly on 1, so
            // both levels are reached.
            const float f = static_cast<float>(j) / static_cast<float>(n - 1);
            // x grows with u for every control x in 0 ... 1, so the search goes on from
            // the interval the previous column found.
            while (m < c - 2 && !(sampleX[m] <= f && f <= sampleX[m + 1]))
                ++m;
            // Neighbouring samples can round to the same x, for example near the right edge with a
            // control x of 1. The later sample is then taken instead of dividing by zero.
            const float dx = sampleX[m + 1] - sampleX[m];
            resampled[j] = dx > 0.0f ? sampleY[m] + (f - sampleX[m]) / dx * (sampleY[m + 1] - sampleY[m])
                                     : sampleY[m + 1];
        }
    }

    // Repeats are made by reading every stride-th column and starting over at the end. With 35
    // columns and 2 repeats, columns 0 to 16 read 0, 2 up to 32, column 17 takes the last value
    // and column 18 starts again at 0. Taking the last value at each wrap makes every finished
    // pass reach the end level, even where the stride would step over it. One repeat is a plain
    // copy.
    const int32_t stride = std::clamp(repeats, 1, 4);
    int32_t p = 0;
    for (int32_t i = 0; i < n - 1; ++i) {
        if (p > n - 2) {
            points[i] = resampled[n - 1];
            p = 0;
        } else {
            points[i] = resampled[p];
            p += stride;
        }
    }
    points[n - 1] = resampled[n - 1];
}

StpGUI::StpGUI(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    auto display = [this](int32_t tag, L::Point at, int32_t characters) {
        registerSymbolDisplay(tag, std::make_shared<CSymbolDisplay>(this, kFontId, kFontFrames, characters,
                                                                    static_cast<int32_t>(at.x),
                                                                    static_cast<int32_t>(at.y), 1, zoom));
    };
    auto onOff = [this](int32_t id, L::Point at, int32_t tag, int32_t index) {
        vstgui::CPoint none;
        addOnOffButton(id, at.x, at.y, tag, index, none, 0, 0);
    };

    addKnob(303, 63, L::kRate.x, L::kRate.y, kRate, b + kRateOffset);
    onOff(416, L::kMono, kMono, b + kMonoOffset);
    onOff(425, L::kRetrigger, kRetrigger, b + kRetriggerOffset);
    onOff(426, L::kLoop, kLoop, b + kLoopOffset);
    // These controls pass -1 where others pass a parameter index, since what they act on depends
    // on the step selected at that moment; valueChanged handles them by tag.
    addKickButton(427, L::kCopy.x, L::kCopy.y, kCopy, -1);
    addKickButton(428, L::kPaste.x, L::kPaste.y, kPaste, -1);
    addKickButton(429, L::kReverse.x, L::kReverse.y, kReverse, -1);
    onOff(430, L::kHold, kHold, -1);
    addSwitch(107, 4, L::kRepeats.x, L::kRepeats.y, false, kRepeats, -1);
    addOptionMenu(710, kDivisionMenuString, L::kTimeMenu.x, L::kTimeMenu.y, kTimeMenu, 7, true);
    display(kTimeText, L::kTimeText, 4);
    addOptionMenu(710, kModeMenuString, L::kModeMenu.x, L::kModeMenu.y, kModeMenu, 7, true);
    display(kModeText, L::kModeText, 4);
    addOptionMenu(708, kStepMenuString, L::kStartMenu.x, L::kStartMenu.y, kStartMenu, 4, true);
    display(kStartText, L::kStartText, 2);
    addOptionMenu(708, kStepMenuString, L::kStopMenu.x, L::kStopMenu.y, kStopMenu, 4, true);
    display(kStopText, L::kStopText, 2);
    addWaveDisplay(vstgui::CRect(L::kPreviewLeft, L::kPreviewTop, L::kPreviewRight, L::kPreviewBottom), kPreview,
                   kCellBackground);

    // The pad is built directly, so its rectangle is scaled here; the add helpers around it are
    // given unscaled positions.
    const vstgui::CRect padRect(L::kPad.x * zoom, L::kPad.y * zoom, (L::kPad.x + L::kPadWidth) * zoom,
                                (L::kPad.y + L::kPadHeight) * zoom);
    // updateSelection, onMorphPadMoved and onIdle use this pointer without a null check, so the
    // pad has to exist before any of them can run.
    pad = new CXypad(padRect, this, kCurvePad, static_cast<int32_t>(9 * zoom));
    pad->setPosition(0.5f, 0.5f);
    pad->setDefaultX(0.5f);
    pad->setDefaultYFraction(0.5f);
    addView(pad);
    registerXyPad(kCurvePad, pad);

    // Curves and lamps first, then the drag handles, then the level knobs, so the knobs
    // lie on top of the handles and the handles on top of the curves.
    for (int32_t column = 0; column < 8; ++column)
        for (int32_t k = column; k < kSteps; k += 8) {
            // Steps are built in the order 0, 8, 1, 9 up to 7, 15. The tags still follow the step
            // number, so lookups do not depend on this order.
            const double x0 = L::cellX(k);
            const double y0 = L::cellY(k);
            addWaveDisplay(vstgui::CRect(x0, y0, x0 + L::kCellWidth, y0 + L::kCellHeight), kFirstCell + k,
                           kCellBackground);
            addMovieBitmap(805, 2, x0, y0 + 1, kFirstSelectedLamp + k);
            addMovieBitmap(806, 2, x0 + 5, y0 - 2, kFirstPlayingLamp + k);
        }
    // A handle has no parameter of its own: a drag changes start, end and control y together, and
    // dragStep sends all three.
    for (int32_t k = 0; k < kSteps; ++k)
        addKnob(503, 1, L::cellX(k) + 12, L::cellY(k), kFirstHandle + k, -1);
    for (int32_t k = 0; k < kSteps; ++k) {
        addKnob(305, 41, L::cellX(k), L::cellY(k), kFirstStartKnob + k, b + kStartOffset + k);
        addKnob(306, 41, L::endKnobX(k), L::cellY(k), kFirstEndKnob + k, b + kEndOffset + k);
    }

    // updateSelection relights the lamps only when the selected step's lamp is dark, and
    // setPlayPosition ignores an unchanged step, so the first pair has to be lit here.
    setLamp(kFirstSelectedLamp, true);
    setLamp(kFirstPlayingLamp, true);
    // At zoom 1 the cells get 35 columns and the preview 71, at zoom 1.5 they get 53 and 107. The
    // counts have to be set before compute() runs on a segment.
    cellCount = curvePoints(35, zoom);
    previewCount = curvePoints(71, zoom);
    for (StepSegment& s : segments)
        s.count = cellCount;
    preview.count = previewCount;
    setWantsIdle(true);
}

StpGUI::~StpGUI() = default;

void StpGUI::send(int32_t offsetFromBase, float value) {
    setParameterFromGui(baseParameterIndex + offsetFromBase, value);
}

// For the value the user is moving. Values that change along with it go through send alone and go
// out first, so the parameter shown is the one under the mouse.
void StpGUI::sendAndShow(int32_t offsetFromBase, float value) {
    send(offsetFromBase, value);
    showParameter(baseParameterIndex + offsetFromBase);
}

void StpGUI::setLamp(int32_t tag, bool lit) { showValue(getMovieBitmap(tag), lit ? 1.0f : 0.0f); }

// Stores the distances of end and control point from the start level, which dragStep adds to a new
// start. It has to follow each change of the shape, or the next drag would bring back the old one.
void StpGUI::recomputeShape(int32_t k) {
    const StepSegment& s = step(k);
    span[static_cast<std::size_t>(k)] = s.end - s.start;
    offset[static_cast<std::size_t>(k)] = s.controlY - s.start;
}

void StpGUI::showStepKnobs(int32_t k) {
    const StepSegment& s = step(k);
    showValue(getKnob(kFirstStartKnob + k), s.start);
    // The handle's own value is the start level, so it has to follow for the next drag to begin at
    // the right height.
    showValue(getKnob(kFirstHandle + k), s.start);
    showValue(getKnob(kFirstEndKnob + k), s.end);
}

// Passes one point more than the cell has columns; the extra one is the join to the next step.
void StpGUI::drawCell(int32_t k, bool redrawNow) {
    if (CWaveDisplay* cell = getWaveDisplay(kFirstCell + k))
        cell->setCurve(step(k).points.data(), static_cast<std::size_t>(cellCount) + 1, 0.0f,
                       CWaveDisplay::kFromBottom, redrawNow);
}

// Several changes to one step before the next idle call set the same bit, so its curve is computed
// once for all of them.
void StpGUI::markStep(int32_t k) {
    redrawMask |= 1u << k;
    setWantsIdle(true);
}

void StpGUI::redrawStep(int32_t k, bool compute, bool fromIdle) {
    // A redraw outside the idle call also leaves the step for the next one, which
    // refreshes the selection and the pictures around it.
    if (!fromIdle)
        redrawMask |= 1u << k;
    lastChanged = k;
    if (compute) {
        StepSegment& s = step(k);
        s.compute();
        const int32_t next = (k + 1) % kSteps;
        // Adding kSteps first keeps the remainder from going negative: step 0 gives 15 % 16 = 15,
        // the last step.
        const int32_t previous = (k + kSteps - 1) % kSteps;
        // Each cell ends with the next step's first value, so the curve joins across cells.
        s.points[static_cast<std::size_t>(cellCount)] = step(next).points[0];
        drawCell(k, true);
        // The step before needs no new computation, since only its extra last point depends on
        // this step. Without this its curve would still run to the old start level.
        step(previous).points[static_cast<std::size_t>(cellCount)] = s.points[0];
        drawCell(previous, false);
        if (k == selected)
            updateSelection(false);
    }
    setWantsIdle(!fromIdle);
}

void StpGUI::updateSelection(bool redrawSection) {
    const StepSegment& s = step(selected);
    // The settings are computed again for the preview's own width instead of stretching the cell's
    // points.
    preview.copySettings(s);
    preview.compute();
    if (CWaveDisplay* display = getWaveDisplay(kPreview))
        display->setCurve(preview.points.data(), static_cast<std::size_t>(previewCount), 0.0f,
                          CWaveDisplay::kFromBottom, true);

    pad->setPosition(s.controlX, s.controlY);
    // A reset of the pad puts the control point midway between the levels.
    pad->setDefaultX(0.5f);
    // The fraction is counted from the opposite edge: levels 0.2 and 0.6 have their middle at 0.4,
    // which is passed as 0.6.
    pad->setDefaultYFraction(1.0f - ((s.end - s.start) * 0.5f + s.start));
    pad->setDirty(true);

    showValue(getVerticalSwitch(kRepeats), static_cast<float>(s.repeats - 1) * kRepeatsStep);
    showValue(getOnOffButton(kHold), holdValue(s.hold));

    // A dark lamp on the selected step means the selection has moved. Only then are all lamps set,
    // which spares the work on each pad movement or idle call.
    vstgui::CMovieBitmap* lamp = getMovieBitmap(kFirstSelectedLamp + selected);
    if (lamp && lamp->getValue() == 0.0f)
        for (int32_t k = 0; k < kSteps; ++k)
            setLamp(kFirstSelectedLamp + k, k == selected);
    if (redrawSection)
        setDirty(true);
}

// Takes control point and repeats from the controls, but start, end and hold from the preview, and
// writes all of them to the selected step. The preview therefore has to hold that step already;
// otherwise another step's levels would be copied into it.
void StpGUI::onMorphPadMoved() {
    vstgui::CVerticalSwitch* repeatsSwitch = getVerticalSwitch(kRepeats);
    const float switchValue = repeatsSwitch ? repeatsSwitch->getValue() : 0.0f;
    preview.controlX = pad->getXValue();
    preview.controlY = pad->getYValue();
    // The switch value for two repeats, 0.33333334, times 3 plus 1 gives 2. As the constant lies
    // just above 1/3, the cast does not drop to 1. A missing switch counts as one repeat.
    preview.repeats = static_cast<int32_t>(switchValue * 3.0f + 1.0f);
    preview.compute();
    if (CWaveDisplay* display = getWaveDisplay(kPreview))
        display->setCurve(preview.points.data(), static_cast<std::size_t>(previewCount), 0.0f,
                          CWaveDisplay::kFromBottom, true);

    StepSegment& s = step(selected);
    s.copySettings(preview);
    s.compute();
    // compute() leaves the join point alone, so it is renewed here. The step before needs no
    // update, because the pad does not move this step's start level.
    s.points[static_cast<std::size_t>(cellCount)] = step((selected + 1) % kSteps).points[0];
    drawCell(selected, true);

    // Only what the pad and the switch set is sent; callers that changed levels or hold have sent
    // those themselves.
    send(kControlXOffset + selected, preview.controlX);
    send(kControlYOffset + selected, preview.controlY);
    send(kRepeatsOffset + selected, switchValue);
    recomputeShape(selected);
    setWantsIdle(true);
}

bool StpGUI::rateStandsForDivision() {
    vstgui::COptionMenu* mode = getOptionMenu(kModeMenu);
    return mode && mode->getCurrentIndex() >= 1;
}

void StpGUI::showRateKnob() {
    vstgui::CAnimKnob* knob = getKnob(kRate);
    if (!knob)
        return;
    const bool synced = rateStandsForDivision();
    // The one knob changes its parameter with the mode, so its index has to be switched before its
    // value is shown.
    knob->setParameterIndex(baseParameterIndex + (synced ? kTimeOffset : kRateOffset));
    const vstgui::COptionMenu* time = getOptionMenu(kTimeMenu);
    const float divisions = time ? static_cast<float>(time->getNbRealEntries()) : 1.0f;
    // Reverses the conversion in valueChanged, where a menu of 20 divisions turns knob position
    // 0.5 into 20 x 0.5 x 0.001 = 0.01; here 0.01 x 1000 / 20 gives 0.5 again.
    showValue(knob, synced ? timeValue * 1000.0f / divisions : rateValue);
}

void StpGUI::changeLevel(int32_t k, float v, bool startMoves) {
    // The step becomes the selected one first, because updateSelection works on the selection and
    // not on k.
    selected = k;
    StepSegment& s = step(k);
    const float newStart = startMoves ? v : s.start;
    const float newEnd = startMoves ? s.end : v;
    // The control point keeps its place between the two levels; a flat step at an
    // extreme level bends by its control x.
    float y = newStart;
    // With start 0.2, control y 0.4 and end 0.6, moving start to 0 gives 0 + 0.6 / 0.4 x 0.2 =
    // 0.3, still halfway. For a flat step at 0 with control x 0.5, raising the end to 0.8 puts
    // control y at 0.4.
    if (s.end != s.start)
        y = newStart + (newEnd - newStart) / (s.end - s.start) * (s.controlY - s.start);
    else if (s.start == s.controlY && (s.start == 0.0f || s.start == 1.0f) && newEnd != newStart)
        y = newStart + (newEnd - newStart) * s.controlX;
    // A control point outside the two levels can be scaled out of range: start 0.4, end 0.5 and
    // control y 0.9 would give 3.4 when the end moves to 1.
    y = std::clamp(y, 0.0f, 1.0f);
    send(kControlYOffset + k, y);
    s.start = newStart;
    s.end = newEnd;
    s.controlY = y;
    recomputeShape(k);
    redrawStep(k, true, false);
    updateSelection(true);
    sendAndShow((startMoves ? kStartOffset : kEndOffset) + k, v);
}

void StpGUI::dragStep(int32_t k, float v) {
    const float newEnd = v + span[static_cast<std::size_t>(k)];
    const float newControlY = v + offset[static_cast<std::size_t>(k)];
    // The whole move is refused when end or control point would leave the range, so the shape is
    // never squeezed. With a span of 0.4, a start of 0.7 would put the end at 1.1 and changes
    // nothing.
    if (!inUnitRange(newEnd) || !inUnitRange(newControlY))
        return;
    send(kEndOffset + k, newEnd);
    send(kControlYOffset + k, newControlY);
    StepSegment& s = step(k);
    s.start = v;
    s.end = newEnd;
    s.controlY = newControlY;
    showValue(getKnob(kFirstStartKnob + k), v);
    showValue(getKnob(kFirstEndKnob + k), newEnd);
    redrawStep(k, true, false);
    updateSelection(true);
    sendAndShow(kStartOffset + k, v);
}

void StpGUI::paste() {
    // The target is kept in k because the selection moves on before the function ends.
    const int32_t k = selected;
    StepSegment& s = step(k);
    s.start = clipboard.start;
    s.controlX = clipboard.controlX;
    s.controlY = clipboard.controlY;
    s.end = clipboard.end;
    s.repeats = static_cast<int32_t>(clipboard.repeats);
    s.hold = clipboard.hold != 0.0f;
    send(kStartOffset + k, s.start);
    send(kControlXOffset + k, s.controlX);
    send(kControlYOffset + k, s.controlY);
    send(kEndOffset + k, s.end);
    send(kRepeatsOffset + k, static_cast<float>(s.repeats - 1) * kRepeatsStep);
    send(kHoldOffset + k, holdValue(s.hold));
    // The pasted step's knobs and drag range follow its new levels.
    recomputeShape(k);
    showStepKnobs(k);
    redrawStep(k, true, false);
    // Repeated pastes fill consecutive steps.
    selected = (k + 1) % kSteps;
    // Loads the following step into preview and pad before onMorphPadMoved writes them back. In
    // the other order the next step would be overwritten with settings that are not its own.
    updateSelection(true);
    onMorphPadMoved();
}

void StpGUI::reverse() {
    const int32_t k = selected;
    StepSegment& s = step(k);
    // Mirrors the curve in time: levels 0.2 and 0.8 with control x 0.3 become 0.8 and 0.2 with
    // control x 0.7. Control y stays, as a mirror image has the same heights.
    std::swap(s.start, s.end);
    s.controlX = 1.0f - s.controlX;
    send(kStartOffset + k, s.start);
    send(kControlXOffset + k, s.controlX);
    send(kEndOffset + k, s.end);
    // The knobs show the exchanged levels and the neighbour's join follows the new start.
    showStepKnobs(k);
    redrawStep(k, true, false);
    updateSelection(true);
    onMorphPadMoved();
}

void StpGUI::valueChanged(vstgui::CControl* control) {
    if (!control)
        return;
    const int32_t tag = control->getTag();
    const float v = control->getValue();
    // The per-step controls are found by tag range, and the distance from the first tag is the
    // step number. They are handled before the switch, which covers only single controls.
    if (tag >= kFirstStartKnob && tag < kFirstStartKnob + kSteps) {
        changeLevel(tag - kFirstStartKnob, v, true);
        return;
    }
    if (tag >= kFirstEndKnob && tag < kFirstEndKnob + kSteps) {
        changeLevel(tag - kFirstEndKnob, v, false);
        return;
    }
    if (tag >= kFirstHandle && tag < kFirstHandle + kSteps) {
        dragStep(tag - kFirstHandle, v);
        return;
    }
    switch (tag) {
    case kRate:
        if (rateStandsForDivision()) {
            const vstgui::COptionMenu* time = getOptionMenu(kTimeMenu);
            timeValue = static_cast<float>(time ? time->getNbRealEntries() : 0) * v * 0.001f;
            // The division's text follows the knob that now stands for it.
            showMenuValue(kTimeMenu, -1, kTimeText, timeValue, -1, -1, nullptr, true);
            sendAndShow(kTimeOffset, timeValue);
        } else {
            rateValue = v;
            sendAndShow(kRateOffset, v);
        }
        break;
    case kMono:
        sendAndShow(kMonoOffset, v);
        break;
    case kRetrigger:
        sendAndShow(kRetriggerOffset, v);
        break;
    case kLoop:
        sendAndShow(kLoopOffset, v);
        break;
    case kCopy:
        // Copy, paste and reverse act on a nonzero value only. If a button's return to zero
        // counted too, a paste would fill two steps and a reverse would undo itself.
        if (v != 0.0f) {
            const StepSegment& s = step(selected);
            clipboard = {s.start, s.controlX, s.controlY, s.end, static_cast<float>(s.repeats), holdValue(s.hold)};
        }
        break;
    case kPaste:
        if (v != 0.0f)
            paste();
        break;
    case kReverse:
        if (v != 0.0f)
            reverse();
        break;
    case kHold:
        step(selected).hold = std::fabs(v) > 0.001f;
        send(kHoldOffset + selected, holdValue(step(selected).hold));
        // Has to come before onMorphPadMoved, which copies the preview's hold back into the step
        // and would otherwise undo the change just made.
        updateSelection(true);
        onMorphPadMoved();
        break;
    case kRepeats:
    case kCurvePad:
        onMorphPadMoved();
        break;
    case kTimeMenu:
    case kModeMenu:
    case kStartMenu:
    case kStopMenu: {
        const float value = getOptionMenuValue(tag);
        // Text tags and parameter offsets are derived from the menu's tag, so menus, texts and
        // parameters all have to keep the order time, mode, start, stop.
        showMenuValue(tag, -1, tag + (kTimeText - kTimeMenu), value, -1, -1, nullptr, true);
        sendAndShow(kTimeOffset + (tag - kTimeMenu), value);
        // The rate knob stands for the division while the mode is synced.
        if (tag == kTimeMenu)
            timeValue = value;
        if (tag == kTimeMenu || tag == kModeMenu)
            showRateKnob();
        break;
    }
    default:
        break;
    }
}

void StpGUI::setParameterValue(int32_t index, float value) {
    const int32_t o = index - baseParameterIndex;
    if (o < 0 || o >= kParameterCount)
        return;
    // The per-step blocks are tested in ascending order, so each test needs only its upper limit.
    // The first block starts at offset 0, which is why o is itself the step number there.
    if (o < kEndOffset) {
        const int32_t k = o;
        step(k).start = value;
        showValue(getKnob(kFirstStartKnob + k), value);
        showValue(getKnob(kFirstHandle + k), value);
        recomputeShape(k);
        // A reset of the previous step's end joins it to this start.
        if (vstgui::CAnimKnob* previousEnd = getKnob(kFirstEndKnob + (k + kSteps - 1) % kSteps))
            previousEnd->setDefaultValue(value);
        markStep(k);
    } else if (o < kControlXOffset) {
        const int32_t k = o - kEndOffset;
        step(k).end = value;
        showValue(getKnob(kFirstEndKnob + k), value);
        recomputeShape(k);
        // The same in the other direction: a reset of the next step's start joins it to this end.
        if (vstgui::CAnimKnob* nextStart = getKnob(kFirstStartKnob + (k + 1) % kSteps))
            nextStart->setDefaultValue(value);
        markStep(k);
    } else if (o < kControlYOffset) {
        step(o - kControlXOffset).controlX = value;
        markStep(o - kControlXOffset);
    } else if (o < kRepeatsOffset) {
        step(o - kControlYOffset).controlY = value;
        recomputeShape(o - kControlYOffset);
        markStep(o - kControlYOffset);
    } else if (o < kRateOffset) {
        step(o - kRepeatsOffset).repeats = repeatsFromValue(value);
        markStep(o - kRepeatsOffset);
    } else if (o >= kHoldOffset) {
        step(o - kHoldOffset).hold = std::fabs(value) > 0.01f;
        markStep(o - kHoldOffset);
    } else {
        switch (o) {
        case kRateOffset:
            // Stored even while synced, so that the knob can return to the free rate when the mode
            // changes back.
            rateValue = value;
            // While synced the knob shows the division, not the free rate.
            if (!rateStandsForDivision())
                showRateKnob();
            break;
        case kTimeOffset:
            timeValue = value;
            showMenuValue(kTimeMenu, -1, kTimeText, value, -1, -1, nullptr, false);
            if (rateStandsForDivision())
                showRateKnob();
            break;
        case kModeOffset:
            // The menu has to take the new mode first, since showRateKnob finds out from the
            // menu's current entry whether the knob is synced.
            showMenuValue(kModeMenu, -1, kModeText, value, -1, -1, nullptr, false);
            showRateKnob();
            break;
        case kLoopStartOffset:
            showMenuValue(kStartMenu, -1, kStartText, value, -1, -1, nullptr, false);
            break;
        case kLoopStopOffset:
            showMenuValue(kStopMenu, -1, kStopText, value, -1, -1, nullptr, false);
            break;
        case kMonoOffset:
            showValue(getOnOffButton(kMono), value);
            break;
        case kRetriggerOffset:
            showValue(getOnOffButton(kRetrigger), value);
            break;
        case kLoopOffset:
            showValue(getOnOffButton(kLoop), value);
            break;
        default:
            break;
        }
        setWantsIdle(true);
    }
}

void StpGUI::redraw() {
    // A step may first join to a neighbour not yet recomputed, but that neighbour corrects the
    // join in its own turn. After the loop all cells meet, step 15 with step 0 included.
    for (int32_t k = 0; k < kSteps; ++k)
        redrawStep(k, true, false);
    updateSelection(true);
}

int32_t StpGUI::controlModifierClicked(vstgui::CControl* control, vstgui::CButtonState button) {
    (void)button;
    if (!control || !dynamic_cast<vstgui::CAnimKnob*>(control))
        return 0;
    const int32_t tag = control->getTag();
    int32_t k = -1;
    if (tag >= kFirstHandle && tag < kFirstHandle + kSteps)
        k = tag - kFirstHandle;
    else if (tag >= kFirstStartKnob && tag < kFirstStartKnob + kSteps)
        k = tag - kFirstStartKnob;
    else if (tag >= kFirstEndKnob && tag < kFirstEndKnob + kSteps)
        k = tag - kFirstEndKnob;
    // Besides having a tag in one of the ranges, the control has to be the very knob registered
    // under it. Everything else returns 0 and leaves the selection alone.
    if (k < 0 || getKnob(tag) != control)
        return 0;
    selected = k;
    updateSelection(true);
    onMorphPadMoved();
    return 1;
}

void StpGUI::onIdle() {
    // The lock, where there is one, is held for the whole pass, so an early return added below
    // would leave it locked.
    Mutex* lock = getLock();
    if (lock)
        lock->lock();
    // The marks are taken and cleared before drawing. redrawStep is told that it runs from the
    // idle call and sets no new ones, so a step is not drawn again on each later call.
    const uint32_t marked = redrawMask;
    redrawMask = 0;
    for (int32_t k = 0; k < kSteps; ++k)
        if (marked & (1u << k))
            redrawStep(k, true, true);
    updateSelection(false);
    for (int32_t k = 0; k < kSteps; ++k) {
        for (int32_t tag : {kFirstSelectedLamp + k, kFirstPlayingLamp + k})
            if (vstgui::CMovieBitmap* lamp = getMovieBitmap(tag))
                lamp->invalid();
        for (int32_t tag : {kFirstStartKnob + k, kFirstEndKnob + k, kFirstHandle + k})
            if (vstgui::CAnimKnob* knob = getKnob(tag))
                knob->invalid();
        if (CWaveDisplay* cell = getWaveDisplay(kFirstCell + k))
            cell->invalid();
    }
    if (CWaveDisplay* display = getWaveDisplay(kPreview))
        display->invalid();
    pad->invalid();
    // One idle call serves every request made since the last one.
    setWantsIdle(false);
    if (lock)
        lock->unlock();
}

void StpGUI::looseFocus() {
    // Only the selected step's three knobs are redrawn when the focus goes; the selection itself
    // stays.
    for (int32_t tag : {kFirstStartKnob + selected, kFirstEndKnob + selected, kFirstHandle + selected})
        if (vstgui::CAnimKnob* knob = getKnob(tag))
            knob->invalid();
}

bool StpGUI::setPlayPosition(int32_t n) {
    // Only the 16 steps have lamps; anything else (a stopped engine's -1) changes nothing.
    if (n == playing || n < 0 || n >= kSteps)
        return false;
    // The old lamp goes dark before playing is overwritten, because that member is what tells
    // which lamp is lit.
    setLamp(kFirstPlayingLamp + playing, false);
    playing = n;
    setLamp(kFirstPlayingLamp + playing, true);
    return true;
}

} // namespace orvik
