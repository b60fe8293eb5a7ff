#pragma once

#include "browser/DataBrowserDelegateBase.h"

#include <vector>

namespace orvik {

// The left list's delegate: holds the four left-tab delegates (folder tree, authors,
// tags, favourite folders) and forwards the list's calls and the bus events to the one
// the tab switch shows, so one data browser shows whichever tab is chosen. GUI thread.
class CDataBrowserDelegateHolder : public DataBrowserDelegateBase {
public:
    explicit CDataBrowserDelegateHolder(Section* owner) : DataBrowserDelegateBase(owner) {}

    // Takes over the caller's reference.
    void add(DataBrowserDelegateBase* delegate);
    // false (and the shown delegate kept) for a position outside the held ones.
    bool select(int32_t index);
    int32_t currentIndex() const { return current; }
    DataBrowserDelegateBase* currentDelegate() const;
    DataBrowserDelegateBase* delegateAt(int32_t index) const;
    int32_t count() const { return static_cast<int32_t>(delegates.size()); }

    int32_t dbGetNumRows(vstgui::CDataBrowser* browser) override;
    int32_t dbGetNumColumns(vstgui::CDataBrowser* browser) override;
    vstgui::CCoord dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) override;
    vstgui::CCoord dbGetRowHeight(vstgui::CDataBrowser* browser) override;
    void dbDrawHeader(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t column, int32_t flags,
                      vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    void dbCellTextChanged(int32_t row, int32_t column, const char* newText, vstgui::CDataBrowser* browser) override;
    void dbCellSetupTextEdit(int32_t row, int32_t column, vstgui::CTextEdit* textEdit,
                             vstgui::CDataBrowser* browser) override;
    int32_t dbOnKeyDown(const vstgui::VstKeyCode& key, vstgui::CDataBrowser* browser) override;
    int process(IEvent* event) override;

protected:
    // Releases every held delegate.
    void beforeDelete() override;

private:
    int32_t current = -1;
    std::vector<DataBrowserDelegateBase*> delegates; // one reference each
};

} // namespace orvik
