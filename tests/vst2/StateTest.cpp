// The chunk a host keeps in its project: into a fresh instance it brings back the
// same parameters and the same sound; what is not a chunk changes nothing.

#include "PluginFixture.h"

#include "support/AudioMeasure.h"

#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <thread>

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

// A host sets a parameter and loads a chunk before the next block, or the other
// way round, with processing running or suspended: the later of the two wins at
// once in what the host reads and saves, and stays so once a block has run.
TEST_F(PluginTest, ChunkLoadWinsOverEditsMadeBeforeItAndLaterEditsWinOverIt)
{
    constexpr VstInt32 kVolume = 9;
    constexpr float kLoaded = 0.7f, kEdited = 0.2f;
    std::vector<char> chunk;
    {
        auto source = makePlugin();
        source->setParameter(kVolume, kLoaded);
        chunk = source->saveChunk();
    }
    const auto volumeIn = [&](const std::vector<char>& saved) {
        auto reader = makePlugin();
        EXPECT_GT(reader->loadChunk(saved), 0);
        return reader->getParameter(kVolume);
    };
    for (const bool editFirst : {true, false}) {
        for (const bool running : {true, false}) {
            const std::string label = std::string(editFirst ? "edit then load" : "load then edit") +
                                      (running ? ", running" : ", suspended");
            auto host = makePlugin();
            host->start(44100, 64);
            std::vector<float> left(64), right(64);
            // Each block on a thread of its own, as hosts do; the test's thread is the GUI's.
            const auto processBlock = [&] {
                std::thread([&] { host->process(left.data(), right.data(), 64); }).join();
            };
            processBlock();
            if (!running)
                host->stop();
            if (editFirst) {
                host->setParameter(kVolume, kEdited);
                ASSERT_GT(host->loadChunk(chunk), 0) << label;
            } else {
                ASSERT_GT(host->loadChunk(chunk), 0) << label;
                host->setParameter(kVolume, kEdited);
            }
            const float expected = editFirst ? kLoaded : kEdited;
            EXPECT_NEAR(host->getParameter(kVolume), expected, 1e-6) << label << ", before the next block";
            EXPECT_NEAR(volumeIn(host->saveChunk()), expected, 1e-5) << label << ", before the next block";
            if (!running)
                host->start(44100, 64);
            processBlock();
            EXPECT_NEAR(host->getParameter(kVolume), expected, 1e-6) << label << ", after a block";
            EXPECT_NEAR(volumeIn(host->saveChunk()), expected, 1e-5) << label << ", after a block";
        }
    }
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

namespace orvik::test {
namespace {

// The chunk carries the preset browser's state: a fresh instance of the same library
// opens its browser on the same tab, folder, tag, loaded preset, list and history pane.
TEST_F(PluginTest, ChunkCarriesTheBrowserIntoAFreshInstance)
{
    auto first = makePlugin();
    Orvik& source = orvik(*first);
    const std::filesystem::path keys = std::filesystem::path(source.getConfig()->workspaceDir) / "Keys";
    std::filesystem::create_directories(keys);
    for (const char* name : {"Soft.opf2", "Tine.opf2"})
        std::ofstream(keys / name) << "{}";
    MetadataStorage* storage = source.getMetadataStorage();
    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    std::list<FolderRow> roots, folders;
    ASSERT_TRUE(storage->getChildFolders(roots, false, -1).isOk());
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_TRUE(storage->getChildFolders(folders, false, roots.front().id).isOk());
    ASSERT_EQ(folders.size(), 1u);
    std::list<PresetRow> presets;
    ASSERT_TRUE(storage->getFolderPresets(presets, folders.front().id, false, false, "").isOk());
    ASSERT_EQ(presets.size(), 2u);

    PresetManagerModel* model = source.getPresetManagerModel();
    model->selectedFolder = FolderItem::fromRow(folders.front(), false);
    model->currentTab = 2;
    model->showHistory = true;
    for (const PresetRow& row : presets) {
        TableItem item;
        item.id = row.id;
        item.name = row.name;
        item.type = row.type;
        item.dirId = row.dirId;
        model->browseList.push_back(item);
    }
    model->loadedPreset = model->browseList[1];
    model->loadedIndex = 1;
    model->metadataSelections[1].value.id = 7;
    model->metadataSelections[1].value.value = "Warm";
    model->metadataSelections[1].folder.dirId = folders.front().id;

    auto second = makePlugin();
    const std::vector<char> chunk = first->saveChunk();
    ASSERT_GT(second->loadChunk(chunk), 0);
    const PresetManagerModel* restored = orvik(*second).getPresetManagerModel();
    EXPECT_EQ(restored->currentTab, 2);
    EXPECT_TRUE(restored->showHistory);
    EXPECT_EQ(restored->selectedFolder.id, folders.front().id);
    EXPECT_EQ(restored->selectedFolder.name, "Keys");
    EXPECT_EQ(restored->loadedPreset.id, model->loadedPreset.id);
    EXPECT_EQ(restored->loadedIndex, 1);
    ASSERT_EQ(restored->browseList.size(), 2u);
    EXPECT_EQ(restored->browseList[0].name, model->browseList[0].name);
    EXPECT_EQ(restored->metadataSelections[1].value.value, "Warm");
    EXPECT_EQ(restored->metadataSelections[1].folder.dirId, folders.front().id);
}

} // namespace
} // namespace orvik::test
