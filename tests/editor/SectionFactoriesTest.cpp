/*
 * Checks the factory methods with which a Section creates its controls: position, size, style,
 * parent and the key under which a control can be fetched again. makeSection() sets theme, scale
 * and zoom, loads the pictures and builds the section; the tests then call a factory and compare
 * the result with sizes worked out from the same bitmaps or from fixed numbers. Scale 2 zooms by
 * 1.5 and scale 3 by 2, which most worked values rest on. Sections are reference counted, so each
 * test ends by calling forget() on the ones it made.
 */
#include "EditorTestSupport.h"

#include "editor/CAnimKnobM.h"
#include "editor/CKickButtonExt.h"
#include "editor/CWaveDisplay.h"
#include "editor/HighlightView.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CSlider.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/CTextLabel.h"
#include "presets/Bank.h"

#include <functional>
#include <string>

namespace orvik::test {
namespace {

class SectionFactoriesTest : public EditorFixture {
protected:
    // Theme, scale and pictures must be in place before the section is built and its factories
    // run. The caller owns the returned section and has to call forget() on it.
    Section* makeSection(int32_t theme, int32_t scale) {
        core->getChunk()->setThemeId(theme);
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        editor->setZoom(EditorBase::zoomForScale(scale));
        // Only the pictures these tests place: decoding every skin at each theme and scale is slow.
        editor->releaseBitmaps();
        // A test that places another picture must add its base id here, or its control will come
        // out empty.
        for (int32_t id : {21, 301, 401, 402, 404, 407, 501, 502, 602, 705, 905})
            editor->loadBitmap(id, theme, scale, true);
        return new Section(impl, 7, 101, vstgui::CRect(0, 0, 400, 300), nullptr, nullptr);
    }
    ~SectionFactoriesTest() override { editor->releaseBitmaps(); }

