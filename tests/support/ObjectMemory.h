#pragma once
// The world's object memory and object manager that game objects made with `new` need, with a class
// manager of the test's own in place of the global one while it lives.
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldPhysics/Physics.h"

namespace korrin_test {

class ObjectMemory {
public:
    ObjectMemory() : mSavedClasses(vosk::zarn::classManager) {
        using namespace vosk::zarn;
        classManager = new ClassManager();
        auto* core = new vosk::zarn::Module();
        classManager->registerServer(core);
        core->release();
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        mModule = new world::ObjectModule();
        classManager->registerServer(mModule);
        mModule->init();
        mObjects =
            static_cast<world::ObjectManager*>(world::ObjectManager::create(world::IID_IObjectManagerForImpl, nullptr));
        world::objectManager = mObjects;
        world::responsePhysicsManager = &mResponses;
    }
    ~ObjectMemory() {
        mObjects->release();
        vosk::zarn::world::objectManager = nullptr;
        vosk::zarn::world::responsePhysicsManager = nullptr;
        mModule->close();
        mModule->release();
        vosk::zarn::classManager->release();
        vosk::zarn::classManager = mSavedClasses;
    }
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

private:
    vosk::zarn::ClassManager* mSavedClasses;
    vosk::zarn::world::ObjectModule* mModule = nullptr;
    vosk::zarn::world::ObjectManager* mObjects = nullptr;
    vosk::zarn::world::ResponsePhysicsManager mResponses;
};

}  // namespace korrin_test
