#pragma once

#include <cstdint>

// Where the preset browser's views sit, in pixels at 100 % relative to the browser panel
// (which lies at (6, 45) of the window, 900 x 484). The panel multiplies every figure by
// the editor's zoom; the skins draw the panel background around the same figures.

namespace orvik::browserlayout {

struct Spot {
    double x;
    double y;
};

struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// A button cut out of the button sheet: its place, its width and the left edge of its
// strip in the sheet.
struct SheetButton {
    int32_t tag;
    Spot at;
    double width;
    double stripOffset;
};

// An on/off button of the sheet: two images stacked, each half the strip height given.
struct SheetToggle {
    int32_t tag;
    Spot at;
    double width;
    double stripHeight;
    double stripOffset;
    bool raised; // drawn one row up inside its strip
};

inline constexpr Spot kPanelPosition{6, 45};
inline constexpr double kPanelWidth = 900;
inline constexpr double kPanelHeight = 484;

inline constexpr Spot kTabSwitch{11, 10};

// Folder commands (create, rename, copy, paste, delete, export, import, rescan).
inline constexpr SheetButton kFolderButtons[] = {
    {2, {3, 433}, 64, 1},     {3, {70, 433}, 64, 68},   {4, {137, 433}, 64, 135}, {5, {204, 433}, 64, 202},
    {6, {3, 457}, 64, 537},   {7, {70, 457}, 64, 269},  {8, {137, 457}, 64, 336}, {9, {204, 457}, 64, 604},
};
// Preset commands, in the order they are made: create, save, rename, copy, paste, delete,
// clear history, edit information.
inline constexpr SheetButton kEditButtons[] = {
    {19, {386, 457}, 64, 1},  {18, {452, 457}, 64, 403}, {20, {518, 457}, 64, 68},  {21, {584, 457}, 64, 135},
    {22, {650, 457}, 64, 202}, {23, {716, 457}, 64, 537}, {28, {757, 5}, 10, 1752},  {24, {832, 457}, 64, 470},
};
inline constexpr SheetButton kClearFilterButton{29, {463, 4}, 12, 1858};
inline constexpr SheetButton kClearGlobalSearchButton{30, {166, 4}, 12, 1858};

// As wide as its face: beyond the face's 100 pixels the skin sheet holds the next picture.
inline constexpr SheetToggle kIncludeFactoryButton{10, {70, 457}, 100, 42, 1340, false};
inline constexpr SheetToggle kSettingsButton{13, {832, 4}, 57, 42, 1653, true};
inline constexpr SheetToggle kGenerationButton{14, {617, 4}, 37, 42, 1870, false};
inline constexpr SheetToggle kFavouriteButton{26, {492, 4}, 110, 44, 1543, true};
inline constexpr SheetToggle kHistoryButton{27, {772, 4}, 45, 44, 1710, true};
inline constexpr SheetToggle kGlobalSearchButton{31, {276, 3}, 16, 44, 1840, true};

inline constexpr Box kLeftBrowser{8, 30, 262, 429};
inline constexpr Box kKeyboard{585, 380, 894, 442};
inline constexpr Box kNameButton{386, 378, 557, 399};
inline constexpr Spot kDefaultPresetMenu{560, 379};
inline constexpr Box kExportMenu{70, 457, 134, 477};
inline constexpr Box kAuthorVendorLabel{386, 400, 577, 416};
inline constexpr Box kBankLabel{386, 419, 577, 433};
inline constexpr Box kTagsLabel{386, 436, 582, 452};
inline constexpr Box kNotesLabel{587, 380, 894, 442};
inline constexpr Box kIconView{272, 378, 376, 482};
inline constexpr Spot kSearchField{302, 4};
inline constexpr Spot kGlobalSearchField{6, 5};
inline constexpr double kSearchFieldWidth = 162;
inline constexpr double kSearchFieldHeight = 18;
inline constexpr Box kStoreLink{672, 4, 748, 26};
inline constexpr Spot kStoreLinkSource{1762, 0};
inline constexpr Box kSplitView{275, 26, 902, 371};
inline constexpr Box kPresetList{6, 2, 635, 345};
inline constexpr Box kHistoryList{0, 2, 210, 344};
inline constexpr Box kGlobalSearchPane{0, 2, 187, 344};
inline constexpr Box kGlobalSearchHeader{4, 4, 186, 26};
inline constexpr Spot kGlobalSearchHeaderSource{1544, 67};
inline constexpr Box kGlobalSearchList{2, 28, 184, 342};
inline constexpr Spot kLevelKnob{796, 458};

} // namespace orvik::browserlayout
