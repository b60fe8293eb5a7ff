#pragma once

#include <memory>

namespace orvik {

class Bank;

// A working bank for reading and converting files beside the instance's own: it takes the
// instance bank's parameter records (key names and list rules, so what it reads and
// writes names every parameter as the instance does), its slots hold the init sound named
// "init", "init2" ... "init128", and its fill values are the instance's current values.
std::unique_ptr<Bank> makeScratchBank(Bank& instance);

} // namespace orvik
