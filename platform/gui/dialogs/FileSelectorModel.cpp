/*
 * Keeps a listing of one folder, split into sub-folders then files, and turns what the user
 * selects, types or double-clicks into an Outcome: paths to choose, a folder to enter, or a
 * problem text. setFolder fills the listing, and goUp and refresh go through it. accept,
 * chooseTyped and activate are const: they only report an Outcome, so entering the folder it names
 * is left to the caller. Row numbers index the current listing and lose their meaning once it is
 * reloaded.
 */
#include "platform/gui/dialogs/FileSelectorModel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace vstgui {

namespace {

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte characters pass
// unchanged.
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowerCase(std::string s) {
    for (char& c : s)
        c = lowerChar(c);
    return s;
}

// The text must be longer than the suffix, so a bare ".wav" does not end with ".wav". The size
// test comes first because it also keeps the subtraction from wrapping around.
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && lowerCase(text.substr(text.size() - suffix.size())) == lowerCase(suffix);
}

// Case-insensitive with runs of digits compared as numbers: "Preset 2" before "Preset 10".
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie]))
                ++ie;
            while (je < b.size() && digit(b[je]))
                ++je;
            // Leading zeros do not count; then the longer run is the larger number.
            std::size_t is = i, js = j;
            // Stops one short of the end, so "000" still leaves one "0" to compare.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            // With zeros gone, length decides without converting to an integer, so long runs
            // cannot overflow: "10" has two digits against one in "9" and sorts later.
            if (ie - is != je - js)
                return ie - is < je - js;
            if (const int c = a.compare(is, ie - is, b, js, je - js); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const char ca = lowerChar(a[i]), cb = lowerChar(b[j]);
        // Compared as unsigned, so that bytes above 0x7f sort after ASCII whether or not char is
        // signed.
        if (ca != cb)
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        ++i;
        ++j;
    }
    // One name is a prefix of the other here, and the shorter goes first: "Preset" before "Preset
    // 2".
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    return a < b; // the same but for case or zeros: a fixed order all the same
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

