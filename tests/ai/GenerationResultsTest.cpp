#include "ai/AICallBacks.h"
#include "ai/AICipher.h"
#include "ai/AIEventLog.h"
#include "ai/AIParams.h"
#include "ai/CredentialStore.h"
#include "ai/FakeAIService.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/EventBus.h"
#include "core/events/PresetEvents.h"
#include "core/params/ParameterRegistry.h"
#include "platform/kit/CkTar.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/SqliteConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace orvik::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kResultsAccount[] = "acct-1";

std::string presetJson(const std::string& author) {
    return R"({"author":")" + author + R"(","favorite":"no","tags":["Pad"],"parameters":{}})";
}

// Every file below a folder with its size: what a test compares before and after. The
// library database and its write-ahead log change with every row, so they are left out.
std::map<std::string, std::uintmax_t> treeOf(const fs::path& root) {
    std::map<std::string, std::uintmax_t> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename().string().starts_with("workspace.db"))
            continue;
        const fs::path relative = fs::relative(it->path(), root);
        files[relative.string()] = it->is_regular_file() ? it->file_size() : 0;
    }
    return files;
}

// The browser model of one instance with its workspace, talking to the fake service;
// the test runs the client's tick.
class GenerationFixture : public ::testing::Test {
protected:
    GenerationFixture() : bank(std::make_unique<Bank>()) {
        buildParameterRegistry(*bank);
        bank->initPresets();
        config.load(true);
        fs::create_directories(library());
        fs::create_directories(folders.root() / "factory");
        EXPECT_TRUE(storage.setWorkspace(bank.get(), config.workspaceDir, (folders.root() / "factory").string()));
        chunk.setBank(bank.get());
        chunk.setConfig(&config);
        chunk.setMetadataStorage(&storage);
        model = std::make_unique<PresetManagerModel>(&bus, bank.get(), &config, &storage, &chunk);
        model->ai.setExternalTick(true);
        chunk.setPresetManagerModel(model.get());
        service.addAccount(kResultsAccount, FakeAIService::Account::Active);
        storeAIId(kResultsAccount);
    }
    ~GenerationFixture() override { model.reset(); }

    fs::path library() const { return fs::path(config.workspaceDir); }
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            model->ai.notify(nullptr, AI::kTimerMessage);
    }
    bool tickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            tick();
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    bool logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
    void storeRow(const std::string& taskId, const std::string& payload, const std::string& owner = "") {
        ASSERT_TRUE(storage.insertAiTask({taskId, payload, owner.empty() ? model->getPlugUuid() : owner}).isOk());
    }
    bool rowExists(const std::string& taskId) {
        AITaskStateRow row;
        bool found = false;
        storage.getAiTask(taskId, row, found);
        return found;
    }
    std::vector<std::string> indexedPresets(const std::string& folderPath) {
        std::vector<std::string> names;
        SqliteConnection db;
        if (db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadOnly) != 0)
            return names;
        SqliteStatement s(db, "SELECT p.name FROM vst_preset p JOIN vst_dir_tree d ON p.dir_id = d.id "
                              "WHERE d.path = '" + folderPath + "' AND d.is_factory = 0 ORDER BY p.name;");
        while (s.step() == 100)
            names.push_back(s.columnText(0));
        return names;
    }
    int64_t folderRows(const std::string& path) {
        SqliteConnection db;
        if (db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadOnly) != 0)
            return -1;
        SqliteStatement s(db, "SELECT COUNT(*) FROM vst_dir_tree WHERE path = '" + path + "';");
        return s.step() == 100 ? s.columnInt(0) : -1;
    }
    // A finished result for a folder, as the task-state callback posts it.
    void postResult(const std::string& taskId, const WorkspacePath& folder, std::string payload, bool canceled) {
        std::string id = taskId;
        WorkspacePath target = folder;
        AIGenerationResultEvent event(&id, &target, &payload, canceled);
        bus.post(&event);
    }

    ScopedKnownFolders folders;
    FakeAIService service;
    ScopedServiceSettings scoped {service.settings()};
    std::unique_ptr<Bank> bank;
    Config config;
    MetadataStorage storage;
    EventBus bus;
    Chunk chunk;
    AIEventLog log {bus};
    std::unique_ptr<PresetManagerModel> model;
};