    // The id alone is enough because makeSection() drops the old pictures first, leaving those of
    // the current theme and scale.
    vstgui::CBitmap* bitmap(int32_t baseId) { return editor->getBitmap(baseId); }
};

// What a factory made, seen through the toolkit's control base.
struct Made {
    vstgui::CControl* control;
    vstgui::CRect want; // the rectangle the placement rule gives, from the origin
};

TEST_F(SectionFactoriesTest, BitmapControlsArePlacedAndSizedAtEveryThemeAndScale) {
    // Each factory with its expected size from the bitmap of its base id.
    using Factory = std::function<Made(Section*)>;
    // The origin comes from the section's own rule, so this test pins down size and parent; the
    // rounding of the origin is checked with fixed numbers in the knob test.
    auto at = [](Section* s, int32_t baseId, double x, double y, int32_t theme) {
        return s->controlOrigin(baseId, x, y, theme);
    };
    auto rect = [](vstgui::CPoint o, double w, double h) { return vstgui::CRect(o.x, o.y, o.x + w, o.y + h); };
    // A strip holds its images one above the other, so the height is divided by their number, but
    // rounding differs by control. With a strip 41 high, the kick button cuts to whole pixels and
    // gets 20, while the on/off button keeps 20.5. The lamp divides first and cuts afterwards.
    const std::pair<const char*, Factory> factories[] = {
        {"knob",
         [&](Section* s) {
             vstgui::CBitmap* b = bitmap(301);
             return Made{s->addKnob(301, 63, 208, 41, 1, 120),
                         rect(at(s, 301, 208, 41, s->getSectionTheme()), b->getWidth(), b->getHeight() / 63)};
         }},
        {"kick button",
         [&](Section* s) {
             vstgui::CBitmap* b = bitmap(402);
             return Made{s->addKickButton(402, 147, 1, 2, -1),
                         rect(at(s, 402, 147, 1, s->getSectionTheme()), b->getWidth(),
                              static_cast<int32_t>(b->getHeight()) / 2)};
         }},
        {"on/off button",
         [&](Section* s) {
             vstgui::CPoint offset;
             vstgui::CBitmap* b = bitmap(407);
             return Made{s->addOnOffButton(407, 22, 82, 3, 130, offset, 0, 0),
                         rect(at(s, 407, 22, 82, s->getSectionTheme()), b->getWidth(), b->getHeight() * 0.5)};
         }},
        {"lamp",
         [&](Section* s) {
             // The lamp is placed by the theme in the chunk, where the other factories use the
             // section's theme.
             vstgui::CBitmap* b = bitmap(602);
             return Made{s->addMovieBitmap(602, 3, 18, 40, 4),
                         rect(at(s, 602, 18, 40, core->getChunk()->themeId()), b->getWidth(),
                              static_cast<int32_t>(b->getHeight() / 3))};
         }},
        {"rocker",
         [&](Section* s) {
             vstgui::CBitmap* b = bitmap(401);
             return Made{s->addRockerSwitch(401, 83, 64, 5, 140),
                         rect(at(s, 401, 83, 64, s->getSectionTheme()), b->getWidth(), b->getHeight() / 3)};
         }},
        {"switch",
         [&](Section* s) {
             vstgui::CBitmap* b = bitmap(404);
             s->addSwitch(404, 2, 450, 79, false, 6, 150);
             // Fetched back by its key, which checks the registration along with the size.
             return Made{s->getVerticalSwitch(6),
                         rect(at(s, 404, 450, 79, s->getSectionTheme()), b->getWidth(), b->getHeight() / 2)};
         }},
        {"menu",
         [&](Section* s) {
             vstgui::CBitmap* b = bitmap(705);
             // Takes the whole picture as its size, since a menu's picture is not a strip of
             // states.
             return Made{s->addOptionMenu(705, "a b c ", 17, 53, 7, 0, true),
                         rect(at(s, 705, 17, 53, s->getSectionTheme()), b->getWidth(), b->getHeight())};
         }},
    };
    // Five themes at three scales with seven factories give 105 placements, each set in a section
    // of its own.
    for (int32_t theme = 0; theme < 5; ++theme) {
        for (int32_t scale = 1; scale <= 3; ++scale) {
            Section* section = makeSection(theme, scale);
            for (const auto& [name, factory] : factories) {
                const Made made = factory(section);
                ASSERT_NE(made.control, nullptr) << name;
                EXPECT_EQ(made.control->getViewSize(), made.want) << name << " theme " << theme << " scale " << scale;
                EXPECT_EQ(made.control->getParentView(), section) << name;
            }
            section->forget();
        }
    }
}

TEST_F(SectionFactoriesTest, KnobsTakeTheirPlaceListenerIndexAndResetValue) {
    Section* section = makeSection(0, 2);
    // Of the last two numbers, 3 is the tag and the key for getKnob(), and 5 is the parameter
    // index. They differ here so that mixing them up would show.
    vstgui::CAnimKnob* knob = section->addKnob(301, 63, 208, 41, 3, 5);
    EXPECT_EQ(knob->getViewSize().getTopLeft(), vstgui::CPoint(312, 61)) << "41 x 1.5 = 61.5 is cut";
    EXPECT_EQ(knob->getViewSize().getWidth(), 60);
    EXPECT_EQ(knob->getViewSize().getHeight(), 60);
    EXPECT_EQ(knob->getNumSubPixmaps(), 63);
    EXPECT_EQ(knob->getListener(), section);
    EXPECT_EQ(knob->getTag(), 3);
    EXPECT_EQ(knob->getParameterIndex(), 5);
    EXPECT_FLOAT_EQ(knob->getZoomFactor(), 50.0f);
    EXPECT_NE(dynamic_cast<CAnimKnobM*>(knob), nullptr) << "the editor's knob, turned by the mouse only";
    // With no reset value given, the knob resets to what the bank holds for parameter 5 at the
    // time of creation.
    EXPECT_FLOAT_EQ(knob->getDefaultValue(), core->getBank()->currentValue(5));
    EXPECT_EQ(section->getKnob(3), knob);

    // A given reset value wins; a new knob under the same tag replaces the entry.
    vstgui::CAnimKnob* second = section->addKnob(301, 63, 0, 0, 3, 5, 0.5f);
    EXPECT_FLOAT_EQ(second->getDefaultValue(), 0.5f);
    EXPECT_EQ(section->getKnob(3), second);

    // Into a container of the section's when one is given.
    auto* box = new vstgui::CViewContainer(vstgui::CRect(0, 0, 100, 100));
    section->addView(box);
    // The container becomes the direct parent in place of the section; the section still holds the
    // box itself through addView().
    EXPECT_EQ(section->addKnob(301, 63, 0, 0, 4, -1, -1.0f, box)->getParentView(), box);
    section->forget();
}

TEST_F(SectionFactoriesTest, ButtonsLampsRockersAndSwitchesFollowTheirSizeRules) {
    Section* section = makeSection(0, 3);
    vstgui::CPoint offset(3, 5);
    // The explicit size of 30 x 15 replaces the bitmap's. At zoom 2 the width becomes 60, and the
    // height becomes 30, halved to 15 because it covers two states.
    vstgui::COnOffButton* onOff = section->addOnOffButton(407, 22, 82, 1, 130, offset, 30, 15);
    EXPECT_EQ(offset, vstgui::CPoint(6, 10)) << "the offset is zoomed in place";
    EXPECT_EQ(onOff->getBackOffset(), offset);
    EXPECT_EQ(onOff->getViewSize().getWidth(), 60);
    EXPECT_EQ(onOff->getViewSize().getHeight(), 15) << "int(15 x 2) / 2";
    EXPECT_EQ(onOff->getStyle(), vstgui::COnOffButton::kPreListenerUpdate);
    EXPECT_EQ(section->getOnOffButton(1), onOff);

    vstgui::CKickButton* kick = section->addKickButton(402, 0, 0, 2, -1);
    // The visible area must be exactly one image high, or parts of the neighbouring state would
    // show.
    EXPECT_EQ(kick->getHeightOfOneImage(), kick->getViewSize().getHeight());
    EXPECT_EQ(section->getKickButton(2), kick);

    vstgui::CMovieBitmap* hidden = section->addMovieBitmap(602, 3, 0, 0, -1);
    vstgui::CMovieBitmap* lamp = section->addMovieBitmap(602, 3, 0, 0, 4);
    EXPECT_FALSE(lamp->getMouseEnabled());
    // The key 4 serves the section's lookup alone: the lamp carries neither it as tag nor a
    // parameter, and takes no mouse input.
    EXPECT_EQ(lamp->getTag(), 0);
    EXPECT_EQ(lamp->getParameterIndex(), -1);
    EXPECT_EQ(section->getMovieBitmap(4), lamp);
    EXPECT_EQ(hidden->getParentView(), section) << "a lamp without key is placed but not registered";

    vstgui::CRockerSwitch* rocker = section->addRockerSwitch(401, 0, 0, 5, 140);
    // Masked, because the style may hold other bits besides the direction.
    EXPECT_EQ(rocker->getStyle() & vstgui::kHorizontal, vstgui::kHorizontal);
    EXPECT_EQ(section->getRockerSwitch(5), rocker);

    section->addSwitch(404, 2, 0, 0, true, 6, 150);
    // Horizontal and vertical switches are registered apart, so key 6 finds the switch in one list
    // and null in the other.
    ASSERT_NE(section->getHorizontalSwitch(6), nullptr);
    EXPECT_EQ(section->getVerticalSwitch(6), nullptr);
    EXPECT_EQ(section->getHorizontalSwitch(6)->getNumSubPixmaps(), 2);
    EXPECT_FLOAT_EQ(section->getHorizontalSwitch(6)->getDefaultValue(), core->getBank()->currentValue(150));
    section->forget();
}

TEST_F(SectionFactoriesTest, SlidersTravelTheirZoomedLengthFromTheirEdge) {
    struct Case {
        bool horizontal, freeClick;
        int32_t scale;
    };
    // Covers both directions with both click modes, and each of the three scales at least once.
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 2}, Case{false, true, 3}, Case{false, false, 2}}) {
        Section* section = makeSection(1, c.scale);
        // The handle's picture depends on the direction: 502 for horizontal sliders and 501 for
        // vertical ones.
        const int32_t handleId = c.horizontal ? 502 : 501;
        vstgui::CBitmap* handle = bitmap(handleId);
        section->addSlider(handleId, 15, 78, 114, c.horizontal, 9, 200, c.freeClick);
        vstgui::CSlider* slider = section->getSlider(9);
        ASSERT_NE(slider, nullptr);
        const float z = section->getSectionZoom();
        const vstgui::CRect r = slider->getViewSize();
        const vstgui::CPoint origin = section->controlOrigin(handleId, 15, 78, 1);
        EXPECT_EQ(r.getTopLeft(), origin);
        if (c.horizontal) {
            // The length of 114 is zoomed without cutting, giving 171 at scale 2, while the other
            // side is as thick as the handle.
            EXPECT_EQ(r.getWidth(), 114 * z);
            EXPECT_EQ(r.getHeight(), handle->getHeight());
            EXPECT_EQ(slider->getMinPos(), r.left);
            // The end position is where the handle's far edge meets the end of the track, so the
            // handle's own width is taken off. At scale 2 with a handle 20 wide this would be left
            // + 151. The result is cut to whole pixels.
            EXPECT_EQ(slider->getMaxPos(), static_cast<int32_t>(r.left - handle->getWidth() + 114 * z));
            EXPECT_EQ(slider->getStyle(), vstgui::kLeft | vstgui::kHorizontal);
        } else {
            EXPECT_EQ(r.getWidth(), handle->getWidth());
            EXPECT_EQ(r.getHeight(), 114 * z);
            EXPECT_EQ(slider->getMinPos(), r.top);
            EXPECT_EQ(slider->getMaxPos(), static_cast<int32_t>(r.top - handle->getHeight() + 114 * z));
            // A vertical slider counts from the bottom, although its smallest position is still
            // the top edge.
            EXPECT_EQ(slider->getStyle(), vstgui::kBottom | vstgui::kVertical);
        }
        EXPECT_EQ(slider->getMode(), c.freeClick ? vstgui::CSlider::kFreeClickMode : vstgui::CSlider::kTouchMode);
        EXPECT_TRUE(slider->getTransparency());
        EXPECT_EQ(slider->getHandle(), handle);
        section->forget();
    }
}

