/*
 * Checks how a theme file, a zip archive of PNG pictures named by resource id, is read, refused
 * and used. Small archives built here are compared with a three-picture list, once intact and then
 * with one fault at a time; a refused file must give a null module and a reason. The theme file of
 * the build is then matched against the pictures of theme 0 in the plug-in. Last, a copy of the
 * plug-in runs in its own folder while the theme file beside it is absent, damaged, good and
 * removed, in that order, within one process.
 */
#include "EditorTestSupport.h"

#include "formats/vst2_au/ThemeModule.h"
#include "gui/GuiTestSupport.h"
#include "platform/gui/CBitmap.h"
#include "platform/kit/CkZip.h"
#include "support/ArchiveFixtures.h"
#include "support/TestFolders.h"

#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using namespace vst2;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returned as a string so that archive entries and table contents can be compared and edited byte
// for byte.
std::string png(int width, int height)
{
    const std::vector<unsigned char> bytes = guitest::makePNG(width, height, {vstgui::kRedCColor, vstgui::kBlueCColor});
    return std::string(bytes.begin(), bytes.end());
}

// A build of three pictures, two of theme 1 and one of theme 4, and a file that holds them.
const ThemePictureSize kExpected[] = {{11001, 20, 30}, {11002, 20, 60}, {41028, 40, 10}};

// The names and sizes agree with kExpected in the same order; the cases below change entries by
// position, so 1 is the 20 x 60 picture and 2 the one of theme 4.
std::vector<RawZipEntry> goodEntries()
{
    return {{"11001.png", png(20, 30)}, {"11002.png", png(20, 60)}, {"41028.png", png(40, 10)}};
}

// Every entry of a zip file, in order.
std::vector<RawZipEntry> entriesOf(const fs::path& file)
{
    kit::CkZip zip;
    std::vector<RawZipEntry> entries;
    EXPECT_TRUE(zip.OpenZip(file.string())) << zip.LastErrorText();
    for (int i = 0; i < zip.get_NumEntries(); ++i) {
        auto entry = zip.GetEntryByIndex(i);
        RawZipEntry raw{entry->get_FileName(), {}};
        EXPECT_TRUE(entry->UnzipToString(0, "utf-8", raw.data));
        // Marked as stored so that the bytes are written back uncompressed.
        raw.stored = true;
        entries.push_back(std::move(raw));
    }
    return entries;
}

TEST(ThemeModule, ReadsAFileThatHoldsExactlyThePicturesOfTheBuild)
{
    TempFolder dir;
    const fs::path file = dir.path() / ThemeModule::kFileName;
    std::vector<RawZipEntry> entries = goodEntries();
    std::swap(entries[0], entries[2]); // the order in the file does not matter
    writeRawZip(file, entries);
    std::string why;
    const auto module = ThemeModule::read(file.string(), kExpected, &why);
    ASSERT_NE(module, nullptr) << why;
    EXPECT_EQ(module->pictureCount(), 3u);
    const resources::SkinPicture picture = resources::findInTable(module->table(), 11002);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture.data), picture.size), png(20, 60));
    // Id 11003 lies next to known ids but belongs to no entry: the lookup must match exactly and
    // not return a neighbour.
    EXPECT_FALSE(resources::findInTable(module->table(), 11003));
}

