#pragma once

namespace orvik::kit {

// Process-wide settings of the kit. Text is always UTF-8 in this kit, so the default is
// kept only for callers that state it; FinalizeThreadPool waits for the kit's background
// work, of which there is none yet.
class CkGlobal {
public:
    void put_DefaultUtf8(bool utf8) { defaultUtf8_ = utf8; }
    bool get_DefaultUtf8() const { return defaultUtf8_; }
    bool FinalizeThreadPool() { return true; }

private:
    bool defaultUtf8_ = true;
};

} // namespace orvik::kit
