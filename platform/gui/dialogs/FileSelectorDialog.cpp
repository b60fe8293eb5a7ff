/*
 * Shows a file system model as a dialog with places, a file list, a name field and a type
 * drop-down. The delegates read rows straight from model_, so a change of folder or type has to be
 * followed by reloadList. Double clicks and the OK button ask the model what to do, and act
 * carries out its answer: enter a folder, choose paths or show a problem. A choice ends in finish,
 * after a question when a save would replace a file. Views exist only after buildPanel, and
 * several methods therefore test their pointers first.
 */
#include "platform/gui/dialogs/FileSelectorDialog.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/TextLayout.h"
#include "platform/gui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace vstgui {

namespace {

// Layout at 100 %.
constexpr CCoord kSelectorWidth = 560;
constexpr CCoord kHeight = 408;
constexpr CCoord kSelectorTitleHeight = 26;
constexpr CCoord kRowHeight = 20;
constexpr CCoord kSizeColumn = 76;
constexpr CCoord kScrollbar = 9;
// The rectangles are in panel coordinates at 100 % and pass through scaled when the views are
// made. Left and right margins are 12, so the rows end at 548 of 560. panelPlaced relies on the
// rows from the status line down starting below the bottom of the lists, at 318.
const CRect kUpRect(12, 34, 40, 58);
const CRect kPathRect(46, 34, 548, 58);
const CRect kPlacesRect(12, 66, 132, 318);
const CRect kListRect(140, 66, 548, 318);
const CRect kStatusRect(140, 320, 548, 338);
const CRect kNameLabelRect(12, 344, 70, 366);
const CRect kNameRect(74, 344, 340, 366);
const CRect kTypeRect(348, 344, 548, 366);
const CRect kCancelRect(380, 374, 460, 400);
const CRect kOkRect(468, 374, 548, 400);

// A name as it can be shown: well-formed UTF-8 without control characters (a file name
// may hold line feeds or escape sequences; they are shown, never acted on).
std::string shownName(const std::string& name) {
    std::string s = utf8::sanitize(name);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return s;
}

bool hasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string sizeText(std::uintmax_t bytes) {
    const char* units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    char buffer[32];
    if (unit == 0)
        std::snprintf(buffer, sizeof buffer, "%ju %s", bytes, bytes == 1 ? "byte" : "bytes");
    else
        std::snprintf(buffer, sizeof buffer, value < 10 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return buffer;
}

// Returns an empty string when HOME is unset, empty or not a directory, which callers take as
// having no home folder. The error code overload keeps a failing lookup from throwing.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    return home && *home && fs::is_directory(fs::path(home), ec) ? std::string(home) : std::string();
}

// A folder or a page, drawn in the row's left square.
void drawEntryIcon(CDrawContext* c, const CRect& square, bool folder, double zoom) {
    CRect r = square;
    r.inset(square.getWidth() * 0.2, square.getHeight() * 0.25);
    c->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
    c->setLineWidth(zoom);
    if (folder) {
        const CCoord tab = r.getHeight() * 0.25;
        c->setFillColor(CColor(dialogcolors::kAccent.red, dialogcolors::kAccent.green, dialogcolors::kAccent.blue, 150));
        c->drawPolygon({{r.left, r.top},
                        {r.left + r.getWidth() * 0.4, r.top},
                        {r.left + r.getWidth() * 0.5, r.top + tab},
                        {r.right, r.top + tab},
                        {r.right, r.bottom},
                        {r.left, r.bottom}},
                       kDrawFilled);
    } else {
        // The negative vertical inset makes the page taller than the folder. In a square of 20 the
        // shared area is 12 by 10, and the page becomes 9.12 by 12.
        r.inset(r.getWidth() * 0.12, -r.getHeight() * 0.1);
        const CCoord fold = r.getWidth() * 0.35;
        c->setFrameColor(dialogcolors::kDimText);
        c->drawPolygon({{r.left, r.top},
                        {r.right - fold, r.top},
                        {r.right, r.top + fold},
                        {r.right, r.bottom},
                        {r.left, r.bottom},
                        {r.left, r.top}},
                       kDrawStroked);
    }
}

// The file type button: its title and a small triangle that says it opens a list.
class TypeButton : public CTextButton {
public:
    using CTextButton::CTextButton;
    void draw(CDrawContext* c) override {
        const CRect r = getViewSize();
        const CCoord h = r.getHeight();
        // The base class fills the whole button, so the triangle has to be drawn after it. It lies
        // inside the square at the right end that buildPanel keeps free with setTitleRightInset.
        CTextButton::draw(c);
        const CCoord cx = r.right - h * 0.55, cy = r.getCenter().y + h * 0.05, s = h * 0.16;
        c->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
        c->setFillColor(isHighlighted() ? getTextColorHighlighted() : getTextColor());
        c->drawPolygon({{cx - s, cy - s * 0.6}, {cx + s, cy - s * 0.6}, {cx, cy + s * 0.7}}, kDrawFilled);
        setDirty(false);
    }
};

} // namespace

