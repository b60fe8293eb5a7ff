/*
 * Tests two implementations of EffectBase. Impl runs on a real core with an editor that has no
 * window: a test makes a call, then checks the core's objects, the event bus, or the messages
 * drained with takeToCore and takeToEditor. Those messages are not applied to the core, so a
 * changed record was written by the call itself. EffectBaseDelegate is checked against a recording
 * target, by making the same call directly and through the delegate and comparing answers and
 * logs.
 */
#include "EditorTestSupport.h"

#include "core/events/PresetEvents.h"
#include "editor/EffectBaseDelegate.h"
#include "editor/UndoItems.h"

#include <sstream>
#include <string>

namespace orvik::test {
namespace {

class EffectBaseImplTest : public EditorFixture {};

TEST_F(EffectBaseImplTest, ControlOffsetsMoveOnlyTheLampsOfTheLightThemes) {
    struct Case {
        int32_t baseId, scale, x, y, theme;
        double wantX, wantY;
    };
    // In the rows that move, x and y shift by the same amount, which depends on the scale: -8 at
    // scale 1, -12 at 2 and -16 at 3. So 601 at scale 2 in theme 3 goes from 100, 40 to 88, 28.
    // The rows with control 603, or with themes 0 and 2, keep their position.
    const Case cases[] = {
        {601, 2, 100, 40, 3, 88, 28}, {601, 2, 100, 40, 0, 100, 40}, {602, 3, 10, 10, 4, -6, -6},
        {601, 1, 0, 0, 4, -8, -8},     {602, 1, 5, 5, 3, -3, -3},      {603, 2, 100, 40, 3, 100, 40},
        {601, 3, 7, 9, 2, 7, 9},
    };
    for (const Case& c : cases) {
        const vstgui::CPoint p = impl->getControlOffset(c.baseId, c.scale, c.x, c.y, c.theme);
        EXPECT_EQ(p.x, c.wantX) << c.baseId << " scale " << c.scale << " theme " << c.theme;
        EXPECT_EQ(p.y, c.wantY) << c.baseId << " scale " << c.scale << " theme " << c.theme;
    }
    // Exactly twelve keys move a control.
    int moved = 0;
    // Tries 915 × 3 × 5 = 13725 keys from one starting point and counts a key once if either
    // coordinate changes. Twelve fits controls 601 and 602 at three scales in themes 3 and 4: 2 ×
    // 3 × 2. The scan has to run before the setControlOffset calls below, since 701 would make it
    // thirteen.
    for (int32_t baseId = 1; baseId <= 915; ++baseId)
        for (int32_t scale = 1; scale <= 3; ++scale)
            for (int32_t theme = 0; theme <= 4; ++theme) {
                const vstgui::CPoint p = impl->getControlOffset(baseId, scale, 50, 60, theme);
                moved += (p.x != 50 || p.y != 60);
            }
    EXPECT_EQ(moved, 12);

    // Setting an offset replaces the old one instead of adding to it: 100 + 3 = 103 and 40 - 1 =
    // 39, where adding to the built-in -12 would give 91 and 27. The second call gives an offset
    // to a key that had none.
    impl->setControlOffset(601, 2, 3, -1, 3);
    impl->setControlOffset(701, 1, 2, 2, 0);
    EXPECT_EQ(impl->getControlOffset(601, 2, 100, 40, 3).x, 103);
    EXPECT_EQ(impl->getControlOffset(601, 2, 100, 40, 3).y, 39);
    EXPECT_EQ(impl->getControlOffset(701, 1, 0, 0, 0).x, 2);
}

// One call has to reach several places: the bank's record, the queue to the core, the event bus
// and, only while learning is on, the learn table.
TEST_F(EffectBaseImplTest, SetParameterFromGuiReachesPresetCoreBusAndLearnTarget) {
    // Starting at -1 keeps an event that never came apart from the expected index 120 and value
    // 0.25.
    float seenValue = -1;
    int seenIndex = -1;
    // The recorder subscribes to this one id, so the cast in the callback fits whatever arrives.
    // It is declared after the variables the callback writes to, so it unsubscribes before they
    // go.
    EventRecorder changes(core->getEventBus(), {OnPresetParameterChangedEvent::kId}, [&](IEvent* e) {
        auto* changed = static_cast<OnPresetParameterChangedEvent*>(e);
        seenIndex = changed->index();
        seenValue = changed->value();
    });
    MidiLearnTable* learn = core->getMidiLearnTable();

    impl->setParameterFromGui(120, 0.25f);
    EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(120)->value, 0.25f);
    // Draining empties the queue, so a size of 1 also shows that nothing else was posted for this
    // change.
    const auto sent = takeToCore();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, FromUIMessage::SetParameter);
    EXPECT_EQ(sent[0].index, 120);
    EXPECT_DOUBLE_EQ(sent[0].value, 0.25);
    EXPECT_EQ(seenIndex, 120);
    EXPECT_FLOAT_EQ(seenValue, 0.25f);
    EXPECT_EQ(learn->getLearnTarget(), MidiLearnTable::kNone) << "learning was off";

