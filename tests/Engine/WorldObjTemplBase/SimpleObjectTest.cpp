// Simple objects: construction from their template, the after-death countdown with the fade and
// the repair, damage and the armour's messages, collisions, the AI components and the sound
// switches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AI/Module/AIModule.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/IAIMain.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/ISpawnPoint.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObjTemplPortal/PortalManager.h"
#include "SimpleWorld.h"
#include "support/TestPaths.h"
#include "../IoFile/IoTestSupport.h"
#include "engine/console/Console.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"

using namespace simple_world;

namespace {

// A standard mesh that records the opacities it is given.
class FadingMesh : public standin::Geometry, public geom::IStandardMesh {
public:
    int32_t addRef() override { return standin::Geometry::addRef(); }
    int32_t release() override { return standin::Geometry::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == geom::IID_IStandardMesh) return static_cast<geom::IStandardMesh*>(const_cast<FadingMesh*>(this));
        return standin::Geometry::queryInterface(iid);
    }
    void draw(rend::IRenderView* view, geom::IRenderContext* context) override {
        standin::Geometry::draw(view, context);
    }
    int32_t getSortMode() override { return standin::Geometry::getSortMode(); }
    bool isSupported(geom::IRenderContext* context) override { return standin::Geometry::isSupported(context); }
    geom::IGeometryTemplate* getTemplate() override { return standin::Geometry::getTemplate(); }
    LocalBoundingBox& getBoundingBox() override { return standin::Geometry::getBoundingBox(); }
    float getRadius() override { return standin::Geometry::getRadius(); }
    void setTransformation(const Mat4& m) override { standin::Geometry::setTransformation(m); }
    void setIntensity(float intensity, float t) override { standin::Geometry::setIntensity(intensity, t); }
    void reload() override {}
    void setAlpha(unsigned char alpha) override { alphas.push_back(alpha); }
    unsigned char getAlpha() override { return alphas.empty() ? 255 : static_cast<unsigned char>(alphas.back()); }
    void loadLightmap() override {}
    void unloadLightmap() override {}
    std::vector<int> alphas;
};

class SimpleObjects : public ::testing::Test {
protected:
    SimpleObjectTemplate* newTemplate(const std::string& name) { return world.createTemplate("SimpleObject", name); }
    // Runs the object manager's update pass once.
    void step(float seconds) { world.manager->updateObjects(seconds, 0, 0); }

    SimpleWorld world;
};

TEST_F(SimpleObjects, ConstructionTakesTheTemplateSettings) {
    SimpleObjectTemplate* t = newTemplate("crate");
    t->setMaterial(12);
    t->setPhysicsFrequency(3);
    t->setHasCollisionPhysics(true);
    t->setHasDynamicShadow(true);
    t->setHasDecalEmitter(true);  // no decal manager on the server
    SimpleObject* object = world.createObject(t);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getMaterial(), 12);
    EXPECT_EQ(object->getUpdateFrequency(), 3u);
    EXPECT_EQ(object->getFlags() & (OFHasCollision | OFHasDynamicShadow | OFHasUpdate),
              OFHasCollision | OFHasDynamicShadow);
    EXPECT_FALSE(object->getDecalEmitterAttached());
    EXPECT_FALSE(object->getDestroyedState());
    EXPECT_EQ(object->getRemainingTimeToLive(), 10.0f);
    EXPECT_EQ(object->getAlpha(), 255);
    EXPECT_EQ(object->getSimpleTemplate(), t);
    EXPECT_EQ(object->queryInterface(IID_IObject), static_cast<IObject*>(object));
    EXPECT_EQ(object->queryInterface(IID_ISpawnPoint), nullptr);
    object->setMenuVisibleForTeam(2);
    EXPECT_EQ(object->getMenuVisibleForTeam(), 2);
    object->init();
    EXPECT_TRUE(object->getFlags() & OFIsVisible);
    EXPECT_TRUE(t->getFlags() & OTFTemplateHasBeenUsed);

    // A geometry that cannot be made leaves the object without one.
    t->setGeometry("missing_mesh");
    SimpleObject* bare = world.createObject(t);
    EXPECT_EQ(bare->getGeometry(), nullptr);
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_WARNING: Couldn't create geometry \"missing_mesh\" when creating object of template \"crate\"");
}

