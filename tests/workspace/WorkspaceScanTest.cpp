/*
 * Runs the workspace scan over real files in a test workspace and checks the index by querying its
 * tables directly and through the storage's lookups. The fixture writes a user and a factory
 * library and then opens the storage, so each test starts from a filled index. The tests change
 * files or rows, call reindex and compare what was kept, added and removed, also for partial,
 * cancelled and failing scans. A special reader and a special storage class bring about the cancel
 * and the failure at a fixed point of the walk. Expected numbers come from the files in SetUp, so
 * a change there shifts the counts in many tests.
 */
#include "WorkspaceFixture.h"

#include "presets/Preset.h"
#include "presets/PresetReference.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// A small library of both kinds with folders, a bank, older and JSON presets and
// files the scan must pass over.
class WorkspaceScan : public ::testing::Test {
protected:
    // The files must all be there before the storage is opened on the last line, since the tests
    // query the index without scanning first.
    void SetUp() override {
        const fs::path u = ws.user();
        writeJsonPreset(u / "Init.opf2", "Anna", {"Bass", "Warm"}, true);
        // The blanks around the author must be trimmed for this preset to share one author with
        // Init, and the blank tag must not become a value.
        writeJsonPreset(u / "Bass" / "A Sub.opf2", " Anna ", {"bass", " ", "Dark"});
        // The preset's name differs from its file name, which shows that an older preset is listed
        // under the name stored inside it.
        writeLegacyPreset(u / "Bass" / "Old.opf", "Big Bass");
        writeJsonPreset(u / "Bass" / "Deep" / "Low.opf2");
        // Only two of the bank's 128 places get a name; the last one is expected as "128. init".
        std::vector<std::string> names = {"Soft Pad", "Lead Pad"};
        writeLegacyBank(u / "Banks" / "Set.obf", names);
        fs::create_directories(u / "Banks" / "aaa");
        // The extension is matched with its case, so this file is not indexed.
        writeJsonPreset(u / "Banks" / "c.OPF2");
        writeText(u / "Banks" / "d.txt", "text");
        // 8 bytes of header and name plus 4194304 blanks make a file just over 4 MiB, which the
        // scan passes over.
        writeText(u / "Banks" / "huge.opf", "OPF\nHuge" + std::string(4194304, ' '));
        writeText(u / "broken.opf2", "{ not json");
        // A folder without presets still gets a row, with a count of 0.
        fs::create_directories(u / "Empty");
        writeJsonPreset(ws.factory() / "Factory Lead.opf2", "", {"Lead"});
        writeLegacyPreset(ws.factory() / "Keys" / "Organ.opf", "Organ Stab");
        storage = ws.open();
    }

    // The path alone does not identify a row, since both libraries have a root with the empty
    // path. The result is -1 when there is no such folder.
    int64_t folderId(const std::string& path, int factory = 0) {
        return ws.number("SELECT id FROM vst_dir_tree WHERE path='" + path + "' AND is_factory=" +
                         std::to_string(factory) + ";");
    }
    // Works because the names asked for are unique in the fixture. Gives -1 for a name that is not
    // indexed, which the tests use to prove absence.
    int64_t presetId(const std::string& name) {
        return ws.number("SELECT id FROM vst_preset WHERE name='" + name + "';");
    }
    // The lookup ignores case because a value keeps only one spelling for all its presets. Type 0
    // holds the tags and type 1 the authors.
    int64_t metadataId(const std::string& value, int type = 0) {
        return ws.number("SELECT id FROM vst_metadata WHERE value='" + value + "' COLLATE NOCASE AND type=" +
                         std::to_string(type) + ";");
    }

    // Declared before the storage so that it is destroyed after it: members go in reverse order,
    // and the storage works on the files and the reader of this workspace.
    TestWorkspace ws;
    std::unique_ptr<MetadataStorage> storage;
};