const std::vector<TarEntry> kThreePresets = {
    {"Warm Pad.opf2", '0', presetJson("Gen")},
    {"Keys/", '5', ""},
    {"Keys/Glass Keys.opf2", '0', presetJson("Gen")},
    {"Keys/Soft Keys.opf2", '0', presetJson("Gen")},
};

// Submit, store, poll until done, unpack into a new folder, index it, announce it.
TEST_F(GenerationFixture, JobRunsEndToEndIntoAnIndexedFolder) {
    service.setNextJobId("job-42");
    service.planJob("job-42", {"scheduled", "in_progress", "success"}, resultPayload(kThreePresets));
    AIParams params;
    params.outputFolder = WorkspacePath("AI/Run1", 0);
    params.presetCount = 3;
    model->ai.submitGeneration(kResultsAccount, "W", "P", params, std::make_unique<AISubmitCallBack>(&bus));
    ASSERT_TRUE(tickUntil([&] { return logged("Submitted(0)"); }));
    EXPECT_TRUE(rowExists("job-42"));
    // First poll after 100 ticks, then every 200 ticks until the job is done.
    ASSERT_TRUE(tickUntil([&] { return logged("Saved(/AI/Run1)"); }));

    EXPECT_EQ(log.lines, (std::vector<std::string> {
                             "Pending(:w:AI/Run1)",
                             "Save(job-42|:w:AI/Run1)",
                             "Poll(acct-1|job-42|:w:AI/Run1|100)",
                             "Submitted(0)",
                             "Account(200|active|shown)",
                             "Poll(acct-1|job-42|:w:AI/Run1|200)",
                             "Poll(acct-1|job-42|:w:AI/Run1|200)",
                             "Result(job-42|:w:AI/Run1|done)",
                             "UpdatePending(/AI/Run1)",
                             "Saved(/AI/Run1)",
                         }));
    EXPECT_FALSE(rowExists("job-42"));
    EXPECT_TRUE(fs::is_regular_file(library() / "AI/Run1/Warm Pad.opf2"));
    EXPECT_TRUE(fs::is_regular_file(library() / "AI/Run1/Keys/Soft Keys.opf2"));
    EXPECT_EQ(indexedPresets("AI/Run1"), (std::vector<std::string> {"Warm Pad"}));
    EXPECT_EQ(indexedPresets("AI/Run1/Keys"), (std::vector<std::string> {"Glass Keys", "Soft Keys"}));
    EXPECT_EQ(folderRows("/AI/Run1"), 0);
    EXPECT_TRUE(model->selectedFolder.expanded);
    const auto polls = service.server().requests();
    EXPECT_EQ(std::count_if(polls.begin(), polls.end(),
                            [](const RecordedRequest& r) { return r.path == "/api/v1/token/acct-1/job/job-42"; }),
              3);
}

// Resumption of stored jobs: a poll each, 10 s apart and then 10 to 21.6 s apart.
TEST_F(GenerationFixture, StoredJobsResumeWithSpreadDelays) {
    for (const char* id : {"job-a", "job-b", "job-c"}) {
        storeRow(id, encryptTaskPayload(WorkspacePath(std::string("AI/") + id, 0)));
        // No answer: the polling ends there, and the folder still waits.
        service.script(FakeAIService::Route::Job, ScriptedReply().dropped());
    }
    ReloadChunkEvent reload;
    bus.post(&reload);
    for (const char* id : {"job-a", "job-b", "job-c"})
        EXPECT_TRUE(model->isFolderPending(std::string(":w:AI/") + id));
    // Requests not yet started cannot arrive: a short wait shows they were not.
    auto startedAfter = [&](int ticks) {
        tick(ticks);
        std::this_thread::sleep_for(150ms);
        return service.server().requestCount();
    };
    auto arrives = [&](int ticks, std::size_t count) {
        tick(ticks);
        return service.server().waitForRequests(count);
    };
    EXPECT_EQ(startedAfter(100), 0u); // tick 100
    EXPECT_TRUE(arrives(1, 1));       // tick 101: the first
    EXPECT_EQ(startedAfter(99), 1u);  // tick 200: the second starts at 201 at the earliest
    EXPECT_LE(startedAfter(99), 2u);  // tick 299: the third starts at 301 at the earliest
    EXPECT_TRUE(arrives(18, 2));      // tick 317: the second has started
    EXPECT_TRUE(arrives(216, 3));     // tick 533: the third has started

    // A second restore while the folders still wait starts nothing new.
    bus.post(&reload);
    EXPECT_EQ(startedAfter(600), 3u);
}