TEST_F(SimpleObjects, DestroyedObjectWaitsCountsDownFadesAndIsRemovedByTheGame) {
    SimpleObjectTemplate* t = newTemplate("wreck");
    t->setDestroyed(true);
    SimpleObject* object = world.createObject(t);
    object->init();
    auto* mesh = new FadingMesh();
    object->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(static_cast<standin::Geometry*>(mesh)));
    mesh->release();
    EXPECT_TRUE(world.inUpdateList(object));
    EXPECT_TRUE(object->getDestroyedState());
    EXPECT_TRUE(object->getCriticalState());

    step(1);  // notices the death
    EXPECT_TRUE(object->getDeathNoticed());
    EXPECT_EQ(object->getRemainingTimeToLive(), 10.0f);
    for (int i = 0; i < 8; ++i) step(1);
    EXPECT_EQ(object->getRemainingTimeToLive(), 2.0f);
    EXPECT_TRUE(mesh->alphas.empty());
    step(0.5f);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(mesh->alphas, (std::vector<int>{191, 127, 63}));
    EXPECT_EQ(object->getAlpha(), 63);
    EXPECT_TRUE(world.game.destroyed.empty());
    step(0.5f);  // 0 left: nothing to fade
    step(0.5f);
    ASSERT_EQ(world.game.destroyed.size(), 1u);
    EXPECT_EQ(world.game.destroyed[0], object);
    EXPECT_EQ(world.manager->getAllRegisteredObjects().size(), 0u);
}

TEST_F(SimpleObjects, CountdownEdges) {
    SimpleObjectTemplate* t = newTemplate("wreck");
    t->setDestroyed(true);

    // Stay as destroyed never counts down.
    t->setStayAsDestroyed(true);
    SimpleObject* kept = world.createObject(t);
    for (int i = 0; i < 20; ++i) kept->handleUpdate(1, 0);
    EXPECT_FALSE(kept->getDeathNoticed());
    t->setStayAsDestroyed(false);

    // An update word with bit 0x4 does nothing; a negative time left removes at once.
    t->setTimeToLiveAfterDeath(-1);
    SimpleObject* gone = world.createObject(t);
    gone->handleUpdate(1, 4);
    EXPECT_FALSE(gone->getDeathNoticed());
    gone->handleUpdate(1, 0);
    gone->handleUpdate(0, 0);
    EXPECT_EQ(world.game.destroyed, (std::vector<IObject*>{gone}));

    // On a client a replicated object waits for the server.
    world.game.server = false;
    t->setTimeToLiveAfterDeath(0.5f);
    SimpleObject* replicated = world.createObject(t);
    auto* networkable = new standin::Geometry();  // any component stands in for the networkable one
    replicated->mNetworkableComp = reinterpret_cast<io::INetworkable*>(static_cast<geom::IGeometry*>(networkable));
    replicated->handleUpdate(1, 0);
    replicated->handleUpdate(1, 0);
    EXPECT_EQ(replicated->getRemainingTimeToLive(), 0.5f);
    replicated->mNetworkableComp = nullptr;
    networkable->release();

    // A reset-when-removed object without armour is not repaired: the next update removes it.
    world.game.server = true;
    t->setResetWhenRemoved(true);
    SimpleObject* unarmoured = world.createObject(t);
    unarmoured->handleUpdate(1, 0);
    unarmoured->handleUpdate(1, 0);
    EXPECT_LT(unarmoured->getRemainingTimeToLive(), 0.0f);
    EXPECT_EQ(world.game.destroyed.size(), 1u);
    unarmoured->handleUpdate(1, 0);
    EXPECT_EQ(world.game.destroyed.back(), unarmoured);
}

