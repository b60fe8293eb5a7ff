/*
 * Turns an instance's live state into the text blob a host stores, and applies such a blob again.
 * getState() first pulls the records into the bank's current working copy, then builds a JSON
 * document, compresses it and puts the text into a buffer that later calls reuse. setState()
 * reverses this through applyDocument() and hands data that does not decode to the older reader.
 * Both hold one lock for the whole call. The bank must be wired before either can handle a JSON
 * state; the other wired objects may be null, and their parts are then skipped or written empty.
 */
#include "presets/Chunk.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/MicrotuningState.h"
#include "core/PathUtils.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkJsonArray.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/Codec.h"
#include "platform/kit/NumberText.h"
#include "presets/Bank.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace orvik {

namespace {

// Six significant digits, "%g" style; a value that is not finite is written as 0.
std::string numberText(float v) {
    return std::isfinite(v) ? kit::formatGeneral(v) : std::string("0");
}

// A stored number's text read back; text that does not parse reads as 0.
float numberOf(const kit::CkJsonObject& doc, const std::string& path) {
    // Takes the number at the start of the text, so trailing characters do not make it fail.
    const auto v = kit::parseLeadingFloat(doc.StringOf(path));
    return v ? *v : 0.0f;
}

// Holds the mutex until the scope ends, so the many early returns in getState() and setState()
// cannot leave it locked.
class ScopedLock {
public:
    explicit ScopedLock(Mutex& m) : mutex(m) { mutex.lock(); }
    ~ScopedLock() { mutex.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& mutex;
};

} // namespace

ChunkBuffer::~ChunkBuffer() = default;

bool ChunkBuffer::allocate(std::size_t size) {
    // The new array is obtained before the old one is released, so a failed request leaves the old
    // contents in place. After success, pointers handed out earlier are dangling.
    uint8_t* fresh = new (std::nothrow) uint8_t[size];
    if (fresh == nullptr)
        return false;
    bytes.reset(fresh);
    return true;
}

// Each new instance starts with its own UUID; applyDocument() replaces it when the state carries
// one.
Chunk::Chunk() : pluginUuid(kit::CkCrypt2().GenerateUuid()) {}

Chunk::~Chunk() {
    // Waits for a state call still running on another thread.
    lock.lock();
    lock.unlock();
}

int Chunk::getGuiScale() const { return guiScale; }

int Chunk::setGuiScale(uint8_t scale) {
    guiScale = scale;
    return guiScale;
}

int Chunk::themeId() const { return theme; }
void Chunk::setThemeId(int value) { theme = value; }
void Chunk::setSelectedBank(const std::string& name) { selectedBank = name; }
std::string Chunk::getSelectedBank() const { return selectedBank; }
void Chunk::setPerfPanelShown(int shown) { perfPanelShown = shown; }
int Chunk::isPerfPanelShown() const { return perfPanelShown; }
void Chunk::setFactoryExpanded(int state) { factoryExpanded = state; }
int Chunk::getFactoryExpanded() const { return factoryExpanded; }

// "Studio Host 9" becomes "studio"; a name that is empty or all blanks gives an empty string. The
// letters are lowered by hand for A to Z, so the result does not depend on the locale and UTF-8
// bytes stay intact.
void Chunk::setHostName(const std::string& productName) {
    static const char* const kBlank = " \t\n\v\f\r";
    const std::size_t start = productName.find_first_not_of(kBlank);
    std::string word;
    if (start != std::string::npos) {
        const std::size_t end = productName.find_first_of(kBlank, start);
        word = productName.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    for (char& c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    hostName = word;
}

void Chunk::setBank(Bank* value) { bank = value; }
void Chunk::setMicrotuning(MicrotuningState* tuning) { microtuning = tuning; }

// A null pointer is kept too and leaves the three editor settings as they are. Values out of range
// are replaced while copying: a theme of 7 becomes 0 and a scale of 0 becomes 1.
void Chunk::setConfig(Config* settings) {
    config = settings;
    if (config == nullptr)
        return;
    config->load(false);
    theme = validTheme(config->themeId);
    perfPanelShown = config->showPerfPanel != 0 ? 1 : 0;
    guiScale = validGuiScale(config->guiScaleIndex);
}

void Chunk::setMetadataStorage(MetadataStorage* value) { storage = value; }
void Chunk::setPresetManagerModel(PresetManagerModel* value) { model = value; }

int Chunk::getState(const uint8_t** out) {
    ScopedLock guard(lock);
    if (bank == nullptr)
        return 0;
    // The working copy may lag behind the records, so it is refreshed before either layout is
    // written from it.
    bank->storeCurrent();
    if (writeLegacy != 0)
        return writeLegacyState(out);

    kit::CkJsonObject doc;
    doc.put_Utf8(true);
    const Preset* current = bank->preset(-1);
    const float* values = current->values();
    for (int i = 0; i < Bank::kValueCount; ++i) {
        // The "i" in the path is a placeholder that put_I() fills: with put_I(3) the path
        // addresses preset.params[3]. Forgetting the call would write each value to the same
        // element.
        doc.put_I(i);
        doc.UpdateNumber("preset.params[i]", numberText(values[i]));
    }
    if (controllerValues != nullptr) {
        for (int i = 0; i < controllerCount; ++i) {
            doc.put_I(i);
            doc.UpdateNumber("ctrl.params[i]", numberText(controllerValues[i]));
        }
    }
    doc.UpdateInt("preset.current", currentPresetIndex);
    doc.UpdateString("plug_uuid", pluginUuid);
    putSettings(doc);
    doc.UpdateString("uuid", storage != nullptr ? storage->getWorkspaceUuid() : std::string());
    // The object is added even when the preset has no reference. It then has no "id", which
    // restoreReference() turns into database id -1.
    if (auto reference = doc.AppendObject("preset_path_obj"); reference && !current->getReference().empty())
        reference->Load(current->getReference());
    doc.UpdateInt("factory_expanded", factoryExpanded);

    // This is the same working copy as current, since preset(-1) also resolves to the bank's
    // current index.
    const Preset* meta = bank->preset(bank->currentIndex());
    doc.UpdateString("preset_meta.name", meta->getName());
    doc.UpdateString("preset_meta.author", meta->getAuthor());
    doc.UpdateString("preset_meta.vendor", meta->getVendor());
    doc.UpdateString("preset_meta.bank", meta->getBank());
    doc.UpdateString("preset_meta.notes", meta->getNotes());
    doc.UpdateString("preset_meta.icon", meta->getIcon());
    const auto& tags = meta->getTags();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        doc.put_I(static_cast<int>(i));
        doc.UpdateString("preset_meta.tags[i]", tags[i]);
    }
    if (auto browser = doc.AppendObject("preset_manager"); browser && model != nullptr)
        model->saveBrowserState(*browser);

    doc.put_EmitCompact(true);
    // Failing here returns before the buffer is touched, so the last blob stays readable.
    const auto text = kit::deflateToBase64(doc.Emit());
    if (!text)
        return 0;
    const std::size_t length = text->size();
    // One byte goes to the closing NUL and 256 are spare, so small growth needs no new array: a
    // text of 1000 characters allocates 1257 bytes, enough for later texts of up to 1256. The
    // capacity is raised after the allocation succeeded, so it matches the real array.
    if (bufferCapacity < length + 1) {
        if (!buffer.allocate(length + 257))
            return 0;
        bufferCapacity = length + 257;
    }
    std::memcpy(buffer.data(), text->data(), length);
    buffer.data()[length] = 0;
    if (out != nullptr)
        *out = buffer.data();
    return static_cast<int>(length + 1);
}

bool Chunk::setState(const uint8_t* data, int length) {
    ScopedLock guard(lock);
    if (data == nullptr || length <= 0)
        return false;
    std::string_view bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    // The size test comes first, so short data is left whole. The prefix is removed from this view
    // alone; the older reader below still gets the data with its header.
    if (bytes.size() > 60 && (bytes.substr(0, 4) == "VstW" || bytes.substr(0, 4) == "WtsV"))
        bytes.remove_prefix(48);
    // The Base64 text ends at its closing NUL (or at the end of the data).
    const std::size_t end = bytes.find('\0');
    const std::string_view base64 = bytes.substr(0, end);

    std::optional<std::string> text;
    bool tooLarge = false;
    // With legacyOnly set the text stays unset, which sends the data straight to the older reader.
    if (legacyOnly == 0)
        text = kit::inflateFromBase64(base64, kMaxStateTextBytes, &tooLarge);
    if (tooLarge)
        return false; // a blob, but larger than any instance writes: refused, nothing changed
    kit::CkJsonObject doc;
    // The tests run left to right: data that did not inflate, inflated to nothing or is not JSON
    // all count as the older layout.
    if (!text || text->empty() || !doc.Load(*text)) {
        // The older state is loaded even when its presets cannot be saved into the
        // library (the instance then keeps writing the older layout): the caller must
        // still hand the new values to the engine.
        const bool exported = importLegacyState(data, length);
        return exported || legacyStateRead;
    }
    return applyDocument(doc);
}

// Applies the document section by section. Without a bank it returns before anything changes.
// Values go into the working copy first and reach the records through recallCurrent(), while most
// absent sections leave their part of the instance alone.
bool Chunk::applyDocument(kit::CkJsonObject& doc) {
    if (bank == nullptr)
        return false;

    if (doc.HasMember("preset")) {
        const int current = doc.IntOf("preset.current");
        // An index outside 0..127 becomes 0, so 128 selects 0.
        currentPresetIndex = (current < 0 || current > 127) ? 0 : current;
        const int n = doc.SizeOfArray("preset.params");
        if (n > 0) {
            float* values = bank->preset(-1)->values();
            // A shorter array leaves the rest of the copy as it was, and surplus entries are
            // ignored.
            const int count = std::min(n, Bank::kValueCount);
            for (int i = 0; i < count; ++i) {
                doc.put_I(i);
                values[i] = numberOf(doc, "preset.params[i]");
            }
            bank->recallCurrent();
        }
    }
    if (controllerValues != nullptr && doc.HasMember("ctrl")) {
        // The count given to setControllerValues() bounds the writes, because the array belongs to
        // the caller.
        const int n = std::min(doc.SizeOfArray("ctrl.params"), controllerCount);
        for (int i = 0; i < n; ++i) {
            doc.put_I(i);
            controllerValues[i] = numberOf(doc, "ctrl.params[i]");
        }
    }
    if (doc.HasMember("plug_uuid"))
        pluginUuid = doc.StringOf("plug_uuid");
    takeSettings(doc);
    // Read here because takeSettings() leaves it out; in this layout a missing member means the
    // panel is shown.
    perfPanelShown = doc.HasMember("perf_panel_show") ? doc.IntOf("perf_panel_show") : 1;

    // Database ids and the browser state mean something only in the workspace
    // they were written from.
    const std::string workspace = storage != nullptr ? storage->getWorkspaceUuid() : std::string();
    const bool sameWorkspace = doc.StringOf("uuid") == workspace;

    // Both members lead to the same working copy. "preset_path_obj" is handled later, so it wins
    // when a state carries both.
    if (sameWorkspace)
        if (auto reference = doc.ObjectOf("preset_path"))
            restoreReference(*reference, true);
    if (doc.HasMember("factory_expanded")) {
        const int expanded = doc.IntOf("factory_expanded");
        // Anything other than 0 or 1 is stored as -1.
        factoryExpanded = (expanded == 0 || expanded == 1) ? expanded : -1;
    }
    if (sameWorkspace)
        if (auto reference = doc.ObjectOf("preset_path_obj"))
            restoreReference(*reference, false);

    // Each field is replaced when its member has type 1, the one read as text here; a missing
    // member or one of another type leaves the field unchanged.
    if (auto meta = doc.ObjectOf("preset_meta")) {
        Preset* target = bank->preset(bank->currentIndex());
        if (meta->TypeOf("name") == 1)
            target->setName(meta->StringOf("name"));
        if (meta->TypeOf("author") == 1)
            target->setAuthor(meta->StringOf("author"));
        if (meta->TypeOf("vendor") == 1)
            target->setVendor(meta->StringOf("vendor"));
        if (meta->TypeOf("bank") == 1)
            target->setBank(meta->StringOf("bank"));
        if (meta->TypeOf("notes") == 1)
            target->setNotes(meta->StringOf("notes"));
        if (meta->TypeOf("icon") == 1)
            target->setIcon(meta->StringOf("icon"));
        if (auto list = meta->ArrayOf("tags")) {
            std::vector<std::string> tags;
            // The limit counts accepted tags, not entries: with seven texts the first five are
            // kept, and an entry of another type is passed over without using up a place.
            for (int i = 0; i < list->Size() && tags.size() < 5; ++i)
                if (list->TypeAt(i) == 1)
                    tags.push_back(list->StringAt(i));
            target->setTags(tags);
        }
    }

    // An instance whose workspace could not be opened has no uuid: its empty one names
    // no workspace, so no browser state is taken into it.
    if (sameWorkspace && !workspace.empty() && model != nullptr)
        if (auto browser = doc.ObjectOf("preset_manager"))
            model->loadBrowserState(*browser);
    return true;
}

void Chunk::putSettings(kit::CkJsonObject& doc) const {
    doc.UpdateString("selected_bank", selectedBank);
    doc.UpdateInt("gui_scale", guiScale);
    doc.UpdateInt("perf_panel_show", perfPanelShown);
    doc.UpdateInt("theme_id", theme);
    doc.UpdateString("version", std::string(pluginVersion) + "-" + buildNumber);
    // The member is written even without a microtuning object, as an empty text.
    doc.UpdateString("scala", microtuning != nullptr ? microtuning->toJson() : std::string());
}

void Chunk::takeSettings(const kit::CkJsonObject& doc) {
    if (doc.HasMember("selected_bank"))
        selectedBank = doc.StringOf("selected_bank");
    // These two are read without asking whether the member exists, and go through the range rules:
    // a scale of 4 becomes 1, a theme of 5 becomes 0.
    guiScale = validGuiScale(doc.IntOf("gui_scale"));
    theme = validTheme(doc.IntOf("theme_id"));
    if (microtuning != nullptr && doc.HasMember("scala"))
        microtuning->fromJson(doc.StringOf("scala"));
}

// Stores the reference on the current working copy, then looks up its database row to rebuild the
// file path. Each early return keeps what was set so far, so a preset can end up with a reference
// and an id but its former path.
void Chunk::restoreReference(kit::CkJsonObject& reference, bool fromCurrentPreset) {
    if (!fromCurrentPreset && config != nullptr)
        config->load(false);
    Preset* target = fromCurrentPreset ? bank->currentPreset() : bank->preset(bank->currentIndex());
    reference.put_EmitCompact(true);
    // The whole object is kept as text, so getState() can load it back into "preset_path_obj",
    // including members not read here.
    target->setReference(reference.Emit());
    if (!reference.HasMember("id")) {
        target->setDatabaseId(-1);
        return;
    }
    const int id = reference.IntOf("id");
    target->setDatabaseId(id);
    if (id == -1 || storage == nullptr)
        return;
    PresetReference row;
    // An id the storage cannot find leaves the path untouched.
    if (storage->getPreset(id, row).isError())
        return;
    // Rows hold paths relative to a root: the factory folder for factory presets, the configured
    // workspace folder for the others.
    const std::string root =
        row.factory ? getFactoryPresetsFolder() : (config != nullptr ? config->workspaceDir : std::string());
    target->setPath(normalizePath(root + "/" + row.relPath + "/" + row.filename));
}

// Refreshes the buffer without handing it out; the text is then fetched with getStateBuffer(), and
// the return value is its length with the NUL.
int Chunk::updateState() { return getState(nullptr); }

// Null until a state has been written. The next getState() may overwrite or replace the array, so
// the pointer should not be kept across it.
const uint8_t* Chunk::getStateBuffer() const { return buffer.data(); }

// The array is borrowed: it must hold count floats and outlive its use by getState() and
// setState(). A null pointer or a negative count gives 0, so their loops do nothing.
void Chunk::setControllerValues(float* values, int count) {
    controllerValues = values;
    controllerCount = values != nullptr ? std::max(count, 0) : 0;
}

float* Chunk::getControllerValues(int* count) const {
    if (count != nullptr)
        *count = controllerCount;
    return controllerValues;
}

std::string Chunk::pluginInstanceUuid() const { return pluginUuid; }

} // namespace orvik
