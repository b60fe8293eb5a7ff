#include "PanelTestSupport.h"

#include "editor/SectionTable.h"

namespace orvik::test {
namespace {

class PanelBuildTest : public PanelFixture {};

// Every theme and scale builds the whole window with its panels, and each panel shows the
// parameters the section table gives its slot.
TEST_F(PanelBuildTest, EveryThemeAndScaleBuildsAllPanels) {
    for (int32_t theme : {0, 3})
        for (int32_t scale : {1, 3}) {
            build(theme, scale, scale == 3);
            for (int32_t slot = 0; slot <= 32; ++slot)
                ASSERT_NE(section(slot), nullptr) << "slot " << slot;
            for (int32_t index = 0; index < EditorBase::kParameterCount; ++index)
                EXPECT_EQ(panels->getSectionForParameter(index), section(sectionSlotForParameter(index)));
            render();
        }
}

} // namespace
} // namespace orvik::test
