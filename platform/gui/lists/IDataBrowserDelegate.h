#pragma once

#include "platform/gui/CButtonState.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CRect.h"
#include "platform/gui/VstKeyCode.h"

namespace vstgui {

class CDataBrowser;
class CDrawContext;
class CTextEdit;

// What a data browser asks of the code that owns its rows: counts, sizes, drawing and
// input. Rows and columns are numbered from 0. Cell rectangles and mouse points are in
// the browser's content coordinates (the top-left cell starts at (0, header height
// excluded) = (0, 0)); CDataBrowser converts them for other uses.
class IDataBrowserDelegate {
public:
    // Flags of dbDrawCell and dbDrawHeader.
    enum {
        kRowSelected = 1 << 1,
    };

    virtual ~IDataBrowserDelegate() = default;

    virtual int32_t dbGetNumRows(CDataBrowser* browser) = 0;
    virtual int32_t dbGetNumColumns(CDataBrowser* browser) = 0;
    // Limits for a column's width; false: no limits.
    virtual bool dbGetColumnDescription(int32_t index, CCoord& minWidth, CCoord& maxWidth, CDataBrowser* browser) {
        (void)index, (void)minWidth, (void)maxWidth, (void)browser;
        return false;
    }
    virtual CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) = 0;
    virtual void dbSetCurrentColumnWidth(int32_t index, const CCoord& width, CDataBrowser* browser) {
        (void)index, (void)width, (void)browser;
    }
    virtual CCoord dbGetRowHeight(CDataBrowser* browser) = 0;
    // Height of the column header, drawn only with the browser's kDrawHeader style.
    virtual CCoord dbGetHeaderHeight(CDataBrowser* browser) {
        (void)browser;
        return 0;
    }
    // The width that separates rows and columns and the colour of the lines drawn there;
    // false keeps the browser's defaults (1 and a dim grey).
    virtual bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser* browser) {
        (void)width, (void)color, (void)browser;
        return false;
    }
    virtual void dbAttached(CDataBrowser* browser) { (void)browser; }
    virtual void dbRemoved(CDataBrowser* browser) { (void)browser; }
    // Asked each time the rows are drawn while a scroll bar shows: true gives the colour
    // to the scrollers of the browser's scroll bars.
    virtual bool dbGetScrollbarScrollerColor(CColor& color, CDataBrowser* browser) {
        (void)color, (void)browser;
        return false;
    }

    virtual void dbDrawHeader(CDrawContext* context, const CRect& size, int32_t column, int32_t flags,
                              CDataBrowser* browser) {
        (void)context, (void)size, (void)column, (void)flags, (void)browser;
    }
    virtual void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column, int32_t flags,
                            CDataBrowser* browser) = 0;

    // A press on a cell. kMouseEventHandled asks for the moves and the release;
    // kMouseDownEventHandledButDontNeedMovedOrUpEvents takes the press alone;
    // kMouseEventNotHandled or kMouseEventNotImplemented lets the browser select the row.
    virtual CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32_t row,
                                            int32_t column, CDataBrowser* browser) {
        (void)where, (void)buttons, (void)row, (void)column, (void)browser;
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult dbOnMouseMoved(const CPoint& where, const CButtonState& buttons, int32_t row,
                                             int32_t column, CDataBrowser* browser) {
        (void)where, (void)buttons, (void)row, (void)column, (void)browser;
        return kMouseEventNotImplemented;
    }
    virtual CMouseEventResult dbOnMouseUp(const CPoint& where, const CButtonState& buttons, int32_t row,
                                          int32_t column, CDataBrowser* browser) {
        (void)where, (void)buttons, (void)row, (void)column, (void)browser;
        return kMouseEventNotImplemented;
    }

    // The browser's selection changed (by input or by a call).
    virtual void dbSelectionChanged(CDataBrowser* browser) { (void)browser; }
    // Editing a cell's text in place (not started by the browser itself).
    virtual void dbCellTextChanged(int32_t row, int32_t column, const char* newText, CDataBrowser* browser) {
        (void)row, (void)column, (void)newText, (void)browser;
    }
    virtual void dbCellSetupTextEdit(int32_t row, int32_t column, CTextEdit* textEdit, CDataBrowser* browser) {
        (void)row, (void)column, (void)textEdit, (void)browser;
    }

    // A key while the browser has the focus: -1 lets the browser move its selection with
    // the arrow, page, Home and End keys; any other answer ends the key event and is
    // returned to the frame's caller.
    virtual int32_t dbOnKeyDown(const VstKeyCode& key, CDataBrowser* browser) {
        (void)key, (void)browser;
        return -1;
    }
};

} // namespace vstgui
