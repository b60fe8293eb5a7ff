/*
 * Checks the four name validators, for creating and renaming presets and folders, against a fake
 * database and a real temporary folder. A validator asks its owner for the storage, the selected
 * folder and the library root; the fakes supply these and remember which folder was queried. The
 * cases run through runCases(), which compares both the verdict and the exact reason shown to the
 * user. Names are checked for form, for clashes in the database and for where they lead on disk.
 */
#include "editor/NameValidators.h"

#include "support/TestFolders.h"
#include "workspace/MetadataStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

namespace orvik {
namespace {

// The parameter is unsigned char because std::tolower is undefined for negative values, which
// bytes of non-ASCII characters can be as plain char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Names by folder id, compared without regard to case as the database does.
class FakeStorage : public MetadataStorage {
public:
    // An unknown folder id gets an empty set through operator[], so its names count as free. The
    // result is filled in even when a failure is returned, so a validator has to look at the
    // returned status first.
    StorageResult folderNameExists(int32_t parentId, std::string name, bool& exists) override {
        lastFolderParent = parentId;
        exists = folders[parentId].count(lower(name)) > 0;
        return failure;
    }
    StorageResult presetNameExists(int32_t folderId, std::string name, bool& exists) override {
        lastPresetFolder = folderId;
        exists = presets[folderId].count(lower(name)) > 0;
        return failure;
    }
    // A folder without an entry in parents is reported as top level, parent -1.
    StorageResult getFolder(int32_t id, FolderRow& out) override {
        out = FolderRow();
        out.id = id;
        out.parentId = parents.count(id) ? parents[id] : -1;
        return failure;
    }

    // Entries must be stored in lower case, since just the asked name is lowered: a stored "Mine"
    // would never match.
    std::map<int32_t, std::set<std::string>> folders;
    std::map<int32_t, std::set<std::string>> presets;
    std::map<int32_t, int32_t> parents;
    // One status shared by the three queries; setting it makes them fail together.
    StorageResult failure;
    // -100 is no folder id used here, so it shows that no query was made.
    int32_t lastFolderParent = -100;
    int32_t lastPresetFolder = -100;
};

class FakeOwner : public ValidatorOwner {
public:
    MetadataStorage* validatorStorage() override { return storage; }
    FolderItem validatorSelectedFolder() override { return folder; }
    std::string validatorLibraryRoot() override { return root; }

    MetadataStorage* storage = nullptr;
    FolderItem folder;
    std::string root;
};

class NameValidatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist on disk as well as in the fake database, because validators also
        // look at where a name would really end up.
        std::filesystem::create_directories(library.path() / "Mine");
        owner.storage = &storage;
        owner.root = library.path().string();
        owner.folder.id = 5;
        owner.folder.path = "Mine";
        // Folder 5, "Mine", lies in folder 1. Its child is "drums", and "pads" is its sibling,
        // which lets the rename cases tell the two levels apart.
        storage.parents[5] = 1;
        storage.folders[5] = {"drums"};
        storage.folders[1] = {"mine", "pads"};
        storage.presets[5] = {"warm pad"};
    }

    test::TempFolder library;
    FakeStorage storage;
    FakeOwner owner;
};

// The text is what the user typed, and previous is the name before editing, left empty for the
// create validators.
struct Case {
    const char* what;
    std::string text;
    std::string previous;
    bool accepted;
    std::string reason;
};

