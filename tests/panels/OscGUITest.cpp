/*
 * Drives the four oscillator pages and checks what they send and what they show. show builds a
 * window, selects a page through OscSelector and returns it; input then goes through clicks, menu
 * choices or a direct valueChanged call, while host changes come in through hostSets. Parameters
 * are addressed as the page's base plus an offset, 19 apart from one oscillator to the next. List
 * choices are stored as small fractions, so much of the checking is about the way between item,
 * fraction and shown text.
 */
#include "OscPanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "editor/CWaveDisplay.h"
#include "panels/OscGUI.h"
#include "panels/OscGUILayout.h"
#include "panels/OscSelector.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/menus/COptionMenu.h"

#include <cmath>
#include <string>

namespace orvik::test {
namespace {

namespace layout = osc_page_layout;

class OscGUITest : public OscPanelFixture {
protected:
    // Builds and shows the page of an oscillator (0 to 3).
    OscGUI* show(int32_t osc, int32_t scale = 1) {
        // Builds the window anew, so a page pointer should be fetched again after each call.
        build(0, scale, scale == 3);
        panel<OscSelector>(1)->selectPage(osc);
        return page(osc);
    }
    OscGUI* page(int32_t osc) { return panel<OscGUI>(3 + osc); }
    static int32_t base(int32_t osc) { return 25 + 19 * osc; }
    std::string text(OscGUI* p, int32_t tag) { return p->getSymbolDisplay(tag)->getText(); }
    // The top-level entry of a menu's k-th real item (separators skipped).
    static int32_t entryOfItem(vstgui::COptionMenu* menu, int32_t item) {
        // The count goes down only on real items, because a separator ends the condition early.
        // For item, separator, item, asking for item 1 gives entry 2. Too large a number gives -1.
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (!menu->getEntry(i)->isSeparator() && item-- == 0)
                return i;
        return -1;
    }
};

// Every knob and button of a page sends its own parameter, on the first and last page
// and at both ends of the scale range.
TEST_F(OscGUITest, KnobsAndButtonsSendTheirParameters) {
    for (int32_t osc : {0, 3})
        for (int32_t scale : {1, 3}) {
            OscGUI* p = show(osc, scale);
            const int32_t b = base(osc);
            for (const auto& k : layout::kKnobs)
                for (const KnobPress& press : kKnobPresses) {
                    // Starting from 0 means the expected value can only come from the press. The
                    // left edge lies 90 degrees before the top, so it gives (135 - 90) / 270 =
                    // 1/6.
                    hostSets(b + k.offset, 0.0f);
                    clickAt(p, p->getKnob(k.tag), press.fx, press.fy);
                    EXPECT_NEAR(parameter(b + k.offset), press.value, 1e-5f)
                        << "osc " << osc + 1 << " scale " << scale << " knob " << k.tag;
                }
            for (const auto& button : layout::kButtons)
                for (float expected : {1.0f, 0.0f}) {
                    // Puts the button in the opposite state first, so one click has to toggle it
                    // to the expected value.
                    hostSets(b + button.offset, 1.0f - expected);
                    clickAt(p, p->getOnOffButton(button.tag));
                    EXPECT_FLOAT_EQ(parameter(b + button.offset), expected) << "button " << button.tag;
                }
        }
}

// The drag area over a list menu steps through its items; the wave area spans 48 steps.
// The octave rocker steps the octave, stopping at +4 and -4.
TEST_F(OscGUITest, DragAreasAndOctaveRocker) {
    OscGUI* p = show(2);
    const int32_t b = base(2);
    // A press at the top sets the area to 0.5, sent as steps * 0.5 * 0.001. For the voices that is
    // 0.0045, which times 999.99 truncates to item 4, "5 Voices".
    const struct {
        int32_t dragTag;
        int32_t offset;
        int32_t textTag;
        float sent;
        const char* shown;
    } drags[] = {{0, 0, 23, 7 * 0.5f * 0.001f, "AMSync"},
                 {6, 7, 24, 48 * 0.5f * 0.001f, "Guitar 2"},
                 {10, 11, 25, 9 * 0.5f * 0.001f, "5 Voices"},
                 {11, 12, 26, 18 * 0.5f * 0.001f, "Minor7th"}};
    for (const auto& d : drags) {
        clickAt(p, p->getKnob(d.dragTag), 0.5, 0.02);
        EXPECT_NEAR(parameter(b + d.offset), d.sent, 1e-6f) << d.dragTag;
        EXPECT_EQ(text(p, d.textTag), d.shown);
        // The area keeps the pressed position and does not jump to the value of the item it
        // picked.
        EXPECT_NEAR(p->getKnob(d.dragTag)->getValue(), 0.5f, 1e-4f);
    }
    // The far end of the wave area.
    auto* waveArea = p->getKnob(6);
    waveArea->setValue(1.0f);
    p->valueChanged(waveArea);
    EXPECT_NEAR(parameter(b + 7), 0.048f, 1e-6f);

    auto* rocker = p->getRockerSwitch(OscGUI::kOctaveTag);
    hostSets(b + 1, 0.5f);
    // Nine octaves give steps of 1/8, and each row goes on from the one before. From +1, three
    // presses reach +4 and two more change nothing; from +2, six reach -4 and three more change
    // nothing.
    const struct {
        double fx;
        int32_t presses;
        float sent;
        const char* shown;
    } steps[] = {{0.8, 1, 0.625f, "+1"}, {0.8, 5, 1.0f, "+4"}, {0.2, 2, 0.75f, "+2"}, {0.2, 9, 0.0f, "-4"}};
    for (const auto& s : steps) {
        for (int32_t i = 0; i < s.presses; ++i)
            clickAt(p, rocker, s.fx, 0.5);
        EXPECT_FLOAT_EQ(parameter(b + 1), s.sent) << s.shown;
        EXPECT_EQ(text(p, OscGUI::kOctaveTextTag), s.shown);
    }
}

// Each list menu holds its items and sends item k as k / 999, showing the item's title.
TEST_F(OscGUITest, MenusHoldTheirItemsAndSendTheirValues) {
    OscGUI* p = show(1);
    const int32_t b = base(1);
    const struct {
        int32_t menuTag;
        int32_t offset;
        int32_t textTag;
        int32_t items;
        const char* first;
        const char* last;
    } menus[] = {{19, 0, 23, 7, "Classic", "Vowel"},
                 {20, 7, 24, 49, "Sin", "Alarm 2"},
                 {21, 11, 25, 9, "1 Voice", "9 Voices"},
                 {22, 12, 26, 18, "1 Octave", "Perfect4th"}};
    for (const auto& m : menus) {
        auto* menu = p->getOptionMenu(m.menuTag);
        ASSERT_EQ(menu->getNbRealEntries(), m.items) << m.menuTag;
        EXPECT_EQ(menu->getEntry(entryOfItem(menu, 0))->getTitle(), m.first);
        EXPECT_EQ(menu->getEntry(entryOfItem(menu, m.items - 1))->getTitle(), m.last);
        for (int32_t item = 0; item < m.items; ++item) {
            const int32_t entry = entryOfItem(menu, item);
            // choose takes the entry index, which counts separators, while the value sent counts
            // real items only.
            menu->choose(menu, entry);
            EXPECT_NEAR(parameter(b + m.offset), item * 0.001001001f, 1e-6f) << m.menuTag << " item " << item;
            // Truncation needs the value slightly above k / 1000: item 1 reads back as 1.00099 and
            // gives 1, whereas 0.001 would read as 0.99999 and give 0.
            EXPECT_EQ(static_cast<int32_t>(parameter(b + m.offset) * 999.99f), item);
            EXPECT_EQ(text(p, m.textTag), menu->getEntry(entry)->getTitle());
        }
    }
}

// Values set by the host show on the page: knobs, list texts, the octave, note and fine
// read-outs, the pan centre lamp and the buttons.
TEST_F(OscGUITest, HostValuesShowOnThePage) {
    OscGUI* p = show(0);
    const int32_t b = base(0);
    for (const auto& k : layout::kKnobs) {
        hostSets(b + k.offset, 0.3f);
        EXPECT_FLOAT_EQ(p->getKnob(k.tag)->getValue(), 0.3f) << k.tag;
    }
    for (const auto& button : layout::kButtons)
        for (float v : {1.0f, 0.0f}) {
            hostSets(b + button.offset, v);
            EXPECT_FLOAT_EQ(p->getOnOffButton(button.tag)->getValue(), v) << button.tag;
        }
    // Octave, note and fine have their zero at 0.5. The fine scale is not linear, as 0.75 shows
    // +20 and not about half of +99.
    const struct {
        int32_t offset;
        float value;
        int32_t textTag;
        const char* shown;
    } texts[] = {{0, 3 / 999.0f, 23, "AMSync"},  {0, 6 / 999.0f, 23, "Vowel"},     {7, 48 / 999.0f, 24, "Alarm 2"},
                 {7, 15 / 999.0f, 24, "Violin 1"}, {11, 8 / 999.0f, 25, "9 Voices"}, {12, 13 / 999.0f, 26, "Dim7th"},
                 {1, 0.0f, 27, "-4"},          {1, 0.5f, 27, "0"},           {1, 1.0f, 27, "+4"},
                 {2, 0.0f, 28, "-11"},         {2, 0.5f, 28, "0"},           {2, 1.0f, 28, "+11"},
                 {3, 0.0f, 29, "-99"},         {3, 0.5f, 29, "0"},           {3, 1.0f, 29, "+99"},
                 {3, 0.75f, 29, "+20"}};
    for (const auto& t : texts) {
        hostSets(b + t.offset, t.value);
        EXPECT_EQ(text(p, t.textTag), t.shown) << "offset " << t.offset << " value " << t.value;
    }
    hostSets(b + 7, 48 / 999.0f);
    // 48 / 999 * 1000 / 48 comes to about 1.001, so the knob has to stop at its maximum.
    EXPECT_FLOAT_EQ(p->getKnob(6)->getValue(), 1.0f);
    hostSets(b + 0, 3 / 999.0f);
    // The reverse of what the drag area sends: the parameter times 1000 over the 7 items, here
    // about 0.429.
    EXPECT_NEAR(p->getKnob(0)->getValue(), 3 / 999.0f * 1000 / 7, 1e-5f);
    // Relies on the table above, whose last octave row left the parameter at 1.0, or +4.
    EXPECT_EQ(p->getOctave(), 4);
    // A host value is not snapped: 0.49 leaves the lamp dark here, while turning the knob to 0.49
    // sends 0.5.
    for (float pan : {0.5f, 0.49f}) {
        hostSets(b + 14, pan);
        EXPECT_FLOAT_EQ(p->getMovieBitmap(OscGUI::kCentreLampKey)->getValue(), pan == 0.5f ? 1.0f : 0.0f);
    }
}

// Near the middle the pan snaps to exactly 0.5 and lights the centre lamp.
TEST_F(OscGUITest, PanSnapsToCentre) {
    OscGUI* p = show(0);
    auto* pan = p->getKnob(OscGUI::kPanTag);
    // The rows sit on both sides of each edge of the snap range: 0.49 and 0.52 are pulled to 0.5,
    // while 0.48 and 0.53 pass unchanged. The later rows also prove that a lit lamp goes out
    // again.
    const struct {
        float turned;
        float sent;
        float lamp;
    } cases[] = {{0.49f, 0.5f, 1.0f}, {0.52f, 0.5f, 1.0f}, {0.48f, 0.48f, 0.0f}, {0.53f, 0.53f, 0.0f}};
    for (const auto& c : cases) {
        pan->setValue(c.turned);
        // Calls the page's listener directly, since exact values such as 0.49 are hard to hit with
        // a click.
        p->valueChanged(pan);
        EXPECT_FLOAT_EQ(parameter(base(0) + 14), c.sent) << c.turned;
        EXPECT_FLOAT_EQ(p->getMovieBitmap(OscGUI::kCentreLampKey)->getValue(), c.lamp);
    }
}

} // namespace
} // namespace orvik::test