TEST_F(WorkspaceScan, IndexesFoldersBanksAndPresetsWithTheirCounts) {
    // The seven are the root, Bass, Bass/Deep, Banks, Banks/Set.obf, Banks/aaa and Empty: a bank
    // file counts as a folder.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE is_factory=0;"), 7);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE is_factory=1;"), 2);
    // Four single user presets, the 128 entries of the bank and two factory presets.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 4 + 128 + 2);

    struct Folder {
        const char* path;
        int factory;
        int presets;
        int favourites;
        int expandable;
        int type;
    };
    // Counts take in everything below a folder. The user root has 4 + 128 = 132, and Bass has 3: A
    // Sub, Big Bass and Low from Deep. The one favourite is Init, which lies at the root and so
    // shows nowhere else. A bank has presets but no sub-folders, so it is not expandable.
    const Folder folders[] = {
        {"", 0, 132, 1, 1, 0},        {"Bass", 0, 3, 0, 1, 0},    {"Bass/Deep", 0, 1, 0, 0, 0},
        {"Banks", 0, 128, 0, 1, 0},   {"Banks/Set.obf", 0, 128, 0, 0, 1}, {"Banks/aaa", 0, 0, 0, 0, 0},
        {"Empty", 0, 0, 0, 0, 0},     {"", 1, 2, 0, 1, 0},        {"Keys", 1, 1, 0, 0, 0},
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.path);
        const std::string where =
            " FROM vst_dir_tree WHERE path='" + std::string(f.path) + "' AND is_factory=" + std::to_string(f.factory);
        EXPECT_EQ(ws.number("SELECT preset_count" + where), f.presets);
        EXPECT_EQ(ws.number("SELECT fav_preset_count" + where), f.favourites);
        EXPECT_EQ(ws.number("SELECT is_expandable" + where), f.expandable);
        EXPECT_EQ(ws.number("SELECT type" + where), f.type);
    }
    EXPECT_EQ(ws.number("SELECT parent_id FROM vst_dir_tree WHERE path='Banks/Set.obf';"), folderId("Banks"));
    EXPECT_EQ(ws.number("SELECT parent_id FROM vst_dir_tree WHERE path='Bass';"), folderId(""));

    // A JSON preset at the root: named after its file, no bank index.
    EXPECT_EQ(ws.text("SELECT filename FROM vst_preset WHERE name='Init';"), "Init.opf2");
    EXPECT_EQ(ws.number("SELECT `index` FROM vst_preset WHERE name='Init';"), -1);
    EXPECT_EQ(ws.number("SELECT dir_id FROM vst_preset WHERE name='Init';"), folderId(""));
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE name='Init';"), 1);
    EXPECT_EQ(ws.number("SELECT type FROM vst_preset WHERE name='Big Bass';"), 1);

    // Bank entries: numbered names, indexes 0 to 127, the bank's row and file name.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE type=2 AND filename='Set.obf' AND dir_id=" +
                        std::to_string(folderId("Banks/Set.obf")) + ";"),
              128);
    // The number in the name is the index plus one.
    EXPECT_EQ(ws.text("SELECT name FROM vst_preset WHERE type=2 AND `index`=0;"), "1. Soft Pad");
    EXPECT_EQ(ws.text("SELECT name FROM vst_preset WHERE type=2 AND `index`=127;"), "128. init");
    // With rows at 0 and 127 found above, a spread of 127 means that no index lies outside that
    // range.
    EXPECT_EQ(ws.number("SELECT max(`index`) - min(`index`) FROM vst_preset WHERE type=2;"), 127);

    for (const char* skipped : {"c", "d", "huge", "Huge", "broken"})
        EXPECT_EQ(presetId(skipped), -1) << skipped;
}

