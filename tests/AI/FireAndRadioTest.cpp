// What bots learn of shots and radio messages, with bots of the test's own in the real bot manager
// and soldiers in the AI's information table. The collision handler with real projectiles: who
// learns of a shot or a hit, what the shooting bot counts, and how it follows its projectile. The
// radio: who hears a message, how strongly, and how the strengths fade.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/StandInWeapon.h"
#include "AI/Module/AICollisionHandler.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/BotManager.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "WorldObjTemplQV/Projectile.h"

using namespace vosk::qv::ai;
using korrin_test::BotPlayer;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using vosk::zarn::world::Projectile;
using vosk::zarn::world::ProjectileTemplate;

namespace {

struct Clock final : IAITimer {
    float getGameTime() const override { return game; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float game = 7.0f;
};

// A bot that notes what it is told of fire and shots, and remembers the objects the test gives it.
class ListeningBot final : public BotMain {
public:
    ListeningBot(BotPlayer* player, unsigned int id, int side, unsigned int equipment)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr),
          mSeat(player), mGamePlayer(player), mSide(side), mEquipment(equipment) {}
    ~ListeningBot() override {
        for (auto& [handle, record] : remembered) delete record;
    }
    struct Fire {
        Pos3 from, to;
        bool direct;
        unsigned int handle;
        float time;
        float strength0;
    };
    void event_projectile(FireObject* fire, unsigned int handle) override {
        fires.push_back(
            {fire->getOrigin(), fire->getTarget(), fire->getHit(), handle, fire->getTime(), fire->getStrength(0)});
        delete fire;
    }
    Vec3& event_firing(bool& tracked, int shotId, const Vec3&) override {
        tracked = accepts;
        firings.push_back(shotId);
        return aim;
    }
    void event_shotHit(int shotId, vosk::zarn::world::IObject*, const Vec3&) override { hits.push_back(shotId); }
    void event_shotMissed(int shotId, const Vec3&) override { misses.push_back(shotId); }
    void event_shotTimeOut(int shotId) override { timeOuts.push_back(shotId); }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        auto found = remembered.find(handle);
        return found != remembered.end() ? found->second : nullptr;
    }
    SpottedObject& remember(unsigned int handle) { return *(remembered[handle] = new SpottedObject(handle)); }
    unsigned int getCurrentEquipment() const override { return mEquipment; }
    AIPlayer* getPlayer() override { return &mSeat; }
    int getPlayerId() override { return mGamePlayer->getId(); }
    int getSide() const override { return mSide; }
    bool isDead() override { return dead; }
    unsigned int getFiringTarget() const override { return target; }

    std::vector<Fire> fires;
    std::vector<int> firings, hits, misses, timeOuts;
    std::map<unsigned int, SpottedObject*> remembered;
    Vec3 aim{0.0f, 0.0f, 100.0f};
    bool accepts = true;
    bool dead = false;
    unsigned int target = kNoInformation;

private:
    AIPlayer mSeat;
    BotPlayer* mGamePlayer;
    int mSide;
    unsigned int mEquipment;
};

// Soldiers of two teams on flat ground, each with its player and, when asked, its bot; real
// projectiles fired by them; the radio the settings made for eight bots.
struct Field : ::testing::Test {
    Field() {
        settings.setMaxNBots(8);
        settings.setNSides(2);
        vosk::zarn::world::playerManager = players;
        Projectile::initMemory();
        shotTemplate->setName("bullet");
        handler = std::make_unique<AICollisionHandler>();
    }
    ~Field() override {
        handler.reset();
        for (Projectile* shot : shots) shot->immediateDestroy();
        shotTemplate->release();
        for (BotPlayer& player : people) players->removePlayer(&player);
        vosk::zarn::world::playerManager = nullptr;
        players->release();
    }

