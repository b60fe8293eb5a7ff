#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvik {

// A fixed-capacity list of note numbers: the engine's held and sustained notes
// never touch the heap on the audio thread.
class NoteList {
public:
    static constexpr int kCapacity = 257;

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ >= kCapacity; }
    int operator[](int i) const { return notes_[static_cast<size_t>(i)]; }
    // False when full.
    bool push(int note) {
        if (full())
            return false;
        notes_[static_cast<size_t>(count_++)] = note;
        return true;
    }
    // Removes every occurrence, keeping the order of the others.
    void removeAll(int note) {
        int w = 0;
        for (int r = 0; r < count_; ++r)
            if (notes_[static_cast<size_t>(r)] != note)
                notes_[static_cast<size_t>(w++)] = notes_[static_cast<size_t>(r)];
        count_ = w;
    }
    void clear() { count_ = 0; }

private:
    std::array<int32_t, kCapacity> notes_{};
    int count_ = 0;
};

} // namespace orvik
