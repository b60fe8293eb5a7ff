/*
 * Checks that projects saved in the older binary layout still load, and that their working copies
 * become preset files in the user's library. One Instance usually writes a state and another, with
 * its own library folder, reads it through setState; BankPicture snapshots let the two banks be
 * compared. A load restores live values, both preset arrays, the current index and the settings,
 * then exports the 128 working copies into a folder under "Old Projects Presets". The remaining
 * tests vary the input: wrapped, cut, meaningless, older, or with names that try to leave the
 * library.
 */
#include "core/Config.h"
#include "core/MicrotuningState.h"
#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "presets/LegacyPresetFiles.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orvik {
namespace {

namespace fs = std::filesystem;

// The using declarations make these two members public, so tests can write the older layout
// directly instead of whatever getState would choose.
class OpenChunk : public Chunk {
public:
    using Chunk::importLegacyState;
    using Chunk::writeLegacyState;
};

// One instance with a user library of its own (an opened workspace) under `library`.
struct Instance {
    // The registry and initial presets come first, so that storage and chunk receive a bank whose
    // parameters already exist. The chunk gets only addresses of the other members. The host name
    // matters to the tests: "Studio One" gives export folders that start with "studio_".
    explicit Instance(const fs::path& library) {
        buildParameterRegistry(*bank);
        bank->initPresets();
        fs::create_directories(library);
        config.workspaceDir = library.string();
        storage.setWorkspace(bank.get(), library.string(), (library / "factory").string());
        chunk.setMetadataStorage(&storage);
        chunk.setBank(bank.get());
        chunk.setConfig(&config);
        config.workspaceDir = library.string();
        chunk.setMicrotuning(&tuning);
        chunk.setHostName("Studio One");
    }
    // Returns a copy of the bytes, so a test can change the project and write it again while still
    // holding the earlier state.
    std::vector<uint8_t> legacyState() {
        const uint8_t* out = nullptr;
        const int length = chunk.writeLegacyState(&out);
        return std::vector<uint8_t>(out, out + length);
    }

    // Members are destroyed in reverse order, so the chunk goes before the bank, tuning, config
    // and storage it points to. Keep it last.
    std::unique_ptr<Bank> bank = std::make_unique<Bank>();
    MicrotuningState tuning;
    Config config;
    MetadataStorage storage;
    OpenChunk chunk;
};

// Every preset and live value of a bank, for comparing two instances.
struct BankPicture {
    explicit BankPicture(Bank& bank) {
        for (int i = 0; i < Bank::kValueCount; ++i)
            live.push_back(bank.parameterDescriptor(i)->value);
        // Both arrays are taken slot by slot, stored preset before working copy, and copied by
        // value. A picture taken before a load therefore stays valid for comparison after it.
        for (int j = 0; j < Bank::kPresetCount; ++j)
            for (Preset* p : {bank.storedPreset(j), bank.preset(j)}) {
                names.emplace_back(p->getName());
                values.insert(values.end(), p->values(), p->values() + Bank::kValueCount);
            }
    }
    std::vector<float> live, values;
    std::vector<std::string> names;
};

// Returns the first entry found. Directory order is unspecified, so this is meaningful only while
// the library holds a single export folder. A missing parent folder throws, and an empty one gives
// an empty path.
fs::path exportFolderOf(const fs::path& library) {
    const fs::path old = library / "Old Projects Presets";
    for (const auto& entry : fs::directory_iterator(old))
        return entry.path();
    return {};
}

class ChunkLegacyStateTest : public ::testing::Test {
protected:
    // A project of an older release: live values, both preset arrays and settings.
    void fillProject(Instance& a) {
        // Spreads the live values over 0 to 6/7 so that neighbours differ: index 9 gets 2/7, index
        // 720 gets 6/7.
        for (int i = 0; i < Bank::kValueCount; ++i)
            a.bank->parameterDescriptor(i)->setNormalized(static_cast<float>(i % 7) / 7.0f);
        for (int j = 0; j < Bank::kPresetCount; ++j) {
            a.bank->storedPreset(j)->setName("Stored " + std::to_string(j));
            a.bank->preset(j)->setName(j == 0 ? "Bass" : "Copy " + std::to_string(j));
            // Gives each working copy a different value from 0 to 1, so a mix-up of slots shows in
            // the comparison. It is written past any range check, hence the clamp on the next
            // line; otherwise a load that clamps could not give back equal values.
            a.bank->preset(j)->values()[3] = static_cast<float>(j) / 127.0f;
            a.bank->preset(j)->clampValues(*a.bank);
        }
        a.bank->setCurrentIndex(5);
        a.chunk.setGuiScale(2);
        a.chunk.setThemeId(3);
        a.chunk.setPerfPanelShown(0);
        a.chunk.setSelectedBank("Old Bank");
        a.tuning.refNote = 62;
    }

