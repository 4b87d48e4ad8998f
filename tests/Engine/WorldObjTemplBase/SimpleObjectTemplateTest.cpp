// Simple object templates: their settings, the component builders with their messages, the
// damage-effect levels and the script lines, checked against golden files.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"
#include "Golden.h"
#include "SimpleWorld.h"

using namespace simple_world;

namespace {

// Each test builds templates by class name in a SimpleWorld, drives their setters and then looks
// at one of three results: the getters, the script text or the components of an object created
// from the template. Script text is compared with golden files or with literal lines. Errors and
// warnings gather in the world's channel. Taking the channel also empties it, so a check sees just
// what was reported since the last take, and an empty string means that nothing was reported.
class SimpleTemplates : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so the world starts fresh and two tests can both
    // name a template "tank".
    SimpleWorld world;
};

TEST_F(SimpleTemplates, SettersThatDoMoreThanStore) {
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "crate");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->queryImplementation(CID_SimpleObjectTemplate), t);
    EXPECT_EQ(t->queryImplementation(CID_ObjectTemplate), static_cast<ObjectTemplate*>(t));
    EXPECT_EQ(t->queryImplementation(CID_SpawnPointTemplate), nullptr);

    // The mesh name goes into the geometry string behind the prefix "MRMMesh:"; nothing is kept
    // for getMesh to return.
    t->setMesh("box");
    EXPECT_EQ(t->getGeometry(), "MRMMesh:box");
    EXPECT_EQ(t->getMesh(), "");

    // Hit points are rounded up to a whole number and negatives become 0: 12.2 gives 13, and
    // 0.0001 still gives 1, so a tiny positive value does not turn into 0.
    const struct { float value, stored; } hitPoints[] = {{12.2f, 13}, {10, 10}, {0.0001f, 1}, {-3, 0}};
    for (const auto& c : hitPoints) {
        t->setHitPoints(c.value);
        t->setMaxHitPoints(c.value);
        EXPECT_EQ(t->getHitPoints(), c.stored) << c.value;
        EXPECT_EQ(t->getMaxHitPoints(), c.stored) << c.value;
    }

    // The flag is cleared first because setting the fade start turns it on; in the other order the
    // check would not show that.
    t->setFadeAtTimeToLiveAfterDeath(false);
    t->setTimeToStartFadeAfterDeath(3);
    EXPECT_TRUE(t->getFadeAtTimeToLiveAfterDeath());
    EXPECT_EQ(t->getTimeToStartFadeAfterDeath(), 3.0f);

    // Resetting when removed turns this flag on, but switching the reset off again does not clear
    // it: false, then true, and still true.
    EXPECT_FALSE(t->getCanBeRepairedAndDestroyed());
    t->setResetWhenRemoved(false);
    EXPECT_FALSE(t->getCanBeRepairedAndDestroyed());
    t->setResetWhenRemoved(true);
    EXPECT_TRUE(t->getCanBeRepairedAndDestroyed());
    t->setResetWhenRemoved(false);
    EXPECT_TRUE(t->getCanBeRepairedAndDestroyed());

    // The sink-in speed puts the after-death settings back and keeps nothing itself.
    t->setTimeToLiveAfterDeath(4);
    // The start time goes before the flag, since it would turn the fade on again. With 4, 1 and
    // false in place, the return to 10, 8 and true below can come only from the sink-in call.
    t->setTimeToStartFadeAfterDeath(1);
    t->setFadeAtTimeToLiveAfterDeath(false);
    t->setSinkInToLandAfterDeathSpeed(2.5f);
    EXPECT_EQ(t->getTimeToLiveAfterDeath(), 10.0f);
    EXPECT_EQ(t->getTimeToStartFadeAfterDeath(), 8.0f);
    EXPECT_TRUE(t->getFadeAtTimeToLiveAfterDeath());
    EXPECT_EQ(t->getSinkInToLandAfterDeathSpeed(), 0.0f);

    // 0x104 reads back as the engine grip, 4: the bit 0x100 is dropped.
    t->setGrip(0x104);
    EXPECT_EQ(t->getGrip(), PGFEngineGrip);
    // Groups are bit masks: adding 0x5 sets bits 0 and 2, removing 0x4 clears bit 2 and leaves
    // 0x1.
    t->addToCollisionGroup(0x5);
    t->removeFromCollisionGroup(0x4);
    EXPECT_EQ(t->getCollisionGroup(), 0x1u);
    EXPECT_TRUE(t->getIsBundable());
    EXPECT_FALSE(t->getHasMobilePhysics());
}

