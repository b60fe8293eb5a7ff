/*
 * Keeps a control's value inside its range and reports user edits. An edit runs beginEdit,
 * setValue, valueChanged, endEdit; setValue itself notifies nobody. editing_ counts nested
 * gestures, and the frame and index stored at the outermost begin receive the matching end,
 * including when the control is removed or destroyed in between.
 */
#include "platform/gui/CControl.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/IControlListener.h"

#include <algorithm>

namespace vstgui {

IdStringPtr CControl::kMessageValueChanged = "kMessageValueChanged";
IdStringPtr CControl::kMessageBeginEdit = "kMessageBeginEdit";
IdStringPtr CControl::kMessageEndEdit = "kMessageEndEdit";

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                   CBitmap* background)
    : CView(size), listener_(listener), tag_(tag), parameterIndex_(parameterIndex) {
    setBackground(background);
    setWantsFocus(true);
}

// The gesture fields are left at their defaults, so a copy made during an edit has no open gesture
// and owes the frame no end.
CControl::CControl(const CControl& o)
    : CView(o), listener_(o.listener_), tag_(o.tag_), parameterIndex_(o.parameterIndex_), value_(o.value_),
      oldValue_(o.oldValue_), min_(o.min_), max_(o.max_), defaultValue_(o.defaultValue_), wheelInc_(o.wheelInc_),
      backOffset_(o.backOffset_) {}

CControl::~CControl() { finishGestureAtFrame(); }

void CControl::setValue(float value) {
    // Written so that a NaN becomes the minimum instead of passing through.
    value_ = (value >= min_) ? std::min(value, max_) : min_;
}

void CControl::setValueNormalized(float normalized) {
    normalized = (normalized >= 0.f) ? std::min(normalized, 1.f) : 0.f;
    // With min 20 and max 120, 0.25 gives 45. A NaN was turned into 0 above and lands on the
    // minimum.
    setValue(min_ + normalized * getRange());
}

float CControl::getValueNormalized() const {
    const float range = getRange();
    return range == 0.f ? 0.f : (value_ - min_) / range;
}

// The listener is called while getTag still returns the old tag and again once it returns the new
// one, so it can handle both.
void CControl::setTag(int32_t tag) {
    if (listener_)
        listener_->controlTagWillChange(this);
    tag_ = tag;
    if (listener_)
        listener_->controlTagDidChange(this);
}

void CControl::valueChanged() {
    if (listener_)
        listener_->valueChanged(this);
    changed(kMessageValueChanged);
}

void CControl::beginEdit() {
    if (++editing_ != 1)
        return;
    if (listener_)
        listener_->controlBeginEdit(this);
    CFrame* frame = getFrame();
    if (frame && parameterIndex_ >= 0) {
        editFrame_ = frame;
        editIndex_ = parameterIndex_;
        frame->beginEdit(editIndex_);
    }
    changed(kMessageBeginEdit);
}

void CControl::endEdit() {
    if (editing_ == 0)
        return; // an end without a begin reports nothing
    if (--editing_ != 0)
        return;
    if (listener_)
        listener_->controlEndEdit(this);
    finishGestureAtFrame();
    changed(kMessageEndEdit);
}

void CControl::finishGestureAtFrame() {
    if (!editFrame_)
        return;
    CFrame* frame = editFrame_;
    // Cleared before the call, so if the frame's endEdit leads back here, the second entry returns
    // at once and no second end is sent.
    editFrame_ = nullptr;
    frame->endEdit(editIndex_);
    editIndex_ = -1;
}

bool CControl::checkDefaultValue(const CButtonState& buttons) {
    // Both groups must match exactly: Ctrl+Shift with the left button is no reset click.
    if (buttons.getButtonState() != kLButton || buttons.getModifierState() != kControl)
        return false;
    beginEdit();
    setValue(defaultValue_);
    valueChanged();
    endEdit();
    invalid();
    return true;
}

bool CControl::isDirty() const { return value_ != oldValue_ || CView::isDirty(); }

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    // With a range of 0 to 1, a value of 0 stores 1 and a value of 0.3 stores 0.
    if (state)
        oldValue_ = (value_ == min_) ? max_ : min_; // anything but the current value
    else
        oldValue_ = value_;
}

bool CControl::removed(CView* parent) {
    // A control that leaves the frame in the middle of a gesture (the views are rebuilt
    // under the mouse) still ends it at the host, which would otherwise wait for it.
    if (editing_ > 0) {
        // With the count at zero, a later endEdit from the interrupted gesture returns early and
        // reports nothing.
        editing_ = 0;
        finishGestureAtFrame();
    }
    return CView::removed(parent);
}

} // namespace vstgui
