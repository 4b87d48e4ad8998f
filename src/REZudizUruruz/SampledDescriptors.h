#pragma once
// The frame's state masks: the network manager's descriptors in the order the walk takes them,
// taken again whenever they change.
#include <cstdint>
#include <vector>

#include "REZudizUruruz/GhostManager.h"

namespace vosk::zarn::io {
class INetworkable;
class INetworkableObject;
class NetworkManager;
class NetworkableDescriptor;
}  // namespace vosk::zarn::io
namespace vosk::zarn::world {
class IObject;
class IObjectTemplate;
}  // namespace vosk::zarn::world

namespace vosk::qv {

class SampledDescriptors {
public:
    // The frame's walk over the manager's descriptors, the static ones first, then the scopable
    // ones in id order: each descriptor's sampled changes go to `changes`; a scopable one whose
    // object is destroyed is left out unless it is a kit, and one whose component is ghosted at a
    // base priority above 0 goes to `relevant` too.
    void sample(zarn::io::NetworkManager& network, GhostManager::StateMaskList& changes,
                std::vector<zarn::io::NetworkableDescriptor*>& relevant);

private:
    // A scopable descriptor with its component and the component's object link (the link's
    // object field where it has one; its last object is a hint for the walk's look-ahead only),
    // and the last template its destroyed object had that is no kit's (none is no kit's, the
    // first guess) and the last that is a kit's (none: none yet).
    struct Scopable {
        zarn::io::NetworkableDescriptor* descriptor = nullptr;
        zarn::io::INetworkable* component = nullptr;
        zarn::io::INetworkableObject* link = nullptr;
        zarn::world::IObject* const* objectField = nullptr;
        const zarn::world::IObject* object = nullptr;
        const zarn::world::IObjectTemplate* nonKitTemplate = nullptr;
        const zarn::world::IObjectTemplate* kitTemplate = nullptr;
    };
    void take(zarn::io::NetworkManager& network);
    static void sampleChanges(zarn::io::NetworkableDescriptor* descriptor, GhostManager::StateMaskList& changes);

    std::vector<zarn::io::NetworkableDescriptor*> mStatic;
    std::vector<Scopable> mScopable;
    const zarn::io::NetworkManager* mNetwork = nullptr;
    uint64_t mVersion = 0;
};

}  // namespace vosk::qv
