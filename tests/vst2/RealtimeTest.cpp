// The processing calls allocate nothing: the heap tripwire is armed around every
// processEvents and processReplacing call, the host's own buffers filled before.

#include "PluginFixture.h"

#include "support/tripwire/HeapTripwire.h"

namespace orvik::test {
namespace {

using namespace vst2;

TEST_F(PluginTest, ProcessingAllocatesNothing)
{
    HostIdentity cakewalk;
    cakewalk.product = "Cakewalk"; // the transport stop's note-offs run too
    auto host = makePlugin(cakewalk);
    host->start(44100, 256);
    std::vector<float> left(600), right(600);
    host->process(left.data(), right.data(), 256);
    int allocations = 0;
    for (int round = 0; round < 24; ++round) {
        const std::vector<VstMidiEvent> events{midiEvent(round * 5, 0x90, 60 + round % 12, 100),
                                               midiEvent(200, 0x80, 59 + round % 12, 0),
                                               midiEvent(10, 0xE0, 0, 40 + round),
                                               midiEvent(20, 0xB0, 1, round * 5),
                                               midiEvent(30, 0xB0, 64, round % 2 ? 127 : 0),
                                               midiEvent(40, 0xD0, 100, 0),
                                               midiEvent(50, 0xC0, round, 0)};
        orvik(*host).postFromUI(PluginBase::FromUI{PluginBase::FromUI::SetParameter, 25, 0.2 + 0.01 * round});
        host->time().tempo = 100 + round;
        if (round == 8)
            host->time().flags &= ~kVstTransportPlaying; // a stop, seen blocks later
        // Blocks longer than the declared size render in pieces.
        const int frames = round % 3 == 0 ? 600 : 256;
        {
            HeapTripwire tripwire;
            host->sendEvents(events);
            host->process(left.data(), right.data(), frames);
            allocations += tripwire.allocations();
        }
    }
    EXPECT_EQ(allocations, 0);
}

} // namespace
} // namespace orvik::test
