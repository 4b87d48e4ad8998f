// Projectiles in a small world with replication: the life time drawn at activation and what ends it,
// the team-kill window, the damage fall-off, the collision rules (a soldier hit among them), the
// tracer stretch, the proximity fuse above and under water, the end effect, the explosion, the
// pool's guards and sticky projectiles that stay their firearm's. The template's commands and
// script form are tried through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "TemplateScriptText.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;

namespace {

// Material 30 does 100 damage, 31 (an explosive's) 80.
struct Projectiles : ::testing::Test {
    Projectiles() {
        materials = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
        materialManager = materials;
        for (auto [index, damage] : {std::pair{30u, 100.0f}, {31u, 80.0f}}) {
            materials->setMaterial(index);
            materials->getMaterialPtr()->damage = damage;
        }
        w.world.manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        io::System::setClock(clock);
        WorldPref::mWorldTime = 0.0;
    }
    ~Projectiles() override {
        WorldPref::mWorldTime = 0.0;
        io::System::setClock(monotonicClock());
        materialManager = nullptr;
        materials->release();
    }

    // A replicated projectile template, set up further by `configure`.
    ProjectileTemplate* shotTemplate(const std::function<void(ProjectileTemplate&)>& configure = {}) {
        ProjectileTemplate* t = w.projectileTemplate("shot" + std::to_string(mTemplates++), 0);
        if (configure) configure(*t);
        return t;
    }
    // A replicated projectile of the template, flying from `from`.
    Projectile* flying(ProjectileTemplate* t, const Pos3& from = Pos3(0, 100, 0)) {
        Projectile* shot = w.make<Projectile>(t);
        shot->activate();
        shot->setAbsolutePosition(from);
        shot->setStartPos(from);
        return shot;
    }
    // A target with armour and a mobile node of the mass, at the position, moving at the speed.
    SimpleObject* target(const Pos3& at, float mass, const Vec3& speed) {
        SimpleObjectTemplate* t = w.simpleTemplate("target" + std::to_string(mTemplates++), true, 100.0f);
        t->setHasCollisionPhysics(true);
        SimpleObject* o = w.make(t);
        o->setAbsolutePosition(at);
        o->getPhysicsNode()->setMass(mass);
        o->getPhysicsNode()->setPositionalSpeed(speed);
        w.world.manager->updateObjectsInGrid();
        return o;
    }
    // Whether any message to the object is queued.
    bool messageFor(IObject* object, TemplateMessage message) {
        return w.world.manager->checkForMessage(object, message);
    }
    // The object manager's message step after `seconds`: the messages due are delivered.
    void pass(float seconds) {
        w.world.manager->destroyMessages();
        w.world.manager->checkMessages(seconds);
    }

    ObjectWorld w;
    IMaterialManager* materials = nullptr;
    ManualClock clock;
    int mTemplates = 0;
};

TEST_F(Projectiles, DrawTheirLifeTimeAndEndByItsMessage) {
    // The default time to live: uniform between 0 and 3 s, drawn anew by every call.
    ProjectileTemplate* t = shotTemplate();
    EXPECT_EQ(t->getTimeToLive().toString(), "CRD_UNIFORM/3/0/0");
    Projectile* shot = flying(t);
    float low = 3.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float left = shot->getTime();
        ASSERT_GE(left, 0.0f);
        ASSERT_LT(left, 3.0f);
        low = std::min(low, left);
        high = std::max(high, left);
    }
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 2.7f);
    // A fixed one, less the world time flown; the activation posts the end of the life time.
    shot->handleMessage(kProjectileRemoveMessage, nullptr);
    t->setTimeToLive(RandomDistribution(CRD_NONE, 2.0f, 0.0f, false));
    shot->activate();
    EXPECT_TRUE(messageFor(shot, kProjectileLifeTimeMessage));
    WorldPref::mWorldTime = 0.5;
    EXPECT_FLOAT_EQ(shot->getTime(), 1.5f);

    // The end of the life time, 2 s here: a reset, or with an on-time effect a detonation whose
    // removal follows 0.2 s later by message 23.
    for (bool onTime : {false, true}) {
        SCOPED_TRACE(onTime);
        Projectile* p = flying(shotTemplate([onTime](ProjectileTemplate& s) {
            s.setTimeToLive(RandomDistribution(CRD_NONE, 2.0f, 0.0f, false));
            s.setHasOnTimeEffect(onTime);
        }));
        pass(1.9f);
        EXPECT_FALSE(p->isDead());
        pass(0.15f);
        EXPECT_TRUE(p->isDead());
        EXPECT_EQ(p->isDetonated(), onTime);
        EXPECT_EQ(p->isActive(), onTime);
        pass(0.25f);
        EXPECT_FALSE(p->isActive());
        EXPECT_TRUE(p->getFlags() & OFIsDisabled);
        EXPECT_FALSE(p->getFlags() & (OFIsInGrid | OFHasUpdate));
        EXPECT_FALSE(messageFor(p, kProjectileLifeTimeMessage));
    }
}

