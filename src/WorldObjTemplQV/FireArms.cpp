#include "WorldObjTemplQV/FireArms.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

FireArms::FireArms(const FireArmsTemplate* objectTemplate) : Bundle(objectTemplate) {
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

IObject* FireArmsTemplate::createObject() const { return new FireArms(this); }

}  // namespace vosk::zarn::world