TEST_F(SimpleObjects, ResetWhenRemovedRepairsAnArmouredObject) {
    SimpleObjectTemplate* t = newTemplate("bunker");
    t->setHasArmor(true);
    t->setMaxHitPoints(50);
    t->setHitPoints(50);
    t->setResetWhenRemoved(true);
    t->setTimeToLiveAfterDeath(3);
    SimpleObject* object = world.createObject(t);
    IArmor* armor = object->findArmor();
    ASSERT_NE(armor, nullptr);
    object->handleDamage(80);
    EXPECT_TRUE(object->getDestroyedState());
    EXPECT_TRUE(armor->isDestroyed());
    step(1);
    for (int i = 0; i < 4; ++i) step(1);
    EXPECT_FALSE(object->getDestroyedState());
    EXPECT_FALSE(object->getCriticalState());
    EXPECT_FALSE(object->getDeathNoticed());
    EXPECT_EQ(object->getRemainingTimeToLive(), 3.0f);
    EXPECT_EQ(armor->getHitPoints(), 50.0f);
    EXPECT_FALSE(armor->isDestroyed());
    EXPECT_TRUE(world.game.destroyed.empty());
}

TEST_F(SimpleObjects, DamageDrivesTheStatesThroughTheArmoursMessages) {
    SimpleObjectTemplate* t = newTemplate("tank");
    t->setHasArmor(true);
    t->setHitPoints(40);
    t->setMaxHitPoints(40);
    t->setCriticalDamage(15);
    t->setHasCollisionPhysics(true);
    t->setNoCollisionAsDestroyed(true);
    SimpleObject* object = world.createObject(t);
    IArmor* armor = object->findArmor();

    object->handleDamage(30);  // 10 left: critical
    EXPECT_TRUE(object->getCriticalState());
    EXPECT_FALSE(object->getDestroyedState());
    object->handleDamage(-20);  // healed to 30
    EXPECT_EQ(armor->getHitPoints(), 30.0f);
    EXPECT_FALSE(object->getCriticalState());
    object->handleDamage(0);  // heals by 0
    EXPECT_EQ(armor->getHitPoints(), 30.0f);

    // On a client damage does nothing.
    world.game.server = false;
    object->handleDamage(100);
    EXPECT_EQ(armor->getHitPoints(), 30.0f);
    world.game.server = true;

    object->handleDamage(29.9995f);
    EXPECT_EQ(armor->getHitPoints(), 0.0f);
    EXPECT_TRUE(armor->isDestroyed());
    EXPECT_TRUE(object->getDestroyedState());
    EXPECT_EQ(object->getFlags() & OFHasCollision, 0u);
    // A destroyed armour that cannot be repaired takes no more healing.
    object->handleDamage(-10);
    EXPECT_EQ(armor->getHitPoints(), 0.0f);
}

TEST_F(SimpleObjects, MessagesNeedAnArmourThatIsSending) {
    SimpleObjectTemplate* t = newTemplate("plain");
    SimpleObject* object = world.createObject(t);
    object->handleMessage(19, nullptr);
    EXPECT_FALSE(object->getCriticalState());
    object->handleMessage(20, nullptr);
    EXPECT_FALSE(object->getDestroyedState());

    // A child without armour answers to its parent's armour.
    t->setHasArmor(true);
    SimpleObject* parent = world.createObject(t);
    t->setHasArmor(false);
    SimpleObject* child = world.createObject(t);
    parent->addChild(child);
    EXPECT_EQ(child->findArmor(), parent->findArmor());
    EXPECT_NE(child->findArmor(), nullptr);
    // Messages that do not come from the armour change nothing.
    child->handleMessage(19, nullptr);
    child->handleMessage(20, nullptr);
    EXPECT_FALSE(child->getCriticalState());
    EXPECT_FALSE(child->getDestroyedState());
    // The parent's armour tells the parent; a bundle would pass the message on to its children.
    struct Relay : SimpleObject {
        using SimpleObject::SimpleObject;
        void handleMessage(TemplateMessage message, IPlayer* player) override {
            SimpleObject::handleMessage(message, player);
            if (IObject* c = getChild()) c->handleMessage(message, player);
        }
    };
    t->setHasArmor(true);
    t->setCriticalDamage(5);
    auto* relay = new Relay(t);
    SimpleObject* part = world.createObject(newTemplate("part"));
    relay->addChild(part);
    relay->handleDamage(7);  // 3 left: critical
    EXPECT_TRUE(relay->getCriticalState());
    EXPECT_TRUE(part->getCriticalState());
    relay->handleDamage(-4);
    EXPECT_FALSE(part->getCriticalState());
    relay->handleDamage(100);
    EXPECT_TRUE(relay->getDestroyedState());
    EXPECT_TRUE(part->getDestroyedState());
    part->handleMessage(5, nullptr);
    EXPECT_TRUE(part->getDestroyedState());
}

