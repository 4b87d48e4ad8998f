// The armour: its defaults and setter rules, the state changes with their messages, repair,
// destruction (statistic, destroyed level of detail, explosion), the damage-effect objects by
// level, the periodic damage of a step, the last hitter and the collision list.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObjTemplLod/LodWorld.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "support/TestPlayerRecord.h"
#include "Engine/WorldObject/SoldierFace.h"

using namespace lod_world;
using vosk::qv::QVPlayer;
using vosk::zarn::geom::NullTerrain;

namespace {

// An armoured object: it records the template messages it receives, and whether the armour was
// sending at the time.
class Tank : public SimpleObject {
public:
    using SimpleObject::SimpleObject;
    void handleMessage(TemplateMessage message, IPlayer*) override {
        messages.push_back(message);
        sending.push_back(armour != nullptr && armour->isSendingMessage());
    }
    float getBoundingRadius() const override { return radius; }
    std::vector<int> messages;
    std::vector<bool> sending;
    const IArmor* armour = nullptr;
    float radius = 1.0f;
};

class SoldierTemplate final : public SimpleObjectTemplate {
public:
    uint32_t getClassID() const override { return CID_QVSoldierTemplate; }
};

class Swimmer final : public SimpleObject, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    using SimpleObject::SimpleObject;
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
    bool isSwimming() const override { return swimming; }
    bool swimming = false;
};

struct Armour : ::testing::Test {
    Armour() {
        ground->setWaterLevel(-100.0f);
        geom::terrainBase = ground;
        playerManager = players;
        players->addPlayer(&hitter);
        tankTemplate = world().createTemplate("SimpleObject", "tank");
        tank = new Tank(tankTemplate);
        armour = make(*tank);
        channel();
    }
    ~Armour() override {
        for (Armor* a : made) a->release();
        players->removePlayer(&hitter);
        playerManager = nullptr;
        players->release();
        geom::terrainBase = nullptr;
        ground->release();
    }
    SimpleWorld& world() { return lod.world; }
    std::string channel() { return korrin_test::takeChannelText(world().channel); }
    Armor* make(Tank& object) {
        auto* a = new Armor(levels);
        a->init(&object);
        object.armour = a;
        made.push_back(a);
        return a;
    }
    // The effect objects shown under the tank: their template names in child order.
    std::string shown() const {
        std::string names;
        for (IObject* c = tank->getChild(); c != nullptr; c = c->getNextSibling())
            names += c->getTemplate()->getName() + " ";
        return names;
    }
    // A damage level with effects of the named templates at (i, 0, 0).
    void level(int key, std::initializer_list<const char*> names) {
        DamageEffects& set = sets.emplace_back();
        float x = 0.0f;
        for (const char* name : names) {
            const IObjectTemplate* t = objectTemplateManager->getTemplate(name);
            set.templates.push_back(t != nullptr ? t : world().createTemplate("SimpleObject", name));
            set.positions.push_back(Vec3(x, 0.0f, 0.0f));
            x += 1.0f;
        }
        levels[key] = &set;
    }
    // Runs the armour's update `steps` times with the step time.
    void run(int steps, float dt, Armor* a = nullptr) {
        for (int i = 0; i < steps; ++i) (a ? a : armour)->update(dt);
    }

    // What the game's rules were asked: the damage arguments and the explosions' arguments.
    std::vector<std::string> damages() const {
        std::vector<std::string> lines;
        for (const auto& d : game.damages) lines.push_back(d.args);
        return lines;
    }
    std::vector<std::string> explosions() const {
        std::vector<std::string> lines;
        for (const auto& e : game.explosions) lines.push_back(e.args);
        return lines;
    }

    LodWorld lod;
    RecordingGame& game = lod.world.game;
    NullTerrain* ground =
        static_cast<NullTerrain*>(static_cast<geom::ITerrain*>(NullTerrain::create(geom::IID_ITerrain, nullptr)));
    PlayerManager* players = new PlayerManager();
    korrin_test::PlayerRecord hitter{7};
    DamageEffectsMap levels;
    std::deque<DamageEffects> sets;
    std::vector<Armor*> made;
    SimpleObjectTemplate* tankTemplate = nullptr;
    Tank* tank = nullptr;
    Armor* armour = nullptr;
};

