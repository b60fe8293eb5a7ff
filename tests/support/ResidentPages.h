#pragma once

#include <cstddef>

namespace orvik::test {

// How many pages of [address, address + bytes) hold physical memory (a page that
// was only read may count too). -1 when the system cannot tell.
int residentPages(const void* address, std::size_t bytes);

} // namespace orvik::test

namespace orvik::test {

// The process's resident anonymous memory in kilobytes (pages that were only read
// are not counted); -1 when the system cannot tell.
long residentAnonymousKilobytes();

} // namespace orvik::test