TEST_F(Projectiles, ASecondActivateOrAResetOfAnIdleOneChangesNothing) {
    ProjectileTemplate* t = shotTemplate([](ProjectileTemplate& s) { s.setExplodeNearEnemyDistance(5.0f); });
    Projectile* idle = w.make<Projectile>(t);
    const uint32_t idleFlags = idle->getFlags();
    idle->resetProjectile();
    EXPECT_EQ(idle->getFlags(), idleFlags);
    EXPECT_TRUE(idle->isDead());  // replicated: dead until activated
    EXPECT_FALSE(idle->isActive());

    Projectile* shot = flying(t);
    EXPECT_EQ(shot->getActivationCounter(), 1);
    EXPECT_FALSE(shot->getFlags() & OFIsDisabled);
    EXPECT_TRUE(shot->getFlags() & OFIsInGrid);
    EXPECT_TRUE(shot->getFlags() & OFHasUpdate);  // the proximity fuse
    EXPECT_EQ(shot->getReferenceHeight(), kProximityHeightUnset);
    shot->setPlayerId(4);
    clock.advanceSeconds(1.0);
    WorldPref::mWorldTime = 1.0;
    shot->activate();
    EXPECT_EQ(shot->getActivationCounter(), 1);
    EXPECT_EQ(shot->getPlayerId(), 4);
    EXPECT_TRUE(shot->canTK());
}

TEST_F(Projectiles, MayHurtTeamMatesWithinTheirWindow) {
    const struct {
        float window;
        double flown;
        bool canTK;
    } cases[] = {{2.0f, 0.0, true}, {2.0f, 1.99, true}, {2.0f, 2.0, false}, {2.0f, 10.0, false}, {-1.0f, 1000.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " " << c.flown);
        WorldPref::mWorldTime = 5.0;
        Projectile* shot = flying(shotTemplate([&c](ProjectileTemplate& s) { s.setTimeToRemoveTK(c.window); }));
        WorldPref::mWorldTime = 5.0 + c.flown;
        EXPECT_EQ(shot->canTK(), c.canTK);
    }
}

TEST_F(Projectiles, DamageFallsOffWithTheDistanceFromTheStart) {
    const struct {
        int templateMaterial;
        float minDamage, start, end, distance, damage;
    } cases[] = {
        {30, 0.25f, 50, 150, 40, 100},
        {30, 0.25f, 50, 150, 100, 62.5f},
        {30, 0.25f, 50, 150, 200, 25},
        {30, 1.0f, 50, 150, 200, 100},
        {30, 0.25f, 0, 150, 200, 100},
        // Without a material of its own the material hit decides (31 here): its damage, fallen off.
        {-1, 0.25f, 50, 150, 200, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateMaterial << " " << c.minDamage << " " << c.start << " "
                                        << c.distance);
        Projectile* shot = flying(shotTemplate([&c](ProjectileTemplate& s) {
                                      s.setMaterial(c.templateMaterial);
                                      s.setMinDamage(c.minDamage);
                                      s.setDistToStartLoseDamage(c.start);
                                      s.setDistToMinDamage(c.end);
                                  }),
                                  Pos3(10, 0, 0));
        EXPECT_FLOAT_EQ(shot->getDamage(31, Pos3(10, 0, c.distance)), c.damage);
    }
}

