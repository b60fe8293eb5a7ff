#pragma once

#include "browser/DataBrowserDelegateBase.h"
#include "workspace/WorkspaceRecords.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace orvik {

class PresetManager;

// The folder tree of the browser's left list: "Factory Sounds" and "User Library" with
// their preset counts, sub-folders and bank files below them. The panel makes two: one
// shows every folder (the folder tab), the other only folders that hold favourites and
// counts those (the favourites tab). Selecting a folder tells the preset list what to
// show; the tree also finds the loaded preset's folder on request and keeps the open
// folders and the selection by key across rebuilds, so a rescan that renumbers folders
// keeps them. A tree handles events only while its own tab is shown. GUI thread.
class CFolderDataBrowserDelegate : public TreeListDelegate {
public:
    // The mark at the right of the factory root while its index is outdated (U+26A0).
    static constexpr char kOutdatedMark[] = "\xE2\x9A\xA0";
    static constexpr char kFactoryRootLabel[] = "Factory Sounds";
    static constexpr char kUserRootLabel[] = "User Library";
    static constexpr char kOutdatedText[] = "\nFactory Sounds directory was updated and rescan is needed.";

    CFolderDataBrowserDelegate(PresetManager* panel, bool favouritesOnly);

    int32_t dbGetNumRows(vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    // Keys (0), the restored host state (29) and locate-the-loaded-preset (30).
    int process(IEvent* event) override;

    // A pending row keeps the normal icon.
    virtual void drawIcon(vstgui::CDrawContext* context, const vstgui::CRect& rect, bool selected, bool expanded,
                          bool leaf, int32_t level, bool expandable, bool pending);
    using DataBrowserDelegateBase::drawIcon;
    virtual int32_t selectedRow() const { return selected; }
    // Appends the child folders of a folder, recursing into the expanded ones.
    virtual bool appendChildren(std::vector<FolderItem>& rows, const std::set<std::string>& expanded,
                                int32_t parentId, bool factory);
    virtual void setSelectedKey(const std::string& key) { selectedKey = key; }
    virtual void addExpandedKey(const std::string& key) { expandedKeys.insert(key); }
    // Selects the folder of a key at the next rebuild, with its library and every folder
    // above it open (a bank file itself stays closed).
    void revealKey(const std::string& key);
    // Marks the rows whose folders wait for generated presets.
    virtual void refreshPending(bool flag);
    // Rebuilds the rows from the database, restoring open folders and the selection by
    // key; announce tells the preset list which folder is selected.
    virtual void rebuildTree(vstgui::CDataBrowser* browser, bool expandRoots, bool announce, bool scroll);

    // The key of a folder: ":f:" or ":w:" and its path relative to its library.
    static std::string keyOf(const FolderItem& item);

    const std::vector<FolderItem>& getRows() const { return rows; }
    const std::string& getSelectedKey() const { return selectedKey; }
    const std::set<std::string>& getExpandedKeys() const { return expandedKeys; }
    bool isFavouritesOnly() const { return favouritesOnly; }

private:
    // Whether events and keys are this tree's: its tab is the one shown.
    bool ownsTab() const;
    int32_t source() const { return favouritesOnly ? 3 : 0; }
    // Where the label starts: after the icon strip and the indent.
    vstgui::CCoord textLeft(const FolderItem& row) const;
    // Opens or closes a row; the factory root's state is remembered in the settings.
    void toggleExpansion(int32_t position);
    // Selects a row as a click does and tells the panel's commands.
    void selectRow(int32_t position, vstgui::CDataBrowser* browser, bool makeVisible);
    void announce(int32_t folderId, bool scroll);
    // 3, the folder trees' answer to return, up and down.
    int32_t keyAnswer() const override;
    void onKey(int32_t virtualKey) override;
    // Finds the bank's current preset: its folder in the tree, its row in the list.
    void locateLoadedPreset(bool flag, bool fromHostState);
    int32_t folderMask(const FolderItem& row) const;

    PresetManager* panel;
    std::vector<FolderItem> rows;
    int32_t selected = -1;
    std::string selectedKey = "::";
    std::set<std::string> expandedKeys;
    bool favouritesOnly;
};

} // namespace orvik
