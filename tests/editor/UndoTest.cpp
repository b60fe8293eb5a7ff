/*
 * Records undo entries in the editor, runs them with undo and redo, and checks what they restore.
 * An entry is handed over as a raw pointer and owned by the editor's lists from then on: it is
 * deleted when run, when it falls off the end, on clearing, or with the editor. A parameter, pad
 * or preset entry that takes effect leaves its opposite, holding the state just replaced, on the
 * other list; one that finds no target leaves nothing. The tests call applyToCore before they read
 * a parameter back from the core.
 */
#include "EditorTestSupport.h"

#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"
#include "editor/IXyPad.h"
#include "editor/SectionTable.h"
#include "editor/UndoItems.h"
#include "platform/gui/CControl.h"

#include <string>

namespace orvik::test {
namespace {

class UndoTest : public EditorFixture {
protected:
    // Sets a parameter the way the core holds it after the processing thread applied it.
    void setCoreValue(int32_t index, float value) { core->setParameter(index, value, false, false); }
};

// Counts live entries, so the lists' ownership shows.
struct CountedItem : UndoItemBase {
    // live and ran belong to the test and must outlive the entry, since the destructor writes
    // through live.
    CountedItem(int id, int* live, std::vector<int>* ran) : id(id), live(live), ran(ran) { ++*live; }
    ~CountedItem() override { --*live; }
    void undo() override { ran->push_back(id); }
    void redo() override { ran->push_back(-id); }
    int id;
    int* live;
    std::vector<int>* ran;
};

TEST_F(UndoTest, ParameterEntryRestoresCoreAndControlAndLeavesTheOppositeOnRedo) {
    const int32_t index = 120;
    setCoreValue(index, 0.2f);
    // Takes the value the core holds at this moment, 0.2, so it has to come before the change to
    // 0.7.
    ASSERT_TRUE(impl->recordParameterUndo(index)); // the knob's gesture begins
    impl->setParameterFromGui(index, 0.7f);
    applyToCore();
    // Clears away what the gesture queued, so the list taken after the undo holds the undo's own
    // message alone.
    takeToEditor();
    ASSERT_FLOAT_EQ(core->getParameter(index), 0.7f);

    impl->undo();
    const auto toEditor = takeToEditor();
    applyToCore();
    EXPECT_FLOAT_EQ(core->getParameter(index), 0.2f);
    ASSERT_EQ(toEditor.size(), 1u);
    EXPECT_EQ(toEditor[0].kind, ToUIMessage::ParameterChanged);
    EXPECT_EQ(toEditor[0].index, index);
    EXPECT_FLOAT_EQ(toEditor[0].value, 0.2f);
    EXPECT_FALSE(impl->canUndo());
    // The undo left an entry that goes back to 0.7; the redo in turn leaves one for 0.2, so the
    // pair can be repeated.
    ASSERT_EQ(impl->redoCount(), 1u);

    impl->redo();
    applyToCore();
    EXPECT_FLOAT_EQ(core->getParameter(index), 0.7f);
    EXPECT_EQ(impl->undoCount(), 1u);
    EXPECT_FALSE(impl->canRedo());
    impl->undo();
    applyToCore();
    EXPECT_FLOAT_EQ(core->getParameter(index), 0.2f);
}

TEST_F(UndoTest, GesturesWithoutParameterRecordNothing) {
    EXPECT_FALSE(impl->recordParameterUndo(-1));
    EXPECT_FALSE(impl->recordParameterUndo(725));
    EXPECT_FALSE(impl->canUndo());
}

TEST_F(UndoTest, DraggedParameterEntryIsAFullEditBothWays) {
    const int32_t index = 300;
    setCoreValue(index, 0.1f);
    impl->pushUndo(new DraggedParameterUndoItem(index, 0.1f, impl));
    impl->setParameterFromGui(index, 0.9f);
    applyToCore();
    // Attached after the first edit, so the two restores are all it counts.
    EventRecorder changes(core->getEventBus(), {OnPresetParameterChangedEvent::kId});

    impl->undo();
    applyToCore();
    EXPECT_FLOAT_EQ(core->getParameter(index), 0.1f);
    EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(index)->value, 0.1f);
    impl->redo();
    applyToCore();
    EXPECT_FLOAT_EQ(core->getParameter(index), 0.9f);
    EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(index)->value, 0.9f);
    EXPECT_EQ(changes.types.size(), 2u) << "each restore is an edit the browser notices";
    EXPECT_EQ(impl->undoCount(), 1u);
}

// A pad as the step-sequencer panel registers it, and the section that listens to it.
class PadSection : public Section {
public:
    using Section::Section;
    void valueChanged(vstgui::CControl* control) override { reported.push_back(control->getTag()); }
    std::vector<int32_t> reported;
};

class FakePad : public vstgui::CControl, public IXyPad {
public:
    FakePad(vstgui::IControlListener* listener, int32_t tag)
        : CControl(vstgui::CRect(0, 0, 50, 50), listener, tag, -1) {}
    vstgui::CControl* padControl() override { return this; }
    float getXValue() const override { return x; }
    float getYValue() const override { return y; }
    // Stores the position and reports nothing, so a tag in the section's list shows that running
    // the undo entry made the report.
    void setPosition(float nx, float ny) override {
        x = nx;
        y = ny;
    }
    float x = 0.5f, y = 0.5f;
};