TEST_F(SectionFactoriesTest, MenusWithoutPictureHaveNoSizeAndCarryStyleAndColumns) {
    Section* section = makeSection(0, 2);
    ItemRemap valueToItem;
    // Entries are separated by spaces, and a number after a colon is the entry's value. The dash
    // is an entry of its own, so four entries result, but it is skipped in the remap: value 1
    // belongs to item 1 and value 5 to item 2, as if the dash were not there.
    vstgui::COptionMenu* menu = section->addOptionMenu(-1, "off:0 - Osc1:1 Osc2:5 ", 100, 40, 2, 12, false,
                                                       &valueToItem);
    // Without a picture just the zoomed origin remains: 100 x 1.5 = 150 and 40 x 1.5 = 60, with no
    // width or height.
    EXPECT_EQ(menu->getViewSize(), vstgui::CRect(150, 60, 150, 60));
    EXPECT_EQ(menu->getStyle(), vstgui::kNoTextStyle);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 12);
    EXPECT_EQ(menu->getParameterIndex(), -1);
    EXPECT_EQ(menu->getNbEntries(), 4);
    EXPECT_EQ(valueToItem, (ItemRemap{{0, 0}, {1, 1}, {5, 2}}));
    EXPECT_EQ(section->getOptionMenu(2), menu);

    vstgui::COptionMenu* checked = section->addOptionMenu(705, "a b ", 0, 0, 3, 0, true);
    // The last flag adds the check marks; text stays off in both menus.
    EXPECT_EQ(checked->getStyle(), vstgui::kNoTextStyle | vstgui::kCheckStyle);
    EXPECT_EQ(checked->getBackground(), bitmap(705));
    section->forget();
}

