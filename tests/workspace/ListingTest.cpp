/*
 * Checks how presets are ordered, filtered, searched and looked up. The first tests sort rows
 * built in memory with the row type's own comparison and check the search pattern. The Listing
 * fixture then writes two small libraries to disk, opens them so that they are indexed, and
 * queries them through the storage. Its expected lists depend on the same ordering rules, so a
 * change in the comparison shows up in both groups. The tests compare names in order, so a wrong
 * filter and a wrong sort both fail.
 */
#include "WorkspaceFixture.h"

#include "presets/PresetReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesOf(const std::list<PresetRow>& rows) {
    std::vector<std::string> names;
    for (const PresetRow& row : rows)
        names.push_back(row.name);
    return names;
}

std::vector<std::string> namesOf(const std::vector<PresetRow>& rows) {
    return namesOf(std::list<PresetRow>(rows.begin(), rows.end()));
}

// The defaults describe an ordinary preset: index -1 means that it has no slot in a bank.
PresetRow named(const std::string& name, int32_t type = 0, int32_t index = -1) {
    PresetRow row;
    row.name = name;
    row.type = type;
    row.index = index;
    return row;
}

TEST(PresetListingOrder, SortsNumberedNamesFirstThenByNameIgnoringCase) {
    struct Case {
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    // A name counts as numbered when some digit stands before its point, even if the number cannot
    // be read from the start. "A1. x" is therefore numbered with value 0 and comes before "3. z",
    // while "1 x" has no point and "b. y" no digit, so both sort as plain names.
    const Case cases[] = {
        {{"Bass", "10. Pad", "alpha", "2. Pad"}, {"2. Pad", "10. Pad", "alpha", "Bass"}},
        // No digit before the point, or no point at all: not numbered.
        {{"1 x", "A1. x", "b. y", "3. z"}, {"A1. x", "3. z", "1 x", "b. y"}},
        // Read as a stream reads an int: blanks and a sign, 0 when no number comes first.
        {{" 7. a", "-2. b", "x5. c", "5. d"}, {"-2. b", "x5. c", "5. d", " 7. a"}},
        // A prefix comes first; letter case does not count.
        {{"padding", "PAD", "Pad two", "pa"}, {"pa", "PAD", "Pad two", "padding"}},
        // Equal numbers keep their order.
        {{"3. b", "3. a", "03. c"}, {"3. b", "3. a", "03. c"}},
    };
    for (const Case& c : cases) {
        std::vector<PresetRow> rows;
        for (const std::string& name : c.input)
            rows.push_back(named(name));
        // The sort has to be stable: "3. b", "3. a" and "03. c" compare as equal, and std::sort
        // would be free to swap them.
        std::stable_sort(rows.begin(), rows.end());
        EXPECT_EQ(namesOf(rows), c.expected);
    }
}

TEST(PresetListingOrder, BankEntriesFollowTheirSlotWhateverTheirNames) {
    std::vector<PresetRow> rows;
    // Rows go in from slot 127 down, with names that would give another order: slot 126 is "74.
    // a", slot 0 is "200. a" and odd slots share "zz". Sorting by name would put slot 126 first,
    // so the ascending result can come from the index alone.
    for (int i = 127; i >= 0; --i)
        rows.push_back(named(i % 2 ? "zz" : std::to_string(200 - i) + ". a", 2, i));
    std::stable_sort(rows.begin(), rows.end());
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].index, i);
}

// The text is wrapped in two wildcards, and each percent sign, underscore or backslash inside it
// gets a backslash in front. In plain characters, 50% becomes %50\%%, where just the outer signs
// still match anything.
TEST(PresetListingOrder, LikePatternEscapesItsWildcards) {
    EXPECT_EQ(MetadataStorage::likePattern(""), "%%");
    EXPECT_EQ(MetadataStorage::likePattern("50%"), "%50\\%%");
    EXPECT_EQ(MetadataStorage::likePattern("a_b\\c"), "%a\\_b\\\\c%");
}

