#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvik::os {

// Milliseconds since the process first asked, from the monotonic clock: wall time that
// never jumps, unlike CPU time or the calendar clock.
std::int64_t processClockMs();

// Keeps the pages of a block in memory (tables the audio thread reads). A failure, e.g.
// from the user's locked-memory limit, is ignored: the tables work without it.
void lockMemory(const void* address, std::size_t size);
void unlockMemory(const void* address, std::size_t size);

// A block that reads as zero and takes physical memory only as its pages are first
// written, so that the far parts of long buffers cost nothing until they are used.
// Page-aligned; null when the system refuses. Free it with the size it was asked for.
void* allocateZeroedMemory(std::size_t size);
void freeZeroedMemory(void* address, std::size_t size);

// The machine's stable identifier: /etc/machine-id, else /var/lib/dbus/machine-id, with
// surrounding white space removed; the empty text when neither can be read.
std::string machineId();

// The login name of the effective user from the password database, else $USER, else empty.
std::string userName();

} // namespace orvik::os
