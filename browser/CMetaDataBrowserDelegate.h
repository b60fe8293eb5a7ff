#pragma once

#include "browser/DataBrowserDelegateBase.h"
#include "workspace/WorkspaceRecords.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace orvik {

class PresetManager;

// The tags or the authors of the library as a tree in the browser's left list: each value
// with its preset count, and below an opened value the folders holding presets that carry
// it, as a folder tree of their own. Selecting a value lists its presets from every
// folder, selecting one of its folders only that folder's. The open rows and the
// selection are kept by key across rebuilds, so a rescan that renumbers values and
// folders keeps them. A list handles keys and events only while its own tab is shown.
// GUI thread only.
class CMetaDataBrowserDelegate : public TreeListDelegate {
public:
    // The kind of value listed: the index's metadata type.
    enum Kind : int32_t { kTags = 0, kAuthors = 1 };

    CMetaDataBrowserDelegate(PresetManager* panel, int32_t kind);

    int32_t dbGetNumRows(vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    // Keys (0).
    int process(IEvent* event) override;

    // Reads the values and the folders of the open ones again, keeping what was open and
    // selected; a failed query is shown and leaves the rows as they were.
    void rebuild(vstgui::CDataBrowser* browser) override;

    virtual int32_t selectedRow() const { return selected; }
    // Appends the folders of a value below a parent folder (-1: the library roots'
    // children), recursing into the open ones; false after a failed query.
    virtual bool appendFolders(std::vector<MetadataSelection>& rows, const MetadataSelection& valueRow,
                               int32_t parentId, int32_t depth);

    // Opens the rows above a selection (its value and the folders down to its own) and
    // selects it at the next rebuild. A selection read back from a host state names its
    // folder by id only; the folder's path is looked up then.
    void revealSelection(const MetadataSelection& selection);
    // revealSelection, then rebuild: the row becomes the selected one, without scrolling,
    // and the model's selection of this tab.
    void selectSelection(vstgui::CDataBrowser* browser, const MetadataSelection& selection);

    // A row's key: the value, ":", and for a folder row its library's prefix (":f:" or
    // ":w:") and path. The prefix keeps a factory folder apart from a user folder of the
    // same path, so opening one does not open the other.
    static std::string keyOf(const MetadataSelection& row);
    // Value texts in the platform's case-insensitive order: bytes compared after folding
    // ASCII letters to lower case.
    static bool lessByText(const std::string& a, const std::string& b);

    // The left tab that shows this list: 1 authors, 2 tags.
    int32_t tab() const;
    const std::vector<MetadataSelection>& getRows() const { return rows; }

private:
    bool ownsTab() const;
    vstgui::CCoord textStart(const MetadataSelection& row) const;
    // Opens or closes a row; closing forgets its key.
    void toggle(int32_t position);
    // Makes a row the selected one and the model's selection of this tab.
    void take(int32_t position);
    // Tells the preset list to show the presets of the model's selection of this tab.
    void announce();
    // kind + 4 (4 tags, 5 authors) for return, up and down; the list of the shown tab
    // carries the key out.
    int32_t keyAnswer() const override;
    void onKey(int32_t virtualKey) override;
    MetadataSelection& modelSelection();

    PresetManager* panel;
    int32_t kind;
    std::vector<MetadataSelection> rows;
    int32_t selected = -1;
    std::string selectedKey;
    std::set<std::string> expandedKeys;
};

// The tags tab's list.
class TagsBrowserDelegate : public CMetaDataBrowserDelegate {
public:
    explicit TagsBrowserDelegate(PresetManager* panel) : CMetaDataBrowserDelegate(panel, kTags) {}
};

// The authors tab's list.
class AuthorsBrowserDelegate : public CMetaDataBrowserDelegate {
public:
    explicit AuthorsBrowserDelegate(PresetManager* panel) : CMetaDataBrowserDelegate(panel, kAuthors) {}
};

} // namespace orvik