TEST_F(Armour, DefaultsAndTheSettersWithRules) {
    const Armor& a = *armour;
    EXPECT_EQ(a.getHitPoints(), 10.0f);
    EXPECT_EQ(a.getMaxHitPoints(), 10.0f);
    EXPECT_EQ(a.getMaterial(), 0);
    EXPECT_EQ(a.getDamageMod(), 1.0f);
    EXPECT_EQ(a.getAngleMod(), 0.0f);
    EXPECT_FLOAT_EQ(a.getSpeedMod(), 0.05f);
    EXPECT_EQ(a.getLastHitMaterialIndex(), -1);
    EXPECT_EQ(a.getLastGroundHitMaterialIndex(), -1);
    EXPECT_EQ(a.getLastHitPlayer(), -1);
    EXPECT_TRUE(a.getLastHitCanTK());
    EXPECT_EQ(a.getLastCollisionHeight(), -1.0f);
    EXPECT_EQ(a.getTimeToLiveAfterDeath(), -1.0f);
    EXPECT_EQ(a.getCriticalDamage(), 0.0f);
    EXPECT_EQ(a.getExplosionDamage(), 0.0f);
    EXPECT_EQ(a.getSinkInToLandAfterDeathSpeed(), 0.0f);
    EXPECT_EQ(a.getHpLostWhileCriticalDamage(), 1.0f);
    EXPECT_EQ(a.getHpLostWhileUpSideDown(), 1.0f);
    EXPECT_EQ(a.getHpLostWhileDamageFromWater(), 1.0f);
    EXPECT_EQ(a.getHpLostWhileDamageFromDeepWater(), 1.0f);
    EXPECT_TRUE(a.getCanBeRepairedAndDestroyed());
    EXPECT_FALSE(a.getDamageFromWater() || a.getDamageFromDeepWater() || a.isDestroyed() || a.isCriticalDamaged());
    EXPECT_EQ(a.getObject(), tank);
    EXPECT_EQ(armour->queryInterface(IID_IArmor), armour->queryInterface(IID_IBase));
    EXPECT_EQ(armour->queryInterface(IID_IObject), nullptr);

    armour->setMaxHitPoints(200);
    EXPECT_EQ(a.getMaxHitPoints(), 128.0f);
    armour->setHitPoints(150);  // no limit here: the maximum follows
    EXPECT_EQ(a.getHitPoints(), 150.0f);
    EXPECT_EQ(a.getMaxHitPoints(), 150.0f);
    armour->setHitPoints(0.0009f);
    EXPECT_EQ(a.getHitPoints(), 0.0f);
    EXPECT_TRUE(a.isDestroyed());

    // The last hit: material index rules; nothing changes once destroyed.
    Armor* fresh = make(*new Tank(tankTemplate));
    const struct {
        int material, last, ground;
    } hits[] = {{20, 20, -1}, {15, 15, 15}, {16, 16, 15}, {-3, -3, -3}, {1, 1, 1}};
    for (const auto& h : hits) {
        fresh->setLastHitMaterialIndex(h.material);
        EXPECT_EQ(fresh->getLastHitMaterialIndex(), h.last) << h.material;
        EXPECT_EQ(fresh->getLastGroundHitMaterialIndex(), h.ground) << h.material;
    }
    armour->setLastHitMaterialIndex(4);
    armour->setLastHitPlayer(7);
    armour->setHpLostWhileCriticalDamage(9);
    EXPECT_EQ(a.getLastHitMaterialIndex(), -1);
    EXPECT_EQ(a.getLastHitPlayer(), -1);
    EXPECT_EQ(a.getHpLostWhileCriticalDamage(), 1.0f);
    fresh->setLastHitPlayer(5);
    fresh->setLastHitPlayer(-1);  // ignored
    EXPECT_EQ(fresh->getLastHitPlayer(), 5);
}

