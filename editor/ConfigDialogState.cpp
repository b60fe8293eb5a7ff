/*
 * Holds the edited settings between opening and confirming, so that a cancel leaves the stored
 * ones alone. open copies them in, the setters change only the copy, and confirmInto compares the
 * copy with the settings and, if anything differs, writes the fields back and saves.
 */
#include "editor/ConfigDialogState.h"

#include "core/Config.h"
#include "core/PathUtils.h"

namespace orvik {

namespace {

std::string withClosingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The stored "save without confirmation" as the dialog compares it.
bool storedSaveWithout(const Config& config) {
    return !config.confirmSavingChanges && config.saveChangesWithoutConfirm;
}

} // namespace

void ConfigDialogState::open(const Config& config, int32_t caller) {
    callerId = caller;
    confirm = config.confirmSavingChanges;
    saveWithout = storedSaveWithout(config);
    init = config.applyInitToCurrent != 0;
    convert = config.convertLegacyOnImport != 0;
    chosenFolder = config.workspaceDir;
}

bool ConfigDialogState::setConfirm(bool on) {
    // Worked out before saveWithout is cleared below. Switching a box off leaves the other alone,
    // so both can be off.
    const bool clearOther = on && saveWithout;
    confirm = on;
    if (on)
        saveWithout = false;
    return clearOther;
}

bool ConfigDialogState::setSaveWithout(bool on) {
    const bool clearOther = on && confirm;
    saveWithout = on;
    if (on)
        confirm = false;
    return clearOther;
}

bool ConfigDialogState::pickFolder(const std::string& picked) {
    // The empty pick needs its own test, because the helper turns it into "/". With "C:/Work/"
    // chosen, picking "C:\Work" compares equal and changes nothing.
    const std::string folder = withClosingSlash(normalizePath(picked));
    // The same folder in another spelling ("\" or a missing closing "/") is no change.
    if (picked.empty() || folder == withClosingSlash(normalizePath(chosenFolder)))
        return false;
    chosenFolder = folder;
    return true;
}

std::string ConfigDialogState::displayFolder(const std::string& folder) { return normalizePath(folder); }

int32_t ConfigDialogState::changes(const Config& config, const std::string& author, const std::string& vendor) const {
    int32_t flags = 0;
    if (chosenFolder != config.workspaceDir)
        flags |= kWorkspaceChanged;
    if (author != config.defaultAuthor)
        flags |= kAuthorChanged;
    if (vendor != config.defaultVendor)
        flags |= kVendorChanged;
    if (confirm != config.confirmSavingChanges)
        flags |= kConfirmChanged;
    // Compares with the value that open loaded, so settings with both options on do not count as
    // changed by themselves.
    if (saveWithout != storedSaveWithout(config))
        flags |= kSaveWithoutChanged;
    // Any nonzero number counts as on: a stored 2 is no change, though a save for another reason
    // writes it back as 1.
    if (init != (config.applyInitToCurrent != 0))
        flags |= kInitChanged;
    if (convert != (config.convertLegacyOnImport != 0))
        flags |= kConvertChanged;
    return flags;
}

int32_t ConfigDialogState::confirmInto(Config& config, const std::string& author, const std::string& vendor) {
    // Must come before the assignments, after which nothing would differ. A new author and a
    // switched init box give 4 + 64 = 68.
    const int32_t flags = changes(config, author, vendor);
    if (flags != 0) {
        config.defaultAuthor = author;
        config.defaultVendor = vendor;
        config.workspaceDir = chosenFolder;
        config.confirmSavingChanges = confirm;
        config.saveChangesWithoutConfirm = saveWithout;
        config.applyInitToCurrent = init ? 1 : 0;
        config.convertLegacyOnImport = convert ? 1 : 0;
        config.save();
    }
    callerId = 0;
    return flags;
}

} // namespace orvik
