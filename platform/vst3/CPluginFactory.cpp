/*
 * Answers a host's questions about the classes in a module and creates instances of them.
 * registerClass stores each class once, with an 8-bit and a unicode record built together, so the
 * info queries only copy out what is already there. Those queries go by position in the table,
 * while createInstance searches by class id. Classes therefore have to be registered before the
 * host counts or creates them.
 */
#include "platform/vst3/CPluginFactory.h"

#include "platform/vst3/Strings.h"

#include <cstring>

namespace vst3 {

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo_(info) {}

CPluginFactory::~CPluginFactory()
{
    // Clears the slot only while it still points here, so a factory stored there since is not
    // lost.
    if (ownerSlot_ && *ownerSlot_ == this)
        *ownerSlot_ = nullptr;
}

bool CPluginFactory::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IPluginFactory3>(iid, this, obj) || offerInterface<IPluginFactory2>(iid, this, obj) ||
           offerInterface<IPluginFactory>(iid, this, obj) || offerInterface<FUnknown>(iid, this, obj);
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // Refusing a null function lets createInstance call create unchecked; refusing a known id
    // keeps its search by id unambiguous.
    if (!create || isClassRegistered(FUID::fromTUID(info.cid)))
        return false;
    Entry entry{};
    entry.info2 = info;
    // Id, category and subcategories stay 8-bit in the unicode record and are copied as bytes;
    // name, vendor and versions are converted to 16-bit text.
    std::memcpy(entry.infoW.cid, info.cid, sizeof(TUID));
    entry.infoW.cardinality = info.cardinality;
    std::memcpy(entry.infoW.category, info.category, sizeof info.category);
    copyField16(entry.infoW.name, 64, fieldText(info.name, sizeof info.name));
    entry.infoW.classFlags = info.classFlags;
    std::memcpy(entry.infoW.subCategories, info.subCategories, sizeof info.subCategories);
    copyField16(entry.infoW.vendor, 64, fieldText(info.vendor, sizeof info.vendor));
    copyField16(entry.infoW.version, 64, fieldText(info.version, sizeof info.version));
    copyField16(entry.infoW.sdkVersion, 64, fieldText(info.sdkVersion, sizeof info.sdkVersion));
    entry.create = create;
    entry.context = context;
    classes_.push_back(entry);
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const Entry& entry : classes_)
        if (cid.matches(entry.info2.cid))
            return true;
    return false;
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo_;
    return kResultOk;
}

int32 CPluginFactory::countClasses() { return static_cast<int32>(classes_.size()); }

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& c = classes_[static_cast<std::size_t>(index)].info2;
    std::memcpy(info->cid, c.cid, sizeof(TUID));
    info->cardinality = c.cardinality;
    std::memcpy(info->category, c.category, sizeof info->category);
    std::memcpy(info->name, c.name, sizeof info->name);
    return kResultOk;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = classes_[static_cast<std::size_t>(index)].info2;
    return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = classes_[static_cast<std::size_t>(index)].infoW;
    return kResultOk;
}

tresult CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    // Once obj is known to be valid it is set to null, so every later failure leaves the caller
    // with a null pointer.
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    for (const Entry& entry : classes_) {
        if (!FUID::fromTUID(entry.info2.cid).matches(cid))
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (!instance)
            return kOutOfMemory;
        // create hands over one reference and a successful query adds the caller's, so release
        // leaves the count at 1. If the query fails, release drops the creation reference and a
        // fresh object goes away.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    // An unknown class id gives the same result as a class that lacks the requested interface.
    return kNoInterface;
}

tresult CPluginFactory::setHostContext(FUnknown*) { return kNotImplemented; }

} // namespace vst3
