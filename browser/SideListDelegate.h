#pragma once

#include "browser/DataBrowserDelegateBase.h"
#include "platform/gui/CColor.h"
#include "workspace/WorkspaceRecords.h"

#include <string>

namespace orvik {

class PresetManager;

// What the two lists right of the preset list share (the history and the global search
// results): one column as wide as the list, the grey scroll bar, name rows drawn in the
// preset list's colours, and loading one row's preset without touching the browsed list.
// GUI thread only, like every list delegate.
class SideListDelegate : public DataBrowserDelegateBase {
public:
    explicit SideListDelegate(PresetManager* panel);

    int32_t dbGetNumColumns(vstgui::CDataBrowser*) override { return 1; }
    vstgui::CCoord dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) override;
    bool dbGetScrollbarScrollerColor(vstgui::CColor& color, vstgui::CDataBrowser* browser) override;

protected:
    // The text colour of a row of type (0 preset file, 1 older file, 2 bank entry).
    static vstgui::CColor nameColor(int32_t type, bool olderHighlighted, bool highlighted);
    // Draws text left-aligned from left in the list font, restoring the context's font.
    void drawText(vstgui::CDrawContext* context, const std::string& text, const vstgui::CRect& rect,
                  const vstgui::CColor& color, bool centred = false);
    // Reads the row's preset and makes it the current sound without an undo entry; the
    // model's loaded preset becomes row (selected and loaded, no folder). False when the
    // preset cannot be read: nothing changes then.
    bool loadRow(const TableItem& row);

    PresetManager* panel;
};

} // namespace orvik