    // A player of the team standing at the position in a soldier whose AI object has a unit of
    // the battle strength, and its bot unless it is a human.
    ListeningBot* soldier(int team, const Pos3& at, bool bot = true, bool armed = false) {
        BotPlayer& player = people.emplace_back(int(people.size()) + 10);
        korrin_test::Thing& thing = things.thing(armed ? -1 : int(ITSoldier), team, at);
        if (armed) {
            auto arms = std::make_shared<AITemplate>("Armed");
            arms->types = 1u << ITSoldier;
            arms->addPlugIn(std::make_shared<AITemplateUnit>());
            arms->addPlugIn(std::make_shared<AITemplateArmament>());
            thing.mAIObjectComp = arms->createObject(team, &thing);
            things.objects.push_back(thing.mAIObjectComp);
            things.templates.push_back(arms);
        }
        player.setTeam(team);
        player.setIsAlive(true);
        player.setDefaultVehicle(&thing);
        player.control(&thing);
        players->addPlayer(&player);
        if (!bot) return nullptr;
        auto* object = static_cast<AIObject*>(thing.mAIObjectComp);
        ListeningBot& made = *bots.emplace_back(
            std::make_unique<ListeningBot>(&player, unsigned(bots.size()), team, object->getInformation(team)));
        manager.adoptBot(&made, true);
        manager.buildObjectMap();
        return &made;
    }
    BotPlayer& playerOf(const ListeningBot* bot) {
        for (BotPlayer& player : people)
            if (player.getId() == const_cast<ListeningBot*>(bot)->getPlayerId()) return player;
        return people.front();
    }
    vosk::zarn::world::IObject* objectOf(const ListeningBot* bot) { return playerOf(bot).getVehicle(); }
    IAIObject* aiObjectOf(const ListeningBot* bot) { return objectOf(bot)->getAIObject(); }
    // A projectile of the player in flight at the position.
    Projectile* shot(BotPlayer& owner, const Pos3& at) {
        auto* made = world.createObject<Projectile>(shotTemplate);
        made->setPlayerId(owner.getId());
        made->setTeam(owner.getTeam());
        made->setAbsolutePosition(at);
        shots.push_back(made);
        return made;
    }
    // Who of the bots got a fire record: "d" direct, "i" not, in order; "-" none.
    std::string told(const ListeningBot* bot) const {
        std::string text;
        for (const ListeningBot::Fire& fire : bot->fires) text += fire.direct ? "d" : "i";
        return text.empty() ? "-" : text;
    }

    simple_world::SimpleWorld world;  // first: the object and template managers
    korrin_test::SoldierWorld things;
    Clock clock;
    AISettings settings;
    vosk::zarn::world::PlayerManager* players = new vosk::zarn::world::PlayerManager();
    std::list<BotPlayer> people;
    std::vector<std::unique_ptr<ListeningBot>> bots;
    BotManager manager;
    std::unique_ptr<AICollisionHandler> handler;
    ProjectileTemplate* shotTemplate = new ProjectileTemplate();
    std::vector<Projectile*> shots;
};

TEST(FireLine, GroundDistanceToTheSegment) {
    const Pos3 a(0.0f, 5.0f, 0.0f), b(100.0f, -3.0f, 0.0f);
    const struct {
        Pos3 point;
        float distance;
    } cases[] = {
        {{50.0f, 40.0f, 9.9f}, 9.9f},                                  // beside the middle, whatever the height
        {{-10.0f, 0.0f, 0.0f}, 10.0f},                                 // behind the start
        {{-6.0f, 0.0f, 8.0f}, 10.0f},  {{110.0f, 0.0f, 0.0f}, 10.0f},  // behind the end
        {{100.0f, 0.0f, -4.0f}, 4.0f}, {{30.0f, 0.0f, -10.0f}, 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AICollisionHandler::objFireLineDist(c.point, a, b), c.distance, 1e-4f)
            << c.point.x << " " << c.point.z;
    // A segment without ground length measures from its start.
    EXPECT_NEAR(AICollisionHandler::objFireLineDist(Pos3(3.0f, 0.0f, 4.0f), a, Pos3(0.0f, 50.0f, 0.0f)), 5.0f, 1e-5f);
}

TEST_F(Field, AGroundHitTellsEnemiesNearTheLineOfFireOnly) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    const struct {
        const char* name;
        int team;
        Pos3 at;
        const char* told;
    } cases[] = {
        {"beside the middle at 9.9", 2, {50.0f, 0.0f, 9.9f}, "i"},
        {"beside the middle at 10", 2, {50.0f, 0.0f, -10.0f}, "-"},
        {"10 behind the shooter", 2, {-10.0f, 0.0f, 0.0f}, "-"},
        {"9 behind the shooter", 2, {-9.0f, 0.0f, 0.0f}, "i"},
        {"10 behind the impact", 2, {110.0f, 0.0f, 0.0f}, "-"},
        {"at the impact, high up", 2, {100.0f, 30.0f, 0.0f}, "i"},
        {"a team mate on the line", 1, {50.0f, 0.0f, 0.0f}, "-"},
    };
    std::vector<ListeningBot*> listeners;
    for (const auto& c : cases) listeners.push_back(soldier(c.team, c.at));
    clock.game = 12.5f;
    handler->handleCollision(shot(playerOf(shooter), Pos3(100.0f, 0.0f, 0.0f)), nullptr, Vec3(100.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < listeners.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(told(listeners[i]), cases[i].told);
        for (const ListeningBot::Fire& fire : listeners[i]->fires) {
            EXPECT_EQ(fire.from.x, 0.0f);
            EXPECT_EQ(fire.to.x, 100.0f);
            EXPECT_EQ(fire.handle, 0xFFFFFFFFu);
            EXPECT_EQ(fire.time, 12.5f);
        }
    }
    EXPECT_EQ(told(shooter), "-");
    EXPECT_TRUE(shooter->hits.empty());  // a ground hit is no hit
    // The enemies' side knows the shooter as of the shot.
    Information* known = informationManager->getInformation(aiObjectOf(shooter)->getInformation(2));
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->getTime(), 12.5f);
}

