/*
 * Holds what the editor keeps apart from its views and gives the building and idle code its common
 * helpers. The constructor takes the two queues and the display block from the core, and later
 * posts go straight to those pointers. A build fills the bitmap cache by loadBitmap, sections look
 * their pictures up with getBitmap, and releaseBitmaps gives the cache's references back. The
 * section tables hold plain pointers into the frame's views, so they must be emptied whenever
 * those views are removed. Without a core the getters fall back to null or default values and
 * posts are dropped.
 */
#include "editor/EditorBase.h"

#include <cmath>

#include "core/PluginBase.h"
#include "editor/EffectBase.h"
#include "editor/Section.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/menus/MenuLook.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/Resources.h"
#include "presets/Chunk.h"
#include "resources/SkinRegistry.h"

namespace orvik {

namespace {

vstgui::ResourceData findSkinResource(int32_t resourceId) {
    const resources::SkinPicture picture = resources::findSkin(resourceId);
    return vstgui::ResourceData{picture.data, picture.size};
}

// Both ends of a range are included, so range(2, 29) adds 28 ids. The order of the calls is the
// loading order.
std::vector<int32_t> makePreloadList() {
    std::vector<int32_t> ids;
    auto range = [&ids](int32_t first, int32_t last) {
        for (int32_t id = first; id <= last; ++id)
            ids.push_back(id);
    };
    range(2, 29);
    range(101, 107);
    ids.push_back(201);
    ids.push_back(203);
    // 406 is left out, so 401 to 440 give 39 ids, and getBitmap(406) finds nothing after a
    // preload.
    for (int32_t id = 401; id <= 440; ++id)
        if (id != 406)
            ids.push_back(id);
    for (int32_t id : {501, 502, 503, 601, 602, 603, 604})
        ids.push_back(id);
    range(301, 310);
    range(701, 712);
    range(801, 807);
    range(900, 915);
    return ids;
}

} // namespace

EditorBase::EditorBase(PluginBase* core) : core(core) {
    // Controls and sections load their pictures through the toolkit's resource lookup.
    vstgui::setResourceFinder(&findSkinResource);
    if (core) {
        coreToEditor = &core->getToUIQueue();
        editorToCore = &core->getFromUIQueue();
        displayBlock = core->getDisplayBlock();
    }
}

// The bus must stop calling this object before its members go, so the subscriptions end first. The
// lock keeps an idle tick from running during the teardown.
EditorBase::~EditorBase() {
    editorLock.lock();
    if (core)
        core->getEventBus()->unsubscribeAll(this);
    effect.reset();
    knobDragObserver.reset();
    editorLock.unlock();
    releaseBitmaps();
}

void EditorBase::setEffect(EffectBase* newEffect) { effect.reset(newEffect); }

// Reads the stored theme, which can differ from the theme field until the next build or theme
// message sets that field. Without a chunk it is 0, the standard theme.
int32_t EditorBase::getTheme() {
    Chunk* chunk = getChunk();
    return chunk ? chunk->themeId() : 0;
}

Config* EditorBase::getConfig() { return core ? core->getConfig() : nullptr; }

Chunk* EditorBase::getChunk() { return core ? core->getChunk() : nullptr; }

// Follows the guiScale and performancePanel fields, so both must be current before the call. With
// scale 2 and the panel shown, the width is 1024 x 1.5 = 1536 and the height 535 x 1.5 = 802.5,
// rounded up to 803.
vstgui::CRect EditorBase::getEditorSize() {
    const double z = zoomForScale(guiScale);
    const double width = performancePanel ? kWidthWithPerformancePanel : kWidthWithoutPerformancePanel;
    // Whole pixels, rounded up: the host sizes its window from this, the frame's
    // window takes the same size, and the drawing's last half row (535 × 1.5) shows.
    return vstgui::CRect(0, 0, std::ceil(width * z), std::ceil(kEditorHeight * z));
}

void EditorBase::readGuiSettings() {
    if (Chunk* chunk = getChunk()) {
        guiScale = chunk->getGuiScale();
        performancePanel = chunk->isPerfPanelShown() != 0;
    }
}

vstgui::CBitmap* EditorBase::getBitmap(int32_t baseId) {
    auto it = bitmapCache.find(baseId);
    return it == bitmapCache.end() ? nullptr : it->second;
}

void EditorBase::releaseBitmaps() {
    for (auto& entry : bitmapCache)
        entry.second->forget();
    bitmapCache.clear();
}

// With cache set, the map owns the reference that new created and the caller must not forget the
// bitmap. Without it the caller owns that reference.
vstgui::CBitmap* EditorBase::loadBitmap(int32_t baseId, int32_t skinTheme, int32_t scale, bool cache) {
    auto* bitmap = new vstgui::CBitmap(resources::skinResourceId(baseId, skinTheme, scale));
    if (cache) {
        auto [it, inserted] = bitmapCache.emplace(baseId, bitmap);
        // A base id loaded twice keeps the newer bitmap. The older one loses the cache's reference
        // here, so a caller still using it needs a reference of its own.
        if (!inserted) {
            it->second->forget();
            it->second = bitmap;
        }
    }
    return bitmap;
}

const std::vector<int32_t>& EditorBase::preloadedBaseIds() {
    static const std::vector<int32_t> ids = makePreloadList();
    return ids;
}

void EditorBase::preloadBitmaps(int32_t skinTheme, int32_t scale) {
    for (int32_t id : preloadedBaseIds())
        loadBitmap(id, skinTheme, scale, true);
}

Section* EditorBase::getSection(int32_t slot) {
    return slot >= 0 && slot < kSectionCount ? sections[slot] : nullptr;
}

Section* EditorBase::getCommonBar() { return sections[0]; }

Section* EditorBase::getSectionForParameter(int32_t index) const {
    return index >= 0 && index < kParameterCount ? sectionByParameter[index] : nullptr;
}

void EditorBase::showParameter(int32_t index) {
    Section* bar = getCommonBar();
    // A common bar that does not show parameters itself forwards back here.
    if (!bar || showingParameter)
        return;
    showingParameter = true;
    bar->showParameter(index);
    showingParameter = false;
}

// Removing the views releases the sections, so both tables are cleared with them. Otherwise
// getSection and getSectionForParameter would hand out dangling pointers.
void EditorBase::init(vstgui::CFrame* frame) {
    if (frame) {
        frame->removeAll(true);
        vstgui::MenuLook::clearForFrame(frame);
    }
    sections.fill(nullptr);
    sectionByParameter.fill(nullptr);
}

bool EditorBase::rebuildViews(vstgui::CFrame* frame) {
    (void)frame;
    return true;
}

void EditorBase::resizeHostView(vstgui::CFrame* frame, const vstgui::CRect& rect) {
    (void)frame;
    (void)rect;
}

void EditorBase::postToCore(const FromUIMessage& message) {
    if (editorToCore)
        editorToCore->post(message);
}

void EditorBase::postToEditor(const ToUIMessage& message) {
    if (coreToEditor)
        coreToEditor->post(message);
}

void EditorBase::setZoom(float newZoom) { zoom = newZoom; }

float EditorBase::getZoom() { return zoom; }

} // namespace orvik