TEST_F(SimpleObjects, CollisionsByMaterialAndThroughTheArmour) {
    SimpleObjectTemplate* t = newTemplate("jeep");
    SimpleObject* object = world.createObject(t);
    SimpleObject* other = world.createObject(t);
    const Vec3 speed(1, 0, 0), zero(0, 0, 0);

    EXPECT_TRUE(object->handleCollision(other, speed, zero, zero, 3, 99));
    ASSERT_EQ(world.game.damages.size(), 1u);
    EXPECT_EQ(world.game.damages[0].target, object);
    EXPECT_EQ(world.game.damages[0].amount, 1e10f);
    world.game.server = false;
    EXPECT_TRUE(object->handleCollision(other, speed, zero, zero, 3, 99));
    EXPECT_EQ(world.game.damages.size(), 1u);
    world.game.server = true;

    // Without armour the game's rules are not asked.
    EXPECT_TRUE(object->handleCollision(other, speed, zero, zero, 3, 4));
    EXPECT_TRUE(world.game.collisions.empty());

    t->setHasArmor(true);
    SimpleObject* armoured = world.createObject(t);
    auto* armor = static_cast<Armor*>(armoured->findArmor());
    EXPECT_TRUE(armoured->handleCollision(other, speed, zero, zero, 37, 4));
    EXPECT_TRUE(armoured->handleCollision(other, speed, zero, zero, 4, 37));
    EXPECT_FALSE(armor->hasCollided());

    armoured->setAbsolutePosition(Pos3(0, 12, 0));
    EXPECT_TRUE(armoured->handleCollision(other, speed, zero, zero, 3, 6));
    EXPECT_TRUE(armor->hasCollided());
    EXPECT_EQ(armor->getLastHitMaterialIndex(), 6);
    EXPECT_EQ(armor->getLastCollisionHeight(), 12.0f);
    ASSERT_EQ(world.game.collisions.size(), 1u);
    EXPECT_EQ(world.game.collisions[0].first, other);  // the objects and materials swapped
    EXPECT_EQ(world.game.collisions[0].second, armoured);
    EXPECT_EQ(world.game.collisions[0].firstMaterial, 6);
    EXPECT_EQ(world.game.collisions[0].secondMaterial, 3);
    // The same object again within a second is not handed on; after it, it is.
    EXPECT_TRUE(armoured->handleCollision(other, speed, zero, zero, 3, 6));
    EXPECT_EQ(world.game.collisions.size(), 1u);
    armor->update(1.01f);
    EXPECT_TRUE(armoured->handleCollision(other, speed, zero, zero, 3, 6));
    EXPECT_EQ(world.game.collisions.size(), 2u);
    EXPECT_EQ(world.takeChannel(), "");

    // A speed that is not a number is reported and the collision still handled.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(armoured->handleCollision(nullptr, Vec3(nan, 0, 1), zero, Vec3(1, 2, 3), 3, 8));
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: speed:nan/0/1 other: terrain me:jeep relPos:1/2/3 mat:8");
    EXPECT_EQ(armor->getLastHitMaterialIndex(), 8);
}

// A spawner holding the object of one id.
class Spawner : public SimpleObject, public IObjectSpawner {
public:
    using SimpleObject::SimpleObject;
    uint32_t getHoldObjectId() const override { return holding; }
    uint32_t getWorldObjectId() const override { return getId(); }
    uint32_t getOSId() const override { return 0; }
    uint32_t holding = 0;
};

