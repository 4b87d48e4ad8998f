// The bot's memory of what it and its crew mates have seen, the fire coming at it and what it
// hears, in a small world: an injected clock, a sight-line environment that blocks the lines the
// test says, and a bot manager that knows which bot sits in which seat.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/StandInWeapon.h"
#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotHearing.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/BotVisionMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "support/TestPlayerRecord.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace memory_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;
// The world-object flag the memory check takes for a moving object (every root object has it).
constexpr uint32_t kDynamic = 0x2000000u;
constexpr unsigned int kNone = 0xFFFFFFFFu;

// Game time and the wall-clock time of the frame; each reading of the latter moves it by `step`.
class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return game; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return update += step; }
    float game = 100.0f;
    mutable double update = 0.0;
    double step = 0.0;
};

// Sight lines: the first `blockFirst` lines are blocked (all with `blockAll`); every line is kept.
// Soldiers have the body points the test gives; a random point on anything else is `randomOffset`
// from its position.
class Sight final : public ai::IAIEnvironment {
public:
    struct Line {
        Pos3 to;
        bool coarse;
        float sphereFactor;
        bool seeThrough;
        std::vector<ai::IAIObject*> ignore;
    };
    bool collideLineWithWorld(const Pos3&, const Pos3& to, const std::vector<ai::IAIObject*>& ignore, bool coarse,
                              float sphereFactor, bool seeThrough) override {
        lines.push_back({to, coarse, sphereFactor, seeThrough, ignore});
        return blockAll || lines.size() <= blockFirst;
    }
    void pickRandomSensePosition(Pos3& world, Vec3& offset, Pos3, ai::IAIObject* object) override {
        offset = randomOffset;
        world = shifted(object, offset);
    }
    bool pickSoldierRandomSensePosition(Pos3& world, Vec3& offset, ai::IAIObject* soldier,
                                        unsigned int& index) override {
        if (bodyPoints.empty()) return false;
        index = unsigned(bodyPoints.size() - 1);
        offset = bodyPoints.back();
        world = shifted(soldier, offset);
        return true;
    }
    bool getSoldierSensePosition(Pos3& world, Vec3& offset, ai::IAIObject* soldier, unsigned int index) override {
        if (index >= bodyPoints.size()) return false;
        offset = bodyPoints[index];
        world = shifted(soldier, offset);
        return true;
    }
    static Pos3 shifted(ai::IAIObject* object, const Vec3& offset) {
        const Pos3& at = object->getObject()->getAbsolutePosition();
        return Pos3(at.x + offset.x, at.y + offset.y, at.z + offset.z);
    }
    std::vector<Line> lines;
    size_t blockFirst = 0;
    bool blockAll = false;
    Vec3 randomOffset{0.0f, 1.0f, 0.0f};
    std::vector<Vec3> bodyPoints;
};

// Which bot controls which object, the levels of bots the test names, and the render flag.
class Seats final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 0; }
    ai::Bot* getBot(ai::IAIObject* object) const override {
        auto found = bots.find(object);
        return found != bots.end() ? found->second : nullptr;
    }
    bool getRenderBotSensing() const override { return render; }
    std::map<ai::IAIObject*, ai::Bot*> bots;
    bool render = false;
};

class Canvas final : public ai::IAIDebugRenderer {
public:
    void renderLine(const Vec3&, const Vec3& to, unsigned int colour, float) override {
        colours.push_back(colour);
        ends.push_back(to);
    }
    void renderSphereOutline(const Vec3&, float, unsigned int, float) override {}
    void renderAreaLineStrip(const std::list<Pos3>&, unsigned int, float, float) override {}
    void renderText(const Vec3&, const std::string&, unsigned int, float) override {}
    bool reset() override { return true; }
    std::vector<unsigned int> colours;
    std::vector<Vec3> ends;
};

// A world object that lives in the test.
class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

struct Player : korrin_test::PlayerRecord {
    explicit Player(int id) : PlayerRecord(id) {}
    void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
};

// What an AI template carries.
struct Kind {
    uint32_t types = 0;
    bool unit = false;
    bool mobile = false;
    bool armament = false;
    bool physical = false;
    bool secondary = false;
    float maxSpeed = 5.0f;
};

