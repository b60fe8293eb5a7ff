// Which parameter each MIDI controller drives, and live MIDI learn.

#include "ProcessorFixture.h"

#include <filesystem>

namespace orvik::test {
namespace {

// The id that getMidiControllerAssignment reports once a controller has been learned for
// MidiLearnTable::kNextPreset.
constexpr vst3::ParamID kNext = 0x6E657874;

TEST_F(ProcessorTest, DefaultControllerMapOnEveryChannel)
{
    ProcessorHandle p(host.get());
    auto mapping = vst3::queryInterface<vst3::IMidiMapping>(p.component());
    ASSERT_TRUE(mapping);
    struct Case {
        vst3::int32 bus;
        vst3::CtrlNumber controller;
        bool mapped;
        vst3::ParamID id;
    };
    // MIDI controllers end at 127; VST 3 numbers aftertouch 128 and pitch bend 129, so 130 is the
    // first number past them. The last row repeats controller 129 on bus 1, which is refused
    // although bus 0 maps it.
    const Case cases[] = {
        {0, 129, true, 720},        {0, 1, true, 721},          {0, 7, true, 9},
        {0, 2, true, 0x62727468},   {0, 64, true, 0x73757374},  {0, 128, true, 0x61667474},
        {0, 120, true, 0x61736F66}, {0, 123, true, 0x616E6F66}, {0, 66, true, 0x73746E74},
        {0, 130, false, 0},         {0, -1, false, 0},          {1, 129, false, 0},
    };
    for (const Case& c : cases) {
        for (vst3::int16 channel : {0, 9, 15}) {
            // Reset for each look-up to a value that no row expects, so that an id left unwritten
            // fails the comparison.
            vst3::ParamID id = 0xFFFFFFFF;
            const vst3::tresult r = mapping->getMidiControllerAssignment(c.bus, channel, c.controller, id);
            EXPECT_EQ(r == vst3::kResultOk, c.mapped) << "bus " << c.bus << " controller " << c.controller;
            if (c.mapped) {
                EXPECT_EQ(id, c.id) << "controller " << c.controller;
            }
        }
    }
}

TEST_F(ProcessorTest, LearningAssignsTheMovedControllerOnce)
{
    ProcessorHandle p(host.get());
    MidiLearnTable* table = p->getCore().getMidiLearnTable();
    vst3::ParamID id = 0;

    // Not armed: nothing changes.
    EXPECT_EQ(p->onLiveMIDIControllerInput(0, 0, 20), vst3::kResultFalse);
    EXPECT_EQ(p->getMidiControllerAssignment(0, 0, 20, id), vst3::kResultFalse);

    table->setLearnTarget(300, true);
    table->startLearn();
    // The refused call leaves learning armed, or the next one could not succeed.
    EXPECT_EQ(p->onLiveMIDIControllerInput(1, 0, 20), vst3::kResultFalse); // only bus 0 learns
    EXPECT_EQ(p->onLiveMIDIControllerInput(0, 3, 20), vst3::kResultOk);
    // Learned from channel 3 but looked up on channel 0: the assignment holds across channels.
    ASSERT_EQ(p->getMidiControllerAssignment(0, 0, 20, id), vst3::kResultOk);
    EXPECT_EQ(id, 300u);
    EXPECT_TRUE(host->restartFlags() & vst3::kMidiCCAssignmentChanged);
    // Learning is one-shot: the target is cleared along with the armed state, so the second round
    // below sets both again.
    EXPECT_FALSE(table->isLearning());
    EXPECT_EQ(table->getLearnTarget(), MidiLearnTable::kNone);
    EXPECT_TRUE(std::filesystem::exists(table->getPath())) << table->getPath();

    table->setLearnTarget(MidiLearnTable::kNextPreset, true);
    table->startLearn();
    EXPECT_EQ(p->onLiveMIDIControllerInput(0, 0, 21), vst3::kResultOk);
    ASSERT_EQ(p->getMidiControllerAssignment(0, 0, 21, id), vst3::kResultOk);
    EXPECT_EQ(id, kNext);
}

// Controller 7 has the default target 9 and controller 20 has none, so after both are learned to
// 300 a new instance answers 9 and 300. The inner block ends the first instance before the second
// is created.
TEST_F(ProcessorTest, NewInstanceRestoresTheDefaultControllersButKeepsOtherLearnedOnes)
{
    {
        ProcessorHandle first(host.get());
        MidiLearnTable* table = first->getCore().getMidiLearnTable();
        for (int controller : {7, 20}) {
            table->setLearnTarget(300, true);
            table->startLearn();
            ASSERT_EQ(first->onLiveMIDIControllerInput(0, 0, static_cast<vst3::CtrlNumber>(controller)),
                      vst3::kResultOk);
        }
    }
    ProcessorHandle second(host.get());
    vst3::ParamID id = 0;
    ASSERT_EQ(second->getMidiControllerAssignment(0, 0, 7, id), vst3::kResultOk);
    EXPECT_EQ(id, 9u);
    ASSERT_EQ(second->getMidiControllerAssignment(0, 0, 20, id), vst3::kResultOk);
    EXPECT_EQ(id, 300u);
}

} // namespace
} // namespace orvik::test