TEST_F(SimpleTemplates, ScriptLinesMatchTheGoldenFiles) {
    SimpleObjectTemplate* plain = world.createTemplate("SimpleObject", "plain");
    EXPECT_EQ(scriptText(plain), golden("plain.con"));

    SimpleObjectTemplate* armoured = world.createTemplate("SimpleObject", "armoured");
    armoured->setHasArmor(true);
    EXPECT_EQ(scriptText(armoured), golden("armour-only.con"));

    SimpleObjectTemplate* grip = world.createTemplate("SimpleObject", "odd_grip");
    grip->setGrip(16);
    // Drops what the steps so far have reported, so that the empty channel expected after the
    // three grips speaks for the script writing and the two later setters.
    world.takeChannel();
    // A grip of no constant is written as its number, so that it reads back; the static friction
    // has a name but no constant.
    EXPECT_EQ(scriptText(grip), golden("grip-16.con"));
    // The number is written here although the stream operator has a name for 128; the next grip,
    // 36, does have a constant and is written by name.
    grip->setGrip(PGFStaticFriction);
    EXPECT_EQ(scriptText(grip), "ObjectTemplate.create SimpleObject odd_grip\nObjectTemplate.grip 128\n");
    grip->setGrip(PGFEngineDummyGrip);
    EXPECT_EQ(scriptText(grip),
              "ObjectTemplate.create SimpleObject odd_grip\nObjectTemplate.grip c_PGFEngineDummyGrip\n");
    EXPECT_EQ(world.takeChannel(), "");

    SimpleObjectTemplate* inertia = world.createTemplate("SimpleObject", "heavy_nose");
    inertia->setInertiaModifier(Vec3(2, 1, 1));
    EXPECT_EQ(scriptText(inertia), golden("inertia-2-1-1.con"));

    auto* spawn = world.createTemplate<SpawnPointTemplate>("SpawnPoint", "spawn_a");
    spawn->setSpawnRotation(Vec3(90, 0, 0));
    spawn->setSpawnPositionOffset(Pos3(1, 2.5f, -3));
    spawn->setSpawnPreventionDelay(5);
    // Larger than 2147483647, the highest signed 32-bit value, so an id handled as signed would
    // come out negative.
    spawn->setSpawnId(4000000000u);
    EXPECT_EQ(scriptText(spawn), golden("spawn-point.con"));

    auto* entry = world.createTemplate<EntryPointTemplate>("EntryPoint", "door");
    // Read before any setter has run, so 3 is the default radius.
    EXPECT_EQ(entry->getEntryRadius(), 3.0f);
    EXPECT_EQ(scriptText(entry), golden("entry-point.con"));
}