TEST_F(SimpleObjects, AVehicleHeldByItsSpawnerDoesNotCollideWithIt) {
    SimpleObjectTemplate* t = newTemplate("apc");
    t->setHasArmor(true);
    auto* vehicle = new Vehicle(t);
    vehicle->held = true;
    SimpleObject* wheel = world.createObject(newTemplate("wheel"));
    vehicle->addChild(wheel);
    auto* spawner = new Spawner(newTemplate("spawner"));
    SimpleObject* pad = world.createObject(newTemplate("pad"));
    spawner->addChild(pad);
    vehicle->spawnerId = world.manager->addObjectSpawner(spawner);  // the number a spawner hands its vehicle
    spawner->holding = vehicle->getId();
    const Vec3 zero(0, 0, 0);

    // The wheel answers to the vehicle's armour; the pad belongs to the spawner's tree.
    EXPECT_FALSE(wheel->handleCollision(pad, zero, zero, zero, 3, 4));
    EXPECT_FALSE(vehicle->handleCollision(spawner, zero, zero, zero, 3, 4));
    EXPECT_TRUE(world.game.collisions.empty());
    spawner->holding = 0;
    EXPECT_TRUE(wheel->handleCollision(pad, zero, zero, zero, 3, 4));
    spawner->holding = vehicle->getId();
    vehicle->held = false;
    EXPECT_TRUE(vehicle->handleCollision(spawner, zero, zero, zero, 3, 4));
    EXPECT_EQ(world.game.collisions.size(), 2u);
}

TEST_F(SimpleObjects, SoundSwitchesWriteTheirDebugTexts) {
    korrin_test::AssertCapture capture;
    SimpleObject::setReloadSoundScript(true);
    EXPECT_TRUE(SimpleObject::getReloadSoundScript());
    SimpleObject::setReloadSoundScript(false);
    EXPECT_FALSE(SimpleObject::getReloadSoundScript());
    EXPECT_EQ(capture.expressions(),
              "0|All sound scripts will be auto reloaded!;0|Auto reload of sound scripts turned off!;");
    SimpleObject* object = world.createObject(newTemplate("radio"));
    object->reloadSoundScript();
    EXPECT_FALSE(SimpleObject::getReloadSoundScript());
    EXPECT_FALSE(object->attachToListener());
}

// The AI's main object, template managers and templates, as far as the objects use them: every
// template makes nothing.
struct AiMain : vosk::qv::ai::IAIMain {
    void updateAIObject(vosk::qv::ai::IAIObject*) override {}
};
struct NoAiObject final : vosk::qv::ai::AIObjectMaker {
    vosk::qv::ai::IAIObject* createObject(int, IObject*) override { return nullptr; }
};
struct NoWeapon : vosk::qv::ai::WeaponTemplate {
    NoWeapon() : WeaponTemplate(6) {}
    vosk::qv::ai::IWeapon* createWeapon(bool, IObject*) override { return nullptr; }
};
struct AiNames final : vosk::qv::ai::TemplateLookup<vosk::qv::ai::AIObjectMaker> {
    vosk::qv::ai::AIObjectMaker* getTemplate(const std::string& name) override {
        return name == "soldier_ai" ? &made : nullptr;
    }
    void getAllUsedTemplateFiles(std::list<std::string>&) const override {}
    NoAiObject made;
};
struct WeaponNames : vosk::qv::ai::WeaponTemplateManager {
    WeaponNames() : WeaponTemplateManager(6) {}
    vosk::qv::ai::WeaponTemplate* getTemplate(const std::string& name) override {
        return name == "rifle_ai" ? &made : nullptr;
    }
    NoWeapon made;
};
struct KitNames : vosk::qv::ai::KitTemplateManager {
    using KitTemplateManager::getTemplate;
    vosk::qv::ai::KitTemplate* getTemplate(const std::string& name) override {
        return name == "kit_ai" ? reinterpret_cast<vosk::qv::ai::KitTemplate*>(this) : nullptr;
    }
};

