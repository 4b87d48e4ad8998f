#include "Engine/GeomBase/BaseModule.h"

#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/HeightMap.h"

namespace vosk::zarn::geom {

void BaseModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_GeometryTemplateManager, "vosk.zarn.geom.GeometryTemplateManager.Standard",
                       &GeometryTemplateManager::create});
    classes.push_back({CID_GenericHeightMap, "vosk.zarn.geom.HeightMap", &HeightMap::create});
}

}  // namespace vosk::zarn::geom