struct World : ::testing::Test {
    World() {
        ai::informationManager = &table;
        ai::BotMain::setNBehaviours(0);
    }
    ~World() override {
        bots.clear();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    ai::AIObject* give(standin::ObjectStandIn& thing, int side, const Kind& kind, const Pos3& at) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Kind");
        aiTemplate->types = int(kind.types);
        aiTemplate->secondary = kind.secondary;
        if (kind.unit) aiTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        if (kind.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = kind.maxSpeed;
            aiTemplate->addPlugIn(mobile);
        }
        if (kind.armament) aiTemplate->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        if (kind.physical) aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        thing.setAbsolutePosition(at);
        auto* object = static_cast<ai::AIObject*>(aiTemplate->createObject(side, &thing));
        thing.mAIObjectComp = object;
        objects.push_back(object);
        return object;
    }
    // A bot of side 1 controlling `equipment`, looking along +z from the origin with a cone of 90°.
    ai::BotMain& bot(vosk::zarn::world::IObject& equipment) {
        players.emplace_back(int(players.size()));
        Player& player = players.back();
        player.setTeam(kSide);
        player.setIsAlive(true);
        player.control(&equipment);
        bots.push_back(std::make_unique<ai::BotMain>(new ai::AIPlayer(&player), unsigned(bots.size()), nullptr, 1.0f,
                                                     1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                                                     kSide, nullptr, nullptr));
        ai::BotMain& made = *bots.back();
        made.updateBotVehicle(nullptr);
        made.getVisionFrustum().setupFrustum(1.5707964f, 1.0f, 0.01f, 500.0f);
        made.getVisionFrustum().transform(vosk::zarn::Mat4::getIdentity());
        seats.bots[equipment.getAIObject()] = &made;
        return made;
    }
    unsigned int handle(ai::AIObject* object) { return object->getInformation(kSide); }
    ai::Information* info(ai::AIObject* object) { return table.getInformation(handle(object)); }
    void spot(ai::BotMain& b, ai::AIObject* object, const Vec3& offset = Vec3(0.0f, 0.0f, 0.0f),
              unsigned int index = kNone) {
        b.event_SpottedEnemyObject(handle(object), offset, index, info(object));
    }
    const ai::Bot::SpottedObject* record(ai::BotMain& b, ai::AIObject* object) {
        return b.getSpottedObjectFromHandle(handle(object));
    }
    // The game times the records are filed under, in order.
    static std::vector<float> filing(const ai::BotMain& b) {
        std::vector<float> times;
        for (const auto& [time, memory] : b.getVisionMemory()) times.push_back(time);
        return times;
    }
    void update(ai::BotMain& b, float at, double budget = 1.0) {
        clock.game = at;
        b.updateMemory(budget);
        EXPECT_TRUE(b.validateDataStructures());
    }

    ai::InformationManager table;
    Clock clock;
    Sight sight;
    Seats seats;
    std::list<ai::AIObject*> objects;
    std::list<Player> players;
    std::list<std::unique_ptr<ai::BotMain>> bots;
};

// The bot's own soldier, and a bot standing in it.
struct MemoryWorld : World {
    MemoryWorld() { give(self, kSide, Kind{1u << ai::ITSoldier}, Pos3(0.0f, 0.0f, 0.0f)); }
    Thing self;
};

TEST_F(MemoryWorld, AStaticObjectIsNeverTracedTurnsLostAndIsForgottenAtItsSecondCheck) {
    ai::BotMain& b = bot(self);
    Thing crate;
    ai::AIObject* c = give(crate, kEnemy, Kind{}, Pos3(0.0f, 0.0f, 20.0f));
    crate.mFlags &= ~kDynamic;
    spot(b, c, Vec3(1.0f, 0.5f, 0.0f));
    const ai::Bot::SpottedObject* r = record(b, c);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->lost);
    EXPECT_EQ(r->sensePointIndex, kNone);
    EXPECT_EQ(r->shotCount + r->hitCount, 0);
    EXPECT_FALSE(r->firedAt);
    EXPECT_EQ(r->dealtDamage[7], 0.0f);
    EXPECT_EQ(r->worldPosition.x, 1.0f);
    EXPECT_EQ(r->worldPosition.y, 0.5f);
    EXPECT_EQ(r->worldPosition.z, 20.0f);
    EXPECT_EQ(info(c)->getTime(), 100.0f);
    // In plain view, but neither dynamic nor a soldier: no line, lost, still listed.
    update(b, 101.0f);
    EXPECT_TRUE(sight.lines.empty());
    ASSERT_EQ(record(b, c), r);
    EXPECT_TRUE(r->lost);
    EXPECT_EQ(r->lostTime, 101.0f);
    EXPECT_EQ(b.getSpottedEnemyObjects(), std::list<ai::Bot::SpottedObject*>{const_cast<ai::Bot::SpottedObject*>(r)});
    // The second check forgets it.
    update(b, 102.0f);
    EXPECT_TRUE(sight.lines.empty());
    EXPECT_EQ(record(b, c), nullptr);
    EXPECT_TRUE(b.getSpottedEnemyObjects().empty());
    EXPECT_TRUE(b.getVisionMemory().empty());
}