TEST_F(WorkspaceScan, TagsAndAuthorsWithTheirCounts) {
    struct Value {
        const char* value;
        int type;
        int count;
    };
    // "bass" is spelled as first met: the JSON preset's tag comes before the guess.
    const Value values[] = {{"bass", 0, 3}, {"Dark", 0, 1}, {"Warm", 0, 1}, {"Pad", 0, 1},
                            {"Lead", 0, 2}, {"Keys", 0, 1}, {"Anna", 1, 2}};
    // The bass count of 3 comes from Init, A Sub and the guess for Big Bass. Init spells the tag
    // "Bass", so the expected spelling also depends on A Sub being read before the root's own
    // file. Lead counts the second bank entry and the factory preset.
    for (const Value& v : values) {
        SCOPED_TRACE(v.value);
        // The row is found without regard to case, and the text that comes back is then compared
        // exactly, so a wrong spelling fails here.
        EXPECT_EQ(ws.text("SELECT value FROM vst_metadata WHERE value='" + std::string(v.value) +
                          "' COLLATE NOCASE AND type=" + std::to_string(v.type) + ";"),
                  v.value);
        EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE id=" +
                            std::to_string(metadataId(v.value, v.type)) + ";"),
                  v.count);
    }
    // Six tags and one author. Neither the blank tag nor the empty author name may add a row.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata;"), 7);
    // Legacy presets are guessed, JSON presets never are.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_metadata WHERE preset_id=" +
                        std::to_string(presetId("Low")) + ";"),
              0);
    // Per folder, up to the library root.
    const auto perFolder = [&](const std::string& value, const std::string& path, int factory = 0) {
        // No row for a folder means that no preset below it has the value, so the fallback is 0
        // instead of -1.
        return ws.number("SELECT preset_count FROM vst_metadata_dir WHERE metadata_id=" +
                             std::to_string(metadataId(value)) + " AND dir_id=" + std::to_string(folderId(path, factory)),
                         0);
    };
    EXPECT_EQ(perFolder("bass", "Bass"), 2);
    // Init adds one to the two presets below Bass.
    EXPECT_EQ(perFolder("bass", ""), 3);
    EXPECT_EQ(perFolder("Lead", "Banks/Set.obf"), 1);
    EXPECT_EQ(perFolder("Lead", "Banks"), 1);
    // The value's total is 2, but each library counts only its own presets up to its own root.
    EXPECT_EQ(perFolder("Lead", ""), 1);
    EXPECT_EQ(perFolder("Lead", "", 1), 1);
}

TEST_F(WorkspaceScan, RescanKeepsIdsAndFavouritesAndRemovesWhatIsGone) {
    const int64_t sub = presetId("A Sub");
    const int64_t low = presetId("Low");
    const int64_t entry = presetId("2. Lead Pad");
    // The favourite is set in the index alone and not in the file, so it survives only if the scan
    // updates the existing row.
    ws.exec("UPDATE vst_preset SET is_favorite=1 WHERE id=" + std::to_string(sub) + ";");
    // Low is deleted further down and A Sub stays, so one of these two history rows must go and
    // the other must remain.
    ws.exec("INSERT INTO vst_preset_history (preset_id) VALUES (" + std::to_string(low) + "), (" +
            std::to_string(sub) + ");");
    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_EQ(presetId("A Sub"), sub);
    EXPECT_EQ(presetId("2. Lead Pad"), entry);
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE id=" + std::to_string(sub) + ";"), 1);
    // The folder's favourite count is worked out again from the flag that was kept.
    EXPECT_EQ(ws.number("SELECT fav_preset_count FROM vst_dir_tree WHERE path='Bass';"), 1);

    fs::remove(ws.user() / "Bass" / "Deep" / "Low.opf2");
    fs::remove(ws.user() / "Init.opf2");
    fs::remove_all(ws.user() / "Empty");
    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_EQ(presetId("Low"), -1);
    EXPECT_EQ(presetId("Init"), -1);
    EXPECT_EQ(folderId("Empty"), -1);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 1);
    EXPECT_EQ(ws.number("SELECT preset_id FROM vst_preset_history;"), sub);
    EXPECT_EQ(metadataId("Warm"), -1) << "a value no preset carries any more goes";
    // Three presets had the tag, and Init was one of them.
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE id=" + std::to_string(metadataId("bass")) + ";"),
              2);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='Bass';"), 2);
    // Only the file in Deep was removed, so the folder keeps its row with nothing left to count.
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='Bass/Deep';"), 0);
    // 132 less Init and Low.
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='' AND is_factory=0;"), 130);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_metadata WHERE preset_id NOT IN (SELECT id FROM vst_preset);"),
              0);
}