TEST_F(Armour, StateChangesSendTheirMessagesWhileSending) {
    armour->setMaxHitPoints(100);
    armour->setHitPoints(50);
    armour->setCriticalDamage(20);
    tank->messages.clear();
    struct Step {
        float amount;  // above 0 damage, below 0 heal
        float hitPoints;
        std::vector<int> messages;
        bool critical, destroyed;
    };
    const Step steps[] = {
        {35, 15, {19}, true, false},      // 50 to 15: critical, once
        {5, 10, {}, true, false},         // 15 to 10: nothing
        {-20, 30, {18}, false, false},    // healed out of it
        {-200, 100, {}, false, false},    // healing stops at the maximum
        {99.9995f, 0, {20}, true, true},  // 0.0005 left: destroyed
        {5, 0, {}, true, true},           // no damage once destroyed
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "by " << s.amount);
        tank->messages.clear();
        tank->sending.clear();
        if (s.amount > 0)
            armour->damage(s.amount);
        else
            armour->heal(-s.amount);
        EXPECT_EQ(armour->getHitPoints(), s.hitPoints);
        EXPECT_EQ(tank->messages, s.messages);
        EXPECT_EQ(tank->sending, std::vector<bool>(s.messages.size(), true));
        EXPECT_EQ(armour->isCriticalDamaged(), s.critical);
        EXPECT_EQ(armour->isDestroyed(), s.destroyed);
        EXPECT_FALSE(armour->isSendingMessage());
    }
    // On a client damage and healing do nothing; set hit points still apply.
    game.server = false;
    armour->heal(10);
    EXPECT_EQ(armour->getHitPoints(), 0.0f);
    armour->setHitPoints(60);
    EXPECT_EQ(armour->getHitPoints(), 60.0f);
    armour->damage(10);
    EXPECT_EQ(armour->getHitPoints(), 60.0f);
}

TEST_F(Armour, RepairAfterDestruction) {
    const struct {
        bool repairable;
        float critical;
        float healTo;  // hit points after heal(10)
        std::vector<int> messages;
    } cases[] = {{false, 0, 0, {}}, {true, 0, 10, {18}}, {true, 15, 10, {19}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repairable << " " << c.critical);
        Tank* t = new Tank(tankTemplate);
        Armor* a = make(*t);
        a->setCriticalDamage(c.critical);
        a->setCanBeRepairedAndDestroyed(c.repairable);
        a->damage(50);
        ASSERT_TRUE(a->isDestroyed());
        t->messages.clear();
        a->heal(10);
        EXPECT_EQ(a->getHitPoints(), c.healTo);
        EXPECT_EQ(t->messages, c.messages);
        EXPECT_EQ(a->isDestroyed(), !c.repairable);
        if (!c.repairable) {
            a->setHitPoints(40);
            a->damage(1);
            EXPECT_EQ(a->getHitPoints(), 0.0f);
            EXPECT_TRUE(t->messages.empty());
        }
    }
}