    test::ScopedKnownFolders folders;
    test::TempFolder temp;
};

TEST_F(ChunkLegacyStateTest, WrittenStateReadsBackAndItsCopiesLandInTheLibrary) {
    Instance a(temp.path() / "a");
    fillProject(a);
    const auto state = a.legacyState();
    // Strictly greater, so that the bar at 816224 and at least one character of settings can be
    // read below without leaving the buffer.
    ASSERT_GT(state.size(), 816226u);
    EXPECT_EQ(std::memcmp(state.data(), "obf", 3), 0);
    // Bytes 3 to 6 hold the number of values per preset, right after the three-letter marker.
    EXPECT_EQ(legacy::readInt(state.data() + 3), 725);
    EXPECT_EQ(state[816224], '|');
    const std::string settings(reinterpret_cast<const char*>(state.data()) + 816225);
    // The string stops at the first NUL. The sizes agree only if the settings follow the bar at
    // once and end in exactly one terminator: 816225 bytes before the text, plus the text, plus 1.
    EXPECT_EQ(state.size(), settings.size() + 816226);
    EXPECT_NE(settings.find("\r\n  \"gui_scale\": 2,\r\n"), std::string::npos) << settings;

    Instance b(temp.path() / "b");
    // The project carries 6/7 for parameter 720, so finding 0.25 after the load proves that this
    // one live value was not overwritten.
    b.bank->parameterDescriptor(720)->setNormalized(0.25f);
    ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(state.size())));
    const BankPicture want(*a.bank), got(*b.bank);
    EXPECT_EQ(got.names, want.names);
    EXPECT_EQ(got.values, want.values);
    for (int i = 0; i < Bank::kValueCount; ++i) {
        if (i == 720)
            continue;
        ASSERT_FLOAT_EQ(got.live[i], want.live[i]) << i;
    }
    EXPECT_FLOAT_EQ(b.bank->parameterDescriptor(720)->value, 0.25f); // the wheel stays the player's
    EXPECT_EQ(b.bank->currentIndex(), 5);
    EXPECT_EQ(b.chunk.getCurrentPresetIndex(), 5);
    EXPECT_EQ(b.chunk.getGuiScale(), 2);
    EXPECT_EQ(b.chunk.themeId(), 3);
    EXPECT_EQ(b.chunk.isPerfPanelShown(), 0);
    EXPECT_EQ(b.chunk.getSelectedBank(), "Old Bank");
    EXPECT_EQ(b.tuning.refNote, 62);

    // The working copies are now presets of the library, named by slot.
    const fs::path folder = exportFolderOf(temp.path() / "b");
    const std::string name = folder.filename().string();
    // The folder name is "studio_", 7 characters, then 12 hexadecimal digits; the search for other
    // characters therefore starts at position 7.
    ASSERT_EQ(name.size(), std::string("studio_").size() + 12) << name;
    EXPECT_EQ(name.rfind("studio_", 0), 0u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 7), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "1. Bass.opf2"));
    EXPECT_TRUE(fs::exists(folder / "128. Copy 127.opf2"));
    // Each exported working copy refers to its new file. File numbers count from one, so slot 5 is
    // "6. Copy 5.opf2", and the id must lead to the same row in the storage.
    const auto reference = nlohmann::json::parse(b.bank->preset(5)->getReference());
    EXPECT_EQ(reference["filename"], "6. Copy 5.opf2");
    EXPECT_EQ(reference["rel_path"], "/Old Projects Presets/" + name + "/");
    EXPECT_GT(reference["id"].get<int>(), 0);
    PresetReference row;
    ASSERT_FALSE(b.storage.getPreset(reference["id"].get<int>(), row).isError());
    EXPECT_EQ(row.filename, "6. Copy 5.opf2");
}