TEST_F(WorkspaceScan, PartialScanOnlyAdds) {
    writeJsonPreset(ws.user() / "Bass" / "New" / "Deeper" / "x.opf2", "", {"Fresh"});
    // The file goes but its row must stay: a scan of one sub-folder cannot judge what is missing
    // elsewhere.
    fs::remove(ws.user() / "Bass" / "A Sub.opf2");
    const int64_t rows = ws.number("SELECT count(1) FROM vst_preset;");

    ASSERT_TRUE(storage->reindex(true, true, "Bass/New").isOk());
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), rows + 1);
    EXPECT_NE(presetId("A Sub"), -1);
    EXPECT_NE(folderId("Bass/New/Deeper"), -1);
    // The new folder has to be hung under the row that Bass already had.
    EXPECT_EQ(ws.number("SELECT parent_id FROM vst_dir_tree WHERE path='Bass/New';"), folderId("Bass"));
    EXPECT_EQ(ws.number("SELECT is_expandable FROM vst_dir_tree WHERE path='Bass/New';"), 1);

    // A sub-folder outside the library is refused without touching anything.
    writeJsonPreset(ws.user().parent_path() / "outside" / "y.opf2");
    // The refusal is reported as success, so the missing preset is the only sign of it.
    EXPECT_TRUE(storage->reindex(true, true, "../outside").isOk());
    EXPECT_EQ(presetId("y"), -1);
}

// Cancels the scan from the inside at its first JSON preset, as a user would from
// the browser while the walk runs.
class CancellingReader : public LegacyStandInReader {
public:
    // The cancel is requested before the read, but the preset is still returned, so the scan
    // finishes the one in hand. That is why a partial scan below keeps "a" and not "b".
    std::unique_ptr<Preset> readJsonPreset(const std::string& path, Bank* bank) override {
        if (storage != nullptr)
            storage->cancelReindex();
        return LegacyStandInReader::readJsonPreset(path, bank);
    }
    // Not owned. While it is null the reader behaves like its base class.
    MetadataStorage* storage = nullptr;
};

TEST_F(WorkspaceScan, CancelledScanChangesNothing) {
    // One file fewer and one more, so both a removal and an addition that slipped through would
    // show up.
    fs::remove(ws.user() / "Init.opf2");
    writeJsonPreset(ws.user() / "Zed.opf2");
    CancellingReader cancelling;
    cancelling.storage = storage.get();
    storage->setPresetFileReader(&cancelling);
    const int64_t rows = ws.number("SELECT count(1) FROM vst_preset;");

    // A cancel is not an error: the result is ok, and only isReindexCancelled tells the caller
    // that the scan did not finish.
    EXPECT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_TRUE(storage->isReindexCancelled());
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), rows);
    EXPECT_NE(presetId("Init"), -1);
    EXPECT_EQ(presetId("Zed"), -1);

    // The same with the caller's transaction: the caller rolls back.
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    EXPECT_TRUE(storage->reindex(true, false, "").isOk());
    EXPECT_TRUE(storage->isReindexCancelled());
    // After a cancel the caller's transaction is still open, unlike after a failed walk, which
    // ends it.
    EXPECT_TRUE(storage->rollback().isOk());
    EXPECT_NE(presetId("Init"), -1);

    // A cancelled partial scan keeps what it added before the cancel.
    writeJsonPreset(ws.user() / "Part" / "a.opf2");
    writeJsonPreset(ws.user() / "Part" / "b.opf2");
    EXPECT_TRUE(storage->reindex(true, true, "Part").isOk());
    EXPECT_NE(presetId("a"), -1);
    EXPECT_EQ(presetId("b"), -1);

    // The next scan clears the request.
    storage->setPresetFileReader(&ws.reader);
    EXPECT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_FALSE(storage->isReindexCancelled());
    // Both changes made on disk at the start arrive only now.
    EXPECT_EQ(presetId("Init"), -1);
    EXPECT_NE(presetId("Zed"), -1);
}