    // With learning started, the next parameter moved in the editor becomes the target. The call
    // with 120 above came too early to count.
    learn->startLearn();
    impl->setParameterFromGui(33, 0.5f);
    EXPECT_EQ(learn->getLearnTarget(), 33);

    // A list value beyond the last item takes the last item's value in the record.
    impl->setParameterFromGui(0, 0.9f);
    // Checks only that the record holds less than was sent, not which item it landed on.
    EXPECT_LT(core->getBank()->parameterDescriptor(0)->value, 0.9f);

    // Outside the parameter space nothing is written, sent or posted.
    takeToCore();
    // The calls for 33 and 0 left a message and an event each, so the queue and the recorder are
    // emptied first. Otherwise the checks for empty below would fail on them.
    changes.types.clear();
    // 725 lies above the parameter range and -1 below it.
    impl->setParameterFromGui(725, 0.5f);
    impl->setParameterFromGui(-1, 0.5f);
    EXPECT_TRUE(takeToCore().empty());
    EXPECT_TRUE(changes.types.empty());
}

// On and off share one message kind: the index carries the note and the value its velocity, with 0
// for the note off. The messages come out in the order they were sent.
TEST_F(EffectBaseImplTest, SendNotePostsNoteOnAndOffToTheCore) {
    impl->sendNote(60, 0);
    impl->sendNote(64, 100);
    const auto sent = takeToCore();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, FromUIMessage::NoteEvent);
    EXPECT_EQ(sent[0].index, 60);
    EXPECT_DOUBLE_EQ(sent[0].value, 0.0);
    EXPECT_EQ(sent[1].index, 64);
    EXPECT_DOUBLE_EQ(sent[1].value, 100.0);
}

TEST_F(EffectBaseImplTest, CoreAndEditorOperationsComeFromTheirOwners) {
    // Compares addresses, so Impl has to hand out the core's own objects and not copies of them.
    EXPECT_EQ(impl->getChunk(), core->getChunk());
    EXPECT_EQ(impl->getBank(), core->getBank());
    EXPECT_EQ(impl->getEventBus(), core->getEventBus());
    EXPECT_EQ(impl->getMidiLearnTable(), core->getMidiLearnTable());
    EXPECT_EQ(impl->getMicrotuning(), core->getMicrotuning());
    EXPECT_EQ(impl->getDisplayBlock(), core->getDisplayBlock());
    EXPECT_EQ(impl->getPresetManagerModel(), core->getPresetManagerModel());
    EXPECT_EQ(impl->getMetadataStorage(), core->getMetadataStorage());
    // The effect's lock has to be a different one from the editor's.
    EXPECT_NE(impl->getLock(), &editor->getEditorLock());
    // The theme is set on the chunk and read through the effect, so no second copy may go stale.
    core->getChunk()->setThemeId(3);
    EXPECT_EQ(impl->getTheme(), 3);
    for (int theme = 0; theme <= 4; ++theme)
        EXPECT_TRUE(impl->isThemeAvailable(theme));
    impl->setZoom(1.5f);
    EXPECT_FLOAT_EQ(editor->getZoom(), 1.5f);
    // The test editor has no frame, and that is what its isOpen goes by.
    EXPECT_FALSE(impl->isEditorOpen());
    EXPECT_FLOAT_EQ(impl->getParameter(9), core->getParameter(9));
    // An index outside the range reads as 0 instead of failing.
    EXPECT_FLOAT_EQ(impl->getParameter(725), 0.0f);
    EXPECT_TRUE(impl->updateHostDisplay());

    impl->requestEditorRefresh();
    // Exactly one message also means that none of the calls above, setZoom among them, posted
    // anything to the editor.
    const auto toEditor = takeToEditor();
    ASSERT_EQ(toEditor.size(), 1u);
    EXPECT_EQ(toEditor[0].kind, ToUIMessage::RefreshAllParameters);

    char key[16] = {};
    impl->getParameterKey(9, key, sizeof(key));
    EXPECT_STREQ(key, "volume");
    char text[32] = {};
    // The text is compared with the core's own answer for the same value, so the test holds
    // whatever format the core uses.
    impl->getParameterDisplay(9, core->getParameter(9), text, sizeof(text));
    char direct[32] = {};
    core->getParameterDisplay(9, core->getParameter(9), direct, sizeof(direct));
    EXPECT_STREQ(text, direct);
}