TEST_F(SimpleTemplates, EveryScriptRowWithItsCondition) {
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "full");
    t->setGeometry("crate_mesh");
    t->setHasMobilePhysics(true);
    t->setDrag(0.5f);
    t->setDragOffset(Vec3(0, 1, 0));
    t->setMass(120);
    t->setInertiaModifier(Vec3(2, 2, 2));
    t->setHasCollisionPhysics(true);
    t->setHasResponsePhysics(true);
    t->setHasDecalEmitter(true);
    t->setHasArmor(true);
    t->setHitPoints(50);
    t->setMaxHitPoints(60);
    t->setMaterial(7);
    t->setCriticalDamage(12.5f);
    t->setHpLostWhileCriticalDamage(0.1f / 30.0f);
    t->addArmorEffect(30, "smoke", Vec3(0, 1.5f, -2));
    t->addArmorEffect(0, "none", Vec3(0, 0, 0));
    t->setDamageFromWater(true);
    t->setGrip(0);
    t->setAITemplate("crate_ai");
    t->setHasDynamicShadow(true);
    t->setExplosionRadius(20);
    t->setExplosionDamage(0);
    t->setExplosionMaterial(5);
    t->setExplosionForce(1);
    t->setExplosionForceMod(2);
    t->setExplosionForceMax(3);
    // Not written: point physics, the physics frequency, modifiers, after-death and portal settings.
    t->setHasPointPhysics(true);
    t->setPhysicsFrequency(3);
    t->setDamageMod(4);
    t->setTimeToLiveAfterDeath(2);
    t->setIsPortalPassing(true);
    EXPECT_EQ(scriptText(t), golden("every-row.con"));

    // Without drag the offset is not written either.
    SimpleObjectTemplate* still = world.createTemplate("SimpleObject", "still");
    still->setDragOffset(Vec3(1, 0, 0));
    // Grip 0 gets a row of its own, so the expected text shows that rows are written and that just
    // the drag offset is left out.
    still->setGrip(0);
    EXPECT_EQ(scriptText(still), "ObjectTemplate.create SimpleObject still\nObjectTemplate.grip c_PGFNoGrip\n");
}

TEST_F(SimpleTemplates, GripNamesOfEveryKnownValue) {
    const struct {
        int value;
        const char* name;
    } grips[] = {{0, "c_PGFNoGrip"},           {1, "c_PGFContactGrip"},          {2, "c_PGFRollGrip"},
                 {4, "c_PGFEngineGrip"},       {8, "c_PGFRollGripWhenOccupied"}, {32, "c_PGFDummyGrip"},
                 {36, "c_PGFEngineDummyGrip"}, {128, "c_PGFStaticFriction"},     {3, "c_PGFContactGrip"}};
    for (const auto& g : grips) {
        std::ostringstream out;
        // The cast picks the stream operator of the grip type; a plain int would print as digits.
        out << static_cast<PhysicsGripFlags>(g.value);
        EXPECT_EQ(out.str(), g.name) << g.value;
    }
    // One warning for nine values: the eight known ones are silent, and 3, which is no single
    // known value, is reported and printed as the contact grip. A script holding that name would
    // read back as 1, not 3.
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_WARNING: Error: Unknown PhysicsGripFlags");
}

