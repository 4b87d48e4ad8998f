#include "WorldObjTemplQV/FireArms.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

FireArms::FireArms(const FireArmsObjectTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate == nullptr) return;
    const int size = objectTemplate->getMagSize();
    const int count = objectTemplate->getNumOfMag();
    if (count == -1)
        mMags.push_back(size);
    else if (count > 0)
        mMags.assign(size_t(count), size);
}

const FireArmsTemplate* FireArms::getFireArmsTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FireArmsTemplate*>(t->queryImplementation(CID_FireArmsTemplate)) : nullptr;
}

void FireArms::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_FireArmsNetworkable))
        formatDebug("%s", "Failed to create FireArmsNetworkable");
}

IBase* FireArmsObjectTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<FireArmsObjectTemplate>(iid, outer);
}

void* FireArmsObjectTemplate::queryImplementation(uint32_t classId) {
    if (classId == CID_FireArmsTemplate) return static_cast<FireArmsTemplate*>(this);
    return BundleTemplate::queryImplementation(classId);
}

IObject* FireArmsObjectTemplate::createObject() const { return new FireArms(this); }

}  // namespace vosk::zarn::world
