/*
 * Ties the networkable component classes to the engine: it works out at compile time how large a
 * pool block must be, lists the classes with their creators, and adds or removes the script
 * commands. The list of types in Components and the list built by getClassList name the same
 * component classes, and a new component belongs in both. init and close mirror each other on the
 * command list.
 */
#include "engine/world-networkable/ObjTemplNetworkModule.h"

#include <algorithm>
#include <cstddef>

#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/ControlPointNetworkable.h"
#include "engine/world-networkable/EngineNetworkable.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"
#include "engine/world-networkable/ItemNetworkable.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ProjectileNetworkable.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"
#include "engine/world-networkable/RotationalBundleNetworkable.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"
#include "engine/world-networkable/SpringNetworkable.h"

namespace vosk::zarn::world {

namespace {

// The component classes; each adds its class here when it lands, which sizes the pools for it.
template <class... Components>
struct ComponentClasses {
    // One block size serves every component, so it is the size of the largest class. With classes
    // of 200, 340 and 280 bytes it would be 340.
    static constexpr size_t kLargestObject = std::max({sizeof(Components)...});
    // A ring is an array of kSampleRingSize records, so the largest record decides the largest
    // ring. An empty UPDATE still has a size of 1 and does not disturb the maximum.
    static constexpr size_t kLargestRing = kSampleRingSize * std::max({sizeof(typename Components::UPDATE)...});
    // The pools' blocks must suit every class: alignment beyond what the pools give is refused.
    static constexpr bool kAligned = ((alignof(Components) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                                       alignof(typename Components::UPDATE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) &&
                                      ...);
};
using Components = ComponentClasses<FreeCameraNetworkable, SimpleObjectNetworkable, ProjectileNetworkable,
                                    PlayerControlObjectNetworkable, QVSoldierNetworkable, SpringNetworkable,
                                    EngineNetworkable, RotationalBundleNetworkable, ControlPointNetworkable,
                                    FireArmsNetworkable, ItemNetworkable, KitNetworkable>;
// A class or record with stricter alignment stops the build here, instead of being placed at an
// unsuitable address at run time.
static_assert(Components::kAligned, "every component and ring fits the networkable pools' alignment");

}  // namespace

// Both sizes are defined here because this is where all the component types are known together.
// They come from compile-time constants, so they are set before any code runs and initMemory can
// rely on them.
int NetworkableBase::g_memBlockSize = static_cast<int>(Components::kLargestObject);
int NetworkableBase::g_updateBlockSize = static_cast<int>(Components::kLargestRing);

void ObjTemplNetworkModule::getClassList(std::vector<ClassRegInfo>& classes) {
    // Each entry joins a class id, a class name and the function that creates an instance. The
    // manager is not a component, so it is registered here but has no place in Components.
    classes.push_back({io::CID_NetworkableInfoManager, "vosk.zarn.world.NetworkableInfoManager.Standard",
                       &NetworkableInfoManager::create});
    classes.push_back(
        {io::CID_FreeCameraNetworkable, "vosk.zarn.world.Networkable.FreeCamera", &FreeCameraNetworkable::create});
    classes.push_back({io::CID_SimpleObjectNetworkable, "vosk.zarn.world.Networkable.SimpleObject",
                       &SimpleObjectNetworkable::create});
    classes.push_back({io::CID_PlayerControlObjectNetworkable, "vosk.zarn.world.Networkable.PlayerControlObject",
                       &PlayerControlObjectNetworkable::create});
    classes.push_back(
        {io::CID_ProjectileNetworkable, "vosk.zarn.world.Networkable.Projectile", &ProjectileNetworkable::create});
    classes.push_back(
        {io::CID_QVSoldierNetworkable, "vosk.zarn.world.Networkable.QVSoldier", &QVSoldierNetworkable::create});
    classes.push_back({io::CID_RotationalBundleNetworkable, "vosk.zarn.world.Networkable.RotationalBundle",
                       &RotationalBundleNetworkable::create});
    classes.push_back({io::CID_SpringNetworkable, "vosk.zarn.world.Networkable.Spring", &SpringNetworkable::create});
    classes.push_back({io::CID_EngineNetworkable, "vosk.zarn.world.Networkable.Engine", &EngineNetworkable::create});
    classes.push_back({io::CID_ControlPointNetworkable, "vosk.zarn.world.Networkable.ControlPoint",
                       &ControlPointNetworkable::create});
    classes.push_back(
        {io::CID_FireArmsNetworkable, "vosk.zarn.world.Networkable.FireArms", &FireArmsNetworkable::create});
    classes.push_back({io::CID_ItemNetworkable, "vosk.zarn.world.Networkable.Item", &ItemNetworkable::create});
    classes.push_back({io::CID_KitNetworkable, "vosk.zarn.world.Networkable.Kit", &KitNetworkable::create});
}

bool ObjTemplNetworkModule::init() {
    mainConsoleObjects.registerConsoleObjects(networkableCommandList());
    // The pools have to exist before the first component takes a block from them.
    NetworkableBase::initMemory();
    return true;
}

bool ObjTemplNetworkModule::close() {
    // This is the same list that init registered, so the registry keeps none of the module's
    // commands after close.
    mainConsoleObjects.unregisterConsoleObjects(networkableCommandList());
    return true;
}

}  // namespace vosk::zarn::world