TEST_F(Armour, DestructionCountsTheVehicleSwitchesTheLevelOfDetailAndExplodes) {
    // The level-of-detail child: the first object of its class below the tank's first child.
    LodWorld::runAll({"LodSelectorTemplate.create DistCompareSelector2 wreck", "lodSelectorTemplate.hasDestroyedLod 1",
                      "lodSelectorTemplate.addLodDistance 10"});
    auto* lodTemplate = world().createTemplate<LodObjectTemplate>("LodObject", "tankLod");
    world().createTemplate("SimpleObject", "hull");
    lodTemplate->addTemplate("hull");
    lodTemplate->setLodSelector("wreck");
    auto* levelsOfDetail = dynamic_cast<LodObject*>(lodTemplate->createObject());
    ASSERT_NE(levelsOfDetail, nullptr);
    tank->addChild(world().createObject(world().createTemplate("SimpleObject", "wheel")));
    tank->addChild(levelsOfDetail);
    auto* selector = dynamic_cast<DistCompareLodSelector2*>(levelsOfDetail->getLodSelector());
    ASSERT_NE(selector, nullptr);

    tank->setAbsolutePosition(Pos3(1, 2, 3));
    armour->setExplosionDamage(40);
    armour->setExplosionRadius(15);
    armour->setExplosionMaterial(204);
    armour->setExplosionForce(150);
    armour->setLastHitPlayer(7);
    armour->setLastHitCanTK(false);
    armour->damage(20);
    EXPECT_TRUE(selector->getUseDestroyedLod());
    EXPECT_EQ(hitter.getVehicleDestroyed(), (QVPlayer::StatMap{{tankTemplate->getId(), 1}}));
    EXPECT_EQ(explosions(), std::vector<std::string>{"1/2/3 r15 m204 d40 p7 0 -1 -1 f150 y1 0 0"});
    EXPECT_EQ(game.explosions.front().exploder, tank);
    // Set to 0 again on a repairable wreck: it explodes again. Healing brings the normal levels back.
    armour->setHitPoints(0);
    EXPECT_EQ(game.explosions.size(), 2u);
    armour->heal(5);
    EXPECT_FALSE(selector->getUseDestroyedLod());
    EXPECT_EQ(tank->messages, (std::vector<int>{20, 20, 18}));

    // A soldier counts no vehicle; no explosion damage, no explosion.
    auto* soldierTemplate = new SoldierTemplate();
    Tank* soldier = new Tank(soldierTemplate);
    Armor* soldierArmour = make(*soldier);
    soldierArmour->setLastHitPlayer(7);
    soldierArmour->setExplosionDamage(0.001f);
    soldierArmour->damage(100);
    EXPECT_TRUE(soldierArmour->isDestroyed());
    EXPECT_EQ(hitter.getVehicleDestroyed().size(), 1u);
    EXPECT_EQ(game.explosions.size(), 2u);
    world().manager->deleteAllRegisteredObjects();
    soldierTemplate->release();
}

TEST_F(Armour, EffectsOfTheDamageLevel) {
    level(30, {"smoke"});
    level(60, {"sparks", "sparks"});
    level(0, {"wreck"});
    level(-5, {"burnt"});
    level(-1, {"sunk"});
    armour->setMaxHitPoints(100);
    const struct {
        float hitPoints;
        int lastHitMaterial;
        bool inWater;
        const char* shown;
    } cases[] = {
        {45, -1, false, "sparks sparks "},  // the smallest level at least 45
        {30, -1, false, "smoke "},
        {29.5f, -1, false, "smoke "},
        {61, -1, false, ""},      // above every level: the shown set goes
        {0, 5, false, "burnt "},  // destroyed by material 5
        {0, 6, false, "wreck "},  // no level -6: the default destroyed level
        {0, -1, false, "wreck "},
        {0, 3, true, "sunk "},  // in water
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        Tank* t = new Tank(tankTemplate);
        Armor* a = make(*t);
        a->setMaxHitPoints(100);
        a->setLastHitMaterialIndex(c.lastHitMaterial);  // taken only before destruction
        a->setHitPoints(c.hitPoints);
        if (c.inWater) ground->setWaterLevel(50.0f);
        a->update(0.01f);
        ground->setWaterLevel(-100.0f);
        std::string names;
        for (IObject* child = t->getChild(); child != nullptr; child = child->getNextSibling())
            names += child->getTemplate()->getName() + " ";
        EXPECT_EQ(names, c.shown);
    }
    // Changing levels destroys the objects shown before; each new one gets message 0 at its place.
    armour->setHitPoints(45);
    run(1, 0.01f);
    ASSERT_EQ(shown(), "sparks sparks ");
    EXPECT_EQ(tank->getChild()->getNextSibling()->getRelativePosition().x, 1.0f);
    EXPECT_EQ(armour->getActiveEffectCount(), 2);
    armour->setHitPoints(20);
    run(1, 0.01f);
    EXPECT_EQ(shown(), "smoke ");
    armour->setHitPoints(61);
    run(1, 0.01f);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(armour->getCurrentEffects(), nullptr);
    // The destroyed set is chosen once, until the state changes again.
    armour->setLastHitMaterialIndex(5);
    armour->setHitPoints(0);
    run(1, 0.01f);
    EXPECT_EQ(shown(), "burnt ");
    armour->setHitPoints(0);  // still destroyed: the water makes no difference now
    ground->setWaterLevel(50.0f);
    run(1, 0.01f);
    ground->setWaterLevel(-100.0f);
    EXPECT_EQ(shown(), "burnt ");
    armour->setHitPoints(45);  // repaired: chosen anew
    run(1, 0.01f);
    EXPECT_EQ(shown(), "sparks sparks ");

    // At most 32 objects per level; each one past that is reported.
    std::vector<const char*> many(34, "smoke");
    DamageEffects& big = sets.emplace_back();
    for (size_t i = 0; i < many.size(); ++i) {
        big.templates.push_back(objectTemplateManager->getTemplate("smoke"));
        big.positions.push_back(Vec3(0, 0, 0));
    }
    levels[90] = &big;
    Tank* crowded = new Tank(tankTemplate);
    Armor* a = make(*crowded);
    a->setHitPoints(80);
    channel();
    a->update(0.01f);
    EXPECT_EQ(a->getActiveEffectCount(), 32);
    const std::string line = "\nSTREAM_ERROR: can't have more then 32 damage Effects on the same damage level";
    EXPECT_EQ(channel(), line + line);
}

