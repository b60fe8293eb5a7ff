#pragma once

#include "core/DataHolder.h"

namespace orvik {

class MicrotuningState;

// Reads Scala scale files (".scl") into a microtuning state. Scala files are never
// written; chosen files can be opened or copied into the user's scale folder.
class ScalaDataHolder : public DataHolder {
public:
    static constexpr uint64_t kMaxStepCount = 65536; // MicrotuningState::kMaxSteps

    explicit ScalaDataHolder(MicrotuningState* state);
    ~ScalaDataHolder() override;

    const FileExtension& openFileType() const override { return scalaType; }
    const FileExtension& saveFileType() const override { return scalaType; }
    // Fills the state's steps; false (state unchanged) for a step count above
    // 65536 or a pitch that is not a finite number (a ratio of non-positive numbers).
    bool parse(const uint8_t* bytes, std::size_t length, int index, int count,
               const std::string& path) override;
    std::vector<uint8_t> serialize(const std::string& path) override;
    std::string importFolder() const override { return folder; }
    int capabilities() const override { return kCanOpen | kCanImport; }

private:
    MicrotuningState* state;
    FileExtension scalaType;
    std::string folder;
};

} // namespace orvik
