#pragma once

#include "browser/IdleWorkerBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

// The preset browser's deferred jobs. Each is made holding one reference and handed to
// PresetManager::addIdleWorker, which owns it from then on.

// Applies the preset list's filter once typing pauses: every edit queues one, and only
// the one whose text is still the model's filter when its countdown ends posts it.
class SearchDelayWorker : public IdleWorkerBase {
public:
    static constexpr int32_t kTicks = 5;
    explicit SearchDelayWorker(PresetManager* owner);
    void run() override;
    const std::string& text() const { return captured; }

private:
    std::string captured;
};

// The same for the global search.
class GlobalSearchDelayWorker : public IdleWorkerBase {
public:
    static constexpr int32_t kTicks = 6;
    explicit GlobalSearchDelayWorker(PresetManager* owner);
    void run() override;

private:
    std::string captured;
};

// Refreshes the left pane after the library changed (a rescan, an edit, a paste, an
// import) and closes a progress dialog still open. After a rescan it first lists the
// selected folder's presets again (rebuildList): the rescan's own thread may not.
class FinishIndexingIdleWorker : public IdleWorkerBase {
public:
    explicit FinishIndexingIdleWorker(PresetManager* owner, bool rebuildList = false);
    void run() override;

private:
    bool rebuildList;
};

// Asks the folder tree to find the loaded preset's folder and the list to show it.
class HighlightLoadedPresetIdleWorker : public IdleWorkerBase {
public:
    HighlightLoadedPresetIdleWorker(PresetManager* owner, IdleWorkerBase* next, bool flag);
    void run() override;

private:
    bool flag;
};

// Recomputes the folder, tag and author counters of the whole workspace.
class RebuildPresetCounterIdleWorker : public IdleWorkerBase {
public:
    RebuildPresetCounterIdleWorker(PresetManager* owner, IdleWorkerBase* next);
    void run() override;
};

// Writes the favourite flag of presets into the database and recomputes the folder
// counters.
class MarkPresetsAsFavorite : public IdleWorkerBase {
public:
    MarkPresetsAsFavorite(PresetManager* owner, IdleWorkerBase* next, std::vector<int32_t> ids, bool favorite);
    void run() override;

private:
    std::vector<int32_t> ids;
    bool favorite;
};

// Reloads the host state's browser part on the next tick.
class AsyncReloadChunk : public IdleWorkerBase {
public:
    explicit AsyncReloadChunk(PresetManager* owner);
    void run() override;
};

} // namespace orvik