TEST_F(ChunkLegacyStateTest, SameProjectReusesItsFolderAndAnotherGetsItsOwn) {
    Instance a(temp.path() / "a");
    fillProject(a);
    const auto state = a.legacyState();

    const fs::path library = temp.path() / "b";
    {
        // The inner scope closes this instance before another opens the same library, as when a
        // project is reopened.
        Instance b(library);
        ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(state.size())));
    }
    const fs::path folder = exportFolderOf(library);
    const fs::path edited = folder / "2. Copy 1.opf2";
    { std::ofstream(edited, std::ios::trunc) << "{\"edited\": true}"; }
    {
        Instance b(library);
        ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(state.size())));
    }
    std::ifstream in(edited);
    // The edit survives the second load, so an export folder that already exists is reused without
    // rewriting the files in it. The entry count then shows that no second folder appeared.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"edited\": true}");
    EXPECT_EQ(std::distance(fs::directory_iterator(library / "Old Projects Presets"), fs::directory_iterator()), 1);

    // One value in one slot changes by 0.001, which is enough to make it a different project with
    // a folder of its own.
    a.bank->preset(100)->values()[9] += 0.001f;
    const auto other = a.legacyState();
    Instance c(library);
    ASSERT_TRUE(c.chunk.setState(other.data(), static_cast<int>(other.size())));
    EXPECT_EQ(std::distance(fs::directory_iterator(library / "Old Projects Presets"), fs::directory_iterator()), 2);
}

TEST_F(ChunkLegacyStateTest, VariantsHeadersAndDamage) {
    Instance a(temp.path() / "a");
    fillProject(a);
    const auto state = a.legacyState();

    // A 48-byte header in front reads as the state alone.
    for (const char* magic : {"VstW", "WtsV"}) {
        std::vector<uint8_t> wrapped(48 + state.size(), 0);
        std::memcpy(wrapped.data(), magic, 4);
        std::memcpy(wrapped.data() + 48, state.data(), state.size());
        Instance b(temp.path() / magic);
        ASSERT_TRUE(b.chunk.setState(wrapped.data(), static_cast<int>(wrapped.size()))) << magic;
        EXPECT_EQ(BankPicture(*b.bank).names, BankPicture(*a.bank).names) << magic;
    }

    // Too short, or not a state at all (no preset in it has a name or a value, as in a
    // zero-filled controller state): refused with nothing changed, nothing saved.
    std::vector<uint8_t> markedZeros(state.size(), 0);
    // Copies the real marker and value count in front of zeros. This input looks right at its
    // head, so it can be refused only for its empty content.
    std::memcpy(markedZeros.data(), state.data(), 7);
    std::vector<std::vector<uint8_t>> refused = {
        std::vector<uint8_t>(state.begin(), state.begin() + 32767),
        std::vector<uint8_t>(100000, 0xFF),
        std::vector<uint8_t>(42972, 0),
        markedZeros,
    };
    for (std::size_t k = 0; k < refused.size(); ++k) {
        // All rounds share one library folder, so an export made by any refused input would still
        // be seen by the last check of that round.
        Instance b(temp.path() / "refused");
        const BankPicture before(*b.bank);
        EXPECT_FALSE(b.chunk.setState(refused[k].data(), static_cast<int>(refused[k].size()))) << k;
        EXPECT_EQ(BankPicture(*b.bank).values, before.values) << k;
        EXPECT_EQ(BankPicture(*b.bank).live, before.live) << k;
        EXPECT_EQ(BankPicture(*b.bank).names, before.names) << k;
        EXPECT_FALSE(fs::exists(temp.path() / "refused" / "Old Projects Presets")) << k;
    }

    // Cut inside the 10th working copy: what is there is read, the cut record is
    // completed with zeros, later copies stay and the settings are not applied.
    const std::size_t record = legacy::recordSize(725);
    // Adds up the layout: 7 bytes of head, 2900 for 725 live floats, 4 for an integer, 128 stored
    // records, 9 whole working copies, then 30 bytes of the tenth. Slot 9 thus has its name but
    // not all of its values, slot 20 is never reached, and the settings at the end are gone, which
    // leaves the scale at 1 instead of 2.
    const std::size_t cut = 7 + 2900 + 4 + 128 * record + 9 * record + 30;
    Instance b(temp.path() / "cut");
    b.bank->preset(20)->setName("Mine");
    ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(cut)));
    EXPECT_STREQ(b.bank->preset(8)->getName(), "Copy 8");
    EXPECT_STREQ(b.bank->preset(9)->getName(), "Copy 9");
    EXPECT_STREQ(b.bank->preset(20)->getName(), "Mine");
    EXPECT_EQ(b.chunk.getGuiScale(), 1);
}

