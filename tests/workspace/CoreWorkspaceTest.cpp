#include "WorkspaceFixture.h"

#include "core/Config.h"
#include "core/PluginBase.h"
#include "presets/PresetReference.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// A fresh instance opens the workspace of its settings, creates the database there and
// indexes the library at once; a second instance finds the index ready.
TEST(CoreWorkspace, InitialisationCreatesAndIndexesTheWorkspace) {
    ScopedKnownFolders folders;
    const fs::path library = folders.appData() / "Tolvar" / "Banks";
    writeJsonPreset(library / "Leads" / "Saw Lead.opf2", "Ines", {"Lead"});

    PluginBase core;
    core.init();
    MetadataStorage* storage = core.getMetadataStorage();
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(fs::exists(library / "workspace.db"));
    EXPECT_EQ(storage->getWorkspaceUuid().size(), 36u);

    std::list<FolderRow> roots;
    ASSERT_TRUE(storage->getChildFolders(roots, false, -1).isOk());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots.front().presetCount, 1);
    std::list<FolderRow> folders1;
    ASSERT_TRUE(storage->getChildFolders(folders1, false, roots.front().id).isOk());
    ASSERT_EQ(folders1.size(), 1u);
    EXPECT_EQ(folders1.front().name, "Leads");

    PluginBase second;
    second.init();
    EXPECT_EQ(second.getMetadataStorage()->getWorkspaceUuid(), storage->getWorkspaceUuid());
    EXPECT_FALSE(second.getMetadataStorage()->needsReindex());
}

} // namespace
} // namespace orvik::test
