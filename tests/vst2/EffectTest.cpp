// What a host reads of the plug-in and what it answers through the dispatcher.

#include "PluginFixture.h"

#include "core/events/PresetEvents.h"

#include <cstring>

namespace orvik::test {
namespace {

using namespace vst2;

// The expected flags 0x131 are 256 + 32 + 16 + 1: synthesizer, chunks, replacing and editor. With
// chunks and no programs, the host stores the sound as one block of data instead of a list of
// programs. The counts here are repeated elsewhere: 725 parameters means that indices 0 to 724 are
// valid, and the range tests use 725 as the first index outside.
TEST_F(PluginTest, EffectRecordDescribesAStereoInstrumentWithChunks)
{
    auto host = makePlugin();
    const AEffect* e = host->effect();
    EXPECT_EQ(e->magic, fourCharCode('V', 's', 't', 'P'));
    EXPECT_EQ(e->numPrograms, 0);
    EXPECT_EQ(e->numParams, 725);
    EXPECT_EQ(e->numInputs, 0);
    EXPECT_EQ(e->numOutputs, 2);
    // Programs are chunks, a synthesizer, replacing, with an editor.
    EXPECT_EQ(e->flags, 0x131);
    // The four bytes are the characters Orv2, which the host tool prints as 1332901426. Hosts find
    // the plug-in of a saved project by this number, so changing it cuts existing projects off
    // from the plug-in.
    EXPECT_EQ(e->uniqueID, 0x4F727632);
    EXPECT_EQ(e->version, 1);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->setParameter, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    EXPECT_NE(orvik(*host).getEngine(), nullptr) << "the engine lives from construction";
}

// A plug-in asks the host for its VST version before it builds anything, and 0 means that there is
// no usable host behind the callback. The fixture reports the refusal as a LoadError, while the
// entry function called directly with a null callback returns null.
TEST_F(PluginTest, AHostWithoutAVersionGetsNoEffect)
{
    HostIdentity silent;
    silent.vstVersion = 0;
    try {
        makePlugin(silent);
        // Reached only when makePlugin returns instead of throwing.
        FAIL() << "an effect was created";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.kind(), LoadError::Refused);
    }
    EXPECT_EQ(createOrvikEffect(nullptr), nullptr);
}

TEST_F(PluginTest, DispatcherTextsAndNumbers)
{
    auto host = makePlugin();
    struct Text {
        VstInt32 opcode;
        VstInt32 index;
        const char* expected;
    };
    // Index 725 is one past the last parameter and must give an empty text, not the name of a
    // neighbour.
    for (const Text& t : std::initializer_list<Text>{{effGetEffectName, 0, "Orvik-1.5"},
                                                     {effGetVendorString, 0, "Tolvar"},
                                                     {effGetProductString, 0, "Orvik-1.5"},
                                                     {effGetParamName, 25, "osc1_type"},
                                                     {effGetParamName, 725, ""},
                                                     {effGetParamLabel, 9, ""}})
        EXPECT_EQ(host->text(t.opcode, t.index), t.expected) << "opcode " << t.opcode << " index " << t.index;

    struct Number {
        VstInt32 opcode;
        VstIntPtr expected;
    };
    // Each opcode is sent alone, so the two editor calls carry neither a place for the rectangle
    // nor a parent window and must answer 0. The vendor version 1521 is the release text 1.5.21
    // without its dots.
    for (const Number& n : std::initializer_list<Number>{{effGetVendorVersion, 1521},
                                                         {effGetPlugCategory, kPlugCategSynth},
                                                         {effGetVstVersion, 2400},
                                                         {effGetProgram, 0},
                                                         {effEditGetRect, 0},
                                                         {effEditOpen, 0},
                                                         {effGetTailSize, 0}})
        EXPECT_EQ(host->dispatch(n.opcode), n.expected) << "opcode " << n.opcode;
    // The display text depends on the parameter's value, so the test asks only that there is one.
    EXPECT_FALSE(host->text(effGetParamDisplay, 9).empty());
}

// Hosts may pass buffers hardly longer than the text, so a plug-in that clears or pads the rest
// would overwrite the host's memory. The buffer is filled with X first: for osc1_type the NUL
// lands at index 9, and bytes 10 to 255 must still be X.
TEST_F(PluginTest, TextsWriteOnlyTheirCharactersAndTheNul)
{
    auto host = makePlugin();
    struct Case {
        VstInt32 opcode;
        VstInt32 index;
    };
    for (const Case c : {Case{effGetParamName, 25}, Case{effGetParamDisplay, 25}, Case{effGetEffectName, 0},
                         Case{effGetVendorString, 0}, Case{effGetProductString, 0}, Case{effGetProgramName, 0}}) {
        char buffer[256];
        std::memset(buffer, 'X', sizeof buffer);
        host->dispatch(c.opcode, c.index, 0, buffer);
        const std::size_t length = strnlen(buffer, sizeof buffer);
        // strnlen returns the full 256 when it finds no NUL. The test has to stop here then, as
        // the text has no end to measure from.
        ASSERT_LT(length, sizeof buffer) << "opcode " << c.opcode << ": no NUL";
        EXPECT_GT(length, 0u) << "opcode " << c.opcode;
        for (std::size_t i = length + 1; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 'X') << "opcode " << c.opcode << " wrote past its text at " << i;
    }
}

TEST_F(PluginTest, CanDoAnswersOnlyTheListedAbilities)
{
    auto host = makePlugin();
    struct Case {
        const char* text;
        VstIntPtr answer;
    };
    // The answer for an ability not on the list is -1, a plain no, where 0 would mean "don't
    // know". The entry with a trailing space shows that the whole text is compared, not its
    // beginning.
    for (const Case& c : std::initializer_list<Case>{{"receiveVstEvents", 1},
                                                     {"receiveVstMidiEvent", 1},
                                                     {"midiProgramNames", 1},
                                                     {"sendVstEvents", -1},
                                                     {"receiveVstTimeInfo", -1},
                                                     {"receiveVstEvents ", -1},
                                                     {"", -1}}) {
        // The dispatcher takes a writable pointer, so the literal is copied. For the empty text,
        // data() still points to a NUL.
        std::string text = c.text;
        EXPECT_EQ(host->dispatch(effCanDo, 0, 0, text.data()), c.answer) << "'" << c.text << "'";
    }
}

TEST_F(PluginTest, OutputPinsAreTwoStereoOutputs)
{
    auto host = makePlugin();
    struct Case {
        VstInt32 index;
        VstIntPtr answer;
        const char* label;
    };
    // Only indices 0 and 1 name a pin. For 2 and -1 the answer is 0 and the structure stays as the
    // host filled it, with the label "kept" and flags 0.
    for (const Case& c : std::initializer_list<Case>{{0, 1, "Orvik1"}, {1, 1, "Orvik2"}, {2, 0, "kept"}, {-1, 0, "kept"}}) {
        VstPinProperties pin{};
        std::strcpy(pin.label, "kept");
        // Fields the plug-in doesn't fill get recognisable values, so that clearing or overwriting
        // the whole structure would show.
        pin.arrangementType = 7;
        std::strcpy(pin.shortLabel, "S");
        EXPECT_EQ(host->dispatch(effGetOutputProperties, c.index, 0, &pin), c.answer) << c.index;
        EXPECT_STREQ(pin.label, c.label);
        EXPECT_EQ(pin.flags, c.answer ? kVstPinIsActive | kVstPinIsStereo : 0);
        EXPECT_EQ(pin.arrangementType, 7) << "the host's fields stay";
        EXPECT_STREQ(pin.shortLabel, "S");
    }
    VstPinProperties pin{};
    EXPECT_EQ(host->dispatch(effGetInputProperties, 0, 0, &pin), 0);
}

// The index argument carries a four-character code, the value argument the parameter number, and
// the buffer serves for both the request and the reply.
TEST_F(PluginTest, VendorSpecificTextAndValueRequests)
{
    auto host = makePlugin();
    EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'H', 'i', '!')), 1);
    EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'I', '0', '0')), 1);
    EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'O', '0', '0')), 0);

    struct TextCase {
        const char* text;
        float value;
    };
    // The text counts in thousandths and is clamped to 0 to 1: "500" gives 0.5, "-3" gives 0 and
    // "2000" gives 1. Text that isn't a number, "nan" included, gives 0, so no NaN can reach a
    // parameter this way.
    for (const TextCase& c : std::initializer_list<TextCase>{
             {"500", 0.5f}, {"-3", 0.0f}, {"2000", 1.0f}, {"abc", 0.0f}, {"nan", 0.0f}, {"", 0.0f}}) {
        char buffer[64] = {};
        std::strcpy(buffer, c.text);
        EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'S', '2', 'V'), 9, buffer), 1);
        // Starts outside the valid range, so it can't pass for a result. The reply is the raw
        // bytes of a float at the start of the text buffer, hence the memcpy.
        float value = -1.0f;
        std::memcpy(&value, buffer, sizeof value);
        EXPECT_FLOAT_EQ(value, c.value) << "'" << c.text << "'";
    }
    struct ValueCase {
        float value;
        const char* text;
    };
    // The way back: the float's bytes go in and the thousandths come out as text over them, 0.25
    // as "250".
    for (const ValueCase& c : std::initializer_list<ValueCase>{{0.25f, "250"}, {1.0f, "1000"}, {0.0f, "0"}}) {
        char buffer[64] = {};
        std::memcpy(buffer, &c.value, sizeof c.value);
        EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'V', '2', 'S'), 3, buffer), 1);
        EXPECT_STREQ(buffer, c.text);
    }
    // Without a buffer nothing is written.
    EXPECT_EQ(host->dispatch(effVendorSpecific, fourCharCode('s', 'V', '2', 'S'), 3, nullptr), 0);

    // Any other code goes on to the host unchanged.
    char payload[4] = {};
    host->dispatch(effVendorSpecific, fourCharCode('x', 'y', 'z', 'w'), 42, payload, 0.5f);
    // The count covers the whole test, so it also proves that none of the plug-in's own codes
    // above were passed on, not even those answered with 0.
    ASSERT_EQ(host->vendorCalls().size(), 1u);
    EXPECT_EQ(host->vendorCalls()[0].index, fourCharCode('x', 'y', 'z', 'w'));
    EXPECT_EQ(host->vendorCalls()[0].value, 42);
    EXPECT_EQ(host->vendorCalls()[0].ptr, payload);
    EXPECT_FLOAT_EQ(host->vendorCalls()[0].opt, 0.5f);
}