TEST_F(Armour, PeriodicDamageOfTheStep) {
    game.debugDamage = true;
    armour->setCriticalDamage(20);
    armour->setHitPoints(10);  // critical
    armour->setHpLostWhileCriticalDamage(2);
    armour->setHpLostWhileUpSideDown(0);
    run(3, 0.25f);
    EXPECT_TRUE(game.damages.empty());
    run(1, 0.25f);  // a second gathered
    EXPECT_EQ(damages(), std::vector<std::string>{"2 -1 -1 -1 0/0/0 -1 0 1"});
    EXPECT_EQ(game.damages.front().target, tank);
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: Critical damage : 2 : tank");
    game.debugDamage = false;
    run(2, 0.6f);  // 1.2 seconds: damage times the time gathered
    EXPECT_EQ(game.damages.back().args, "2.4 -1 -1 -1 0/0/0 -1 0 1");
    EXPECT_EQ(channel(), "");

    // Upside down: needs a collision or a resting node; without a node it is reported.
    SimpleObjectTemplate* bareTemplate = world().createTemplate("SimpleObject", "bare");
    bareTemplate->setIsBundable(false);
    Tank* bare = new Tank(bareTemplate);
    ASSERT_EQ(bare->getPhysicsNode(), nullptr);
    channel();  // the object's own complaint about its physics
    Armor* a = make(*bare);
    a->setHpLostWhileUpSideDown(3);
    game.damages.clear();
    Mat4 upsideDown = Mat4::getIdentity();
    upsideDown(1, 1) = -1.0f;
    upsideDown(2, 2) = -1.0f;
    upsideDown[13] = 11.0f;  // within twice the radius above the ground at 10
    bare->setAbsoluteTransformation(upsideDown);
    run(1, 1.0f, a);
    EXPECT_TRUE(game.damages.empty());
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: No physicsNodeComp!");
    a->collision();
    game.debugDamage = true;
    run(1, 1.0f, a);
    EXPECT_EQ(damages(), std::vector<std::string>{"3 -1 -1 -1 0/0/0 -1 0 1"});
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: No physicsNodeComp!\nSTREAM_WARNING: Up side down damage : 3 : bare");
    const struct {
        float height;  // of the object's origin; the ground is at 10 and the radius 1
        bool upright;
        bool damaged;
    } poses[] = {{11.9f, false, true}, {12.1f, false, false}, {11.0f, true, false}};
    for (const auto& pose : poses) {
        Mat4 m = pose.upright ? Mat4::getIdentity() : upsideDown;
        m[13] = pose.height;
        bare->setAbsoluteTransformation(m);
        game.damages.clear();
        a->collision();
        run(1, 1.0f, a);
        EXPECT_EQ(game.damages.size(), pose.damaged ? 1u : 0u) << pose.height << " " << pose.upright;
    }
    // With a node: only while it rests (or after a collision).
    armour->setHpLostWhileCriticalDamage(0);
    armour->setHpLostWhileUpSideDown(3);
    ASSERT_NE(tank->getPhysicsNode(), nullptr);
    tank->setAbsoluteTransformation(upsideDown);
    game.damages.clear();
    run(1, 1.0f);
    EXPECT_TRUE(game.damages.empty());
    armour->collision();
    run(1, 1.0f);
    EXPECT_EQ(game.damages.size(), 1u);
    channel();

    // A soldier takes none of the once-per-second damage; the client takes none at all.
    auto* soldierTemplate = new SoldierTemplate();
    Tank* soldier = new Tank(soldierTemplate);
    Armor* soldierArmour = make(*soldier);
    soldierArmour->setCriticalDamage(20);
    soldierArmour->setHitPoints(5);
    run(3, 1.0f, soldierArmour);
    game.server = false;
    armour->setHpLostWhileCriticalDamage(1);
    armour->collision();
    run(3, 1.0f);
    EXPECT_EQ(game.damages.size(), 1u);
    channel();
    world().manager->deleteAllRegisteredObjects();
    soldierTemplate->release();
}