// What the dialog's lists share: rows of the dialog's height without lines between
// them, the selection drawn as a band, text in the dialog's font.
class DialogListDelegate : public IDataBrowserDelegate {
public:
    // The pointer is not counted: the dialog owns its delegates, and a counted reference back
    // would keep both alive for good.
    explicit DialogListDelegate(FileSelectorDialog* dialog) : dialog_(dialog) {}

    // showTypeList computes the same rounded height to size the drop-down, so the two must stay in
    // step. At zoom 1.5 a row is 30 high.
    CCoord dbGetRowHeight(CDataBrowser*) override { return std::round(kRowHeight * dialog_->getZoom()); }
    bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser*) override {
        width = 0;
        color = kTransparentCColor;
        return true;
    }

protected:
    void drawRowBack(CDrawContext* c, const CRect& size, int32_t flags) {
        // Rows that are not selected paint nothing here and show the background of the list.
        if (!(flags & kRowSelected))
            return;
        c->setDrawMode(kAliasing);
        c->setFillColor(dialogcolors::kSelection);
        c->drawRect(size, kDrawFilled);
    }
    void drawText(CDrawContext* c, const CRect& rect, const std::string& text, const CColor& color,
                  CHoriTxtAlign align = kLeftText) {
        c->setFont(dialog_->font(12));
        c->setFontColor(color);
        c->drawString(text::truncate(c->getFont(), text, rect.getWidth(), text::Truncate::kTail), rect, align);
    }

    FileSelectorDialog* dialog_;
};

// The rows of the folder shown: icon and name, then the size of files.
class FileListDelegate : public DialogListDelegate {
public:
    using DialogListDelegate::DialogListDelegate;

