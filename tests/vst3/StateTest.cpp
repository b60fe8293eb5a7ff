// The component state (values and special values) and the controller state (the
// host state blob) as hosts save and restore them.

#include "ProcessorFixture.h"

#include "core/events/IEventBus.h"
#include "core/events/IEventProcessor.h"
#include "core/events/PresetEvents.h"
#include "platform/vst3/Streams.h"

#include <cstring>
#include <thread>

namespace orvik::test {
namespace {

// Ids of two special values. They lie far outside the 725 parameter indices, and the component
// state keeps them among the 13 extras after the parameter values, bypass in the first place.
constexpr vst3::ParamID kStateBypass = 0x62706173;
constexpr vst3::ParamID kBreath = 0x62727468;

// Saves into a fresh stream and returns a copy of its bytes, which outlives both the stream and
// the instance. The check is an EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::vector<char> componentState(ProcessorHandle& p)
{
    auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    EXPECT_EQ(p.component()->getState(stream.get()), vst3::kResultOk);
    return stream->data();
}

// Hands back the result instead of checking it, so the same helper serves states that must load
// and states that must be refused.
vst3::tresult loadComponent(ProcessorHandle& p, std::vector<char> bytes)
{
    auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream(std::move(bytes)));
    return p.component()->setState(stream.get());
}

// A component state record with n values of `value` and the given extras.
std::vector<char> makeRecord(int n, float value, const std::vector<float>& extras, int extraCount)
{
    // Both counts are written as given and not checked against what follows, which is how the
    // tests build broken records. With n = -3 the loop writes no value, leaving 8 bytes: the count
    // -3 and the extras count.
    auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    vst3::IBStreamer out(stream.get());
    out.writeInt32(n);
    for (int i = 0; i < n; ++i)
        out.writeFloat(value);
    out.writeInt32(extraCount);
    for (float e : extras)
        out.writeFloat(e);
    return stream->data();
}

TEST_F(ProcessorTest, ComponentStateIs2960BytesAndRoundTrips)
{
    ProcessorHandle a(host.get());
    a.controller()->setParamNormalized(9, 0.3);
    a.controller()->setParamNormalized(kBreath, 0.6);
    const std::vector<char> bytes = componentState(a);
    ASSERT_EQ(bytes.size(), 2960u);
    vst3::int32 n = 0, m = 0;
    std::memcpy(&n, bytes.data(), 4);
    // The extras count follows the first count and 725 floats, at 4 + 2900 = 2904. With its own 4
    // bytes and 13 floats of 4 bytes the record ends at 2960.
    std::memcpy(&m, bytes.data() + 4 + 4 * 725, 4);
    EXPECT_EQ(n, 725);
    EXPECT_EQ(m, 13);

    ProcessorHandle b(host.get());
    ASSERT_EQ(loadComponent(b, bytes), vst3::kResultOk);
    EXPECT_NEAR(b.controller()->getParamNormalized(9), 0.3, 1e-6);
    EXPECT_NEAR(b->getCore().getParameter(9), 0.3f, 1e-6);
    EXPECT_NEAR(b.controller()->getParamNormalized(kBreath), 0.6, 1e-6);
    // Saving again must give identical bytes, which also covers the values not checked one by one
    // above.
    EXPECT_EQ(componentState(b), bytes);
}

TEST_F(ProcessorTest, MalformedComponentStatesAreRefusedWithNothingApplied)
{
    ProcessorHandle p(host.get());
    p.controller()->setParamNormalized(9, 0.3);
    // This record would load and set parameter 9 to 0.9. The broken copies carry the same 0.9, so
    // a reading of 0.3 after each refusal shows that no part of the record was applied.
    const std::vector<char> good = makeRecord(725, 0.9f, std::vector<float>(13, 0.0f), 13);
    std::vector<char> cutBeforeExtras = good;
    // Leaves 2906 bytes: all 725 values, but only half of the extras count.
    cutBeforeExtras.resize(4 + 4 * 725 + 2);
    std::vector<char> cutInExtras = good;
    // Leaves 2957 bytes, so the last extra has one of its four bytes. The damage comes after every
    // parameter value, so a loader that applied values while reading would be caught here.
    cutInExtras.resize(good.size() - 3);
    // The counts cover zero, one more than the 725 parameters, and a negative number. The last two
    // entries are an empty stream and one of two bytes, too short even for the first count.
    const std::vector<std::vector<char>> bad = {
        makeRecord(0, 0.9f, {}, 0), makeRecord(726, 0.9f, {}, 0), makeRecord(-3, 0.9f, {}, 0),
        cutBeforeExtras, cutInExtras, {}, {1, 0},
    };
    for (const auto& record : bad) {
        EXPECT_EQ(loadComponent(p, record), vst3::kResultFalse) << record.size();
        EXPECT_NEAR(p.controller()->getParamNormalized(9), 0.3, 1e-6) << record.size();
    }
    EXPECT_EQ(p.component()->setState(nullptr), vst3::kResultFalse);
    EXPECT_EQ(p.component()->getState(nullptr), vst3::kResultFalse);
    EXPECT_EQ(p.controller()->setState(nullptr), vst3::kResultFalse);
    EXPECT_EQ(p.controller()->getState(nullptr), vst3::kResultFalse);
}

TEST_F(ProcessorTest, ShortComponentStatesFillTheRestAndExtrasAreOptional)
{
    ProcessorHandle p(host.get());
    Bank* bank = p->getCore().getBank();
    p.controller()->setParamNormalized(kBreath, 0.6);
    // Parameter 710 lies in the part the 700-value record leaves out, so this edit must give way
    // to the bank's value, while the breath value set above must survive.
    p.controller()->setParamNormalized(710, 0.77);
    // 700 values, no extras: parameters 700 to 724 take the bank's fill values, the
    // special values stay.
    ASSERT_EQ(loadComponent(p, makeRecord(700, 0.0f, {}, 0)), vst3::kResultOk);
    EXPECT_NEAR(p.controller()->getParamNormalized(710), bank->currentValue(710), 1e-6);
    EXPECT_NEAR(p.controller()->getParamNormalized(kBreath), 0.6, 1e-6);
    // 20 extras: the first 13 are read.
    std::vector<float> extras(20, 0.25f);
    // The first extra is bypass, so it stays 0 while the other extras carry 0.25, among them the
    // breath value checked below.
    extras[0] = 0.0f;
    ASSERT_EQ(loadComponent(p, makeRecord(725, 0.0f, extras, 20)), vst3::kResultOk);
    EXPECT_NEAR(p.controller()->getParamNormalized(kBreath), 0.25, 1e-6);
}

TEST_F(ProcessorTest, BypassedStateStartsANewInstanceBypassedAfterAFadeOut)
{
    // Declared outside the inner block so that only the saved bytes survive: the first instance is
    // gone before the second is made.
    std::vector<char> bytes;
    {
        ProcessorHandle a(host.get());
        a.activate(64);
        ORVIK_REQUIRE_ENGINE(a);
        vst3::BlockProcessor block(a.audio(), 64, 44100);
        block.changes().add(kStateBypass, 0, 1.0);
        block.process(64);
        bytes = componentState(a);
    }
    float bypass = 0;
    // Skips both 4-byte counts and the 725 values, 8 + 2900 = 2908, to reach the first extra,
    // which holds bypass.
    std::memcpy(&bypass, bytes.data() + 8 + 4 * 725, 4);
    EXPECT_EQ(bypass, 1.0f);

    ProcessorHandle b(host.get());
    // The state is loaded before activation, so the new instance has to carry the bypass over into
    // its first processed block.
    ASSERT_EQ(loadComponent(b, bytes), vst3::kResultOk);
    b.activate(64);
    vst3::BlockProcessor block(b.audio(), 64, 44100);
    block.fillOutputs(0.5f);
    block.process(64);
    EXPECT_EQ(block.silenceFlags(), 0u) << "the first block fades out";
    block.process(64);
    // One bit per channel: 3 is binary 11, both left and right marked silent.
    EXPECT_EQ(block.silenceFlags(), 3u) << "then the instance is bypassed";
}

// Counts the reload notices an editor's common bar listens for.
struct ReloadWatch : IEventProcessor {
    // Subscribes to the reload event alone, so process can count every call without looking at the
    // type. The bus is given a plain pointer to this object, so the destructor has to take it off
    // again.
    explicit ReloadWatch(IEventBus* bus) : bus(bus) { bus->subscribe(ReloadChunkEvent::kId, this); }
    ~ReloadWatch() override { bus->unsubscribeAll(this); }
    int process(IEvent* event) override {
        ++reloads;
        return event->getType();
    }
    IEventBus* bus;
    int reloads = 0;
};

TEST_F(ProcessorTest, ControllerStateRoundTripsThroughTheHostStateBlob)
{
    ProcessorHandle a(host.get());
    a.controller()->setParamNormalized(9, 0.3);
    a.controller()->setParamNormalized(25, 0.5);
    auto saved = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    ASSERT_EQ(a.controller()->getState(saved.get()), vst3::kResultOk);
    ASSERT_FALSE(saved->data().empty());
    EXPECT_EQ(saved->data().back(), '\0') << "the blob's closing NUL is part of the state";

    ProcessorHandle b(host.get());
    // Declared after the instance, so it is destroyed first and can still unsubscribe from that
    // instance's bus.
    ReloadWatch watch(b->getCore().getEventBus());
    // Saving left the stream at its end; reading has to begin at the start.
    saved->rewind();
    ASSERT_EQ(b.controller()->setState(saved.get()), vst3::kResultOk);
    EXPECT_EQ(watch.reloads, 1) << "an open editor hears of the restored sound";
    EXPECT_NEAR(b.controller()->getParamNormalized(9), 0.3, 1e-6);
    EXPECT_NEAR(b->getCore().getParameter(9), 0.3f, 1e-6);
    // Compared with what the first instance reports, not with 0.5, so the check is about the round
    // trip and not about how the parameter takes a set value.
    EXPECT_NEAR(b.controller()->getParamNormalized(25), a.controller()->getParamNormalized(25), 1e-6);

    auto again = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    ASSERT_EQ(b.controller()->getState(again.get()), vst3::kResultOk);

    // An empty stream applies nothing and says so.
    auto empty = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    EXPECT_EQ(b.controller()->setState(empty.get()), vst3::kResultFalse);
    EXPECT_NEAR(b.controller()->getParamNormalized(9), 0.3, 1e-6);
}

TEST_F(ProcessorTest, ControllerStateLoadedWhileActiveReachesTheEngineThroughProcessing)
{
    ProcessorHandle a(host.get());
    a.controller()->setParamNormalized(9, 0.3);
    auto saved = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    ASSERT_EQ(a.controller()->getState(saved.get()), vst3::kResultOk);

    ProcessorHandle b(host.get());
    // Activated before the load, unlike in the round trip above, so the state arrives while an
    // engine exists and has to be taken over by a process call.
    b.activate(64);
    ORVIK_REQUIRE_ENGINE(b);
    saved->rewind();
    ASSERT_EQ(b.controller()->setState(saved.get()), vst3::kResultOk);
    vst3::BlockProcessor block(b.audio(), 64, 44100);
    // Fills the outputs with a non-zero value first, so the 0 read below must have been written by
    // the process call.
    block.fillOutputs(0.5f);
    block.process(64);
    // The block that applied the reload is silent, and the core's values follow.
    EXPECT_EQ(block.left()[10], 0.0f);
    EXPECT_NEAR(b->getCore().getParameter(9), 0.3f, 1e-6);
}

// A host sets a parameter from the controller side and loads a state before the
// next block, or the other way round, with processing running or paused. The later
// of the two wins at once in what the host reads and saves, and stays so after the
// processing thread has drained the edit.
TEST_F(ProcessorTest, StateLoadWinsOverEditsMadeBeforeItAndLaterEditsWinOverIt)
{
    constexpr vst3::ParamID kVolume = 9;
    constexpr double kLoaded = 0.7, kEdited = 0.2;
    std::vector<char> component, controller;
    {
        ProcessorHandle source(host.get());
        source.controller()->setParamNormalized(kVolume, kLoaded);
        component = componentState(source);
        auto blob = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
        ASSERT_EQ(source.controller()->getState(blob.get()), vst3::kResultOk);
        controller = blob->data();
    }
    // Loads saved bytes into a fresh instance and reads the volume there. This shows what the
    // state really contains, independent of the instance that saved it.
    const auto volumeIn = [&](const std::vector<char>& state, bool isComponent) {
        ProcessorHandle reader(host.get());
        auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream(state));
        EXPECT_EQ(isComponent ? reader.component()->setState(stream.get()) : reader.controller()->setState(stream.get()),
                  vst3::kResultOk);
        return reader.controller()->getParamNormalized(kVolume);
    };

