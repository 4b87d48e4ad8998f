#pragma once
// What a network manager's descriptor stands for: its networkable component (the first part of
// its first property) and the world object it replicates.
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv {

inline zarn::io::INetworkable* descriptorComponent(const zarn::io::NetworkableDescriptor* descriptor) {
    if (descriptor == nullptr || descriptor->mProperties.empty() || descriptor->mProperties[0].components.empty())
        return nullptr;
    return descriptor->mProperties[0].components[0];
}

inline zarn::io::INetworkableObject* networkableObjectOf(zarn::io::INetworkable* component) {
    return component != nullptr
               ? static_cast<zarn::io::INetworkableObject*>(component->queryInterface(zarn::io::IID_INetworkableObject))
               : nullptr;
}

// The world object the descriptor's component replicates, or null.
inline zarn::world::IObject* componentObject(const zarn::io::NetworkableDescriptor* descriptor) {
    zarn::io::INetworkableObject* part = networkableObjectOf(descriptorComponent(descriptor));
    return part != nullptr ? part->getObject() : nullptr;
}

// The object of the descriptor's component's object link (networkableObjectOf its component),
// else the one the network manager holds under the descriptor's id.
inline zarn::world::IObject* descriptorObject(const zarn::io::NetworkableDescriptor* descriptor,
                                              zarn::io::INetworkableObject* link) {
    if (zarn::world::IObject* object = link != nullptr ? link->getObject() : nullptr) return object;
    return descriptor != nullptr && zarn::io::networkManager != nullptr
               ? zarn::io::networkManager->getObject(descriptor->mId)
               : nullptr;
}
inline zarn::world::IObject* descriptorObject(const zarn::io::NetworkableDescriptor* descriptor) {
    return descriptorObject(descriptor, networkableObjectOf(descriptorComponent(descriptor)));
}

}  // namespace vosk::qv
