#include "Engine/WorldObject/ObjectModule.h"

#include "Engine/WorldObject/BinTreeCuller.h"
#include "Engine/WorldObject/QuadTreeCuller.h"

namespace vosk::zarn::world {

void ObjectModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_BinTreeCuller, "vosk.zarn.world.Culler.BinTreeCuller", &BinTreeCuller::create});
    classes.push_back({CID_QuadTreeCuller, "vosk.zarn.world.Culler.QuadTreeCuller", &QuadTreeCuller::create});
}

}  // namespace vosk::zarn::world