TEST_F(SimpleObjects, AiTemplateNamesOnAnAiLevel) {
    AiMain ai;
    AiNames aiNames;
    WeaponNames weapons;
    KitNames kits;
    vosk::qv::ai::IAIMain::instance = &ai;
    vosk::qv::ai::WeaponTemplateManager::m_instance = &weapons;
    vosk::qv::ai::KitTemplateManager::m_instance = &kits;
    SimpleObjectTemplate* t = newTemplate("bot");
    {
        korrin_test::AssertCapture capture;
        const char* names[] = {"soldier_ai", "rifle_ai", "kit_ai", "nothing_ai"};
        for (const char* name : names) {
            t->setAITemplate(name);
            world.createObject(t);  // not an AI level: nothing is looked up
        }
        EXPECT_EQ(capture.expressions(), "");
        world.game.aiLevel = true;
        for (const char* name : names) {
            t->setAITemplate(name);
            world.createObject(t);
        }
        EXPECT_EQ(capture.expressions(),
                  "aiObject|Failed to create aiobject component from template: soldier_ai;"
                  "weapon|Failed to create weapon component from template: rifle_ai;"
                  "false|Ai related template 'nothing_ai' doesn't exist;");
        for (const auto& report : capture.get()) EXPECT_EQ(report.path, "Engine/WorldObjTemplBase/SimpleObject");
    }
    // Portal passing objects join the portal manager on an AI level.
    PortalManager portals;
    portalManager = &portals;
    t->setAITemplate("");
    t->setIsPortalPassing(true);
    t->setPortalPassingPosition(Vec3(0, 1, 0));
    SimpleObject* passing = world.createObject(t);
    auto* component = static_cast<IPortalPassing*>(passing->queryComponent(IID_IPortalPassing, IID_IPortalPassing));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getPortalPassingCoordinate(), Vec3(0, 1, 0));
    portalManager = nullptr;
    vosk::qv::ai::IAIMain::instance = nullptr;
    vosk::qv::ai::AITemplateManager::m_instance = nullptr;
    vosk::qv::ai::WeaponTemplateManager::m_instance = nullptr;
    vosk::qv::ai::KitTemplateManager::m_instance = nullptr;
}

// A fresh AI module on an AI level, with an AI main object, that runs the sample's AI scripts as
// files from the source tree.
struct SampleAi {
    explicit SampleAi(SimpleWorld& world) : world(world) {
        korrin_test::registerFileModule();
        files->setBaseSystem(unix);
        vosk::zarn::io::fileManager = files;
        vosk::qv::ai::IAIMain::instance = &main;
        world.game.aiLevel = true;
        module->init();
    }
    ~SampleAi() {
        world.game.aiLevel = false;
        module->close();
        module->release();
        vosk::qv::ai::Module::kill();
        vosk::qv::ai::IAIMain::instance = nullptr;
        vosk::zarn::io::fileManager = previous;
        files->release();
        unix->release();
    }
    // The path of the sample's soldier AI script of that name.
    static std::string script(const std::string& name) {
        return korrin_test::sourceDir() + "/sample/objects/Soldiers/ai/" + name;
    }
    std::string run(const std::string& line) {
        std::string result;
        vosk::zarn::io::mainConsole->executeLine(line + "\n", result, false, false, false, true, false);
        return result;
    }
    SimpleWorld& world;
    vosk::zarn::io::FileManager* files = new vosk::zarn::io::FileManager();
    vosk::zarn::io::UnixFileSystem* unix = new vosk::zarn::io::UnixFileSystem();
    vosk::zarn::io::IFileManager* previous = vosk::zarn::io::fileManager;
    AiMain main;
    vosk::qv::ai::Module* module = new vosk::qv::ai::Module();
};

