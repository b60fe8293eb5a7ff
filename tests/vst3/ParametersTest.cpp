// The host parameters: the 725 synthesis parameters and the 13 special ones,
// their descriptions, values, texts and the preset switching they trigger.

#include "ProcessorFixture.h"

#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"
#include "platform/vst3/Strings.h"
#include "workspace/WorkspaceRecords.h"

#include <vector>

namespace orvik::test {
namespace {

// Records the preset-switch requests posted on an instance's event bus.
struct SwitchRecorder : IEventProcessor {
    // Copied field by field, so that the test can read a request without holding on to the event.
    struct Request {
        int mode;
        int index;
        bool fromController;
        bool historyFlag;
    };
    std::vector<Request> requests;
    int process(IEvent* event) override
    {
        // The unchecked cast holds because the recorder is subscribed under SwitchPresetEvent::kId
        // alone; a second event id would need a check here.
        auto* e = static_cast<SwitchPresetEvent*>(event);
        requests.push_back({e->mode, e->index, e->fromController, e->historyFlag});
        return 0;
    }
};

TEST_F(ProcessorTest, HostSees738ParametersWithTheSpecialOnesLast)
{
    ProcessorHandle p(host.get());
    EXPECT_EQ(p.controller()->getParameterCount(), 738);

    vst3::ParameterInfo info{};
    ASSERT_EQ(p.controller()->getParameterInfo(737, info), vst3::kResultOk);
    EXPECT_EQ(info.id, 0x70726368u); // 'prch'
    EXPECT_EQ(vst3::fromString128(info.title), "Program Change");
    // A step count is one less than the number of values: 127 steps give the values 0 to 127.
    EXPECT_EQ(info.stepCount, 127);
    EXPECT_EQ(info.flags, 0x8009);

    // The marked id shows that a refused index, one past either end, writes nothing into the
    // caller's struct.
    vst3::ParameterInfo untouched{};
    untouched.id = 12345;
    EXPECT_EQ(p.controller()->getParameterInfo(738, untouched), vst3::kResultFalse);
    EXPECT_EQ(p.controller()->getParameterInfo(-1, untouched), vst3::kResultFalse);
    EXPECT_EQ(untouched.id, 12345u);

    struct Expect {
        int index;
        vst3::ParamID id;
        const char* title;
        int flags;
        int steps;
        double defaultValue;
    };
    // Samples from the special range, where id and index differ: index 725 has the id 0x62706173.
    // One step makes a two-state switch, none a continuous value.
    const Expect specials[] = {
        {725, 0x62706173, "Bypass", 0x10001, 1, 0.0},   {726, 0x6E657874, "Next Preset", 0x12, 1, 0.0},
        {727, 0x70726576, "Prev Preset", 0x12, 1, 0.0}, {728, 0x61667474, "aftertouch", 0x12, 0, 0.5},
        {734, 0x73757374, "sust", 0x12, 0, 0.0},        {736, 0x73746E74, "sustn", 0x12, 0, 0.0},
    };
    for (const Expect& e : specials) {
        ASSERT_EQ(p.controller()->getParameterInfo(e.index, info), vst3::kResultOk);
        EXPECT_EQ(info.id, e.id) << e.index;
        EXPECT_EQ(vst3::fromString128(info.title), e.title);
        EXPECT_EQ(vst3::fromString128(info.shortTitle), "");
        EXPECT_EQ(info.flags, e.flags) << e.title;
        EXPECT_EQ(info.stepCount, e.steps) << e.title;
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, e.defaultValue) << e.title;
        EXPECT_EQ(info.unitId, 0);
    }
}

TEST_F(ProcessorTest, SynthesisParametersAreTitledByTheirKeysAndContinuous)
{
    ProcessorHandle p(host.get());
    vst3::ParameterInfo info{};
    for (int index : {0, 25, 101, 721, 724}) {
        ASSERT_EQ(p.controller()->getParameterInfo(index, info), vst3::kResultOk);
        EXPECT_EQ(info.id, static_cast<vst3::ParamID>(index));
        EXPECT_EQ(info.stepCount, 0) << index;
        // The default is compared with the bank's value on a fresh instance, before a parameter
        // has been set.
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, p->getCore().getBank()->currentValue(index));
        // Masks out kCanAutomate: a parameter may be automatable or not, but another flag fails
        // the test.
        EXPECT_EQ(info.flags & ~vst3::ParameterInfo::kCanAutomate, 0);
    }
    ASSERT_EQ(p.controller()->getParameterInfo(25, info), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(info.title), "osc1_type");
    ASSERT_EQ(p.controller()->getParameterInfo(9, info), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(info.title), "volume");
}