// User library: Pads with Sub (a bank and a child folder Deep), and numbered names;
// factory library: a few presets to search across both.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path u = ws.user();
        // After the path come the author, the tags and the favourite flag. Anna is the author of
        // these four, of Zed and 1. Low below Sub, and of the factory preset, which the metadata
        // test relies on.
        for (const char* name : {"10. Pad", "2. Pad", "Bass", "alpha"})
            writeJsonPreset(u / "Pads" / (std::string(name) + ".opf2"), "Anna", {"Warm"});
        writeJsonPreset(u / "Pads" / "Lead 50% wet.opf2", "", {}, true);
        writeJsonPreset(u / "Pads" / "Lead 50 wet.opf2");
        writeJsonPreset(u / "Pads" / "axb.opf2");
        writeJsonPreset(u / "Pads" / "a_b.opf2");
        writeJsonPreset(u / "Pads" / "backslash.opf2");
        writeJsonPreset(u / "Pads" / "Sub" / "Zed.opf2", "Anna", {}, true);
        writeJsonPreset(u / "Pads" / "Sub" / "Deep" / "1. Low.opf2", "Anna");
        // Two names are given, but the bank is indexed with all its 128 slots.
        writeLegacyBank(u / "Pads" / "Sub" / "Set.obf", {"Zebra", "Apple"});
        writeJsonPreset(ws.factory() / "Factory Lead 50%.opf2", "Anna");
        storage = ws.open();
        // A file name cannot hold a backslash here (it separates folders); the row can.
        ws.exec("UPDATE vst_preset SET name='back\\slash' WHERE name='backslash';");
    }

    int32_t folderId(const std::string& path, int factory = 0) { return ws.folderId(path, factory); }
    int32_t presetId(const std::string& name) { return ws.presetId(name); }

    TestWorkspace ws;
    std::unique_ptr<MetadataStorage> storage;
};

TEST_F(Listing, FolderListsItsPresetsInListingOrder) {
    std::list<PresetRow> rows;
    const StorageResult result = storage->getFolderPresets(rows, folderId("Pads"), false, false, "");
    EXPECT_EQ(result.code, 101);
    // Numbered names lead, and the rest compare in lower case: "a_b" comes before "alpha" because
    // the underscore sorts below "l", though it sorts above "L". "Lead 50 wet" precedes "Lead 50%
    // wet" because a space sorts below a percent sign.
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"2. Pad", "10. Pad", "a_b", "alpha", "axb", "back\\slash",
                                                       "Bass", "Lead 50 wet", "Lead 50% wet"}));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const PresetRow& r) { return r.index == -1 && !r.factory; }));
    EXPECT_TRUE(rows.back().favourite);
}

TEST_F(Listing, SubfoldersAreReadLevelByLevelAndSortedTogether) {
    std::list<PresetRow> rows;
    ASSERT_TRUE(storage->getFolderPresets(rows, folderId("Pads/Sub"), false, true, "").isOk());
    // 128 bank entries, Zed and 1. Low; bank entries go by slot and the rest by name.
    ASSERT_EQ(rows.size(), 130u);
    const auto entries = std::count_if(rows.begin(), rows.end(), [](const PresetRow& r) { return r.type == 2; });
    EXPECT_EQ(entries, 128);
    // Starting at -1 lets slot 0 pass the strict comparison, which also rules out a slot listed
    // twice.
    int32_t last = -1;
    for (const PresetRow& r : rows)
        if (r.type == 2) {
            EXPECT_GT(r.index, last);
            last = r.index;
        }

    std::list<PresetRow> favourites;
    // The first flag keeps favourites and the second includes subfolders. Starting at the user
    // root, this has to reach Pads and Pads/Sub, two levels down.
    ASSERT_TRUE(storage->getFolderPresets(favourites, folderId(""), true, true, "").isOk());
    EXPECT_EQ(namesOf(favourites), (std::vector<std::string>{"Lead 50% wet", "Zed"}));
}

