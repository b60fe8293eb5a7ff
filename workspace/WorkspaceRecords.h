#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace orvik {

class Config;

// Plain records passed between the workspace database, the browser model and the
// browser's lists. Value types: copied member by member, no pointers into the database.

// One folder row as the folder queries return it. Which fields a query fills is
// the query's business; the others keep these defaults.
struct FolderRow {
    int32_t id = -1;
    int32_t type = 0; // 0 folder, 1 bank file
    int32_t depth = 0;
    std::string name; // a bank file keeps its ".obf"
    std::string path; // relative to the library root
    int32_t presetCount = 0;
    int32_t favPresetCount = 0;
    bool isExpandable = false;
    int32_t parentId = -1;
    bool isFactory = false;
};

// One row of the folder tree as the browser shows it.
struct FolderItem {
    bool pending = false;
    bool favouriteCounts = false;
    int32_t id = -1;
    bool expanded = false;
    bool isExpandable = false;
    bool isBank = false;
    bool isFactory = false;
    std::string name;
    std::string label;
    std::string path;
    int32_t depth = -1;
    int32_t commandMask = 0;
    int32_t presetCount = 0;
    int32_t favPresetCount = 0;

    // Folder command masks: what a factory folder, a user bank, the user library's
    // root and any other user folder allow.
    static constexpr int32_t kFactoryCommands = 36;
    static constexpr int32_t kBankCommands = 54;
    static constexpr int32_t kUserRootCommands = 101;
    static constexpr int32_t kUserFolderCommands = 119;

    static FolderItem fromRow(const FolderRow& row, bool favourites);
    // " (n)" with the favourite or the preset count; remembers which.
    std::string countText(bool favourites);

    // The folder on disk: its library's root, "/", its relative path, normalised; the
    // settings reload first when reloadSettings is set and the file is newer on disk.
    std::string absolutePath(Config& settings, bool reloadSettings) const;
    // Where a preset saved in this folder goes: the user library folder followed by the
    // folder's path (a bank file's own folder); a factory folder saves to the user
    // library's root.
    std::string saveFolderPath(Config& settings) const;
    // Marks the folder as waiting for generated presets, or not, and rebuilds its label
    // to match; nothing changes when the flag stays the same.
    void setPending(bool flag);
};

// The path without one leading and then one trailing "/" or "\" (the form relative
// folder paths are stored in).
std::string trimPathSeparators(const std::string& path);

// One row of a shown preset list.
struct TableItem {
    int32_t id = -1;
    std::string name;
    int32_t type = 0; // 0 JSON preset file, 1 older preset file, 2 bank entry
    bool selected = false;
    bool favourite = false;
    bool loaded = false;
    int32_t dirId = -1;
    bool factory = false;
};

// One preset as the listing queries return it.
struct PresetRow {
    int32_t id = -1;
    std::string name;
    int32_t type = 0;
    bool favourite = false;
    int32_t index = -1;
    bool factory = false;
    int32_t dirId = -1; // the folder a folder listing found it in; -1 from other queries

    // The listing order: bank entries by entry number; names numbered before their
    // first "." by that number, ahead of the others; the rest by lower-cased name.
    // Not a strict weak ordering when kinds mix: sort with a stable sort.
    bool operator<(const PresetRow& other) const;
};

// Sorts a listing in PresetRow's order, stably, exactly as std::list::sort with that
// order does, with each row's sort key worked out once instead of at every comparison.
void sortPresetRows(std::list<PresetRow>& rows);

// One entry of the history list.
struct HistoryItem {
    PresetRow row; // only the id is filled
    int32_t hid = -1;
    int32_t time = -1; // the stored local time read as if it were UTC, in seconds since 1970
    int32_t day = -1;
    int32_t month = -1;
    int32_t year = -1;
    std::string clock; // "HH:MM"
    int32_t dirId = -1;
    std::string name;
    std::string filename;
    bool favourite = false;
    int32_t type = -1;
    int32_t index = -1;
};

// One tag (type 0) or author (type 1) value.
struct MetadataValueItem {
    std::string value;
    int32_t id = -1;
    int32_t type = -1;
    int32_t count = 0;
    std::string label;

    // "  (n)": two blanks, unlike the folder tree's labels.
    static std::string countText(int32_t count);
};

// A folder holding presets that carry one value.
struct MetadataFolderItem {
    std::string name;
    int32_t metadataId = -1;
    int32_t dirId = -1;
    int32_t parentId = -1;
    std::string path;
    int32_t type = -1;
    int32_t count = 0;
    bool isFactory = false;
    std::string label;
    bool isExpandable = false;

    static std::string countText(int32_t count);
    void setName(const std::string& text);
};

// One row of the tags or authors tree, and the selection of either tab.
struct MetadataSelection {
    MetadataValueItem value;
    MetadataFolderItem folder;
    int32_t depth = 0;
    bool expanded = false;
    bool bank = false;
};

// The number inside a count label: "0" below 0, "9999+" above 9998.
std::string countNumberText(int32_t count);

} // namespace orvik
