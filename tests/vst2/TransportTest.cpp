// The transport watch: a stop is seen from a song position that no longer moves,
// and in the hosts that need it, the stop releases every note.

#include "PluginFixture.h"

#include "formats/vst2_au/TransportWatch.h"

namespace orvik::test {
namespace {

using namespace vst2;

// The block (counted from 1) in which the stop takes effect, or 0.
int stopBlock(const std::vector<double>& positions)
{
    TransportWatch watch;
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (watch.advance(positions[i]))
            return static_cast<int>(i + 1);
    return 0;
}

TEST(TransportWatch, StopTakesEffectAfterEightStillBlocks)
{
    const std::vector<double> still(20, 4.0);
    std::vector<double> movedOnce{0.0, 1.0};
    movedOnce.insert(movedOnce.end(), 12, 1.0);
    // The block that moved is the second; it, eight unchanged blocks, then one more.
    EXPECT_EQ(stopBlock(movedOnce), 2 + 9);
    EXPECT_EQ(stopBlock(still), 0) << "a transport that never moved never stops";

    std::vector<double> sevenStill{0.0, 1.0};
    sevenStill.insert(sevenStill.end(), 7, 1.0);
    sevenStill.push_back(2.0);
    sevenStill.insert(sevenStill.end(), 3, 2.0);
    EXPECT_EQ(stopBlock(sevenStill), 0) << "seven still blocks are no stop";

    // After a stop the watch waits for the next movement.
    std::vector<double> twice = movedOnce;
    twice.resize(11);
    twice.insert(twice.end(), 5, 1.0);
    twice.push_back(3.0);
    twice.insert(twice.end(), 9, 3.0);
    TransportWatch watch;
    std::vector<int> stops;
    for (std::size_t i = 0; i < twice.size(); ++i)
        if (watch.advance(twice[i]))
            stops.push_back(static_cast<int>(i + 1));
    EXPECT_EQ(stops, (std::vector<int>{11, 26}));
}

TEST_F(PluginTest, TransportStopReleasesNotesOnlyWhereTheHostNeedsIt)
{
    struct Case {
        const char* product;
        std::size_t heldAfterStop;
    };
    for (const Case c : {Case{"Cakewalk", 0u}, Case{"Some Host", 1u}}) {
        HostIdentity identity;
        identity.product = c.product;
        auto host = makePlugin(identity);
        host->start(44100, 256);
        render(*host, 256 * 4, 256, {midiEvent(0, 0x90, 60, 100)}); // playing: the position moves
        host->time().flags &= ~kVstTransportPlaying;                  // stopped: it stands still
        // The first block after the stop still sees the last move; eight still blocks follow.
        render(*host, 256 * 9, 256);
        const APlugin* engine = orvik(*host).getEngine();
        EXPECT_EQ(engine->heldNotes().size(), 1u) << c.product << ": released before the stop took effect";
        render(*host, 256, 256);
        EXPECT_EQ(engine->heldNotes().size(), c.heldAfterStop) << c.product;
        EXPECT_EQ(orvik(*host).transportWatch().transportState, TransportWatch::Waiting);
    }
}

} // namespace
} // namespace orvik::test