TEST(ThemeModule, RefusesADamagedOrForeignFileWhole)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> write;
        const char* reason;
    };
    // Both lambdas hold the change by value, since the returned one runs later, when its case is
    // reached. Each run starts from fresh good entries.
    auto withEntries = [](std::function<void(std::vector<RawZipEntry>&)> change) {
        return [change](const fs::path& file) {
            std::vector<RawZipEntry> entries = goodEntries();
            change(entries);
            writeRawZip(file, entries);
        };
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "not a readable zip archive"},
        {"not a zip archive", [](const fs::path& file) { writeBytes(file, "MZ not a theme file"); },
         "not a readable zip archive"},
        {"truncated",
         [](const fs::path& file) {
             writeRawZip(file, goodEntries());
             const std::string bytes = readBytes(file);
             // Zip keeps its directory at the end of the file, so the first half alone cannot be
             // opened as an archive.
             writeBytes(file, bytes.substr(0, bytes.size() / 2));
         },
         "not a readable zip archive"},
        {"a picture of the wrong size", withEntries([](auto& e) { e[1].data = png(20, 61); }),
         "is 20 x 61 where this build draws it 20 x 60"},
        {"an entry named ../x", withEntries([](auto& e) { e[2].name = "../x"; }),
         "\"../x\" is not a picture of this build"},
        {"a picture in a folder", withEntries([](auto& e) { e[2].name = "theme4/41028.png"; }),
         "is not a picture of this build"},
        {"a picture of another build", withEntries([](auto& e) { e[2].name = "41029.png"; }),
         "is not a picture of this build"},
        {"an entry that is no PNG", withEntries([](auto& e) { e[0].data = "GIF89a"; }), "is not a PNG picture"},
        {"a picture missing", withEntries([](auto& e) { e.pop_back(); }), "holds 2 entries"},
        {"an entry too many", withEntries([](auto& e) { e.push_back({"readme.txt", "hello"}); }),
         "more than 3 entries"},
        {"damaged picture data",
         [](const fs::path& file) {
             std::vector<RawZipEntry> entries = goodEntries();
             // Stored, not compressed, so the picture's bytes can be found in the file as they
             // are.
             for (RawZipEntry& entry : entries)
                 entry.stored = true;
             writeRawZip(file, entries);
             // A byte past the picture's header, so only the archive's checksum can tell.
             std::string bytes = readBytes(file);
             const std::size_t at = bytes.find(entries[1].data);
             ASSERT_NE(at, std::string::npos);
             // The length stays the same, and XOR with a non-zero value is sure to change the
             // byte.
             bytes[at + entries[1].data.size() - 20] ^= 0x5A;
             writeBytes(file, bytes);
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so "missing" does not meet a file left by another.
        TempFolder dir;
        const fs::path file = dir.path() / ThemeModule::kFileName;
        c.write(file);
        std::string why;
        EXPECT_EQ(ThemeModule::read(file.string(), kExpected, &why), nullptr) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(ThemeModule, TheBuiltFileHoldsThemes1To4AtEveryScaleAndNothingElse)
{
    std::string why;
    const auto module = ThemeModule::read(ORVIK_VST2_THEME_FILE, themeFilePictureSizes(), &why);
    ASSERT_NE(module, nullptr) << why;
    // Theme 0 is in the plug-in itself; the file holds the other themes of the same pictures.
    std::set<std::pair<int32_t, int32_t>> themeZero; // (base id, scale)
    const resources::SkinTable& core = resources::coreSkinTable();
    // A theme 0 id holds the picture in its last three digits and the scale less one above them:
    // 2007 would be picture 7 at scale 3. Pictures from kFirstBrowserSkin up are left out.
    for (std::size_t i = 0; i < core.count; ++i)
        if (core.entries[i].resourceId % 1000 < resources::kFirstBrowserSkin)
            themeZero.insert({core.entries[i].resourceId % 1000, core.entries[i].resourceId / 1000 + 1});
    ASSERT_FALSE(themeZero.empty());
    // Four themes of each theme 0 picture; with the loop below finding every one of them, an equal
    // count leaves no room for others.
    EXPECT_EQ(module->pictureCount(), themeZero.size() * 4);
    for (int32_t theme = 1; theme <= 4; ++theme) {
        for (const auto& [base, scale] : themeZero) {
            const resources::SkinPicture picture =
                resources::findInTable(module->table(), resources::skinResourceId(base, theme, scale));
            EXPECT_TRUE(picture) << "base " << base << " theme " << theme << " scale " << scale;
        }
    }
}

// The built plug-in copied into a folder of its own, so what lies beside it is the test's.
TEST(ThemeFileBesideThePlugin, MissingOrDamagedShowsTheme0AndAGoodOneIsLoadedOncePerProcess)
{
    if (!guitest::runsUnderXvfb("ThemeFileBesideThePlugin.*"))
        return;
    ScopedKnownFolders folders;
    TempFolder dir;
    const fs::path plugin = dir.path() / "Orvik-1.5.so";
    const fs::path themeFile = dir.path() / ThemeModule::kFileName;
    fs::copy_file(ORVIK_VST2_PLUGIN, plugin);
    // Held open, so the copy (and the theme file it loaded) stays between its instances.
    void* pin = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pin, nullptr) << dlerror();
    HostWindow screen(912, 535);
    ASSERT_NE(screen.display, nullptr);

    // A new instance restores a project saved with the theme and opens its editor: what the
    // window shows, and the theme the host state keeps afterwards.
    auto show = [&](int theme) {
        HostPlugin host(plugin.string());
        restoreSettings(host, {.theme = theme, .scale = 1, .panel = 0});
        EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(screen.window)), 1);
        idleFor(host, 300);
        std::vector<unsigned long> pixels = samplePixels(screen.display, screen.window, 600, 450, 6);
        host.dispatch(effEditClose);
        // A chunk without the field gives -1, which cannot be taken for theme 0.
        const int kept = chunkDocument(host.saveChunk()).value("theme_id", -1);
        return std::make_pair(std::move(pixels), kept);
    };
    // Taken before a theme file exists in the folder, this is the picture the steps are compared
    // with.
    const auto [themeZero, keptZero] = show(0);
    ASSERT_EQ(keptZero, 0);

    struct Step {
        const char* what;
        std::function<void()> prepare;
        int keptTheme;
        bool showsThemeZero;
    };
    // The steps depend on their order. A missing or refused file must not be remembered as final,
    // or the good one in the third step would go unread; the last step then shows theme 3 with no
    // file there, since the pinned library keeps what it loaded.
    const Step steps[] = {
        {"no theme file", [] {}, 0, true},
        {"a theme file with an entry named ../x",
         [&] {
             std::vector<RawZipEntry> entries = entriesOf(ORVIK_VST2_THEME_FILE);
             ASSERT_FALSE(entries.empty());
             entries[0].name = "../x";
             writeRawZip(themeFile, entries);
         },
         0, true},
        {"the built theme file", [&] { fs::copy_file(ORVIK_VST2_THEME_FILE, themeFile, fs::copy_options::overwrite_existing); },
         3, false},
        {"the theme file removed after it was loaded", [&] { fs::remove(themeFile); }, 3, false},
    };
    for (const Step& step : steps) {
        step.prepare();
        const auto [pixels, kept] = show(3);
        EXPECT_EQ(kept, step.keptTheme) << step.what;
        const double same = sameShare(pixels, themeZero);
        if (step.showsThemeZero)
            EXPECT_GT(same, 0.98) << step.what;
        else
            EXPECT_LT(same, 0.5) << step.what;
    }
    // Released last, after show has destroyed the host of the final step.
    dlclose(pin);
}

} // namespace
} // namespace orvik::test