TEST_F(UndoTest, XyPadEntryMovesThePadBackAndTellsItsSection) {
    auto* section = new PadSection(impl, 18, 546, vstgui::CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* pad = new FakePad(section, 4);
    section->addView(pad);
    section->registerXyPad(4, pad);
    // The entry looks its pad up by slot 18 and tag 4 when it runs, so both registrations have to
    // be in place before the undo.
    editor->placeSection(18, section);

    // The entry holds the position to go back to. Running it also notes where the pad is by then,
    // 0.6 and 0.1, which is what the redo restores.
    impl->pushUndo(new XYPadUndoItem(impl, 4, 0.25f, 0.75f, 18));
    pad->setPosition(0.6f, 0.1f);
    impl->undo();
    EXPECT_FLOAT_EQ(pad->x, 0.25f);
    EXPECT_FLOAT_EQ(pad->y, 0.75f);
    EXPECT_EQ(section->reported, std::vector<int32_t>{4});
    impl->redo();
    EXPECT_FLOAT_EQ(pad->x, 0.6f);
    EXPECT_FLOAT_EQ(pad->y, 0.1f);
    EXPECT_EQ(impl->undoCount(), 1u);

    // Entries whose section or pad went away are dropped without effect.
    impl->pushUndo(new XYPadUndoItem(impl, 9, 0.0f, 0.0f, 18));
    // No pad is registered under tag 9, so this entry vanishes and the one left by the redo is
    // next.
    impl->undo();
    editor->placeSection(18, nullptr);
    // Runs that older entry with slot 18 empty: it is dropped too, and the report count stays at
    // 2.
    impl->undo();
    EXPECT_FALSE(impl->canUndo());
    EXPECT_FALSE(impl->canRedo());
    EXPECT_EQ(section->reported.size(), 2u);
    // The section outlived its slot so that its list could still be read; this gives up the test's
    // reference.
    section->forget();
}

TEST_F(UndoTest, InitPresetEntryRestoresTheWholePresetKeepingTheWheels) {
    Bank* bank = core->getBank();
    Preset* current = bank->preset(-1);
    current->setName("Warm Pad");
    current->setAuthor("someone");
    current->setNotes("slow attack");
    current->setValue(40, 0.3f);
    current->setValue(720, 0.9f);
    bank->recallCurrent();
    // A full copy, because current points at the bank's own preset, which the init sound
    // overwrites.
    const Preset before = *current;

    // The browser applies the init sound after recording the entry.
    impl->pushUndo(new InitPresetUndoItem(impl, before));
    Preset init;
    init.setName("init");
    init.setValues(bank->getDefaultValues(), Preset::kValueCount, 0);
    bank->loadIntoCurrent(init, false);
    bank->preset(-1)->setValue(721, 0.8f); // the wheels move meanwhile
    bank->recallCurrent();
    // Read right before the undo: the entry has to keep these values at 720 and 721 and not bring
    // back those stored in before.
    const float wheels[2] = {bank->preset(-1)->values()[720], bank->preset(-1)->values()[721]};

    std::vector<bool> flags;
    EventRecorder reload(core->getEventBus(), {OnSetPresetInitValuesEvent::kId}, [&](IEvent* e) {
        flags.push_back(static_cast<OnSetPresetInitValuesEvent*>(e)->flag());
    });
    impl->undo();
    EXPECT_STREQ(bank->preset(-1)->getName(), "Warm Pad");
    EXPECT_EQ(bank->preset(-1)->getAuthor(), "someone");
    EXPECT_EQ(bank->preset(-1)->getNotes(), "slow attack");
    EXPECT_FLOAT_EQ(bank->preset(-1)->values()[40], 0.3f);
    EXPECT_FLOAT_EQ(bank->preset(-1)->values()[720], wheels[0]);
    EXPECT_FLOAT_EQ(bank->preset(-1)->values()[721], wheels[1]);
    EXPECT_EQ(flags, std::vector<bool>{false});

    impl->redo();
    EXPECT_STREQ(bank->preset(-1)->getName(), "init");
    EXPECT_TRUE(impl->canUndo());
}

// The browser's side of a preset-load entry: a section in the browser's slot.
class FakeBrowser : public Section, public PresetLoadUndoTarget {
public:
    explicit FakeBrowser(EffectBase* effect)
        : Section(effect, kBrowserSlot, -1, vstgui::CRect(0, 0, 10, 10), nullptr, nullptr) {
        shown.name = "now";
    }
    EffectBase* undoOwner() override { return this; }
    void currentBrowseState(uint64_t& context, int32_t& listIndex, TableItem& entry) override {
        context = shownContext;
        listIndex = shownIndex;
        entry = shown;
    }
    // A refusal leaves the shown state untouched and makes the undo entry disappear without an
    // opposite.
    bool loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t context) override {
        if (!loadable)
            return false;
        shown = entry;
        shownIndex = listIndex;
        shownContext = context;
        return true;
    }
    TableItem shown;
    int32_t shownIndex = 7;
    uint64_t shownContext = 0xabc;
    bool loadable = true;
};