TEST_F(Projectiles, CollisionsEndThemByTheirTemplatesRules) {
    SimpleObject* wall = target(Pos3(0, 0, 50), 1000.0f, Vec3(0, 0, 0));
    const struct {
        const char* name;
        std::function<void(ProjectileTemplate&)> configure;
        bool withObject;
        int material;
        bool result, lives;
    } cases[] = {
        {"water, not detonating: ignored", [](ProjectileTemplate& s) { s.setDetonateOnWaterCollision(false); }, false,
         1, false, true},
        {"water: ended", {}, false, 1, true, false},
        {"ground, dying after collisions", {}, false, 2, true, false},
        {"ground, not dying", [](ProjectileTemplate& s) { s.setDieAfterColl(false); }, false, 2, true, true},
        {"ground, a collision effect",
         [](ProjectileTemplate& s) {
             s.setDieAfterColl(false);
             s.setHasCollisionEffect(true);
         },
         false, 2, true, false},
        {"water, not dying", [](ProjectileTemplate& s) { s.setDieAfterColl(false); }, false, 1, false, true},
        {"an object, dying at object hits",
         [](ProjectileTemplate& s) {
             s.setDieAfterColl(false);
             s.setDieAtObjectHit(true);
         },
         true, 2, true, false},
        {"an object, not dying", [](ProjectileTemplate& s) { s.setDieAfterColl(false); }, true, 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Projectile* shot = flying(shotTemplate(c.configure));
        EXPECT_EQ(shot->handleCollision(c.withObject ? wall : nullptr, Vec3(0, 0, 300), Vec3(0, 0, 0), Vec3(0, 0, 0), 0,
                                        c.material),
                  c.result);
        EXPECT_EQ(shot->isActive(), c.lives);
        EXPECT_EQ(shot->isDead(), !c.lives);
        // A dead projectile takes no more collisions.
        if (!c.lives) {
            EXPECT_TRUE(shot->handleCollision(nullptr, Vec3(0, 0, 1), Vec3(), Vec3(), 0, 1));
        }
    }
    // A soldier hit answers false, whether the projectile ends there or flies on.
    auto* soldierTemplate = new QVSoldierTemplate();
    IObject* soldier = soldierTemplate->createObject();
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies);
        Projectile* shot = flying(shotTemplate([dies](ProjectileTemplate& s) { s.setDieAfterColl(dies); }));
        EXPECT_FALSE(shot->handleCollision(soldier, Vec3(0, 0, 300), Vec3(), Vec3(), 0, 2));
        EXPECT_EQ(shot->isActive(), !dies);
    }
    soldier->destroy();
    w.world.manager->destroyObjects();
    soldierTemplate->release();
}

TEST_F(Projectiles, TracersStretchUpToSpeedOverScaler) {
    Projectile* shot = w.make<Projectile>(shotTemplate([](ProjectileTemplate& s) { s.setTracerScaler(0.5f); }));
    auto* tracer = new standin::Geometry();
    tracer->mScaleable = true;
    shot->mGeometryComp = tracer;
    tracer->setScale(Vec3(3, 3, 3));
    shot->activate();
    EXPECT_EQ(tracer->getScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(w.world.inUpdateList(shot));
    shot->getPhysicsNode()->setPositionalSpeed(Vec3(0, 300, 0));
    const struct {
        double at;
        float length;
        bool updated;
    } steps[] = {{0.05, 300, true}, {0.099, 594, true}, {0.2, 600, false}};
    double now = 0.0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        clock.advanceSeconds(s.at - now);
        now = s.at;
        shot->handleUpdate(1.0f / 30, 0);
        EXPECT_NEAR(tracer->getScale().z, s.length, 0.5f);
        EXPECT_EQ(tracer->getScale().x, 10.0f);
        EXPECT_EQ(w.world.inUpdateList(shot), s.updated);
    }
    // Update bit 0x4 stops the step.
    tracer->setScale(Vec3(1, 1, 1));
    shot->handleUpdate(1.0f / 30, 0x4);
    EXPECT_EQ(tracer->getScale(), Vec3(1, 1, 1));
}

