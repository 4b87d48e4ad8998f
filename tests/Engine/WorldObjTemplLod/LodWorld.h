#pragma once
// The small world of the template tests with the level-of-detail module on top: its classes, the
// selector template manager, the "LodObject" kind and the selector pool, and a camera object the
// tests place.
#include <string>

#include "support/ConsoleLine.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplLod/LodObject.h"
#include "Engine/WorldObjTemplLod/LodSelectorTemplates.h"
#include "Engine/WorldObjTemplLod/LodSelectors.h"
#include "Engine/WorldObjTemplLod/ObjTemplLodModule.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace lod_world {

using namespace simple_world;

// An object the selectors can measure: position, radius and flags as the test sets them.
class Probe final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
};

class LodWorld {
public:
    LodWorld() {
        // Memory streams for the printed scripts.
        auto* files = static_cast<IModule*>(io::FileModule::create(IID_IModule, nullptr));
        classManager->registerServer(files);
        files->release();
        mModule = new ObjTemplLodModule();
        classManager->registerServer(mModule);
        lodSelectorTemplateManager = static_cast<ILodSelectorTemplateManager*>(
            LodSelectorTemplateManager::create(IID_ILodSelectorTemplateManager, nullptr));
        mModule->init();
        cameraTemplate = world.createTemplate("SimpleObject", "camera");
        camera = world.createObject(cameraTemplate);
        world.manager->setCamera(camera);
        LodObject::m_distanceLodFactor = 1.0f;
        LodObject::m_forceHighestLod = false;
        DistCompareLodSelector2::m_comparisonLodSelectorValue = 0;
        world.takeChannel();
    }
    ~LodWorld() {
        world.manager->setCamera(nullptr);
        world.manager->deleteAllRegisteredObjects();
        lodSelectorTemplateManager->release();
        lodSelectorTemplateManager = nullptr;
        mModule->close();
        mModule->release();
        LodObject::m_distanceLodFactor = 1.0f;
    }
    LodWorld(const LodWorld&) = delete;
    LodWorld& operator=(const LodWorld&) = delete;

    void placeCamera(float x, float y, float z) { camera->setAbsolutePosition(Pos3(x, y, z)); }
    static std::string run(const std::string& line) { return korrin_test::runLine(line); }
    // The template made by the script lines, each run on the console.
    static void runAll(std::initializer_list<const char*> lines) {
        for (const char* line : lines) run(line);
    }

    SimpleWorld world;
    SimpleObjectTemplate* cameraTemplate = nullptr;
    IObject* camera = nullptr;

private:
    ObjTemplLodModule* mModule = nullptr;
};

}  // namespace lod_world
