/*
 * Maps controller slots to targets and keeps the map in a small binary file. The constructor only
 * picks the path and fills in the defaults; reading the file takes a separate call to load. load
 * checks each entry with isValidTarget, which consults the default map, so setDefaultAssignments
 * must come before load or the host adapter's own targets are read as none.
 */
#include "core/MidiLearnTable.h"

#include "core/PathUtils.h"
#include "platform/kit/FileSystem.h"
#include "platform/os/KnownFolders.h"

#include <fstream>
#include <span>

namespace orvik {

MidiLearnTable::MidiLearnTable() {
    for (auto& a : assignments)
        a.store(kNone, std::memory_order_relaxed);
    // Without a usable application-data folder the table is not kept on disk.
    if (const std::string folder = appDataMakerFolder(); !folder.empty())
        path = folder + "midi_learn.tbl";
    resetToDefaults();
}

MidiLearnTable::~MidiLearnTable() = default;

void MidiLearnTable::setLearnTarget(int32_t target, bool force) {
    if (locked && !force)
        return;
    pendingTarget = target;
}

int32_t MidiLearnTable::getAssignment(int slot) const {
    if (slot < 0 || slot >= kSlotCount)
        return kNone;
    return assignments[slot].load(std::memory_order_relaxed);
}

void MidiLearnTable::setAssignment(int slot, int32_t target) {
    if (slot >= 0 && slot < kSlotCount)
        assignments[slot].store(target, std::memory_order_relaxed);
}

void MidiLearnTable::resetToDefaults() {
    for (auto& a : assignments)
        a.store(kNone, std::memory_order_relaxed);
    // setAssignment ignores slots out of range, so the map's keys need no check here.
    for (const auto& [slot, target] : defaultAssignments)
        setAssignment(slot, target);
}

void MidiLearnTable::setDefaultAssignments(const std::map<int32_t, int32_t>& defaults) {
    // The argument may be this table's own map, as getDefaultAssignments returns it; then only the
    // slots are written again.
    if (&defaults != &defaultAssignments)
        defaultAssignments = defaults;
    for (const auto& [slot, target] : defaultAssignments)
        setAssignment(slot, target);
}

void MidiLearnTable::resetAll() {
    learning = false;
    pendingTarget = kNone;
    resetToDefaults();
    save();
}

bool MidiLearnTable::isValidTarget(int32_t target) const {
    if (target == kNone || (target >= 0 && target <= kLastParameter) || target == kNextPreset ||
        target == kPreviousPreset || target == kSelectPreset)
        return true;
    // The map is keyed by slot, so its targets have to be searched one by one.
    for (const auto& entry : defaultAssignments)
        if (entry.second == target)
            return true;
    return false;
}

void MidiLearnTable::save() const {
    if (path.empty())
        return;
    uint8_t bytes[kFileSize];
    for (int i = 0; i < kSlotCount; ++i) {
        const uint32_t v = static_cast<uint32_t>(assignments[i].load(std::memory_order_relaxed));
        // Low byte first whatever the machine's byte order: 724 (0x2D4) is stored as D4 02 00 00,
        // and -1 as four FF bytes.
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<uint8_t>((v >> (8 * b)) & 0xFF);
    }
    os::createPrivateFolders(path.substr(0, path.find_last_of('/')));
    // Other instances read the same file: they see the old table or the new one.
    kit::writeFileAtomic(path, std::span<const uint8_t>(bytes, kFileSize));
}

bool MidiLearnTable::load() {
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // No more than the table's own size is ever taken from a longer file.
    char bytes[kFileSize];
    in.read(bytes, kFileSize);
    const int read = static_cast<int>(in.gcount());
    // A file shorter than the table sets the end and fail bits but not the bad bit, so it is
    // accepted for the bytes that gcount reports: 10 bytes give two entries.
    if (in.bad())
        return false;
    // Slots beyond the end of a short file keep these defaults.
    resetToDefaults();
    for (int i = 0; i < read / 4; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes + 4 * i);
        const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        const int32_t target = static_cast<int32_t>(v);
        assignments[i].store(isValidTarget(target) ? target : kNone, std::memory_order_relaxed);
    }
    learning = false;
    pendingTarget = kNone;
    return true;
}

} // namespace orvik
