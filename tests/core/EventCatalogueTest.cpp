/*
 * Pins the numeric id of the event classes and the values their accessors return after
 * construction. The central test collects one event per row behind the common interface, compares
 * the reported ids, and then checks that the rows cover the id range without holes. The other
 * tests build single events to check fixed defaults, texts held by the event against borrowed
 * ones, and fields that are set later. Nothing is posted on a bus; the events are only built and
 * read.
 */
#include "core/events/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvik {

// Stand-ins for records of other subsystems, enough to build the events that copy them.
struct AIParams {
  int count = 0;
};

namespace {

// Several classes may share an id: the three dialog classes report 2 like ShowMessageDialogEvent,
// the text result reports 8 like MessageDialogCloseResultEvent, and the reload reports 21 like
// OnPresetLoadedEvent. A receiver therefore cannot tell them apart by the id alone.
TEST(EventCatalogue, SharedIdsReportTheBaseId) {
  ShowMessageYesNoDialogEvent yesNo("Replace?", 3, "Attention", nullptr);
  TextMessageDialogCloseResultEvent textResult(nullptr, dialogResult::Ok, 7, -1, "a", "b");
  OnPresetReloadedEvent reloaded(nullptr);
  ShowMessageRetryCancelDialogEvent retry("x", 1, "", nullptr);
  ShowProgressDialogEvent progress("working", 4, dialogButtons::Cancel, "", nullptr);
  EXPECT_EQ(yesNo.getType(), 2);
  // The yes/no and retry/cancel events take no button argument, so 20 and 10 come from the classes
  // themselves, while the progress event passes on the Cancel it was given.
  EXPECT_EQ(yesNo.buttons(), 20);
  EXPECT_EQ(retry.buttons(), 10);
  EXPECT_EQ(progress.buttons(), 2);
  EXPECT_EQ(progress.getType(), 2);
  EXPECT_EQ(textResult.getType(), 8);
  EXPECT_EQ(reloaded.getType(), 21);
  // With no list position given, the index reads -1 and the count 0.
  EXPECT_EQ(reloaded.listIndex(), -1);
  EXPECT_EQ(reloaded.listCount(), 0);
}

TEST(EventCatalogue, OkDialogWithOwnBodyText) {
  int context = 0;
  // The temporary string is gone after this statement, so text() below can only work if the event
  // keeps the characters itself.
  ShowMessageOkDialogEvent ok(std::string("Error: the file cannot be read"), "Attention", &context);
  EXPECT_EQ(ok.buttons(), 1);
  EXPECT_EQ(ok.dialogId(), 0);
  EXPECT_EQ(ok.value(), -1);
  EXPECT_STREQ(ok.text(), "Error: the file cannot be read");
  EXPECT_EQ(ok.caption(), "Attention");
  EXPECT_EQ(ok.context(), &context);

  // A text pointer wins over the own text; the base's accessors are reached virtually.
  const char* body = "borrowed";
  ShowMessageOkDialogEvent borrowed(body, 5, "Attention", nullptr);
  const ShowMessageDialogEvent& base = borrowed;
  // Both sides are pointers, so this compares addresses: the borrowed text is handed back as it
  // came, not copied. The caller must keep it alive as long as the event is read.
  EXPECT_EQ(base.text(), body);
  EXPECT_EQ(base.dialogId(), 5);
}

TEST(EventCatalogue, AnimationAndValueAreSetTogether) {
  ShowProgressDialogEvent progress("Checking", 9, dialogButtons::None, "Update", nullptr);
  EXPECT_EQ(progress.animationName(), "");
  int target = 0, timing = 0;
  progress.setAnimation("dots", &target, &timing);
  // Setting the value afterwards must leave the animation name and both pointers as they were.
  progress.setValue(12);
  EXPECT_EQ(progress.animationName(), "dots");
  EXPECT_EQ(progress.animationTarget(), &target);
  EXPECT_EQ(progress.timingFunction(), &timing);
  EXPECT_EQ(progress.value(), 12);
}

TEST(EventCatalogue, EveryClassReportsItsId) {
  struct Case {
    std::unique_ptr<IEvent> event;
    int id;
  };
  std::vector<Case> cases;
  // Takes ownership of the raw pointer. The events are later deleted through IEvent, which
  // therefore needs a virtual destructor.
  auto add = [&](IEvent* e, int id) { cases.push_back({std::unique_ptr<IEvent>(e), id}); };
  add(new OnKeydownEvent(KeyEventData{}, 2), 0);
  add(new OnFrameActivateEvent(true), 1);
  add(new ShowMessageDialogEvent(nullptr, 1, 1, "", nullptr), 2);
  add(new CloseMessageDialogEvent, 3);
  add(new CloseAsyncMessageDialogEvent, 4);
  add(new UpdateDialogButtonsEvent(1), 5);
  add(new MessageDialogUpdateTextEvent("x"), 6);
  add(new ShowTextEditDialogEvent("init", "Name", 3, nullptr, "New preset"), 7);
  add(new MessageDialogCloseResultEvent(nullptr, 0, 1, -1), 8);
  int index = 4;
  add(new BeginEditEvent(&index), 9);
  add(new OnResetMidiMapEvent, 10);
  add(new ModalDialogOpenedEvent(1), 11);
  add(new ModalDialogClosedEvent(1), 12);
  add(new SetPresetManagerVisibilityEvent(true), 13);
  add(new LeftRowSelectedEvent(1, 0), 14);
  add(new PresetListSelectionChangeEvent(2), 15);
  add(new BeginEditPresetInfoEvent(nullptr, false), 16);
  add(new EndEditPresetInfoEvent(nullptr, true, false), 17);
  add(new ShowConfigDialogEvent(8), 18);
  add(new ConfigChangedEvent(2), 19);
  add(new ShowNNGeneratePresetDialogEvent(0, AIParams{3}, "a", "b"), 20);
  add(new OnPresetLoadedEvent(nullptr, 2, 10, true), 21);
  add(new OnInitPresetEvent, 22);
  add(new SwitchPresetEvent(SwitchPresetEvent::Next, -1, true, false, false), 23);
  add(new OnPresetParameterChangedEvent(3, 0.5f), 24);
  std::string filter = "bass";
  add(new UpdatePresetFilterEvent(&filter), 25);
  add(new UpdatePresetGlobalFilterEvent(&filter), 26);
  add(new RefreshHistoryTabEvent(true), 27);
  add(new PresetsToBrowseListChangedEvent(nullptr), 28);
  add(new ReloadChunkEvent, 29);
  add(new HighlightLoadedPresetEvent(true), 30);
  add(new CheckSaveModifiedPresetEvent(4), 31);
  add(new SelectHistoryRowEvent(1), 32);
  add(new SelectGlobalSearchRowEvent(1), 33);
  add(new CheckForUpdateEvent, 35);
  add(new OnSetPresetInitValuesEvent(true), 36);
  add(new StartAIRequestEvent(nullptr), 37);
  add(new StartFolderPendingAnimationEvent(nullptr), 38);
  add(new UpdateFolderPendingAnimationEvent(":w:AI"), 39);
  add(new SaveAITaskUUIDEvent(nullptr, nullptr), 40);
  add(new GetAITaskStatusEvent(nullptr, 100), 41);
  add(new AIDialogSubmitResultEvent(nullptr, 0, ""), 42);
  add(new AIGenerationResultEvent(nullptr, nullptr, nullptr, false), 43);
  add(new AIGenerationResultSavedEvent("ok"), 44);
  add(new AIErrorEvent(nullptr, nullptr, nullptr), 45);
  add(new GetAISubscriptionInfoEvent(nullptr, true), 46);
  add(new GetAISubscriptionInfoResponse(nullptr, nullptr, true), 47);
  // Indexed by the expected id, so the size has to exceed the highest id in the table, 47.
  std::vector<bool> seen(kEventIdCount, false);
  for (const Case& c : cases) {
    EXPECT_EQ(c.event->getType(), c.id);
    seen[static_cast<size_t>(c.id)] = true;
  }
  // Wants exactly one hole, at kUnassignedEventId. The rows cover 0 to 47 except 34, so this
  // passes only while the count is 48 and the unassigned id is 34. A new id needs a row above, or
  // this loop fails.
  for (int id = 0; id < kEventIdCount; ++id)
    EXPECT_EQ(seen[static_cast<size_t>(id)], id != kUnassignedEventId) << "id " << id;
}

TEST(EventCatalogue, SmallEventsReturnTheirFields) {
  CheckSaveModifiedPresetEvent check(7);
  EXPECT_EQ(check.row(), 7);
  // The second field reads 1 although only the row was passed.
  EXPECT_EQ(check.second(), 1);
  EXPECT_EQ(SelectHistoryRowEvent(3).row(), 3);
  EXPECT_EQ(SelectGlobalSearchRowEvent(5).row(), 5);
  EXPECT_TRUE(OnFrameActivateEvent(true).flag());
  EXPECT_FALSE(RefreshHistoryTabEvent(false).flag());
  ShowNNGeneratePresetDialogEvent dialog(1, AIParams{9}, "x", "y");
  EXPECT_EQ(dialog.params().count, 9);  // an own copy
}

}  // namespace
}  // namespace orvik
