/*
 * Drives bitmap-based controls with simulated mouse and key input and checks both their state and
 * the pixels they draw. The fixture builds a small editor, each test adds one control to its
 * section, and render has to run after a change before pixels are read.
 */
#include "ControlTestSupport.h"

#include "editor/CAnimKnobM.h"
#include "editor/CKickButtonExt.h"
#include "editor/InvisibleKickButton.h"

namespace orvik::test {
namespace {

class BitmapControlsTest : public ControlFixture {
protected:
    void SetUp() override { setUpEditor(0, 1, 300, 200, 6); }

    // A browser button: a 64-pixel column of the button sheet, four 24-pixel states.
    CKickButtonExt* makeButton(double offsetX = 0) {
        // The four images lie under each other in the sheet, so one image is a quarter of its
        // height. The offset chooses the column that is shown.
        vstgui::CBitmap* sheet = editor->getBitmap(905);
        auto* button = new CKickButtonExt(vstgui::CRect(100, 50, 164, 74), section, 24, -1, sheet,
                                          int(sheet->getHeight() * 0.25), vstgui::CPoint(offsetX, 0));
        section->addView(button);
        return button;
    }
};

TEST_F(BitmapControlsTest, KickButtonShowsNormalPressedDisabledAndHoveredImages) {
    CKickButtonExt* button = makeButton();
    EXPECT_EQ(button->getHeightOfOneImage(), editor->getBitmap(905)->getHeight() / 4);
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t wantImage;
    };
    // The steps build on each other: every action starts from the pointer and button state the
    // previous one left, so their order must stay. The wanted value is also the image's position
    // in the sheet.
    const Step steps[] = {
        {"at rest", [] {}, CKickButtonExt::kNormal},
        {"pointer over it", [this] { move(110, 60, 0); }, CKickButtonExt::kHovered},
        {"pressed", [this] { down(110, 60); }, CKickButtonExt::kPressed},
        {"released over it", [this] { up(110, 60); }, CKickButtonExt::kHovered},
        {"pointer gone", [this] { move(10, 10, 0); }, CKickButtonExt::kNormal},
        {"disabled", [button] { button->setMouseEnabled(false); }, CKickButtonExt::kDisabled},
        {"disabled under the pointer", [this] { move(110, 60, 0); }, CKickButtonExt::kDisabled},
    };
    vstgui::CBitmap* sheet = editor->getBitmap(905);
    const double h = button->getHeightOfOneImage();
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(button->currentImage(), s.wantImage) << s.what;
        render();
        // A column through the middle of the button matches the state's image.
        int compared = 0, differing = 0;
        for (int y = 0; y < h; ++y) {
            // Column 32 of the 64-pixel image lands at 100 + 32 = 132 on screen, and image n
            // starts n * h rows down. Pixels that are not opaque are left out, because they blend
            // with the panel behind.
            const vstgui::CColor want = sheet->getPixel(32, int(s.wantImage * h) + y);
            if (want.alpha == 255) {
                ++compared;
                differing += pixel(132, 50 + y) != want;
            }
        }
        // Without this a mostly transparent image would pass with hardly a pixel compared.
        EXPECT_GT(compared, h / 2) << s.what;
        EXPECT_EQ(differing, 0) << s.what;
    }
    keepRender("kick-button");
}

TEST_F(BitmapControlsTest, HoverCanBeSwitchedOff) {
    CKickButtonExt* button = makeButton();
    button->setHoverEnabled(false);
    move(110, 60, 0);
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->currentImage(), CKickButtonExt::kNormal);
}

TEST_F(BitmapControlsTest, InvisibleButtonDrawsNothingButTakesClicks) {
    auto* area = new InvisibleKickButton(vstgui::CRect(20, 20, 80, 40), section, 19);
    section->addView(area);
    EXPECT_TRUE(area->sizeToFit());
    EXPECT_EQ(area->getViewSize(), vstgui::CRect(20, 20, 80, 40));
    render();
    EXPECT_EQ(pixel(50, 30), editor->getBitmap(6)->getPixel(50, 30)) << "the panel shows through";
    down(50, 30);
    up(50, 30);
    // One click reports two changes, so a listener has to tell the press from the release.
    ASSERT_EQ(section->changes.size(), 2u) << "pressed, then released";
    EXPECT_EQ(section->changes[0], area);
}

TEST_F(BitmapControlsTest, KnobTurnsByMouseButNotByKeys) {
    vstgui::CBitmap* strip = editor->getBitmap(302);
    // The strip holds 63 knob positions stacked vertically, and the view is one of them high.
    const double h = strip->getHeight() / 63;
    auto* knob = new CAnimKnobM(vstgui::CRect(150, 100, 150 + strip->getWidth(), 100 + h), section, 3, 118, strip, 63);
    section->addView(knob);
    knob->setValue(0.5f);
    // The knob gets the focus so that the key is offered to it; otherwise an unchanged value would
    // prove nothing.
    frame->setFocusView(knob);
    vstgui::VstKeyCode arrow;
    arrow.virt = vstgui::VKEY_UP;
    EXPECT_EQ(frame->platformOnKeyDown(arrow), -1) << "the key goes on to the host";
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);

    const vstgui::CPoint c = knob->getViewSize().getCenter();
    down(c.x, c.y);
    // A sideways drag is enough to change the value. The check leaves the direction and the amount
    // open.
    move(c.x + 40, c.y);
    up(c.x + 40, c.y);
    EXPECT_NE(knob->getValue(), 0.5f);
}

} // namespace
} // namespace orvik::test
