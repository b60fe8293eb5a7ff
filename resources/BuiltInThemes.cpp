#include "resources/SkinRegistry.h"

namespace orvik::resources {

namespace {

// Linking the themes library is what puts themes 1 to 4 into a deliverable, so the
// table adds itself when the module is loaded.
struct AddBuiltInThemes {
    AddBuiltInThemes() { addSkinTable(themeSkinTable()); }
} addBuiltInThemes;

} // namespace

} // namespace orvik::resources