TEST_F(SimpleTemplates, PhysicsNodeAndResponseByTheSwitches) {
    // The two switches act separately. Mobile decides whether the node joins the node manager,
    // point decides for the point response, and with neither the response is static. The last row
    // shows the mix: a point response whose node is not registered.
    const struct {
        bool mobile, point;
        uint32_t responseClass;
        bool registered;
    } kinds[] = {
        {false, false, CID_StaticResponsePhysics, false},
        {true, true, CID_PointResponsePhysics, true},
        {true, false, CID_ResponsePhysics, true},
        {false, true, CID_PointResponsePhysics, false},
    };
    int n = 0;
    for (const auto& k : kinds) {
        // The world lasts through the whole loop, so each pass needs a template name of its own.
        SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "kind" + std::to_string(n++));
        t->setHasMobilePhysics(k.mobile);
        t->setHasPointPhysics(k.point);
        t->setDrag(0.25f);
        t->setMass(7);
        t->setCenterOfMassOffset(Vec3(0, -1, 0));
        t->setInertiaModifier(Vec3(3, 1, 1));
        t->setGrip(PGFRollGrip);
        t->addToCollisionGroup(6);
        SimpleObject* object = world.createObject(t);
        ASSERT_NE(object, nullptr);
        IPhysicsNode* node = object->getPhysicsNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getCompositeObject(), object);
        EXPECT_EQ(node->getIsMobile(), k.mobile);
        EXPECT_EQ((object->getFlags() & OFIsDynamic) != 0, k.mobile);
        if (k.mobile) {
            EXPECT_EQ(node->getDrag(), 0.25f);
            EXPECT_EQ(node->getMass(), 7.0f);
            EXPECT_EQ(node->getIsPoint(), k.point);
            // Centre of mass and inertia are checked just for the rigid body, the mobile node that
            // is not a point.
            if (!k.point) {
                EXPECT_EQ(node->getCenterOfMassOffset().y, -1.0f);
                EXPECT_EQ(node->getInertiaModifier().x, 3.0f);
            }
        }
        bool listed = false;
        for (IPhysicsNode* n2 : world.nodes.getNodes()) listed |= n2 == node;
        EXPECT_EQ(listed, k.registered);
        IResponsePhysics* response = object->getResponsePhysics();
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->getClassID(), k.responseClass);
        EXPECT_EQ(response->getObject(), object);
        EXPECT_EQ(response->getCollisionGroups(), 6u);
        // The response manager lists rigid-body and point responses; static ones take no part.
        const std::vector<IObject*> inManager = world.responses.getObjects();
        if (k.responseClass == CID_StaticResponsePhysics) {
            EXPECT_TRUE(inManager.empty());
        } else {
            // The list was empty when this pass began, as the end of the previous pass checks, so
            // the last entry must come from this object.
            ASSERT_FALSE(inManager.empty());
            EXPECT_EQ(inManager.back(), object);
        }
        // The builder's reference and the object's.
        EXPECT_EQ(node->addRef(), 3);
        // Gives back the reference taken by the check above; otherwise the count would stay one
        // too high and the node would outlive its object.
        node->release();

        object->immediateDestroy();
        // Destroying the object takes its node and response out of both managers, which the next
        // pass relies on.
        EXPECT_TRUE(world.nodes.getNodes().empty());
        EXPECT_TRUE(world.responses.getObjects().empty());
    }
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(SimpleTemplates, MissingManagersAndANonBundableKindAreReported) {
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "loose");
    t->setHasMobilePhysics(true);
    // Cleared after the template is made and before the object is: the managers are needed when
    // the components are built.
    physicsNodeManager = nullptr;
    responsePhysicsManager = nullptr;
    SimpleObject* object = world.createObject(t);
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_ERROR: No physicsNodeManager allocated.\nSTREAM_ERROR: No responsePhysicsManager allocated.");
    // The components stay attached.
    EXPECT_NE(object->getPhysicsNode(), nullptr);
    EXPECT_NE(object->getResponsePhysics(), nullptr);
    object->immediateDestroy();

    t->setIsBundable(false);
    // Two passes show that the error comes with each object and not just with the first.
    for (int i = 0; i < 2; ++i) {
        SimpleObject* unbundled = world.createObject(t);
        EXPECT_EQ(unbundled->getPhysicsNode(), nullptr);
        EXPECT_EQ(world.takeChannel(),
                  "\nSTREAM_ERROR: Should not set PhysicsComponent but PhysicsNodeComponent!"
                  "\nSTREAM_ERROR: No responsePhysicsManager allocated.");
        unbundled->immediateDestroy();
    }
    // The error does not depend on the component; a null one is reported too.
    t->removePhysicsComponent(nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: Removing physicsComponent, not physicsNodeComponent!");
}