    struct Case {
        bool componentState; // else the controller state (the host state blob)
        bool editFirst;
        bool running;
    };
    std::vector<Case> cases;
    // Two choices in each of three loops give eight cases, each run on an instance of its own.
    for (const bool componentState : {true, false})
        for (const bool editFirst : {true, false})
            for (const bool running : {true, false})
                cases.push_back({componentState, editFirst, running});
    for (const Case& c : cases) {
        const std::string label = std::string(c.componentState ? "component" : "controller") +
                                  (c.editFirst ? ", edit then load" : ", load then edit") +
                                  (c.running ? ", running" : ", paused");
        ProcessorHandle p(host.get());
        p.activate(64);
        ORVIK_REQUIRE_ENGINE(p);
        vst3::BlockProcessor block(p.audio(), 64, 44100);
        // Each block on a thread of its own, as hosts do; the test's thread is the
        // controller's.
        const auto processBlock = [&] { std::thread([&] { block.process(64); }).join(); };
        processBlock();
        // Paused only after one block has run, so both kinds of case start from an instance that
        // has already processed.
        if (!c.running)
            p.audio()->setProcessing(0);
        // Makes a new stream for each load, so reading starts at the first byte. A failed ASSERT
        // leaves only this lambda, not the test.
        const auto load = [&] {
            auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(
                new vst3::MemoryStream(c.componentState ? component : controller));
            ASSERT_EQ(c.componentState ? p.component()->setState(stream.get()) : p.controller()->setState(stream.get()),
                      vst3::kResultOk);
        };
        if (c.editFirst) {
            p.controller()->setParamNormalized(kVolume, kEdited);
            load();
        } else {
            load();
            p.controller()->setParamNormalized(kVolume, kEdited);
        }
        // Whichever came last wins: edit then load expects 0.7, load then edit expects 0.2.
        const double expected = c.editFirst ? kLoaded : kEdited;
        // Checks the value in four places that could disagree: the controller, the core, and both
        // kinds of saved state. Each saved state is read back through a fresh instance.
        const auto check = [&](const char* when) {
            EXPECT_NEAR(p.controller()->getParamNormalized(kVolume), expected, 1e-6) << label << when;
            EXPECT_NEAR(p->getCore().getParameter(kVolume), expected, 1e-6) << label << when;
            auto blob = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
            ASSERT_EQ(p.controller()->getState(blob.get()), vst3::kResultOk);
            EXPECT_NEAR(volumeIn(componentState(p), true), expected, 1e-6) << label << when << ": component state";
            EXPECT_NEAR(volumeIn(blob->data(), false), expected, 1e-5) << label << when << ": controller state";
        };
        // No block has run since the edit and the load, so the result must already be right
        // without the processing thread.
        check(", before the next block");
        if (!c.running)
            p.audio()->setProcessing(1);
        // Runs two blocks, so an older edit still waiting to be drained would have its chance to
        // overwrite the newer value before the second check.
        processBlock();
        processBlock();
        check(", after the next blocks");
    }
}

} // namespace
} // namespace orvik::test
