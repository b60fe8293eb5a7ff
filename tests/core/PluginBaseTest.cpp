/*
 * Checks the core with no engine running: what construction and init leave behind, how values are
 * clamped, stored and announced to an editor, and how a sound comes back from settings, a preset
 * event or a host state blob. A value is visible in two places, the bank's descriptor and the
 * current value array, and many tests compare both. Editor traffic runs through two queues, and a
 * posted message takes effect when drainUIMessages runs. Instances within one test share the same
 * temporary folders, so files saved by one are found by the next.
 */
#include "core/PluginBase.h"
#include "core/events/PresetEvents.h"
#include "core/params/ParameterRegistry.h"
#include "platform/kit/Codec.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvik {
namespace {

class PluginBaseTest : public ::testing::Test {
protected:
    // Init reads the settings and the controller table from disk, so a test that prepares files
    // must write them before calling this.
    std::unique_ptr<PluginBase> makeCore() {
        auto core = std::make_unique<PluginBase>();
        core->init();
        return core;
    }
    std::vector<PluginBase::ToUI> drainToUI(PluginBase& core) {
        std::vector<PluginBase::ToUI> out;
        PluginBase::ToUI m;
        while (core.getToUIQueue().tryTake(m))
            out.push_back(m);
        return out;
    }
    // Posting alone is not enough: the core counts as attached once the message has been drained.
    // That also makes the calling thread the processing thread.
    void attachEditor(PluginBase& core) {
        core.postFromUI(PluginBase::FromUI{PluginBase::FromUI::EditorAttached, 0, 1.0});
        core.drainUIMessages();
    }

    test::ScopedKnownFolders folders;
};

TEST_F(PluginBaseTest, ConstructsWithoutEngineModelOrDiskAccess) {
    // Built without init on purpose, to show what the constructor alone does.
    PluginBase core;
    EXPECT_EQ(core.getEngine(), nullptr);
    EXPECT_EQ(core.getPresetManagerModel(), nullptr);
    EXPECT_FALSE(core.isEditorAttached());
    EXPECT_FALSE(core.isBlockSizeTooLarge());
    // The text form of a UUID: 32 hex digits and four hyphens.
    EXPECT_EQ(core.getChunk()->pluginInstanceUuid().size(), 36u);
    // Files appear with init, not before.
    EXPECT_TRUE(std::filesystem::is_empty(folders.appData()));
    PluginBase other;
    EXPECT_NE(other.getChunk()->pluginInstanceUuid(), core.getChunk()->pluginInstanceUuid());
}

TEST_F(PluginBaseTest, InitLoadsTheRegistryDefaultsAndWiresTheHostState) {
    auto core = makeCore();
    EXPECT_EQ(core->getBlockSize(), 128);
    EXPECT_FLOAT_EQ(core->getSampleRate(), 44100.0f);
    const auto& table = parameterTable();
    // Asserts stop at the first wrong index, which keeps a shifted table from printing hundreds of
    // failures. The key is compared first, so that a value is never checked against the wrong
    // parameter.
    for (int i = 0; i < PluginBase::kParameterCount; ++i) {
        const ParameterInfo* d = core->getBank()->parameterDescriptor(i);
        ASSERT_STREQ(d->key, table[i].key) << i;
        ASSERT_EQ(core->getParameter(i), d->value) << i;
        ASSERT_EQ(core->getParameterValues()[i], d->value) << i;
    }
    // Item 4 sits at 4 / 999, since items are 1 / 999 apart.
    EXPECT_FLOAT_EQ(core->getParameter(0), 0.004004004f); // "mode" at its default item 4
    // Names count from one, so index 127 is number 128.
    EXPECT_STREQ(core->getBank()->presetName(127), "init128");
    // Compares addresses: the display block must point at the live values, not at a copy.
    EXPECT_EQ(core->getDisplayBlock()->values, core->getParameterValues());
    EXPECT_EQ(core->getConfig()->defaultPresetName, "init");
    EXPECT_TRUE(std::filesystem::exists(folders.appData() / "Tolvar" / "orvik_config.json"));
    for (int slot = 0; slot < MidiLearnTable::kSlotCount; ++slot)
        ASSERT_EQ(core->getMidiLearnTable()->getAssignment(slot), -1) << slot;

    char key[16];
    core->getParameterKey(9, key, sizeof(key));
    EXPECT_STREQ(key, "volume");
    // A size of 4 leaves room for three characters and the terminator, so "volume" is cut to
    // "vol".
    core->getParameterKey(9, key, 4);
    EXPECT_STREQ(key, "vol");
    char name[16];
    // Filled with a visible character, so the empty name must have been written by the call and
    // cannot be left over.
    std::memset(name, 'x', sizeof(name));
    core->getParameterName(3, name);
    EXPECT_STREQ(name, "");

    // The host state is wired: a blob written now reads back into a second instance.
    const uint8_t* blob = nullptr;
    const int length = core->getChunk()->getState(&blob);
    ASSERT_GT(length, 0);
    auto second = makeCore();
    EXPECT_TRUE(second->getChunk()->setState(blob, length));
}

TEST_F(PluginBaseTest, SetParameterStoresTheClampedValue) {
    auto core = makeCore();
    const int volume = findParameterIndex("volume");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Parameter 0 is a list whose last item is 5, so 1.0 is clamped to 5 / 999, about 0.005005.
    // 0.0035 lies between two items and is kept as given: values are limited, not snapped. NaN
    // becomes 0 for both kinds.
    const struct {
        int index;
        float in;
        float out;
    } cases[] = {
        {volume, 0.25f, 0.25f}, {volume, 1.7f, 1.0f},        {volume, -0.5f, 0.0f},
        {volume, nan, 0.0f},    {0, 1.0f, 0.005005005f},     {0, 0.0035f, 0.0035f},
        {0, nan, 0.0f},
    };
    for (const auto& c : cases) {
        core->setParameter(c.index, c.in, false, true);
        EXPECT_FLOAT_EQ(core->getParameter(c.index), c.out) << c.index << " " << c.in;
        EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(c.index)->value, c.out);
    }
    // Out of range: nothing changes anywhere.
    const std::vector<float> before(core->getParameterValues(), core->getParameterValues() + 725);
    // 725 is one past the last index.
    core->setParameter(725, 0.5f, true, false);
    core->setParameter(-1, 0.5f, true, false);
    EXPECT_EQ(std::vector<float>(core->getParameterValues(), core->getParameterValues() + 725), before);
}