TEST_F(SimpleTemplates, ArmourTakesTheSettingsAndTheEffectLevelsOnce) {
    world.createTemplate("SimpleObject", "smoke");
    world.createTemplate("SimpleObject", "fire");
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "tank");
    t->setHasArmor(true);
    t->setHitPoints(40);
    t->setMaxHitPoints(80);
    t->setCriticalDamage(15);
    t->setExplosionDamage(25);
    t->setWaterDamageDelay(4);
    t->addArmorEffect(30, "smoke", Vec3(0, 2, 0));
    // Template names are found whatever their case: "FIRE" gives the template "fire", checked
    // below as the second effect of level 30.
    t->addArmorEffect(30, "FIRE", Vec3(1, 0, 0));
    t->addArmorEffect(-5, "NONE", Vec3(0, 0, 0));
    t->addArmorEffect(-5, "smoke", Vec3(0, 0, 0));  // the level stays without effects
    t->addArmorEffect(10, "no_such_template", Vec3(0, 0, 0));
    // The effects are only noted so far; creating the first armour turns them into levels and
    // clears this mark.
    EXPECT_TRUE(t->getArmorEffectsPending());

    SimpleObject* object = world.createObject(t);
    auto* armor = static_cast<Armor*>(static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor)));
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->getObject(), object);
    EXPECT_EQ(armor->getHitPoints(), 40.0f);
    EXPECT_EQ(armor->getMaxHitPoints(), 80.0f);
    EXPECT_EQ(armor->getCriticalDamage(), 15.0f);
    EXPECT_EQ(armor->getExplosionDamage(), 25.0f);
    // Not set in this test, so 204 is the template's default reaching the armour.
    EXPECT_EQ(armor->getExplosionMaterial(), 204);
    EXPECT_EQ(armor->getWaterDamageDelay(), 4.0f);
    EXPECT_FALSE(armor->getCanBeRepairedAndDestroyed());
    // The addresses are equal: the armour uses the template's own map, not a copy, so levels
    // changed in the template are seen by the armour.
    EXPECT_EQ(&armor->getDamageEffects(), &t->getDamageEffects());
    EXPECT_TRUE(world.inUpdateList(object));

    const DamageEffectsMap& levels = t->getDamageEffects();
    // Five calls leave two levels. 30 holds smoke and fire, -5 is kept without effects because of
    // "NONE", and 10 gets no entry since its template does not exist.
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_NE(levels.at(30), nullptr);
    EXPECT_EQ(levels.at(30)->templates.size(), 2u);
    EXPECT_EQ(levels.at(30)->templates[1]->getName(), "fire");
    EXPECT_EQ(levels.at(30)->positions[0].y, 2.0f);
    // at() throws for a key that is absent, so this shows that level -5 exists and holds null.
    EXPECT_EQ(levels.at(-5), nullptr);
    EXPECT_FALSE(t->getArmorEffectsPending());

    // Added after the first armour: written, never turned into effects.
    t->addArmorEffect(5, "smoke", Vec3(0, 0, 0));
    world.createObject(t)->immediateDestroy();
    EXPECT_EQ(levels.count(5), 0u);
    // The script is written from the added effects and not from the levels, so 5 appears here
    // though the map has no such entry.
    EXPECT_NE(scriptText(t).find("ObjectTemplate.addArmorEffect 5 smoke 0/0/0\n"), std::string::npos);
    object->immediateDestroy();
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(SimpleTemplates, ArmourWithoutItsPoolIsReported) {
    SimpleObjectTemplate* t = world.createTemplate("SimpleObject", "tank");
    t->setHasArmor(true);
    // With the pool closed the armour cannot be allocated; the object is still created, just
    // without that component.
    Armor::closeMemory();
    SimpleObject* object = world.createObject(t);
    EXPECT_EQ(object->queryComponent(IID_IArmor, IID_IArmor), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    object->immediateDestroy();
    // The pool belongs to the Armor class and not to the fixture, so it is opened again for the
    // tests that follow. The checks above are EXPECTs, which carry on after a failure and so do
    // not skip this line.
    Armor::initMemory();
}

}  // namespace