    int32_t dbGetNumRows(CDataBrowser*) override { return int32_t(dialog_->model_.entries().size()); }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 2; }
    // The name column takes what the size column and the scrollbar leave. At 100 % the list is 408
    // wide, so it gets 408 - 76 - 9 - 2 = 321; it does not fall below 40.
    CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) override {
        const double z = dialog_->getZoom();
        const CCoord size = std::round(kSizeColumn * z);
        if (index == 1)
            return size;
        return std::max<CCoord>(40, browser->getWidth() - size - std::round(kScrollbar * z) - 2);
    }
    bool dbGetScrollbarScrollerColor(CColor& color, CDataBrowser*) override {
        color = dialogcolors::kDimText;
        return true;
    }

    void dbDrawCell(CDrawContext* c, const CRect& size, int32_t row, int32_t column, int32_t flags,
                    CDataBrowser*) override {
        const auto& entries = dialog_->model_.entries();
        if (row < 0 || row >= int32_t(entries.size()))
            return;
        const auto& e = entries[size_t(row)];
        const double z = dialog_->getZoom();
        drawRowBack(c, size, flags);
        if (column == 0) {
            // The icon takes a square as wide as the row is high, and the name starts just right
            // of it.
            const CRect square(size.left, size.top, size.left + size.getHeight(), size.bottom);
            drawEntryIcon(c, square, e.isFolder, z);
            CRect text = size;
            text.left = square.right + 2 * z;
            text.right -= 4 * z;
            drawText(c, text, shownName(e.name), dialogcolors::kText);
        } else if (!e.isFolder) {
            CRect text = size;
            text.right -= 8 * z;
            drawText(c, text, sizeText(e.size), dialogcolors::kDimText, kRightText);
        }
    }

    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState& buttons, int32_t row, int32_t,
                                    CDataBrowser* browser) override {
        if (!buttons.isLeftButton() || !buttons.isDoubleClick())
            return kMouseEventNotHandled; // the browser selects
        // Selects the row before activating it, since activation may enter a folder and replace
        // the rows that the index refers to.
        browser->setSelectedRow(row);
        dialog_->activateRow(row);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    void dbSelectionChanged(CDataBrowser*) override { dialog_->selectionChanged(); }

    int32_t dbOnKeyDown(const VstKeyCode& key, CDataBrowser* browser) override {
        if (key.virt == VKEY_BACK && key.modifier == 0) {
            dialog_->goUp();
            return 1;
        }
        // A letter jumps to the next entry that starts with it.
        if (key.virt == 0 && key.character > 32 && key.character < 127 && (key.modifier & ~MODIFIER_SHIFT) == 0) {
            const auto& entries = dialog_->model_.entries();
            const int32_t n = int32_t(entries.size());
            // Only ASCII letters are folded, which is enough because the key is limited to
            // printable ASCII above.
            const auto lowerOf = [](int32_t ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
            for (int32_t i = 1; i <= n; ++i) {
                // With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3, so the current row is
                // tried last. Without a selection the clamp to -1 makes row 0 the first. An empty
                // list skips the loop and never divides by zero.
                const int32_t row = (std::max(browser->getSelectedRow(), int32_t(-1)) + i) % n;
                const std::string& name = entries[size_t(row)].name;
                if (!name.empty() && lowerOf(static_cast<unsigned char>(name[0])) == lowerOf(key.character)) {
                    browser->setSelectedRow(row, true);
                    break;
                }
            }
            // The key counts as handled even when no entry matches.
            return 1;
        }
        return -1;
    }
};

// The places on the left: the start folder, home and the file system.
class PlacesDelegate : public DialogListDelegate {
public:
    // The label holds the raw name and is made displayable when drawn; the path is what openFolder
    // receives.
    struct Place {
        std::string label;
        std::string path;
    };

    using DialogListDelegate::DialogListDelegate;

    std::vector<Place> places;

    int32_t dbGetNumRows(CDataBrowser*) override { return int32_t(places.size()); }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 1; }
    CCoord dbGetCurrentColumnWidth(int32_t, CDataBrowser* browser) override { return browser->getWidth(); }
    void dbDrawCell(CDrawContext* c, const CRect& size, int32_t row, int32_t, int32_t flags,
                    CDataBrowser*) override {
        if (row < 0 || row >= int32_t(places.size()))
            return;
        const double z = dialog_->getZoom();
        drawRowBack(c, size, flags);
        if (flags & kRowSelected) {
            // The accent strip at the left edge is drawn over the selection band, so it has to
            // follow drawRowBack.
            c->setFillColor(dialogcolors::kAccent);
            c->drawRect(CRect(size.left, size.top, size.left + 2 * z, size.bottom), kDrawFilled);
        }
        CRect text = size;
        text.inset(8 * z, 0);
        drawText(c, text, shownName(places[size_t(row)].label), dialogcolors::kText);
    }
    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState& buttons, int32_t row, int32_t,
                                    CDataBrowser*) override {
        if (!buttons.isLeftButton() || row < 0 || row >= int32_t(places.size()))
            return kMouseEventNotHandled;
        // A single click opens the place. The selected row is not set here: reloadList finds it by
        // comparing paths, so a folder that cannot be read leaves the selection as it was.
        dialog_->openFolder(places[size_t(row)].path);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    int32_t dbOnKeyDown(const VstKeyCode& key, CDataBrowser* browser) override {
        if ((key.virt == VKEY_RETURN || key.virt == VKEY_ENTER) && browser->getSelectedRow() >= 0) {
            dialog_->openFolder(places[size_t(browser->getSelectedRow())].path);
            return 1;
        }
        return -1;
    }
};

// The open drop-down of file types.
class TypeListDelegate : public DialogListDelegate {
public:
    using DialogListDelegate::DialogListDelegate;