TEST_F(ChunkLegacyStateTest, OldestVariantCarries438ValuesPerRecord) {
    auto reference = std::make_unique<Bank>();
    buildParameterRegistry(*reference);
    reference->initPresets();
    // A parameter below 438 that takes any value (not a switch or a list).
    int free = 0;
    // setNormalized returns the value it really took. A switch or list would move 0.75 or 0.5 to
    // one of its steps, so the first index that gives both back unchanged is a continuous
    // parameter.
    while (reference->parameterDescriptor(free)->setNormalized(0.75f) != 0.75f
           || reference->parameterDescriptor(free)->setNormalized(0.5f) != 0.5f)
        ++free;
    ASSERT_LT(free, 438);
    // Some parameters may not allow zero, so the expected content for values absent from the file
    // is zero after clamping, not plain zero.
    Preset zeros;
    std::fill(zeros.values(), zeros.values() + Bank::kValueCount, 0.0f);
    zeros.clampValues(*reference);

    const std::size_t record = legacy::recordSize(438);
    // This layout has no marker: 438 live floats come first, then the current index, then 256
    // records, the 128 stored ones before the 128 working copies.
    std::vector<uint8_t> state(4 * 438 + 4 + 256 * record + 64, 0);
    for (int i = 0; i < 438; ++i)
        legacy::writeFloat(state.data() + 4 * i, 0.5f);
    // Only this parameter differs from the 0.5 of the rest, so values read at a shifted position
    // would show.
    legacy::writeFloat(state.data() + 4 * free, 0.75f);
    legacy::writeInt(state.data() + 4 * 438, 3);
    // Skips the live values, the index, all 128 stored records and four working copies, to reach
    // the copy of slot 4.
    uint8_t* copy4 = state.data() + 4 * 438 + 4 + (128 + 4) * record;
    // Copies the letters without a terminator; the buffer is filled with zeros, so the name still
    // ends correctly.
    std::memcpy(copy4, "Oldest", 6);
    legacy::writeFloat(copy4 + legacy::kRecordHeader + 4 * free, 0.75f);

    Instance b(temp.path() / "b");
    ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(state.size())));
    EXPECT_EQ(b.bank->currentIndex(), 3);
    EXPECT_FLOAT_EQ(b.bank->parameterDescriptor(free)->value, 0.75f);
    const Preset* p = b.bank->preset(4);
    EXPECT_STREQ(p->getName(), "Oldest");
    EXPECT_FLOAT_EQ(p->values()[free], 0.75f);
    for (int i = 438; i < Bank::kValueCount; ++i)
        ASSERT_FLOAT_EQ(p->values()[i], zeros.values()[i]) << i;
}

TEST_F(ChunkLegacyStateTest, HostileNamesStayInsideTheLibraryAndFailedExportKeepsTheProject) {
    Instance a(temp.path() / "a");
    fillProject(a);
    a.bank->preset(0)->setName("../../x/..");
    a.chunk.setHostName("../evil");
    const auto state = a.legacyState();

    const fs::path library = temp.path() / "lib";
    Instance b(library);
    b.chunk.setHostName("../evil host");
    ASSERT_TRUE(b.chunk.setState(state.data(), static_cast<int>(state.size())));
    const fs::path folder = exportFolderOf(library);
    EXPECT_EQ(folder.parent_path(), library / "Old Projects Presets");
    // All 128 copies must be entries of this one folder. A name whose slashes were taken as a path
    // would be missing here or turn up elsewhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 128);
    EXPECT_FALSE(fs::exists(temp.path() / "x"));

    // A file where the export folder must go: the export fails, the user's file stays,
    // the values are still loaded and the instance keeps writing the older layout.
    const fs::path blocked = temp.path() / "blocked";
    fs::create_directories(blocked);
    { std::ofstream(blocked / "Old Projects Presets") << "mine"; }
    Instance c(blocked);
    ASSERT_TRUE(c.chunk.setState(state.data(), static_cast<int>(state.size())));
    EXPECT_EQ(BankPicture(*c.bank).names, BankPicture(*a.bank).names);
    EXPECT_TRUE(fs::is_regular_file(blocked / "Old Projects Presets"));
    const uint8_t* out = nullptr;
    // Nothing reached the library, so the project itself must go on carrying the presets: the
    // state is again longer than the fixed part and starts with the older marker.
    const int length = c.chunk.getState(&out);
    ASSERT_GT(length, 816226);
    EXPECT_EQ(std::memcmp(out, "obf", 3), 0);
}

} // namespace
} // namespace orvik