TEST_F(Field, AShotTellsEnemiesWithin50MetresOfTheShooter) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    ListeningBot* near = soldier(2, Pos3(30.0f, 40.0f - 0.01f, 0.0f));
    ListeningBot* at50 = soldier(2, Pos3(0.0f, 30.0f, 40.0f));  // 50 in space, 40 on the ground
    ListeningBot* mate = soldier(1, Pos3(1.0f, 0.0f, 0.0f));
    ListeningBot* away = soldier(2, Pos3(1.0f, 0.0f, 0.0f));
    away->setAsDeactivated(true);
    handler->handleProjectileFire(shot(playerOf(shooter), Pos3(0.5f, 1.5f, 0.0f)));
    EXPECT_EQ(told(near), "i");
    EXPECT_EQ(near->fires[0].to.y, 1.5f);  // to the muzzle
    EXPECT_EQ(told(at50), "-");
    EXPECT_EQ(told(mate), "-");
    EXPECT_EQ(told(away), "-");
    // The shooting bot took on the tracking of its shot.
    ASSERT_EQ(shooter->firings.size(), 1u);
    EXPECT_EQ(shooter->firings[0], int(shots.back()->getId()));
    EXPECT_TRUE(handler->isBotProjectileActive(0));
}

TEST_F(Field, ADirectHitTellsTheVictimTwiceAndCountsTheHit) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    ListeningBot* victim = soldier(2, Pos3(40.0f, 0.0f, 0.0f));
    ListeningBot* beside = soldier(2, Pos3(20.0f, 0.0f, 5.0f));
    Bot::SpottedObject& memory = shooter->remember(aiObjectOf(victim)->getInformation(1));
    Projectile* bullet = shot(playerOf(shooter), Pos3(39.0f, 1.0f, 0.0f));
    handler->handleCollision(bullet, objectOf(victim), Vec3(39.0f, 1.0f, 0.0f));
    EXPECT_EQ(told(victim), "di");
    EXPECT_EQ(victim->fires[0].handle, aiObjectOf(shooter)->getInformation(2));
    EXPECT_EQ(victim->fires[0].to.x, 39.0f);  // where the projectile is
    EXPECT_EQ(told(beside), "i");
    EXPECT_EQ(memory.hitCount, 1);
    EXPECT_EQ(shooter->hits, std::vector<int>{int(bullet->getId())});

    // Out of play: neither told nor counting, as victim or as shooter.
    victim->setAsDeactivated(true);
    handler->handleCollision(bullet, objectOf(victim), Vec3(39.0f, 1.0f, 0.0f));
    EXPECT_EQ(told(victim), "di");
    EXPECT_EQ(memory.hitCount, 2);
    shooter->setAsDeactivated(true);
    victim->setAsDeactivated(false);
    handler->handleCollision(bullet, objectOf(victim), Vec3(39.0f, 1.0f, 0.0f));
    handler->handleProjectileFire(shot(playerOf(shooter), Pos3(0.0f, 1.0f, 0.0f)));
    handler->handleProjectileMiss(playerOf(shooter).getId(), 5, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(memory.hitCount, 2);
    EXPECT_EQ(shooter->hits.size(), 2u);
    EXPECT_TRUE(shooter->firings.empty());
    EXPECT_TRUE(shooter->misses.empty());
    EXPECT_FALSE(handler->isBotProjectileActive(0));
    EXPECT_EQ(told(victim), "didii");  // the hit, and the shot within 50 m
}

