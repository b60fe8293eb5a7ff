// The panel's export menu and import button: the selected folder or bank goes out to a
// file, chosen files come into the selected user folder. The work is the preset
// transfer's; the panel adds what only it can do.

#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"
#include "platform/gui/menus/COptionMenu.h"
#include "presets/Bank.h"
#include "presets/PresetTransfer.h"
#include "workspace/NewFileIndexer.h"

namespace orvik {

namespace {

// The transfer as the browser runs it: preset files through the panel's writer (which
// never writes into the factory library), an unpacked archive's folder opened in the
// tree, a rescan with its progress dialog, and the tree and list refreshed afterwards.
class PanelPresetTransfer : public PresetTransfer {
public:
    PanelPresetTransfer(PresetManager& panel, FileOpsUi& ui)
        : PresetTransfer(*panel.getBank(), *panel.getConfig(), *panel.getMetadataStorage(), *panel.getModel(),
                         *panel.getEventBus(), ui),
          panel(panel) {}

protected:
    bool writePresetJson(const Preset& preset) override { return panel.writePresetJson(preset, bank); }
    void expandFolder(const std::string& key) override {
        if (CFolderDataBrowserDelegate* tree = panel.getFolderDelegate())
            tree->addExpandedKey(key);
    }
    void startRescan() override { panel.startRescan(); }
    void refreshCounters(NewFileIndexer& indexer) override {
        PresetTransfer::refreshCounters(indexer);
        panel.addIdleWorker(new FinishIndexingIdleWorker(&panel, true));
    }

private:
    PresetManager& panel;
};

} // namespace

bool PresetManager::onTransferControl(vstgui::CControl* control) {
    const float value = control->getValue();
    switch (control->getTag()) {
    case kExportButton:
        // The press opens the formats; the choice comes back as the menu's own change.
        if (value != 0.0f)
            if (vstgui::COptionMenu* formats = getOptionMenu(kExportMenu))
                formats->popup();
        return true;
    case kExportMenu:
        if (vstgui::COptionMenu* formats = getOptionMenu(kExportMenu))
            exportSelection(formats->getLastResult());
        return true;
    case kImportButton:
        if (value != 0.0f)
            importFiles();
        return true;
    default:
        return false;
    }
}

void PresetManager::exportSelection(int32_t format) {
    if (!getBank() || !getConfig() || !getMetadataStorage() || !model || !getEventBus() || format < 0)
        return;
    // The editor window's selectors, unless a test handed in its own.
    vstgui::ToolkitFileOpsUi window(getFrame(), zoom);
    PanelPresetTransfer(*this, fileOpsUi ? *fileOpsUi : window).exportSelection(format);
}

void PresetManager::importFiles() {
    if (!getBank() || !getConfig() || !getMetadataStorage() || !model || !getEventBus())
        return;
    // The editor window's selectors, unless a test handed in its own.
    vstgui::ToolkitFileOpsUi window(getFrame(), zoom);
    PanelPresetTransfer(*this, fileOpsUi ? *fileOpsUi : window).importFiles();
}

} // namespace orvik
