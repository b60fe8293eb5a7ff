#pragma once

// The module's class factory: a fixed table of classes with their creation functions.

#include "platform/vst3/FObject.h"
#include "platform/vst3/IPluginFactory.h"

#include <vector>

namespace vst3 {

// Creates one instance of a registered class; returns it with one reference, or null.
using CreateFunction = FUnknown* (*)(void* context);

class CPluginFactory final : public FObject, public IPluginFactory3 {
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    ~CPluginFactory() override;

    // Registers a class; the unicode record is made from the 8-bit one.
    bool registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);
    bool isClassRegistered(const FUID& cid) const;
    // Where the factory clears the module's pointer to it when the last reference goes.
    void setOwnerSlot(CPluginFactory** slot) { ownerSlot_ = slot; }

    VST3_FUNKNOWN_METHODS

    tresult getFactoryInfo(PFactoryInfo* info) override;
    int32 countClasses() override;
    tresult getClassInfo(int32 index, PClassInfo* info) override;
    tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult setHostContext(FUnknown* context) override;

    const char* className() const override { return "CPluginFactory"; }
    bool queryObject(const TUID iid, void** obj) override;

private:

    struct Entry {
        PClassInfo2 info2;
        PClassInfoW infoW;
        CreateFunction create;
        void* context;
    };
    PFactoryInfo factoryInfo_;
    std::vector<Entry> classes_;
    CPluginFactory** ownerSlot_ = nullptr;
};

} // namespace vst3