// Sizes are rounded up to a multiple of 16, so 100 becomes 112 and 8193 becomes 8208, and are
// capped at 1 << 20. Above 8192 the plug-in marks the size as too large and the engine stays
// prepared for its previous size.
TEST_F(PluginTest, BlockSizeRulesFollowTheCore)
{
    auto host = makePlugin();
    Orvik& plugin = orvik(*host);
    host->dispatch(effSetBlockSize, 0, 256);
    struct Case {
        VstIntPtr requested;
        int blockSize;
        bool tooLarge;
        int engineBlock;
    };
    // The order matters, because each row starts from the state the one before left. Requests of 0
    // and -5 keep the 256 set above, the two oversized ones leave the engine at 8192, and the last
    // row shows that a valid size clears the mark. The low 32 bits of 1 << 40 are all zero, so
    // narrowing it before the check would make it look like a request for 0.
    for (const Case& c : std::initializer_list<Case>{{0, 256, false, 256},
                                                     {-5, 256, false, 256},
                                                     {100, 112, false, 112},
                                                     {8192, 8192, false, 8192},
                                                     {8193, 8208, true, 8192},
                                                     {VstIntPtr(1) << 40, 1 << 20, true, 8192},
                                                     {64, 64, false, 64}}) {
        host->dispatch(effSetBlockSize, 0, c.requested);
        EXPECT_EQ(plugin.PluginBase::getBlockSize(), c.blockSize) << c.requested;
        EXPECT_EQ(plugin.isBlockSizeTooLarge(), c.tooLarge) << c.requested;
        EXPECT_EQ(plugin.getEngine()->preparedBlockSize(), c.engineBlock) << "the engine keeps its old size";
    }
}