TEST_F(MemoryWorld, ADynamicObjectOutOfSightIsForgottenAtTheFirstCheckAMinuteAfterItWasLost) {
    ai::BotMain& b = bot(self);
    Thing jeep;
    ai::AIObject* j = give(jeep, kEnemy, Kind{}, Pos3(0.0f, 0.0f, -30.0f));  // behind the bot
    jeep.mFlags |= kDynamic;
    spot(b, j);
    update(b, 101.0f);
    EXPECT_TRUE(sight.lines.empty());
    EXPECT_TRUE(record(b, j)->lost);
    EXPECT_EQ(record(b, j)->lostTime, 101.0f);
    update(b, 161.0f);  // 60 s: not more
    ASSERT_NE(record(b, j), nullptr);
    update(b, 161.5f);
    EXPECT_EQ(record(b, j), nullptr);
    // A crew mate's sighting before the minute is up clears lost and files it anew.
    spot(b, j);
    update(b, 200.0f);
    EXPECT_TRUE(record(b, j)->lost);
    clock.game = 250.0f;
    spot(b, j, Vec3(0.0f, 2.0f, 0.0f), 3);
    EXPECT_FALSE(record(b, j)->lost);
    EXPECT_EQ(record(b, j)->sensePointIndex, 3u);
    EXPECT_EQ(record(b, j)->worldPosition.y, 2.0f);
    EXPECT_EQ(filing(b), std::vector<float>{250.0f});
    update(b, 270.0f);
    EXPECT_EQ(record(b, j)->lostTime, 270.0f);
    update(b, 330.0f);
    EXPECT_NE(record(b, j), nullptr);
}

TEST_F(MemoryWorld, ASecondSightingOfARememberedObjectChangesNothingNotItsTime) {
    ai::BotMain& b = bot(self);
    Thing first, second;
    ai::AIObject* x = give(first, kEnemy, Kind{}, Pos3(0.0f, 0.0f, -10.0f));
    ai::AIObject* y = give(second, kEnemy, Kind{}, Pos3(0.0f, 0.0f, -20.0f));
    first.mFlags |= kDynamic;
    second.mFlags |= kDynamic;
    spot(b, x, Vec3(1.0f, 0.0f, 0.0f));
    clock.game = 105.0f;
    spot(b, y);
    clock.game = 110.0f;
    spot(b, x, Vec3(2.0f, 0.0f, 0.0f), 4);
    EXPECT_EQ(filing(b), (std::vector<float>{100.0f, 105.0f}));
    EXPECT_EQ(b.getVisionMemory().begin()->second->getRecord()->getHandle(), handle(x));
    EXPECT_EQ(record(b, x)->localOffset.x, 1.0f);
    EXPECT_EQ(record(b, x)->sensePointIndex, kNone);
    // The information is marked current all the same.
    EXPECT_EQ(info(x)->getTime(), 110.0f);
    // Both lost at the next check; a sighting of x refiles it behind y.
    update(b, 111.0f);
    clock.game = 112.0f;
    spot(b, x);
    EXPECT_EQ(filing(b), (std::vector<float>{111.0f, 112.0f}));
    EXPECT_EQ(b.getVisionMemory().begin()->second->getRecord()->getHandle(), handle(y));
}

TEST_F(MemoryWorld, AnObjectThatJoinsTheBotsSideLeavesTheLists) {
    ai::BotMain& b = bot(self);
    Thing enemy, bystander;
    ai::AIObject* e = give(enemy, kEnemy, Kind{}, Pos3(0.0f, 0.0f, -10.0f));
    ai::AIObject* n = give(bystander, 0, Kind{}, Pos3(0.0f, 0.0f, -20.0f));
    enemy.mFlags |= kDynamic;
    bystander.mFlags |= kDynamic;
    spot(b, e);
    spot(b, n);
    update(b, 101.0f);
    ASSERT_EQ(b.getSpottedEnemyObjects().size(), 1u);
    EXPECT_EQ(b.getSpottedEnemyObjects().front()->getHandle(), handle(e));
    ASSERT_EQ(b.getSpottedNeutralUnits().size(), 1u);
    EXPECT_EQ(b.getSpottedNeutralUnits().front()->getHandle(), handle(n));
    e->setSide(kSide);
    update(b, 102.0f);
    EXPECT_TRUE(b.getSpottedEnemyObjects().empty());
    EXPECT_EQ(record(b, e), nullptr);
    EXPECT_EQ(b.getSpottedNeutralUnits().size(), 1u);
    // A gone object is forgotten by the check.
    n->release();
    objects.remove(n);
    bystander.mAIObjectComp = nullptr;
    update(b, 103.0f);
    EXPECT_TRUE(b.getVisionMemory().empty());
    EXPECT_TRUE(b.getSpottedNeutralUnits().empty());
}