// A storage whose walk of one library fails part-way, as when a folder cannot be read.
class FailingWalkStorage : public MetadataStorage {
public:
    // The failing walk reports the library root first, then aborts and returns false, so the scan
    // has already begun its work when the error comes.
    bool walkDirectory(const std::string& rootFolder, FileItemOp& op, bool recursive,
                       const std::string& subPath) override {
        if (rootFolder != failingFolder)
            return MetadataStorage::walkDirectory(rootFolder, op, recursive, subPath);
        op.process("", true);
        op.abort();
        return false;
    }
    // Compared with the whole root path. While it is empty, the libraries are walked normally.
    std::string failingFolder;
};

TEST_F(WorkspaceScan, AnUnreadableLibraryFailsTheScanAndKeepsEveryRow) {
    const int64_t organ = presetId("Organ Stab");
    // A factory favourite shows whether rows were dropped and added anew, since the flag is stored
    // only in the index.
    ws.exec("UPDATE vst_preset SET is_favorite=1 WHERE id=" + std::to_string(organ) + ";");
    // A removal that is due but not yet indexed: Init must stay listed until a scan succeeds.
    fs::remove(ws.user() / "Init.opf2");
    const int64_t rows = ws.number("SELECT count(1) FROM vst_preset;");

    FailingWalkStorage failing;
    failing.setPresetFileReader(&ws.reader);
    ASSERT_TRUE(failing.setWorkspace(nullptr, ws.user().string(), ws.factory().string()));
    // Each library fails once, so an error is tried both in the factory walk and in the user walk.
    for (const std::string& folder : {ws.factory().string(), ws.user().string()}) {
        SCOPED_TRACE(folder);
        failing.failingFolder = folder;
        const StorageResult own = failing.reindex(true, true, "");
        EXPECT_EQ(own.code, 10);
        EXPECT_EQ(own.message, "The preset folder " + folder +
                                   " could not be read completely. The workspace index was left unchanged.");
        EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), rows);
        EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE id=" + std::to_string(organ) + ";"), 1);
        EXPECT_NE(presetId("Init"), -1) << "nothing of the walk that did run is kept either";

        // In the caller's transaction the scan ends it the same way.
        ASSERT_TRUE(failing.beginTransaction(false).isOk());
        EXPECT_EQ(failing.reindex(true, false, "").code, 10);
        // The failed scan has already closed the caller's transaction, and the commit that follows
        // must be harmless and store nothing.
        EXPECT_FALSE(failing.isOpen());
        EXPECT_TRUE(failing.commit().isOk());
        EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), rows);
    }
    // With no folder set to fail, the same storage must recover: the pending removal is carried
    // out and the favourite is still there.
    failing.failingFolder.clear();
    ASSERT_TRUE(failing.reindex(true, true, "").isOk());
    EXPECT_EQ(presetId("Init"), -1);
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE id=" + std::to_string(organ) + ";"), 1);
}

