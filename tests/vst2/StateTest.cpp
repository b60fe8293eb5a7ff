// The chunk a host keeps in its project: into a fresh instance it brings back the
// same parameters and the same sound; what is not a chunk changes nothing.

#include "PluginFixture.h"

#include "support/AudioMeasure.h"

namespace orvik::test {
namespace {

using namespace vst2;

TEST_F(PluginTest, ChunkRoundTripsIntoAFreshInstance)
{
    auto first = makePlugin();
    first->start(44100, 256);
    const std::vector<std::pair<VstInt32, float>> edits{{9, 0.6f}, {32, 0.3f}, {279, 0.4f}, {714, 0.66f}};
    for (const auto& [index, value] : edits)
        first->setParameter(index, value);
    render(*first, 256, 256); // the edits reach the engine
    const std::vector<char> chunk = first->saveChunk();
    ASSERT_FALSE(chunk.empty());
    EXPECT_EQ(chunk.back(), '\0') << "the chunk is a text with its closing NUL";

    auto second = makePlugin();
    second->start(44100, 256);
    EXPECT_EQ(second->loadChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
    for (VstInt32 i = 0; i < 725; ++i)
        ASSERT_NEAR(second->getParameter(i), first->getParameter(i), 1e-6) << "parameter " << i;
    EXPECT_GE(second->updateDisplayCount(), 1) << "the host is asked to read the values again";

    const std::vector<VstMidiEvent> notes{midiEvent(0, 0x90, 64, 110), midiEvent(8000, 0x80, 64, 0)};
    const Rendered a = render(*first, 16384, 256, notes);
    const Rendered b = render(*second, 16384, 256, notes);
    const double level = rms(a.left);
    ASSERT_GT(level, 1e-3);
    EXPECT_NEAR(rms(b.left), level, level * 0.05);
    EXPECT_NEAR(estimatePitchHz(std::span<const float>(b.left).subspan(2048, 4096), 44100),
                estimatePitchHz(std::span<const float>(a.left).subspan(2048, 4096), 44100), 2.0);
}

TEST_F(PluginTest, ForeignChunkChangesNothing)
{
    auto host = makePlugin();
    host->setParameter(9, 0.2f);
    const int refreshes = host->updateDisplayCount();
    for (const std::string& bytes : {std::string("not a chunk at all"), std::string(3, '\0'), std::string("eJz=")}) {
        EXPECT_EQ(host->loadChunk(std::vector<char>(bytes.begin(), bytes.end())), 0) << bytes;
        EXPECT_FLOAT_EQ(host->getParameter(9), 0.2f);
    }
    EXPECT_EQ(host->updateDisplayCount(), refreshes);
    // Neither a missing pointer nor a size of 0 reaches the state reader.
    EXPECT_EQ(host->dispatch(effSetChunk, 0, 10, nullptr), 0);
    char one = 'x';
    EXPECT_EQ(host->dispatch(effSetChunk, 0, 0, &one), 0);
}

} // namespace
} // namespace orvik::test