TEST_F(Projectiles, AProximityFuseFiresByItsRulesAboveAndUnderWater) {
    const struct {
        const char* name;
        Pos3 at;
        float mass;
        Vec3 speed;
        bool fires;
        bool underWater = false;
    } cases[] = {
        {"below 110", Pos3(0, 105, 5), 1000, Vec3(0, 0, -10), false},
        {"above 110", Pos3(0, 115, 5), 1000, Vec3(0, 0, -10), true},
        {"too slow", Pos3(0, 115, 5), 1000, Vec3(0, 0, -4), false},
        {"moving away", Pos3(0, 115, 5), 1000, Vec3(0, 0, 10), false},
        {"too heavy", Pos3(0, 115, 5), 200000, Vec3(0, 0, -10), false},
        {"beyond the distance", Pos3(0, 115, 19), 1000, Vec3(0, 0, -10), false},
        // Under water only heavy targets count, still or not, above or below within the distance.
        {"under water, a heavy one below", Pos3(0, 85, 5), 60000, Vec3(0, 0, 0), true, true},
        {"under water, a light one", Pos3(0, 115, 5), 40000, Vec3(0, 0, -10), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectileTemplate* t = shotTemplate([](ProjectileTemplate& s) { s.setExplodeNearEnemyDistance(20.0f); });
        Projectile* shot = flying(t, Pos3(0, 100, 0));
        shot->getPhysicsNode()->setMass(1.0f);
        w.world.manager->updateObjectsInGrid();
        shot->handleUpdate(1.0f / 30, 0);  // finds its reference height with nothing near
        EXPECT_FLOAT_EQ(shot->getReferenceHeight(), 110.0f);
        EXPECT_FALSE(shot->isDetonated());
        shot->getPhysicsNode()->setUnderWater(c.underWater ? 5.0f : 0.0f);
        SimpleObject* near = target(c.at, c.mass, c.speed);
        shot->handleUpdate(1.0f / 30, 0);
        EXPECT_EQ(shot->isDetonated(), c.fires);
        near->destroy();
        w.world.manager->destroyObjects();
    }
    // A target with armour but without a physics node is reported and passed over.
    Projectile* shot = flying(shotTemplate([](ProjectileTemplate& s) { s.setExplodeNearEnemyDistance(20.0f); }));
    SimpleObject* post = target(Pos3(0, 115, 5), 1000, Vec3(0, 0, -10));
    static_cast<const SimpleObjectTemplate*>(post->getTemplate())->removePhysicsNodeComponent(post);
    ASSERT_EQ(post->getPhysicsNode(), nullptr);
    w.world.channel.str("");
    shot->handleUpdate(1.0f / 30, 0);
    EXPECT_FALSE(shot->isDetonated());
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_ERROR: No physicsNodeComp!");
}

TEST_F(Projectiles, ExplosivesHandTheGameServerTheirExplosion) {
    ProjectileTemplate* t = shotTemplate([](ProjectileTemplate& s) {
        s.setDamageType(kExplosiveDamageType);
        s.setMaterial2(31);
        s.setRadius(7);
        s.setForceOnExplosion(90.0f);
        s.setYModOnExplosion(0.5f);
        s.setTimeToRemoveTK(1.0f);
    });
    Projectile* shell = flying(t, Pos3(1, 2, 3));
    shell->setPlayerId(3);
    shell->setTeam(2);
    shell->setFireArmsToProjectile(7);
    WorldPref::mWorldTime = 2.0;
    shell->detonate();
    ASSERT_EQ(w.world.game.explosions.size(), 1u);
    EXPECT_EQ(w.world.game.explosions[0].exploder, shell);
    EXPECT_EQ(w.world.game.explosions[0].args, "1/2/3 r7 m31 d80 p3 0 2 7 f90 y0.5 0 0");
    // A detonated projectile does not detonate again while it waits for its removal.
    shell->detonate();
    EXPECT_EQ(w.world.game.explosions.size(), 1u);
    EXPECT_TRUE(shell->isActive());
    EXPECT_TRUE(messageFor(shell, kProjectileRemoveMessage));
}

// The end effect: the template's own, or with useMMOnEndEffect the material table's for material2
// against the surface the armour holder last hit.
TEST_F(Projectiles, EndEffectsComeFromTheTemplateOrFromTheMaterialHit) {
    for (const char* effect : {"Boom", "Sparks", "Splash"})
        w.world.createTemplate<SimpleObjectTemplate>("SimpleObject", effect);
    for (auto [index, attack, defence] : {std::tuple{31u, 4, -1}, {2u, -1, 0}, {3u, -1, 1}}) {
        materials->setMaterial(index);
        materials->getMaterialPtr()->attGroup = attack;
        materials->getMaterialPtr()->defGroup = defence;
    }
    materials->setAttGroup(4);
    materials->setCell(0, 1.0f, "Sparks");
    materials->setCell(1, 1.0f, "Splash");
    // The effects played where the projectile ended, by template name.
    const auto playedAt = [this](const Pos3& at) {
        w.world.manager->updateObjectsInGrid();
        std::string names;
        for (ObjectMap* objects :
             {&w.world.manager->getAllObjectsFromGrid(), &w.world.manager->getAllNoCollisionObjectsFromGrid()})
            for (const auto& [id, o] : *objects)
                if (!dynamic_cast<Projectile*>(o) && (Vec3(o->getAbsolutePosition()) - Vec3(at)).getMagnitude() < 0.01f)
                    names += o->getTemplate()->getName() + " ";
        return names;
    };
    const struct {
        bool byMaterial, armour;
        int surface;  // the material last hit
        const char* played;
    } cases[] = {
        {false, true, 2, "Boom "},
        {true, false, 2, "Boom "},  // no armour holder: the template's own
        {true, true, 2, "Sparks "},
        {true, true, 3, "Splash "},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byMaterial << c.armour << c.surface);
        ProjectileTemplate* t = shotTemplate([&c](ProjectileTemplate& s) {
            s.setEndEffectTemplate("Boom");
            s.setMaterial2(31);
            s.setUseMMOnEndEffect(c.byMaterial);
            s.setHasArmor(c.armour);
            s.setMaxHitPoints(100.0f);
        });
        x += 10.0f;
        Projectile* shot = flying(t, Pos3(x, 100, 0));
        if (c.armour) {
            IArmor* armour = static_cast<IArmor*>(shot->queryComponent(IID_IArmor, IID_IArmor));
            ASSERT_NE(armour, nullptr);
            armour->setLastHitMaterialIndex(c.surface);
        }
        shot->detonate();
        EXPECT_EQ(playedAt(Pos3(x, 100, 0)), c.played);
    }
}

