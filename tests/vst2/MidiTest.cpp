// The host's MIDI: notes at their offsets and pitch, the wheels to their
// parameters, program changes handed to a GUI-thread call.

#include "PluginFixture.h"

#include "core/events/PresetEvents.h"
#include "support/AudioMeasure.h"

#include <thread>

namespace orvik::test {
namespace {

using namespace vst2;

constexpr int kMidiRate = 44100;

std::span<const float> midiRange(const std::vector<float>& v, std::size_t from, std::size_t count)
{
    return std::span<const float>(v).subspan(from, count);
}

TEST_F(PluginTest, NotesSoundFromTheirOffsetAtTheirPitch)
{
    struct Case {
        int key;
        int offset;
        int block;
    };
    // The offsets cover the first frame of a block, one inside it, one in the second block (300 is
    // frame 44 of the second block of 256) and the last frame of a block (511 of 512).
    for (const Case c : {Case{57, 0, 512}, Case{69, 100, 512}, Case{76, 300, 256}, Case{64, 511, 512}}) {
        auto host = makePlugin();
        host->start(kMidiRate, c.block);
        const Rendered out = render(*host, kMidiRate, c.block,
                                    {midiEvent(c.offset, 0x90, c.key, 100), midiEvent(39690, 0x80, c.key, 0)});
        std::size_t onset = 0;
        // Compares with exactly 0.0f, so the plug-in must give true silence before the note. A
        // render with no sound at all ends with onset at the full length, which the upper limit
        // below rejects.
        while (onset < out.left.size() && out.left[onset] == 0.0f)
            ++onset;
        EXPECT_GE(onset, static_cast<std::size_t>(c.offset)) << "key " << c.key << ": sound before the note";
        EXPECT_LT(onset, static_cast<std::size_t>(c.offset + 64)) << "key " << c.key << ": the note starts late";
        // Frames 8820 to 30869 end well before the note-off at 39690, so the pitch is measured on
        // a held note.
        const auto held = midiRange(out.left, 8820, 22050);
        ASSERT_GT(rms(held), 1e-3) << "key " << c.key;
        const double hz = estimatePitchHz(held, kMidiRate, 50.0, 2000.0);
        EXPECT_NEAR(centsBetween(hz, noteHz(c.key)), 0.0, 15.0) << "key " << c.key << " measured " << hz << " Hz";
    }
}

TEST_F(PluginTest, NoteOnWithVelocityZeroReleasesOnAnyChannel)
{
    struct Case {
        int onStatus;
        int offStatus;
        int offVelocity;
    };
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    const APlugin* engine = orvik(*host).getEngine();
    // One plug-in serves the four cases, so each has to end with no held note or the next count is
    // wrong. The last pair starts the note on channel 6 (0x95) and releases it on channel 11
    // (0x8A): the key alone decides.
    for (const Case c : {Case{0x90, 0x90, 0}, Case{0x9F, 0x9F, 0}, Case{0x90, 0x80, 64}, Case{0x95, 0x8A, 0}}) {
        render(*host, 256, 256, {midiEvent(10, c.onStatus, 60, 100)});
        EXPECT_EQ(engine->heldNotes().size(), 1) << std::hex << c.onStatus;
        render(*host, 256, 256, {midiEvent(20, c.offStatus, 60, c.offVelocity)});
        EXPECT_EQ(engine->heldNotes().size(), 0) << std::hex << c.offStatus;
    }
}

TEST_F(PluginTest, WheelsAutomateTheirParameters)
{
    struct Case {
        int status;
        int data1;
        int data2;
        VstInt32 parameter;
        float value;
    };
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    // A bend is the 14-bit number data2 * 128 + data1: 64 and 0 give 8192, the centre, for 0.5; 96
    // and 0 give 12288 for 0.75. The top, 127 and 127, is 16383 and must still reach 1.0, which a
    // plain division by 16384 would miss.
    for (const Case c : {Case{0xE0, 0, 64, 720, 0.5f}, Case{0xE0, 127, 127, 720, 1.0f}, Case{0xE0, 0, 0, 720, 0.0f},
                         Case{0xEF, 0, 96, 720, 0.75f}, Case{0xB0, 1, 127, 721, 1.0f}, Case{0xBF, 1, 0, 721, 0.0f}}) {
        host->clearAutomation();
        render(*host, 256, 256, {midiEvent(5, c.status, c.data1, c.data2)});
        ASSERT_EQ(host->automation().size(), 1u) << std::hex << c.status;
        EXPECT_EQ(host->automation()[0].index, c.parameter);
        EXPECT_FLOAT_EQ(host->automation()[0].value, c.value) << c.data1 << " " << c.data2;
        EXPECT_FLOAT_EQ(host->getParameter(c.parameter), c.value);
    }
}

TEST_F(PluginTest, OtherControllersAutomateNothing)
{
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    const float wheel = host->getParameter(721);
    std::vector<VstMidiEvent> events;
    for (int cc : {0, 7, 64, 124, 125, 126, 127})
        events.push_back(midiEvent(0, 0xB0, cc, 127));
    events.push_back(midiEvent(0, 0xA0, 60, 90)); // polyphonic pressure
    events.push_back(midiEvent(0, 0xD0, 90, 0));  // channel pressure
    events.push_back(midiEvent(0, 0xF8, 0, 0));   // clock: not a channel message
    render(*host, 256, 256, events);
    EXPECT_TRUE(host->automation().empty());
    EXPECT_EQ(host->getParameter(721), wheel);
}

TEST_F(PluginTest, PitchBendIsHeard)
{
    auto play = [&](int bendData2) {
        auto host = makePlugin();
        host->start(kMidiRate, 512);
        // Both events stand at offset 0 and are sent in list order, the bend ahead of the note.
        // The low byte is 127 just for the full upward bend, giving 16383; the other two calls
        // give 8192 and 0.
        const Rendered out = render(*host, kMidiRate / 2, 512,
                                    {midiEvent(0, 0xE0, bendData2 == 127 ? 127 : 0, bendData2),
                                     midiEvent(0, 0x90, 69, 100)});
        return estimatePitchHz(midiRange(out.left, 8820, 11025), kMidiRate, 50.0, 2000.0);
    };
    const double centre = play(64);
    const double up = play(127);
    const double down = play(0);
    EXPECT_NEAR(centsBetween(centre, 440.0), 0.0, 15.0);
    EXPECT_GT(centsBetween(up, centre), 50.0) << up << " Hz against " << centre;
    EXPECT_LT(centsBetween(down, centre), -50.0) << down << " Hz against " << centre;
}

TEST_F(PluginTest, EventsOfSeveralCallsInOneBlockAllPlay)
{
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    const VstMidiEvent first = midiEvent(0, 0x90, 60, 100);
    const VstMidiEvent second = midiEvent(100, 0x90, 67, 100);
    // Two calls before one process call: the second must add to the events waiting, not replace
    // them.
    host->sendEvents(std::span(&first, 1));
    host->sendEvents(std::span(&second, 1));
    std::vector<float> left(256), right(256);
    host->process(left.data(), right.data(), 256);
    EXPECT_EQ(orvik(*host).getEngine()->heldNotes().size(), 2);
}

TEST_F(PluginTest, NonMidiEventsAreSkipped)
{
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    // A note-on in its bytes but marked as another type; if the type were ignored, key 60 would be
    // held as well.
    VstMidiEvent sysex = midiEvent(0, 0x90, 60, 100);
    sysex.type = kVstSysExType;
    render(*host, 256, 256, {sysex, midiEvent(3, 0x90, 62, 100)});
    const APlugin* engine = orvik(*host).getEngine();
    ASSERT_EQ(engine->heldNotes().size(), 1);
    EXPECT_EQ(engine->heldNotes()[0], 62);
}

TEST_F(PluginTest, ProgramChangeWaitsForAGuiThreadCall)
{
    auto host = makePlugin();
    host->start(kMidiRate, 256);
    SwitchRecorder recorder;
    orvik(*host).getEventBus()->subscribe(SwitchPresetEvent::kId, &recorder);
    // The host's processing thread is not the one that asks for names and idle.
    std::thread processing([&] { render(*host, 256, 256, {midiEvent(0, 0xC5, 5, 0)}); });
    processing.join();
    EXPECT_TRUE(recorder.switches.empty()) << "a preset switch on the processing thread";
    host->dispatch(effIdle);
    // The second idle call must find nothing left to do: the count below stays at one switch for
    // one program change.
    host->dispatch(effIdle);
    // The recorder is destroyed before the host, so it has to leave the bus first.
    orvik(*host).getEventBus()->unsubscribeAll(&recorder);
    ASSERT_EQ(recorder.switches.size(), 1u);
    const SwitchPresetEvent& s = recorder.switches[0].event;
    EXPECT_EQ(recorder.switches[0].thread, std::this_thread::get_id());
    EXPECT_EQ(s.mode, SwitchPresetEvent::SelectIndex);
    EXPECT_EQ(s.index, 5);
    EXPECT_FALSE(s.fromController);
    EXPECT_TRUE(s.historyFlag);
    EXPECT_FALSE(s.editorAttached);
    EXPECT_EQ(host->dispatch(effGetProgram), 0) << "a MIDI program change leaves the host's program";
}

} // namespace
} // namespace orvik::test
