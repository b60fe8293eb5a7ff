// The panel's side of the tags and authors tabs: which list shows, the include-factory
// switch, and the selections the lists show again after a rebuild or a host switch.

#include "browser/CMetaDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/events/PresetEvents.h"
#include "editor/CKickButtonExt.h"
#include "platform/gui/controls/COnOffButton.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

CMetaDataBrowserDelegate* PresetManager::metadataDelegate(int32_t tab) const {
    switch (tab) {
    case kAuthorsTab:
        return authorsDelegate;
    case kTagsTab:
        return tagsDelegate;
    default:
        return nullptr;
    }
}

void PresetManager::showMetadataControls(int32_t tab) {
    // The include-factory switch sits where the export and import buttons are: it takes
    // their place in the tabs it serves, where they cannot be used anyway.
    const bool metadata = metadataDelegate(tab) != nullptr;
    if (includeFactoryButton) {
        includeFactoryButton->setValue(includeFactoryPresets ? 1.0f : 0.0f);
        includeFactoryButton->setVisible(metadata);
        includeFactoryButton->invalid();
    }
    for (int32_t tag : {kExportButton, kImportButton})
        if (CKickButtonExt* button = editButton(tag)) {
            button->setVisible(!metadata);
            button->invalid();
        }
}

void PresetManager::revealMetadataSelections() {
    if (!model)
        return;
    for (int32_t tab : {kAuthorsTab, kTagsTab})
        metadataDelegate(tab)->revealSelection(model->metadataSelections[static_cast<std::size_t>(tab - 1)]);
}

void PresetManager::showAppliedMetadataSelection(int32_t tab) {
    CMetaDataBrowserDelegate* list = metadataDelegate(tab);
    if (!list || !model)
        return;
    const MetadataSelection applied = model->appliedMetadataSelections[static_cast<std::size_t>(tab - 1)];
    list->selectSelection(leftBrowser, applied);
    model->metadataSelections[static_cast<std::size_t>(tab - 1)] = applied;
    LeftRowSelectedEvent show(-1, tab, &applied.folder, &applied.value, true);
    postEvent(&show);
}

} // namespace orvik
