/*
 * Checks the edits of the workspace database: favourites, renaming, inserting, metadata, deleting
 * and history. Each test starts from the same small library, makes a change through
 * MetadataStorage and then reads the tables directly with SQL, so the storage's own reading code
 * plays little part in the verdict. Folder counts include all subfolders, and value counts span
 * both libraries, so one edit often has to show in several rows. Folder renames and inserts, and
 * preset inserts, need a transaction opened by the caller; the other edits are called without one.
 */
#include "WorkspaceFixture.h"

#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// User library: Bass with Soft and Soft/Old, Bass2/Pad, Bäss/Tief, a bank; the factory
// library has its own Bass/Soft.
class Edits : public ::testing::Test {
protected:
    // The names are chosen to clash: Bass2 begins like Bass, Bäss has a two-byte letter in UTF-8,
    // and Bass/Soft exists in both libraries. Anna appears on Sub, Low and Fac, while Ben and
    // Dusty appear on Older alone, so removing Older must remove both values.
    void SetUp() override {
        const fs::path u = ws.user();
        writeJsonPreset(u / "Bass" / "Sub.opf2", "Anna", {"Bass", "Warm"});
        writeJsonPreset(u / "Bass" / "Soft" / "Low.opf2", "Anna", {"Bass"});
        writeJsonPreset(u / "Bass" / "Soft" / "Old" / "Older.opf2", "Ben", {"Dusty"});
        writeJsonPreset(u / "Bass2" / "Pad" / "Wide.opf2");
        writeLegacyPreset(u / "Bass2" / "Legacy.opf", "Legacy");
        writeJsonPreset(u / "Bäss" / "Tief" / "Grund.opf2");
        writeLegacyBank(u / "Set.obf", {"Zebra"});
        writeJsonPreset(ws.factory() / "Bass" / "Soft" / "Fac.opf2", "Anna", {"Bass"});
        // Opened once the files are there, because the tests look up their rows straight away.
        storage = ws.open();
    }

    std::string path(int32_t id) {
        return ws.text("SELECT path FROM vst_dir_tree WHERE id=" + std::to_string(id) + ";");
    }
    // A path alone does not identify a folder, as both libraries may have it; the user library is
    // meant unless factory is 1.
    int64_t count(const std::string& path, const char* column = "preset_count", int factory = 0) {
        return ws.number(std::string("SELECT ") + column + " FROM vst_dir_tree WHERE path='" + path +
                         "' AND is_factory=" + std::to_string(factory) + ";");
    }
    int64_t valueCount(const std::string& value) {
        return ws.number("SELECT preset_count FROM vst_metadata WHERE value='" + value + "';");
    }
    // Lists what a preset is linked to as "type:value", authors (1) before tags (0). The values
    // come from the storage and the links from the table itself; within a type the order is the
    // storage's.
    std::vector<std::string> valuesOf(int32_t presetId) {
        std::vector<std::string> values;
        for (int type : {1, 0}) {
            std::vector<MetadataValueItem> items;
            storage->getMetadataValues(type, items);
            for (const MetadataValueItem& item : items)
                if (ws.number("SELECT count(1) FROM vst_preset_metadata WHERE preset_id=" + std::to_string(presetId) +
                              " AND metadata_id=" + std::to_string(item.id) + ";") > 0)
                    values.push_back(std::to_string(type) + ":" + item.value);
        }
        return values;
    }

    // Declared before storage, so it is destroyed after it and the workspace outlasts the object
    // using it.
    TestWorkspace ws;
    std::unique_ptr<MetadataStorage> storage;
};

