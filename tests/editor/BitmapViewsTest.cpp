/*
 * Draws small two-coloured pictures through the bitmap views and reads single pixels to find where
 * the picture lands. The boundary between green and blue serves as a ruler: where it appears shows
 * whether a picture was shifted, cut or scaled. The last test covers the store link, whose opener
 * is replaced by a function that records the address.
 */
#include "ControlTestSupport.h"

#include "editor/CBitmapView.h"
#include "editor/CSubImageView.h"
#include "editor/IconView.h"
#include "editor/OnlinePresetStoreLink.h"
#include "platform/gui/CDrawContext.h"
#include "platform/os/WebBrowser.h"

namespace orvik::test {
namespace {

constexpr vstgui::CColor kGreen{0, 200, 0, 255};
constexpr vstgui::CColor kBlue{0, 0, 200, 255};
constexpr vstgui::CColor kRed{220, 0, 0, 255};

// A picture of two bands side by side: green on the left half, blue on the right.
vstgui::SharedPointer<vstgui::CBitmap> twoBands(vstgui::CCoord width, vstgui::CCoord height) {
    // The drawing context paints straight into the bitmap's surface, so the picture is complete
    // when it is returned. With a width of 40, columns 0 to 19 are green and 20 to 39 blue.
    auto bitmap = vstgui::makeOwned<vstgui::CBitmap>(width, height);
    vstgui::CDrawContext context(bitmap->getSurface());
    context.setFillColor(kGreen);
    context.drawRect(vstgui::CRect(0, 0, width / 2, height), vstgui::kDrawFilled);
    context.setFillColor(kBlue);
    context.drawRect(vstgui::CRect(width / 2, 0, width, height), vstgui::kDrawFilled);
    return bitmap;
}

class BitmapViewsTest : public ControlFixture {
protected:
    void SetUp() override { setUpEditor(0, 1, 200, 100); }
};

TEST_F(BitmapViewsTest, FramedBitmapSitsInsideItsFrame) {
    auto bitmap = twoBands(40, 40);
    auto* view = new CBitmapView(vstgui::CRect(10, 10, 30, 30), bitmap);
    view->setFrameWidth(2);
    view->setFrameColor(kRed);
    EXPECT_EQ(view->getFrameWidth(), 2);
    EXPECT_EQ(view->getFrameColor(), kRed);
    section->addView(view);
    render();
    // The frame covers two pixels along the whole rectangle, the picture starts 3 inside.
    for (int edge : {10, 11, 28, 29})
        EXPECT_EQ(pixel(edge, 20), kRed) << edge;
    EXPECT_NE(pixel(12, 20), kRed);
    EXPECT_NE(pixel(12, 20), kGreen) << "a one-pixel gap between frame and picture";
    EXPECT_EQ(pixel(13, 13), kGreen);
    // Columns 13 to 26 show the first 14 columns of the picture, all within its 20 green ones. A
    // picture scaled to fit would already be blue here.
    EXPECT_EQ(pixel(26, 26), kGreen) << "the picture is cut, not scaled";
    EXPECT_NE(pixel(27, 26), kGreen);

    view->setFrameWidth(0);
    // Marks the view for redrawing, so the next render shows the new frame width.
    view->invalid();
    render();
    EXPECT_EQ(pixel(10, 10), kGreen) << "without a frame the picture fills the view";
}

TEST_F(BitmapViewsTest, SubImageShowsThePartAtItsOffset) {
    auto bitmap = twoBands(40, 10);
    // The offset of 20 skips the green half, so the view's first column is already blue.
    auto* view = new CSubImageView(vstgui::CRect(50, 50, 60, 60), bitmap, vstgui::CPoint(20, 0));
    section->addView(view);
    // One reference belongs to the local variable and one to the view.
    EXPECT_EQ(bitmap->getNbReference(), 2) << "the view keeps the sheet alive";
    render();
    EXPECT_EQ(pixel(50, 50), kBlue);
    EXPECT_EQ(pixel(59, 59), kBlue);
}

TEST_F(BitmapViewsTest, IconIsNudgedOnlyAtTwiceTheResolution) {
    auto bitmap = twoBands(40, 10);
    struct Case {
        bool nudge;
        double scaleFactor;
        double wantLeft; // first blue column, in coordinates
    };
    // Only the combination of nudge and scale 2 moves the picture. Its edge then lies at 52.5 * 2
    // = pixel 105 instead of 100.
    const Case cases[] = {{false, 1, 50}, {true, 1, 50}, {false, 2, 50}, {true, 2, 52.5}};
    for (const Case& c : cases) {
        // Each case builds a new editor, so neither the scale factor nor the icon of the previous
        // case remains.
        setUpEditor(0, 1, 200, 100);
        target()->setScaleFactor(c.scaleFactor);
        auto* icon = new IconView(vstgui::CRect(50, 50, 60, 60), vstgui::CPoint(20, 0), bitmap, c.nudge);
        icon->setBackOffset(vstgui::CPoint(4, 0));
        EXPECT_FALSE(icon->getMouseEnabled());
        section->addView(icon);
        render();
        const int firstBlue = int(c.wantLeft * c.scaleFactor);
        EXPECT_EQ(pixel(firstBlue, int(55 * c.scaleFactor)), kBlue) << c.nudge << " x" << c.scaleFactor;
        // The column just before the edge must not be blue, which pins the edge to one exact
        // pixel.
        EXPECT_NE(pixel(firstBlue - 1, int(55 * c.scaleFactor)), kBlue) << c.nudge << " x" << c.scaleFactor;
    }
}

TEST_F(BitmapViewsTest, StoreLinkOpensTheFixedSecureAddressOnALeftClick) {
    std::vector<std::string> opened;
    // The function stands in for the system browser: it notes the address and reports success.
    auto* link = new OnlinePresetStoreLink(vstgui::CRect(100, 4, 176, 26), vstgui::CPoint(1762, 0),
                                           editor->getBitmap(905), [&](const std::string& address) {
                                               opened.push_back(address);
                                               return true;
                                           });
    section->addView(link);
    // A right click is consumed like a left one but opens nothing.
    EXPECT_EQ(down(110, 10, vstgui::kRButton), vstgui::kMouseEventHandled);
    up(110, 10, vstgui::kRButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(down(110, 10), vstgui::kMouseEventHandled);
    EXPECT_EQ(up(110, 10), vstgui::kMouseEventHandled);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kPresetStoreAddress);
    // Searching backwards from position 0 can match at the very start only, so this tests the
    // prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_TRUE(os::isOpenableWebAddress(opened[0]));
}

} // namespace
} // namespace orvik::test
