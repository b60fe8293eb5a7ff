/*
 * Turns database rows into the items a list shows, with their labels, counts and command masks,
 * and puts preset rows in display order. The order exists twice: as PresetRow's operator< and,
 * with the name's number read beforehand, inside sortPresetRows. A change to one must be made in
 * the other as well.
 */
#include "workspace/WorkspaceRecords.h"

#include "core/Constants.h"
#include "core/StringUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <string_view>

namespace orvik {

// 9998 is the last count written out; 9999 already shows as "9999+".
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
    // sizeof counts the terminating zero, hence the - 1. This relies on bankFileExtension being an
    // array, not a pointer.
    if (endsWith(item.name, bankFileExtension))
        item.name.resize(item.name.size() - (sizeof(bankFileExtension) - 1));
    // Needs the counts set above, and also records in the item which of the two counts the label
    // shows.
    item.label = item.name + item.countText(favourites);
    item.path = row.path;
    // The factory test comes first, so a bank in the factory library gets the factory commands,
    // not the bank ones.
    if (item.isFactory)
        item.commandMask = kFactoryCommands;
    else if (item.isBank)
        item.commandMask = kBankCommands;
    else
        item.commandMask = item.depth == 0 ? kUserRootCommands : kUserFolderCommands;
    return item;
}

namespace {

// A name is numbered when some decimal digit comes before its first ".".
bool isNumbered(const std::string& name) {
    // "1. Pad" is numbered and "Pad 12" is not, having no dot. "Pad 2.1" is numbered too, though
    // leadingNumber gives 0 for it.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return false;
    for (std::size_t i = 0; i < dot; ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])))
            return true;
    return false;
}

// The leading integer before the first ".", read as a formatted stream reads an int:
// blanks skipped, an optional sign, 0 when no digit follows, clamped to the int range.
int32_t leadingNumber(const std::string& name) {
    const std::string_view text = std::string_view(name).substr(0, name.find('.'));
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return 0;
    // 64 bits leave room for one digit too many before the break. The limit is INT_MAX + 1 because
    // "-2147483648" is still a valid int.
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > int64_t(INT_MAX) + 1)
            break;
    }
    if (negative)
        return value > int64_t(INT_MAX) ? INT_MIN : static_cast<int32_t>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int32_t>(value);
}

// The casts to unsigned char matter: std::tolower is undefined for negative values other than EOF.
// When one name is the beginning of the other, the shorter comes first.
bool lowerCaseLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

// Numbered names come before the others and compare by value, so "2. Pad" precedes "10. Bass".
// Names with the same number count as equal, whatever text follows.
bool PresetRow::operator<(const PresetRow& other) const {
    // Bank entries are named "<entry + 1>. <name>" by the scan; their slot decides.
    if (type == 2 || other.type == 2)
        return index < other.index;
    const bool numbered = isNumbered(name);
    const bool otherNumbered = isNumbered(other.name);
    if (numbered && otherNumbered)
        return leadingNumber(name) < leadingNumber(other.name);
    if (numbered != otherNumbered)
        return numbered;
    return lowerCaseLess(name, other.name);
}

void sortPresetRows(std::list<PresetRow>& rows) {
    // The row's order with its parts read once: the same answers as operator<, so the
    // same merge sort gives the same result, mixed kinds included.
    struct Keyed {
        PresetRow row;
        bool numbered;
        int32_t number;
    };
    // std::tolower of every byte, looked up instead of called per character.
    std::array<unsigned char, 256> lower{};
    for (int c = 0; c < 256; ++c)
        lower[static_cast<std::size_t>(c)] = static_cast<unsigned char>(std::tolower(c));
    std::list<Keyed> keyed;
    for (PresetRow& row : rows) {
        // Both parts must be read before the row is moved into its keyed entry, which leaves its
        // name unspecified.
        const bool numbered = isNumbered(row.name);
        const int32_t number = numbered ? leadingNumber(row.name) : 0;
        keyed.push_back(Keyed{std::move(row), numbered, number});
    }
    // std::list::sort is stable, so rows that compare equal keep the order they came in.
    keyed.sort([&lower](const Keyed& a, const Keyed& b) {
        if (a.row.type == 2 || b.row.type == 2)
            return a.row.index < b.row.index;
        if (a.numbered && b.numbered)
            return a.number < b.number;
        if (a.numbered != b.numbered)
            return a.numbered;
        // As lowerCaseLess.
        const std::string& x = a.row.name;
        const std::string& y = b.row.name;
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char p = lower[static_cast<unsigned char>(x[i])];
            const unsigned char q = lower[static_cast<unsigned char>(y[i])];
            if (p != q)
                return p < q;
        }
        return x.size() < y.size();
    });
    // The rows go back into the list's own nodes; keyed holds exactly one entry for each, so out
    // cannot run past the end.
    auto out = rows.begin();
    for (Keyed& k : keyed)
        *out++ = std::move(k.row);
}

std::string FolderItem::countText(bool favourites) {
    favouriteCounts = favourites;
    return " (" + countNumberText(favourites ? favPresetCount : presetCount) + ")";
}

std::string MetadataValueItem::countText(int32_t count) { return "  (" + countNumberText(count) + ")"; }

std::string MetadataFolderItem::countText(int32_t count) { return "  (" + countNumberText(count) + ")"; }

// The label is built from the count as it is now, so set the count first and call this again after
// changing it.
void MetadataFolderItem::setName(const std::string& text) {
    name = text;
    label = name + countText(count);
}

} // namespace orvik
