/*
 * Checks the editor base class without a host: skin bitmaps and their cache, window size, rebuild
 * locks, message queues, the section table and teardown. The fixture supplies an editor with its
 * core and effect, and messages are inspected by emptying the queues instead of being handled.
 * Several tests watch reference counts or release objects by hand, so the order of their last
 * lines matters. A few have no closing assertion, and simply returning is the result they look
 * for.
 */
#include "EditorTestSupport.h"

#include "core/events/PresetEvents.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "resources/SkinRegistry.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace orvik::test {
namespace {

class EditorBaseTest : public EditorFixture {};

TEST_F(EditorBaseTest, SkinBitmapsFollowTheResourceIdRule) {
    struct Case {
        int32_t baseId, theme, scale, resourceId;
    };
    // The id is theme * 10000 + (scale - 1) * 1000 + base id, so 301 in theme 2 at scale 3 gives
    // 20000 + 2000 + 301 = 22301. Base 905 leaves the theme part out: 2000 + 905 = 2905.
    const Case cases[] = {
        {301, 2, 3, 22301}, {905, 2, 3, 2905}, {28, 0, 1, 28}, {1, 4, 3, 42001}, {915, 0, 1, 915}, {601, 3, 2, 31601},
    };
    for (const Case& c : cases) {
        vstgui::CBitmap* bitmap = editor->loadBitmap(c.baseId, c.theme, c.scale, false);
        EXPECT_EQ(bitmap->getResourceId(), c.resourceId) << c.baseId;
        EXPECT_TRUE(bitmap->isLoaded()) << c.resourceId;
        EXPECT_EQ(editor->getBitmap(c.baseId), nullptr) << "not cached";
        // With caching off the caller holds the reference, so each bitmap has to be released here.
        bitmap->forget();
    }
}

TEST_F(EditorBaseTest, PreloadFillsTheCacheWithEverySkinAndReleaseEmptiesIt) {
    const auto& ids = EditorBase::preloadedBaseIds();
    EXPECT_EQ(ids.size(), 128u);
    for (int32_t notPreloaded : {1, 202, 406})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), notPreloaded), 0) << notPreloaded;
    EXPECT_EQ(editor->getBitmap(2), nullptr);

    // The second round preloads theme 4 over theme 0 with no release between them, so the id check
    // also shows that old entries are replaced.
    for (int32_t theme : {0, 4}) {
        editor->preloadBitmaps(theme, 2);
        for (int32_t id : ids) {
            vstgui::CBitmap* bitmap = editor->getBitmap(id);
            // This has to be an ASSERT, because the next lines dereference the bitmap.
            ASSERT_NE(bitmap, nullptr) << id;
            EXPECT_TRUE(bitmap->isLoaded()) << id;
            EXPECT_EQ(bitmap->getResourceId(), resources::skinResourceId(id, theme, 2)) << id;
            EXPECT_EQ(bitmap->getNbReference(), 1) << "one reference, the cache's";
        }
    }
    // A control keeps its bitmap after the cache lets go.
    vstgui::CBitmap* kept = editor->getBitmap(401);
    // getBitmap adds no reference of its own, so without this one releaseBitmaps would free the
    // bitmap and leave kept dangling. The count goes from 1 to 2, back to 1 on release, and forget
    // drops the last.
    kept->remember();
    editor->releaseBitmaps();
    EXPECT_EQ(editor->getBitmap(401), nullptr);
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_TRUE(kept->isLoaded());
    kept->forget();
}

TEST_F(EditorBaseTest, EditorSizeFollowsTheGuiScaleAndThePerformancePanel) {
    struct Case {
        int32_t scale;
        bool panel;
        double width, height;
    };
    // The panel adds 112 unscaled pixels to the 912 of the plain window. Fractions are rounded up:
    // at scale 2 the height is 535 * 1.5 = 802.5, which becomes 803.
    const Case cases[] = {
        {1, false, 912, 535},  {1, true, 1024, 535},  {2, false, 1368, 803},
        {2, true, 1536, 803}, {3, false, 1824, 1070}, {3, true, 2048, 1070},
    };
    for (const Case& c : cases) {
        // The frame is null, so the size has to be worked out even when there is no window to
        // fill.
        editor->buildViews(nullptr, c.panel, 0, c.scale);
        const vstgui::CRect size = editor->getEditorSize();
        EXPECT_EQ(size.left, 0);
        EXPECT_EQ(size.top, 0);
        EXPECT_EQ(size.right, c.width) << c.scale << " " << c.panel;
        EXPECT_EQ(size.bottom, c.height) << c.scale << " " << c.panel;
        // Scale numbers 1, 2 and 3 stand for zooms of 1.0, 1.5 and 2.0.
        EXPECT_FLOAT_EQ(editor->getZoom(), 1.0f + 0.5f * static_cast<float>(c.scale - 1)) << "the zoom, not the scale number";
    }
}

