/*
 * Draws views into offscreen frames and checks the resulting pixels, together with the rules that
 * decide whether and where a frame draws. Small painter views run a lambda when drawn, so a test
 * can choose their output or count their calls. The usual order is to build the frame, add views
 * or invalidate an area, render, and then read pixels. The remaining tests cover opening, closing,
 * resizing and scaling a frame.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Resources.h"
#include "platform/gui/RunLoop.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace vstgui;
using namespace guitest;

namespace {

// Blending rounds, and a channel may land one step to either side, hence the default tolerance of
// 1. Alpha is compared as well.
bool near(const CColor& a, const CColor& b, int tolerance = 1) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string str(const CColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}

// A view that draws what a test hands it.
class Painter : public CView {
public:
    // The lambda runs at every draw, not just once. Whatever it captures by reference, such as a
    // bitmap or a counter, has to live until the last render.
    Painter(const CRect& r, std::function<void(CDrawContext*, const CRect&)> paint) : CView(r), paint_(std::move(paint)) {}
    void draw(CDrawContext* c) override {
        // The rectangle is relative to the parent view. In a section at (20, 10), a painter at
        // (30, 0) therefore shows up at frame pixel (50, 10).
        paint_(c, getViewSize());
        setDirty(false);
    }

private:
    std::function<void(CDrawContext*, const CRect&)> paint_;
};

const CColor kBand0{200, 30, 30}, kBand1{30, 200, 30}, kBand2{30, 30, 200};

// A film strip of three 10 x 10 frames, stacked vertically, compiled in as resource 77.
std::vector<unsigned char>& stripPNG() {
    // Static because the finder hands out pointers into this vector, which have to stay valid
    // after the call.
    static std::vector<unsigned char> png = makePNG(10, 30, {kBand0, kBand1, kBand2});
    return png;
}
// An id other than 77 gives empty data, which is how a finder says that it has no such resource.
ResourceData finder(int32_t id) {
    if (id == 77)
        return {stripPNG().data(), stripPNG().size()};
    return {};
}

// The editor's building blocks drawn into a frame, checked pixel by pixel and as PNG.
TEST(Drawing, SceneRendersToExpectedPixels) {
    // Has to be in place before the bitmap for id 77 is made further down, and is taken out again
    // at the end of the test.
    setResourceFinder(finder);
    OffscreenFrame f(120, 80);
    f.frame->setBackgroundColor(CColor(10, 20, 30));
    auto* section = new CViewContainer(CRect(20, 10, 120, 80)); // a transparent section
    // Without its own background the section lets the frame's colour through, which the samples
    // beside the shapes rely on.
    section->setTransparency(true);
    f.frame->addView(section);
    auto strip = owned(new CBitmap(77));
    ASSERT_TRUE(strip->isLoaded());
    EXPECT_EQ(strip->getHeight(), 30);

    section->addView(new Painter(CRect(0, 0, 20, 20), [](CDrawContext* c, const CRect& r) {
        c->setFillColor(CColor(255, 128, 0));
        c->drawRect(r, kDrawFilled);
    }));
    // The second frame of the strip, as a knob draws frame k from offset (0, k x height).
    section->addView(new Painter(CRect(30, 0, 40, 10), [&](CDrawContext* c, const CRect& r) {
        // The source offset skips the 10 rows of frame 0, so rows 10 to 19 of the strip, all
        // kBand1, fill the view.
        strip->draw(c, r, CPoint(0, 10));
    }));
    // A framed picture: a 2-pixel frame on the full rectangle, the bitmap 3 pixels inside.
    section->addView(new Painter(CRect(50, 0, 66, 16), [&](CDrawContext* c, const CRect& r) {
        CRect inner = r;
        // 16 pixels less 3 on each side leave 10, exactly one strip frame. The 2-pixel stroke
        // covers columns 70 and 71 of the frame, column 72 stays background, and the picture
        // starts at 73.
        inner.inset(3, 3);
        strip->draw(c, inner, CPoint(0, 20));
        c->setLineWidth(2);
        c->setFrameColor(kWhiteCColor);
        c->drawRect(r);
    }));
    section->addView(new Painter(CRect(0, 30, 90, 60), [](CDrawContext* c, const CRect& r) {
        c->setFont(kNormalFontBig);
        c->setFontColor(kWhiteCColor);
        c->drawString("Orvik", r, kLeftText);
    }));
    auto* faded = new Painter(CRect(70, 30, 90, 40), [](CDrawContext* c, const CRect& r) {
        c->setFillColor(kWhiteCColor);
        c->drawRect(r, kDrawFilled);
    });
    // Half white over the background (10, 20, 30) gives 132.5, 137.5 and 142.5, hence the sample
    // (133, 138, 143).
    faded->setAlphaValue(0.5f);
    section->addView(faded);
    f.render();

    // Positions are frame pixels, so the section's offset of (20, 10) is already added. The table
    // is used twice, for the rendered frame and for the PNG file read back.
    const struct {
        const char* what;
        int x, y;
        CColor expected;
    } samples[] = {
        {"frame background", 5, 5, {10, 20, 30}},
        {"filled rectangle, first pixel", 20, 10, {255, 128, 0}},
        {"filled rectangle, last pixel", 39, 29, {255, 128, 0}},
        {"right of the filled rectangle", 40, 10, {10, 20, 30}},
        {"strip frame 1 at its offset", 55, 15, kBand1},
        {"no strip frame 0 bleeding in", 50, 10, kBand1},
        {"no strip frame 2 bleeding in", 59, 19, kBand1},
        {"picture frame, outer pixel", 70, 10, kWhiteCColor},
        {"picture frame, second pixel", 71, 11, kWhiteCColor},
        {"gap between frame and picture", 72, 12, {10, 20, 30}},
        {"picture 3 pixels inside", 73, 13, kBand2},
        {"half-transparent view", 95, 45, {133, 138, 143}},
    };
    for (const auto& s : samples) {
        const CColor got = f.pixel(s.x, s.y);
        EXPECT_TRUE(near(got, s.expected)) << s.what << ": " << str(got) << " expected " << str(s.expected);
    }

    // Text has ink in its box and none above or far right of it.
    int ink = 0, stray = 0;
    for (int y = 40; y < 70; ++y)
        for (int x = 20; x < 110; ++x) {
            const CColor p = f.pixel(x, y);
            // All three channels must pass 128, so the background and the dim edges of letters do
            // not count as ink.
            const bool lit = p.red > 128 && p.green > 128 && p.blue > 128;
            // Ink is counted in columns 20 to 69 and rows 46 to 64, stray pixels from column 75
            // on. The half-transparent view at columns 90 to 109 and rows 40 to 49 is left out of
            // the stray count, because its (133, 138, 143) would pass as lit. Pixels in neither
            // region are ignored.
            if (x < 70 && y > 45 && y < 65)
                ink += lit;
            else if (x >= 75 && !(x >= 90 && x < 110 && y >= 40 && y < 50))
                stray += lit;
        }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(stray, 0);

    // The PNG file holds the same pixels.
    orvik::test::TempFolder folder;
    const auto file = folder.path() / "scene.png";
    ASSERT_TRUE(f.target()->writePNG(file.string()));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = CBitmap::fromPNG(png.data(), png.size());
    ASSERT_TRUE(decoded);
    // PNG is lossless, so here the pixels are compared exactly and not with near().
    for (const auto& s : samples)
        EXPECT_EQ(decoded->getPixel(s.x, s.y), f.pixel(s.x, s.y)) << s.what;
    setResourceFinder(nullptr);
}

// An opaque view covering the whole area to draw hides the views under it: they are not
// drawn there at all. Where it covers only part, everything is drawn.
TEST(Drawing, AnOpaqueViewCoveringTheAreaSkipsTheViewsUnderIt) {
    OffscreenFrame f(100, 100);
    // Counts how often the lower view is drawn; it is the evidence for the skipping, since the
    // pixels alone would look the same.
    int underneath = 0;
    f.frame->addView(new Painter(CRect(0, 0, 100, 100), [&](CDrawContext* c, const CRect& r) {
        ++underneath;
        c->setFillColor(kBand0);
        c->drawRect(r, kDrawFilled);
    }));
    auto* cover = new Painter(CRect(20, 20, 80, 80), [&](CDrawContext* c, const CRect& r) {
        c->setFillColor(kBand1);
        c->drawRect(r, kDrawFilled);
    });
    cover->setOpaque(true);
    f.frame->addView(cover);
    // The whole frame is drawn, and the cover from 20 to 80 leaves a border, so the lower view is
    // needed and the count becomes 1.
    f.target()->render(true);
    EXPECT_EQ(underneath, 1);
    // Lies entirely inside the cover, so the lower view must not be drawn.
    f.frame->invalidRect(CRect(30, 30, 70, 70));
    f.render();
    EXPECT_EQ(underneath, 1) << "hidden under the opaque view";
    EXPECT_TRUE(near(f.pixel(50, 50), kBand1)) << str(f.pixel(50, 50));
    // Starts at x = 10, left of the cover's edge at 20, so the lower view has to be drawn again.
    f.frame->invalidRect(CRect(10, 30, 70, 70));
    f.render();
    EXPECT_EQ(underneath, 2);
    EXPECT_TRUE(near(f.pixel(15, 50), kBand0)) << str(f.pixel(15, 50));
    // A see-through opaque view hides nothing.
    cover->setAlphaValue(0.5f);
    // The same area that was skipped before: at half alpha the lower view shows through and must
    // be drawn, although the cover is still marked opaque.
    f.frame->invalidRect(CRect(30, 30, 70, 70));
    f.render();
    EXPECT_EQ(underneath, 3);
}

TEST(Drawing, AliasedLinesAndShapesSnapToPixels) {
    // A new context starts out transparent, so alpha 0 below means that nothing was drawn there.
    auto ctx = COffscreenContext::create(nullptr, 20, 20);
    ctx->setFrameColor(kWhiteCColor);
    ctx->setDrawMode(kAliasing);
    ctx->drawLine(CPoint(2, 5), CPoint(12, 5)); // a one-pixel line along row 5, both ends included
    ctx->setFillColor(kRedCColor);
    ctx->drawRect(CRect(4.4, 8.6, 8.4, 10.4), kDrawFilled); // rounds to (4, 9)-(8, 10)
    ctx->endDraw();
    CBitmap* b = ctx->getBitmap();
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(b->getPixel(x, 5).alpha, (x >= 2 && x <= 12) ? 255 : 0) << x;
    // The neighbouring rows stay empty, so the line was not smeared over two rows.
    EXPECT_EQ(b->getPixel(5, 4).alpha, 0);
    EXPECT_EQ(b->getPixel(5, 6).alpha, 0);
    // The right and bottom edges are exclusive: the rounded rectangle fills columns 4 to 7 of row
    // 9 and nothing in column 8 or row 10.
    EXPECT_EQ(b->getPixel(4, 9), kRedCColor);
    EXPECT_EQ(b->getPixel(7, 9), kRedCColor);
    EXPECT_EQ(b->getPixel(8, 9).alpha, 0);
    EXPECT_EQ(b->getPixel(4, 10).alpha, 0);
}

// With the try-lock paint of the VST 2 editor, a paint while a rebuild holds the lock
// draws nothing and leaves the area for the next paint; no lock is left held.
TEST(Drawing, TryLockPaintSkipsWhileTheFrameIsLocked) {
    OffscreenFrame f(40, 40);
    f.frame->setBackgroundColor(kRedCColor);
    f.frame->setPaintTryLock(true);
    // Paints red first, so that a skipped paint can later be told from a green one.
    f.render();
    ASSERT_EQ(f.pixel(5, 5), kRedCColor);

    f.frame->setBackgroundColor(kGreenCColor);
    std::atomic<bool> held{false}, release{false};
    // The lock is taken on a second thread, so that the render on this one meets a lock held
    // elsewhere, as during a rebuild.
    std::thread rebuild([&] {
        f.frame->lock.lock();
        held = true;
        while (!release)
            std::this_thread::yield();
        f.frame->lock.unlock();
    });
    // Without this wait the render could run before the other thread has the lock, and would then
    // paint.
    while (!held)
        std::this_thread::yield();
    // render() returns the area it drew, so an empty one means the paint was skipped.
    EXPECT_TRUE(f.target()->render().isEmpty());
    EXPECT_EQ(f.pixel(5, 5), kRedCColor) << "nothing drawn during the rebuild";
    EXPECT_TRUE(f.target()->hasInvalid());
    release = true;
    // After the join the lock is surely free, so the next render has to draw the area that was
    // left invalid.
    rebuild.join();
    EXPECT_FALSE(f.target()->render().isEmpty());
    EXPECT_EQ(f.pixel(5, 5), kGreenCColor);
    // A successful tryLock takes the lock, so it is given back on the next line.
    ASSERT_TRUE(f.frame->lock.tryLock()) << "no lock left held";
    f.frame->lock.unlock();
}

TEST(Drawing, OpeningNeedsAFreeFrameAndForAWindowARunLoop) {
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 10, 10), &editor);
    // The refusal below depends on the absence of a run loop, so the test stops here if one
    // exists.
    ASSERT_EQ(RunLoop::current(), nullptr);
    // The number merely serves as a non-null parent and is no real window; open() has to refuse it
    // before using it.
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(uintptr_t(0x1234)))) << "no run loop for a window";
    EXPECT_FALSE(frame->isOpen());
    EXPECT_TRUE(frame->open(nullptr)) << "no parent: offscreen";
    EXPECT_NE(getOffscreenPlatformFrame(frame), nullptr);
    EXPECT_FALSE(frame->open(nullptr)) << "already open";
    frame->close();
    EXPECT_FALSE(frame->isOpen());
    // Gives up the reference that new created, after the frame has been closed.
    frame->forget();
}

TEST(Drawing, FrameSizeAndScaleFactor) {
    OffscreenFrame f(100, 50);
    f.frame->setBackgroundColor(kBlueCColor);
    EXPECT_TRUE(f.frame->setSize(150, 75));
    EXPECT_EQ(f.frame->getViewSize(), CRect(0, 0, 150, 75));
    EXPECT_EQ(f.target()->pixelWidth(), 150);
    // The scale changes the pixels but not the view size: 150 x 75 units become 300 x 150 pixels,
    // so (299, 149) is the last pixel of the bottom row.
    f.target()->setScaleFactor(2);
    EXPECT_EQ(f.frame->getScaleFactor(), 2);
    f.render();
    EXPECT_EQ(f.target()->pixelWidth(), 300);
    EXPECT_EQ(f.pixel(299, 149), kBlueCColor);

    // An editor that answers false vetoes the change: setSize must report failure and leave the
    // old size in place. It is declared before the frame, which keeps a pointer to it.
    struct Refuser : VSTGUIEditorInterface {
        bool beforeSizeChange(const CRect&, const CRect&) override { return false; }
    } refuser;
    auto* frame = new CFrame(CRect(0, 0, 10, 10), &refuser);
    EXPECT_FALSE(frame->setSize(20, 20));
    EXPECT_EQ(frame->getViewSize().getWidth(), 10);
    frame->forget();
}

} // namespace