// The host's parameter thread moves values while the editor and the host's text requests
// format through the same records: the filter mode's text follows the filter type the
// host is moving, the host's value text copies the record. Each text must be one the
// two settings give, never a mix (the thread sanitizer leg checks the accesses too).
TEST_F(PluginBaseTest, HostSetsValuesWhileTextsAreFormatted) {
    auto core = makeCore();
    const int volume = findParameterIndex("volume");
    // Two filter types whose first modes read LP1 and LP2.
    const float types[2] = {2 * ParameterInfo::kItemStep, 3 * ParameterInfo::kItemStep};
    const float volumes[2] = {0.25f, 0.75f};
    // The three starting values are set before the host thread exists, so even the first text read
    // is one of the expected ones.
    core->setParameter(kFilter1ModeIndex, 0.0f, false, false);  // the first mode of each type
    core->setParameter(kFilter1TypeIndex, types[0], false, false);
    core->setParameter(volume, volumes[0], false, false);
    std::atomic<bool> done{false};
    std::atomic<int> ticks{0};
    std::atomic<int> oddHostTexts{0};
    // The host sets values and, as a VST 2 host does, asks for the mode's text itself.
    std::thread host([&] {
        // Starts at 1 so that the first round already moves both values away from the starting
        // ones.
        for (int tick = 1; !done.load(); ++tick) {
            core->setParameter(kFilter1TypeIndex, types[tick % 2], false, false);
            core->setParameter(volume, volumes[tick % 2], false, false);
            char mode[16];
            core->getParameterDisplay(kFilter1ModeIndex, 0.0f, mode, sizeof mode);
            oddHostTexts += std::strcmp(mode, "LP1") != 0 && std::strcmp(mode, "LP2") != 0;
            // Stored after a full round, so a non-zero count means the host has set and formatted
            // at least once.
            ticks.store(tick);
        }
    });
    // Waits for the host's first round, so the two sides really overlap.
    while (ticks.load() == 0)
        std::this_thread::yield();
    int oddTexts = 0;
    // The or keeps the loop going until both sides have done 5000 rounds, whichever is slower.
    for (int i = 0; i < 5000 || ticks.load() < 5000; ++i) {
        char mode[16];
        core->getParameterDisplay(kFilter1ModeIndex, 0.0f, mode, sizeof mode);
        oddTexts += std::strcmp(mode, "LP1") != 0 && std::strcmp(mode, "LP2") != 0;
        const std::string text = core->parameterValueText(volume, core->getParameter(volume));
        // The expected texts include the leading space.
        oddTexts += text != " 0.250" && text != " 0.750";
    }
    done = true;
    host.join();
    EXPECT_EQ(oddTexts, 0);
    EXPECT_EQ(oddHostTexts.load(), 0);
}

