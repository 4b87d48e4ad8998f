#pragma once
// The geometry modules registered with the process's class manager as start-up does.
#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "../GeomBase/TestGeometryTemplates.h"

namespace korrin_test {

// Registers the two geometry modules as start-up does (which picks the generic height map), once
// per process.
inline void startGeometry() {
    static bool done = [] {
        registerFileModule();
        registerTestGeometryKinds();
        auto* geometry = new geom::Module();
        auto* base = new geom::BaseModule();
        classManager->registerServer(geometry);
        classManager->registerServer(base);
        classManager->setSingletonClass("HeightMap", CID_GenericHeightMap);
        classManager->initSingletons();
        geometry->init();
        base->init();
        geometry->release();
        base->release();
        return true;
    }();
    (void)done;
}

}  // namespace korrin_test