TEST_F(Projectiles, ThePoolMustExistForProjectilesToBeMade) {
    ProjectileTemplate* t = shotTemplate();
    IMemoryPool* pool = Projectile::mMemoryPool;
    Projectile::mMemoryPool = nullptr;
    w.world.channel.str("");
    EXPECT_EQ(t->createObject(), nullptr);
    Projectile::mMemoryPool = pool;
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_ERROR: mem err");
    // The module's init keeps the pool it has.
    Projectile::initMemory();
    EXPECT_EQ(Projectile::mMemoryPool, pool);
}

// Projectiles come from their own pool, 1024 to a chunk: the 1025th takes a block of a second chunk
// chained behind the first, and every block goes back when they are destroyed.
TEST_F(Projectiles, FillAChunkOfTheirPoolAndChainASecondOne) {
    auto* pool = dynamic_cast<MemoryPool*>(Projectile::mMemoryPool);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->allocationCount(), 0);
    EXPECT_EQ(pool->maxNumAllocs(), 1024);
    EXPECT_GE(pool->blockSize(), sizeof(Projectile));
    ProjectileTemplate* t = shotTemplate();
    std::vector<IObject*> shots;
    for (int i = 0; i < 1025; ++i) shots.push_back(t->createObject());
    ASSERT_EQ(std::count(shots.begin(), shots.end(), nullptr), 0);
    EXPECT_EQ(pool->allocationCount(), 1024);
    ASSERT_NE(pool->nextPool(), nullptr);
    EXPECT_EQ(pool->nextPool()->allocationCount(), 1);
    EXPECT_TRUE(pool->nextPool()->owns(shots.back()));
    EXPECT_TRUE(pool->owns(shots.front()));
    for (IObject* shot : shots) shot->destroy();
    w.world.manager->destroyObjects();
    EXPECT_EQ(pool->allocationCount(), 0);
    EXPECT_EQ(pool->nextPool()->allocationCount(), 0);
}

