#include "BrowserFixture.h"

#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/SqliteConnection.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The first continuous parameters whose default is neither 0 nor the values the tests
// write, so a value taken from the default can be told from one read from the file.
std::vector<int> continuousParameters(Bank& bank, std::size_t count) {
    std::vector<int> out;
    for (int i = 0; i < Bank::kValueCount && out.size() < count; ++i) {
        const ParameterInfo* p = bank.parameterDescriptor(i);
        const float d = bank.defaultValue(i);
        if (p->valueNames == nullptr && d != 0.0f && d != 0.25f && d != 1.0f)
            out.push_back(i);
    }
    return out;
}

class BrowserPresetLoad : public BrowserFixture {};

// A JSON preset loads from its file: values read as text, out of range or missing
// ones take the init sound's value, not the playing one; the favourite mark needs
// exactly "yes"; five tags; notes get their line breaks back.
TEST_F(BrowserPresetLoad, JsonPresetLoadsFromItsFile) {
    const std::vector<int> p = continuousParameters(*bank, 6);
    ASSERT_EQ(p.size(), 6u);
    // The playing sound differs from the defaults everywhere.
    for (int i = 0; i < Bank::kValueCount; ++i)
        bank->getCurrentValues()[i] = 0.75f;

    nlohmann::ordered_json doc;
    doc["favorite"] = "Yes";
    doc["author"] = "Ines";
    doc["notes"] = "line one\u2028line two";
    doc["tags"] = {"a", "b", 3, "c", "d", "e", "f", "g"};
    doc["parameters"] = {{bank->parameterKey(p[0]), "0.25"}, {bank->parameterKey(p[1]), "1.5"},
                         {bank->parameterKey(p[2]), "-0.1"}, {bank->parameterKey(p[3]), "loud"},
                         {bank->parameterKey(p[4]), 0.5}};
    writeFile(library() / "Leads" / "Saw Lead.opf2", doc.dump(2));
    writeFile(library() / "Leads" / "Fav.opf2", R"({"favorite": "yes"})");
    openWorkspace();

    const int32_t id = presetId("Saw Lead");
    std::unique_ptr<Preset> preset = model->loadPreset(id);
    ASSERT_NE(preset, nullptr);
    EXPECT_FALSE(model->lastLoadFailed);
    EXPECT_EQ(preset->name(), "Saw Lead");
    EXPECT_EQ(preset->getDatabaseId(), id);
    EXPECT_EQ(preset->getKind(), 0);
    EXPECT_EQ(preset->isFavorite(), 0);
    EXPECT_EQ(preset->getAuthor(), "Ines");
    EXPECT_EQ(preset->getNotes(), "line one\nline two");
    EXPECT_EQ(preset->getTags(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(fs::path(preset->getPath()), library() / "Leads" / "Saw Lead.opf2");
    EXPECT_FLOAT_EQ(preset->values()[p[0]], 0.25f);
    EXPECT_FLOAT_EQ(preset->values()[p[1]], bank->defaultValue(p[1])) << "above 1";
    EXPECT_FLOAT_EQ(preset->values()[p[2]], bank->defaultValue(p[2])) << "below 0";
    EXPECT_FLOAT_EQ(preset->values()[p[3]], 0.0f) << "not a number";
    EXPECT_FLOAT_EQ(preset->values()[p[4]], 0.5f);
    EXPECT_FLOAT_EQ(preset->values()[p[5]], bank->defaultValue(p[5])) << "missing";

    const auto reference = nlohmann::json::parse(preset->getReference());
    EXPECT_EQ(reference.dump(), nlohmann::json::parse(R"({"name":"Saw Lead","type":0,"index":-1,"rel_path":"Leads",)"
                                                      R"("filename":"Saw Lead.opf2","factory":0,"id":)" +
                                                      std::to_string(id) + "}")
                                    .dump());

    std::unique_ptr<Preset> favourite = model->loadPreset(presetId("Fav"));
    ASSERT_NE(favourite, nullptr);
    EXPECT_EQ(favourite->isFavorite(), 1);
}

// Older preset files and bank entries load from their bytes; one bank file is read
// once while its entries are stepped through, and another bank replaces it.
TEST_F(BrowserPresetLoad, OlderPresetAndBankEntriesLoadFromTheirFiles) {
    const std::vector<int> p = continuousParameters(*bank, 1);
    const float stored = writeOlderPreset(library() / "Old" / "Acid.opf", "Acid Bass", p[0], 0.125f);
    std::vector<std::string> names(128);
    for (int i = 0; i < 128; ++i)
        names[static_cast<std::size_t>(i)] = "Set " + std::to_string(i);
    writeOlderBank(library() / "Banks" / "Set.obf", names);
    writeOlderBank(library() / "Banks" / "Other.obf", {"Other first"});
    openWorkspace();

    std::unique_ptr<Preset> acid = model->loadPreset(presetId("Acid Bass"));
    ASSERT_NE(acid, nullptr);
    EXPECT_EQ(acid->name(), "Acid Bass");
    EXPECT_EQ(acid->getKind(), 1);
    EXPECT_FLOAT_EQ(acid->values()[p[0]], stored);
    EXPECT_EQ(fs::path(acid->getPath()), library() / "Old" / "Acid.opf");

    model->reads.clear();
    std::unique_ptr<Preset> last = model->loadPreset(presetId("128. Set 127"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), "Set 127");
    EXPECT_EQ(last->getBankIndex(), 127);
    EXPECT_EQ(last->getKind(), 2);
    EXPECT_TRUE(last->getPath().empty()) << "a bank entry has no file of its own";
    std::unique_ptr<Preset> first = model->loadPreset(presetId("1. Set 0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Set 0");
    EXPECT_EQ(model->reads.size(), 1u) << "the second entry of the same bank comes from the cache";

    ASSERT_NE(model->loadPreset(presetId("1. Other first")), nullptr);
    ASSERT_NE(model->loadPreset(presetId("2. Set 1")), nullptr);
    EXPECT_EQ(model->reads.size(), 3u) << "another bank file replaced the cache";
}

// The init preset needs no database row: the settings' author and vendor, the bank's
// default sound, id -2.
TEST_F(BrowserPresetLoad, InitPresetComesFromTheSettingsAndTheBank) {
    config.defaultAuthor = "Ines";
    config.defaultVendor = "Home";
    config.save();
    openWorkspace();
    for (int i = 0; i < Bank::kValueCount; ++i)
        bank->getCurrentValues()[i] = 0.75f;
    model->lastLoadFailed = true;

    std::unique_ptr<Preset> init = model->loadPreset(PresetManagerModel::kInitPresetId);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->name(), "init");
    EXPECT_EQ(init->getDatabaseId(), -2);
    EXPECT_EQ(init->getAuthor(), "Ines");
    EXPECT_EQ(init->getVendor(), "Home");
    for (int i = 0; i < Bank::kValueCount; ++i)
        ASSERT_FLOAT_EQ(init->values()[i], bank->defaultValue(i)) << i;
    EXPECT_TRUE(model->lastLoadFailed) << "the init preset leaves the failure mark alone";
}

// Ids the database does not have give nothing and leave the failure mark; files that
// are gone, too big, unparsable or outside the library give nothing and set it.
TEST_F(BrowserPresetLoad, FailuresGiveNoPreset) {
    writeFile(library() / "Gone.opf2", "{}");
    writeFile(library() / "Broken.opf2", "{}");
    writeOlderPreset(library() / "Huge.opf", "Huge", 0, 0.0f);
    writeFile(library() / "Fine.opf2", "{}");
    openWorkspace();
    const int32_t gone = presetId("Gone");
    const int32_t broken = presetId("Broken");
    const int32_t huge = presetId("Huge");
    fs::remove(library() / "Gone.opf2");
    writeFile(library() / "Broken.opf2", "{ \"author\": ");
    writeFile(library() / "Huge.opf", std::string(5 * 1024 * 1024, 'x'));

    for (const int32_t id : {gone, broken, huge}) {
        SCOPED_TRACE(id);
        model->lastLoadFailed = false;
        EXPECT_EQ(model->loadPreset(id), nullptr);
        EXPECT_TRUE(model->lastLoadFailed);
    }
    ASSERT_NE(model->loadPreset(presetId("Fine")), nullptr);
    EXPECT_FALSE(model->lastLoadFailed) << "a successful load clears the mark";

    model->lastLoadFailed = true;
    EXPECT_EQ(model->loadPreset(987654), nullptr);
    EXPECT_TRUE(model->lastLoadFailed);
    model->lastLoadFailed = false;
    EXPECT_EQ(model->loadPreset(987654), nullptr);
    EXPECT_FALSE(model->lastLoadFailed);

    // A row whose folder path leaves the library reads nothing outside it.
    writeFile(library().parent_path() / "Outside.opf2", "{}");
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadWrite), 0);
        const std::string sql = "UPDATE vst_dir_tree SET path='..' WHERE id=(SELECT dir_id FROM vst_preset WHERE id=" +
                                std::to_string(presetId("Fine")) + "); UPDATE vst_preset SET filename='Outside.opf2' "
                                "WHERE id=" + std::to_string(presetId("Fine")) + ";";
        ASSERT_EQ(db.exec(sql.c_str()), 0);
    }
    EXPECT_EQ(model->loadPreset(presetId("Fine")), nullptr);
    EXPECT_TRUE(model->lastLoadFailed);
}

// A bank entry number beyond the bank is refused before any file is read.
TEST_F(BrowserPresetLoad, BankEntryBeyondTheBankIsRefused) {
    writeOlderBank(library() / "Set.obf", {"First"});
    openWorkspace();
    const int32_t id = presetId("1. First");
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadWrite), 0);
        ASSERT_EQ(db.exec(("UPDATE vst_preset SET `index`=128 WHERE id=" + std::to_string(id) + ";").c_str()), 0);
    }
    model->reads.clear();
    EXPECT_EQ(model->loadPreset(id), nullptr);
    EXPECT_TRUE(model->reads.empty());
    EXPECT_FALSE(model->lastLoadFailed);
}

} // namespace
} // namespace orvik::test