TEST_F(Edits, FavouritesUpdateTheirFolderCounts) {
    const int32_t sub = ws.presetId("Sub");
    const int32_t low = ws.presetId("Low");
    ASSERT_EQ(storage->setFavorite({sub, low}, true).code, 0);
    EXPECT_EQ(ws.number("SELECT sum(is_favorite) FROM vst_preset;"), 2);
    struct Expect {
        const char* path;
        int64_t favourites;
    };
    // Sub lies in Bass and Low in Bass/Soft, so Low counts for its own folder, for Bass and for
    // the root: 1, 2 and 2.
    for (const Expect& e : {Expect{"", 2}, Expect{"Bass", 2}, Expect{"Bass/Soft", 1}, Expect{"Bass2", 0}}) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(count(e.path, "fav_preset_count"), e.favourites);
    }
    ASSERT_TRUE(storage->setFavorite({low}, false).isOk());
    EXPECT_EQ(count("Bass", "fav_preset_count"), 1);
    EXPECT_EQ(count("Bass/Soft", "fav_preset_count"), 0);
    // An empty list is an empty transaction.
    EXPECT_EQ(storage->setFavorite({}, true).code, 0);
    // No transaction is left open once the call returns.
    EXPECT_FALSE(storage->isOpen());
}

TEST_F(Edits, RenamingAFolderMovesItsDescendantsInTheSameLibraryOnly) {
    struct Case {
        const char* from;
        const char* toPath;
        const char* toName;
        std::vector<std::pair<std::string, std::string>> moved; // old path -> new path
    };
    // Bass2 must stay put when Bass is renamed, so a bare comparison of beginnings is not enough;
    // the slash has to count. "Bäss" is four characters but five bytes, so cutting the old path
    // off "Bäss/Tief" at the wrong kind of length would damage the rest.
    const Case cases[] = {
        {"Bass", "Leads", "Leads", {{"Bass", "Leads"}, {"Bass/Soft", "Leads/Soft"}, {"Bass/Soft/Old", "Leads/Soft/Old"},
                                    {"Bass2", "Bass2"}, {"Bass2/Pad", "Bass2/Pad"}}},
        {"Bäss", "Ünter", "Ünter", {{"Bäss", "Ünter"}, {"Bäss/Tief", "Ünter/Tief"}}},
        {"Bass/Soft", "Bass/Sänft", "Sänft", {{"Bass/Soft", "Bass/Sänft"}, {"Bass/Soft/Old", "Bass/Sänft/Old"},
                                               {"Bass", "Bass"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::vector<std::pair<int32_t, std::string>> ids;
        // Rows are followed by id, since their paths are about to change. The first pair of each
        // case is the renamed folder itself, which the name check and the undo rely on.
        for (const auto& [from, to] : c.moved)
            ids.push_back({ws.folderId(from), to});
        const int32_t factorySoft = ws.folderId("Bass/Soft", 1);
        const int32_t renamed = ws.folderId(c.from);
        // Reads of the fixture wait for no lock: ids are taken before the transaction.
        ASSERT_TRUE(storage->beginTransaction(false).isOk());
        ASSERT_EQ(storage->renameFolder(renamed, c.toPath, c.toName).code, 100);
        ASSERT_TRUE(storage->commit().isOk());
        for (const auto& [id, to] : ids)
            EXPECT_EQ(path(id), to);
        EXPECT_EQ(ws.text("SELECT name FROM vst_dir_tree WHERE id=" + std::to_string(ids[0].first) + ";"), c.toName);
        // The factory library has the same path and must not follow.
        EXPECT_EQ(path(factorySoft), "Bass/Soft");
        // Undo for the next case.
        ASSERT_TRUE(storage->beginTransaction(false).isOk());
        const std::string oldName = fs::path(c.from).filename().string();
        // Renaming back also moves the descendants back, so the third case finds Bass/Soft where
        // it expects it.
        ASSERT_TRUE(storage->renameFolder(ids[0].first, c.from, oldName).isOk());
        ASSERT_TRUE(storage->commit().isOk());
    }
    // The renames keep the index valid by themselves and ask for no new indexing.
    EXPECT_EQ(ws.number("SELECT need_reindex FROM reindex_state WHERE platform='vst';"), 0);
}

TEST_F(Edits, RenamingOntoATakenPathOrAMissingFolderChangesNothing) {
    const int64_t rows = ws.number("SELECT count(1) FROM vst_dir_tree;");
    const int32_t bass = ws.folderId("Bass");
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    // A missing folder gives 101, where a successful rename gives 100. It does not end the
    // transaction: the next rename still runs inside it.
    EXPECT_EQ(storage->renameFolder(123456, "X", "X").code, 101);
    const StorageResult clash = storage->renameFolder(bass, "Bass2", "Bass2");
    EXPECT_EQ(clash.code, 19);
    // The failure ended the caller's transaction.
    EXPECT_FALSE(storage->isOpen());
    // With the transaction gone the same folder cannot be renamed at all, so a caller must stop
    // after a failure or begin again.
    EXPECT_EQ(storage->renameFolder(bass, "Y", "Y").code, 21);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree;"), rows);
    EXPECT_EQ(path(ws.folderId("Bass2/Pad")), "Bass2/Pad");
    // One row in each library, both still in place.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE path='Bass/Soft';"), 2);
}

TEST_F(Edits, InsertedFoldersAndPresetsJoinTheTreeAndItsCounts) {
    const int32_t bass2 = ws.folderId("Bass2");
    int32_t newId = 0;
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    ASSERT_EQ(storage->insertFolder(bass2, "Bass2/Neu Ö", "Neu Ö").code, 0);
    ASSERT_TRUE(storage->commit().isOk());
    // Read after the commit, as the row is needed as the parent of the preset below.
    const int32_t created = ws.folderId("Bass2/Neu Ö");
    ASSERT_NE(created, -1);

    // Inserting a path that is there already keeps the row with its id and children.
    const int32_t pad = ws.folderId("Bass2/Pad");
    ASSERT_NE(pad, -1);
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    ASSERT_TRUE(storage->insertFolder(bass2, "Bass2/Pad", "Pad").isOk());
    ASSERT_EQ(storage->insertPreset(created, "Ärger", "Ärger.opf2", true, newId).code, 101);
    ASSERT_TRUE(storage->commit().isOk());
    EXPECT_EQ(ws.folderId("Bass2/Pad"), pad);
    // The id handed back through newId is that of the stored row.
    EXPECT_EQ(ws.presetId("Ärger"), newId);
    EXPECT_EQ(ws.number("SELECT is_expandable FROM vst_dir_tree WHERE id=" + std::to_string(bass2) + ";"), 1);
    // Wide, Legacy and the new Ärger make three. Ärger sits in a subfolder and was inserted as a
    // favourite, so both counts have to reach Bass2.
    EXPECT_EQ(count("Bass2"), 3);
    EXPECT_EQ(count("Bass2", "fav_preset_count"), 1);
    EXPECT_EQ(ws.number("SELECT type FROM vst_preset WHERE id=" + std::to_string(newId) + ";"), 0);
    EXPECT_EQ(ws.number("SELECT `index` FROM vst_preset WHERE id=" + std::to_string(newId) + ";"), -1);

    // Without the caller's transaction nothing is written and the id stays -1.
    EXPECT_TRUE(storage->insertPreset(created, "Late", "Late.opf2", false, newId).isError());
    // newId still held Ärger's id, so the failed call must have reset it.
    EXPECT_EQ(newId, -1);
    EXPECT_EQ(ws.presetId("Late"), -1);
}

// A saved preset whose file another instance indexed first gets that row, not a second
// one; a stale row of another preset at the file's place makes way.
TEST_F(Edits, InsertingAPresetWhoseFileHasARowKeepsOneRow) {
    const int32_t bass2 = ws.folderId("Bass2");
    int32_t first = -1;
    int32_t again = -1;
    int32_t other = -1;
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    ASSERT_TRUE(storage->insertPreset(bass2, "Twice", "Twice.opf2", false, first).isOk());
    // The same name and file again: the existing row is found and its id returned.
    ASSERT_TRUE(storage->insertPreset(bass2, "Twice", "Twice.opf2", true, again).isOk());
    // The same file under another name: the row of Twice is replaced, and the new row gets a
    // higher id rather than taking over the old one.
    ASSERT_TRUE(storage->insertPreset(bass2, "Other", "Twice.opf2", false, other).isOk());
    ASSERT_TRUE(storage->commit().isOk());
    EXPECT_GT(first, 0);
    EXPECT_EQ(again, first);
    EXPECT_GT(other, first);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE filename='Twice.opf2';"), 1);
    EXPECT_EQ(ws.presetId("Other"), other);
}

TEST_F(Edits, RenamedPresetsTakeTheirTypesExtension) {
    struct Case {
        const char* name;
        const char* newName;
        const char* filename;
    };
    // The file name follows the preset's type, not the name given. A preset inside a bank keeps
    // Set.obf, because that file belongs to the whole bank.
    const Case cases[] = {
        {"Sub", "Pad 3", "Pad 3.opf2"},
        {"Legacy", "Pad 4", "Pad 4.opf"},
        {"1. Zebra", "Zebra Ü", "Set.obf"},
        {"Grund", "Grün", "Grün.opf2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = ws.presetId(c.name);
        ASSERT_EQ(storage->renamePreset(id, c.newName).code, 101);
        // The id survives the rename, so links by id stay good.
        EXPECT_EQ(ws.presetId(c.newName), id);
        EXPECT_EQ(ws.text("SELECT filename FROM vst_preset WHERE id=" + std::to_string(id) + ";"), c.filename);
    }
}

TEST_F(Edits, MetadataIsTrimmedReusedIgnoringCaseAndOrphansGo) {
    const int32_t sub = ws.presetId("Sub");
    const int32_t older = ws.presetId("Older");
    Preset preset;
    // The database id tells the storage which row the metadata belongs to.
    preset.setDatabaseId(sub);
    preset.setAuthor("  Cleo \t");
    // Covers a different case, spaces around a tag, an empty tag that must vanish and a new one.
    preset.setTags({"bass", " Warm", "", "Shiny"});
    ASSERT_EQ(storage->setPresetMetadata(preset).code, 0);
    // "bass" links the stored "Bass"; Anna still has Low and Fac.
    EXPECT_EQ(valuesOf(sub), (std::vector<std::string>{"1:Cleo", "0:Bass", "0:Warm", "0:Shiny"}));
    // Anna falls from three to two as Sub now has Cleo. Bass stays at three with Sub, Low and Fac,
    // the last from the factory library.
    EXPECT_EQ(valueCount("Anna"), 2);
    EXPECT_EQ(valueCount("Cleo"), 1);
    EXPECT_EQ(valueCount("Bass"), 3);

    // Ben and Dusty were carried by Older alone: they leave values and value folders.
    Preset other;
    other.setDatabaseId(older);
    // No author is set, so Ben is dropped too, and exactly the seven tags remain.
    other.setTags({"t1", "t2", "t3", "t4", "t5", "t6", "t7"});
    ASSERT_TRUE(storage->setPresetMetadata(other).isOk());
    EXPECT_EQ(valuesOf(older).size(), 7u);
    for (const char* gone : {"Ben", "Dusty"}) {
        SCOPED_TRACE(gone);
        EXPECT_EQ(ws.number(std::string("SELECT count(1) FROM vst_metadata WHERE value='") + gone + "';"), 0);
    }
    // A value folder whose value no preset carries any more would show up as an empty branch.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata_dir WHERE metadata_id NOT IN "
                        "(SELECT metadata_id FROM vst_preset_metadata);"),
              0);
    // Older lies in Bass/Soft/Old, so its new tag must also be counted two levels up, in Bass.
    EXPECT_EQ(ws.number("SELECT m.preset_count FROM vst_metadata_dir m JOIN vst_dir_tree d ON d.id=m.dir_id "
                        "JOIN vst_metadata v ON v.id=m.metadata_id WHERE v.value='t4' AND d.path='Bass';"),
              1);

    // A preset that is not indexed changes nothing.
    Preset loose;
    // No database id is set here, unlike for the two presets above.
    loose.setAuthor("Nobody");
    EXPECT_TRUE(storage->setPresetMetadata(loose).isOk());
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata WHERE value='Nobody';"), 0);
    EXPECT_FALSE(storage->isOpen());
}

TEST_F(Edits, DeletingPresetsTakesTheirLinksHistoryAndCountsAlong) {
    const int32_t low = ws.presetId("Low");
    const int32_t older = ws.presetId("Older");
    // Gives the deletion a history entry to take along.
    ASSERT_TRUE(storage->addHistory(older).isOk());
    // The id 999999 has no row; it is passed over and the others are still deleted.
    ASSERT_EQ(storage->deletePreset({low, older, 999999}).code, 0);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE id IN (" + std::to_string(low) + "," +
                        std::to_string(older) + ");"),
              0);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_metadata WHERE preset_id NOT IN (SELECT id FROM "
                        "vst_preset);"),
              0);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
    // Bass held Sub, Low and Older and keeps Sub; Bass/Soft held the other two and is empty now,
    // but its row remains.
    EXPECT_EQ(count("Bass"), 1);
    EXPECT_EQ(count("Bass/Soft"), 0);
    // Sub and Fac still carry Anna.
    EXPECT_EQ(valueCount("Anna"), 2);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata WHERE value IN ('Ben', 'Dusty');"), 0);
}