TEST_F(PluginTest, ParametersOutsideTheRangeDoNothing)
{
    auto host = makePlugin();
    host->setParameter(9, 0.25f);
    EXPECT_FLOAT_EQ(host->getParameter(9), 0.25f);
    // The last valid parameter is watched because an index of 725 clamped into the range would
    // land on it.
    const float before = host->getParameter(724);
    for (VstInt32 index : {-1, 725, 100000}) {
        host->setParameter(index, 0.9f);
        EXPECT_EQ(host->getParameter(index), 0.0f) << index;
    }
    EXPECT_EQ(host->getParameter(724), before);
    EXPECT_TRUE(host->automation().empty()) << "a host's own change is not reported back";
}

// The 24th letter is x, so the NUL goes to index 24 and the host needs room for 25 bytes.
TEST_F(PluginTest, ProgramNameIsTheCurrentPresetCutTo24Characters)
{
    auto host = makePlugin();
    orvik(*host).getBank()->setCurrentName("abcdefghijklmnopqrstuvwxyz0123");
    char name[64];
    std::memset(name, 'X', sizeof name);
    host->dispatch(effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "abcdefghijklmnopqrstuvwx");
}

// Setting a program only publishes an event on the bus; the recorder stands in for whoever handles
// it. The -1 publishes nothing and leaves the program number at 7.
TEST_F(PluginTest, SetProgramAsksForThePresetAtThatPosition)
{
    auto host = makePlugin();
    SwitchRecorder recorder;
    orvik(*host).getEventBus()->subscribe(SwitchPresetEvent::kId, &recorder);
    host->dispatch(effSetProgram, 0, 7);
    host->dispatch(effSetProgram, 0, -1); // not a program
    // The recorder is destroyed before the host, so it has to leave the bus while both still
    // exist.
    orvik(*host).getEventBus()->unsubscribeAll(&recorder);
    ASSERT_EQ(recorder.switches.size(), 1u);
    const SwitchPresetEvent& s = recorder.switches[0].event;
    EXPECT_EQ(s.mode, SwitchPresetEvent::SelectIndex);
    EXPECT_EQ(s.index, 7);
    EXPECT_FALSE(s.fromController);
    EXPECT_TRUE(s.historyFlag);
    EXPECT_FALSE(s.editorAttached);
    EXPECT_EQ(host->dispatch(effGetProgram), 7);
}

