#pragma once

#include "core/PluginBase.h"
#include "core/events/IEvent.h"
#include "core/events/IEventProcessor.h"
#include "editor/EditorBase.h"
#include "editor/EffectBaseImpl.h"
#include "editor/Section.h"
#include "platform/gui/CFrame.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvik::test {

using Impl = EffectBaseImpl<PluginBase, EditorBase>;

// An editor without a host: the frame is whatever the test hands it.
class TestEditor : public EditorBase {
public:
    using EditorBase::EditorBase;
    bool isOpen() override { return frame != nullptr; }
    vstgui::CFrame* getFrame() const override { return frame; }
    // The editor build fills the section table; tests put sections in by hand.
    void placeSection(int32_t slot, Section* section) { sections[slot] = section; }
    bool getHistoryFlag() const { return historyFlag; }

    vstgui::CFrame* frame = nullptr;
};

// Keeps the events of chosen ids that reach the bus.
class EventRecorder : public IEventProcessor {
public:
    EventRecorder(IEventBus* bus, std::vector<int> ids, std::function<void(IEvent*)> onEvent = nullptr)
        : bus_(bus), onEvent_(std::move(onEvent)) {
        for (int id : ids)
            bus_->subscribe(id, this);
    }
    ~EventRecorder() override { bus_->unsubscribeAll(this); }
    int process(IEvent* event) override {
        types.push_back(event->getType());
        if (onEvent_)
            onEvent_(event);
        return 0;
    }
    std::vector<int> types;

private:
    IEventBus* bus_;
    std::function<void(IEvent*)> onEvent_;
};

// A core after the host's initialisation, an editor on it and the editor's EffectBase,
// with the settings folders pointed at temporary ones.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() {
        core = std::make_unique<PluginBase>();
        core->init();
        editor = std::make_unique<TestEditor>(core.get());
        impl = new Impl(core.get(), editor.get());
        editor->setEffect(impl);
    }
    ~EditorFixture() override {
        editor.reset();
        core.reset();
    }

    std::vector<PluginBase::FromUI> takeToCore() {
        std::vector<PluginBase::FromUI> out;
        PluginBase::FromUI m;
        while (core->getFromUIQueue().tryTake(m))
            out.push_back(m);
        return out;
    }
    std::vector<PluginBase::ToUI> takeToEditor() {
        std::vector<PluginBase::ToUI> out;
        PluginBase::ToUI m;
        while (core->getToUIQueue().tryTake(m))
            out.push_back(m);
        return out;
    }
    // What the processing thread does with the editor's messages at a block start.
    void applyToCore() {
        bool rebuild = false;
        for (const auto& m : takeToCore())
            core->applyUIMessage(m, rebuild);
    }

    ScopedKnownFolders folders;
    std::unique_ptr<PluginBase> core;
    std::unique_ptr<TestEditor> editor;
    Impl* impl = nullptr;
};

} // namespace orvik::test