// The sample soldiers' AI script, run as a file on a fresh AI module: an object of a template that
// names its AI template gets an AI object of the template's plug-ins, whose record for a side reads
// the live object. The script file is listed once for the AI templates and once for the plug-ins.
TEST_F(SimpleObjects, TheSampleSoldiersAiTemplateMakesTheirAiObjects) {
    namespace ai = vosk::qv::ai;
    SampleAi sample(world);
    const std::string script = SampleAi::script("Soldier.con");
    sample.run("run " + script);
    std::list<std::string> scripts;
    ai::aiTemplateManager->getAllUsedTemplateFiles(scripts);
    ai::aiTemplatePlugInManager->getAllUsedTemplateFiles(scripts);
    EXPECT_EQ(scripts, (std::list<std::string>{script, script}));

    SimpleObjectTemplate* t = newTemplate("NorthUniform");
    t->setAITemplate("Soldier");
    SimpleObject* soldier = world.createObject(t);
    ai::IAIObject* component = soldier->getAIObject();
    ASSERT_NE(component, nullptr);
    auto* aiObject = static_cast<ai::AIObject*>(component->queryInterface(ai::IID_IAIObject));
    EXPECT_EQ(aiObject->getObject(), soldier);
    EXPECT_EQ(aiObject->getFlags(), 0b111110u);  // physical, mobile, unit, armament, control info
    EXPECT_EQ(aiObject->getSoldierPose(), 0);    // not a soldier template
    EXPECT_TRUE(aiObject->isOfType(ai::ITSoldier));
    EXPECT_EQ(aiObject->getObjectTypeName(), "NorthUniform");
    component->setSide(2);
    soldier->setAbsolutePosition(Pos3(3, 4, 5));
    const uint32_t handle = component->getInformation(2);
    EXPECT_EQ(component->getInformation(2), handle);
    ai::Information* known = ai::informationManager->getInformation(handle);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->getSide(), 2);
    EXPECT_EQ(known->getPosition(), Pos3(3, 4, 5));
    soldier->setAbsolutePosition(Pos3(6, 4, 5));
    EXPECT_EQ(known->getPosition(), Pos3(6, 4, 5));
    // Bit 6 always; physical, mobile, unit, armament, control info.
    EXPECT_EQ(known->getPlugInFlags(), 0b1111101u);
    EXPECT_EQ(static_cast<ai::IPIMobile*>(known->getPlugIn(ai::IPTMobile))->getVehicleNumber(), 0);
    EXPECT_EQ(static_cast<ai::IPIUnit*>(known->getPlugIn(ai::IPTUnit))->getEquipmentType(), 0);
    EXPECT_EQ(static_cast<ai::IPIPhysical*>(known->getPlugIn(ai::IPTPhysical))->getStrengthType(), ai::CSTInfantry);
    // A kit's name gives nothing and is not reported.
    sample.run("run " + SampleAi::script("Kits.con"));
    {
        // Side 0 is reported, by the question and by the making, and gets a record of its own.
        korrin_test::AssertCapture capture;
        const uint32_t neutral = component->getInformation(0);
        EXPECT_NE(neutral, 0xFFFFFFFFu);
        EXPECT_NE(neutral, handle);
        EXPECT_EQ(capture.expressions().rfind("iSide != 0|;iSide != 0|;", 0), 0u) << capture.expressions();
    }
    {
        korrin_test::AssertCapture capture;
        // A weapon template makes AI weapons only over fire-arms and bundles: a simple object
        // named like the rifle gets none, and the object says so.
        t->setAITemplate("Rifle");
        SimpleObject* rifle = world.createObject(t);
        EXPECT_EQ(rifle->queryComponent(ai::IID_IWeapon, ai::IID_IWeapon), nullptr);
        EXPECT_EQ(rifle->getAIObject(), nullptr);
        EXPECT_EQ(capture.expressions(), "weapon|Failed to create weapon component from template: Rifle;");
        t->setAITemplate("MedicKit");
        SimpleObject* kit = world.createObject(t);
        EXPECT_EQ(kit->getAIObject(), nullptr);
        EXPECT_EQ(kit->queryComponent(ai::IID_IWeapon, ai::IID_IWeapon), nullptr);
        EXPECT_EQ(capture.expressions(), "weapon|Failed to create weapon component from template: Rifle;");
    }
    // After the AI is shut down the object keeps its description; the handles resolve to nothing.
    EXPECT_EQ(sample.run("AI.kill"), "AI shut down.");
    EXPECT_EQ(ai::informationManager, nullptr);
    EXPECT_EQ(component->getInformation(2), 0xFFFFFFFFu);
    EXPECT_EQ(aiObject->getAIName(), "Soldier");
}

