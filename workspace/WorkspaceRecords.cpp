#include "workspace/WorkspaceRecords.h"

#include "core/Constants.h"
#include "core/StringUtils.h"

namespace orvik {

std::string countNumberText(int32_t count) {
    if (count < 0)
        return "0";
    if (count > 9998)
        return "9999+";
    return std::to_string(count);
}

FolderItem FolderItem::fromRow(const FolderRow& row, bool favourites) {
    FolderItem item;
    item.presetCount = row.presetCount;
    item.favPresetCount = row.favPresetCount;
    item.id = row.id;
    item.depth = row.depth;
    item.isFactory = row.isFactory;
    item.isExpandable = row.isExpandable;
    item.isBank = row.type == 1;
    item.name = row.name;
    if (endsWith(item.name, bankFileExtension))
        item.name.resize(item.name.size() - (sizeof(bankFileExtension) - 1));
    item.label = item.name + item.countText(favourites);
    item.path = row.path;
    if (item.isFactory)
        item.commandMask = kFactoryCommands;
    else if (item.isBank)
        item.commandMask = kBankCommands;
    else
        item.commandMask = item.depth == 0 ? kUserRootCommands : kUserFolderCommands;
    return item;
}

std::string FolderItem::countText(bool favourites) {
    favouriteCounts = favourites;
    return " (" + countNumberText(favourites ? favPresetCount : presetCount) + ")";
}

std::string MetadataValueItem::countText(int32_t count) { return "  (" + countNumberText(count) + ")"; }

std::string MetadataFolderItem::countText(int32_t count) { return "  (" + countNumberText(count) + ")"; }

void MetadataFolderItem::setName(const std::string& text) {
    name = text;
    label = name + countText(count);
}

} // namespace orvik