// A vehicle with one seat: bot A drives, bot B sits in the seat.
struct CrewWorld : World {
    CrewWorld() {
        vehicle.addChild(&seat);
        v = give(vehicle, kSide, Kind{0, true}, Pos3(0.0f, 0.0f, 0.0f));
        s = give(seat, kSide, Kind{0, true, false, false, false, true}, Pos3(0.0f, 0.0f, 0.0f));
        v->init();
        target = give(jeep, kEnemy, Kind{}, Pos3(0.0f, 0.0f, 30.0f));
        jeep.mFlags |= kDynamic;
    }
    Thing vehicle, seat, jeep;
    ai::AIObject* v = nullptr;
    ai::AIObject* s = nullptr;
    ai::AIObject* target = nullptr;
};

TEST_F(CrewWorld, AConfirmedSightingReachesTheCrewButNotTheBotItself) {
    ai::BotMain& a = bot(vehicle);
    ai::BotMain& b = bot(seat);
    Canvas canvas;
    seats.render = true;
    spot(a, target, Vec3(0.0f, 1.0f, 0.0f));
    update(a, 101.0f);
    // One clear line to the object's position, through the driver's vehicle and the jeep.
    ASSERT_EQ(sight.lines.size(), 1u);
    const Sight::Line& line = sight.lines[0];
    EXPECT_EQ(line.to.z, 30.0f);
    EXPECT_EQ(line.to.y, 0.0f);
    EXPECT_FALSE(line.coarse);
    EXPECT_EQ(line.sphereFactor, 0.75f);
    EXPECT_TRUE(line.seeThrough);
    EXPECT_EQ(line.ignore, (std::vector<ai::IAIObject*>{v, target, nullptr}));
    EXPECT_EQ(canvas.colours, std::vector<unsigned int>{0xff0000u});
    const ai::Bot::SpottedObject* mine = record(a, target);
    EXPECT_FALSE(mine->lost);
    EXPECT_EQ(mine->localOffset.y, 0.0f);
    EXPECT_EQ(mine->worldPosition.z, 30.0f);
    EXPECT_EQ(filing(a), std::vector<float>{101.0f});
    // The seat's bot heard of it.
    ASSERT_NE(record(b, target), nullptr);
    EXPECT_EQ(filing(b), std::vector<float>{101.0f});
    // The seat's own check reports through the vehicle to the driver, whose record stays as it is.
    sight.blockAll = true;
    update(b, 102.0f);
    EXPECT_EQ(sight.lines.size(), 4u);
    EXPECT_TRUE(record(b, target)->lost);
    EXPECT_EQ(canvas.colours.back(), 0x0000ffu);
    sight.blockAll = false;
    update(b, 103.0f);
    EXPECT_FALSE(record(b, target)->lost);
    EXPECT_EQ(filing(a), std::vector<float>{101.0f});
    EXPECT_EQ(filing(b), std::vector<float>{103.0f});
}