// A player of either team enters a soldier of the sample's uniforms: the soldier's AI object takes
// the player's team as its side, its information for that side follows the soldier, and its pose
// follows the soldier's lower body.
class TeamHost final : public vosk::zarn::world::GameObjectHost {
public:
    bool isServer() override { return true; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer*) override { return team; }
    bool getIsAlive(IPlayer*) override { return true; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    int team = 0;
};

class SpawningPlayer final : public Player {
public:
    explicit SpawningPlayer(bool bot) : bot(bot) {}
    bool setVehicle(IObject* object, int) override {
        vehicle = object;
        return true;
    }
    IObject* getVehicle() override { return vehicle; }
    bool getIsRemote() override { return !bot; }
    bool getIsAIPlayer() override { return bot; }
    IObject* vehicle = nullptr;
    bool bot;
};

TEST_F(SimpleObjects, ASpawnedSoldierCarriesTheAiObjectOfItsTeam) {
    namespace ai = vosk::qv::ai;
    auto* machine = vosk::anim::AnimationStateMachine::init();
    machine->createState("Lb_Stand");
    machine->createState("Lb_Crouch")->setFlag(0x20);
    machine->createState("Lb_Lie")->setFlag(0x40);
    TeamHost host;
    GameObjectHost::install(&host);
    {
        SampleAi sample(world);
        sample.run("run " + SampleAi::script("Soldier.con"));
        sample.run("AITemplate.active Soldier");
        sample.run("AITemplate.basicTemp 1.5");
        struct Case {
            const char* uniform;
            bool bot;
            int team;
            Pos3 at;
        };
        const Case cases[] = {{"NorthUniform", true, 1, Pos3(10, 2, 30)}, {"SouthUniform", false, 2, Pos3(-5, 1, 8)}};
        std::vector<QVSoldierTemplate*> made;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.uniform);
            auto* uniform = new QVSoldierTemplate();
            made.push_back(uniform);
            uniform->setName(c.uniform);
            uniform->setAITemplate("Soldier");
            auto* soldier = dynamic_cast<QVSoldier*>(uniform->createObject());
            ASSERT_NE(soldier, nullptr);
            soldier->getLowerBody().reset(0);
            soldier->init();
            ai::IAIObject* component = soldier->getAIObject();
            ASSERT_NE(component, nullptr);
            host.team = c.team;
            SpawningPlayer player(c.bot);
            soldier->enter(&player);
            EXPECT_EQ(component->getSide(), c.team);
            soldier->setAbsolutePosition(c.at);
            ai::Information* known = ai::informationManager->getInformation(component->getInformation(c.team));
            ASSERT_NE(known, nullptr);
            EXPECT_EQ(known->getSide(), c.team);
            EXPECT_EQ(known->getPosition(), c.at);
            // The record reads the live object's transformation: turned a quarter about y, the
            // soldier faces along x.
            Mat4 turned = Mat4::getIdentity();
            turned[0] = 0, turned[2] = -1, turned[8] = 1, turned[10] = 0;
            turned[12] = c.at.x, turned[13] = c.at.y, turned[14] = c.at.z;
            soldier->setAbsoluteTransformation(turned);
            EXPECT_EQ(known->getTransformation(), turned);
            EXPECT_EQ(known->getFaceing(), Vec3(1, 0, 0));
            // The template's kinds and basic temperature; a refresh reaches the plug-ins, while the
            // own side's record keeps the time it was made with.
            EXPECT_EQ(known->getTypes(),
                      (1u << ai::ITSoldier) | (1u << ai::ITGround) | (1u << ai::ITMobile) | (1u << ai::ITUnit));
            EXPECT_EQ(known->getTemperature(), 1.5f);
            const float made = known->getTime();
            known->setTime(7.0f);
            EXPECT_EQ(known->getTime(), made);
            EXPECT_EQ(known->getPlugIn(ai::IPTMobile)->getTime(), 7.0f);
            auto* aiObject = static_cast<ai::AIObject*>(component->queryInterface(ai::IID_IAIObject));
            EXPECT_EQ(aiObject->getObjectTypeName(), c.uniform);
            for (const auto& [state, pose] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
                soldier->getLowerBody().setCurrentState(state);
                EXPECT_EQ(aiObject->getSoldierPose(), pose) << state;
            }
            soldier->exit();
        }
        world.manager->deleteAllRegisteredObjects();
        for (QVSoldierTemplate* uniform : made) uniform->release();
    }
    GameObjectHost::install(nullptr);
    vosk::anim::AnimationStateMachine::close();
}

}  // namespace
