#pragma once

#include "editor/ControlTestSupport.h"

#include "core/PluginBase.h"
#include "editor/Section.h"
#include "panels/PanelFactory.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "presets/Chunk.h"

#include <gtest/gtest.h>

namespace orvik::test {

// The editor as the host adapters build it: every slot gets its panel.
class PanelEditor : public TestEditor {
public:
    using TestEditor::TestEditor;
    Section* newSection(EffectBase* sectionEffect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                        vstgui::CFrame* target, vstgui::CBitmap* background) override {
        if (Section* panel = createPanel(*this, sectionEffect, slot, baseTag, rect, target, background))
            return panel;
        return TestEditor::newSection(sectionEffect, slot, baseTag, rect, target, background);
    }
    bool rebuildViews(vstgui::CFrame* target) override {
        Chunk* chunk = getChunk();
        return buildViews(target, chunk->isPerfPanelShown() != 0, chunk->themeId(), chunk->getGuiScale());
    }
};

// The whole editor built into an offscreen frame at a theme and scale, with the panels the
// host adapters make. Tests reach a panel by its slot and drive it through the frame:
// clicks land where a user's would, at the window's pixel positions.
class PanelFixture : public EditorFixture {
protected:
    PanelFixture() {
        panels = new PanelEditor(core.get());
        panels->setEffect(new Impl(core.get(), panels));
        // The window is open, as a host shows it: the core tells the editor about host changes.
        bool rebuild = false;
        core->applyUIMessage(PluginBase::FromUI{FromUIMessage::EditorAttached, 0, 1.0}, rebuild);
    }
    ~PanelFixture() override {
        if (frame) {
            panels->init(frame);
            panels->frame = nullptr;
            frame->forget();
        }
        delete panels;
    }

    // Builds (or rebuilds) the editor; the frame takes the editor's size.
    void build(int32_t theme = 0, int32_t scale = 1, bool performancePanel = false) {
        if (frame) {
            panels->init(frame);
            panels->frame = nullptr;
            frame->forget();
        }
        Chunk* chunk = core->getChunk();
        chunk->setThemeId(theme);
        chunk->setGuiScale(static_cast<uint8_t>(scale));
        chunk->setPerfPanelShown(performancePanel ? 1 : 0);
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 100, 100), &host);
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        panels->frame = frame;
        ASSERT_TRUE(panels->rebuildViews(frame));
    }

    Section* section(int32_t slot) { return panels->getSection(slot); }
    template <class Panel>
    Panel* panel(int32_t slot) {
        return dynamic_cast<Panel*>(panels->getSection(slot));
    }
    float zoom() { return panels->getZoom(); }
    // The core's value once the editor's messages reached the processing side.
    float parameter(int32_t index) {
        applyToCore();
        return core->getParameterValues()[index];
    }
    // The host sets a parameter; the editor's controls follow at its next idle tick.
    void hostSets(int32_t index, float value) {
        core->setParameter(index, value, true, false);
        panels->onIdle();
    }

    vstgui::OffscreenPlatformFrame* target() { return vstgui::getOffscreenPlatformFrame(frame); }
    void render() { target()->render(true); }
    vstgui::CMouseEventResult down(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseDown(vstgui::CPoint(x, y), buttons);
    }
    vstgui::CMouseEventResult move(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseMoved(vstgui::CPoint(x, y), buttons);
    }
    vstgui::CMouseEventResult up(double x, double y, int32_t buttons = vstgui::kLButton) {
        return frame->platformOnMouseUp(vstgui::CPoint(x, y), buttons);
    }
    void click(double x, double y, int32_t buttons = vstgui::kLButton) {
        down(x, y, buttons);
        up(x, y, buttons);
    }

    PanelEditor* panels = nullptr;
    vstgui::CFrame* frame = nullptr;
    vstgui::VSTGUIEditorInterface host;
};

} // namespace orvik::test