TEST_F(PluginTest, HostQuirksFollowTheHostsNames)
{
    struct Case {
        const char* vendor;
        const char* product;
        bool notesOffOnStop;
        bool ableton;
    };
    // The product name is searched without regard to case, and the word may stand anywhere in it:
    // "sonar cakewalk edition" matches even with an unrelated vendor.
    for (const Case& c : std::initializer_list<Case>{{"Avid", "Sibelius 7", true, false},
                                                     {"Avid", "SIBELIUS", true, false},
                                                     {"BandLab", "Cakewalk by BandLab", true, false},
                                                     {"Ableton", "Live", false, true},
                                                     {"Some", "sonar cakewalk edition", true, false},
                                                     {"Some", "Host", false, false}}) {
        HostIdentity identity;
        identity.vendor = c.vendor;
        identity.product = c.product;
        auto host = makePlugin(identity);
        Orvik& plugin = orvik(*host);
        EXPECT_EQ(plugin.notesOffOnStop, c.notesOffOnStop) << c.product;
        EXPECT_EQ(plugin.isAbleton(), c.ableton) << c.vendor;
        // A refresh reaches the host except in the one that answers it badly.
        const int before = host->updateDisplayCount();
        EXPECT_EQ(plugin.updateDisplay(), !c.ableton);
        // Compared as a difference, so refreshes sent while the plug-in was being created don't
        // count.
        EXPECT_EQ(host->updateDisplayCount() - before, c.ableton ? 0 : 1);
    }
}

// The digits are joined without padding, so "2.0" gives 20 and not 2000. An empty or null text
// gives 0.
TEST(VendorVersion, ReleaseTextWithoutDots)
{
    EXPECT_EQ(vendorVersionNumber("1.5.21"), 1521);
    EXPECT_EQ(vendorVersionNumber("2.0"), 20);
    EXPECT_EQ(vendorVersionNumber(""), 0);
    EXPECT_EQ(vendorVersionNumber(nullptr), 0);
}

} // namespace
} // namespace orvik::test
