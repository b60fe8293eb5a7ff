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

namespace orvik::test {

// Everything a reader may change in a bank, as bytes: comparing two snapshots shows
// whether a refused file left the bank alone.
inline std::string bankSnapshot(Bank& bank) {
    std::string s;
    auto addPreset = [&s](Preset& p) {
        s += p.getName();
        s += '|';
        s += p.getLegacyNotes();
        s += '|' + std::to_string(p.getKind()) + '|' + std::to_string(p.getValueCount()) + '|';
        s.append(reinterpret_cast<const char*>(p.values()), sizeof(float) * Bank::kValueCount);
        for (const auto& tag : p.getTags())
            s += tag + ',';
        s += p.getReference();
    };
    for (int r = 0; r < Bank::kPresetCount; ++r) {
        addPreset(*bank.storedPreset(r));
        addPreset(*bank.preset(r));
    }
    for (int t = 0; t < 4; ++t)
        s += std::string(bank.headerText(t)) + '|';
    s += std::to_string(bank.currentIndex());
    for (int i = 0; i < Bank::kValueCount; ++i) {
        const float v = bank.parameterDescriptor(i)->value;
        s.append(reinterpret_cast<const char*>(&v), sizeof(v));
    }
    return s;
}

} // namespace orvik::test