// A text pushed with the secret flag is refused: push returns false and the size stays at 2. The
// text pushed after it still comes out first, followed by the one from before it, with no gap
// between them.
TEST_F(EffectBaseImplTest, TextUndoStackKeepsTextsNewestFirstAndNeverASecret) {
    TextUndoStack& stack = impl->getTextUndoStack();
    EXPECT_TRUE(stack.push("first"));
    EXPECT_FALSE(stack.push("service-id-1234", true));
    EXPECT_TRUE(stack.push("second"));
    EXPECT_EQ(stack.size(), 2u);
    std::string out;
    ASSERT_TRUE(stack.pop(out));
    EXPECT_EQ(out, "second");
    ASSERT_TRUE(stack.pop(out));
    EXPECT_EQ(out, "first");
    // Popping an empty stack returns false.
    EXPECT_FALSE(stack.pop(out));
    // The effect returns a reference to one lasting stack, not a new one for each call.
    EXPECT_EQ(&stack, &impl->getTextUndoStack());
}

// Records every call with its arguments and answers with values derived from them, so
// a forwarded call shows up as the same line and the same answer.
class RecordingEffect : public EffectBase {
public:
    // Public so that the test can read the log and clear it between the direct and the forwarded
    // call.
    std::ostringstream log;
    Mutex lock;
    TextUndoStack texts;

    // Makes a distinct pointer for each n, 16 bytes apart: tag(2) is 0x1020. No object lies behind
    // it, so it may be compared or printed but never dereferenced.
    template <class T>
    T* tag(int n) { return reinterpret_cast<T*>(static_cast<uintptr_t>(0x1000 + n * 16)); }