TEST_F(SectionFactoriesTest, FourStateButtonsTakeTheBitmapWidthOrTheirOwnZoomed) {
    for (int32_t scale = 1; scale <= 3; ++scale) {
        Section* section = makeSection(2, scale);
        vstgui::CBitmap* strip = bitmap(905);
        vstgui::CPoint offset(0, 2);
        CKickButtonExt* button = section->addKickButtonExt(905, 10, 10, 1, -1, offset);
        EXPECT_EQ(button->getViewSize().getWidth(), strip->getWidth()) << scale;
        // The strip holds four states, so one takes a quarter of its height, cut to whole pixels.
        EXPECT_EQ(button->getViewSize().getHeight(), static_cast<int32_t>(strip->getHeight() * 0.25)) << scale;
        EXPECT_EQ(button->getHeightOfOneImage(), button->getViewSize().getHeight());
        // The offset is passed by reference and changed by the call: y grows from 2 to 3 at scale
        // 2 and to 4 at scale 3. Passing the same point to a second call would zoom it twice,
        // hence the separate one below.
        EXPECT_EQ(offset, vstgui::CPoint(0, 2 * section->getSectionZoom())) << "zoomed in place";
        EXPECT_EQ(button->getBackOffset(), offset);
        EXPECT_TRUE(button->isHoverEnabled());
        EXPECT_FALSE(button->isHovered());
        EXPECT_EQ(section->getKickButton(1), button);

        vstgui::CPoint none;
        CKickButtonExt* narrow = section->addKickButtonExt(905, 10, 40, 2, -1, none, 31);
        // A given width replaces the bitmap's and is cut after zooming: 31 x 1.5 = 46.5 becomes 46
        // at scale 2.
        EXPECT_EQ(narrow->getViewSize().getWidth(), static_cast<int32_t>(31 * section->getSectionZoom()));
        section->forget();
    }
}