TEST_F(Armour, WaterDamageAfterTheDelayThenEverySecond) {
    // A boat hit by water lies still on its physics node: it stays in water.
    SimpleObjectTemplate* body = world().createTemplate("SimpleObject", "boat");
    body->setHasCollisionPhysics(true);
    body->setHasMobilePhysics(true);
    SimpleObject* boat = world().createObject(body);
    ASSERT_NE(boat->getPhysicsNode(), nullptr);
    boat->getPhysicsNode()->setIsSleeping();
    auto* a = new Armor(levels);
    made.push_back(a);
    a->init(boat);
    a->setHpLostWhileUpSideDown(0);
    a->setDamageFromWater(true);
    a->setHpLostWhileDamageFromWater(4);
    a->setWaterDamageDelay(2.0f);
    a->setLastHitMaterialIndex(1);
    std::vector<int> damagedAt;
    for (int step = 1; step <= 24; ++step) {
        a->update(0.25f);
        if (game.damages.size() > damagedAt.size()) damagedAt.push_back(step);
    }
    // Below 0 after 2.25 seconds, then after each further 1.25 seconds of 0.25-second steps.
    EXPECT_EQ(damagedAt, (std::vector<int>{9, 14, 19, 24}));
    ASSERT_FALSE(game.damages.empty());
    EXPECT_EQ(game.damages.front().args, "4 -1 -1 -1 0/0/0 -1 0 1");
    EXPECT_EQ(game.damages.front().target, boat);
    EXPECT_TRUE(a->isInWater());
    EXPECT_FALSE(a->isInDeepWater());
    // Out of the water the countdown starts again from the delay.
    boat->getPhysicsNode()->setIsAwake();
    run(2, 0.25f, a);
    EXPECT_FALSE(a->isInWater());
    boat->getPhysicsNode()->setIsSleeping();
    a->setLastHitMaterialIndex(1);
    game.damages.clear();
    run(8, 0.25f, a);
    EXPECT_TRUE(game.damages.empty());
    run(1, 0.25f, a);
    EXPECT_EQ(game.damages.size(), 1u);

    // Below the surface by more than the deep-water level (-3): in water and in deep water, with
    // their own settings and delays.
    armour->setHpLostWhileUpSideDown(0);
    armour->setDamageFromDeepWater(true);
    armour->setDeepWaterLevel(-3.0f);
    armour->setHpLostWhileDamageFromDeepWater(7);
    armour->setDeepWaterDamageDelay(0.5f);
    tank->setAbsolutePosition(Pos3(0, 5, 0));
    ground->setWaterLevel(6.0f);
    game.damages.clear();
    run(4, 0.25f);  // 1 metre under: not deep
    EXPECT_FALSE(armour->isInDeepWater());
    EXPECT_TRUE(game.damages.empty());
    ground->setWaterLevel(8.5f);
    game.debugDamage = true;
    channel();
    run(3, 0.25f);
    EXPECT_TRUE(armour->isInDeepWater());
    EXPECT_TRUE(armour->isInWater());
    EXPECT_EQ(damages(), std::vector<std::string>{"7 -1 -1 -1 0/0/0 -1 0 1"});
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: DeepWater damage : 7 : tank");
    armour->setDamageFromWater(true);
    armour->setHpLostWhileDamageFromWater(2);
    armour->setWaterDamageDelay(0);
    run(1, 0.25f);
    EXPECT_EQ(game.damages.back().args, "2 -1 -1 -1 0/0/0 -1 0 1");
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: Water damage : 2 : tank");
}