    // << binds tighter than the comma, so the call is logged first and the value after the comma
    // is returned. The one-line overrides below that return a value work the same way.
    Mutex* getLock() override { return log << "getLock;", &lock; }
    Chunk* getChunk() override { return log << "getChunk;", tag<Chunk>(1); }
    Bank* getBank() override { return log << "getBank;", tag<Bank>(2); }
    Config* getConfig() override { return log << "getConfig;", tag<Config>(3); }
    IEventBus* getEventBus() override { return log << "getEventBus;", tag<IEventBus>(4); }
    MetadataStorage* getMetadataStorage() override { return log << "getMetadataStorage;", tag<MetadataStorage>(5); }
    PresetManagerModel* getPresetManagerModel() override {
        return log << "getPresetManagerModel;", tag<PresetManagerModel>(6);
    }
    MidiLearnTable* getMidiLearnTable() override { return log << "getMidiLearnTable;", tag<MidiLearnTable>(7); }
    MicrotuningState* getMicrotuning() override { return log << "getMicrotuning;", tag<MicrotuningState>(8); }
    bool isBlockSizeTooLarge() override { return log << "isBlockSizeTooLarge;", true; }
    // The answer depends on the argument: 7 gives true, while a lost argument arriving as 0 would
    // give false.
    bool recordParameterUndo(int32_t i) override { return log << "recordParameterUndo " << i << ";", i > 3; }
    void undo() override { log << "undo;"; }
    void redo() override { log << "redo;"; }
    void pushUndo(UndoItemBase* item) override { log << "pushUndo " << item << ";"; }
    void pushRedo(UndoItemBase* item) override { log << "pushRedo " << item << ";"; }
    bool canUndo() override { return log << "canUndo;", true; }
    // Answers the opposite of canUndo, so swapping the two in the delegate changes the answer as
    // well as the log.
    bool canRedo() override { return log << "canRedo;", false; }
    void clearUndoHistory() override { log << "clearUndoHistory;"; }
    TextUndoStack& getTextUndoStack() override { return log << "getTextUndoStack;", texts; }
    bool isThemeAvailable(int t) override { return log << "isThemeAvailable " << t << ";", t == 2; }
    // The pointer is made from the id, so 401 gives 0x2910 and a wrong id shows up in the answer
    // too. getSection does the same with its slot.
    vstgui::CBitmap* getBitmap(int32_t id) override { return log << "getBitmap " << id << ";", tag<vstgui::CBitmap>(id); }
    void setZoom(float z) override { log << "setZoom " << z << ";"; }
    float getZoom() override { return log << "getZoom;", 1.5f; }
    void setParameterFromGui(int32_t i, float v) override { log << "setParameterFromGui " << i << " " << v << ";"; }
    void showParameter(int32_t i) override { log << "showParameter " << i << ";"; }
    Section* getSection(int32_t s) override { return log << "getSection " << s << ";", tag<Section>(s); }
    void postToCore(const FromUIMessage& m) override {
        log << "postToCore " << m.kind << " " << m.index << " " << m.value << ";";
    }
    void postToEditor(const ToUIMessage& m) override {
        log << "postToEditor " << m.kind << " " << m.index << " " << m.value << ";";
    }
    DisplayBlock* getDisplayBlock() override { return log << "getDisplayBlock;", tag<DisplayBlock>(9); }
    bool isEditorOpen() override { return log << "isEditorOpen;", true; }
    bool updateHostDisplay() override { return log << "updateHostDisplay;", false; }
    void requestEditorRefresh() override { log << "requestEditorRefresh;"; }
    int32_t getTheme() override { return log << "getTheme;", 4; }
    vstgui::CPoint getControlOffset(int32_t id, int32_t s, int32_t x, int32_t y, int32_t t) override {
        log << "getControlOffset " << id << " " << s << " " << x << " " << y << " " << t << ";";
        // Mixes the control id into x and the theme into y; the scale shows up only in the log.
        return vstgui::CPoint(x + id, y + t);
    }
    // Writes two bytes whatever n says, so the caller's buffer needs room for at least two. The
    // size itself is checked through the log.
    void getParameterKey(int32_t i, char* b, int32_t n) override {
        log << "getParameterKey " << i << " " << n << ";";
        b[0] = 'k';
        b[1] = 0;
    }
    void getParameterDisplay(int32_t i, float v, char* b, int32_t n, const ItemRemap* r) override {
        // Logs the address of r, which shows whether the caller's remap pointer arrives unchanged.
        log << "getParameterDisplay " << i << " " << v << " " << n << " " << r << ";";
        b[0] = 'd';
        b[1] = 0;
    }
    float getParameter(int32_t i) override { return log << "getParameter " << i << ";", i * 0.001f; }
    void applyMicrotuning() override { log << "applyMicrotuning;"; }
    void clearMicrotuning() override { log << "clearMicrotuning;"; }
    void setTuningRefNote(int32_t n) override { log << "setTuningRefNote " << n << ";"; }
    void setTuningA4Freq(int32_t s) override { log << "setTuningA4Freq " << s << ";"; }
    void notePlayed() override { log << "notePlayed;"; }
    void sendNote(int32_t n, int32_t v) override { log << "sendNote " << n << " " << v << ";"; }
};