TEST_F(SectionFactoriesTest, WaveDisplaysAndDropMarkersAreZoomedIntoTheSection) {
    Section* section = makeSection(3, 2);
    section->addWaveDisplay(vstgui::CRect(21, 85, 173, 124), 4, 21);
    CWaveDisplay* display = section->getWaveDisplay(4);
    ASSERT_NE(display, nullptr);
    // All four edges are multiplied by 1.5 and keep their halves, unlike a knob's origin, which is
    // cut: 21 gives 31.5 and 173 gives 259.5.
    EXPECT_EQ(display->getViewSize(), vstgui::CRect(31.5, 127.5, 259.5, 186));
    EXPECT_EQ(display->getBackground(), bitmap(21));
    EXPECT_EQ(display->getTheme(), 3);
    EXPECT_EQ(display->getParentView(), section);

    // New views are appended, so the old count is the index of the first marker added below.
    const uint32_t before = section->getNbViews();
    section->addHighlightView(vstgui::CRect(100, 100, 120, 120), 288, 1, true);
    section->addHighlightView(vstgui::CRect(100, 100, 120, 120), 300, 2, false);
    ASSERT_EQ(section->getNbViews(), before + 2);
    // The last argument chooses the class: true makes a source marker, false a target marker.
    auto* src = dynamic_cast<HighlightSrcView*>(section->getView(before));
    auto* trg = dynamic_cast<HighlightTrgView*>(section->getView(before + 1));
    ASSERT_NE(src, nullptr);
    ASSERT_NE(trg, nullptr);
    // Uses the same function as the factory, so this checks that the arguments are passed on; the
    // numbers themselves are checked in HighlightRectTest.
    EXPECT_EQ(src->getViewSize(), Section::highlightRect(vstgui::CRect(100, 100, 120, 120), 1.5f, 288, 1, true));
    EXPECT_EQ(src->getParameterIndex(), 288);
    EXPECT_EQ(src->getLinkIndex(), -1);
    EXPECT_EQ(trg->getSizeKind(), 2);
    EXPECT_FALSE(trg->getMouseEnabled());
    section->forget();
}

TEST_F(SectionFactoriesTest, APictureMissingFromTheCacheGivesAnEmptyControlNotACrash) {
    Section* section = makeSection(0, 2);
    // Emptied after the section is built, so the factories below find no picture for any id.
    editor->releaseBitmaps();
    const vstgui::CPoint origin = section->controlOrigin(301, 10, 10, 0);
    const vstgui::CRect empty(origin.x, origin.y, origin.x, origin.y);
    EXPECT_EQ(section->addKnob(301, 63, 10, 10, 1, 5)->getViewSize(), empty);
    EXPECT_EQ(section->addKickButton(301, 10, 10, 2, -1)->getViewSize(), empty);
    // Zero images would make the divisor of the height zero, so the factory has to treat the count
    // as one.
    EXPECT_EQ(section->addMovieBitmap(301, 0, 10, 10, 3)->getViewSize(), empty) << "no images is one";
    EXPECT_EQ(section->addRockerSwitch(301, 10, 10, 4, -1)->getViewSize(), empty);
    section->addSwitch(301, 3, 10, 10, false, 5, -1);
    EXPECT_EQ(section->getVerticalSwitch(5)->getViewSize(), empty);
    section->addSlider(301, 10, 10, 50, true, 6, -1, true);
    // Just the height collapses here, because the width comes from the given length and not from
    // the picture.
    EXPECT_EQ(section->getSlider(6)->getViewSize().getHeight(), 0);
    EXPECT_EQ(section->addOptionMenu(301, "a ", 10, 10, 7, 0, false)->getViewSize(), empty);
    section->forget();
}

