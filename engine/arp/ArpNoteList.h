#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvik {

// One note of the arpeggiator's lists: a held key, a pattern entry or a sounding note.
struct ArpNote {
    enum State : int32_t { kNew = 0, kPlaying = 1, kEnded = 2 };

    int32_t note = 0;
    int32_t velocity = 0;
    int32_t offset = 0;    // sample of the block where it was played
    int32_t remaining = 0; // samples left to sound
    int32_t state = kNew;
    int32_t silent = 0;    // plays without note events (a rest step)
};

// A fixed-capacity list of notes in order, so the block never touches the heap.
template <int Capacity>
class ArpNoteList {
public:
    static constexpr int kCapacity = Capacity;

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    ArpNote& operator[](int i) { return notes_[static_cast<size_t>(i)]; }
    const ArpNote& operator[](int i) const { return notes_[static_cast<size_t>(i)]; }
    const ArpNote& back() const { return notes_[static_cast<size_t>(count_ - 1)]; }
    void clear() { count_ = 0; }
    // False (and nothing added) when full.
    bool push(const ArpNote& n) {
        if (count_ >= Capacity)
            return false;
        notes_[static_cast<size_t>(count_++)] = n;
        return true;
    }
    // Index of the first record of the note, -1 when none.
    int find(int note) const {
        for (int i = 0; i < count_; ++i)
            if (notes_[static_cast<size_t>(i)].note == note)
                return i;
        return -1;
    }
    // Removes every record of the note, keeping the order of the others.
    void removeAll(int note) {
        removeIf([note](const ArpNote& n) { return n.note == note; });
    }
    template <class Pred>
    void removeIf(Pred&& pred) {
        int w = 0;
        for (int r = 0; r < count_; ++r)
            if (!pred(notes_[static_cast<size_t>(r)]))
                notes_[static_cast<size_t>(w++)] = notes_[static_cast<size_t>(r)];
        count_ = w;
    }
    template <int Other>
    void assign(const ArpNoteList<Other>& from) {
        count_ = 0;
        for (int i = 0; i < from.size() && count_ < Capacity; ++i)
            notes_[static_cast<size_t>(count_++)] = from[i];
    }

private:
    std::array<ArpNote, static_cast<size_t>(Capacity)> notes_{};
    int count_ = 0;
};

} // namespace orvik