TEST_F(Listing, NameFilterAndSearchMatchWildcardCharactersLiterally) {
    struct Case {
        const char* text;
        std::vector<std::string> folder;    // Pads alone
        std::vector<std::string> everywhere; // both libraries
    };
    // Each text would match more if taken as a pattern: "50%" would also find "Lead 50 wet", and
    // "a_b" would find "axb". The trailing space in "LEAD 50 " has to be kept, since without it
    // "Lead 50% wet" would match too.
    const Case cases[] = {
        {"50%", {"Lead 50% wet"}, {"Factory Lead 50%", "Lead 50% wet"}},
        {"a_b", {"a_b"}, {"a_b"}},
        {"\\", {"back\\slash"}, {"back\\slash"}},
        {"LEAD 50 ", {"Lead 50 wet"}, {"Lead 50 wet"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::list<PresetRow> rows;
        ASSERT_TRUE(storage->getFolderPresets(rows, folderId("Pads"), false, false, c.text).isOk());
        EXPECT_EQ(namesOf(rows), c.folder);
        std::vector<PresetRow> found;
        ASSERT_TRUE(storage->searchPresets(found, c.text).isOk());
        EXPECT_EQ(namesOf(found), c.everywhere);
    }
    std::vector<PresetRow> all;
    ASSERT_TRUE(storage->searchPresets(all, "").isOk());
    // An empty text matches every row, bank entries included.
    EXPECT_EQ(static_cast<int64_t>(all.size()), ws.number("SELECT count(1) FROM vst_preset;"));
}

TEST_F(Listing, PresetsByMetadataCarryTheValueAndNoIndex) {
    const int32_t anna = static_cast<int32_t>(ws.number("SELECT id FROM vst_metadata WHERE value='Anna';"));
    std::list<PresetRow> rows;
    ASSERT_TRUE(storage->getPresetsByMetadata(rows, folderId("Pads"), anna, false, true).isOk());
    // The factory preset by Anna is missing because the search stays below Pads. "1. Low" and
    // "Zed" come from subfolders and are sorted in with the others.
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"1. Low", "2. Pad", "10. Pad", "alpha", "Bass", "Zed"}));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const PresetRow& r) { return r.index == -1; }));

    rows.clear();
    ASSERT_TRUE(storage->getPresetsByMetadata(rows, folderId("Pads"), anna, true, true).isOk());
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"Zed"}));
    rows.clear();
    // No preset lies directly in the user root, so without subfolders the result is empty and
    // still a success.
    ASSERT_TRUE(storage->getPresetsByMetadata(rows, folderId(""), anna, false, false).isOk());
    EXPECT_TRUE(rows.empty());
}

TEST_F(Listing, ReferencesByIdsKeepTheOrderOfTheIds) {
    const int32_t zed = presetId("Zed");
    const int32_t bass = presetId("Bass");
    // The list starts with one entry, which the call has to replace. The unknown id 99999 is
    // skipped without an error, leaving two.
    std::list<PresetReference> refs{PresetReference{}};
    ASSERT_TRUE(storage->getPresetsByIds({zed, bass, 99999}, refs, false).isOk());
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs.front().id, zed);
    EXPECT_EQ(refs.front().relPath, "Pads/Sub");
    EXPECT_EQ(refs.front().filename, "Zed.opf2");
    EXPECT_TRUE(refs.front().favourite);
    EXPECT_EQ(refs.back().name, "Bass");

    // The last flag keeps favourites, so Bass drops out although its id was asked for.
    ASSERT_TRUE(storage->getPresetsByIds({zed, bass}, refs, true).isOk());
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs.front().id, zed);
    EXPECT_TRUE(storage->getPresetsByIds({}, refs, false).isOk());
    EXPECT_TRUE(refs.empty());
}

TEST_F(Listing, FindPresetIdComparesTheLocationExactly) {
    PresetReference ref;
    ASSERT_TRUE(storage->getPreset(presetId("Zed"), ref).isOk());
    int32_t id = 0;
    ASSERT_TRUE(storage->findPresetId(ref, id).isOk());
    EXPECT_EQ(id, presetId("Zed"));

    // A bank entry's relPath includes the bank file itself. Its index counts from 0 and the number
    // in its name from 1, so slot 1 is "2. Apple".
    PresetReference entry;
    entry.relPath = "Pads/Sub/Set.obf";
    entry.name = "2. Apple";
    entry.filename = "Set.obf";
    entry.type = 2;
    entry.index = 1;
    ASSERT_TRUE(storage->findPresetId(entry, id).isOk());
    EXPECT_EQ(id, presetId("2. Apple"));

    // Each change spoils one field of a reference that was found before. The unary plus turns the
    // lambdas into plain function pointers, giving the braced list the single element type that
    // the loop needs.
    for (auto change : {+[](PresetReference& r) { r.name = "zed"; }, +[](PresetReference& r) { r.factory = true; },
                        +[](PresetReference& r) { r.index = 0; }, +[](PresetReference& r) { r.relPath = "Pads"; }}) {
        PresetReference other = ref;
        change(other);
        EXPECT_EQ(storage->findPresetId(other, id).code, 101);
        // Finding nothing is not an error, so callers have to test the id, which is reset to -1.
        EXPECT_EQ(id, -1);
    }
}

TEST_F(Listing, MissingDatabaseFailsAndStillSortsTheGivenList) {
    fs::remove(ws.databasePath());
    // The rows passed in survive the failed query and come back sorted, so the list is not emptied
    // first.
    std::list<PresetRow> rows{named("b"), named("a")};
    EXPECT_TRUE(storage->getFolderPresets(rows, 1, false, false, "").isError());
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"a", "b"}));
    int32_t id = 5;
    EXPECT_EQ(storage->findPresetId(PresetReference{}, id).code, 14);
    EXPECT_EQ(id, -1);
}

} // namespace
} // namespace orvik::test