TEST_F(MemoryWorld, BlockedLinesGoOnToTheRememberedPointThenToANewOne) {
    struct Case {
        const char* what;
        bool soldier;
        bool coarse;
        size_t bodyPoints;
        size_t blockFirst;
        std::vector<float> lineHeights;  // y of each line's end
        bool lost;
        unsigned int index;
        const char* assertion;
    };
    // The object stands at y 0; its remembered offset is y 3, a random point y 1, body point i y 10 + i.
    const Case cases[] = {
        {"all blocked", false, false, 0, 3, {0.0f, 3.0f, 1.0f}, true, 2, ""},
        {"the remembered point", false, false, 0, 1, {0.0f, 3.0f}, false, 2, ""},
        {"coarse: the position only", false, true, 0, 3, {0.0f}, true, 2, ""},
        {"a soldier: its body points", true, false, 4, 3, {12.0f, 13.0f}, true, 3, ""},
        {"a soldier seen at its remembered point", true, false, 4, 0, {12.0f}, false, 2, ""},
        {"a soldier without body points", true, false, 0, 3, {}, true, 2, "result|;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai::BotMain& b = bot(self);
        Thing thing;
        ai::AIObject* o = give(thing, kEnemy, Kind{c.soldier ? 1u << ai::ITSoldier : 0u}, Pos3(0.0f, 0.0f, 40.0f));
        thing.mFlags |= kDynamic;
        ai::BotMain* asBot = nullptr;
        if (c.coarse) {
            asBot = new ai::BotMain(nullptr, 90, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr,
                                    kEnemy, nullptr, nullptr);
            asBot->setLodLevel(ai::BLLLight);
            seats.bots[o] = asBot;
        }
        sight.lines.clear();
        sight.blockFirst = c.blockFirst;
        sight.bodyPoints.clear();
        for (size_t i = 0; i < c.bodyPoints; ++i) sight.bodyPoints.emplace_back(0.0f, 10.0f + float(i), 0.0f);
        spot(b, o, Vec3(0.0f, 3.0f, 0.0f), 2);
        {
            korrin_test::AssertCapture capture;
            update(b, 101.0f);
            EXPECT_EQ(capture.expressions(), c.assertion);
        }
        std::vector<float> heights;
        for (const Sight::Line& line : sight.lines) heights.push_back(line.to.y);
        EXPECT_EQ(heights, c.lineHeights);
        for (const Sight::Line& line : sight.lines) EXPECT_EQ(line.coarse, c.coarse);
        EXPECT_EQ(record(b, o)->lost, c.lost);
        EXPECT_EQ(record(b, o)->sensePointIndex, c.index);
        seats.bots.erase(o);
        delete asBot;
        b.reset();
    }
}

TEST_F(MemoryWorld, ACheckPassGoesOnWhereTheBudgetStoppedItAndChecksEachRecordOnce) {
    ai::BotMain& b = bot(self);
    Thing things[3];
    ai::AIObject* o[3];
    for (int i = 0; i < 3; ++i) {
        o[i] = give(things[i], kEnemy, Kind{}, Pos3(float(i), 0.0f, 20.0f));
        things[i].mFlags |= kDynamic;
        clock.game = 100.0f + float(i);
        spot(b, o[i]);
    }
    sight.blockAll = true;
    // With time to spare every record is checked once.
    update(b, 110.0f);
    EXPECT_EQ(sight.lines.size(), 9u);
    EXPECT_EQ(filing(b), (std::vector<float>{110.0f, 110.0f, 110.0f}));
    // Each reading of the frame clock costs one second: a budget of 1.5 checks two records a call.
    sight.lines.clear();
    clock.step = 1.0;
    update(b, 120.0f, 1.5);
    EXPECT_EQ(sight.lines.size(), 6u);
    EXPECT_EQ(sight.lines[0].to.x, 0.0f);
    EXPECT_EQ(sight.lines[3].to.x, 1.0f);
    update(b, 121.0f, 1.5);
    EXPECT_EQ(sight.lines[6].to.x, 2.0f);
    EXPECT_EQ(sight.lines[9].to.x, 0.0f);
    EXPECT_EQ(record(b, o[1])->lostTime, 110.0f);
    EXPECT_EQ(filing(b), (std::vector<float>{120.0f, 121.0f, 121.0f}));
    EXPECT_EQ(b.getVisionMemory().begin()->second->getRecord()->getHandle(), handle(o[1]));
}

// Decision making's memory: only the behaviour chosen last follows its curve, over the time since.
TEST(BotMemory, OnlyTheLastChosenBehaviourFollowsItsCurve) {
    struct Doubling final : ai::UrgeCurve {
        float calculate(float x) override { return 2.0f * x; }
    };
    Doubling curve;
    ai::BotBehaviour chosen(3, 0, nullptr, {}, &curve);
    ai::BotBehaviour other(4, 0, nullptr, {}, &curve);
    ai::BotMemory memory;
    memory.setLastBehaviour(3);
    memory.setTime(10.0);
    EXPECT_EQ(memory.modifyBehaviourUrgency(&chosen, 10.25), 0.5f);
    EXPECT_EQ(memory.modifyBehaviourUrgency(&other, 10.25), 1.0f);
    // A reset forgets the choice but keeps its time.
    memory.reset();
    EXPECT_EQ(memory.getLastBehaviour(), 0);
    EXPECT_EQ(memory.getUrgencyFactor(), 1.0f);
    EXPECT_EQ(memory.getTime(), 10.0);
    EXPECT_EQ(memory.modifyBehaviourUrgency(&chosen, 11.0), 1.0f);
}

// ---- incoming fire ----

struct FireWorld : World {
    FireWorld() { give(self, kSide, Kind{1u << ai::ITSoldier, false, false, false, true}, Pos3(0.0f, 0.0f, 0.0f)); }
    void fire(ai::BotMain& b, unsigned int attacker, float time, bool direct = false, float factor = 1.0f) {
        const float strengths[6] = {1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        b.event_projectile(new ai::FireObject(Pos3(0, 0, 0), Pos3(0, 0, 1), strengths, direct, time, factor), attacker);
    }
    Thing self;
};

TEST_F(FireWorld, ADirectRecordCountsTenfoldAndFadesWithItsFactor) {
    ai::BotMain& b = bot(self);
    const float strengths[6] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    b.event_projectile(new ai::FireObject(Pos3(0, 0, 0), Pos3(0, 0, 1), strengths, true, 100.0f, 1.0f), 7);
    update(b, 100.0f);
    EXPECT_EQ(b.getIncommingFireTotalStrength(), 10.0f);
    EXPECT_EQ(b.getIncommingFireTotalStrengthAgainstSelf(), 10.0f);
    EXPECT_EQ(b.getAttackerStrength(), 1.0f);
    float since = 0.0f;
    EXPECT_TRUE(b.isAttacking(7, since));
    EXPECT_EQ(since, 100.0f);
    update(b, 101.0f);
    EXPECT_EQ(b.getIncommingFireTotalStrength(), 5.0f);
    EXPECT_EQ(b.getAttackerStrength(), 0.5f);
    // Indirect fire counts once, over all six strengths; against the bot only its infantry share.
    fire(b, 8, 101.0f, false, 2.0f);
    update(b, 101.0f);
    EXPECT_FLOAT_EQ(b.getIncommingFireTotalStrength(), 5.0f + 3.0f);
    EXPECT_FLOAT_EQ(b.getIncommingFireTotalStrengthAgainstSelf(), 5.0f + 1.0f);
}

TEST_F(FireWorld, OldFireGoesByTheShortAgeAndAttackersByTheLongAge) {
    // n records of one attacker, one fresh and the rest 4 s old: the short age min(60 / n, 5)
    // keeps them all with four (5 s) and only the fresh one with twenty (3 s).
    for (const auto& [n, left] : {std::pair{4u, 4u}, std::pair{20u, 1u}}) {
        SCOPED_TRACE(n);
        ai::BotMain& b = bot(self);
        for (unsigned i = 1; i < n; ++i) fire(b, 1, 96.0f);
        fire(b, 1, 100.0f);
        update(b, 100.0f);
        EXPECT_EQ(b.getIncommingFire().size(), left);
        EXPECT_EQ(b.getAttackers().size(), 1u);
        b.reset();
    }
    // k attackers whose fire entered the map: the long age max(300 / k, 10) keeps them with
    // twenty (15 s) until the age reaches it, and with forty (10 s) for less.
    struct Case {
        unsigned k;
        float age;
        bool kept;
    };
    for (const Case& c :
         {Case{20, 14.9f, true}, Case{20, 15.1f, false}, Case{40, 9.9f, true}, Case{40, 10.1f, false}}) {
        SCOPED_TRACE(c.age);
        ai::BotMain& b = bot(self);
        for (unsigned a = 0; a < c.k; ++a) fire(b, a, 100.0f);
        update(b, 100.0f);
        ASSERT_EQ(b.getAttackers().size(), c.k);
        update(b, 100.0f + c.age);
        EXPECT_EQ(b.getAttackers().size(), c.kept ? c.k : 0u);
        EXPECT_EQ(b.getAttackerStrength() > 0.0f, c.kept);
        // The list keeps an attacker's record while the map holds it, and drops it after.
        EXPECT_EQ(b.getIncommingFire().size(), c.k);
        update(b, 100.0f + c.age);
        EXPECT_EQ(b.getIncommingFire().size(), c.kept ? c.k : 0u);
        b.reset();
    }
}

TEST_F(FireWorld, AResetWithFireAndAttackersLeavesNothingBehind) {
    ai::BotMain& b = bot(self);
    fire(b, 1, 100.0f, true);
    fire(b, 2, 99.0f);
    update(b, 100.0f);
    ASSERT_EQ(b.getAttackers().size(), 2u);
    b.reset();
    EXPECT_TRUE(b.getIncommingFire().empty());
    EXPECT_TRUE(b.getAttackers().empty());
    EXPECT_EQ(b.getAttackerStrength(), 0.0f);
    EXPECT_EQ(b.getIncommingFireTotalStrength(), 0.0f);
    float since = 0.0f;
    EXPECT_FALSE(b.isAttacking(1, since));
    // Refreshed after the reset, and again with new fire: nothing freed is read.
    update(b, 101.0f);
    fire(b, 1, 101.0f);
    update(b, 101.0f);
    EXPECT_EQ(b.getAttackers().size(), 1u);
    EXPECT_FLOAT_EQ(b.getIncommingFireTotalStrength(), 3.0f);
}

// ---- hearing ----

// The hearer's soldier (mobile, side 1) and emitters of side 2 with a mobile and an armament
// plug-in, at a distance the test sets on the z axis.
struct HearingWorld : World {
    HearingWorld() { give(self, kSide, Kind{1u << ai::ITSoldier, false, true}, Pos3(0.0f, 0.0f, 0.0f)); }
    ai::AIObject* emitter(Thing& thing, float z, Kind kind = Kind{0, true, true, true}) {
        return give(thing, kEnemy, kind, Pos3(0.0f, 0.0f, z));
    }
    bool hears(ai::BotMain& b, ai::AIObject* o) { return b.soundPerceptionCalculation(handle(o), info(o)); }
    std::vector<unsigned int> queue(const ai::BotMain& b) {
        std::vector<unsigned int> handles;
        for (const auto& [time, record] : b.getHearingMemCheckQueue()) handles.push_back(record->handle);
        return handles;
    }
    Thing self;
};

TEST_F(HearingWorld, TheBotsGeneratorDrawsOncePerDecisionApartFromTheEnginesGenerator) {
    vosk::zarn::Random fresh(1973272912u);
    EXPECT_EQ(fresh.getUniform(), 0.4005279541015625f);
    EXPECT_EQ(fresh.getUniform(), 0.6135854721069336f);
    EXPECT_EQ(fresh.getUniform(), 0.4335970878601074f);
    ai::BotMain& b = bot(self);
    Thing near, far;
    ai::AIObject* n = emitter(near, 5.0f);
    ai::AIObject* f = emitter(far, 50.0f);  // beyond the resting sound radius of 10
    const vosk::zarn::Random engine = vosk::zarn::Rand;
    vosk::zarn::Random expected = ai::hearing::randomGenerator();
    expected.getUniform();
    EXPECT_TRUE(hears(b, n));
    EXPECT_EQ(ai::hearing::randomGenerator().getState(), expected.getState());
    EXPECT_FALSE(hears(b, f));
    EXPECT_EQ(ai::hearing::randomGenerator().getState(), expected.getState());
    EXPECT_EQ(vosk::zarn::Rand.getState(), engine.getState());
}

TEST_F(HearingWorld, ABotIsDeafForThreeSecondsAfterItsOwnShot) {
    ai::BotMain& b = bot(self);
    Thing near;
    ai::AIObject* n = emitter(near, 5.0f);
    bool tracked = false;
    b.event_firing(tracked, 1, Vec3(0.0f, 0.0f, 0.0f));
    clock.game = 102.9f;
    EXPECT_FALSE(hears(b, n));
    clock.game = 103.0f;
    EXPECT_TRUE(hears(b, n));
    // Without a mobile plug-in or an armament the emitter is not heard; nor without equipment.
    Thing crate, radio;
    EXPECT_FALSE(hears(b, emitter(crate, 1.0f, Kind{0, true, false, true})));
    EXPECT_FALSE(hears(b, emitter(radio, 1.0f, Kind{0, true, true, false})));
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(b.soundPerceptionCalculation(0, nullptr));
    b.setCurrentEquipment(kNone);
    EXPECT_FALSE(hears(b, n));
    EXPECT_EQ(capture.expressions(), "enemyInfo|;botInfo|;");
}

// A real soldier of side 2 whose lower body stands or lies, carrying a weapon heard within 50.
struct SoldierHearingWorld : HearingWorld {
    simple_world::SimpleWorld world;
    SoldierHearingWorld() {
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        soldierTemplate = new vosk::zarn::world::QVSoldierTemplate();
        soldier = dynamic_cast<vosk::zarn::world::QVSoldier*>(soldierTemplate->createObject());
        soldier->setAbsolutePosition(Pos3(0.0f, 0.0f, 5.0f));
        auto aiTemplate = std::make_shared<ai::AITemplate>("Soldier");
        aiTemplate->types = 1 << ai::ITSoldier;
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->maxSpeed = 5.0f;
        aiTemplate->addPlugIn(mobile);
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        object = static_cast<ai::AIObject*>(aiTemplate->createObject(kEnemy, soldier));
        soldier->mAIObjectComp = object;
        auto weaponTemplate = std::make_shared<ai::WeaponTemplate>(6);
        weaponTemplate->soundSphereRadius = 50.0f;
        weapon = new korrin_test::StandInWeapon(weaponTemplate);
        // Carried: the weapon the armament's slots hold is the one heard firing.
        dynamic_cast<ai::AIObjectArmament*>(object->getPlugIn(ai::AOKArmament))->setWeapon(0, weapon);
    }
    ~SoldierHearingWorld() override {
        bots.clear();
        object->release();
        weapon->release();
        soldier->mAIObjectComp = nullptr;
        soldier->release();
        soldierTemplate->release();
        vosk::anim::AnimationStateMachine::close();
    }
    void pose(ai::SoldierPose p) { soldier->getLowerBody().reset(int(p) - 1); }
    vosk::zarn::world::QVSoldierTemplate* soldierTemplate = nullptr;
    vosk::zarn::world::QVSoldier* soldier = nullptr;
    ai::AIObject* object = nullptr;
    ai::Weapon* weapon = nullptr;
};

TEST_F(SoldierHearingWorld, ALyingSoldierIsHeardOnlyWhileItFires) {
    ai::BotMain& b = bot(self);
    pose(ai::SPStanding);
    ASSERT_EQ(object->getSoldierPose(), ai::SPStanding);
    EXPECT_TRUE(hears(b, object));  // within the resting radius of 10
    pose(ai::SPLying);
    ASSERT_EQ(object->getSoldierPose(), ai::SPLying);
    EXPECT_FALSE(hears(b, object));
    object->weaponFired(weapon, 99.0f);
    EXPECT_TRUE(hears(b, object));
    soldier->setAbsolutePosition(Pos3(0.0f, 0.0f, 49.0f));
    EXPECT_TRUE(hears(b, object));
    soldier->setAbsolutePosition(Pos3(0.0f, 0.0f, 51.0f));
    EXPECT_FALSE(hears(b, object));
    soldier->setAbsolutePosition(Pos3(0.0f, 0.0f, 5.0f));
    clock.game = 102.0f;  // the shot is 3 s old
    EXPECT_FALSE(hears(b, object));
    pose(ai::SPCrouching);
    EXPECT_FALSE(hears(b, object));
}

TEST_F(HearingWorld, AnEmitterHeardOnceStaysListedAboutThirtySecondsAfterItFellSilent) {
    ai::BotMain& b = bot(self);
    Thing near, far;
    ai::AIObject* n = emitter(near, 5.0f);
    ai::AIObject* f = emitter(far, 50.0f);
    korrin_test::AssertCapture capture;
    // Not heard at first contact: not remembered.
    b.event_soundEmitter(handle(f));
    EXPECT_TRUE(b.getHearingMemCheckQueue().empty());
    b.event_soundEmitter(handle(n));
    EXPECT_EQ(queue(b), std::vector<unsigned int>{handle(n)});
    EXPECT_EQ(info(n)->getTime(), 100.0f);
    // A second contact changes nothing and draws nothing.
    const int32_t state = ai::hearing::randomGenerator().getState();
    clock.game = 100.5f;
    b.event_soundEmitter(handle(n));
    EXPECT_EQ(ai::hearing::randomGenerator().getState(), state);
    EXPECT_EQ(b.getHearingMemCheckQueue().front().first, 100.0f);
    update(b, 101.0f);
    ASSERT_EQ(b.getSoundEmittingEnemyObjects().size(), 1u);
    const ai::Bot::SoundEmittingObject* heard = b.getSoundEmittingEnemyObjects().front();
    EXPECT_TRUE(heard->heard);
    EXPECT_EQ(heard->time, 101.0f);
    // It moves away and falls silent: listed with its last heard place.
    near.setAbsolutePosition(Pos3(0.0f, 0.0f, 60.0f));
    update(b, 102.0f);
    EXPECT_FALSE(heard->heard);
    EXPECT_EQ(heard->time, 102.0f);
    EXPECT_EQ(heard->position.z, 5.0f);
    update(b, 132.0f);
    EXPECT_EQ(b.getSoundEmittingEnemyObjects().size(), 1u);
    update(b, 132.5f);
    EXPECT_TRUE(b.getSoundEmittingEnemyObjects().empty());
    EXPECT_TRUE(b.getHearingMemCheckQueue().empty());
    // A remembered emitter whose object goes is forgotten.
    near.setAbsolutePosition(Pos3(0.0f, 0.0f, 5.0f));
    b.event_soundEmitter(handle(n));
    n->release();
    objects.remove(n);
    near.mAIObjectComp = nullptr;
    update(b, 133.0f);
    EXPECT_TRUE(b.getHearingMemCheckQueue().empty());
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(HearingWorld, ABudgetThatRunsOutLeavesTheRestAtTheFrontInOrder) {
    ai::BotMain& b = bot(self);
    Thing things[3];
    std::vector<unsigned int> handles;
    for (Thing& thing : things) {
        handles.push_back(handle(emitter(thing, 5.0f)));
        b.event_soundEmitter(handles.back());
    }
    ASSERT_EQ(queue(b), handles);
    // Each reading of the frame clock costs one second: a budget of 1.5 evaluates one emitter.
    clock.step = 1.0;
    b.updateHearingMemory(1.5);
    EXPECT_EQ(queue(b), (std::vector<unsigned int>{handles[1], handles[2], handles[0]}));
    b.updateHearingMemory(1.5);
    EXPECT_EQ(queue(b), (std::vector<unsigned int>{handles[2], handles[0], handles[1]}));
    EXPECT_EQ(b.getSoundEmittingEnemyObjects().size(), 3u);
    clock.step = 0.0;
    b.updateHearingMemory(1.0);
    EXPECT_EQ(queue(b), (std::vector<unsigned int>{handles[2], handles[0], handles[1]}));
}

}  // namespace memory_test