// The damage a weapon fires at its target, by the target's strength type, and the damage dealt,
// which never passes what was fired.
TEST_F(Field, FiredAndDealtDamageFollowTheStrengthTypes) {
    WeaponTemplateManager weapons(6);
    weapons.create("Rifle");
    WeaponTemplate* rifle = weapons.getTemplate("Rifle");
    ASSERT_NE(rifle, nullptr);
    for (int k = 0; k < 6; ++k) rifle->setStrength(k, 1 << k);  // 1, 2, 4, 8, 16, 32
    rifle->weaponActivate = vosk::zarn::io::PIMenuSelect3;
    rifle->weaponFire = vosk::zarn::io::PIFire;
    auto* damageTemplate = world.createTemplate("SimpleObject", "rifleDamage");
    damageTemplate->setAITemplate("Rifle");

    // The shooter's soldier is armed: the rifle is its weapon 2, and active.
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f), true, true);
    auto* armament =
        dynamic_cast<AIObjectArmament*>(static_cast<AIObject*>(aiObjectOf(shooter))->getPlugIn(AOKArmament));
    ASSERT_NE(armament, nullptr);
    korrin_test::Thing& gun = things.things.emplace_back();
    Weapon* weapon = new korrin_test::StandInWeapon(rifle->shared_from_this(), &gun);
    armament->setWeapon(2, weapon);
    weapon->release();
    armament->setActiveWeapon(2, 1);

    const struct {
        int strengthType;
        float fired;
    } cases[] = {{0, 15.0f}, {1, 14.0f}, {2, 12.0f}, {3, 8.0f}, {4, 16.0f}, {5, 44.0f}, {6, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strengthType);
        auto targetTemplate = std::make_shared<AITemplate>("Target");
        auto physical = std::make_shared<AITemplatePhysical>();
        physical->strengthType = c.strengthType;
        targetTemplate->addPlugIn(physical);
        things.templates.push_back(targetTemplate);
        korrin_test::Thing& target = things.thing(-1, 2, Pos3(300.0f, 0.0f, 0.0f));
        target.mAIObjectComp = targetTemplate->createObject(2, &target);
        things.objects.push_back(target.mAIObjectComp);
        const unsigned int handle = target.mAIObjectComp->getInformation(1);
        Bot::SpottedObject& memory = shooter->remember(handle);
        shooter->target = handle;
        handler->handleProjectileFire(shot(playerOf(shooter), Pos3(0.0f, 1.0f, 0.0f)));
        EXPECT_EQ(memory.firedDamage[2], c.fired);
        // Each damage deals the strength against the type while that stays within what was fired.
        for (int i = 0; i < 3; ++i)
            handler->handleProjectileDamage(&target, 50.0f, playerOf(shooter).getId(), damageTemplate->getId(),
                                            Vec3(0.0f, 0.0f, 0.0f));
        const float s = c.strengthType < 6 ? float(1 << c.strengthType) : 0.0f;
        float dealt = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (dealt + s <= c.fired) dealt += s;
        EXPECT_EQ(memory.dealtDamage[2], dealt);
        EXPECT_LE(memory.dealtDamage[2], memory.firedDamage[2]);
        for (int other : {0, 1, 3, 7}) EXPECT_EQ(memory.firedDamage[other] + memory.dealtDamage[other], 0.0f);
        // No template id (all ones) deals nothing.
        handler->handleProjectileDamage(&target, 50.0f, playerOf(shooter).getId(), 0xFFFFFFFFu, Vec3());
        EXPECT_EQ(memory.dealtDamage[2], dealt);
    }
}