TEST_F(PluginBaseTest, EditorHearsOfChangesOnlyWhileAttached) {
    auto core = makeCore();
    // The third argument asks for the editor to be told, but with none attached nothing is queued.
    core->setParameter(0, 1.0f, true, false);
    EXPECT_TRUE(drainToUI(*core).empty());

    attachEditor(*core);
    ASSERT_TRUE(core->isEditorAttached());
    core->setParameter(0, 1.0f, true, false);
    // Passes false as the third argument, so just the change to parameter 0 is announced.
    core->setParameter(9, 0.5f, false, false);
    const auto messages = drainToUI(*core);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, PluginBase::ToUI::ParameterChanged);
    EXPECT_EQ(messages[0].index, 0);
    // The message carries the stored value, clamped to 5 / 999, and not the 1.0 that was asked
    // for.
    EXPECT_FLOAT_EQ(messages[0].value, 0.005005005f);

    core->postFromUI(PluginBase::FromUI{PluginBase::FromUI::EditorAttached, 0, 0.0});
    core->drainUIMessages();
    EXPECT_FALSE(core->isEditorAttached());
    // A refresh is queued even though the editor has just been detached.
    EXPECT_TRUE(core->requestEditorRefresh());
    const auto refresh = drainToUI(*core);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].kind, PluginBase::ToUI::RefreshAllParameters);
}

TEST_F(PluginBaseTest, EditorMessagesApplyOnTheProcessingThread) {
    auto core = makeCore();
    bool rebuild = false;
    EXPECT_TRUE(core->applyUIMessage({PluginBase::FromUI::SetParameter, 9, 0.3}, rebuild));
    EXPECT_TRUE(rebuild);
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.3f);
    // An index outside the table still counts as a known message: the call returns true and leaves
    // rebuild set.
    EXPECT_TRUE(core->applyUIMessage({PluginBase::FromUI::SetParameter, 900, 0.3}, rebuild));
    EXPECT_TRUE(rebuild);
    // 250 is no known kind. The call returns false, clears the rebuild flag left from the step
    // before, and leaves parameter 9 alone.
    EXPECT_FALSE(core->applyUIMessage({250, 9, 0.9}, rebuild));
    EXPECT_FALSE(rebuild);
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.3f);
    // 0.1 attaches, though a cast to int would make it 0.
    EXPECT_TRUE(core->applyUIMessage({PluginBase::FromUI::EditorAttached, 0, 0.1}, rebuild));
    EXPECT_TRUE(core->isEditorAttached());
}

TEST_F(PluginBaseTest, BlockSizeRoundsUpAndFlagsOversizedBlocks) {
    auto core = makeCore();
    // Sizes round up to a multiple of 16: 17 gives 32 and 8193 gives 8208. Above 8192 the size is
    // stored but flagged. The order matters, as one core runs through them all: 0 and -5 keep the
    // 8208 set before, flag included, and 512 clears the flag.
    const struct {
        int in;
        int size;
        bool tooLarge;
    } cases[] = {{1, 16, false}, {16, 16, false}, {17, 32, false}, {8192, 8192, false}, {8193, 8208, true}, {0, 8208, true},
                 {-5, 8208, true}, {512, 512, false}};
    for (const auto& c : cases) {
        core->setBlockSize(c.in);
        EXPECT_EQ(core->getBlockSize(), c.size) << c.in;
        EXPECT_EQ(core->isBlockSizeTooLarge(), c.tooLarge) << c.in;
    }
    for (float rate : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        core->setSampleRate(rate);
        EXPECT_FLOAT_EQ(core->getSampleRate(), 44100.0f);
    }
    core->setSampleRate(48000.0f);
    EXPECT_FLOAT_EQ(core->getSampleRate(), 48000.0f);
    // Unlike the sample rate, the tempo is stored as given, even when negative.
    core->setTempo(-3.0f);
    EXPECT_FLOAT_EQ(core->getTempo(), -3.0f);
}

