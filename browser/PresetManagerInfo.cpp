// The edit-information button: the loaded preset's describing fields handed to the
// preset information dialog, which answers with EndEditPresetInfoEvent.

#include "browser/PresetManager.h"
#include "core/events/PresetEvents.h"
#include "editor/PresetMetadata.h"
#include "presets/Bank.h"
#include "presets/Preset.h"

namespace orvik {

void PresetManager::editPresetInfo() {
    Bank* bank = getBank();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!current)
        return;
    bank->storeCurrent();
    PresetMetadata metadata;
    metadata.name = current->name();
    metadata.author = current->getAuthor();
    metadata.vendor = current->getVendor();
    metadata.notes = current->getNotes();
    metadata.bank = current->getBank();
    metadata.icon = current->getIcon();
    metadata.tags = current->getTags();
    BeginEditPresetInfoEvent edit(&metadata, selectedPresetCount > 1);
    postEvent(&edit);
}

} // namespace orvik