// Rows of another instance: folders are marked, nothing is polled, results are ignored.
TEST_F(GenerationFixture, ForeignRowsStopPollingAndResults) {
    storeRow("job-own", encryptTaskPayload(WorkspacePath("AI/Own", 0)));
    storeRow("job-other", encryptTaskPayload(WorkspacePath("AI/Other", 0)), "00000000-0000-0000-0000-000000000001");
    ReloadChunkEvent reload;
    bus.post(&reload);
    EXPECT_TRUE(model->isFolderPending(":w:AI/Own"));
    EXPECT_TRUE(model->isFolderPending(":w:AI/Other"));
    tick(700);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(service.server().requestCount(), 0u);
    postResult("job-own", WorkspacePath("AI/Own", 0), resultPayload(kThreePresets), false);
    EXPECT_TRUE(rowExists("job-own"));
    EXPECT_FALSE(fs::exists(library() / "AI/Own"));
    EXPECT_TRUE(model->isFolderPending(":w:AI/Own"));
}

// Rows that cannot name a user-library folder are deleted at resumption.
TEST_F(GenerationFixture, UnusableStoredRowsAreDeleted) {
    kit::CkCrypt2 crypt;
    setUpPayloadCipher(crypt);
    storeRow("bad-base64", "*** not base64 ***");
    storeRow("bad-cipher", "QUJDREVGR0hJSktMTU5PUA==");
    storeRow("factory", crypt.EncryptStringENC(":f:Bass"));
    storeRow("escape", crypt.EncryptStringENC(":w:../../outside"));
    storeRow("good", encryptTaskPayload(WorkspacePath("AI/Good", 0)));
    ReloadChunkEvent reload;
    bus.post(&reload);
    for (const char* id : {"bad-base64", "bad-cipher", "factory", "escape"})
        EXPECT_FALSE(rowExists(id)) << id;
    EXPECT_TRUE(rowExists("good"));
}

TEST_F(GenerationFixture, CanceledResultOnlyDropsTheJob) {
    fs::create_directories(library() / "AI/Run2");
    storeRow("job-c", encryptTaskPayload(WorkspacePath("AI/Run2", 0)));
    model->addPendingFolder(":w:AI/Run2");
    const auto before = treeOf(library());
    postResult("job-c", WorkspacePath("AI/Run2", 0), resultPayload(kThreePresets), true);
    EXPECT_FALSE(rowExists("job-c"));
    EXPECT_FALSE(model->isFolderPending(":w:AI/Run2"));
    EXPECT_EQ(treeOf(library()), before);
    EXPECT_TRUE(log.lines == std::vector<std::string> {"Result(job-c|:w:AI/Run2|canceled)"});
}

// A job the service no longer knows is dropped with its row and its waiting mark.
TEST_F(GenerationFixture, JobUnknownToTheServiceIsDropped) {
    storeRow("job-gone", encryptTaskPayload(WorkspacePath("AI/Gone", 0)));
    ReloadChunkEvent reload;
    bus.post(&reload);
    ASSERT_TRUE(tickUntil([&] { return logged("Result(job-gone|:w:AI/Gone|canceled)"); }));
    EXPECT_TRUE(logged("Error(0|" + std::string(aiText::kJobGone) + "|-)"));
    EXPECT_FALSE(rowExists("job-gone"));
    EXPECT_FALSE(model->isFolderPending(":w:AI/Gone"));
}

// A result that cannot be unpacked writes nothing anywhere, keeps its row so it is
// fetched again, and says so.
struct HostilePayload {
    const char* name;
    std::function<std::string()> payload;
    const char* reason = ""; // part of the error, where the case has its own
};