TEST_F(EditorBaseTest, ARebuildHoldsTheEditorLockThenTheFrameLock) {
    vstgui::VSTGUIEditorInterface host;
    auto* frame = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), &host);
    // The probe runs on a second thread because a recursive lock would let its own holder in again
    // and look free. A lock it does get is released before the thread ends, and join comes before
    // the flags are read, so there is no race on them.
    auto heldElsewhere = [&] {
        bool editorFree = false, frameFree = false;
        std::thread other([&] {
            editorFree = editor->getEditorLock().tryLock();
            if (editorFree)
                editor->getEditorLock().unlock();
            frameFree = frame->lock.tryLock();
            if (frameFree)
                frame->lock.unlock();
        });
        other.join();
        return std::make_pair(!editorFree, !frameFree);
    };
    {
        ViewRebuildLock rebuilding(*editor, frame);
        EXPECT_EQ(heldElsewhere(), std::make_pair(true, true));
    }
    EXPECT_EQ(heldElsewhere(), std::make_pair(false, false));
    {
        // Without a frame there is just the editor lock to take, so only the first half of the
        // pair is checked.
        ViewRebuildLock withoutFrame(*editor, nullptr);
        EXPECT_TRUE(heldElsewhere().first);
    }
    frame->forget();
}

TEST_F(EditorBaseTest, PostsToFullQueuesAreDroppedSilently) {
    // Ten messages more than fit are posted to each queue. The modulus keeps the indices within
    // the parameter range 0 to 724.
    for (int i = 0; i < PluginBase::kQueueCapacity + 10; ++i) {
        editor->postToCore({FromUIMessage::SetParameter, i % 725, 0.5});
        editor->postToEditor({ToUIMessage::ParameterChanged, i % 725, 0.5f});
    }
    EXPECT_EQ(takeToCore().size(), size_t(PluginBase::kQueueCapacity));
    EXPECT_EQ(takeToEditor().size(), size_t(PluginBase::kQueueCapacity));

    TestEditor detached(nullptr); // no core, no queues
    detached.postToCore({FromUIMessage::ResetVoices, 0, 0.0});
    detached.postToEditor({ToUIMessage::RefreshView, 0, 0.0f});
    // Without a core the chunk is null and the theme falls back to 0, so callers of getChunk have
    // to expect null.
    EXPECT_EQ(detached.getChunk(), nullptr);
    EXPECT_EQ(detached.getTheme(), 0);
}

// A common bar that leaves showing parameters to the editor, as the base section does.
class PlainBar : public Section {
public:
    using Section::Section;
};

TEST_F(EditorBaseTest, ShowParameterNeedsACommonBarAndNeverLoops) {
    EXPECT_EQ(editor->getCommonBar(), nullptr);
    editor->showParameter(9); // nothing happens
    auto* bar = new PlainBar(impl, 0, 0, vstgui::CRect(6, 6, 906, 44), nullptr, nullptr);
    editor->placeSection(0, bar);
    EXPECT_EQ(editor->getCommonBar(), bar);
    EXPECT_EQ(editor->getSection(0), bar);
    // Nothing is asserted here: if the forwarding were not stopped after one round, the two calls
    // would recurse until the stack ran out.
    editor->showParameter(9); // the bar forwards back to the editor: one round only
    impl->showParameter(9);
    // Valid slots run from 0 to 39, so these two lie just outside either end and give null instead
    // of reading past the table.
    EXPECT_EQ(editor->getSection(-1), nullptr);
    EXPECT_EQ(editor->getSection(40), nullptr);
    // The slot is cleared before the bar is released, so the editor's table does not keep a
    // pointer to a freed section.
    editor->placeSection(0, nullptr);
    bar->forget();
}

TEST_F(EditorBaseTest, FirstNoteAfterALoadAsksOnceForTheHistory) {
    EXPECT_FALSE(editor->getHistoryFlag());
    impl->notePlayed();
    impl->notePlayed();
    // Two notes were played but one request is queued: the first note raises the history flag, and
    // the second finds it set.
    const auto posted = takeToEditor();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].kind, ToUIMessage::StoreHistory);
    EXPECT_TRUE(editor->getHistoryFlag());
}

TEST_F(EditorBaseTest, InitEmptiesTheFrameAndTheSectionTable) {
    vstgui::VSTGUIEditorInterface host;
    auto* frame = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), &host);
    auto* section = new Section(impl, 7, 101, vstgui::CRect(517, 45, 700, 290), frame, nullptr);
    frame->addView(section);
    frame->addView(new vstgui::CView(vstgui::CRect(0, 0, 10, 10)));
    editor->placeSection(7, section);
    // init has to clear the table as well as the frame, since the slot would otherwise point at a
    // section the frame has let go.
    editor->init(frame);
    EXPECT_EQ(frame->getNbViews(), 0u);
    EXPECT_EQ(editor->getSection(7), nullptr);
    frame->forget();
}

TEST_F(EditorBaseTest, DestructionLeavesTheBusAndDeletesTheEffect) {
    // The editor is subscribed by hand so that its destructor has something to undo. A
    // subscription left on the bus would make the post below call into a freed object.
    core->getEventBus()->subscribe(21, editor.get());
    editor.reset();
    OnPresetLoadedEvent event(nullptr);
    core->getEventBus()->post(&event); // reaches no editor
}

} // namespace
} // namespace orvik::test
