#include "engine/world-networkable/ObjTemplNetworkModule.h"

#include <algorithm>
#include <cstddef>

#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"

namespace vosk::zarn::world {

namespace {

// The component classes; each adds its class here when it lands, which sizes the pools for it.
template <class... Components>
struct ComponentClasses {
    static constexpr size_t kLargestObject = std::max({sizeof(Components)...});
    static constexpr size_t kLargestRing = kSampleRingSize * std::max({sizeof(typename Components::UPDATE)...});
};
using Components = ComponentClasses<FreeCameraNetworkable, QVSoldierNetworkable>;

// The pools' blocks must suit every class: alignment beyond what the pools give is refused here.
static_assert(alignof(FreeCameraNetworkable) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(FreeCameraNetworkable::UPDATE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  sizeof(FreeCameraNetworkable) <= Components::kLargestObject &&
                  kSampleRingSize * sizeof(FreeCameraNetworkable::UPDATE) <= Components::kLargestRing,
              "the free camera's component and ring fit the networkable pools");
static_assert(alignof(QVSoldierNetworkable) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(QVSoldierNetworkable::UPDATE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the soldier's component and ring fit the networkable pools");

}  // namespace

int NetworkableBase::g_memBlockSize = static_cast<int>(Components::kLargestObject);
int NetworkableBase::g_updateBlockSize = static_cast<int>(Components::kLargestRing);

void ObjTemplNetworkModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({io::CID_NetworkableInfoManager, "vosk.zarn.world.NetworkableInfoManager.Standard",
                       &NetworkableInfoManager::create});
    classes.push_back(
        {io::CID_FreeCameraNetworkable, "vosk.zarn.world.Networkable.FreeCamera", &FreeCameraNetworkable::create});
    classes.push_back(
        {io::CID_QVSoldierNetworkable, "vosk.zarn.world.Networkable.QVSoldier", &QVSoldierNetworkable::create});
}

bool ObjTemplNetworkModule::init() {
    mainConsoleObjects.registerConsoleObjects(networkableCommandList());
    NetworkableBase::initMemory();
    return true;
}

bool ObjTemplNetworkModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(networkableCommandList());
    return true;
}

}  // namespace vosk::zarn::world
