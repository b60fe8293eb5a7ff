/*
 * Builds the complete view tree for one theme, scale and panel setting, and provides the lock that
 * covers such a build. buildViews loads the skins into the cache, sizes the frame, makes each
 * section through createSection and newSection, and then fills the views with current values. The
 * order carries meaning: pages must exist before attachPages or showPages uses them, and views
 * added later lie on top of earlier ones. The cache is filled only for the duration of the build
 * and is emptied on both ways out.
 */
#include "editor/EditorBase.h"

#include "core/PluginBase.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/ConfigDialog.h"
#include "editor/DialogChooser.h"
#include "editor/EditPresetInfoSectionDialog.h"
#include "editor/EffectBase.h"
#include "editor/KnobDragMouseObserver.h"
#include "editor/Section.h"
#include "editor/SectionTable.h"
#include "editor/TextEditDialog.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/menus/MenuLook.h"

#include <algorithm>
#include <utility>

namespace orvik {

namespace {

constexpr int32_t kFrameBackground = 1;
constexpr int32_t kFrameBackgroundWithPanel = 28;

// Drops the fraction, so 7.5 becomes 7. Positions and sizes are cut separately, each after
// zooming.
int32_t cut(double value) { return static_cast<int32_t>(value); }

} // namespace

Section* EditorBase::createSection(EffectBase* sectionEffect, int32_t slot, int32_t baseTag, vstgui::CFrame* frame,
                                   float sectionZoom, bool withPanel, double x, double y, int32_t backgroundId,
                                   bool putIntoFrame, double width, double height, bool isDialog) {
    // Panels move aside by the performance panel's shift, while dialogs and fixed places stay put.
    // The shift is in unzoomed units and is added before the multiplication, so it grows with the
    // zoom.
    const double shift = withPanel && !isDialog ? kPerformancePanelShift : 0.0;
    const double left = cut((x + shift) * sectionZoom);
    const double top = cut(y * sectionZoom);
    double w = cut(width * sectionZoom);
    double h = cut(height * sectionZoom);
    vstgui::CBitmap* background = nullptr;
    if (backgroundId >= 0) {
        background = getBitmap(backgroundId);
        // A zero width takes both sizes from the picture and ignores the given height. The picture
        // was loaded for the current scale, so its size is not zoomed again. If it is not in the
        // cache, the section gets an empty rectangle.
        if (w <= 0) {
            w = background ? background->getWidth() : 0;
            h = background ? background->getHeight() : 0;
        }
    }
    vstgui::CRect rect(left, top, left + w, top + h);
    rect.normalize();
    Section* section = newSection(sectionEffect, slot, baseTag, rect, frame, background);
    // The slot is used as an index as it stands and must lie in 0-39. A section already filed
    // there is replaced in the table but not released.
    sections[static_cast<std::size_t>(slot)] = section;
    // When the section is not put into the frame here, the caller has to add it later, as
    // showPages does. Until then the frame does not own it.
    if (putIntoFrame && frame)
        frame->addView(section);
    return section;
}

Section* EditorBase::newSection(EffectBase* sectionEffect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                                vstgui::CFrame* frame, vstgui::CBitmap* background) {
    // The dialogs answer their own show requests on the bus; the editor only makes them
    // and hands them the toolkit's file selector.
    switch (slot) {
    case kTextDialogSlot:
        return new TextEditDialog(sectionEffect, slot, baseTag, rect, frame, background);
    case kMessageDialogSlot:
        return new MessageBoxDialog(sectionEffect, slot, baseTag, rect, frame, background);
    case kPresetInfoDialogSlot: {
        auto* dialog = new EditPresetInfoSectionDialog(sectionEffect, slot, baseTag, rect, frame, background);
        dialog->setFileChooser(toolkitPathChooser(frame, "PNG image", "png"));
        return dialog;
    }
    case kConfigDialogSlot: {
        auto* dialog = new ConfigDialog(sectionEffect, slot, baseTag, rect, frame, background);
        dialog->setFolderChooser(toolkitPathChooser(frame));
        return dialog;
    }
    default:
        return new Section(sectionEffect, slot, baseTag, rect, frame, background);
    }
}

// Returns false when there is no frame or no effect. By then the new settings are stored and a
// given frame already has its background and size, but no section has been made.
bool EditorBase::buildViews(vstgui::CFrame* frame, bool showPerformancePanel, int32_t newTheme, int32_t scale) {
    theme = newTheme;
    performancePanel = showPerformancePanel;
    guiScale = scale;
    // The observer of an earlier build is replaced further down, so the frame must let go of its
    // pointer first.
    if (frame && knobDragObserver)
        frame->unregisterMouseObserver(knobDragObserver.get());

    // The views about to be built show the current values anyway.
    ToUIMessage stale;
    while (displayBlock && coreToEditor && coreToEditor->tryTake(stale)) {
    }

    releaseBitmaps();
    const int32_t backgroundId = performancePanel ? kFrameBackgroundWithPanel : kFrameBackground;
    int32_t skinTheme = theme;
    vstgui::CBitmap* frameBackground = loadBitmap(backgroundId, skinTheme, guiScale, true);
    // A theme whose pictures are not installed would leave a black window: show the
    // standard theme's pictures instead.
    if (!frameBackground->isLoaded() && skinTheme != 0) {
        // Only the local skinTheme falls back. The theme field keeps the requested number, so the
        // choice itself is not lost. The second load replaces the failed bitmap in the cache under
        // the same id.
        skinTheme = 0;
        frameBackground = loadBitmap(backgroundId, skinTheme, guiScale, true);
    }
    // This comes before the preload because id 28 is in the preload list too. With the panel
    // shown, the preload drops the cache's reference to this bitmap, so the frame must already
    // hold it for the dialog sizes read below.
    if (frame)
        frame->setBackground(frameBackground);
    preloadBitmaps(skinTheme, guiScale);

    // The menu look and createSection read the zoom from here on, so it is set before either.
    // Scale 2 gives 1.5 and scale 3 gives 2.
    setZoom(zoomForScale(guiScale));
    if (frame) {
        vstgui::MenuLook look = vstgui::MenuLook::forTheme(skinTheme);
        look.zoom = zoom;
        vstgui::MenuLook::setForFrame(frame, look);
    }
    if (frame) {
        const vstgui::CRect size = getEditorSize();
        frame->setSize(size.getWidth(), size.getHeight());
    }
    if (!frame || !effect) {
        releaseBitmaps();
        return false;
    }

    const auto& places = sectionPlaces();
    auto make = [&](int32_t slot, bool putIntoFrame) {
        const SectionPlace& p = places[static_cast<std::size_t>(slot)];
        return createSection(effect.get(), slot, p.baseTag, frame, zoom, performancePanel, p.x, p.y, p.background,
                             putIntoFrame, p.width, p.height, p.fixedPlace);
    };
    // Adds all pages of a group to the frame and leaves the selected one visible, so a selector
    // can switch pages without making views. A selection of -1 hides the whole group. The pages
    // must already be in the section table.
    auto showPages = [&](int32_t first, int32_t count, int32_t selected) {
        for (int32_t page = 0; page < count; ++page) {
            Section* section = sections[static_cast<std::size_t>(first + page)];
            section->setVisible(page == selected);
            frame->addView(section);
        }
    };

    // Oscillators: the pages under their selector and mixer.
    make(1, false);
    // None of these goes into the frame yet. The pages are added first, then slot 2, then slot 1,
    // which puts the selector on top.
    make(2, false);
    for (int32_t slot = 3; slot <= 6; ++slot)
        make(slot, false);
    sections[1]->attachPages(*this);
    showPages(3, 4, selectedOscPage);
    frame->addView(sections[2]);
    frame->addView(sections[1]);

    make(7, true);
    make(31, true);
    for (int32_t slot = 9; slot <= 24; ++slot)
        make(slot, false);
    // Here the selector goes into the frame before its pages, so the pages lie over it. It is made
    // after slots 9 to 24 because attachPages needs them in the table.
    make(8, true);
    sections[8]->attachPages(*this);
    // Lower pages: A (5 pages) and B (6 pages), or the matrix (5 pages) in matrix mode.
    showPages(9, 5, matrixMode ? -1 : selectedLowerPageA);
    showPages(14, 6, matrixMode ? -1 : selectedLowerPageB);
    showPages(20, 5, matrixMode ? selectedMatrixPage : -1);

    for (int32_t slot = 26; slot <= 30; ++slot)
        make(slot, false);
    make(25, true);
    sections[25]->attachPages(*this);
    showPages(26, 5, selectedEffectPage);

    make(0, true);
    make(32, true);
    if (performancePanel)
        make(kPerformancePanelSlot, true);
    // The browser opens over the panels on request (its visibility event), not at build.
    make(kBrowserSlot, true)->setVisible(false);
    // The dialogs cover the window's background picture and stay hidden until shown.
    const double dialogWidth = frameBackground ? cut(frameBackground->getWidth() / zoom) : 0;
    const double dialogHeight = frameBackground ? cut(frameBackground->getHeight() / zoom) : 0;
    // The message and text dialogs lie over the preset info and settings dialogs, which ask through them.
    for (int32_t slot : {kPresetInfoDialogSlot, kConfigDialogSlot, kTextDialogSlot, kMessageDialogSlot, 39}) {
        const SectionPlace& p = places[static_cast<std::size_t>(slot)];
        Section* dialog = createSection(effect.get(), slot, p.baseTag, frame, zoom, performancePanel, 0, 0, -1, true,
                                        dialogWidth, dialogHeight, true);
        dialog->setVisible(false);
    }

    knobDragObserver = std::make_unique<KnobDragMouseObserver>(frame, effect.get());
    frame->registerMouseObserver(knobDragObserver.get());

    // The views are made, so the cache gives up its references. Pictures live on through the
    // references the views hold, and getBitmap returns null until the next build.
    releaseBitmaps();

    // Many parameters share one section. This table must be complete before refreshAllParameters,
    // which finds its targets through it.
    for (int32_t index = 0; index < kParameterCount; ++index)
        sectionByParameter[static_cast<std::size_t>(index)] = sections[static_cast<std::size_t>(sectionSlotForParameter(index))];
    refreshAllParameters();
    // The new views show the engine's steps and routing from the start, not a tick later.
    if (displayBlock)
        showDisplayBlock(*displayBlock);
    for (Section* section : sections)
        if (section)
            section->redraw();

    // These are the five ids that process handles. The destructor ends the subscriptions.
    if (core) {
        IEventBus* bus = core->getEventBus();
        for (int id : {OnPresetLoadedEvent::kId, CloseAsyncMessageDialogEvent::kId, OnFrameActivateEvent::kId,
                       OnSetPresetInitValuesEvent::kId, CheckForUpdateEvent::kId})
            bus->subscribe(id, this);
    }
    return true;
}

// Takes the locks in the same order as onIdle followed by rebuildNow, so the two paths cannot
// block each other.
ViewRebuildLock::ViewRebuildLock(EditorBase& editor, vstgui::CFrame* frame)
    : editorLock_(editor.getEditorLock()), frame_(frame) {
    editorLock_.lock();
    if (frame_)
        frame_->lock.lock();
}

ViewRebuildLock::~ViewRebuildLock() {
    if (frame_)
        frame_->lock.unlock();
    editorLock_.unlock();
}

} // namespace orvik
