// The panel after the host restored its state while the window is open: the browser
// shows what the restored model holds, as a window opened on it would, except that the
// filter field shows the restored filter (the list is filtered by it).

#include "browser/CMetaDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "editor/CKickButtonExt.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

void PresetManager::onHostStateRestored() {
    if (!model)
        return;
    if (searchField && searchField->getText() != model->filterText) {
        searchField->setText(model->filterText);
        searchField->invalid();
        if (clearSearchButton) {
            clearSearchButton->setVisible(!model->filterText.empty());
            clearSearchButton->invalid();
        }
    }
    const bool historyShown = historyList && historyList->getParentView() != nullptr;
    if (model->showHistory != historyShown) {
        // The two side panes share one place.
        if (model->showHistory && globalSearchShown) {
            globalSearchShown = false;
            showGlobalSearchPane(false, true);
        }
        showHistoryPane(model->showHistory, true);
    }
    // The folder trees find the loaded preset themselves on the same event; the tags and
    // authors lists show the restored selection.
    const int32_t tab = model->currentTab;
    if (CMetaDataBrowserDelegate* list = metadataDelegate(tab)) {
        list->revealSelection(model->metadataSelections[static_cast<std::size_t>(tab - 1)]);
        selectLeftTab(tab, true, true);
    } else if (tab != currentLeftTab()) {
        selectLeftTab(tab, true, true);
    }
}

} // namespace orvik
