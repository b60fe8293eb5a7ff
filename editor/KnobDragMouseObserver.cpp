/*
 * Lets the user drag a knob or slider onto a modulation matrix selector to choose it there as
 * source or target. A press looks the control's parameter up in two id maps, collects the matching
 * markers in litAreas and shows the overlay; moves update the lit states and the overlay's end
 * point; the release sets the parameter of the marker under the pointer and records an undo entry.
 * The overlay's visibility is the sign that a drag is under way, and it reads litAreas through a
 * pointer to this object.
 */
#include "editor/KnobDragMouseObserver.h"

#include "core/params/ParameterInfo.h"
#include "editor/EffectBase.h"
#include "editor/HighlightView.h"
#include "editor/Section.h"
#include "editor/UndoItems.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/CKnobBase.h"
#include "platform/gui/controls/CSlider.h"
#include "presets/Bank.h"

namespace orvik {

namespace {

// List parameters hold item / 999.
constexpr float kListStep = 0.001001001f;

// Alpha counts as well, because a view faded to 0 can still be flagged visible.
bool shown(const vstgui::CView* view) { return view->isVisible() && view->getAlphaValue() > 0.f; }

// The top-most drop marker under a frame point: markers take no mouse and draw nothing,
// so whatever lies above them (the selector's own menu) must not hide them.
HighlightView* highlightViewAt(const vstgui::CViewContainer* container, const vstgui::CPoint& local) {
    // Later children lie on top, so the walk runs backwards. The test before the decrement keeps
    // the unsigned index from wrapping when the container is empty.
    for (uint32_t i = container->getNbViews(); i-- > 0;) {
        vstgui::CView* view = container->getView(i);
        if (!shown(view) || !view->getViewSize().pointInside(local))
            continue;
        if (auto* marker = dynamic_cast<HighlightView*>(view))
            return marker;
        if (const vstgui::CViewContainer* inner = view->asViewContainer()) {
            // Children are placed relative to their container: a point at x 130 in a container
            // whose left edge is 100 becomes 30 inside it. If the container holds no marker there,
            // the siblings below it are still searched.
            vstgui::CPoint p(local.x - view->getViewSize().left, local.y - view->getViewSize().top);
            if (HighlightView* found = highlightViewAt(inner, p))
                return found;
        }
    }
    return nullptr;
}

} // namespace

// Maps a parameter index to its modulation source id, so parameter 714 is source 26.
const std::map<int32_t, int32_t>& KnobDragMouseObserver::sourceIds() {
    // The four macro knobs (Mod1 to Mod4), the pitch wheel and the mod wheel.
    static const std::map<int32_t, int32_t> map = {{714, 26}, {715, 27}, {716, 28},
                                                   {717, 29}, {720, 16}, {721, 17}};
    return map;
}

// Maps a parameter index to its modulation target id. Several parameters can share an id (27 and
// 28 both give 5), so the map cannot be reversed. 714 to 717 are also sources, under other ids:
// 714 is source 26 but target 217.
const std::map<int32_t, int32_t>& KnobDragMouseObserver::targetIds() {
    static const std::map<int32_t, int32_t> map = {
        {5, 221}, {7, 144}, {9, 145}, {12, 146}, {13, 147}, {14, 148}, {15, 149}, {16, 150}, {17, 151}, {18, 152},
        {19, 153}, {20, 154}, {21, 1}, {22, 2}, {23, 3}, {24, 4}, {27, 5}, {28, 5}, {29, 6}, {30, 7}, {31, 8},
        {32, 224}, {33, 9}, {34, 10}, {35, 12}, {38, 11}, {39, 13}, {43, 14}, {46, 15}, {47, 15}, {48, 16}, {49, 17},
        {50, 18}, {51, 225}, {52, 19}, {53, 20}, {54, 22}, {57, 21}, {58, 23}, {62, 24}, {65, 25}, {66, 25}, {67, 26},
        {68, 27}, {69, 28}, {70, 226}, {71, 29}, {72, 30}, {73, 32}, {76, 31}, {77, 33}, {81, 34}, {84, 35}, {85, 35},
        {86, 36}, {87, 37}, {88, 38}, {89, 227}, {90, 39}, {91, 40}, {92, 42}, {95, 41}, {96, 43}, {100, 44},
        {103, 45}, {104, 46}, {107, 47}, {108, 48}, {111, 49}, {113, 50}, {114, 51}, {115, 52}, {116, 53}, {117, 54},
        {118, 55}, {124, 56}, {127, 57}, {129, 58}, {130, 59}, {131, 60}, {132, 61}, {133, 62}, {134, 63}, {140, 64},
        {143, 65}, {145, 66}, {146, 67}, {147, 68}, {148, 69}, {149, 70}, {150, 71}, {156, 72}, {159, 73}, {161, 74},
        {162, 75}, {163, 76}, {164, 77}, {165, 78}, {166, 79}, {172, 80}, {175, 81}, {177, 82}, {179, 83}, {183, 84},
        {184, 85}, {185, 86}, {188, 87}, {191, 88}, {193, 89}, {195, 90}, {199, 91}, {200, 92}, {201, 93}, {204, 94},
        {207, 95}, {209, 96}, {211, 97}, {215, 98}, {216, 99}, {217, 100}, {220, 101}, {223, 102}, {225, 103},
        {227, 104}, {231, 105}, {232, 106}, {233, 107}, {236, 108}, {239, 109}, {243, 110}, {244, 111}, {245, 112},
        {246, 113}, {247, 114}, {248, 115}, {251, 116}, {252, 117}, {253, 118}, {254, 119}, {255, 120}, {256, 121},
        {258, 122}, {260, 123}, {261, 124}, {262, 125}, {263, 126}, {264, 127}, {265, 128}, {266, 129}, {267, 130},
        {268, 131}, {273, 136}, {274, 132}, {275, 134}, {276, 135}, {277, 133}, {278, 137}, {281, 138}, {283, 140},
        {284, 142}, {285, 139}, {286, 141}, {287, 143}, {522, 222}, {626, 223}, {651, 215}, {653, 216}, {714, 217},
        {715, 218}, {716, 219}, {717, 220}
    };
    return map;
}

KnobDragMouseObserver::KnobDragMouseObserver(vstgui::CFrame* frame, EffectBase* effect)
    : frame(frame), effect(effect) {
    // The overlay keeps the address of litAreas, so this object must not go away while the overlay
    // can still draw. The zoom is read once, here.
    overlay = new DragDropHiglightView(frame->getViewSize(), &litAreas, effect->getZoom(), effect->getBitmap(604));
    overlay->setVisible(false);
    overlay->setTransparency(true);
    frame->addView(overlay);
}

// Neither removes the overlay nor unregisters the observer; detach has to do both beforehand.
KnobDragMouseObserver::~KnobDragMouseObserver() = default;

// Accepts the right button alone, or the left button with Alt. A plain left press is left to the
// control for its normal turning.
bool KnobDragMouseObserver::isDragGesture(const vstgui::CButtonState& buttons) const {
    if (buttons.isDoubleClick())
        return false;
    return buttons.onlyButton(vstgui::kRButton) ||
           (buttons.onlyButton(vstgui::kLButton) && (buttons & vstgui::kAlt) != 0);
}

// Appends the frame rectangles of all markers of one kind to litAreas without clearing it, so
// calls for both kinds add up. The result tells whether this call found any.
template <class Kind>
bool KnobDragMouseObserver::lightSelectors() {
    std::vector<vstgui::CView*> found;
    frame->forEachChild([&](vstgui::CView* child) {
        if (!shown(child))
            return;
        if (dynamic_cast<Kind*>(child)) {
            found.push_back(child);
        } else if (auto* section = dynamic_cast<Section*>(child)) {
            // One level into each shown section, hidden markers included.
            section->forEachChild([&](vstgui::CView* view) {
                if (dynamic_cast<Kind*>(view))
                    found.push_back(view);
            });
        }
    });
    for (vstgui::CView* view : found) {
        // A view's size is relative to its parent, while the overlay spans the frame, hence the
        // conversion.
        vstgui::CRect rect = view->getViewSize();
        view->localToFrame(rect);
        litAreas.push_back({rect, LitArea::kLit});
    }
    return !found.empty();
}

vstgui::CMouseEventResult KnobDragMouseObserver::onMouseDown(vstgui::CFrame*, const vstgui::CPoint& where,
                                                             const vstgui::CButtonState& buttons) {
    if (!overlay || !isDragGesture(buttons))
        return vstgui::kMouseEventNotHandled;
    // An open preset browser blocks the gesture, so the press goes on to the views as usual.
    if (Section* browser = effect->getSection(kPresetBrowserSlot); browser && shown(browser))
        return vstgui::kMouseEventNotHandled;
    auto* control = dynamic_cast<vstgui::CControl*>(
        frame->getViewAt(where, vstgui::GetViewOptions().deep().mouseEnabled()));
    const bool slider = dynamic_cast<vstgui::CSlider*>(control) != nullptr;
    // A failed cast gives null, so this also covers a press on no view at all.
    if (!control || (!slider && !dynamic_cast<vstgui::CKnobBase*>(control)))
        return vstgui::kMouseEventNotHandled;

    litAreas.clear();
    // Tags are local to a section; the maps are keyed by the parameter the control shows.
    const int32_t index = control->getParameterIndex();
    // Both maps are tried, because a macro knob such as 714 can be dropped on source and on target
    // selectors.
    bool lit = false;
    if (sourceIds().count(index))
        lit |= lightSelectors<HighlightSrcView>();
    if (targetIds().count(index))
        lit |= lightSelectors<HighlightTrgView>();
    // With no selector to drop on, the press is not consumed and the control can still react to
    // it.
    if (!lit)
        return vstgui::kMouseEventNotHandled;

    dragged = control;
    vstgui::CRect bounds = control->getViewSize();
    control->localToFrame(bounds);
    // The overlay starts at the control's centre. A slider keeps the centre only for x and takes y
    // from the pointer: one spanning x 10 to 30, pressed at y 75, starts at (20, 75).
    start = bounds.getCenter();
    if (slider)
        start.y = where.y;
    overlay->rebuild(start, where);
    overlay->setVisible(true);
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult KnobDragMouseObserver::onMouseMoved(vstgui::CFrame*, const vstgui::CPoint& where,
                                                              const vstgui::CButtonState&) {
    if (!overlay || !overlay->isVisible())
        return vstgui::kMouseEventNotHandled;
    // Every area is set again on each move, so one the pointer has left falls back to plain lit.
    for (LitArea& area : litAreas)
        area.state = area.rect.pointInside(where) ? LitArea::kUnderPointer : LitArea::kLit;
    if (dragged)
        overlay->rebuildEnd(where);
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult KnobDragMouseObserver::onMouseUp(vstgui::CFrame*, const vstgui::CPoint& where,
                                                           const vstgui::CButtonState&) {
    if (!overlay || !overlay->isVisible())
        return vstgui::kMouseEventNotHandled;
    litAreas.clear();
    overlay->setVisible(false);
    // The search repeats from the frame and does not use litAreas, so it can return a marker of a
    // kind that was not lit; the id lookup below deals with that.
    HighlightView* marker = dragged ? highlightViewAt(frame, where) : nullptr;
    if (marker) {
        const bool source = dynamic_cast<HighlightSrcView*>(marker) != nullptr;
        const auto& ids = source ? sourceIds() : targetIds();
        // Fails when the control has no id of the marker's kind: parameter 5 is only a target, so
        // dropping it on a source selector changes nothing.
        const auto entry = ids.find(dragged->getParameterIndex());
        const int32_t p = marker->getParameterIndex();
        ParameterInfo* descriptor = p >= 0 ? effect->getBank()->parameterDescriptor(p) : nullptr;
        if (entry != ids.end() && descriptor) {
            // Turns the id into the selector's normalised list value: source 26 becomes about
            // 0.026026, which is 26 / 999.
            const float value = static_cast<float>(entry->second) * kListStep;
            // Must come before the write below, because it captures the value that undo brings
            // back.
            effect->pushUndo(new DraggedParameterUndoItem(p, descriptor->currentValue(), effect));
            effect->setParameterFromGui(p, value);
            effect->showParameter(p);
            // EffectBaseImpl's setParameterFromGui posts to the core and the event bus but not to
            // the editor's queue, so the editor is told here.
            effect->postToEditor({ToUIMessage::ParameterChanged, p, value});
            effect->postToEditor({ToUIMessage::RefreshView, 0, 0.f});
        }
    }
    // Cleared even when nothing was dropped, so the pointer does not outlive the gesture.
    dragged = nullptr;
    return vstgui::kMouseEventHandled;
}

// Index 0 is the back of the frame's child order, which puts the overlay beneath the other views.
void KnobDragMouseObserver::moveOverlayToBottom() {
    if (overlay)
        frame->changeViewZOrder(overlay, 0);
}

// Call this while the frame still exists. Nulling overlay makes the mouse handlers decline later
// events, and repeated calls skip the removal.
void KnobDragMouseObserver::detach() {
    if (overlay)
        frame->removeView(overlay, true);
    overlay = nullptr;
    dragged = nullptr;
    litAreas.clear();
    frame->unregisterMouseObserver(this);
}

} // namespace orvik
