/*
 * Keeps the settings in memory and mirrors them to one JSON file that several instances may share.
 * load works out the path, skips a file no newer than lastLoadedTime, and otherwise copies its
 * keys into the members, replacing values outside their range. When there is no JSON file yet, it
 * takes what it can from the older binary files and calls save. save writes the members out and
 * takes over the new file's time, so that the next load does not reread this object's own write.
 * One mutex covers both.
 */
#include "core/Config.h"

#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/Codec.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/NumberText.h"
#include "platform/os/KnownFolders.h"
#include "presets/Preset.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvik {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kConfigFileName = "orvik_config.json";
constexpr const char* kAiSettingsFileName = "5B1E07D9A3C84F62910D7E3A48C2F6B1.dat";
// The default preset's 725 floats; a blob that inflates beyond a few times that is
// not a settings file of ours and is refused rather than inflated without bound.
constexpr std::size_t kMaxDefaultPresetBytes = 64u * 1024u;

// Modification time in nanoseconds since the epoch, -1 when it cannot be read.
// Finer than seconds, so that two instances saving within one second still see
// each other's writes.
int64_t modificationTime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Null for a missing key and also for a value that is not an object, so callers need no type check
// first. The pointer leads into object and holds only while that stays unchanged.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

int32_t intOf(const Json& object, const char* key, int32_t missing = 0) {
    const Json* m = member(object, key);
    if (m == nullptr)
        return missing;
    if (m->is_number_integer() || m->is_number_unsigned())
        return static_cast<int32_t>(std::clamp<int64_t>(m->get<int64_t>(), INT32_MIN, INT32_MAX));
    if (m->is_number_float()) {
        const double d = m->get<double>();
        return std::isfinite(d) ? static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
    }
    if (m->is_boolean())
        return m->get<bool>() ? 1 : 0;
    if (m->is_string()) {
        const auto v = kit::parseLeadingInteger(trim(m->get<std::string>()));
        return v ? static_cast<int32_t>(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)) : 0;
    }
    return 0;
}

// Numbers count as true unless zero. Text is not interpreted, so the string "true" gives false, as
// a missing key does.
bool boolOf(const Json& object, const char* key) {
    const Json* m = member(object, key);
    if (m == nullptr)
        return false;
    if (m->is_boolean())
        return m->get<bool>();
    if (m->is_number())
        return m->get<double>() != 0.0;
    return false;
}

std::string stringOf(const Json& object, const char* key) {
    const Json* m = member(object, key);
    return (m != nullptr && m->is_string()) ? m->get<std::string>() : std::string();
}

// "weight": 50 when missing, 0 when empty or not a number, then 0..100 (NaN 0).
double weightOf(const Json& object) {
    const Json* m = member(object, "weight");
    if (m == nullptr)
        return 50.0;
    double w = 0.0;
    if (m->is_number()) {
        w = m->get<double>();
    } else if (m->is_string()) {
        const auto v = kit::parseLeadingDouble(trim(m->get<std::string>()));
        w = v ? *v : 0.0;
    }
    // Only NaN differs from itself. It has to be caught here because std::clamp would hand it back
    // unchanged.
    if (!(w == w))
        return 0.0;
    return std::clamp(w, 0.0, 100.0);
}

// The limit counts bytes, so a multi-byte UTF-8 character at the cut can be split.
std::string cutName(const std::string& name) {
    return name.size() > static_cast<std::size_t>(Config::kNameLength) ? name.substr(0, Config::kNameLength)
                                                                       : name;
}

// Needs four readable bytes, lowest first whatever the host's byte order: 01 02 00 00 gives 513.
// Each byte is widened to unsigned before its shift, so a high top byte does not overflow a signed
// int.
int32_t readLittleInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// Prepares the paths and draws seeds from 0 to 255, the range load also clamps to; the settings
// themselves are read only by load. With neither data folder available, aiSettingsPath is not set.
Config::Config() {
    std::string base = os::knownFolderPath(os::KnownFolder::LocalAppData);
    if (base.empty())
        base = os::knownFolderPath(os::KnownFolder::AppData);
    if (!base.empty()) {
        const std::string folder = normalizePath(base + "/Caches/Tolvar/Orvik/");
        os::createPrivateFolders(folder);
        aiSettingsPath = folder + kAiSettingsFileName;
    }
    aiRequest.seed0 = std::rand() % 256;
    aiRequest.seed1 = std::rand() % 256;
    aiRequest.seed2 = std::rand() % 256;
    aiRequest.seed3 = std::rand() % 256;
    updatePaths();
}

Config::~Config() = default;

std::string Config::factoryPresetsFolder() const { return getFactoryPresetsFolder(); }

void Config::updatePaths() {
    // Without a usable application-data folder the settings live in memory only.
    makerFolder = appDataMakerFolder();
    // The name is appended directly, so makerFolder has to end with a separator.
    filePath = makerFolder.empty() ? std::string() : makerFolder + kConfigFileName;
}