// The table holds one entry per operation, each turning its answer into text. Operations without a
// result return an empty string, so for them the log alone is the proof.
TEST(EffectBaseDelegateTest, EveryOperationReachesTheTargetWithItsArgumentsAndAnswer) {
    ItemRemap remap;
    // Only passed along and printed, never dereferenced.
    auto* item = reinterpret_cast<UndoItemBase*>(uintptr_t(0x4242));
    using Call = std::function<std::string(EffectBase&)>;
    // Takes anything a stream can print: pointers come out as addresses and bools as 1 or 0, so
    // answers of different types compare as strings.
    auto str = [](auto v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    // The entries take an EffectBase reference, so the same one runs unchanged on the recorder and
    // on the delegate. A new operation on the interface needs an entry here, or its forwarding
    // goes unchecked.
    const std::vector<Call> calls = {
        [&](EffectBase& e) { return str(e.getLock()); },
        [&](EffectBase& e) { return str(e.getChunk()); },
        [&](EffectBase& e) { return str(e.getBank()); },
        [&](EffectBase& e) { return str(e.getConfig()); },
        [&](EffectBase& e) { return str(e.getEventBus()); },
        [&](EffectBase& e) { return str(e.getMetadataStorage()); },
        [&](EffectBase& e) { return str(e.getPresetManagerModel()); },
        [&](EffectBase& e) { return str(e.getMidiLearnTable()); },
        [&](EffectBase& e) { return str(e.getMicrotuning()); },
        [&](EffectBase& e) { return str(e.isBlockSizeTooLarge()); },
        [&](EffectBase& e) { return str(e.recordParameterUndo(7)); },
        [&](EffectBase& e) { return e.undo(), std::string(); },
        [&](EffectBase& e) { return e.redo(), std::string(); },
        [&](EffectBase& e) { return e.pushUndo(item), std::string(); },
        [&](EffectBase& e) { return e.pushRedo(item), std::string(); },
        [&](EffectBase& e) { return str(e.canUndo()); },
        [&](EffectBase& e) { return str(e.canRedo()); },
        [&](EffectBase& e) { return e.clearUndoHistory(), std::string(); },
        [&](EffectBase& e) { return str(&e.getTextUndoStack()); },
        [&](EffectBase& e) { return str(e.isThemeAvailable(2)) + str(e.isThemeAvailable(3)); },
        [&](EffectBase& e) { return str(e.getBitmap(401)); },
        [&](EffectBase& e) { return e.setZoom(2.0f), std::string(); },
        [&](EffectBase& e) { return str(e.getZoom()); },
        [&](EffectBase& e) { return e.setParameterFromGui(12, 0.75f), std::string(); },
        [&](EffectBase& e) { return e.showParameter(13), std::string(); },
        [&](EffectBase& e) { return str(e.getSection(34)); },
        [&](EffectBase& e) { return e.postToCore({253, 1, 2.5}), std::string(); },
        [&](EffectBase& e) { return e.postToEditor({62, 3, 0.5f}), std::string(); },
        [&](EffectBase& e) { return str(e.getDisplayBlock()); },
        [&](EffectBase& e) { return str(e.isEditorOpen()); },
        [&](EffectBase& e) { return str(e.updateHostDisplay()); },
        [&](EffectBase& e) { return e.requestEditorRefresh(), std::string(); },
        [&](EffectBase& e) { return str(e.getTheme()); },
        [&](EffectBase& e) {
            // Gives 611,23 from the recorder: 10 + 601 and 20 + 3.
            const vstgui::CPoint p = e.getControlOffset(601, 2, 10, 20, 3);
            return str(p.x) + "," + str(p.y);
        },
        [&](EffectBase& e) {
            // The buffer starts uninitialised; the recorder writes the terminator that the string
            // is built from.
            char b[8];
            e.getParameterKey(5, b, 8);
            return std::string(b);
        },
        [&](EffectBase& e) {
            char b[8];
            // remap outlives both runs, so the same address is logged each time.
            e.getParameterDisplay(6, 0.5f, b, 8, &remap);
            return std::string(b);
        },
        [&](EffectBase& e) { return str(e.getParameter(250)); },
        [&](EffectBase& e) { return e.applyMicrotuning(), std::string(); },
        [&](EffectBase& e) { return e.clearMicrotuning(), std::string(); },
        [&](EffectBase& e) { return e.setTuningRefNote(69), std::string(); },
        [&](EffectBase& e) { return e.setTuningA4Freq(4), std::string(); },
        [&](EffectBase& e) { return e.notePlayed(), std::string(); },
        [&](EffectBase& e) { return e.sendNote(60, 90), std::string(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // A new recorder for each operation keeps the logs apart. Both runs share it, because the
        // addresses of its lock and text stack are part of the answers.
        RecordingEffect target;
        const std::string direct = calls[i](target);
        const std::string directLog = target.log.str();
        // Without clearing, the forwarded call would be appended to the direct one and the logs
        // could not match.
        target.log.str("");
        EffectBaseDelegate delegate(&target);
        EXPECT_EQ(calls[i](delegate), direct) << "operation " << i;
        EXPECT_EQ(target.log.str(), directLog) << "operation " << i;
        // Catches an entry that reaches no operation at all; its two empty logs would otherwise
        // compare as equal.
        EXPECT_FALSE(directLog.empty()) << "operation " << i;
        EXPECT_EQ(delegate.getTarget(), &target);
    }
}

} // namespace
} // namespace orvik::test