// A sticky projectile rides in the frame of what it hit; its reset lets go, and the object going
// does not take the pooled projectile with it.
TEST_F(Projectiles, StickyOnesStayTheirPoolsWhenTheirObjectGoes) {
    ProjectileTemplate* t = shotTemplate([](ProjectileTemplate& s) {
        s.setIsSticky(true);
        s.setDieAfterColl(false);
    });
    SimpleObject* truck = target(Pos3(10, 0, 0), 1000.0f, Vec3(0, 0, 0));
    truck->setAbsoluteTransformation(transformation(axisRotation(0, 1, 0, 90), Vec3(10, 0, 0)));
    Projectile* charge = flying(t, Pos3(8, 0, 0));
    charge->handleCollision(truck, Vec3(300, 0, 0), Vec3(), Vec3(1, 0, 2), 0, 2);
    ASSERT_TRUE(charge->isStuck());
    EXPECT_EQ(charge->getStuckToObject(), truck);
    EXPECT_EQ(charge->getParent(), truck);
    const Pos3 where = charge->getAbsolutePosition();
    EXPECT_NEAR(where.x, 9.0f, 1e-4f);
    EXPECT_NEAR(where.z, 2.0f, 1e-4f);
    // A second hit does not stick it again.
    charge->handleCollision(truck, Vec3(300, 0, 0), Vec3(), Vec3(5, 0, 0), 0, 2);
    EXPECT_NEAR(charge->getAbsolutePosition().x, 9.0f, 1e-4f);

    // Its reset lets go and clears the collision list of the armour it rode on.
    IArmor* truckArmour = static_cast<IArmor*>(truck->queryComponent(IID_IArmor, IID_IArmor));
    ASSERT_NE(truckArmour, nullptr);
    truckArmour->addColObject(charge);
    charge->resetProjectile();
    EXPECT_FALSE(charge->isStuck());
    EXPECT_EQ(charge->getParent(), nullptr);
    EXPECT_EQ(truck->getChild(), nullptr);
    EXPECT_FALSE(truckArmour->isInColList(charge));

    // On an object whose physics is stepped apart it is stepped apart too, until it lets go.
    setPhysicsApart(truck, true, true);
    charge->activate();
    charge->handleCollision(truck, Vec3(300, 0, 0), Vec3(), Vec3(1, 0, 0), 0, 2);
    EXPECT_TRUE(isPhysicsApart(charge));
    EXPECT_TRUE(charge->getPhysicsNode()->getHasSeparatePhysicsUpdate());
    charge->resetProjectile();
    EXPECT_FALSE(isPhysicsApart(charge));
    EXPECT_FALSE(charge->getPhysicsNode()->getHasSeparatePhysicsUpdate());
    setPhysicsApart(truck, true, false);

    charge->activate();
    charge->setAbsolutePosition(Pos3(8, 0, 0));
    charge->handleCollision(truck, Vec3(300, 0, 0), Vec3(), Vec3(1, 0, 0), 0, 2);
    ASSERT_EQ(charge->getParent(), truck);
    truck->destroy();
    w.world.manager->destroyObjects();
    EXPECT_TRUE(charge->getFlags() & OFIsActive);
    EXPECT_EQ(charge->getParent(), nullptr);
    EXPECT_FALSE(charge->isActive());
    charge->activate();
    EXPECT_TRUE(charge->isActive());
    EXPECT_EQ(charge->getActivationCounter(), 4);
}

// ---- The template's commands and script form ----

struct ProjectileCommands : ::testing::Test {
    static std::string scriptOf(const std::string& name) { return korrin_test::templateScriptOf(name); }
    static void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) korrin_test::runLine(line);
    }
    simple_world::SimpleWorld world;
    korrin_test::GameModuleSetUp game;
};

