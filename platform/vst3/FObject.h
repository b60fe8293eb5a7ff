#pragma once

// Reference counting and interface lookup for our own implementations of the
// interfaces. A new object starts with one reference, owned by its creator.

#include "platform/vst3/FUnknown.h"

#include <atomic>
#include <cstring>

namespace vst3 {

// Answers `iid` with `p` when it names interface I: adds a reference and stores it.
template <class I>
bool offerInterface(const TUID iid, I* p, void** obj)
{
    if (!I::iid.matches(iid))
        return false;
    p->addRef();
    *obj = p;
    return true;
}

class FObject {
public:
    FObject() = default;
    FObject(const FObject&) = delete;
    FObject& operator=(const FObject&) = delete;
    virtual ~FObject() = default;

    // The class name and its parents, most derived first, for run-time type checks.
    virtual const char* className() const { return "FObject"; }
    virtual bool isTypeOf(const char* name) const { return name && std::strcmp(name, "FObject") == 0; }

    // Answers an interface id (adding a reference) or returns false; each class
    // offers its own interfaces and passes the rest to its base.
    virtual bool queryObject(const TUID iid, void** obj)
    {
        (void)iid;
        (void)obj;
        return false;
    }

protected:
    uint32 addRefObject() { return ++refCount_; }
    uint32 releaseObject()
    {
        const uint32 left = --refCount_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Any thread: hosts add and release references from several threads.
    std::atomic<uint32> refCount_{1};
};

// The three FUnknown operations of a class derived from FObject; queryInterface
// goes to the class's own queryObject(iid, obj), which returns true when answered.
#define VST3_FUNKNOWN_METHODS                                                          \
    ::vst3::tresult queryInterface(const ::vst3::TUID iid, void** obj) override        \
    {                                                                                  \
        if (!obj)                                                                      \
            return ::vst3::kInvalidArgument;                                           \
        *obj = nullptr;                                                                \
        return queryObject(iid, obj) ? ::vst3::kResultOk : ::vst3::kNoInterface;       \
    }                                                                                  \
    ::vst3::uint32 addRef() override { return addRefObject(); }                        \
    ::vst3::uint32 release() override { return releaseObject(); }

} // namespace vst3