TEST_F(Field, TheShootingBotFollowsItsProjectileUntilItPasses) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    shooter->aim = Vec3(30.0f, 2.0f, 40.0f);  // 50 away on the ground
    Projectile* bullet = shot(playerOf(shooter), Pos3(0.0f, 1.0f, 0.0f));
    handler->handleProjectileFire(bullet);
    ASSERT_TRUE(handler->isBotProjectileActive(0));
    EXPECT_EQ(handler->botProjectileTargetPoint(0).z, 40.0f);
    const struct {
        Pos3 at;
        bool passed;
        float pre, post, height;
    } flight[] = {
        {{15.0f, 6.0f, 20.0f}, false, 15.0f, 0.0f, 6.0f},
        {{29.9f, 4.0f, 39.9f}, false, 29.9f, 0.0f, 6.0f},
        {{30.0f, 3.0f, 40.0f}, true, 29.9f, 30.0f, 6.0f},
        {{60.0f, 9.0f, 80.0f}, true, 29.9f, 30.0f, 6.0f},  // a passed record no longer changes
    };
    for (const auto& step : flight) {
        bullet->setAbsolutePosition(step.at);
        handler->updateBotProjectiles();
        EXPECT_EQ(handler->botProjectilePassedPoint(0), step.passed) << step.at.x;
        EXPECT_FLOAT_EQ(handler->botProjectilePrePoint(0).x, step.pre);
        if (step.passed) {
            EXPECT_FLOAT_EQ(handler->botProjectilePostPoint(0).x, step.post);
        }
        EXPECT_FLOAT_EQ(handler->botProjectileMaxHeight(0), step.height);
    }
    Vec3 pre, post;
    handler->botProjectilePrePostPoints(0, pre, post);
    EXPECT_EQ(pre.z, 39.9f);
    EXPECT_EQ(post.z, 40.0f);

    // Firing again overwrites the record; a refused shot leaves it.
    Projectile* second = shot(playerOf(shooter), Pos3(1.0f, 1.0f, 1.0f));
    handler->handleProjectileFire(second);
    EXPECT_FALSE(handler->botProjectilePassedPoint(0));
    EXPECT_EQ(handler->botProjectilePrePoint(0).x, 1.0f);
    shooter->accepts = false;
    handler->handleProjectileFire(shot(playerOf(shooter), Pos3(5.0f, 1.0f, 5.0f)));
    EXPECT_EQ(handler->botProjectilePrePoint(0).x, 1.0f);

    // Removing and resetting stop the tracking; ids outside the records are ignored.
    handler->removeBotProjectile(0);
    EXPECT_FALSE(handler->isBotProjectileActive(0));
    for (int id : {-1, 8, 1000}) {
        handler->addBotProjectile(id, second, Vec3());
        handler->removeBotProjectile(id);
        EXPECT_FALSE(handler->botProjectilePassedPoint(id));
        EXPECT_EQ(handler->botProjectileMaxHeight(id), 0.0f);
    }
    handler->addBotProjectile(3, second, Vec3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(handler->reset());
    EXPECT_FALSE(handler->isBotProjectileActive(3));
    handler->addBotProjectile(3, second, Vec3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(handler->removeAllProjectiles());
    EXPECT_FALSE(handler->isBotProjectileActive(3));
}

// A record never reads a projectile that has gone: its end drops every record that follows it,
// and one destroyed without an end (with its kit, at a map restart) is found missing by its id.
TEST_F(Field, ARecordLetsGoOfAProjectileThatEndedOrWasDestroyed) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    Projectile* bullet = shot(playerOf(shooter), Pos3(0.0f, 1.0f, 0.0f));
    handler->handleProjectileFire(bullet);
    handler->addBotProjectile(5, bullet, Vec3(0.0f, 0.0f, 100.0f));
    handler->handleProjectileTimeout(bullet);
    EXPECT_FALSE(handler->isBotProjectileActive(0));
    EXPECT_FALSE(handler->isBotProjectileActive(5));
    EXPECT_EQ(shooter->timeOuts, std::vector<int>{int(bullet->getId())});

    Projectile* lost = shot(playerOf(shooter), Pos3(0.0f, 1.0f, 0.0f));
    handler->handleProjectileFire(lost);
    ASSERT_TRUE(handler->isBotProjectileActive(0));
    shots.pop_back();
    lost->immediateDestroy();
    handler->updateBotProjectiles();  // under the instrumented build, reading it would be caught
    EXPECT_FALSE(handler->isBotProjectileActive(0));
    EXPECT_FALSE(handler->botProjectilePassedPoint(0));
}