class HostilePayloadTest : public GenerationFixture, public ::testing::WithParamInterface<HostilePayload> {};

TEST_P(HostilePayloadTest, WritesNothingAndKeepsTheJob) {
    // A link inside the library pointing outside it, for the entries that try to use it.
    const fs::path outside = folders.root() / "outside";
    fs::create_directories(outside);
    fs::create_directories(library() / "AI/Run3");
    fs::create_directory_symlink(outside, library() / "AI/Run3/escape");
    storeRow("job-h", encryptTaskPayload(WorkspacePath("AI/Run3", 0)));
    const auto before = treeOf(folders.root());

    postResult("job-h", WorkspacePath("AI/Run3", 0), GetParam().payload(), false);

    EXPECT_EQ(treeOf(folders.root()), before);
    EXPECT_TRUE(rowExists("job-h"));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1].rfind("Error(0|The generated presets could not be saved.", 0), 0u) << log.lines[1];
    EXPECT_NE(log.lines[1].find(GetParam().reason), std::string::npos) << log.lines[1];
    EXPECT_EQ(log.lines[2], "UpdatePending()");
}

const HostilePayload kHostile[] = {
    {"NotBase64", [] { return std::string("%%% not base64 %%%"); }},
    {"NotGzip", [] { return kit::base64Encode(std::string_view("plain bytes, no gzip")); }},
    {"GzipNotTar", [] {
         const auto packed = kit::gzipCompress(kit::asBytes(std::string(700, 'x')));
         return kit::base64Encode(std::span<const std::uint8_t>(*packed));
     }},
    {"ParentPath", [] { return resultPayload({{"ok.opf2", '0', "{}"}, {"../../evil.opf2", '0', "{}"}}); }},
    {"AbsolutePath", [] { return resultPayload({{"/tmp/evil.opf2", '0', "{}"}}); }},
    {"Backslash", [] { return resultPayload({{"..\\evil.opf2", '0', "{}"}}); }},
    {"PrefixEscape", [] { return resultPayload({{"evil.opf2", '0', "{}", "", "../.."}}); }},
    {"LongNameEscape", [] { return resultPayload({{"././@LongLink", 'L', "a/../../evil.opf2"}, {"x", '0', "{}"}}); }},
    {"PaxEscape", [] { return resultPayload({paxPathEntry("../evil.opf2"), {"x", '0', "{}"}}); }},
    {"SymbolicLink", [] { return resultPayload({{"link", '2', "", "/etc/passwd"}, {"a.opf2", '0', "{}"}}); }},
    {"HardLink", [] { return resultPayload({{"link", '1', "", "/etc/passwd"}}); }},
    {"Device", [] { return resultPayload({{"dev", '3', ""}}); }},
    {"Fifo", [] { return resultPayload({{"fifo", '6', ""}}); }},
    {"ThroughLinkInLibrary", [] { return resultPayload({{"escape/evil.opf2", '0', "{}"}}); }},
    {"FileThenFolder", [] { return resultPayload({{"a", '0', "{}"}, {"a/b.opf2", '0', "{}"}}); }},
    {"TooLarge", [] { return resultPayload({{"big.opf2", '0', std::string(4 * 1024 * 1024 + 1, ' ')}}); }},
    {"TooMany", [] {
         std::vector<TarEntry> entries;
         for (int i = 0; i < 4097; ++i)
             entries.push_back({"p" + std::to_string(i) + ".opf2", '0', ""});
         return resultPayload(entries);
     }},
    {"DamagedHeader", [] { return resultPayload({{"a.opf2", '0', "{}", "", "", true}}); }},
    {"NotAPreset", [] { return resultPayload({{"a.opf2", '0', presetJson("Gen")}, {"notes.txt", '0', "x"}}); },
     "\"notes.txt\", which is not a preset file."},
    {"UnreadablePreset", [] { return resultPayload({{"a.opf2", '0', presetJson("Gen")}, {"b.opf2", '0', "{ no"}}); },
     "\"b.opf2\", which is not a readable preset."},
    {"NameTooLong",
     [] {
         return resultPayload({{"././@LongLink", 'L', std::string(300, 'n') + ".opf2"}, {"x", '0', presetJson("G")}});
     },
     "The archive holds a name longer than the file system allows."},
    {"GzipBomb",
     [] {
         const auto packed = kit::gzipCompress(kit::asBytes(std::string(64u * 1024u * 1024u, '\0')));
         return kit::base64Encode(std::span<const std::uint8_t>(*packed));
     },
     "could not be decompressed"},
    {"Truncated", [] {
         std::string tar = buildTar({{"a.opf2", '0', std::string(2000, 'x')}});
         tar.resize(1024);
         const auto packed = kit::gzipCompress(kit::asBytes(tar));
         return kit::base64Encode(std::span<const std::uint8_t>(*packed));
     }},
};