// Copies the stored bytes without converting them; out must have room for the whole array, and the
// setter needs as much to read.
void Config::getDefaultPresetValues(float* out) const {
    std::memcpy(out, defaultPresetValues, sizeof(defaultPresetValues));
}

void Config::setDefaultPresetValues(const float* values) {
    std::memcpy(defaultPresetValues, values, sizeof(defaultPresetValues));
}

// Returns false only when the file is no newer than the last one read or saved and force is not
// set. The lock is released by hand, so each return needs its own unlock.
bool Config::load(bool force) {
    mutex.lock();
    updatePaths();
    if (!filePath.empty() && std::filesystem::exists(filePath)) {
        // Taken before the file is opened: a write that lands during the read gets a later time,
        // and the next load picks it up.
        const int64_t t = modificationTime(filePath);
        if (lastLoadedTime >= t && !force) {
            mutex.unlock();
            return false;
        }
        std::ifstream in(filePath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Parsing without exceptions yields a discarded value for bad text. Such a file, or one
        // that is not an object, leaves the settings below and lastLoadedTime untouched, so the
        // next load tries it again.
        const Json j = Json::parse(text, nullptr, false);
        if (j.is_object()) {
            guiScaleIndex = intOf(j, "gui_scale_index");
            showPerfPanel = intOf(j, "show_perf_panel");
            themeId = intOf(j, "theme_id");
            expandFactory = intOf(j, "expand_factory");
            workspaceDir = stringOf(j, "workspace_dir");
            defaultAuthor = stringOf(j, "default_author");
            defaultVendor = stringOf(j, "default_vendor");
            saveChangesWithoutConfirm = boolOf(j, "save_changes_wo_confirm");
            // The two options exclude each other: when the file has both set, saving without
            // confirmation wins.
            confirmSavingChanges = boolOf(j, "confirm_saving_changes") && !saveChangesWithoutConfirm;
            applyInitToCurrent = intOf(j, "apply_init_to_current", 1);
            convertLegacyOnImport = intOf(j, "convert_legacy_on_import", 1);
            std::srand(static_cast<unsigned>(std::time(nullptr)));

            // A value outside its range falls back to a fixed default, not to the nearest limit: a
            // scale index of 6 becomes 0, not 5.
            if (guiScaleIndex < 0 || guiScaleIndex > 5)
                guiScaleIndex = 0;
            if (showPerfPanel < 0 || showPerfPanel > 1)
                showPerfPanel = 1;
            if (themeId < 0 || themeId > 4)
                themeId = 0;
            if (expandFactory < -1 || expandFactory > 1)
                expandFactory = -1;

            const Json* preset = member(j, "default_preset");
            const Json* name = preset != nullptr ? member(*preset, "name") : nullptr;
            const Json* params = preset != nullptr ? member(*preset, "params") : nullptr;
            std::optional<kit::Bytes> bytes;
            if (name != nullptr && params != nullptr && params->is_string())
                bytes = kit::inflateBytesFromBase64(params->get<std::string>(), kMaxDefaultPresetBytes);
            if (bytes) {
                // Bytes left over after the last whole value are ignored, so 10 bytes give 2
                // values. A short blob replaces only the front of the array, and a long one is cut
                // at kValueCount.
                const std::size_t count = std::min<std::size_t>(bytes->size() / 4, kValueCount);
                for (std::size_t i = 0; i < count; ++i)
                    defaultPresetValues[i] = readLittleInt32(bytes->data() + 4 * i);
                // The name changes only together with at least one value, so it is not put on the
                // previous preset's values.
                if (count > 0)
                    defaultPresetName = cutName(name->is_string() ? name->get<std::string>() : std::string());
            }
            // Values that do not decode leave the previous default preset as it was.

            const Json* ai = member(j, "ai");
            // The conditional makes a temporary copy, which this reference keeps alive to the end
            // of the block. Without an "ai" object the reads below give their missing values:
            // empty texts, 0 for the count and seeds, 50 for the weight.
            const Json& a = ai != nullptr ? *ai : Json::object();
            aiRequest.net = stringOf(a, "net");
            aiRequest.model = stringOf(a, "model");
            aiRequest.corrector = stringOf(a, "corrector");
            aiRequest.presetCount = intOf(a, "presetCount");
            aiRequest.seed0 = std::clamp(intOf(a, "s0"), 0, 255);
            aiRequest.seed1 = std::clamp(intOf(a, "s1"), 0, 255);
            aiRequest.seed2 = std::clamp(intOf(a, "s2"), 0, 255);
            aiRequest.seed3 = std::clamp(intOf(a, "s3"), 0, 255);
            aiRequest.mode = stringOf(a, "mode");
            aiRequest.timbre = stringOf(a, "timbre");
            aiRequest.weight = weightOf(a);
            lastLoadedTime = t;
        }
    } else if (!filePath.empty()) {
        // The save creates the JSON file, so later loads take the branch above. It locks the mutex
        // this thread already holds, which therefore has to be recursive.
        readLegacyFiles();
        save();
    }
    // Filled in after the save above, so a file just created can hold an empty folder until a
    // later save.
    if (workspaceDir.empty())
        workspaceDir = defaultWorkspaceFolder();
    mutex.unlock();
    return true;
}

// Goes through the files in order, a later one overriding an earlier one. Each starts with five
// little-endian integers, the version first, followed by the workspace folder as text. The four
// settings are taken only from version 2, the folder from any version. Called by load with the
// mutex held.
void Config::readLegacyFiles() {
    for (const char* name : {"orvik.cfg", "orvik2.cfg", "orvik3.cfg"}) {
        std::ifstream in(makerFolder + name, std::ios::binary);
        if (!in)
            continue;
        uint8_t head[20] = {};
        in.read(reinterpret_cast<char*>(head), sizeof(head));
        const std::streamsize headRead = in.gcount();
        char text[1024] = {};
        // Reads one byte less than the zeroed buffer holds, so the text stays terminated. After a
        // short head the stream has already failed and the text stays empty.
        in.read(text, 1023);
        if (headRead > 0) {
            legacyVersion = readLittleInt32(head);
            if (legacyVersion == 2) {
                guiScaleIndex = readLittleInt32(head + 4);
                showPerfPanel = readLittleInt32(head + 8);
                if (showPerfPanel < 0 || showPerfPanel > 1)
                    showPerfPanel = 1;
                themeId = readLittleInt32(head + 12);
                if (themeId < 0 || themeId > 4)
                    themeId = 0;
                expandFactory = readLittleInt32(head + 16);
                if (expandFactory < -1 || expandFactory > 1)
                    expandFactory = -1;
            }
        }
        if (text[0] != '\0')
            workspaceDir = text;
    }
}

void Config::save() {
    mutex.lock();
    if (filePath.empty()) {
        mutex.unlock();
        return;
    }
    Json j;
    j["gui_scale_index"] = guiScaleIndex;
    j["show_perf_panel"] = showPerfPanel;
    j["theme_id"] = themeId;
    j["expand_factory"] = expandFactory;
    j["workspace_dir"] = workspaceDir;
    j["default_author"] = defaultAuthor;
    j["default_vendor"] = defaultVendor;
    j["confirm_saving_changes"] = confirmSavingChanges;
    j["save_changes_wo_confirm"] = saveChangesWithoutConfirm;
    j["apply_init_to_current"] = applyInitToCurrent;
    j["convert_legacy_on_import"] = convertLegacyOnImport;

    // Lowest byte first, the order readLittleInt32 expects: 513 is stored as 01 02 00 00.
    uint8_t raw[kValueCount * 4];
    for (int i = 0; i < kValueCount; ++i) {
        const uint32_t v = static_cast<uint32_t>(defaultPresetValues[i]);
        raw[4 * i] = static_cast<uint8_t>(v);
        raw[4 * i + 1] = static_cast<uint8_t>(v >> 8);
        raw[4 * i + 2] = static_cast<uint8_t>(v >> 16);
        raw[4 * i + 3] = static_cast<uint8_t>(v >> 24);
    }
    const auto packed = kit::deflateRaw(std::span<const uint8_t>(raw, sizeof(raw)));
    j["default_preset"]["name"] = cutName(defaultPresetName);
    j["default_preset"]["params"] = packed ? kit::base64Encode(*packed) : std::string();

    // ordered_json keeps its members in a vector, so adding another key to j could leave this
    // reference dangling; other top-level keys belong above.
    Json& ai = j["ai"];
    ai["net"] = aiRequest.net;
    ai["model"] = aiRequest.model;
    ai["corrector"] = aiRequest.corrector;
    ai["presetCount"] = aiRequest.presetCount;
    ai["s0"] = aiRequest.seed0;
    ai["s1"] = aiRequest.seed1;
    ai["s2"] = aiRequest.seed2;
    ai["s3"] = aiRequest.seed3;
    ai["mode"] = aiRequest.mode;
    ai["timbre"] = aiRequest.timbre;
    // The weight goes through its text form and back, so the file gets the value as formatted. One
    // that is not finite is written as 0, where the JSON library would write null.
    const auto weight = kit::parseExactDouble(kit::formatGeneral(aiRequest.weight));
    ai["weight"] = weight && std::isfinite(*weight) ? *weight : 0.0;

    os::createPrivateFolders(makerFolder);
    // The replace handler substitutes invalid UTF-8, such as a name cut inside a character; the
    // default handler would throw and leave the mutex locked.
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // Written beside the file and renamed over it: another instance never reads a
    // half-written settings file, and a crash leaves the previous one.
    if (kit::writeFileAtomic(filePath, std::string_view(text)))
        lastLoadedTime = modificationTime(filePath);
    mutex.unlock();
}

} // namespace orvik
