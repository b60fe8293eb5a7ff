#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

// The decoded compiled-in pictures of the process, shared by every bitmap of the same
// picture in every editor, so a picture is decoded once however many editors show it and
// however often they open. A picture is known by its bytes (where they lie, how many, and
// their checksum), so a resource whose bytes change (a theme file read again) is decoded
// anew. Pictures that no bitmap holds any more are kept while
// they fit the budget, the least recently used going first, so closing and opening an
// editor, or going back to a theme, decodes nothing again. Decoded pictures are never
// drawn into. Any thread (one lock); the editors call it from their UI threads.
class DecodedPictures {
public:
    // Room for pictures no bitmap holds: a whole theme at 200 % needs about 80 MB.
    static constexpr std::size_t kDefaultBudgetBytes = 96u * 1024u * 1024u;

    // The decoded picture of PNG bytes, with a new reference for the caller; decodes them
    // on first use. Null when the bytes do not decode.
    static cairo_surface_t* acquire(const unsigned char* data, std::size_t size);
    // Lets pictures nobody holds go until they fit the budget; 0 lets them all go.
    static void setBudget(std::size_t bytes);
    // Bytes of the pictures kept now, held or not (for tests and measurements).
    static std::size_t keptBytes();
    // Decodes done in the process so far.
    static uint64_t decodeCount();
};

} // namespace vstgui