// A fresh template's answers; the two conversions; a life time replaced as a whole by each reading;
// an effect name taken before its template exists; other kinds answer none of the commands.
TEST_F(ProjectileCommands, AnswerTheirStartValuesAndConvertAsTheyStore) {
    using korrin_test::runLine;
    EXPECT_EQ(runLine("ObjectTemplate.create Projectile fresh"), "fresh");
    const std::pair<const char*, const char*> fresh[] = {
        {"timeToLive", "CRD_UNIFORM/3/0/0"},
        {"gravityModifier", "1"},
        {"explodeNearEnemyDistance", "-1"},
        {"radius", "10"},
        {"material2", "-1"},
        {"minDamage", "1"},
        {"forceOnExplosion", "150"},
        {"YModOnExplosion", "1"},
        {"dieAfterColl", "1"},
        {"detonateOnWaterCollision", "1"},
        {"minDist", "2"},
        {"maxDist", "10"},
        {"minDistAlpha", "1"},
        {"maxDistAlpha", "0.2"},
        {"timeToRemoveTK", "-1"},
        {"useMMOnEndEffect", "0"},
        {"damageType", "0"},
        {"endEffectTemplate", ""},
        {"startEffectTemplate", ""},
        {"tracerScaler", "0"},
        {"isSticky", "0"},
        {"noFFSound", "0"},
    };
    for (const auto& [command, answer] : fresh)
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
    auto* t = static_cast<ProjectileTemplate*>(getActiveTemplate(CID_ProjectileTemplate));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTimeToActivate(), -1.0f);
    const struct {
        const char* set;
        const char* get;
        const char* answer;
    } values[] = {
        {"damageType 2.9", "damageType", "2"},
        {"damageType -2.9", "damageType", "-2"},
        {"radius 3000000", "radius", "3000000"},
        {"radius -7", "radius", "-7"},
        {"timeToLive CRD_NORMAL/5/1/1", "timeToLive", "CRD_NORMAL/5/1/1"},
        {"timeToLive CRD_EXPONENTIAL", "timeToLive", "CRD_EXPONENTIAL/0/0/0"},
        {"timeToLive CRD_SOMETIMES/4/2/1", "timeToLive", "CRD_NONE/4/2/1"},
        {"endEffectTemplate NotMadeYet", "endEffectTemplate", "NotMadeYet"},
        {"startEffectTemplate NorThis", "startEffectTemplate", "NorThis"},
    };
    for (const auto& v : values) {
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + v.set), "") << v.set;
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + v.get), v.answer) << v.set;
    }
    EXPECT_EQ(t->getDamageType(), -2);
    EXPECT_EQ(t->getRadius(), -7);
    EXPECT_EQ(&t->getEndEffectTemplate(), &t->getEndEffectTemplate());
    // The radius is kept as a float: a whole number beyond the float's precision reads back as the
    // float holds it, and the range's end stays the range's end.
    t->setRadius(2147483647);
    EXPECT_EQ(t->getRadius(), 2147483647);
    // Firearm, hand firearm and soldier templates answer none of them.
    for (const char* kind : {"FireArms", "HandFireArms", "QVSoldier"}) {
        const std::string name = std::string("a") + kind;
        EXPECT_EQ(runLine("ObjectTemplate.create " + std::string(kind) + " " + name), name);
        for (const char* command : {"timeToLive", "damageType", "useMMOnEndEffect", "timeToRemoveTK", "noFFSound"})
            EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), "Unknown object or method!")
                << kind << " " << command;
    }
}