    int32_t dbGetNumRows(CDataBrowser*) override { return int32_t(dialog_->model_.types().size()); }
    int32_t dbGetNumColumns(CDataBrowser*) override { return 1; }
    CCoord dbGetCurrentColumnWidth(int32_t, CDataBrowser* browser) override { return browser->getWidth() - 2; }
    void dbDrawCell(CDrawContext* c, const CRect& size, int32_t row, int32_t, int32_t flags,
                    CDataBrowser*) override {
        drawRowBack(c, size, flags);
        CRect text = size;
        text.inset(8 * dialog_->getZoom(), 0);
        drawText(c, text, dialog_->typeTitle(row), dialogcolors::kText);
    }
    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState& buttons, int32_t row, int32_t,
                                    CDataBrowser*) override {
        if (!buttons.isLeftButton())
            return kMouseEventNotHandled;
        // The row is passed on unchecked; chooseType closes the list and ignores an index outside
        // the types.
        dialog_->chooseType(row);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    int32_t dbOnKeyDown(const VstKeyCode& key, CDataBrowser* browser) override {
        if (key.virt == VKEY_RETURN || key.virt == VKEY_ENTER) {
            dialog_->chooseType(browser->getSelectedRow());
            return 1;
        }
        if (key.virt == VKEY_ESCAPE) {
            dialog_->showTypeList(false);
            return 1;
        }
        return -1;
    }
};

// model_ is initialised from options_, so options_ must be declared before it in the class. No
// views are made here, because the zoom may not be known until the dialog is shown.
FileSelectorDialog::FileSelectorDialog(Options options, double zoom)
    : CModalDialog(CPoint(kSelectorWidth, kHeight), zoom), options_(std::move(options)),
      model_(options_.mode, options_.multiple) {
    model_.setTypes(options_.types, options_.selectedType);
    listDelegate_ = std::make_unique<FileListDelegate>(this);
    placesDelegate_ = std::make_unique<PlacesDelegate>(this);
    typeDelegate_ = std::make_unique<TypeListDelegate>(this);
}

FileSelectorDialog::~FileSelectorDialog() = default;

void FileSelectorDialog::beforeDelete() {
    // The lists go before their delegates.
    CModalDialog::beforeDelete();
    // The views went with the base class call. Cleared pointers make the tests in accept,
    // reloadList, selectionChanged and showTypeList return early.
    list_ = places_ = typeList_ = nullptr;
}

// One string for the whole process, shared by all file dialogs. finish writes it, so a cancelled
// dialog does not change it, and buildPanel uses it when no start folder works.
std::string& FileSelectorDialog::lastFolder() {
    static std::string folder;
    return folder;
}