INSTANTIATE_TEST_SUITE_P(Payloads, HostilePayloadTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A result that fails part way (here its third file, whose folder is a file in the
// library) leaves none of its files; once the way is clear, the retry brings exactly
// the files of the result, no numbered copies of a first attempt.
TEST_F(GenerationFixture, AResultThatFailsPartWayLeavesNothingAndItsRetryExactlyItsFiles) {
    const std::vector<TarEntry> result = {
        {"Warm Pad.opf2", '0', presetJson("Gen")},
        {"Soft Pad.opf2", '0', presetJson("Gen")},
        {"Keys/Glass Keys.opf2", '0', presetJson("Gen")},
    };
    fs::create_directories(library() / "AI/Run5");
    {
        std::ofstream(library() / "AI/Run5/Keys") << "in the way";
    }
    storeRow("job-5", encryptTaskPayload(WorkspacePath("AI/Run5", 0)));
    const auto before = treeOf(folders.root());
    postResult("job-5", WorkspacePath("AI/Run5", 0), resultPayload(result), false);
    EXPECT_EQ(treeOf(folders.root()), before);
    EXPECT_TRUE(rowExists("job-5"));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[1].rfind("Error(0|The generated presets could not be saved.", 0), 0u) << log.lines[1];

    fs::remove(library() / "AI/Run5/Keys");
    postResult("job-5", WorkspacePath("AI/Run5", 0), resultPayload(result), false);
    EXPECT_EQ(log.lines.back(), "Saved(/AI/Run5)");
    EXPECT_FALSE(rowExists("job-5"));
    EXPECT_EQ(treeOf(library() / "AI/Run5"), (std::map<std::string, std::uintmax_t> {
                                                 {"Keys", 0},
                                                 {"Keys/Glass Keys.opf2", presetJson("Gen").size()},
                                                 {"Soft Pad.opf2", presetJson("Gen").size()},
                                                 {"Warm Pad.opf2", presetJson("Gen").size()},
                                             }));
    EXPECT_EQ(indexedPresets("AI/Run5"), (std::vector<std::string> {"Soft Pad", "Warm Pad"}));
    // Nothing of the way the files came is left in the library.
    for (const auto& entry : fs::directory_iterator(library()))
        EXPECT_EQ(entry.path().filename().string().rfind(kit::kStagingFolderPrefix, 0), std::string::npos);
}

// An output folder whose name the file system cannot hold is refused with its own reason.
TEST_F(GenerationFixture, AnOutputFolderNameThatIsTooLongIsSaidSo) {
    const WorkspacePath folder("AI/" + std::string(300, 'x'), 0);
    postResult("job-l", folder, resultPayload(kThreePresets), false);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("The output folder's name is longer than the file system allows."), std::string::npos)
        << log.lines[1];
}

// Answers outside the protocol: a job status the client does not know ends the job's
// polling with the service error, the folder no longer waits, and the job stays stored
// to be asked for again at the next resumption.
TEST_F(GenerationFixture, AJobStatusOutsideTheProtocolEndsWithTheServiceError) {
    for (const char* status : {"failed", "Success"}) {
        const std::string id = std::string("job-") + status;
        storeRow(id, encryptTaskPayload(WorkspacePath("AI/" + id, 0)));
        service.planJob(id, {status}, "");
    }
    ReloadChunkEvent reload;
    bus.post(&reload);
    const std::string error = "Error(0|" + std::string(aiText::kServiceError) + "|-)";
    ASSERT_TRUE(tickUntil([&] { return std::count(log.lines.begin(), log.lines.end(), error) == 2; }));
    for (const char* status : {"failed", "Success"}) {
        const std::string id = std::string("job-") + status;
        EXPECT_FALSE(model->isFolderPending(":w:AI/" + id)) << status;
        EXPECT_TRUE(rowExists(id)) << status;
    }
    EXPECT_TRUE(logged("UpdatePending()"));
}

