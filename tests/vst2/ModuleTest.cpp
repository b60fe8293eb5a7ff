// The built Orvik-1.5.so as a host finds it: its two export names for one entry,
// nothing else exported, the factory folder beside it, and a note played through it.

#include "PluginFixture.h"
#include "vst3/Run.h"

#include "support/AudioMeasure.h"

#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace orvik::test {
namespace {

using namespace vst2;

TEST(Module, ExportsOnlyTheEntryPointUnderItsTwoNames)
{
    const CommandResult r = runCommand("nm -D --defined-only " + shellQuote(ORVIK_VST2_PLUGIN));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::set<std::string> exported;
    std::istringstream lines(r.output);
    std::string address, kind, name;
    // Each line of nm is an address, a kind letter and a name, so three words are read at a time;
    // the set makes the order of the symbols irrelevant.
    while (lines >> address >> kind >> name)
        exported.insert(name);
    EXPECT_EQ(exported, (std::set<std::string>{"VSTPluginMain", "main"}));

    // RTLD_NOW resolves the library's undefined symbols at load, so a missing one fails here and
    // not in the middle of a host's call; RTLD_LOCAL keeps its main out of the symbol lookups of
    // libraries loaded later.
    void* handle = dlopen(ORVIK_VST2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(dlsym(handle, "VSTPluginMain"), dlsym(handle, "main")) << "one function, two names";
    dlclose(handle);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(ORVIK_VST2_PLUGIN).parent_path() /
                                              "Factory Presets"));
}

TEST_F(PluginTest, LoadedModulePlaysANote)
{
    // Loads the built library by its path, where makePlugin calls the entry point linked into the
    // test.
    HostPlugin host(ORVIK_VST2_PLUGIN);
    EXPECT_EQ(host.effect()->uniqueID, fourCharCode('O', 'r', 'v', '2'));
    EXPECT_EQ(host.text(effGetEffectName), "Orvik-1.5");
    host.start(48000, 480);
    const Rendered out = render(host, 24000, 480, {midiEvent(0, 0x90, 69, 100)});
    const double hz = estimatePitchHz(std::span<const float>(out.left).subspan(4800, 12000), 48000, 50.0, 2000.0);
    EXPECT_NEAR(centsBetween(hz, 440.0), 0.0, 15.0) << hz << " Hz";
}

TEST(Module, MissingOrForeignFilesDoNotLoad)
{
    struct Case {
        std::string path;
    };
    // Three ways to fail: no file, a file that is not a library, and a library without a plug-in
    // entry. The caller must get the same kind of error for each.
    for (const Case& c : {Case{"/nonexistent/Orvik-1.5.so"}, Case{"/etc/hostname"}, Case{"/lib/x86_64-linux-gnu/libz.so.1"}}) {
        try {
            HostPlugin host(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.kind(), LoadError::LoadFailed) << c.path << ": " << e.what();
        }
    }
}

} // namespace
} // namespace orvik::test
