/*
 * Implements reference counting for toolkit objects and the sending of messages from an object to
 * its dependents.
 */
#include "platform/gui/CBaseObject.h"

#include <algorithm>

namespace vstgui {

CBaseObject::~CBaseObject() = default;

void CBaseObject::forget() {
    if (--references_ == 0) {
        // Called here because a virtual call from the base destructor would no longer reach a
        // derived class's override.
        beforeDelete();
        delete this;
    }
}

CMessageResult CBaseObject::notify(CBaseObject*, IdStringPtr) { return kMessageUnknown; }

void CBaseObject::addDependent(CBaseObject* dependent) {
    // Null and repeated entries are dropped, so a dependent gets one notify per changed().
    if (dependent && std::find(dependents_.begin(), dependents_.end(), dependent) == dependents_.end())
        dependents_.push_back(dependent);
}

void CBaseObject::removeDependent(CBaseObject* dependent) {
    dependents_.erase(std::remove(dependents_.begin(), dependents_.end(), dependent), dependents_.end());
}

void CBaseObject::changed(IdStringPtr message) {
    // A dependent may remove itself while notified: walk a copy and skip the removed.
    const auto snapshot = dependents_;
    for (auto* d : snapshot)
        if (std::find(dependents_.begin(), dependents_.end(), d) != dependents_.end())
            d->notify(this, message);
}

} // namespace vstgui
