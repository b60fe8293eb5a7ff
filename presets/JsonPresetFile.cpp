/*
 * Turns presets into JSON text and back. Loading reads the file's text, passes it on with the bare
 * file name, and fills a new Preset over fallback values; writing builds the whole text first and
 * stores it in one call. Parameters are matched by the key the bank gives for their index, not by
 * position, so both directions rely on the same keys. The preset's name is not in the document but
 * comes from the file name, so renaming a file renames its preset.
 */
#include "presets/JsonPresetFile.h"

#include "platform/kit/CkFileAccess.h"
#include "platform/kit/CkJsonArray.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/NumberText.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <cmath>
#include <memory>
#include <vector>

namespace orvik {

namespace {

constexpr const char* kLoadError = "Error loading preset";
constexpr int kMaxTags = 5;
constexpr int kJsonString = 1;

// Not stored: the pitch wheel is where the player left it, and the two global offsets
// belong to the instance rather than to the sound.
bool isStoredParameter(int index) { return index != 720 && index != 723 && index != 724; }

// JSON has no form for infinity or not-a-number, so such a value is written as 0 to keep the
// document readable.
std::string valueText(float v) { return std::isfinite(v) ? kit::formatGeneral(v) : std::string("0"); }

void readParameters(const kit::CkJsonObject& parameters, Bank& bank, const float* fallback, Preset& preset) {
    float* values = preset.values();
    // Every index is set, with the fallback where the key is missing. Parameters that
    // isStoredParameter leaves out on writing are looked up too, so a document that does name them
    // is followed.
    for (int i = 0; i < Bank::kValueCount; ++i) {
        const int at = parameters.IndexOf(bank.parameterKey(i));
        float v = fallback[i];
        if (at >= 0) {
            // Text that gives no number reads as 0, which is in range and is taken. A number
            // outside 0 to 1, or NaN, which fails both comparisons, leaves the fallback: with a
            // fallback of 0.5, 0.25 gives 0.25 but 1.5 gives 0.5.
            const auto parsed = kit::parseLeadingFloat(parameters.StringAt(at));
            const float read = parsed ? *parsed : 0.0f;
            if (read >= 0.0f && read <= 1.0f)
                v = read;
        }
        values[i] = v;
    }
}

std::vector<std::string> readTags(const kit::CkJsonArray& list) {
    std::vector<std::string> tags;
    // Entries that are not strings are skipped without using up one of the five places.
    for (int i = 0; i < list.Size() && static_cast<int>(tags.size()) < kMaxTags; ++i)
        if (list.TypeAt(i) == kJsonString)
            tags.push_back(list.StringAt(i));
    return tags;
}

// Fills a preset from a parsed document, member by member in document order.
void readDocument(const kit::CkJsonObject& doc, Bank& bank, const float* fallback, Preset& preset) {
    // Values the file does not name come from the fallback, even without "parameters".
    for (int i = 0; i < Bank::kValueCount; ++i)
        preset.setValue(i, fallback[i]);
    // For a repeated member the later one wins, and a second "parameters" object also puts the
    // values it does not name back to the fallback.
    for (int m = 0; m < doc.Size(); ++m) {
        const std::string name = doc.NameAt(m);
        if (name == "parameters") {
            if (auto parameters = doc.ObjectAt(m))
                readParameters(*parameters, bank, fallback, preset);
        } else if (name == "tags") {
            if (auto list = doc.ArrayAt(m))
                preset.setTags(readTags(*list));
        } else if (doc.TypeAt(m) == kJsonString) {
            // Only string members get here, so a number or boolean under one of these names is
            // ignored. For "favorite", any text but exactly "yes" clears the mark.
            const std::string text = doc.StringAt(m);
            if (name == "favorite")
                preset.setFavorite(text == "yes" ? 1 : 0);
            else if (name == "author")
                preset.setAuthor(text);
            else if (name == "vendor")
                preset.setVendor(text);
            else if (name == "bank")
                preset.setBank(text);
            else if (name == "notes")
                preset.setNotes(text);
            else if (name == "icon")
                preset.setIcon(text);
        }
    }
}

bool writeDocument(const std::string& path, const Preset& preset, Bank& bank, bool withFavorite) {
    return kit::CkFileAccess().WriteEntireTextFile(path, jsonPresetText(preset, bank, withFavorite), "utf-8",
                                                   false);
}

} // namespace

Preset* parseJsonPresetText(std::string_view text, std::string_view name, Bank& bank, std::string& errorText,
                            const float* fallback) {
    kit::CkJsonObject doc;
    doc.put_Utf8(true);
    if (!doc.Load(text)) {
        // Appended rather than assigned, so a caller can gather the messages of several loads in
        // one string.
        errorText += kLoadError;
        return nullptr;
    }
    // Held by a unique_ptr while it is filled, so an exception cannot leak it; release then passes
    // ownership to the caller, who must delete it.
    auto preset = std::make_unique<Preset>();
    preset->setName(utf8Prefix(name, Preset::kNameLength));
    // A given fallback must hold Bank::kValueCount floats. Without one the bank's current values
    // fill the gaps, among them the three parameters that jsonPresetText never writes.
    readDocument(doc, bank, fallback != nullptr ? fallback : bank.getCurrentValues(), *preset);
    return preset.release();
}

Preset* loadJsonPresetFile(const std::string& path, Bank& bank, std::string& errorText, const float* fallback) {
    const auto text = kit::readTextFile(path, kMaxJsonPresetFileSize);
    // A file that yields no text gives the same error and null result as text that does not parse.
    if (!text) {
        errorText += kLoadError;
        return nullptr;
    }
    return parseJsonPresetText(*text, kit::CkFileAccess().GetFileNameWithoutExtension(path), bank, errorText,
                               fallback);
}

std::string jsonPresetText(const Preset& preset, Bank& bank, bool withFavorite) {
    kit::CkJsonObject doc;
    doc.put_Utf8(true);
    doc.AppendString("author", preset.getAuthor());
    doc.AppendString("vendor", preset.getVendor());
    doc.AppendString("bank", preset.getBank());
    doc.AppendString("notes", preset.getNotes());
    doc.AppendString("icon", preset.getIcon());
    if (withFavorite)
        doc.AppendString("favorite", preset.isFavorite() != 0 ? "yes" : "no");
    // All tags are written here, but readTags keeps only the first five when the text is loaded.
    if (auto tags = doc.AppendArray("tags"))
        for (const std::string& tag : preset.getTags())
            tags->AddStringAt(-1, tag);
    if (auto parameters = doc.AppendObject("parameters")) {
        const float* values = preset.values();
        for (int i = 0; i < Bank::kValueCount; ++i)
            if (isStoredParameter(i))
                parameters->AddNumberAt(-1, bank.parameterKey(i), valueText(values[i]));
    }
    doc.put_EmitCompact(false);
    return doc.Emit();
}

bool writeJsonPresetFile(const std::string& path, const Preset& preset, Bank& bank) {
    // Without the favorite member, loading the file never calls setFavorite. exportLegacyCopies
    // takes false from here as its signal to roll back, so a failed write must reach the caller.
    return writeDocument(path, preset, bank, false);
}

bool writeJsonPresetFileWithFavorite(const std::string& path, const Preset& preset, Bank& bank) {
    return writeDocument(path, preset, bank, true);
}

} // namespace orvik