TEST_F(ProcessorTest, ValueTextsAreAlwaysWritten)
{
    ProcessorHandle p(host.get());
    struct Case {
        vst3::ParamID id;
        double value;
        const char* text; // null: any non-empty text
    };
    // The bypass switch and the synthesis parameter have texts. Aftertouch, the program change and
    // the unknown id 99999 still answer kResultOk, with an empty text.
    const Case cases[] = {
        {0x62706173, 1.0, "ON"}, {0x62706173, 0.0, "OFF"}, {0x61667474, 0.3, ""},
        {0x70726368, 0.5, ""},   {99999, 0.5, ""},          {25, 0.0, nullptr},
    };
    for (const Case& c : cases) {
        vst3::String128 text;
        // Filled with a visible character, so that an untouched buffer cannot pass for the empty
        // text some rows expect.
        std::fill(std::begin(text), std::end(text), u'#');
        EXPECT_EQ(p.controller()->getParamStringByValue(c.id, c.value, text), vst3::kResultOk) << c.id;
        if (c.text) {
            EXPECT_EQ(vst3::fromString128(text), c.text) << c.id;
        } else {
            EXPECT_FALSE(vst3::fromString128(text).empty()) << c.id;
        }
    }
    // Formatting a value leaves the parameter itself untouched.
    const double before = p.controller()->getParamNormalized(25);
    vst3::String128 text{};
    p.controller()->getParamStringByValue(25, 0.9, text);
    EXPECT_DOUBLE_EQ(p.controller()->getParamNormalized(25), before);
}

TEST_F(ProcessorTest, ValuesReadBackAsSet)
{
    ProcessorHandle p(host.get());
    EXPECT_DOUBLE_EQ(p.controller()->getParamNormalized(0x61667474), 0.5); // aftertouch before any set
    // An unknown id is not an error: it reads as 0, and the set at the end of the test is
    // accepted.
    EXPECT_DOUBLE_EQ(p.controller()->getParamNormalized(99999), 0.0);
    p.controller()->setParamNormalized(9, 0.25);
    EXPECT_NEAR(p.controller()->getParamNormalized(9), 0.25, 1e-6);
    // The core holds the new value as soon as the call returns, with no block processed in
    // between.
    EXPECT_NEAR(p->getCore().getParameter(9), 0.25f, 1e-6);
    p.controller()->setParamNormalized(0x62727468, 0.75); // breath
    EXPECT_NEAR(p.controller()->getParamNormalized(0x62727468), 0.75, 1e-6);
    EXPECT_EQ(p.controller()->setParamNormalized(99999, 0.5), vst3::kResultOk);
}

TEST_F(ProcessorTest, PresetSwitchParametersPostRequests)
{
    ProcessorHandle p(host.get());
    SwitchRecorder recorder;
    // Subscribed before the first set, since the requests are posted from inside
    // setParamNormalized and checked right after it.
    p->getCore().getEventBus()->subscribe(SwitchPresetEvent::kId, &recorder);
    const vst3::ParamID next = 0x6E657874, prev = 0x70726576, prch = 0x70726368;

    struct Step {
        vst3::ParamID id;
        double value;
        int mode;  // -1: nothing posted
        int index;
    };
    // The rows build on each other. Next at 0 posts nothing and does not latch, so 1.0 still asks
    // for the next preset (mode 2, index -1). After 0.5 has latched, the index is the value times
    // 127, cut down: 63.5 gives 63 and 1.0 gives 127. Previous still answers mode 0 afterwards, so
    // the latch belongs to one parameter.
    const Step steps[] = {
        {next, 0.0, -1, 0},  {next, 1.0, 2, -1},  {prev, 1.0, 0, -1},
        // A value below 1 latches: from then on every positive value selects by value.
        {next, 0.5, 3, 63},  {next, 1.0, 3, 127}, {prev, 1.0, 0, -1},
        {prch, 5.0 / 127.0, 3, 5},
    };
    for (const Step& s : steps) {
        // Emptied per step, so that one entry means exactly one request from this step.
        recorder.requests.clear();
        p.controller()->setParamNormalized(s.id, s.value);
        if (s.mode < 0) {
            EXPECT_TRUE(recorder.requests.empty());
            continue;
        }
        ASSERT_EQ(recorder.requests.size(), 1u) << s.id << " " << s.value;
        EXPECT_EQ(recorder.requests[0].mode, s.mode) << s.id << " " << s.value;
        EXPECT_EQ(recorder.requests[0].index, s.index) << s.id << " " << s.value;
        EXPECT_TRUE(recorder.requests[0].fromController);
        EXPECT_TRUE(recorder.requests[0].historyFlag);
    }
    // The recorder is declared after p and destroyed before it, so the bus must drop its pointer
    // while both still exist.
    p->getCore().getEventBus()->unsubscribeAll(&recorder);
}

