#pragma once

#include "gui/GuiTestSupport.h"

#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/dialogs/ModalLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Plays the user of a modal dialog on an offscreen frame: each step runs in one round
// of the dialog's wait, in order; the script is removed again at the end of the scope.
class ModalScript {
public:
    using Step = std::function<void(CFrame*)>;
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        setOffscreenModalScript([this](CFrame* f) {
            if (next_ < steps_.size())
                steps_[next_++](f);
        });
    }
    ~ModalScript() { setOffscreenModalScript({}); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    std::size_t stepsRun() const { return next_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// The first view below a container (depth first) that is a T and passes the test.
template <class T>
T* findView(CViewContainer* in, const std::function<bool(T*)>& test = {}) {
    for (uint32_t i = 0; i < in->getNbViews(); ++i) {
        CView* v = in->getView(i);
        if (auto* t = dynamic_cast<T*>(v); t && (!test || test(t)))
            return t;
        if (auto* c = v->asViewContainer())
            if (T* found = findView<T>(c, test))
                return found;
    }
    return nullptr;
}

inline CTextButton* findButton(CFrame* f, int32_t tag) {
    return findView<CTextButton>(f, [tag](CTextButton* b) { return b->getTag() == tag; });
}

inline CTextButton* findButton(CFrame* f, const std::string& title) {
    return findView<CTextButton>(f, [&](CTextButton* b) { return b->getTitle() == title; });
}

// The centre of a view in frame coordinates.
inline CPoint centreOf(CView* v) {
    CRect r = v->getViewSize();
    v->localToFrame(r);
    return r.getCenter();
}

inline void clickAt(CFrame* f, CPoint p, int32_t buttons = kLButton) {
    f->platformOnMouseDown(p, buttons);
    f->platformOnMouseUp(p, buttons & ~kDoubleClick);
}

inline void clickView(CFrame* f, CView* v, int32_t buttons = kLButton) {
    ASSERT_NE(v, nullptr);
    clickAt(f, centreOf(v), buttons);
}

inline void press(CFrame* f, unsigned char virt, int32_t character = 0, unsigned char modifier = 0) {
    VstKeyCode k;
    k.virt = virt;
    k.character = character;
    k.modifier = modifier;
    f->platformOnKeyDown(k);
}

inline void type(CFrame* f, const std::string& text) {
    for (char c : text)
        press(f, 0, static_cast<unsigned char>(c));
}

} // namespace guitest