void runCases(ITextEditValidator& validator, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Starts with old text so that an accepted name must clear the reason and not merely leave
        // it alone.
        std::string reason = "stale";
        EXPECT_EQ(validator.validate(c.text, c.previous, reason, false), c.accepted) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

TEST(NameSeparators, SlashOrBackslashAnywhereRefuses) {
    for (const char* text : {"/", "a/b", "ab\\", "\\x"})
        EXPECT_FALSE(validateNameSeparators(text)) << text;
    for (const char* text : {"", "a-b c.d", "...", "  "})
        EXPECT_TRUE(validateNameSeparators(text)) << text;
}

TEST_F(NameValidatorsTest, PresetNames) {
    const std::string invalid = "Preset name contains invalid character";
    const std::string dots = "Preset name cannot be \".\" or \"..\"";
    CreatePresetValidator validator(&owner);
    // The limit counts bytes, not characters: nine euro signs take 9 x 3 = 27 bytes and are
    // refused, while 24 single-byte letters pass. The NUL case gives its length explicitly, since
    // a string built from the bare literal would end at "a". The clash message repeats the name as
    // typed, not as stored.
    runCases(validator, {
        {"empty", "", "", false, "Preset name should contain at least 1 character"},
        {"slash", "a/b", "", false, invalid},
        {"backslash", "a\\b", "", false, invalid},
        {"tab", "a\tb", "", false, invalid},
        {"line break", "a\nb", "", false, invalid},
        {"delete", "a\x7f", "", false, invalid},
        {"NUL", std::string("a\0b", 3), "", false, invalid},
        {"dot", ".", "", false, dots},
        {"two dots", "..", "", false, dots},
        {"three dots", "...", "", true, ""},
        {"spaces only", "   ", "", true, ""},
        {"24 bytes", std::string(24, 'x'), "", true, ""},
        {"25 bytes", std::string(25, 'x'), "", false, "Preset name is too long"},
        {"9 three-byte characters", "€€€€€€€€€", "", false, "Preset name is too long"},
        {"taken, other case", "WARM PAD", "", false, "Preset 'WARM PAD' is already exists"},
        {"free", "Cold Pad", "", true, ""},
    });
    EXPECT_EQ(storage.lastPresetFolder, 5);
}

TEST_F(NameValidatorsTest, FolderNames) {
    const std::string invalid = "Folder name contains invalid character";
    CreateFolderValidator validator(&owner);
    runCases(validator, {
        {"empty", "", "", false, "New folder name should contain at least 1 character"},
        {"slash", "x/y", "", false, invalid},
        {"backslash", "..\\up", "", false, invalid},
        {"escape", "a\x1b", "", false, invalid},
        {"two dots", "..", "", false, "Folder name cannot be \".\" or \"..\""},
        {"taken child, other case", "DRUMS", "", false, "Folder 'DRUMS' is already exists"},
        {"long name is fine", std::string(36, 'f'), "", true, ""},
        {"free", "Leads", "", true, ""},
    });
    // New folders go below the selected one.
    EXPECT_EQ(storage.lastFolderParent, 5);
}

TEST_F(NameValidatorsTest, RenamesAcceptTheUnchangedNameAndCheckTheRest) {
    RenamePresetValidator preset(&owner);
    // Only the exact old name skips the lookup. "warm pad" differs in case, so it is looked up
    // without regard to case and clashes with the preset's own row.
    runCases(preset, {
        {"unchanged, though taken", "Warm Pad", "Warm Pad", true, ""},
        {"other case finds itself", "warm pad", "Warm Pad", false, "Preset 'warm pad' is already exists"},
        {"changed to empty", "", "Warm Pad", false, "Preset name should contain at least 1 character"},
        {"changed", "Warm Pad 2", "Warm Pad", true, ""},
    });
    std::string reason;
    // The text differs from the previous name and holds a separator, so nothing but the flag can
    // make it pass.
    EXPECT_TRUE(preset.validate("a/b", "Warm Pad", reason, true)) << "the accept flag takes any text";
    EXPECT_EQ(reason, "");

    RenameFolderValidator folder(&owner);
    // Clashes are looked up in the parent, found through getFolder(): 5 leads to 1, where "pads"
    // is taken and "drums" is not.
    runCases(folder, {
        {"unchanged", "Mine", "Mine", true, ""},
        {"a sibling's name", "Pads", "Mine", false, "Folder 'Pads' is already exists"},
        // A child of the renamed folder is no clash: the folder keeps its children.
        {"a child's name", "Drums", "Mine", true, ""},
        {"dots", "..", "Mine", false, "Folder name cannot be \".\" or \"..\""},
    });
    EXPECT_EQ(storage.lastFolderParent, 1);
}

TEST_F(NameValidatorsTest, DatabaseFailureShowsItsMessage) {
    // "Fresh" is free in both folders, so the refusal can come from the failed query alone and
    // must carry the database's own words.
    storage.failure = StorageResult {5, "Workspace is locked by another Orvik. Please try later."};
    CreatePresetValidator preset(&owner);
    RenameFolderValidator folder(&owner);
    runCases(preset, {{"locked", "Fresh", "", false, storage.failure.message}});
    runCases(folder, {{"locked", "Fresh", "Mine", false, storage.failure.message}});
    // The same validator now reports the missing workspace, so the storage must be fetched from
    // the owner at each check and not kept from construction.
    owner.storage = nullptr;
    runCases(preset, {{"no workspace", "Fresh", "", false, "Workspace is not available"}});
}

TEST_F(NameValidatorsTest, NameInAFolderLinkedOutOfTheLibraryIsRefused) {
    test::TempFolder elsewhere;
    // The link itself lies inside the library and the name is harmless; the refusal has to come
    // from following the link to its target.
    std::filesystem::create_directory_symlink(elsewhere.path(), library.path() / "Linked");
    owner.folder.path = "Linked";
    CreatePresetValidator preset(&owner);
    CreateFolderValidator folder(&owner);
    runCases(preset, {{"preset", "Fresh", "", false, "Preset name leads outside the workspace folder"}});
    runCases(folder, {{"folder", "Fresh", "", false, "Folder name leads outside the workspace folder"}});
}

// Validators are deleted through the interface whatever their kind.
static_assert(std::has_virtual_destructor_v<ITextEditValidator>);

} // namespace
} // namespace orvik
