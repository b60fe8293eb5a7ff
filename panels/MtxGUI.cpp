/*
 * Builds one matrix page and translates between its control tags and parameter offsets.
 * offsetOfTag and tagOfOffset are inverses and carry the two directions: valueChanged goes from a
 * tag to the parameter it sets, setParameterValue from a parameter index to the control it
 * refreshes. The constructor uses the same mapping to bind sliders and drop markers, and it fills
 * the code maps that showMenu and valueChanged need later.
 */
#include "panels/MtxGUI.h"

#include "editor/CSymbolDisplay.h"
#include "panels/ModulationMenus.h"
#include "panels/MtxGUILayout.h"
#include "platform/gui/controls/CSlider.h"

#include <memory>

namespace orvik {

namespace {

namespace L = mtxlayout;

constexpr int32_t kMenuPicture = 703;
constexpr int32_t kHandle = 502;
constexpr int32_t kFont = 201;
constexpr int32_t kFontFrames = 94;
constexpr int32_t kTextCells = 12;
constexpr int32_t kTextGap = 1;
constexpr int32_t kSourceItemsPerColumn = 16;
constexpr int32_t kTargetItemsPerColumn = 23;
// Within a column: the offsets of the menus (source 1, source 2, targets 1 to 4) and of
// the four amounts.
constexpr int32_t kMenuOffsets[MtxGUI::kMenusPerColumn] = {0, 1, 3, 5, 7, 9};
constexpr int32_t kAmountOffsets[MtxGUI::kAmounts] = {2, 4, 6, 8};

} // namespace

// Sliders and menus are numbered in separate runs, each split into column and place by division.
// Slider tag 5 is column 1, amount 1, hence 10 + 4 = 14; menu tag 20 is entry 8 of its run, column
// 1, place 2, hence 10 + 3 = 13.
int32_t MtxGUI::offsetOfTag(int32_t tag) {
    if (tag >= 0 && tag < kColumns * kAmounts)
        return kColumnStride * (tag / kAmounts) + kAmountOffsets[tag % kAmounts];
    const int32_t menu = tag - kFirstMenuTag;
    if (menu >= 0 && menu < kColumns * kMenusPerColumn)
        return kColumnStride * (menu / kMenusPerColumn) + kMenuOffsets[menu % kMenusPerColumn];
    return -1;
}

int32_t MtxGUI::tagOfOffset(int32_t offset) {
    // Without the upper bound, offset 32 would come out as 4 x 3 + 0 = 12, which is the first
    // menu's tag.
    if (offset < 0 || offset >= kColumns * kColumnStride)
        return -1;
    const int32_t column = offset / kColumnStride;
    const int32_t k = offset % kColumnStride;
    // The two offset tables together hold 0 to 9 once each, so an offset in range finds its
    // control. Offset 13 is column 1, place 3: no amount has it, menu 2 does, giving 12 + 6 + 2 =
    // 20.
    for (int32_t a = 0; a < kAmounts; ++a)
        if (kAmountOffsets[a] == k)
            return kAmounts * column + a;
    for (int32_t m = 0; m < kMenusPerColumn; ++m)
        if (kMenuOffsets[m] == k)
            return kFirstMenuTag + kMenusPerColumn * column + m;
    return -1;
}

bool MtxGUI::isSourceMenu(int32_t tag) {
    const int32_t menu = tag - kFirstMenuTag;
    return menu >= 0 && menu < kColumns * kMenusPerColumn && menu % kMenusPerColumn < 2;
}

MtxGUI::MtxGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    auto addMenu = [&](int32_t tag, double x, double y) {
        const bool source = isSourceMenu(tag);
        // Only tags 12 and 14, the first source and the first target menu, fill a map. The other
        // menus list the same entries in the same order, so they share these maps.
        const bool first = tag == kFirstMenuTag || tag == kFirstMenuTag + 2;
        ItemRemap* valueToItem = !first ? nullptr : (source ? &sourceValueToItem : &targetValueToItem);
        const bool secondSource = source && (tag - kFirstMenuTag) % kMenusPerColumn == 1;
        const std::string_view text =
            !source ? kModulationTargetMenu : (secondSource ? kModulationSourceNamesMenu : kModulationSourceMenu);
        addOptionMenu(kMenuPicture, text, x, y, tag, source ? kSourceItemsPerColumn : kTargetItemsPerColumn, true,
                      valueToItem);
        const int32_t parameter = b + offsetOfTag(tag);
        // The text tags run from 30 to 47, clear of the menu tags 12 to 29.
        registerSymbolDisplay(tag + kTextTagOffset,
                              std::make_shared<CSymbolDisplay>(this, kFont, kFontFrames, kTextCells,
                                                               static_cast<int32_t>(x + L::kTextDx),
                                                               static_cast<int32_t>(y + L::kTextDy), kTextGap, zoom));
        addHighlightView(vstgui::CRect(x, y + L::kMarkerTop, x + L::kMarkerWidth, y + L::kMarkerBottom), parameter,
                         source ? kSourceHighlightKind : kTargetHighlightKind, source);
    };
    for (int32_t m = 0; m < kColumns; ++m) {
        const double dx = L::kColumnStep * m;
        const int32_t firstMenu = kFirstMenuTag + kMenusPerColumn * m;
        // This class's kAmounts indexes the layout's arrays here, so the two constants of that
        // name must stay equal.
        for (int32_t a = 0; a < kAmounts; ++a) {
            const int32_t tag = kAmounts * m + a;
            addSlider(kHandle, L::kSliderX + dx, L::kSliderY[a], L::kSliderTravel, true, tag, b + offsetOfTag(tag),
                      false);
        }
        addMenu(firstMenu, L::kSource1X + dx, L::kSourceY);
        addMenu(firstMenu + 1, L::kSource2X + dx, L::kSourceY);
        for (int32_t a = 0; a < kAmounts; ++a)
            addMenu(firstMenu + 2 + a, L::kTargetX + dx, L::kTargetY[a]);
    }
    // The maps are filled while the loop adds the menus, so they can be inverted only after it.
    sourceItemToValue = invertItemRemap(sourceValueToItem);
    targetItemToValue = invertItemRemap(targetValueToItem);
}

void MtxGUI::showMenu(int32_t tag, float value, bool redraw) {
    const bool source = isSourceMenu(tag);
    showMenuValue(tag, -1, tag + kTextTagOffset, value, baseParameterIndex + offsetOfTag(tag), -1,
                  source ? &sourceValueToItem : &targetValueToItem, redraw);
}

void MtxGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    const int32_t offset = offsetOfTag(tag);
    if (offset < 0)
        return;
    // A slider's value is sent as it is; a menu's is replaced by the code of the picked entry.
    float value = control->getValue();
    if (tag >= kFirstMenuTag) {
        value = getOptionMenuValue(tag, isSourceMenu(tag) ? &sourceItemToValue : &targetItemToValue);
        showMenu(tag, value, true);
    }
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
}

void MtxGUI::setParameterValue(int32_t index, float value) {
    // An index outside this page's 30 parameters gives -1 and is ignored.
    const int32_t tag = tagOfOffset(index - baseParameterIndex);
    if (tag < 0)
        return;
    if (tag >= kFirstMenuTag) {
        showMenu(tag, value, false);
    } else if (vstgui::CSlider* slider = getSlider(tag)) {
        slider->setValue(value);
    }
}

} // namespace orvik