TEST_F(Armour, AHitByWaterCountsForOneStepOrWhileResting) {
    // A hit by material 1 puts the object in water for the next step only.
    armour->setLastHitMaterialIndex(1);
    EXPECT_FALSE(armour->getCollisionWithWater());
    run(1, 0.1f);
    EXPECT_TRUE(armour->isInWater());
    EXPECT_TRUE(armour->getCollisionWithWater());
    run(1, 0.1f);
    EXPECT_FALSE(armour->isInWater());
    // The water surface above the object counts too.
    ground->setWaterLevel(50.0f);
    EXPECT_TRUE(armour->getCollisionWithWater());
    ground->setWaterLevel(-100.0f);

    // A soldier is hit by water only while it swims.
    auto* soldierTemplate = new SoldierTemplate();
    const struct {
        bool swimming;
        bool inWater;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        auto* soldier = new Swimmer(soldierTemplate);
        soldier->swimming = c.swimming;
        auto* a = new Armor(levels);
        made.push_back(a);
        a->init(soldier);
        a->setLastHitMaterialIndex(1);
        a->update(0.1f);
        EXPECT_EQ(a->isInWater(), c.inWater) << c.swimming;
    }
    world().manager->deleteAllRegisteredObjects();
    soldierTemplate->release();
}

TEST_F(Armour, TheLastHitterIsForgottenAfterTwoSeconds) {
    armour->setHpLostWhileUpSideDown(0);
    armour->setLastHitPlayer(7);
    armour->setLastHitCanTK(false);
    run(19, 0.1f);
    EXPECT_EQ(armour->getLastHitPlayer(), 7);
    EXPECT_FALSE(armour->getLastHitCanTK());
    run(6, 0.1f);
    EXPECT_EQ(armour->getLastHitPlayer(), -1);
    EXPECT_TRUE(armour->getLastHitCanTK());
}

TEST_F(Armour, TheCollisionListKeepsFifteenForOneSecondEach) {
    armour->setHpLostWhileUpSideDown(0);
    std::vector<Tank*> others;
    for (int i = 0; i < 16; ++i) others.push_back(new Tank(tankTemplate));
    for (Tank* o : others) armour->addColObject(o);
    EXPECT_FALSE(armour->isInColList(others[0]));  // the oldest made way
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(armour->isInColList(others[i])) << i;
    armour->clearColObjectList();
    EXPECT_FALSE(armour->isInColList(others[5]));

    // Added at 0, 0.25 and 0.5 seconds: each gone in the step that passes its second.
    armour->addColObject(others[0]);
    run(1, 0.25f);
    armour->addColObject(others[1]);
    run(1, 0.25f);
    armour->addColObject(others[2]);
    const struct {
        float dt;
        bool first, second, third;
    } steps[] = {{0.4f, true, true, true},      // 0.9
                 {0.2f, false, true, true},     // 1.1
                 {0.2f, false, false, true},    // 1.3
                 {0.3f, false, false, false}};  // 1.6
    for (const auto& s : steps) {
        run(1, s.dt);
        EXPECT_EQ(armour->isInColList(others[0]), s.first);
        EXPECT_EQ(armour->isInColList(others[1]), s.second);
        EXPECT_EQ(armour->isInColList(others[2]), s.third);
    }
    EXPECT_EQ(armour->getColObjectList()[0], others[0]);
}

}  // namespace
