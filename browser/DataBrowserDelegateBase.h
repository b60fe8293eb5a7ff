#pragma once

#include "core/events/IEventProcessor.h"
#include "platform/gui/CBaseObject.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/lists/IDataBrowserDelegate.h"

#include <cstdint>

namespace orvik {

class IEventBus;
class Section;

// The base of every list delegate of the preset browser: the data browser's delegate,
// a receiver of bus events and a reference-counted toolkit object at once. It carries
// what every list shares: the owning panel, the list font and the row height of the GUI
// scale, the folder and bank icon strips, and the delegate defaults (no header, the
// browser's own lines, keys left to the browser).
//
// GUI thread only: the data browsers call their delegates while drawing and handling
// input, and the events reach them from the editor's bus on the same thread.
class DataBrowserDelegateBase : public vstgui::IDataBrowserDelegate,
                                public IEventProcessor,
                                public vstgui::CBaseObject {
public:
    // Frames of the icon strips: the folder icons (selected, expandable, expanded) and
    // the bank icon (selected).
    static constexpr int32_t kStateIconFrames = 8;
    static constexpr int32_t kLeafIconFrames = 2;
    static constexpr int32_t kStateIconsId = 903;
    static constexpr int32_t kLeafIconsId = 904;

    // What the trees of the left list (folders, tags, authors) share: their text, the
    // selected row's fill, the indent a level, and the room left for the vertical scroll
    // bar when no label is wide enough to set the column.
    static constexpr vstgui::CColor kTreeTextColor{206, 221, 233, 255};
    static constexpr vstgui::CColor kTreeSelectedFill{47, 53, 65, 255};
    static constexpr int32_t kTreeIndent = 6;
    static constexpr vstgui::CCoord kTreeScrollbarRoom = 14;
    // The row up or down from selected (none selected: down goes to the first); selected
    // itself at either end.
    static int32_t steppedRow(int32_t selected, int32_t count, int32_t virtualKey);

    // The browser's font size by GUI scale: Arial 12, 18 and 24 at 100, 150 and 200 %.
    static vstgui::CCoord fontSizeForScale(int32_t guiScale);

    // owner may be null: the font then stays Arial 12 and no icons are drawn.
    explicit DataBrowserDelegateBase(Section* owner);
    DataBrowserDelegateBase(const DataBrowserDelegateBase&) = delete;
    DataBrowserDelegateBase& operator=(const DataBrowserDelegateBase&) = delete;

    // trunc((zoom - 1) x 2 + font size + 6), measured on first use: 18, 25 and 32 pixels
    // at 100, 150 and 200 %.
    vstgui::CCoord dbGetRowHeight(vstgui::CDataBrowser* browser) override;
    // keyAnswer() for a key the list takes, -1 (left to the browser) for the rest. The frame
    // posts the answer back as a key event, which processKey hands to onKey.
    int32_t dbOnKeyDown(const vstgui::VstKeyCode& key, vstgui::CDataBrowser* browser) override;

    // One icon at the left of a row: a bank's (leaf) or a folder's, indented by level.
    virtual void drawIcon(vstgui::CDrawContext* context, const vstgui::CRect& rect, bool selected, bool expanded,
                          bool leaf, int32_t level, bool expandable);
    // Refills the rows from the database; nothing here (the tags and authors fill it).
    virtual void rebuild(vstgui::CDataBrowser* browser) { (void)browser; }

    int process(IEvent* event) override {
        (void)event;
        return 0;
    }

    vstgui::CFontDesc* getFont() const { return font.get(); }
    int32_t getGuiScale() const { return guiScale; }
    // The editor's zoom when the delegate was made: 1, 1.5 or 2.
    float getZoom() const { return zoom; }
    Section* getOwner() const { return owner; }
    IEventBus* getBus() const { return bus; }
    vstgui::CBitmap* getStateIcons() const { return stateIcons.get(); }
    // Width of one frame of the folder icon strip (0 without icons).
    vstgui::CCoord stateIconWidth() const;

protected:
    // Releases the font and the icons and leaves the bus.
    void beforeDelete() override;

    // The number this list answers the keys it takes with, which tells the lists apart in
    // the key event; -1 takes no keys.
    virtual int32_t keyAnswer() const { return -1; }
    // Whether the list takes a key: return, up and down (the trees') unless it says otherwise.
    virtual bool takesKey(int32_t virtualKey) const;
    // Carries out a key the list took.
    virtual void onKey(int32_t virtualKey) { (void)virtualKey; }
    // The key case of every list's process: a key event carrying this list's answer goes to
    // onKey. True for any key event, taken or not.
    bool processKey(IEvent* event);

    vstgui::SharedPointer<vstgui::CFontDesc> font;
    Section* owner;
    // The instance's bus, which outlives the editor: subscriptions end on it.
    IEventBus* bus = nullptr;
    vstgui::SharedPointer<vstgui::CBitmap> stateIcons;
    vstgui::SharedPointer<vstgui::CBitmap> leafIcons;
    int32_t guiScale = -1;
    float zoom = 1.0f;
    // Row height, measured once: a change of scale rebuilds the editor and its lists.
    int32_t rowHeight = -1;
};

// What the trees of the left list (folders, tags, authors) add: one column, as wide as
// the widest label or the list less the scroll bar's room, whichever is wider.
class TreeListDelegate : public DataBrowserDelegateBase {
public:
    using DataBrowserDelegateBase::DataBrowserDelegateBase;

    int32_t dbGetNumColumns(vstgui::CDataBrowser*) override { return 1; }
    vstgui::CCoord dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) override;

protected:
    // The widest label with its icon and indent, measured at each rebuild (-1 before).
    int32_t columnWidth = -1;
};

} // namespace orvik