TEST_F(Edits, DeletingAFolderRemovesItsWholeSubtree) {
    const int64_t factoryRows = ws.number("SELECT count(1) FROM vst_dir_tree WHERE is_factory=1;");
    // An id of -1, which folderId() gives for a missing path, succeeds and deletes nothing.
    EXPECT_EQ(storage->deleteFolder(-1).code, 0);
    ASSERT_EQ(storage->deleteFolder(ws.folderId("Bass")).code, 0);
    for (const char* gone : {"Bass", "Bass/Soft", "Bass/Soft/Old"})
        EXPECT_EQ(ws.folderId(gone), -1) << gone;
    // Bass2 only shares the beginning of the name and must survive.
    EXPECT_NE(ws.folderId("Bass2/Pad"), -1);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE is_factory=1;"), factoryRows);
    EXPECT_EQ(ws.presetId("Older"), -1);
    // No preset may be left pointing at a deleted folder.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE dir_id NOT IN (SELECT id FROM vst_dir_tree);"), 0);
    // Wide, Legacy and Grund make three, and the bank accounts for the other 128, although only
    // one of its presets was given a name.
    EXPECT_EQ(count(""), 131);
    EXPECT_EQ(valueCount("Anna"), 1); // Fac in the factory library
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata WHERE value='Ben';"), 0);
    // The root still has Bass2 and Bäss below it.
    EXPECT_EQ(ws.number("SELECT is_expandable FROM vst_dir_tree WHERE path='' AND is_factory=0;"), 1);
}

TEST_F(Edits, LockedWorkspaceChangesNothing) {
    // Both ids are read before the other instance takes its transaction.
    const int32_t sub = ws.presetId("Sub");
    const int32_t bass = ws.folderId("Bass");
    auto other = ws.open();
    ASSERT_TRUE(other->beginTransaction(false).isOk());
    // Each of these opens its own transaction, so each must report the lock by itself rather than
    // wait for ever or write part of its change.
    const StorageResult results[] = {storage->setFavorite({sub}, true), storage->deletePreset({sub}),
                                     storage->deleteFolder(bass), storage->renamePreset(sub, "X"),
                                     storage->addHistory(sub), storage->clearHistory()};
    for (const StorageResult& result : results) {
        EXPECT_EQ(result.code, 5);
        EXPECT_EQ(result.message, "Workspace is locked by another Orvik. Please try later.");
    }
    // The lock is released before the tables are read, and the rollback adds no changes of its
    // own.
    ASSERT_TRUE(other->rollback().isOk());
    EXPECT_EQ(ws.presetId("Sub"), sub);
    EXPECT_EQ(ws.number("SELECT sum(is_favorite) FROM vst_preset;"), 0);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
}

} // namespace
} // namespace orvik::test