TEST_F(ProcessorTest, BeginEditIsAnnouncedOnTheBusAndToTheHost)
{
    ProcessorHandle p(host.get());
    struct Recorder : IEventProcessor {
        // Differs from the 42 expected below, so an event that does not arrive fails the test.
        int seen = -1;
        int process(IEvent* event) override
        {
            seen = *static_cast<BeginEditEvent*>(event)->param();
            return 0;
        }
    } recorder;
    p->getCore().getEventBus()->subscribe(BeginEditEvent::kId, &recorder);
    EXPECT_EQ(p->beginEdit(42), vst3::kResultOk);
    EXPECT_EQ(recorder.seen, 42);
    p->getCore().getEventBus()->unsubscribeAll(&recorder);
}

TEST_F(ProcessorTest, ProgramListBankHas127NamedPrograms)
{
    ProcessorHandle p(host.get());
    auto units = vst3::queryInterface<vst3::IUnitInfo>(p.component());
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    vst3::UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(unit.name), "Root");
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 0x70726368);
    ASSERT_EQ(units->getProgramListCount(), 1);
    vst3::ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(list.name), "Bank");
    EXPECT_EQ(list.programCount, 127);

    // The browser's list names the programs when it changes.
    std::vector<TableItem> browsed(3);
    browsed[0].name = "Warm Pad";
    browsed[1].name = "Bass";
    browsed[2].name = "Lead";
    // The event is given the address of the vector, not a copy. That is why posting the same event
    // again after the resize below announces one item.
    PresetsToBrowseListChangedEvent changed(&browsed);
    p->getCore().getEventBus()->post(&changed);
    vst3::String128 name{};
    const char* expected[] = {"Warm Pad", "Bass", "Lead", "<empty>"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(units->getProgramName(0x70726368, i, name), vst3::kResultOk);
        EXPECT_EQ(vst3::fromString128(name), expected[i]);
    }
    ASSERT_EQ(units->getProgramName(0x70726368, 126, name), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(name), "<empty>");
    // 127 programs have the indices 0 to 126, so 127 is refused.
    EXPECT_NE(units->getProgramName(0x70726368, 127, name), vst3::kResultOk);
    // A shorter list empties the names it no longer covers.
    browsed.resize(1);
    p->getCore().getEventBus()->post(&changed);
    ASSERT_EQ(units->getProgramName(0x70726368, 1, name), vst3::kResultOk);
    EXPECT_EQ(vst3::fromString128(name), "<empty>");

    // Starts at a value other than the expected 0, so that the call has to write it.
    vst3::UnitID id = -5;
    EXPECT_EQ(units->getUnitByBus(vst3::kEvent, vst3::kInput, 0, 0, id), vst3::kResultOk);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(units->getUnitByBus(vst3::kEvent, vst3::kInput, 0, 1, id), vst3::kResultFalse);
    EXPECT_EQ(units->getUnitByBus(vst3::kAudio, vst3::kOutput, 0, 0, id), vst3::kResultFalse);
}

} // namespace
} // namespace orvik::test

namespace orvik::test {
namespace {

TEST_F(ProcessorTest, InitialiseTwiceChangesNothingAndTerminateThenInitialiseRebuilds)
{
    ProcessorHandle p(host.get());
    // The handle's constructor has already initialised p, so this is the second call. The bus
    // counts stay at one each: the refused call added none.
    EXPECT_EQ(p->initialize(static_cast<vst3::IHostApplication*>(host.get())), vst3::kResultFalse);
    EXPECT_EQ(p.component()->getBusCount(vst3::kAudio, vst3::kOutput), 1);
    EXPECT_EQ(p.component()->getBusCount(vst3::kEvent, vst3::kInput), 1);
    p.controller()->setParamNormalized(9, 0.3);
    ASSERT_EQ(p->terminate(), vst3::kResultOk);
    // terminate removes the buses but not the object, which the handle releases in its destructor.
    EXPECT_EQ(p.component()->getBusCount(vst3::kAudio, vst3::kOutput), 0);
    // A null host context is accepted too. The handle's destructor later terminates this second
    // initialisation.
    ASSERT_EQ(p->initialize(nullptr), vst3::kResultOk);
    EXPECT_EQ(p.component()->getBusCount(vst3::kAudio, vst3::kOutput), 1);
    EXPECT_EQ(p.component()->getBusCount(vst3::kEvent, vst3::kInput), 1);
    EXPECT_EQ(p.controller()->getParameterCount(), 738);
    // The core kept its values across the new initialisation.
    EXPECT_NEAR(p.controller()->getParamNormalized(9), 0.3, 1e-6);
}

} // namespace
} // namespace orvik::test
