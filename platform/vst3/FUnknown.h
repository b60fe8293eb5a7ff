#pragma once

// The root interface and interface identifiers. On Linux an identifier's 16 bytes
// hold its four 32-bit words one after the other, each most significant byte first
// (the non-COM order), so an id prints the same four words on every platform.

#include "platform/vst3/Types.h"

#include <cstring>
#include <string>
#include <utility>

namespace vst3 {

// A 128-bit identifier given as four 32-bit words.
struct FUID {
    char data[16] = {};

    constexpr FUID() = default;
    constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
    {
        const uint32 words[4] = {l1, l2, l3, l4};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                data[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
    }
    static FUID fromTUID(const char* bytes)
    {
        FUID id;
        if (bytes)
            std::memcpy(id.data, bytes, 16);
        return id;
    }
    constexpr uint32 word(int w) const
    {
        uint32 v = 0;
        for (int b = 0; b < 4; ++b)
            v = (v << 8) | static_cast<uint8>(data[w * 4 + b]);
        return v;
    }
    bool operator==(const FUID& other) const { return std::memcmp(data, other.data, 16) == 0; }
    bool matches(const char* bytes) const { return bytes && std::memcmp(data, bytes, 16) == 0; }
    void toTUID(char* out) const { std::memcpy(out, data, 16); }
    // "6A3F1C2794B04E1D8C5D2F70B1E94A63": the four words in hexadecimal.
    std::string toString() const;
};

class FUnknown {
public:
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
    static const FUID iid;

protected:
    ~FUnknown() = default;
};

inline const FUID FUnknown::iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

// Declares the interface id of an interface class (an inline static member).
#define VST3_INTERFACE_IID(Interface, l1, l2, l3, l4) \
    inline const ::vst3::FUID Interface::iid{l1, l2, l3, l4};

// Owns one reference to an interface; releases it on destruction.
template <class I>
class IPtr {
public:
    IPtr() = default;
    // Takes over a reference the caller already holds.
    static IPtr adopt(I* p)
    {
        IPtr r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static IPtr share(I* p)
    {
        if (p)
            p->addRef();
        return adopt(p);
    }
    IPtr(const IPtr& o) : p_(o.p_)
    {
        if (p_)
            p_->addRef();
    }
    IPtr(IPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    IPtr& operator=(IPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~IPtr()
    {
        if (p_)
            p_->release();
    }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { IPtr().swapWith(*this); }
    void swapWith(IPtr& o) { std::swap(p_, o.p_); }

private:
    I* p_ = nullptr;
};

// Asks `unknown` for interface I; an empty pointer when it does not offer it.
template <class I, class U>
IPtr<I> queryInterface(U* unknown)
{
    if (!unknown)
        return {};
    void* obj = nullptr;
    if (unknown->queryInterface(I::iid.data, &obj) != kResultOk || !obj)
        return {};
    return IPtr<I>::adopt(static_cast<I*>(obj));
}

} // namespace vst3
