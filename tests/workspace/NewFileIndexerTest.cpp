/*
 * Exercises the indexer that adds single files to a workspace database outside a full scan. The
 * tests open the workspace first and write their files afterwards, so that the files have no rows
 * until indexFile is called. The indexer comes from the storage and is reference counted; a small
 * guard gives back the reference. Folder and tag counts lag behind the rows until a separate count
 * update runs.
 */
#include "WorkspaceFixture.h"

#include "workspace/NewFileIndexer.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// Releases the indexer's reference at the end of a scope.
struct IndexerRef {
    // Takes over the single reference that createFileIndexer hands out. Use one guard for each
    // created indexer: a copy would call forget a second time for the same reference.
    explicit IndexerRef(NewFileIndexer* created) : indexer(created) {}
    ~IndexerRef() { indexer->forget(); }
    NewFileIndexer* operator->() const { return indexer; }
    NewFileIndexer* indexer;
};

TEST(NewFileIndexer, IndexesNewFilesOnceAndRecountsOnRequest) {
    TestWorkspace ws;
    auto storage = ws.open();
    writeJsonPreset(ws.user() / "New" / "Deep" / "n.opf2", "Bo", {"Pad"});
    writeLegacyPreset(ws.user() / "New" / "old.opf", "Acid Line");

    // Declared after the storage, so it is destroyed first and the reference is released while the
    // storage still exists.
    IndexerRef indexer(storage->createFileIndexer(ws.user().string(), 0));
    // The path is relative to the root given at creation, and the flag tells whether it names a
    // folder. The result is the row's id, or -1 on failure.
    const int32_t id = indexer->indexFile("New/Deep/n.opf2", false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(indexer->indexFile("/New/Deep/n.opf2", false), id) << "a leading slash is accepted";
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 1);
    // Missing ancestors were created, uncounted until the recount.
    EXPECT_EQ(ws.number("SELECT parent_id FROM vst_dir_tree WHERE path='New/Deep';"),
              ws.number("SELECT id FROM vst_dir_tree WHERE path='New';"));
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='New';"), 0);

    const int32_t old = indexer->indexFile("New/old.opf", false);
    ASSERT_GT(old, id);
    // The older preset gets its tag from its name: "Acid Line" leads to Synth.
    EXPECT_EQ(ws.text("SELECT m.value FROM vst_metadata m JOIN vst_preset_metadata pm ON pm.metadata_id=m.id "
                      "WHERE pm.preset_id=" + std::to_string(old) + ";"),
              "Synth");
    EXPECT_EQ(indexer->indexFile("New", true), ws.number("SELECT id FROM vst_dir_tree WHERE path='New';"));
    // A path that leaves the root is refused.
    EXPECT_EQ(indexer->indexFile("../elsewhere.opf2", false), -1);
    EXPECT_EQ(indexer->guessTag("Big Bass"), "Bass");

    indexer->updateAllCounts();
    // A folder's count includes its subfolders: n in New/Deep and old in New make 2.
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='New';"), 2);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='' AND is_factory=0;"), 2);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE value='Pad';"), 1);
}

TEST(NewFileIndexer, KeepsItsConnectionWhileTheStorageRunsTransactions) {
    TestWorkspace ws;
    auto storage = ws.open();
    IndexerRef indexer(storage->createFileIndexer(ws.user().string(), 0));
    // A balanced pair leaves the count at the 1 it was created with, so the guard's forget is
    // still the last one.
    indexer->remember();
    indexer->forget();
    EXPECT_EQ(indexer.indexer->getNbReference(), 1);

    writeJsonPreset(ws.user() / "Out" / "a.opf2");
    // The scan and the transaction run while the indexer exists, and neither may be blocked by its
    // connection.
    ASSERT_TRUE(storage->reindex(true, true, "Out").isOk());
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    EXPECT_TRUE(storage->commit().isOk());

    // Written after the scan, so b can get its row from the indexer alone.
    writeJsonPreset(ws.user() / "Out" / "b.opf2");
    EXPECT_GT(indexer->indexFile("Out/b.opf2", false), 0);
    // The file the partial scan indexed is found, not doubled.
    EXPECT_EQ(indexer->indexFile("Out/a.opf2", false), ws.number("SELECT id FROM vst_preset WHERE name='a';"));
    indexer->updateCounts(false);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='Out';"), 2);
}

// A file that holds another preset than its row says (an older preset renamed inside)
// gets a new row in place of the old one, with the new name's tag.
TEST(NewFileIndexer, AFileThatNowHoldsAnotherPresetReplacesItsRow) {
    TestWorkspace ws;
    auto storage = ws.open();
    IndexerRef indexer(storage->createFileIndexer(ws.user().string(), 0));
    writeLegacyPreset(ws.user() / "old.opf", "Big Bass");
    const int32_t first = indexer->indexFile("old.opf", false);
    ASSERT_GT(first, 0);
    // The path stays the same and just the name stored inside changes, so a lookup by path alone
    // would wrongly return the first row.
    writeLegacyPreset(ws.user() / "old.opf", "Soft Pad");
    const int32_t second = indexer->indexFile("old.opf", false);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 1);
    // The query needs no filter because one preset is left; the link to the old Bass tag has to be
    // gone with the old row.
    EXPECT_EQ(ws.text("SELECT m.value FROM vst_metadata m JOIN vst_preset_metadata pm ON pm.metadata_id=m.id;"),
              "Pad");
}

TEST(NewFileIndexer, DoesNothingWithoutADatabase) {
    // This storage has no workspace set, so the indexer has no database to work with.
    MetadataStorage unbound;
    IndexerRef indexer(unbound.createFileIndexer("/nowhere", 0));
    EXPECT_EQ(indexer->indexFile("a.opf2", false), -1);
    // The same name gives "Bass" when a workspace is open, so guessing depends on the database
    // too.
    EXPECT_EQ(indexer->guessTag("Big Bass"), "");
    indexer->updateAllCounts();
}

} // namespace
} // namespace orvik::test