// Turns a suggested name into a single path component. "../a/b.wav " becomes ".._a_b.wav " after
// the replacements and then "_a_b.wav". A name made of dots and spaces alone gives an empty
// string.
std::string FileSelectorDialog::safeFileName(const std::string& name) {
    std::string s = utf8::sanitize(name);
    for (char& c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    // No hidden files, no "." or ".." and no blanks around the name.
    const auto first = s.find_first_not_of(". ");
    if (first == std::string::npos)
        return {};
    s.erase(0, first);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A description "Wave" with extension "wav" gives "Wave (*.wav)"; without a description it is
// "*.wav", and without an extension the pattern is "*". An index outside the list, such as -1 for
// no types, gives "All files".
std::string FileSelectorDialog::typeTitle(int32_t index) const {
    const auto& types = model_.types();
    if (index < 0 || index >= int32_t(types.size()))
        return "All files";
    const CFileExtension& t = types[size_t(index)];
    const std::string pattern = t.hasExtension() ? "*." + t.getExtension() : "*";
    const std::string description = shownName(t.getDescription());
    return description.empty() ? pattern : description + " (" + pattern + ")";
}

std::string FileSelectorDialog::getStatusText() const { return status_ ? status_->getText() : std::string(); }

void FileSelectorDialog::setStatus(const std::string& text) {
    if (status_)
        status_->setText(text);
}

// Creates the views, fills the places and opens the first folder. The order of adding is also the
// drawing order, so the type drop-down has to come last.
void FileSelectorDialog::buildPanel() {
    const double z = getZoom();
    const bool folderMode = options_.mode == FileSelectorModel::Mode::kFolder;
    std::string title = options_.title;
    if (title.empty())
        title = folderMode ? "Select a folder"
                           : options_.mode == FileSelectorModel::Mode::kSave ? "Save file" : "Open file";
    titleLabel_ = addTitleBar(shownName(title), kSelectorWidth, kSelectorTitleHeight);

    upButton_ = addButton(kUpRect, "\xE2\x86\x91", kTagUp); // an upward arrow
    upButton_->setFont(font(14, kBoldFace));

    path_ = addLabel(kPathRect, "", kLeftText);
    path_->setTransparency(false);
    path_->setBackColor(dialogcolors::kField);
    path_->setFrameColor(dialogcolors::kPanelFrame);
    path_->setTextInset(CPoint(8 * z, 0));
    // Long paths lose their beginning, so the innermost folder stays readable.
    path_->setTextTruncateMode(text::Truncate::kHead);

    // The panel takes over the browser, while the delegate stays with the dialog. A bar is styled
    // only if the browser has one.
    auto makeList = [&](const CRect& r, IDataBrowserDelegate* delegate, int32_t style) {
        auto* b = new CDataBrowser(scaled(r), delegate,
                                   style | CScrollView::kVerticalScrollbar | CScrollView::kAutoHideScrollbars,
                                   std::round(kScrollbar * z));
        b->setBackgroundColor(dialogcolors::kField);
        b->setFrameColor(dialogcolors::kPanelFrame);
        if (CScrollbar* bar = b->getVerticalScrollbar()) {
            bar->setBackgroundColor(dialogcolors::kField);
            bar->setFrameColor(kTransparentCColor);
            bar->setScrollerColor(dialogcolors::kDimText);
        }
        panel_->addView(b);
        return b;
    };
    places_ = makeList(kPlacesRect, placesDelegate_.get(), 0);
    list_ = makeList(kListRect, listDelegate_.get(), model_.allowsMultiple() ? CDataBrowser::kMultiSelectionStyle : 0);

    status_ = addLabel(kStatusRect, "", kLeftText, 11);
    status_->setFontColor(dialogcolors::kWarning);
    status_->setTextInset(CPoint(2 * z, 0));
    status_->setTextTruncateMode(text::Truncate::kTail);

    nameLabel_ = addLabel(kNameLabelRect, folderMode ? "Folder:" : "Name:", kLeftText);
    name_ = new CTextEdit(scaled(kNameRect), this, kTagName);
    name_->setFont(font(12));
    name_->setFontColor(kWhiteCColor);
    name_->setBackColor(dialogcolors::kField);
    name_->setFrameColor(dialogcolors::kPanelFrame);
    name_->setHoriAlign(kLeftText);
    name_->setTextInset(CPoint(6 * z, 0));
    name_->setSelectionColor(dialogcolors::kSelection);
    name_->setMaxChars(1024);
    // The suggested name is reduced to a plain file name here. Other modes start empty and show a
    // hint instead.
    if (options_.mode == FileSelectorModel::Mode::kSave)
        name_->setText(safeFileName(options_.defaultName));
    else
        name_->setPlaceholderString(folderMode ? "a folder name or path" : "a file name or path");
    panel_->addView(name_);

    typeButton_ = new TypeButton(scaled(kTypeRect), this, kTagType);
    styleButton(typeButton_);
    typeButton_->setTextAlignment(kLeftText);
    typeButton_->setTitleRightInset(std::round(kTypeRect.getHeight() * z));
    typeButton_->setTitle(typeTitle(model_.selectedType()));
    panel_->addView(typeButton_);
    typeButton_->setVisible(!folderMode && !model_.types().empty());
    // Without a type button the name field takes over its space and reaches from 74 to 548 instead
    // of 340. The mouse area must follow the view size, or the added part would not react to
    // clicks.
    if (folderMode || model_.types().empty()) {
        CRect wide = name_->getViewSize();
        wide.right = scaled(kTypeRect).right;
        name_->setViewSize(wide, false);
        name_->setMouseableArea(wide);
    }

    cancelButton_ = addButton(kCancelRect, "Cancel", kTagCancel);
    okButton_ = addButton(kOkRect, folderMode ? "Choose" : options_.mode == FileSelectorModel::Mode::kSave ? "Save"
                                                                                                           : "Open",
                          kTagOk);
    markDefaultButton(okButton_);

    // The type drop-down lies above everything else while open.
    typeList_ = new CDataBrowser(CRect(), typeDelegate_.get(),
                                 CScrollView::kVerticalScrollbar | CScrollView::kAutoHideScrollbars,
                                 std::round(kScrollbar * z));
    typeList_->setBackgroundColor(dialogcolors::kTitleBar);
    typeList_->setFrameColor(dialogcolors::kAccent);
    typeList_->setVisible(false);
    panel_->addView(typeList_);

    auto& places = placesDelegate_->places;
    std::error_code ec;
    if (!options_.startFolder.empty() && fs::is_directory(fs::path(options_.startFolder), ec)) {
        // A trailing separator leaves the file name part empty, so the label then comes from the
        // parent path: "/data/presets/" gives "presets". The root has no name either way and is
        // labelled "Start".
        std::string label = fs::path(options_.startFolder).lexically_normal().filename().string();
        if (label.empty())
            label = fs::path(options_.startFolder).lexically_normal().parent_path().filename().string();
        places.push_back({label.empty() ? "Start" : label, options_.startFolder});
    }
    if (const std::string home = homeFolder(); !home.empty())
        places.push_back({"Home", home});
    places.push_back({"File system", "/"});

    std::string start = options_.startFolder;
    // Tries the given folder, the last one used, home and finally the root, stopping at the first
    // that the model accepts. An empty string is skipped without asking the model.
    if (start.empty() || !model_.setFolder(start))
        if (start = lastFolder(); start.empty() || !model_.setFolder(start))
            if (start = homeFolder(); start.empty() || !model_.setFolder(start))
                model_.setFolder("/");
    // Comes last because it fills the path, list, places and status views made above.
    reloadList();
}

void FileSelectorDialog::panelPlaced() {
    showTypeList(false);
    // A window lower than the dialog takes the room from the lists: the rows below them
    // move up so the name field and the buttons stay inside.
    const CCoord deficit = std::max<CCoord>(0, std::round(kHeight * getZoom()) - panel_->getHeight());
    // Only the difference from the last placement is applied, since the views have already moved
    // by shrunk_. If the panel then grows to 350, the deficit is 58 and dy is -50, which gives 50
    // pixels back to the lists.
    const CCoord dy = deficit - shrunk_;
    if (dy == 0)
        return;
    shrunk_ = deficit;
    // Read before the loop, because the loop changes the bottom of the list itself and the views
    // after it are compared with the old edge.
    const CCoord listsBottom = list_->getViewSize().bottom;
    for (uint32_t i = 0; i < panel_->getNbViews(); ++i) {
        CView* v = panel_->getView(i);
        CRect r = v->getViewSize();
        if (v == list_ || v == places_)
            r.bottom -= dy;
        else if (r.top >= listsBottom)
            r.offset(0, -dy);
        else
            continue;
        v->setViewSize(r, false);
        v->setMouseableArea(r);
    }
}

CView* FileSelectorDialog::getInitialFocus() {
    return options_.mode == FileSelectorModel::Mode::kSave ? static_cast<CView*>(name_) : list_;
}

void FileSelectorDialog::shown() {
    // A save name is offered with its stem selected, ready to be typed over.
    if (options_.mode != FileSelectorModel::Mode::kSave || !name_)
        return;
    const std::string& name = name_->getText();
    // The last dot ends the stem: "take.1.wav" selects "take.1". A name without a dot, or whose
    // only dot comes first, is selected whole. The byte position is converted to a character
    // count, as the two differ for names outside ASCII.
    const auto dot = name.rfind('.');
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    name_->setSelection(0, int32_t(utf8::length(std::string_view(name).substr(0, stem))));
}

// Brings the views in line with the model after the folder or the type has changed. It has to run
// before the rows are used again, since the old selection and scroll position belong to other
// entries.
void FileSelectorDialog::reloadList() {
    if (!list_)
        return;
    list_->recalculateLayout(false);
    list_->resetScrollOffset();
    // A name taken from a row of the last folder means nothing here; a save name stays.
    if (options_.mode != FileSelectorModel::Mode::kSave)
        name_->setText("");
    const std::string& folder = model_.folder();
    path_->setText(shownName(folder));
    // The root is its own parent, and from there the up button is dimmed and takes no clicks.
    const bool atRoot = fs::path(folder).parent_path() == fs::path(folder);
    upButton_->setMouseEnabled(!atRoot);
    upButton_->setAlphaValue(atRoot ? 0.4f : 1.f);
    int32_t place = CDataBrowser::kNoSelection;
    const auto& places = placesDelegate_->places;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (fs::path(places[i].path).lexically_normal() == fs::path(folder).lexically_normal()) {
            place = int32_t(i);
            break;
        }
    places_->recalculateLayout(false);
    places_->setSelectedRow(place);
    const auto count = model_.entries().size();
    // An earlier problem may have left the status in the warning colour, so it is set back for the
    // item count.
    status_->setFontColor(dialogcolors::kDimText);
    setStatus(count == 0 ? std::string("This folder is empty.")
                         : std::to_string(count) + (count == 1 ? " item" : " items"));
    invalid();
}

// On failure the rows and the name field are left alone and the status names the folder that was
// refused.
bool FileSelectorDialog::openFolder(const std::string& path) {
    if (!model_.setFolder(path)) {
        status_->setFontColor(dialogcolors::kWarning);
        setStatus("The folder \"" + shownName(path) + "\" cannot be read.");
        return false;
    }
    reloadList();
    return true;
}

bool FileSelectorDialog::goUp() {
    if (!model_.goUp())
        return false;
    reloadList();
    return true;
}

void FileSelectorDialog::selectionChanged() {
    if (!list_ || !name_)
        return;
    const auto& rows = list_->getSelection();
    const auto& entries = model_.entries();
    if (rows.size() > 1) {
        // Several rows are chosen by the selection alone.
        name_->setText("");
        return;
    }
    // No selection, or a row beyond the current entries, leaves the typed name as it is.
    if (rows.size() != 1 || rows[0] >= int32_t(entries.size()))
        return;
    const auto& e = entries[size_t(rows[0])];
    const bool folderMode = options_.mode == FileSelectorModel::Mode::kFolder;
    // A row fills the name field only if it is the kind of entry being chosen: folders in folder
    // mode, files otherwise. Clicking a folder while saving therefore keeps the save name. Names
    // with control characters are left out, because accept refuses them as typed text.
    if (e.isFolder == folderMode && !hasControlCharacters(e.name))
        name_->setText(e.name);
}

// Carries out the model's decision. typed is the text of the name field when the OK button led
// here, and empty after a double click.
void FileSelectorDialog::act(const FileSelectorModel::Outcome& outcome, const std::string& typed) {
    switch (outcome.kind) {
        case FileSelectorModel::Outcome::kEnterFolder:
            // In save mode reloadList keeps the name, so a typed path that has just been followed
            // must be removed here, or it would remain as the file name. A real save name does not
            // resolve to the folder shown and stays.
            if (openFolder(outcome.folder) && !typed.empty() && model_.resolve(typed) == model_.folder())
                name_->setText("");
            break;
        case FileSelectorModel::Outcome::kChoose:
            choose(outcome.paths, outcome.replacesExisting);
            break;
        case FileSelectorModel::Outcome::kNothing:
            status_->setFontColor(dialogcolors::kWarning);
            setStatus(shownName(outcome.problem));
            break;
    }
}

void FileSelectorDialog::accept() {
    if (!list_)
        return;
    // A copy, because act may clear the name field while it still needs the text.
    const std::string typed = name_->getText();
    if (hasControlCharacters(typed)) {
        status_->setFontColor(dialogcolors::kWarning);
        setStatus("A name cannot hold control characters.");
        return;
    }
    act(model_.accept(list_->getSelection(), typed), typed);
}

void FileSelectorDialog::activateRow(int32_t row) { act(model_.activate(row), {}); }

// Finishes at once, unless a save would replace a file. In that case the dialog stays open until
// the question is answered, and any answer but yes returns to it unchanged.
void FileSelectorDialog::choose(const std::vector<std::string>& paths, bool replacesExisting) {
    if (paths.empty())
        return;
    if (replacesExisting && options_.mode == FileSelectorModel::Mode::kSave) {
        CFrame* frame = getFrame();
        auto box = makeOwned<CMessageBox>(
            "\"" + shownName(fs::path(paths.front()).filename().string()) +
                "\" already exists. Do you want to replace it?",
            "Replace file", CMessageBox::kQuestion, getZoom());
        // The question box may outlive other references to this dialog, so its callback holds one,
        // along with its own copy of the paths.
        SharedPointer<FileSelectorDialog> self(this);
        // The answer comes later; without anyone to ask, nothing is replaced.
        if (!frame || !box->show(frame, [self, paths](int32_t answer) {
                // The dialog may have been closed while the question was open, in which case a
                // late yes must not finish it.
                if (answer == CMessageBox::kYes && self->isShown())
                    self->finish(paths);
            }))
            setStatus("The file exists already.");
        return;
    }
    finish(paths);
}

// The paths and the folder are stored before close, because close runs the callback at once and
// CNewFileSelector fetches the chosen paths from there.
void FileSelectorDialog::finish(const std::vector<std::string>& paths) {
    chosen_ = paths;
    lastFolder() = model_.folder();
    close(kOk);
}

void FileSelectorDialog::chooseType(int32_t index) {
    // Closes the drop-down even when the index turns out to be invalid.
    showTypeList(false);
    if (index < 0 || index >= int32_t(model_.types().size()))
        return;
    model_.selectType(index);
    typeButton_->setTitle(typeTitle(model_.selectedType()));
    // A save name follows the type: its old type's extension is replaced.
    if (options_.mode == FileSelectorModel::Mode::kSave && !name_->getText().empty()) {
        std::string name = name_->getText();
        // Removes one known extension before the new one is added: with type "wav" on offer,
        // "song.wav" becomes "song". The size test keeps a name that is nothing but ".wav" from
        // becoming empty. The comparison respects case, so "song.WAV" is not stripped.
        for (const auto& t : model_.types()) {
            const std::string ext = "." + t.getExtension();
            if (t.hasExtension() && name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
                name.erase(name.size() - ext.size());
                break;
            }
        }
        name_->setText(model_.withTypeExtension(name));
    }
    // The entries are read again from the model for the new type. Outside save mode this also
    // empties the name field.
    reloadList();
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() == typeList_)
        frame->setFocusView(list_);
}

// Opens or closes the drop-down. Closing returns the focus to the file list only if the drop-down
// had it, so typing in the name field is not interrupted. Closing a list that is already hidden
// does nothing.
void FileSelectorDialog::showTypeList(bool show) {
    if (!typeList_)
        return;
    if (!show) {
        if (typeList_->isVisible()) {
            typeList_->setVisible(false);
            if (CFrame* frame = getFrame(); frame && frame->getFocusView() == typeList_)
                frame->setFocusView(list_);
            panel_->invalid();
        }
        return;
    }
    const CRect button = typeButton_->getViewSize();
    const CCoord rowHeight = std::round(kRowHeight * getZoom());
    const int32_t n = int32_t(model_.types().size());
    // Opens upwards: the button is near the panel's bottom edge.
    const CCoord top = std::max(button.top - n * rowHeight - 2, std::round(kSelectorTitleHeight * getZoom()));
    const CRect r(button.left, top, button.right, button.top);
    typeList_->setViewSize(r, false);
    typeList_->setMouseableArea(r);
    // Follows the resize because the column width is taken from the browser's width, and precedes
    // the selection so that the row can be scrolled into view in the new layout.
    typeList_->recalculateLayout(false);
    typeList_->setSelectedRow(model_.selectedType(), true);
    typeList_->setVisible(true);
    if (CFrame* frame = getFrame())
        frame->setFocusView(typeList_);
    panel_->invalid();
}

CMouseEventResult FileSelectorDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A click outside the open type list closes it (a click on the type button too).
    if (typeList_ && typeList_->isVisible()) {
        CPoint p = where;
        // The point is relative to the dialog's parent, while the child views use panel
        // coordinates, so both origins are subtracted.
        p.offset(-getViewSize().left, -getViewSize().top);
        p.offset(-panel_->getViewSize().left, -panel_->getViewSize().top);
        const bool onList = typeList_->getViewSize().pointInside(p);
        if (!onList) {
            showTypeList(false);
            // The click ends here for the type button: passed on, it would reach valueChanged with
            // the list already hidden and open it again. Clicks elsewhere go on and act on the
            // view they hit.
            if (typeButton_->getViewSize().pointInside(p))
                return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    }
    return CModalDialog::onMouseDown(where, buttons);
}

int32_t FileSelectorDialog::onKeyDown(VstKeyCode& keyCode) {
    // The first Escape closes just the drop-down; the next one reaches the base class and cancels
    // the dialog.
    if (keyCode.virt == VKEY_ESCAPE && typeList_ && typeList_->isVisible()) {
        showTypeList(false);
        return 1;
    }
    return CModalDialog::onKeyDown(keyCode);
}

void FileSelectorDialog::valueChanged(CControl* control) {
    // A change in the name field closes an open drop-down and is otherwise not acted on; the text
    // is read when the user accepts.
    if (control == name_) {
        if (typeList_ && typeList_->isVisible())
            showTypeList(false);
        return;
    }
    // Buttons act on their press.
    if (control->getValue() < 0.5f)
        return;
    switch (control->getTag()) {
        case kTagCancel: close(kCancel); break;
        case kTagOk: accept(); break;
        case kTagUp: goUp(); break;
        case kTagType: showTypeList(!typeList_->isVisible()); break;
        default: break;
    }
}

} // namespace vstgui