TEST_F(UndoTest, LoadPresetEntryGoesBackToTheEarlierEntryOrDisappears) {
    auto browser = vstgui::owned(new FakeBrowser(impl));
    editor->placeSection(kBrowserSlot, browser.get());
    TableItem earlier;
    earlier.name = "earlier";
    earlier.id = 12;
    EventRecorder highlights(core->getEventBus(), {HighlightLoadedPresetEvent::kId});

    // Undo keeps the present state, "now" at index 7 in context 0xabc, for the redo, and loads
    // index 3 of context 0x123.
    impl->pushUndo(new LoadPresetUntoItem(0x123, 3, earlier, browser.get()));
    impl->undo();
    EXPECT_EQ(browser->shown.name, "earlier");
    EXPECT_EQ(browser->shownIndex, 3);
    EXPECT_EQ(browser->shownContext, 0x123u);
    EXPECT_EQ(highlights.types.size(), 1u);
    impl->redo();
    EXPECT_EQ(browser->shown.name, "now");
    EXPECT_EQ(browser->shownIndex, 7);
    EXPECT_EQ(browser->shownContext, 0xabcu);

    browser->loadable = false;
    impl->undo();
    EXPECT_FALSE(impl->canUndo());
    EXPECT_FALSE(impl->canRedo());
    // One for the undo and one for the redo; the refused load adds none.
    EXPECT_EQ(highlights.types.size(), 2u);
}

// The browser section that recorded an entry is gone with the views it was built in;
// the entry runs against the browser of the next build, and while there is none it is
// dropped without effect.
TEST_F(UndoTest, LoadPresetEntryOutlivesTheBrowserThatRecordedIt) {
    TableItem earlier;
    earlier.name = "earlier";
    {
        auto first = vstgui::owned(new FakeBrowser(impl));
        editor->placeSection(kBrowserSlot, first.get());
        impl->pushUndo(new LoadPresetUntoItem(0x1, 1, earlier, first.get()));
        impl->pushUndo(new LoadPresetUntoItem(0x2, 2, earlier, first.get()));
        // The slot is emptied before first goes out of scope, and both entries stay in the list
        // without their browser.
        editor->placeSection(kBrowserSlot, nullptr);
    }
    // Takes the newer entry, 0x2, which finds no browser and is dropped; 0x1 waits for the rebuilt
    // one.
    impl->undo();
    EXPECT_EQ(impl->undoCount(), 1u);
    EXPECT_FALSE(impl->canRedo());

    auto rebuilt = vstgui::owned(new FakeBrowser(impl));
    editor->placeSection(kBrowserSlot, rebuilt.get());
    impl->undo();
    EXPECT_EQ(rebuilt->shown.name, "earlier");
    EXPECT_EQ(rebuilt->shownContext, 0x1u);
    EXPECT_TRUE(impl->canRedo());
    editor->placeSection(kBrowserSlot, nullptr);
}

TEST_F(UndoTest, ListsHoldTheNewest1024AndRunNewestFirst) {
    int live = 0;
    std::vector<int> ran;
    impl->undo(); // empty: nothing happens
    impl->redo();
    for (int id = 1; id <= 1025; ++id)
        impl->pushUndo(new CountedItem(id, &live, &ran));
    EXPECT_EQ(impl->undoCount(), 1024u);
    EXPECT_EQ(live, 1024) << "the oldest entry was deleted";
    impl->undo();
    impl->undo();
    EXPECT_EQ(ran, (std::vector<int>{1025, 1024}));
    EXPECT_EQ(live, 1022) << "an undone entry is deleted";
    // Entries 1023 down to 2 run here. A CountedItem pushes no opposite, so the redo list is still
    // empty afterwards.
    while (impl->canUndo())
        impl->undo();
    EXPECT_EQ(ran.back(), 2) << "entry 1 fell off the end";

    for (int id = 1; id <= 1030; ++id)
        impl->pushRedo(new CountedItem(id, &live, &ran));
    EXPECT_EQ(impl->redoCount(), 1024u);
    impl->pushUndo(new CountedItem(5000, &live, &ran));
    EXPECT_EQ(impl->redoCount(), 1024u) << "recording does not empty the redo list";
    impl->clearUndoHistory();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(impl->canUndo());
    EXPECT_FALSE(impl->canRedo());
}

TEST_F(UndoTest, DestroyingTheEditorFreesEveryEntry) {
    int live = 0;
    std::vector<int> ran;
    for (int id = 1; id <= 3; ++id) {
        impl->pushUndo(new CountedItem(id, &live, &ran));
        impl->pushRedo(new CountedItem(-id, &live, &ran));
    }
    impl->getTextUndoStack().push("kept text");
    // Reset here and not left to the fixture, since the entries write to live, a local that is
    // gone once the test body ends.
    editor.reset();
    EXPECT_EQ(live, 0);
    // Freeing an entry must not run it.
    EXPECT_TRUE(ran.empty());
}

} // namespace
} // namespace orvik::test