// Works on the text alone, without following links: "/a/b/../c/" becomes "/a/c". Trailing slashes
// go so that paths can be compared as strings, but the root "/" stays.
std::string normal(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

FileSelectorModel::FileSelectorModel(Mode mode, bool multiple) : mode_(mode), multiple_(multiple) {}

void FileSelectorModel::setTypes(std::vector<CFileExtension> types, int32_t selected) {
    // An extension is part of a name: one with a separator or a control character would
    // move a saved file elsewhere, so such a type is not offered.
    auto unusable = [](const CFileExtension& t) {
        return std::any_of(t.getExtension().begin(), t.getExtension().end(), [](char c) {
            return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
    };
    // Runs from the back so that erasing leaves the indexes still to be visited valid. The
    // selection moves with its type: with the second of three types dropped, selected 2 becomes 1.
    for (std::size_t i = types.size(); i-- > 0;)
        if (unusable(types[i])) {
            types.erase(types.begin() + std::ptrdiff_t(i));
            if (selected > int32_t(i))
                --selected;
        }
    types_ = std::move(types);
    // -1 stands for no types at all, which the matching functions read as "accept every name".
    selectedType_ = types_.empty() ? -1 : std::clamp<int32_t>(selected, 0, int32_t(types_.size()) - 1);
}

void FileSelectorModel::selectType(int32_t index) {
    if (index < 0 || index >= int32_t(types_.size()) || index == selectedType_)
        return;
    selectedType_ = index;
    refresh();
}

// The dot is part of the comparison: for "wav", "Mix.WAV" matches and "mixwav" does not.
bool FileSelectorModel::matchesType(const std::string& name) const {
    if (selectedType_ < 0 || !types_[size_t(selectedType_)].hasExtension())
        return true;
    return endsWithNoCase(name, "." + types_[size_t(selectedType_)].getExtension());
}

std::string FileSelectorModel::withTypeExtension(const std::string& name) const {
    if (selectedType_ < 0 || !types_[size_t(selectedType_)].hasExtension() || matchesType(name))
        return name;
    return name + "." + types_[size_t(selectedType_)].getExtension();
}

bool FileSelectorModel::setFolder(const std::string& path) {
    if (path.empty())
        return false;
    const fs::path dir = fs::path(path);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return false;
    // Members are replaced only after this has succeeded, so a failed call keeps the old folder
    // and its entries.
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return false;
    std::vector<Entry> folders, files;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // Separate from ec, which the loop tests: one entry that cannot be examined must not end
        // the listing.
        std::error_code e;
        if (it->is_directory(e)) {
            folders.push_back({name, true, 0});
        } else if (mode_ != Mode::kFolder && it->is_regular_file(e) && matchesType(name)) {
            const auto size = it->file_size(e);
            // A file whose size cannot be read is still listed, with size 0.
            files.push_back({name, false, e ? 0 : size});
        }
    }
    auto byName = [](const Entry& a, const Entry& b) { return naturalLess(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    entries_ = std::move(folders);
    folder_ = normal(fs::absolute(dir, ec));
    return true;
}

bool FileSelectorModel::goUp() {
    const fs::path parent = fs::path(folder_).parent_path();
    // The parent of "/" is "/" itself, which is how the top is recognised.
    if (parent.empty() || normal(parent) == folder_)
        return false;
    return setFolder(parent.string());
}

void FileSelectorModel::refresh() {
    if (!folder_.empty())
        setFolder(folder_);
}

std::string FileSelectorModel::pathOf(int32_t row) const {
    if (row < 0 || row >= int32_t(entries_.size()))
        return {};
    return normal(fs::path(folder_) / fs::path(entries_[size_t(row)].name));
}

std::string FileSelectorModel::resolve(const std::string& typed) const {
    if (typed.empty())
        return folder_;
    if (typed[0] == '/')
        return normal(fs::path(typed));
    if (typed == "~" || typed.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        // Without HOME, "~" falls through and is taken as an ordinary name in the current folder,
        // as "~name" is.
        if (home && *home)
            return normal(fs::path(home) / fs::path(typed.size() > 2 ? typed.substr(2) : std::string()));
    }
    return normal(fs::path(folder_) / fs::path(typed));
}

FileSelectorModel::Outcome FileSelectorModel::chooseTyped(const std::string& typed) const {
    Outcome out;
    std::string path = resolve(typed);
    // Folders are tested first in each mode, so typing a folder's name while opening or saving
    // navigates into it.
    if (isFolder(path)) {
        if (mode_ == Mode::kFolder) {
            out.kind = Outcome::kChoose;
            out.paths = {path};
        } else {
            out.kind = Outcome::kEnterFolder;
            out.folder = path;
        }
        return out;
    }
    const std::string parent = normal(fs::path(path).parent_path());
    switch (mode_) {
        case Mode::kFolder:
            out.problem = "There is no folder \"" + typed + "\".";
            return out;
        case Mode::kOpen:
            if (!isFile(path)) {
                out.problem = "There is no file \"" + typed + "\".";
                return out;
            }
            out.kind = Outcome::kChoose;
            out.paths = {path};
            return out;
        case Mode::kSave:
            if (!isFolder(parent)) {
                out.problem = "There is no folder \"" + parent + "\".";
                return out;
            }
            // The extension is added before the checks below, so they look at the final name:
            // "take" with type "wav" is tested as "take.wav", which may itself be a folder or an
            // existing file.
            path = withTypeExtension(path);
            if (isFolder(path)) {
                out.kind = Outcome::kEnterFolder;
                out.folder = path;
                return out;
            }
            out.kind = Outcome::kChoose;
            out.paths = {path};
            std::error_code ec;
            out.replacesExisting = fs::exists(fs::path(path), ec);
            return out;
    }
    return out;
}

FileSelectorModel::Outcome FileSelectorModel::accept(const std::vector<int32_t>& selectedRows,
                                                     const std::string& typedName) const {
    std::vector<int32_t> rows;
    for (int32_t r : selectedRows)
        if (r >= 0 && r < int32_t(entries_.size()))
            rows.push_back(r);
    const bool oneRow = rows.size() == 1;
    // Outside save mode, a name equal to the single selected row adds nothing, so the row is used.
    // With "a.wav" selected, changing the field to "b.wav" makes the typed name win. When saving,
    // any typed name wins.
    const bool typedWins =
        !typedName.empty() && (mode_ == Mode::kSave || !oneRow || entries_[size_t(rows[0])].name != typedName);
    if (typedWins)
        return chooseTyped(typedName);

    Outcome out;
    if (mode_ == Mode::kFolder) {
        out.kind = Outcome::kChoose;
        // Without exactly one selected row, the folder being shown is the choice.
        out.paths = {oneRow ? pathOf(rows[0]) : folder_};
        return out;
    }
    if (mode_ == Mode::kOpen) {
        // Folders in a mixed selection are skipped, and without multiple choice only the first
        // file is taken.
        for (int32_t r : rows)
            if (!entries_[size_t(r)].isFolder && (out.paths.empty() || allowsMultiple()))
                out.paths.push_back(pathOf(r));
        if (!out.paths.empty()) {
            out.kind = Outcome::kChoose;
            return out;
        }
    }
    // Reached when no file was chosen. Several folders, or a file row while saving with an empty
    // name, leave the Outcome as constructed.
    if (oneRow && entries_[size_t(rows[0])].isFolder) {
        out.kind = Outcome::kEnterFolder;
        out.folder = pathOf(rows[0]);
    }
    return out;
}

FileSelectorModel::Outcome FileSelectorModel::activate(int32_t row) const {
    Outcome out;
    if (row < 0 || row >= int32_t(entries_.size()))
        return out;
    if (entries_[size_t(row)].isFolder) {
        out.kind = Outcome::kEnterFolder;
        out.folder = pathOf(row);
    } else if (mode_ != Mode::kFolder) {
        out.kind = Outcome::kChoose;
        out.paths = {pathOf(row)};
        // The row is a listed file, so saving to it counts as replacing without asking the disk
        // again.
        out.replacesExisting = mode_ == Mode::kSave;
    }
    return out;
}

} // namespace vstgui
