#pragma once

#include "platform/gui/CView.h"

namespace vstgui {

class IControlListener;

// Base of every control: a view with a value, a tag that its listener switches on and
// the index of the parameter it shows (-1 for none). A gesture (beginEdit ... endEdit)
// is reported to the listener and, by parameter index, to the frame, which passes it
// to the host; nested gestures report only the outermost begin and end.
class CControl : public CView {
public:
    // Sent to dependents (CBaseObject::changed).
    static IdStringPtr kMessageValueChanged;
    static IdStringPtr kMessageBeginEdit;
    static IdStringPtr kMessageEndEdit;

    CControl(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
             CBitmap* background = nullptr);
    ~CControl() override;

    // The value lies between min and max; setValue clamps it and does not notify.
    virtual void setValue(float value);
    float getValue() const { return value_; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float v) { min_ = v; }
    float getMin() const { return min_; }
    virtual void setMax(float v) { max_ = v; }
    float getMax() const { return max_; }
    float getRange() const { return max_ - min_; }
    // The value a reset click (Ctrl with the left button) restores.
    virtual void setDefaultValue(float v) { defaultValue_ = v; }
    float getDefaultValue() const { return defaultValue_; }
    void setWheelInc(float v) { wheelInc_ = v; }
    float getWheelInc() const { return wheelInc_; }

    virtual void setTag(int32_t tag);
    int32_t getTag() const { return tag_; }
    void setParameterIndex(int32_t index) { parameterIndex_ = index; }
    int32_t getParameterIndex() const { return parameterIndex_; }
    virtual void setListener(IControlListener* listener) { listener_ = listener; }
    IControlListener* getListener() const { return listener_; }

    // Where the control's images start in its background bitmap.
    void setBackOffset(const CPoint& offset) { backOffset_ = offset; }
    const CPoint& getBackOffset() const { return backOffset_; }

    // Tells the listener (and dependents) that the user changed the value.
    virtual void valueChanged();
    // A gesture starts or ends; see the class comment.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing_ > 0; }
    // Restores the default value as one gesture when buttons are a reset click.
    virtual bool checkDefaultValue(const CButtonState& buttons);

    // Dirty while the value differs from the one last drawn.
    bool isDirty() const override;
    void setDirty(bool state = true) override;

    bool removed(CView* parent) override;

protected:
    CControl(const CControl& other);

    IControlListener* listener_ = nullptr;
    int32_t tag_ = 0;
    int32_t parameterIndex_ = -1;
    float value_ = 0.f;
    float oldValue_ = 1.f;
    float min_ = 0.f;
    float max_ = 1.f;
    float defaultValue_ = 0.5f;
    float wheelInc_ = 0.1f;
    CPoint backOffset_;

private:
    void finishGestureAtFrame();

    int32_t editing_ = 0;
    // The frame and index told of the open gesture, so its end goes to the same place
    // even when the control moves or its index changes meanwhile.
    CFrame* editFrame_ = nullptr;
    int32_t editIndex_ = -1;
};

} // namespace vstgui
