// Arbitrary text run as a template script on a console with the world, template base and vehicle
// modules' commands; every template made is saved and the saved lines are run again on a fresh
// template manager. Then one object of every vehicle-part template made is built below a mobile
// body over water and stepped a few times: no content value may crash a part or its node.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/Physics.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../WorldObjTemplBase/TemplateScriptRun.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

bool isPart(uint32_t classId) {
    return classId == CID_EngineTemplate || classId == CID_FloatingBundleTemplate || classId == CID_SpringTemplate ||
           classId == CID_WingTemplate || classId == CID_LandingGearTemplate;
}

// At most eight parts of at most 64 objects each, each below a mobile body of its own over the
// water, stepped three times.
void buildAndStep(PhysicsNodeManager& nodes) {
    std::vector<IObject*> parts;
    for (uint32_t id = 0; parts.size() < 8; ++id) {
        const IObjectTemplate* t = objectTemplateManager->getTemplate(id);
        if (t == nullptr) break;
        if (!isPart(t->getClassID()) || template_script::objectCount(t, 64) >= 64) continue;
        const std::string bodyName = "fuzzBody" + std::to_string(id);
        auto* body = static_cast<BundleTemplate*>(
            const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", bodyName)));
        if (body == nullptr) continue;
        body->setHasMobilePhysics(true);
        body->addTemplate(t->getName());
        body->setPosition(Vec3(1, -0.5f, 2), 0);
        IObject* root = body->createObject();
        if (root == nullptr) continue;
        root->setAbsolutePosition(Pos3(float(id), 1.0f, 0.0f));
        if (IObject* part = root->getChild()) parts.push_back(part);
    }
    for (int step = 0; step < 3; ++step) {
        for (IObject* part : parts) part->handleUpdate(1.0f / 30.0f, 0);
        nodes.update(1.0f / 30.0f, 0, nullptr);
    }
    static_cast<ObjectManager*>(objectManager)->deleteAllRegisteredObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PhysicsNodeManager nodes;
    static ResponsePhysicsManager responses;
    static BasicPhysicsSystem physics;
    static bool setUp = [] {
        template_script::setUpWorld();
        auto* vehicles = new ObjTemplVehicleModule();
        classManager->registerServer(vehicles);
        vehicles->init();
        vehicles->release();
        physicsNodeManager = &nodes;
        responsePhysicsManager = &responses;
        basicPhysicsSystem = &physics;
        Armor::initMemory();
        auto* terrain = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
        geom::setTerrainBase(terrain);
        terrain->release();
        geom::terrainBase->setWaterLevel(0.0f);
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    template_script::runSaveAndReadBack(data, size,
                                        [](IObjectTemplateManager& m) { registerVehicleTemplateClasses(m); });
    buildAndStep(nodes);
    template_script::endInput();
    return 0;
}