TEST_F(PluginBaseTest, AutomatableParameters) {
    auto core = makeCore();
    // Mostly pairs on the two sides of a boundary: 441 can be automated, 442 cannot. The index -1
    // reads as automatable.
    const struct {
        int index;
        bool automatable;
    } cases[] = {{3, false},   {4, true},   {441, true},  {442, false}, {522, true},  {526, false},
                 {527, true},  {545, true}, {546, false}, {626, true},  {627, false}, {631, true},
                 {652, false}, {653, true}, {705, false}, {706, true},  {-1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(core->isParameterAutomatable(c.index), c.automatable) << c.index;
}

TEST_F(PluginBaseTest, DeactivationWithoutEngineSucceeds) {
    auto core = makeCore();
    EXPECT_TRUE(core->setActive(false));
    EXPECT_EQ(core->getEngine(), nullptr);
}

TEST_F(PluginBaseTest, LoadedPresetBecomesCurrentWithoutEditor) {
    auto core = makeCore();
    // Moves off preset 0, so the later check shows that loading returns the bank to index 0.
    core->getBank()->selectPreset(4);
    Preset preset;
    preset.setName("Loaded");
    // Takes over the current sound first, so the loaded preset differs in index 9 alone.
    for (int i = 0; i < 725; ++i)
        preset.setValue(i, core->getParameter(i));
    preset.setValue(9, 0.2f);
    OnPresetLoadedEvent event(&preset);
    core->getEventBus()->post(&event);

    EXPECT_EQ(core->getBank()->currentIndex(), 0);
    EXPECT_STREQ(core->getBank()->currentPresetName(), "Loaded");
    EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(9)->value, 0.2f);
    // The load is queued as one reload message, not as one message per parameter.
    EXPECT_EQ(core->getFromUIQueue().sizeApprox(), 1u);
    EXPECT_EQ(core->drainUIMessages(), 1);
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.2f);

    // With an editor attached the editor handles the event itself.
    attachEditor(*core);
    preset.setValue(9, 0.9f);
    // Returns 21 although the event is left to the editor; the bank keeps 0.2 and no reload is
    // queued.
    EXPECT_EQ(core->process(&event), 21);
    EXPECT_FLOAT_EQ(core->getBank()->parameterDescriptor(9)->value, 0.2f);
    EXPECT_EQ(core->getFromUIQueue().sizeApprox(), 0u);
}

TEST_F(PluginBaseTest, DefaultPresetOfTheSettingsBecomesTheCurrentSound) {
    {
        // Destroyed at the end of this block, so the second core can know the new default from the
        // saved file alone.
        auto first = makeCore();
        Config* config = first->getConfig();
        float values[725];
        // Reads the full set first, because the setter takes 725 values and just two are meant to
        // change.
        config->getDefaultPresetValues(values);
        values[9] = 0.125f;
        values[0] = 7.0f; // out of range: the registry clamps it
        config->setDefaultPresetValues(values);
        config->defaultPresetName = "My Default";
        config->save();
    }
    auto core = makeCore();
    EXPECT_STREQ(core->getBank()->currentPresetName(), "My Default");
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.125f);
    // The stored 7.0 comes back as the list's last item, 5 / 999.
    EXPECT_FLOAT_EQ(core->getParameter(0), 0.005005005f);
}

TEST_F(PluginBaseTest, MidiLearnFileIsReadAtInit) {
    const auto folder = folders.appData() / "Tolvar";
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the entries are on disk before init reads them.
        std::ofstream out(folder / "midi_learn.tbl", std::ios::binary);
        // Three entries for 132 slots: a short file is accepted, and slot 3 reads as unassigned.
        const int32_t entries[3] = {300, -1, -13};
        out.write(reinterpret_cast<const char*>(entries), sizeof(entries));
    }
    auto core = makeCore();
    EXPECT_EQ(core->getMidiLearnTable()->getAssignment(0), 300);
    EXPECT_EQ(core->getMidiLearnTable()->getAssignment(2), -13);
    EXPECT_EQ(core->getMidiLearnTable()->getAssignment(3), -1);
}

TEST_F(PluginBaseTest, HostStateRoundTripThroughTheCore) {
    auto a = makeCore();
    a->setParameter(9, 0.625f, false, false);
    a->setParameter(0, 0.003003003f, false, false);
    const uint8_t* blob = nullptr;
    const int length = a->getChunk()->getState(&blob);
    // Copied, because the blob pointer refers to memory the caller does not own.
    const std::vector<uint8_t> saved(blob, blob + length);

    auto b = makeCore();
    ASSERT_TRUE(b->getChunk()->setState(saved.data(), length));
    // Restoring fills the bank; the reload then makes it the current sound that getParameter
    // reports.
    b->reloadCurrentPreset(false);
    for (int i = 0; i < 725; ++i)
        ASSERT_NEAR(b->getParameter(i), a->getParameter(i), 1e-6) << i;

    // A damaged blob leaves the instance as it was.
    auto c = makeCore();
    // Half of the blob plus one zero byte, so both its length and its end are wrong.
    std::vector<uint8_t> damaged(saved.begin(), saved.begin() + length / 2);
    damaged.push_back(0);
    EXPECT_FALSE(c->getChunk()->setState(damaged.data(), static_cast<int>(damaged.size())));
    c->reloadCurrentPreset(false);
    // 0.5 is the default and the blob was saved with 0.625, so a partly applied state would show
    // here.
    EXPECT_FLOAT_EQ(c->getParameter(9), 0.5f);
}

} // namespace
} // namespace orvik
