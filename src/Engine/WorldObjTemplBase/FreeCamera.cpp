#include "Engine/WorldObjTemplBase/FreeCamera.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

IBase* FreeCameraTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<FreeCameraTemplate>(iid, outer); }

void* FreeCameraTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_FreeCameraTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* FreeCameraTemplate::createObject() const { return new FreeCamera(this); }

FreeCamera::FreeCamera(const FreeCameraTemplate* objectTemplate) : Bundle(objectTemplate) {}

void FreeCamera::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_FreeCameraNetworkable))
        formatDebug("%s", "Failed to create FreeCamera networkable");
}

}  // namespace vosk::zarn::world
