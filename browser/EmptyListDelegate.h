#pragma once

#include "browser/DataBrowserDelegateBase.h"

namespace orvik {

// A list with no rows, standing in for the lists the panel lays out before their own
// delegates exist (authors, tags, history, global search): the panel and its views are
// whole, and each list gets its delegate in place of this one. withScrollbarColor gives
// the scroll bars the colour of the history and search lists. GUI thread.
class EmptyListDelegate : public DataBrowserDelegateBase {
public:
    EmptyListDelegate(Section* owner, bool withScrollbarColor)
        : DataBrowserDelegateBase(owner), scrollbarColor(withScrollbarColor) {}

    int32_t dbGetNumRows(vstgui::CDataBrowser*) override { return 0; }
    int32_t dbGetNumColumns(vstgui::CDataBrowser*) override { return 1; }
    vstgui::CCoord dbGetCurrentColumnWidth(int32_t, vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext*, const vstgui::CRect&, int32_t, int32_t, int32_t,
                    vstgui::CDataBrowser*) override {}
    bool dbGetScrollbarScrollerColor(vstgui::CColor& color, vstgui::CDataBrowser* browser) override;

private:
    bool scrollbarColor;
};

} // namespace orvik
