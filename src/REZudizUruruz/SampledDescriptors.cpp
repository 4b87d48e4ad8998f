// The frame's walk over the network manager's descriptors for their state masks.
#include "REZudizUruruz/SampledDescriptors.h"

#include <cstddef>

#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "REZudizUruruz/DescriptorObjects.h"

namespace vosk::qv {

namespace {

// The class of kit templates: a kit dropped by a dead player stays replicated though destroyed.
constexpr uint32_t kKitTemplateClassId = 38038;

bool isNonKitTemplate(const zarn::world::IObjectTemplate* objectTemplate) {
    return objectTemplate == nullptr || objectTemplate->getClassID() != kKitTemplateClassId;
}

}  // namespace

void SampledDescriptors::sampleChanges(zarn::io::NetworkableDescriptor* descriptor,
                                       GhostManager::StateMaskList& changes) {
    zarn::io::NetworkManager::sampleChanges(
        *descriptor, [&](const zarn::io::NetworkableStateMask& masks) { changes.emplace_back(descriptor, masks); });
}

void SampledDescriptors::sample(zarn::io::NetworkManager& network, GhostManager::StateMaskList& changes,
                                std::vector<zarn::io::NetworkableDescriptor*>& relevant) {
    if (mNetwork != &network || mVersion != network.getDescriptorsVersion()) take(network);
    for (zarn::io::NetworkableDescriptor* descriptor : mStatic) sampleChanges(descriptor, changes);
    // Most scopable objects are destroyed ones waiting in their pools: each is one look at its
    // object's flags, asked for a few entries ahead (the last few entries without asking).
    const auto sample = [&](Scopable & entry) __attribute__((always_inline)) {
        zarn::io::NetworkableDescriptor* descriptor = entry.descriptor;
        zarn::world::IObject* object = entry.objectField != nullptr ? *entry.objectField
                                       : entry.link != nullptr      ? entry.link->getObject()
                                                                    : nullptr;
        if (object == nullptr) object = network.getObject(descriptor->mId);
        // A destroyed object is left out unless it is a kit; its template's class is asked once
        // per template the entry meets, the template being fixed for an object's life.
        if (object != nullptr && (object->getFlags() & zarn::world::OFIsDisabled) != 0) {
            const zarn::world::IObjectTemplate* objectTemplate = object->getTemplate();
            if (objectTemplate == entry.nonKitTemplate) return;
            if (objectTemplate == nullptr ||
                (objectTemplate != entry.kitTemplate && isNonKitTemplate(objectTemplate))) {
                entry.nonKitTemplate = objectTemplate;
                return;
            }
            entry.kitTemplate = objectTemplate;
        }
        sampleChanges(descriptor, changes);
        const zarn::io::INetworkable* component = entry.component;
        if (component != nullptr && component->getGhosted() && component->getBasePriority() > 0.0f)
            relevant.push_back(descriptor);
    };
    constexpr size_t kAhead = 8;
    Scopable* entry = mScopable.data();
    Scopable* const end = entry + mScopable.size();
    Scopable* const lastAsking = mScopable.size() > kAhead ? end - kAhead : entry;
    for (; entry < lastAsking; ++entry) {
        __builtin_prefetch(entry[kAhead].objectField);
        __builtin_prefetch(entry[kAhead].object);
        sample(*entry);
    }
    for (; entry != end; ++entry) sample(*entry);
}

void SampledDescriptors::take(zarn::io::NetworkManager& network) {
    mNetwork = &network;
    mVersion = network.getDescriptorsVersion();
    mStatic.clear();
    mScopable.clear();
    for (auto& [id, descriptor] : network.getStaticDescriptors())
        if (descriptor != nullptr) mStatic.push_back(descriptor);
    for (auto& [id, descriptor] : network.getScopableDescriptors()) {
        if (descriptor == nullptr) continue;
        zarn::io::INetworkable* component = descriptorComponent(descriptor);
        zarn::io::INetworkableObject* link = networkableObjectOf(component);
        mScopable.push_back({descriptor, component, link, link != nullptr ? link->objectField() : nullptr,
                             link != nullptr ? link->getObject() : nullptr});
    }
}

}  // namespace vosk::qv
