#pragma once

#include "EditorTestSupport.h"

#include "editor/IXyPad.h"
#include "platform/gui/CControl.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

// A section that remembers which controls told it about a change, in order, and an XY
// pad's two values at the moment it reported.
class RecordingSection : public Section {
public:
    using Section::Section;
    void valueChanged(vstgui::CControl* control) override {
        changes.push_back(control);
        if (auto* pad = dynamic_cast<IXyPad*>(control))
            padValues.push_back({pad->getXValue(), pad->getYValue()});
    }
    std::vector<vstgui::CControl*> changes;
    std::vector<std::pair<float, float>> padValues;
};

// The editor at a theme and scale with its skins preloaded, an offscreen frame of a given
// size and one section covering it, made the way the editor build makes them.
class ControlFixture : public EditorFixture {
protected:
    ~ControlFixture() override {
        editor->frame = nullptr;
        if (frame)
            frame->forget();
    }

    void setUpEditor(int32_t theme, int32_t scale, vstgui::CCoord width = 400, vstgui::CCoord height = 200,
                     int32_t sectionBackground = -1) {
        if (frame)
            frame->forget();
        core->getChunk()->setThemeId(theme);
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        editor->setZoom(static_cast<float>((scale - 1) * 0.5 + 1.0));
        editor->releaseBitmaps();
        editor->preloadBitmaps(theme, scale);
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, width, height), &host);
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        editor->frame = frame;
        section = new RecordingSection(impl, 7, -1, vstgui::CRect(0, 0, width, height), frame,
                                       sectionBackground >= 0 ? editor->getBitmap(sectionBackground) : nullptr);
        frame->addView(section);
        editor->placeSection(7, section);
    }

    float zoom() { return editor->getZoom(); }
    vstgui::OffscreenPlatformFrame* target() { return vstgui::getOffscreenPlatformFrame(frame); }
    void render() { target()->render(true); }
    vstgui::CColor pixel(int x, int y) { return target()->getPixel(x, y); }

    vstgui::CMouseEventResult down(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseDown(vstgui::CPoint(x, y), buttons);
    }
    vstgui::CMouseEventResult move(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseMoved(vstgui::CPoint(x, y), buttons);
    }
    vstgui::CMouseEventResult up(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseUp(vstgui::CPoint(x, y), buttons);
    }

    // The notes sent to the core, as "+note" for a note-on and "-note" for a note-off.
    std::vector<std::string> takeNotes() {
        std::vector<std::string> notes;
        for (const auto& m : takeToCore())
            if (m.kind == FromUIMessage::NoteEvent)
                notes.push_back((m.value > 0 ? "+" : "-") + std::to_string(m.index));
        return notes;
    }

    // With ORVIK_RENDER_DIR set, the frame's picture goes there for a look.
    void keepRender(const std::string& name) {
        if (const char* dir = std::getenv("ORVIK_RENDER_DIR")) {
            render();
            target()->writePNG(std::string(dir) + "/" + name + ".png");
        }
    }

    vstgui::VSTGUIEditorInterface host;
    vstgui::CFrame* frame = nullptr;
    RecordingSection* section = nullptr;
};

inline bool near(const vstgui::CColor& a, const vstgui::CColor& b, int tolerance = 2) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

inline std::string str(const vstgui::CColor& c) {
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha) + ")";
}

} // namespace orvik::test