TEST_F(SectionFactoriesTest, TextEditsAreZoomedUncutInTheEditorsColours) {
    Section* section = makeSection(0, 2);
    vstgui::CTextEdit* edit = section->addTextEdit(11, 21, 101, 15, 4, true);
    // The arguments are left, top, width and height: the right edge is (11 + 101) x 1.5 = 168 and
    // the bottom (21 + 15) x 1.5 = 54. The halves at the left and top stay.
    EXPECT_EQ(edit->getViewSize(), vstgui::CRect(16.5, 31.5, 168, 54));
    EXPECT_EQ(edit->getStyle(), vstgui::kMultiLineStyle);
    EXPECT_EQ(edit->getText(), "");
    EXPECT_EQ(edit->getTag(), 4);
    EXPECT_EQ(edit->getListener(), section);
    EXPECT_EQ(edit->getFont()->getSize(), 9);
    EXPECT_EQ(edit->getFontColor(), vstgui::CColor(39, 194, 245, 255));
    EXPECT_EQ(edit->getBackColor(), vstgui::CColor(38, 45, 50, 255));
    EXPECT_EQ(edit->getFrameColor(), vstgui::CColor(38, 45, 50, 255));
    EXPECT_EQ(edit->getHoriAlign(), vstgui::kLeftText);
    EXPECT_EQ(edit->getParentView(), nullptr) << "the caller places it";
    vstgui::CTextEdit* single = section->addTextEdit(0, 0, 10, 10, 5, false);
    EXPECT_EQ(single->getStyle(), 0);
    // Neither edit was added to a view, so the test still owns both and must release them itself.
    single->forget();
    edit->forget();
    section->forget();
}

TEST_F(SectionFactoriesTest, TextLabelsAreZoomedAlignedAndPlacedInTheirContainer) {
    Section* section = makeSection(1, 2);
    // Must be a variable, as the call writes the zoomed edges back into it: 10 becomes 15 and 110
    // becomes 165. Using it for a second label would zoom it again.
    vstgui::CRect rect(10, 20, 110, 40);
    vstgui::CTextLabel* label = section->addTextLabel(rect, "Cutoff", vstgui::kRightText, 64);
    EXPECT_EQ(rect, vstgui::CRect(15, 30, 165, 60)) << "the caller's rectangle is zoomed in place";
    EXPECT_EQ(label->getViewSize(), rect);
    EXPECT_EQ(label->getText(), "Cutoff");
    EXPECT_EQ(label->getHoriAlign(), vstgui::kRightText);
    EXPECT_EQ(label->getStyle(), 64);
    EXPECT_EQ(label->getParentView(), section);

    auto* box = new vstgui::CViewContainer(vstgui::CRect(0, 0, 200, 200));
    section->addView(box);
    // A fresh rectangle, since the first one already holds zoomed values.
    vstgui::CRect other(0, 0, 10, 10);
    EXPECT_EQ(section->addTextLabel(other, "x", vstgui::kLeftText, 0, box)->getParentView(), box);
    section->forget();
}

TEST(HighlightRectTest, GrowsZoomsAndNudgesPerScale) {
    struct Case {
        float zoom;
        int32_t dragId, kind;
        bool source;
        vstgui::CRect want;
    };
    // The 20 x 20 rectangle grows by 6 on the left and right and by 5 above and below, to 32 x 30,
    // and is then zoomed: 48 x 45 at 1.5 and 64 x 60 at 2. Zoom, drag id, kind and source move the
    // result without changing that size. At 1.5 the grown left edge 94 becomes 141, and the first
    // case there is nudged by 3 to 144.
    const Case cases[] = {
        {1.0f, 0, 1, false, {94, 95, 126, 125}},      {1.0f, 0, 1, true, {94, 94, 126, 124}},
        {1.5f, 0, 1, false, {144, 143.5, 192, 188.5}}, {1.5f, 0, 2, false, {143, 144.5, 191, 189.5}},
        {1.5f, 288, 1, true, {145, 142, 193, 187}},    {1.5f, 408, 2, true, {144, 143, 192, 188}},
        {2.0f, 318, 2, false, {194, 195, 258, 255}},   {2.0f, 0, 1, true, {194, 193, 258, 253}},
    };
    for (const Case& c : cases) {
        // Needs neither a section nor bitmaps, as the rule is a static function of its arguments.
        const vstgui::CRect r = Section::highlightRect(vstgui::CRect(100, 100, 120, 120), c.zoom, c.dragId, c.kind,
                                                       c.source);
        EXPECT_EQ(r, c.want) << c.zoom << " " << c.dragId << " " << c.kind << " " << c.source << ": " << r.left
                             << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

} // namespace
} // namespace orvik::test
