#pragma once

#include "platform/gui/Types.h"

#include <cstring>
#include <utility>
#include <vector>

namespace vstgui {

// Base of every reference-counted toolkit object. A new object holds one reference, its
// creator's; remember() adds one, forget() gives one up and deletes the object, after
// beforeDelete(), when none is left. UI thread only: the count is not atomic.
class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : CBaseObject() {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject();

    void remember() { ++references_; }
    void forget();
    int32_t getNbReference() const { return references_; }

    // Messages between objects (timers, dependents); answers whether the message was used.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

    // Dependents receive notify(this, message) from changed(message). Not owned.
    void addDependent(CBaseObject* dependent);
    void removeDependent(CBaseObject* dependent);
    void changed(IdStringPtr message);

protected:
    // Last call before the destructor, with the whole object still alive.
    virtual void beforeDelete() {}

private:
    int32_t references_ = 1;
    std::vector<CBaseObject*> dependents_;
};

// Messages are compared by address or, for a copy of the text, by content.
inline bool isMessage(IdStringPtr message, IdStringPtr expected) {
    return message == expected || (message && expected && std::strcmp(message, expected) == 0);
}

// Holds one reference to a toolkit object.
template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    SharedPointer(T* p, bool rememberIt = true) : p_(p) {
        if (p_ && rememberIt)
            p_->remember();
    }
    SharedPointer(const SharedPointer& o) : SharedPointer(o.p_) {}
    SharedPointer(SharedPointer&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    SharedPointer(const SharedPointer<U>& o) : SharedPointer(o.get()) {}
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(const SharedPointer& o) {
        if (o.p_)
            o.p_->remember();
        reset();
        p_ = o.p_;
        return *this;
    }
    SharedPointer& operator=(SharedPointer&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    SharedPointer& operator=(T* p) { return *this = SharedPointer(p); }

    void reset() {
        if (auto* p = std::exchange(p_, nullptr))
            p->forget();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    // Gives up holding without forgetting: the caller takes the reference.
    T* release() { return std::exchange(p_, nullptr); }

    template <class U>
    U* cast() const { return dynamic_cast<U*>(p_); }

private:
    T* p_ = nullptr;
};

// Takes over the creation reference of a new object.
template <class T>
SharedPointer<T> owned(T* p) { return SharedPointer<T>(p, false); }

template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args) { return owned(new T(std::forward<Args>(args)...)); }

} // namespace vstgui