// What is not a projectile, or has no shooter in a vehicle with an AI object, tells no one.
TEST_F(Field, NoProjectileOrNoShooterTellsNoOne) {
    ListeningBot* shooter = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    ListeningBot* enemy = soldier(2, Pos3(5.0f, 0.0f, 0.0f));
    handler->handleCollision(objectOf(shooter), nullptr, Vec3());
    handler->handleProjectileFire(objectOf(shooter));
    handler->handleProjectileTimeout(objectOf(shooter));
    Projectile* orphan = shot(playerOf(shooter), Pos3(1.0f, 0.0f, 0.0f));
    orphan->setPlayerId(99);
    handler->handleCollision(orphan, objectOf(enemy), Vec3());
    handler->handleProjectileFire(orphan);
    handler->handleProjectileFire(Pos3(1.0f, 0.0f, 0.0f), nullptr, nullptr);
    EXPECT_EQ(told(enemy), "-");
    EXPECT_TRUE(shooter->firings.empty() && shooter->hits.empty() && shooter->timeOuts.empty());
    // A simulated shot without a projectile tells the enemies near the shooter.
    handler->handleProjectileFire(Pos3(2.0f, 0.0f, 0.0f), nullptr, &playerOf(shooter));
    EXPECT_EQ(told(enemy), "i");
    EXPECT_TRUE(shooter->firings.empty());
}

// ---- the radio ----

using vosk::qv::menu::RMLocalFollowMe;
using vosk::qv::menu::RMLocalMedic;
using vosk::qv::menu::RMRoger;

struct Radio : Field {
    AIRadio& radio = *AIRadio::m_instance;
    float strength(const ListeningBot* bot, vosk::qv::menu::RadioMessage m = RMRoger) const {
        return radio.getMessageStrength(m, int(bot->getBotId()));
    }
    // The game time moves on and the radio has its frame.
    void after(float seconds) {
        clock.game += seconds;
        radio.update();
    }
};

TEST_F(Radio, BroadcastsRaiseTheTeamsStrengthsWhichFadeByTheSubscription) {
    clock.game = 0.0f;
    radio.setLastUpdateTime();
    ListeningBot* sender = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    ListeningBot* mate = soldier(1, Pos3(500.0f, 0.0f, 0.0f));
    ListeningBot* dead = soldier(1, Pos3(1.0f, 0.0f, 0.0f));
    ListeningBot* enemy = soldier(2, Pos3(1.0f, 0.0f, 0.0f));
    dead->dead = true;
    const int from = playerOf(sender).getId();
    // Not subscribed: nothing.
    radio.sendMessage(RMRoger, 1, from, Pos3(), 70.0f, true);
    EXPECT_EQ(strength(mate), 0.0f);
    radio.subscribeToMessage(RMRoger);
    radio.sendMessage(RMRoger, 1, from, Pos3(), 70.0f, true);
    EXPECT_FLOAT_EQ(strength(mate), 0.5f);
    radio.sendMessage(RMRoger, 1, from, Pos3(), 70.0f, true);
    EXPECT_FLOAT_EQ(strength(mate), 0.75f);
    for (const ListeningBot* unchanged : {sender, dead, enemy}) EXPECT_EQ(strength(unchanged), 0.0f);
    // Fading: nothing below half a second, then from the last update that happened.
    after(0.4f);
    EXPECT_FLOAT_EQ(strength(mate), 0.75f);
    after(4.6f);  // 5 s since the last update
    EXPECT_NEAR(strength(mate), 0.25f, 1e-6f);
    after(0.3f);
    after(0.1f);
    EXPECT_NEAR(strength(mate), 0.25f, 1e-6f);
    after(5.0f);
    EXPECT_EQ(strength(mate), 0.0f);  // and not below
    EXPECT_EQ(radio.getLastUpdateTime(), clock.game);
}

