#include "Engine/WorldObject/ObjectModule.h"

#include "Engine/WorldObject/BinTreeCuller.h"
#include "Engine/WorldObject/ObjectDrawer.h"
#include "Engine/WorldObject/ObjectPriorityCalculator.h"
#include "Engine/WorldObject/QuadTreeCuller.h"
#include "Engine/WorldObject/SpawnPointManager.h"

namespace vosk::zarn::world {

void ObjectModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_SpawnPointManager, "vosk.zarn.world.SpawnPointManager.Standard", &SpawnPointManager::create});
    classes.push_back({CID_ObjectDrawer, "vosk.zarn.world.ObjectDrawer.Standard", &ObjectDrawer::create});
    classes.push_back({CID_ObjectPriorityCalculator, "vosk.zarn.world.ObjectPriorityCalculator.Standard",
                       &ObjectPriorityCalculator::create});
    classes.push_back({CID_BinTreeCuller, "vosk.zarn.world.Culler.BinTreeCuller", &BinTreeCuller::create});
    classes.push_back({CID_QuadTreeCuller, "vosk.zarn.world.Culler.QuadTreeCuller", &QuadTreeCuller::create});
}

}  // namespace vosk::zarn::world