TEST_F(ProjectileCommands, SetGetAndWriteBackWhatTheyRead) {
    using korrin_test::runLine;
    EXPECT_EQ(runLine("ObjectTemplate.create Projectile bolt"), "bolt");
    const std::string fresh = scriptOf("bolt");
    const std::string tail =
        "ObjectTemplate.timeToLive CRD_UNIFORM/3/0/0\nObjectTemplate.material -1\nObjectTemplate.material2 -1\n";
    ASSERT_GE(fresh.size(), tail.size());
    EXPECT_EQ(fresh.substr(fresh.size() - tail.size()), tail) << fresh;
    const struct {
        const char* set;
        const char* get;
        const char* answer;
    } values[] = {
        {"radius 7", "radius", "7"},
        {"damageType 1.9", "damageType", "1"},
        {"timeToLive CRD_NORMAL/2.5/0.5/1", "timeToLive", "CRD_NORMAL/2.5/0.5/1"},
        {"explodeNearEnemyDistance 0", "explodeNearEnemyDistance", "0"},
        {"dieAfterColl 0", "dieAfterColl", "0"},
        {"endEffectTemplate Boom", "endEffectTemplate", "Boom"},
        {"YModOnExplosion 0.25", "YModOnExplosion", "0.25"},
        {"timeToRemoveTK 2", "timeToRemoveTK", "2"},
    };
    for (const auto& v : values) {
        runLine(std::string("ObjectTemplate.") + v.set);
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + v.get), v.answer) << v.set;
    }
    // Every written setting, off its default, reads back to the same text; so do the switches this
    // kind starts with on, turned off.
    run("ObjectTemplate.gravityModifier 0.5\nObjectTemplate.material 30\n"
        "ObjectTemplate.material2 31\nObjectTemplate.invisible 1\nObjectTemplate.stopAtEndEffect 1\n"
        "ObjectTemplate.hasOnTimeEffect 1\nObjectTemplate.hasCollisionEffect 1\n"
        "ObjectTemplate.detonateOnWaterCollision 0\nObjectTemplate.hasMobilePhysics 0\n"
        "ObjectTemplate.hasPointPhysics 0\nObjectTemplate.createNotInGrid 0\nObjectTemplate.preCacheObject 0\n");
    const std::string saved = scriptOf("bolt");
    for (const char* line :
         {"ObjectTemplate.timeToLive CRD_NORMAL/2.5/0.5/1\n", "ObjectTemplate.endEffectTemplate Boom\n",
          "ObjectTemplate.gravityModifier 0.5\n", "ObjectTemplate.damageType 1\n", "ObjectTemplate.material 30\n",
          "ObjectTemplate.material2 31\n", "ObjectTemplate.radius 7\n", "ObjectTemplate.invisible 1\n",
          "ObjectTemplate.stopAtEndEffect 1\n", "ObjectTemplate.dieAfterColl 0\n", "ObjectTemplate.hasOnTimeEffect 1\n",
          "ObjectTemplate.hasCollisionEffect 1\n", "ObjectTemplate.detonateOnWaterCollision 0\n",
          "ObjectTemplate.explodeNearEnemyDistance 0\n", "ObjectTemplate.hasMobilePhysics 0\n",
          "ObjectTemplate.hasPointPhysics 0\n", "ObjectTemplate.createNotInGrid 0\n",
          "ObjectTemplate.preCacheObject 0\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    objectTemplateManager->deleteAll();
    run(saved);
    EXPECT_EQ(scriptOf("bolt"), saved);
    // A radius too large for six digits is written whole, and reads back; beyond the range of
    // whole numbers it answers the range's end.
    for (auto [set, answer] : {std::pair{"123456789", "123456792"}, {"2147483647", "2147483647"}}) {
        runLine(std::string("ObjectTemplate.radius ") + set);
        EXPECT_EQ(runLine("ObjectTemplate.radius"), answer);
        const std::string big = scriptOf("bolt");
        EXPECT_NE(big.find(std::string("ObjectTemplate.radius ") + answer + "\n"), std::string::npos) << big;
        objectTemplateManager->deleteAll();
        run(big);
        EXPECT_EQ(scriptOf("bolt"), big);
    }
    // A short stream takes part of the text: the script answers false.
    auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("bolt"));
    auto* stream = new io::MemStream();
    stream->setSizeLimit(uint32_t(saved.size() - 3));
    EXPECT_FALSE(static_cast<ObjectTemplate*>(t)->makeScript(static_cast<io::IMemStream*>(stream)));
    stream->release();
    // The commands answer a projectile template only.
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject rock"), "rock");
    EXPECT_EQ(runLine("ObjectTemplate.radius"), "Unknown object or method!");
}

}  // namespace