TEST_F(Radio, AMessageReachesTheSidesBotsWithinTheRadiusTheNearerTheStronger) {
    ListeningBot* sender = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    const struct {
        const char* name;
        int side;
        Pos3 at;
        float strength;
    } cases[] = {
        {"at the radius", 1, {30.0f, 0.0f, 40.0f}, 0.5f},
        {"at half of it", 1, {0.0f, 25.0f, 0.0f}, 1.0f},
        {"beyond it", 1, {0.0f, 50.1f, 0.0f}, 0.0f},
        {"at the sender's place: 1 away", 1, {0.0f, 0.0f, 0.0f}, 25.0f},
        {"half a metre away: 1 away", 1, {0.3f, 0.4f, 0.0f}, 25.0f},
        {"of the other side", 2, {10.0f, 0.0f, 0.0f}, 0.0f},
    };
    std::vector<ListeningBot*> listeners;
    for (const auto& c : cases) listeners.push_back(soldier(c.side, c.at));
    radio.subscribeToMessage(RMLocalFollowMe);
    radio.sendMessage(RMLocalFollowMe, 1, playerOf(sender).getId(), Pos3(0.0f, 0.0f, 0.0f), 50.0f, false);
    for (size_t i = 0; i < listeners.size(); ++i)
        EXPECT_FLOAT_EQ(strength(listeners[i], RMLocalFollowMe), cases[i].strength) << cases[i].name;
    EXPECT_EQ(strength(sender, RMLocalFollowMe), 0.0f);
    EXPECT_EQ(strength(listeners[0], RMRoger), 0.0f);  // only the message sent
}

TEST_F(Radio, SubscriptionsClearingAndTheTablesBounds) {
    ListeningBot* a = soldier(1, Pos3(0.0f, 0.0f, 0.0f));
    ListeningBot* b = soldier(1, Pos3(5.0f, 0.0f, 0.0f));
    clock.game = 0.0f;
    radio.setLastUpdateTime();
    radio.subscribeToMessage(RMRoger, 2.0f);              // fades in 2 s, gain 0.5
    radio.subscribeToMessage(RMLocalMedic, 4.0f, 0.25f);  // fades in 4 s, gain 0.25
    radio.subscribeToMessage(RMLocalFollowMe);
    for (auto m : {RMRoger, RMLocalMedic, RMLocalFollowMe}) radio.sendMessage(m, 1, -1, Pos3(), 70.0f, true);
    EXPECT_FLOAT_EQ(strength(a, RMRoger), 0.5f);
    EXPECT_FLOAT_EQ(strength(a, RMLocalMedic), 0.25f);
    after(0.5f);
    EXPECT_FLOAT_EQ(strength(a, RMRoger), 0.25f);
    EXPECT_FLOAT_EQ(strength(a, RMLocalMedic), 0.125f);
    EXPECT_FLOAT_EQ(strength(a, RMLocalFollowMe), 0.45f);
    radio.unsubscribeToMessage(RMRoger);
    EXPECT_EQ(strength(a, RMRoger) + strength(b, RMRoger), 0.0f);
    radio.sendMessage(RMRoger, 1, -1, Pos3(), 70.0f, true);
    EXPECT_EQ(strength(a, RMRoger), 0.0f);
    radio.clearMessagesForBot(int(a->getBotId()));
    EXPECT_EQ(strength(a, RMLocalMedic) + strength(a, RMLocalFollowMe), 0.0f);
    EXPECT_FLOAT_EQ(strength(b, RMLocalFollowMe), 0.45f);
    // Bot ids beyond the rows and message numbers beyond the table change nothing.
    const auto outside = static_cast<vosk::qv::menu::RadioMessage>(60);
    radio.subscribeToMessage(outside);
    EXPECT_FALSE(radio.isSubscribed(outside));
    radio.receiveBroadCast(RMLocalFollowMe, 8);
    radio.receiveMessage(RMLocalFollowMe, 1.0f, -1);
    radio.clearMessagesForBot(8);
    EXPECT_EQ(radio.getMessageStrength(RMLocalFollowMe, 8), 0.0f);
    EXPECT_TRUE(radio.reset());
    EXPECT_FALSE(radio.isSubscribed(RMLocalFollowMe));
    EXPECT_EQ(strength(b, RMLocalFollowMe), 0.0f);
}

TEST(RadioRows, ARadioWithoutBotsIsReported) {
    AISettings settings;
    korrin_test::AssertCapture capture;
    settings.setMaxNBots(0);
    ASSERT_NE(AIRadio::m_instance, nullptr);
    EXPECT_EQ(AIRadio::m_instance->getBotCount(), 0);
    AIRadio::m_instance->receiveBroadCast(RMRoger, 0);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].path, "AI/AIRadio");
    EXPECT_EQ(capture.expressions(), "numBots > 0|Number max of bots is 0;");
}

}  // namespace