// A job answer that trickles in, each byte in time for the read time-out, still ends
// the request within the exchange's whole time.
TEST_F(GenerationFixture, AnAnswerThatTricklesInEndsAtTheWholeExchangeTime) {
    AIServiceSettings settings = service.settings();
    settings.totalTimeoutSeconds = 2;
    ScopedServiceSettings quick(settings);
    service.script(FakeAIService::Route::Job,
                   ScriptedReply(200, R"({"status": "in_progress"})" + std::string(400, ' '))
                       .trickled(std::chrono::milliseconds(50)));
    storeRow("job-t", encryptTaskPayload(WorkspacePath("AI/Slow", 0)));
    AITaskState state;
    state.accountId = kAccount;
    state.taskId = "job-t";
    state.folder = WorkspacePath("AI/Slow", 0);
    GetAITaskStatusEvent poll(&state, 0);
    bus.post(&poll);
    // Whole, the answer would take over 20 s at this pace; the tick gives up after 10.
    EXPECT_TRUE(tickUntil([&] { return logged("Error(0|" + std::string(aiText::kNoConnection) + "|-)"); }));
}

// Results only go into the user library.
TEST_F(GenerationFixture, ResultForAFolderOutsideTheUserLibraryIsRefused) {
    const auto before = treeOf(folders.root());
    postResult("job-f", WorkspacePath("Bass", 1), resultPayload(kThreePresets), false);
    postResult("job-u", WorkspacePath("AI/../../up", 0), resultPayload(kThreePresets), false);
    EXPECT_EQ(treeOf(folders.root()), before);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.rfind("Error(0|", 0) == 0; }),
              2);
}

// Files never replace what is there: a name that is taken gets a number.
TEST_F(GenerationFixture, ExistingPresetsAreKept) {
    fs::create_directories(library() / "AI/Run4");
    {
        std::ofstream(library() / "AI/Run4/Warm Pad.opf2") << presetJson("Mine");
    }
    storeRow("job-k", encryptTaskPayload(WorkspacePath("AI/Run4", 0)));
    postResult("job-k", WorkspacePath("AI/Run4", 0), resultPayload(kThreePresets), false);
    EXPECT_EQ(log.lines.back(), "Saved(/AI/Run4)");
    std::ifstream mine(library() / "AI/Run4/Warm Pad.opf2");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(mine), {}).find("Mine"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(library() / "AI/Run4/Warm Pad (1).opf2"));
    EXPECT_EQ(indexedPresets("AI/Run4"), (std::vector<std::string> {"Warm Pad", "Warm Pad (1)"}));
}

TEST_F(GenerationFixture, SubscriptionInfoIsAnsweredAsAskedFor) {
    std::string id = kResultsAccount;
    GetAISubscriptionInfoEvent asEvent(&id, false);
    bus.post(&asEvent);
    ASSERT_TRUE(tickUntil([&] { return !log.lines.empty(); }));
    std::string unknown = "nobody";
    GetAISubscriptionInfoEvent asDialog(&unknown, true);
    bus.post(&asDialog);
    ASSERT_TRUE(tickUntil([&] { return log.lines.size() >= 2; }));
    EXPECT_EQ(log.lines, (std::vector<std::string> {"Account(200|active|silent)",
                                                     "Dialog(24|Tolvar AI error|ID is not valid.)"}));
    ASSERT_EQ(log.accounts.size(), 1u);
    EXPECT_EQ(log.accounts[0].presetsLeft, 180);
    EXPECT_EQ(log.accounts[0].infoMainPage, "Welcome");
}

} // namespace

} // namespace orvik::test
