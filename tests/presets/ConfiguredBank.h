#pragma once

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace orvik::test {

// A bank with the real parameter registry and its init presets, as the core sets it up.
inline std::unique_ptr<Bank> makeConfiguredBank() {
    auto bank = std::make_unique<Bank>();
    buildParameterRegistry(*bank);
    bank->initPresets();
    return bank;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orvik::test
