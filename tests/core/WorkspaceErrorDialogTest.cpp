/*
 * Posts a workspace error through an event bus and checks the dialog event that a subscribed
 * recorder receives.
 */
#include "core/Constants.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/EventBus.h"
#include "core/events/IEventProcessor.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

struct DialogRecorder : IEventProcessor {
    int process(IEvent* event) override {
        auto* dialog = dynamic_cast<ShowMessageDialogEvent*>(event);
        // Events of another class are left uncounted, so posts counts dialog requests alone.
        if (dialog != nullptr) {
            ++posts;
            text = dialog->text();
            caption = dialog->caption();
            dialogId = dialog->dialogId();
            buttons = dialog->buttons();
            value = dialog->value();
            context = dialog->context();
        }
        return event->getType();
    }
    int posts = 0;
    std::string text, caption;
    int dialogId = 0, buttons = 0, value = 0;
    // Starts as a non-null value, so a null seen later must have come from the event.
    void* context = this;
};

TEST(WorkspaceErrorDialog, PostsTheMessageInAnOkDialog) {
    EventBus bus;
    DialogRecorder recorder;
    bus.subscribe(2, &recorder);
    postWorkspaceErrorDialog("The workspace is locked.", &bus, 5);
    // Delivery happens inside the post call, so the recorder can be read at once.
    ASSERT_EQ(recorder.posts, 1);
    EXPECT_EQ(recorder.text, "The workspace is locked.");
    EXPECT_EQ(recorder.caption, workspaceErrorCaption);
    EXPECT_EQ(recorder.dialogId, 5);
    EXPECT_EQ(recorder.buttons, 1);
    EXPECT_EQ(recorder.value, -1);
    EXPECT_EQ(recorder.context, nullptr);
    // Without a bus the message is dropped, and the count stays at 1.
    postWorkspaceErrorDialog("ignored", nullptr, 0);
    EXPECT_EQ(recorder.posts, 1);
    // The recorder is destroyed before the bus, so it is taken off the bus while both still exist.
    bus.unsubscribeAll(&recorder);
}

} // namespace
} // namespace orvik
