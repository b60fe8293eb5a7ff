/*
 * Gives dialog tests an editor with an offscreen frame, simulated input and a log of what dialogs
 * post. Input enters through the frame's platform calls, so it takes the same route to a view as
 * real events. Notices come back through the event bus, where the recorder hands each one to
 * record, which appends a DialogNotice in the order of posting.
 */
#pragma once

#include "EditorTestSupport.h"

#include "core/events/DialogEvents.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/gui/VstKeyCode.h"

#include <string>
#include <vector>

namespace orvik::test {

// One answer or modal notice a dialog posted.
struct DialogNotice {
    int type = 0;
    // -100 marks a field that the recorded event did not fill, so it can be told from a real 0 or
    // -1.
    int32_t result = -100;
    int32_t dialogId = -100;
    void* context = nullptr;
    int32_t value = -100;
    std::string initialText;
    std::string enteredText;
};

// An editor with an offscreen window of the editor's size, the dialogs' skins loaded,
// and what the dialogs post on the bus (answers 8, opened 11, closed 12) recorded.
class DialogFixture : public EditorFixture {
protected:
    // Runs before a derived fixture's constructor, so the skins and the frame are ready when that
    // one builds its dialog.
    DialogFixture() {
        for (int32_t id : {905, 906, 907, 908, 910})
            editor->loadBitmap(id, 0, 1, true);
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), &host);
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        editor->frame = frame;
        recorder = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {8, 11, 12},
                                                   [this](IEvent* e) { record(e); });
    }
    ~DialogFixture() override {
        // The recorder goes first, so nothing posted while the frame's views are torn down is
        // recorded.
        recorder.reset();
        frame->forget();
    }

    void record(IEvent* e) {
        DialogNotice n;
        n.type = e->getType();
        if (auto* answer = dynamic_cast<MessageDialogCloseResultEvent*>(e)) {
            n.result = answer->result();
            n.dialogId = answer->dialogId();
            n.context = answer->context();
            n.value = answer->value();
        }
        // Separate checks rather than an else chain, so an event that passes more than one cast
        // fills both groups of fields.
        if (auto* text = dynamic_cast<TextMessageDialogCloseResultEvent*>(e)) {
            n.initialText = text->initialText();
            n.enteredText = text->enteredText();
        }
        if (auto* opened = dynamic_cast<ModalDialogOpenedEvent*>(e))
            n.dialogId = opened->dialogId();
        if (auto* closed = dynamic_cast<ModalDialogClosedEvent*>(e))
            n.dialogId = closed->dialogId();
        notices.push_back(n);
    }
    std::vector<DialogNotice> answers() const {
        std::vector<DialogNotice> out;
        for (const auto& n : notices)
            if (n.type == 8)
                out.push_back(n);
        return out;
    }
    std::vector<int> types() const {
        std::vector<int> out;
        for (const auto& n : notices)
            out.push_back(n.type);
        return out;
    }

    // A left click in the middle of a view, through the frame.
    void click(vstgui::CView* view) {
        vstgui::CRect r = view->getViewSize();
        // The view's rectangle is relative to its parent, while the frame expects its own
        // coordinates.
        view->localToFrame(r);
        const vstgui::CPoint p(r.left + r.getWidth() / 2, r.top + r.getHeight() / 2);
        frame->platformOnMouseMoved(p, vstgui::CButtonState());
        frame->platformOnMouseDown(p, vstgui::CButtonState(vstgui::kLButton));
        frame->platformOnMouseUp(p, vstgui::CButtonState());
    }
    int32_t key(unsigned char virt, int32_t character = 0) {
        vstgui::VstKeyCode code;
        code.virt = virt;
        code.character = character;
        return frame->platformOnKeyDown(code);
    }
    void type(const std::string& text) {
        // Each byte is sent as one key, which suits plain ASCII text. The cast keeps bytes above
        // 127 from turning into negative characters.
        for (char c : text)
            key(0, static_cast<unsigned char>(c));
    }

    vstgui::VSTGUIEditorInterface host;
    vstgui::CFrame* frame = nullptr;
    std::unique_ptr<EventRecorder> recorder;
    std::vector<DialogNotice> notices;
};

} // namespace orvik::test