TEST_F(WorkspaceScan, ChildFoldersComeBanksFirstThenByName) {
    std::list<FolderRow> roots;
    // A parent of -1 asks for the root of the library that the flag selects.
    ASSERT_TRUE(storage->getChildFolders(roots, true, -1).isOk());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots.front().depth, 0);
    EXPECT_TRUE(roots.front().isFactory);
    EXPECT_EQ(roots.front().presetCount, 2);

    std::list<FolderRow> top;
    ASSERT_TRUE(storage->getChildFolders(top, false, static_cast<int32_t>(folderId(""))).isOk());
    std::vector<std::string> names;
    for (const FolderRow& row : top) {
        names.push_back(row.name);
        EXPECT_EQ(row.depth, 1);
        // Folders directly below the root give -1 as their parent here, not the root's id that was
        // asked with.
        EXPECT_EQ(row.parentId, -1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Banks", "Bass", "Empty"}));

    std::list<FolderRow> banks;
    ASSERT_TRUE(storage->getChildFolders(banks, false, static_cast<int32_t>(folderId("Banks"))).isOk());
    ASSERT_EQ(banks.size(), 2u);
    // By name alone "aaa" would come first; the bank goes ahead of it because of its type.
    EXPECT_EQ(banks.front().name, "Set.obf");
    EXPECT_EQ(banks.front().type, 1);
    EXPECT_EQ(banks.front().depth, 2);
    EXPECT_EQ(banks.back().name, "aaa");
}

TEST_F(WorkspaceScan, FolderAndPresetLookups) {
    FolderRow row;
    row.name = "kept";
    // Code 101 counts as ok in StorageResult, so isOk() does not reveal a missing row. A caller
    // has to look at the id, which is -1.
    EXPECT_EQ(storage->getFolder(99999, row).code, 101);
    EXPECT_EQ(row.id, -1);
    EXPECT_EQ(row.name, "kept");

    ASSERT_TRUE(storage->getFolder(static_cast<int32_t>(folderId("Bass/Deep")), row).isOk());
    EXPECT_EQ(row.name, "Deep");
    EXPECT_EQ(row.depth, 2);
    EXPECT_EQ(row.parentId, folderId("Bass"));
    EXPECT_EQ(row.presetCount, 1);

    FolderRow bank;
    // A bank entry belongs to the row of its bank file, not to the folder that file lies in.
    ASSERT_TRUE(storage->getPresetFolder(static_cast<int32_t>(presetId("1. Soft Pad")), bank).isOk());
    EXPECT_EQ(bank.id, folderId("Banks/Set.obf"));
    EXPECT_EQ(bank.name, "Set.obf");
    EXPECT_EQ(bank.type, 1);
    EXPECT_EQ(bank.favPresetCount, 0);
    EXPECT_FALSE(bank.isExpandable);

    PresetReference ref;
    ASSERT_TRUE(storage->getPreset(static_cast<int32_t>(presetId("Organ Stab")), ref).isOk());
    EXPECT_TRUE(ref.factory);
    // The path is relative to the library and leaves out the file name.
    EXPECT_EQ(ref.relPath, "Keys");
    EXPECT_EQ(ref.filename, "Organ.opf");
    EXPECT_EQ(ref.type, 1);
    EXPECT_EQ(storage->getPreset(123456, ref).code, 101);
    // The id from the successful read above is reset, so an old one cannot be taken for a hit.
    EXPECT_EQ(ref.id, -1);
}

TEST_F(WorkspaceScan, MetadataValuesAndTheirFolders) {
    std::vector<MetadataValueItem> authors;
    ASSERT_TRUE(storage->getMetadataValues(1, authors).isOk());
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(authors[0].label, "Anna  (2)");
    EXPECT_EQ(authors[0].type, 1);

    std::list<MetadataFolderItem> bassFolders;
    // With a parent of -1 the list starts below the library root. Bass shows its 2 presets, and
    // Init, which lies at the root, appears under no folder.
    ASSERT_TRUE(storage->getMetadataFolders(bassFolders, static_cast<int32_t>(metadataId("bass")), -1, false).isOk());
    ASSERT_EQ(bassFolders.size(), 1u);
    EXPECT_EQ(bassFolders.front().name, "Bass");
    EXPECT_EQ(bassFolders.front().label, "Bass  (2)");
    EXPECT_TRUE(bassFolders.front().isExpandable);

    std::list<MetadataFolderItem> keys;
    ASSERT_TRUE(storage->getMetadataFolders(keys, static_cast<int32_t>(metadataId("Keys")), -1, true).isOk());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys.front().isFactory);
    std::list<MetadataFolderItem> none;
    // No factory preset has this tag. That is an empty list and not an error.
    ASSERT_TRUE(storage->getMetadataFolders(none, static_cast<int32_t>(metadataId("bass")), -1, true).isOk());
    EXPECT_TRUE(none.empty());

    std::list<MetadataFolderItem> inBanks;
    ASSERT_TRUE(storage
                    ->getMetadataFolders(inBanks, static_cast<int32_t>(metadataId("Lead")),
                                         static_cast<int32_t>(folderId("Banks")), false)
                    .isOk());
    // Banks/aaa has no preset with the tag and is left out; the bank remains with its one entry.
    ASSERT_EQ(inBanks.size(), 1u);
    EXPECT_EQ(inBanks.front().type, 1);
    EXPECT_EQ(inBanks.front().count, 1);
}

} // namespace
} // namespace orvik::test
