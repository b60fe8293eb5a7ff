/*
 * Lets one data browser switch between several delegates. Each browser callback and bus event goes
 * to the delegate chosen by select, and a neutral answer is given when there is none. The holder
 * keeps one reference to each added delegate and releases them in beforeDelete.
 */
#include "browser/CDataBrowserDelegateHolder.h"

namespace orvik {

// Takes over the caller's reference: there is no remember here, yet beforeDelete calls forget once
// for each entry. A delegate's index is its place in the order of adding; null is skipped and uses
// up no index.
void CDataBrowserDelegateHolder::add(DataBrowserDelegateBase* delegate) {
    if (delegate)
        delegates.push_back(delegate);
}

// An index out of range changes nothing, so the delegate shown before stays. With two delegates, 0
// and 1 are accepted, -1 and 2 refused.
bool CDataBrowserDelegateHolder::select(int32_t index) {
    if (index < 0 || index >= count())
        return false;
    current = index;
    return true;
}

DataBrowserDelegateBase* CDataBrowserDelegateHolder::currentDelegate() const { return delegateAt(current); }

// Answers null for an index out of range, which is why the callbacks below test the result before
// using it.
DataBrowserDelegateBase* CDataBrowserDelegateHolder::delegateAt(int32_t index) const {
    return index >= 0 && index < count() ? delegates[static_cast<std::size_t>(index)] : nullptr;
}

int32_t CDataBrowserDelegateHolder::dbGetNumRows(vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbGetNumRows(browser) : 0;
}

int32_t CDataBrowserDelegateHolder::dbGetNumColumns(vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbGetNumColumns(browser) : 0;
}

vstgui::CCoord CDataBrowserDelegateHolder::dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbGetCurrentColumnWidth(index, browser) : 0;
}

// Falls back to the base class's height, where the row and column counts fall back to 0.
vstgui::CCoord CDataBrowserDelegateHolder::dbGetRowHeight(vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbGetRowHeight(browser) : DataBrowserDelegateBase::dbGetRowHeight(browser);
}

void CDataBrowserDelegateHolder::dbDrawHeader(vstgui::CDrawContext* context, const vstgui::CRect& size,
                                              int32_t column, int32_t flags, vstgui::CDataBrowser* browser) {
    if (DataBrowserDelegateBase* shown = currentDelegate())
        shown->dbDrawHeader(context, size, column, flags, browser);
}

void CDataBrowserDelegateHolder::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                            int32_t column, int32_t flags, vstgui::CDataBrowser* browser) {
    if (DataBrowserDelegateBase* shown = currentDelegate())
        shown->dbDrawCell(context, size, row, column, flags, browser);
}

vstgui::CMouseEventResult CDataBrowserDelegateHolder::dbOnMouseDown(const vstgui::CPoint& where,
                                                                    const vstgui::CButtonState& buttons, int32_t row,
                                                                    int32_t column, vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbOnMouseDown(where, buttons, row, column, browser) : vstgui::kMouseEventNotHandled;
}

void CDataBrowserDelegateHolder::dbCellTextChanged(int32_t row, int32_t column, const char* newText,
                                                   vstgui::CDataBrowser* browser) {
    if (DataBrowserDelegateBase* shown = currentDelegate())
        shown->dbCellTextChanged(row, column, newText, browser);
}

void CDataBrowserDelegateHolder::dbCellSetupTextEdit(int32_t row, int32_t column, vstgui::CTextEdit* textEdit,
                                                     vstgui::CDataBrowser* browser) {
    if (DataBrowserDelegateBase* shown = currentDelegate())
        shown->dbCellSetupTextEdit(row, column, textEdit, browser);
}

// -1 is VSTGUI's answer for a key that was not handled, so the key can go on to others; 0 would
// not say that.
int32_t CDataBrowserDelegateHolder::dbOnKeyDown(const vstgui::VstKeyCode& key, vstgui::CDataBrowser* browser) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->dbOnKeyDown(key, browser) : -1;
}

// Through the holder, only the shown delegate gets the event; the others are passed over.
int CDataBrowserDelegateHolder::process(IEvent* event) {
    DataBrowserDelegateBase* shown = currentDelegate();
    return shown ? shown->process(event) : 0;
}

// Runs when the last reference to the holder goes. The delegates are released first, then the list
// is emptied so that no released pointer stays in it, and the base class comes last.
void CDataBrowserDelegateHolder::beforeDelete() {
    for (DataBrowserDelegateBase* delegate : delegates)
        delegate->forget();
    delegates.clear();
    DataBrowserDelegateBase::beforeDelete();
}

} // namespace orvik
