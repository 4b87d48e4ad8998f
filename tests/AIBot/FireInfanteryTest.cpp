// The soldier's firing records, the places he fires from, his fire sub-plan and his retreat point.
// Weapons are real AI weapons over real firearms; soldiers, targets and covers are real AI objects
// and records on stand-in world objects (covers with a real portal mesh); the environment answers
// lines of sight as the test tells it, and the path-finding map is a set of blocked cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../AI/Armoury.h"
#include "../AI/FireStandIns.h"
#include "AI/Module/AISettings.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAICollisionHandler.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/SpottedObject.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBotActionPlan/BAPAChangeWeapon.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/BAPCConLookDeviation.h"
#include "AIBotActionPlan/BAPConObjectDistance.h"
#include "AIBotActionPlan/BAPConObjectDistanceToPoint.h"
#include "AIBotActionPlan/BAPConObjectInsideFrustum.h"
#include "AIBotActionPlan/BAPConWeaponReadyToFire.h"
#include "AIBotActionPlan/BAPConWeaponTargetReachable.h"
#include "AIBotActionPlan/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/BAPConPosition.h"
#include "AIBotActionPlan/BAPConTime.h"
#include "AIBotActionPlan/BAPIWFire.h"
#include "AIBotActionPlan/BAPWrapperAiming.h"
#include "AIBotActionPlan/BAPAAimAtObject.h"
#include "AIBotActionPlan/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/BAPAAimAtPoint3d.h"
#include "AIBotActionPlan/BAPCConPrecision3d.h"
#include "AIBotActionPlan/BAPAAimAtPoint.h"
#include "AIBotActionPlan/BAPAEvaluate.h"
#include "AIBotActionPlan/BAPALookAtObject.h"
#include "AIBotActionPlan/BAPANotifyBot.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPATrigger.h"
#include "AIBotActionPlan/BAPATriggerContinously.h"
#include "AIBotActionPlan/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/BAPCConPrecision.h"
#include "AIBotActionPlan/BAPCombinerParallel.h"
#include "AIBotActionPlan/BAPCombinerSerial.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConObjectHealth.h"
#include "AIBotActionPlan/BAPConOpLessThan.h"
#include "AIBotActionPlan/BAPConSharedCondition.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/BAPConWeaponHeat.h"
#include "AIBotActionPlan/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BAPFlowCEnd.h"
#include "AIBotActionPlan/BAPFlowCIf.h"
#include "AIBotActionPlan/BAPIWScout.h"
#include "AIBotActionPlan/BAPWrapperFinished.h"
#include "AIBotActionPlan/BAPWrapperWeapon.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryPlaces.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/AimVector.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AIPlanInterpreter/Main/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/EntryInfoWrapper.h"
#include "AIPlanInterpreter/Main/EntryTrigger.h"
#include "AIPlanInterpreter/Main/EntryKeyTurretAimAt.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIPlanInterpreter/Main/EntryMouseTurretAimAt.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPathFinding/MapPos.h"
#include "QVMaterialSystem/Armor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/WorldPhysics/Physics.h"
#include "TakeCoverStandIns.h"

namespace fire_infantery_test {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using korrin_test::Arm;
using korrin_test::Armoury;
using take_cover_standins::Traits;
using zarn::Pos3;
using zarn::Vec3;
using Firing = ai::BBPFireInfantery::FiringState;
using Data = ai::BBPFireInfantery::Data;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

// Answers the lines of sight in turn from its list (clear once it runs out) and keeps the calls.
class Sight final : public ai::IAIEnvironment {
public:
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override {
        char call[160];
        std::snprintf(call, sizeof call, "(%g,%g,%g)->(%g,%g,%g) ignoring %zu %d %g %d;", from.x, from.y, from.z, to.x,
                      to.y, to.z, ignore.size(), int(useSpheres), radius, int(ignoreTransparent));
        calls += call;
        if (answers.empty()) return false;
        const bool blocked = answers.front();
        answers.pop_front();
        return blocked;
    }
    // A lobbed shot reaches its goal while `lobbable`; the goals asked for are kept.
    bool hasIndirectLineOfFire(ai::Weapon*, const Pos3&, const Pos3& to, const std::vector<ai::IAIObject*>&) override {
        lobbed.push_back(Vec3(to.x, to.y, to.z));
        return lobbable;
    }
    bool lobbable = false;
    std::vector<Vec3> lobbed;
    std::deque<bool> answers;
    std::string calls;
    // Level ground at `ground` of material 7; the effects shown are kept.
    float getHeight(float, float) const override { return ground; }
    int getMaterial(float, float) const override { return 7; }
    void playEffect(Pos3 at, int effect, int material) const override { effects.push_back({at, effect, material}); }
    struct Effect {
        Pos3 at;
        int effect, material;
    };
    float ground = 0.0f;
    mutable std::vector<Effect> effects;
};

// Every cell passable but the blocked ones (cells of one unit); its straight trace walks in small
// steps and reaches the very end point when the line is free. It keeps the probes' end points.
class Ground final : public ai::IAIPathfinding {
public:
    bool isValidPosition(int, int x, int z, unsigned) const override { return blocked.count({x, z}) == 0; }
    bool passable(float x, float z) const { return blocked.count({int(std::floor(x)), int(std::floor(z))}) == 0; }
    bool trace(int, const zarn::Pos2& from, const zarn::Pos2& to, unsigned, zarn::Pos2* lastValid) const override {
        probes.push_back(to);
        if (!passable(from.x, from.y)) {
            if (lastValid) *lastValid = from;
            return false;
        }
        zarn::Pos2 last = from;
        const int steps = 400;
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / steps;
            const zarn::Pos2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (!passable(p.x, p.y)) {
                if (lastValid) *lastValid = last;
                return false;
            }
            last = p;
        }
        if (lastValid) *lastValid = to;
        return true;
    }
    bool traceValidPoint(int, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& result) const override {
        for (int i = 0; i <= 1000; ++i) {
            const float t = float(i) / 1000;
            const zarn::Pos2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (passable(p.x, p.y)) {
                result = p;
                return true;
            }
        }
        return false;
    }
    // Blocks the cells of the square [x0, x1) x [z0, z1).
    void block(int x0, int x1, int z0, int z1) {
        for (int x = x0; x < x1; ++x)
            for (int z = z0; z < z1; ++z) blocked.insert({x, z});
    }
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    std::set<std::pair<int, int>> blocked;
    mutable std::vector<zarn::Pos2> probes;
};

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

// A soldier of side 1 with the sightings the test gives it; it keeps its precision stamps.
class Soldier final : public ai::BotMain {
public:
    // With `player`, the bot plays an AI player bound to no game player (camera at the origin, no
    // shots counted).
    explicit Soldier(unsigned id, bool player = false)
        : BotMain(player ? new ai::AIPlayer() : nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    ~Soldier() override {
        for (SpottedObject* s : seen) delete s;
    }
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : seen)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    void setHadPrecisionTimeStamp(float time) override { stamps.push_back(time); }
    // A bot without a live game player counts as just spawned, and its interpreter runs nothing.
    bool isJustSpawned() override { return !living && BotMain::isJustSpawned(); }
    std::vector<SpottedObject*> seen;
    std::vector<float> stamps;
    bool living = false;
};

struct FireInfantery : ::testing::Test, take_cover_standins::CoverWorld {
    FireInfantery() {
        ai::informationManager = &table;
        settings.setMaxNBots(8);
        ai::MapPos::setSizeInBits(10, 32, 10);
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
    }
    ~FireInfantery() override {
        bots.clear();
        releaseAll();
        ai::informationManager = nullptr;
    }
    FireInfantery(const FireInfantery&) = delete;
    FireInfantery& operator=(const FireInfantery&) = delete;

    ai::Information* info(unsigned int h) { return ai::informationManager->getInformation(h); }
    // A soldier of side 1 who aims with inputs 1 and 0, looks with 4 and 5 and turns with 3.
    ai::Information* soldierAt(const Pos3& at, bool turnable = false) {
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        ai::AIObject* object = make(kSide, at, traits);
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->lookVerticalControl = 4;
        control->lookHorizontalControl = 5;
        control->driveTurnControl = 3;
        static_cast<ai::AITemplateMobile*>(object->getPlugIn(ai::AOKMobile)->getTemplate())->turnable = turnable;
        return info(handle(object));
    }
    // An enemy of the box's extents, an aircraft or on the ground.
    unsigned int targetOf(const Vec3& extents, bool air = false, const Pos3& at = Pos3(30, 0, 0)) {
        Traits traits;
        traits.types = 1 << (air ? ai::ITAir : ai::ITGround) | 1 << ai::ITUnit;
        traits.boxLow = Vec3(-extents.x * 0.5f, 0, -extents.z * 0.5f);
        traits.boxHigh = Vec3(extents.x * 0.5f, extents.y, extents.z * 0.5f);
        return handle(make(kEnemy, at, traits));
    }
    Soldier& bot(ai::Information* equipment) {
        bots.push_back(std::make_unique<Soldier>(unsigned(bots.size()), players));
        bots.back()->setCurrentEquipment(handle(equipment->getAIObject()));
        return *bots.back();
    }

    bool players = false;  // bots made from here on play an AI player
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Sight sight;
    Ground ground;
    Armoury armoury;
    std::vector<std::unique_ptr<Soldier>> bots;
};

// ---- the records ---------------------------------------------------------------------------------

TEST(FireInfanteryRecords, StartValuesAndTheHistoryKeepsEightNewestFirstInAFixedRing) {
    const Firing f;
    EXPECT_EQ(f.target, 0xFFFFFFFFu);
    EXPECT_EQ(f.weaponIndex, -1);
    EXPECT_EQ(f.shotCount, -1);
    EXPECT_FALSE(f.setPose || f.approach || f.movingAway || f.aimCheck || f.goToFiringPosition || f.lineOfFireCheck ||
                 f.aimAtPoint);
    EXPECT_EQ(f.pose, ai::SPNone);
    EXPECT_EQ(f.firingPositionSize, 0.0f);
    const Data d;
    EXPECT_EQ(d.decision, 0);
    EXPECT_EQ(d.step, 0);
    EXPECT_EQ(d.lastThrowTime, 0.0f);
    EXPECT_EQ(d.throwDelay, 10.0f);
    EXPECT_EQ(d.targetSector, 0xFFFFFFFFu);
    EXPECT_EQ(d.attackPortal, -1);
    EXPECT_TRUE(d.history.empty());

    // A push and a trim per finished decision: never more than nine, eight after each trim.
    Data::History history;
    for (int n = 1; n <= 12; ++n) {
        history.pushFront({n});
        EXPECT_EQ(history.size(), std::min(n, 9));
        history.trim();
        EXPECT_EQ(history.size(), std::min(n, 8));
    }
    std::string kept;
    for (int i = 0; i < history.size(); ++i) kept += std::to_string(history[i].decision) + " ";
    EXPECT_EQ(kept, "12 11 10 9 8 7 6 5 ");
    // A push onto nine drops the oldest.
    history.pushFront({13});
    history.pushFront({14});
    EXPECT_EQ(history.size(), 9);
    EXPECT_EQ(history[0].decision, 14);
    EXPECT_EQ(history[8].decision, 6);
    history.clear();
    EXPECT_TRUE(history.empty());
}

TEST_F(FireInfantery, TheGeneratorKeepsBothRecordsPerBot) {
    ai::BBPFireInfantery generator(3);
    Soldier& a = bot(soldierAt(Pos3(0, 0, 0)));
    Soldier& b = bot(soldierAt(Pos3(5, 0, 0)));
    ASSERT_NE(generator.getFiringState(&a), nullptr);
    ASSERT_NE(generator.getData(&b), nullptr);
    generator.getFiringState(&a)->shotCount = 3;
    generator.getData(&a)->history.pushFront({2});
    EXPECT_EQ(generator.getFiringState(&b)->shotCount, -1);
    EXPECT_TRUE(generator.getData(&b)->history.empty());
    EXPECT_EQ(generator.getData(&a)->history[0].decision, 2);

    // init starts the books of a bot that is not initiated afresh and keeps those of one that is.
    Data& books = *generator.getData(&a);
    books.decision = 3, books.step = 1, books.lastThrowTime = 50.0f, books.throwDelay = 7.0f;
    generator.getFiringState(&a)->target = 77;
    generator.init(&a, 88, 1, false, false);
    EXPECT_EQ(books.decision, 0);
    EXPECT_EQ(books.step, 0);
    EXPECT_EQ(books.lastThrowTime, 0.0f);
    EXPECT_EQ(books.throwDelay, 10.0f);
    EXPECT_EQ(books.history.size(), 1) << "the history is not the init's";
    EXPECT_EQ(generator.getFiringState(&a)->target, 0xFFFFFFFFu);
    EXPECT_TRUE(generator.isInitiated(&a));
    EXPECT_EQ(generator.getTarget(&a), 88u);
    books.decision = 3, books.throwDelay = 7.0f;
    generator.getFiringState(&a)->target = 77;
    generator.init(&a, 99, 1, false, false);
    EXPECT_EQ(books.decision, 3) << "an initiated bot keeps the decision under way";
    EXPECT_EQ(books.throwDelay, 7.0f);
    EXPECT_EQ(generator.getFiringState(&a)->target, 77u);
    EXPECT_EQ(generator.getTarget(&a), 99u);
}

// ---- where he fires from -------------------------------------------------------------------------

TEST_F(FireInfantery, TheFiringPoseIsTheHighestWhoseEyeSeesTheAimPoint) {
    ai::Information* shooter = soldierAt(Pos3(2, 0, 3));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1)));
    Traits tank;
    ai::Information* vehicle = info(handle(make(kSide, Pos3(0, 0, 0), tank)));
    const Vec3 aim(30, 1, 0);
    const struct {
        const char* what;
        ai::Information* shooter;
        bool skip;
        std::deque<bool> answers;
        bool found;
        ai::SoldierPose pose;
        int lines;
    } cases[] = {
        {"skipping the check: lying, no line", shooter, true, {true, true, true}, true, ai::SPLying, 0},
        {"lying clear", shooter, false, {false}, true, ai::SPLying, 1},
        {"lying blocked, crouching clear", shooter, false, {true, false}, true, ai::SPCrouching, 2},
        {"only standing clear", shooter, false, {true, true, false}, true, ai::SPStanding, 3},
        {"every line blocked: the pose stays", shooter, false, {true, true, true}, false, ai::SPCrouching, 3},
        {"no soldier: no pose", vehicle, false, {}, false, ai::SPCrouching, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sight.answers = c.answers;
        sight.calls.clear();
        bool found = !c.found;
        ai::SoldierPose pose = c.found ? ai::SPNone : ai::SPCrouching;  // the pose held before
        ai::fire_infantery::getFiringPose(found, pose, c.shooter, target, aim, c.skip);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(pose, c.pose);
        EXPECT_EQ(std::count(sight.calls.begin(), sight.calls.end(), ';'), c.lines);
    }
    // The eye is a point of the soldier's frame (the stand-in soldier's pose cameras are at its
    // origin); shooter and target are ignored; no spheres, 0.75, transparent cover seen through.
    sight.answers = {true};
    sight.calls.clear();
    bool found = false;
    ai::SoldierPose pose = ai::SPNone;
    ai::fire_infantery::getFiringPose(found, pose, shooter, target, aim, false);
    EXPECT_EQ(sight.calls.substr(0, sight.calls.find(';') + 1), "(2,0,3)->(30,1,0) ignoring 2 0 0.75 1;");
    EXPECT_FALSE(ai::fire_infantery::detectAimingFailure(nullptr));
    EXPECT_FALSE(ai::fire_infantery::detectAimingFailure(&bot(shooter)));
}

TEST_F(FireInfantery, TheAttackPortalScoresTheWayInAndThePortalPlacesStayInsideTheCover) {
    const Arm launcher{10, 10, 30};
    ai::Weapon* weapon = armoury.weapon(launcher);
    ai::Information* shooter = soldierAt(Pos3(0, 0, 40));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1), false, Pos3(0, 0, 0)));
    Traits withDoor;
    withDoor.door = true;
    withDoor.portals = {{Vec3(0.5f, 0, -1), Vec3(0.5f, 1.5f, -1), Vec3(-0.5f, 1.5f, -1), Vec3(-0.5f, 0, -1)}};
    // A building at the origin with two doorways, in the walls z = 1 (out along +z) and z = -1.
    ai::Information* building = info(cover(Pos3(0, 0, 0), 1.0f, withDoor));
    auto* doors = static_cast<ai::IPICover*>(building->getPlugIn(ai::IPTCover));
    ASSERT_EQ(doors->getPortalCount(), 2u);
    ai::Information* shed = info(cover(Pos3(50, 0, 50), 1.0f));
    auto* none = static_cast<ai::IPICover*>(shed->getPlugIn(ai::IPTCover));

    using ai::fire_infantery::getAttackPortal;
    EXPECT_EQ(getAttackPortal(shooter, weapon, building, doors, target, nullptr, nullptr), 0) << "an own sector";
    EXPECT_EQ(getAttackPortal(shooter, weapon, building, doors, target, building, doors), -1);
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, nullptr, nullptr), -1);
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, building, doors), 0) << "the door facing him";
    EXPECT_EQ(getAttackPortal(soldierAt(Pos3(0, 0, -40)), weapon, nullptr, nullptr, target, building, doors), 1);
    EXPECT_EQ(getAttackPortal(soldierAt(Pos3(40, 0, 0)), weapon, nullptr, nullptr, target, building, doors), 0)
        << "equal scores: the lower index";
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, shed, none), -1) << "no portals";

    // The firing position lies on the ground in front of the door between the weapon's ranges, at
    // the door's height, facing it; the look-at point behind the door, on the ground.
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    zarn::Random copy(zarn::Random::StartSeed);
    const float t = copy.getUniform();
    Vec3 position(7, 7, 7), direction(7, 7, 7), point(7, 7, 7);
    ai::IPIMobile* mobile = static_cast<ai::IPIMobile*>(shooter->getPlugIn(ai::IPTMobile));
    ASSERT_TRUE(ai::fire_infantery::getPortalFiringPosition(position, direction, shooter, mobile, weapon, target,
                                                            building, doors, 0));
    EXPECT_NEAR(position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(position.z, 1.0f + 10.0f + 20.0f * t, 1e-3f);
    EXPECT_NEAR(position.y, 0.75f, 1e-5f);
    EXPECT_NEAR(direction.z, -1.0f, 1e-6f);
    EXPECT_EQ(zarn::Rand.getState(), copy.getState()) << "one draw";
    ground.block(-1, 1, -2, 0);  // the other door's inside
    ASSERT_TRUE(ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_EQ(point, Vec3(0, 0, 1)) << "the door's own point is valid";
    ground.block(-1, 1, 0, 2);
    ASSERT_TRUE(ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_NEAR(point.z, -2.0f, 0.15f) << "the first valid point behind it";
    EXPECT_EQ(point.y, 0.0f);
    ground.block(-1, 1, -110, 2);
    ASSERT_TRUE(ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_EQ(point, Vec3(0, 0, 1)) << "none: the door's centre on the ground";
    ground.block(-1, 1, 2, 40);
    EXPECT_FALSE(ai::fire_infantery::getPortalFiringPosition(position, direction, shooter, mobile, weapon, target,
                                                             building, doors, 0))
        << "nothing valid in front";

    // A portal the cover does not have touches nothing.
    for (int portal : {-1, 2, 3}) {
        Vec3 p(7, 7, 7), d(7, 7, 7), q(7, 7, 7);
        EXPECT_FALSE(ai::fire_infantery::getPortalFiringPosition(p, d, shooter, mobile, weapon, target, building,
                                                                 doors, portal));
        EXPECT_FALSE(ai::fire_infantery::getPortalLookAtPosition(q, shooter, mobile, building, doors, weapon, target,
                                                                 portal));
        EXPECT_EQ(p, Vec3(7, 7, 7));
        EXPECT_EQ(d, Vec3(7, 7, 7));
        EXPECT_EQ(q, Vec3(7, 7, 7));
    }
}

TEST_F(FireInfantery, AThrownWeaponsFiringPositionLiesThreeBeyondItsRangeFromTheAimPoint) {
    const Arm grenade{10, 10, 40};
    ai::Weapon* weapon = armoury.weapon(grenade);
    ai::Information* shooter = soldierAt(Pos3(0, 0, 0));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1), false, Pos3(100, 0, 0)));
    auto* mobile = static_cast<ai::IPIMobile*>(shooter->getPlugIn(ai::IPTMobile));
    const struct {
        Vec3 point;
        bool moves;
        Vec3 position;
        Vec3 aim;
    } cases[] = {
        {Vec3(20, 0, 0), false, Vec3(7, 7, 7), Vec3(10, 0, 0)},  // exactly 10 beyond the minimum range
        {Vec3(19, 0, 0), true, Vec3(-4, 0, 0), Vec3(9, 0, 0)},   // one closer: back to 13 from the aim
        {Vec3(60, 0, 0), true, Vec3(43, 0, 0), Vec3(50, 0, 0)},  // too far: on by 50 + 3 - 10
        {Vec3(0, 5, 0), true, Vec3(0, 0, 0), Vec3(0, -5, 0)},    // above him: the aim point below
        {Vec3(0, 0, 0), false, Vec3(7, 7, 7), Vec3(0, 0, 0)},    // at his own position: no direction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x);
        Vec3 position(7, 7, 7), aim(7, 7, 7);
        EXPECT_EQ(ai::fire_infantery::getIndirectWeaponCloseToFiringPositions(position, aim, shooter, mobile, weapon,
                                                                              target, c.point),
                  c.moves);
        EXPECT_NEAR((position - c.position).getMagnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((aim - c.aim).getMagnitude(), 0.0f, 1e-4f);
    }
    // A candidate on blocked ground moves to the first valid point towards the shooter.
    ground.block(-5, -3, -1, 1);
    Vec3 position, aim;
    ASSERT_TRUE(ai::fire_infantery::getIndirectWeaponCloseToFiringPositions(position, aim, shooter, mobile, weapon,
                                                                             target, Vec3(19, 0, 0)));
    EXPECT_NEAR(position.x, -3.0f, 0.01f);
}

// ---- the retreat point ---------------------------------------------------------------------------

TEST_F(FireInfantery, TheRetreatPointIsProbedStraightAwayThenUpToARightAngleEitherSide) {
    const struct {
        const char* what;
        Pos3 soldier;
        float distance;
        std::vector<std::pair<int, int>> blockedFrom;  // x, z corners of 2-by-2 squares
        bool blockSoldier;
        Vec3 expected;
        size_t probes;
    } cases[] = {
        {"straight away", Pos3(10, 0, 0), 20, {}, false, Vec3(20, 0, 0), 1},
        {"a square at (18, 0): the +15 degree probe", Pos3(10, 0, 0), 20, {{17, -1}}, false,
         Vec3(19.318516f, 0, 5.176381f), 2},
        {"every trace failing: his own place", Pos3(10, 0, 0), 20, {}, true, Vec3(10, 0, 0), 13},
        {"on the target: along x", Pos3(0, 0, 0), 20, {}, false, Vec3(20, 0, 0), 1},
        {"a height is dropped", Pos3(10, 4, 0), 1, {}, false, Vec3(1, 0, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ground.blocked.clear();
        ground.probes.clear();
        for (auto [x, z] : c.blockedFrom) ground.block(x, x + 2, z, z + 2);
        if (c.blockSoldier) ground.block(int(c.soldier.x), int(c.soldier.x) + 1, 0, 1);
        Vec3 position(7, 7, 7);
        ai::BBPFireInfantery::calculateAwayPosition(c.soldier, Pos3(0, 0, 0), 0, position, c.distance);
        EXPECT_NEAR((position - c.expected).getMagnitude(), 0.0f, 1e-4f)
            << position.x << " " << position.y << " " << position.z;
        EXPECT_EQ(ground.probes.size(), c.probes);
    }
    // The probes of a search that finds nothing: 0, +15, -15 ... +90, -90 degrees around the target.
    const float degrees[] = {0, 15, -15, 30, -30, 45, -45, 60, -60, 75, -75, 90, -90};
    ASSERT_EQ(ground.probes.size(), 1u);
    ground.blocked.clear();
    ground.probes.clear();
    ground.block(10, 11, 0, 1);
    Vec3 position;
    ai::BBPFireInfantery::calculateAwayPosition(Pos3(10, 0, 0), Pos3(0, 0, 0), 0, position, 20);
    ASSERT_EQ(ground.probes.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        const float a = degrees[i] * 3.14159265f / 180.0f;
        EXPECT_NEAR(ground.probes[i].x, 20 * std::cos(a), 1e-3f) << i;
        EXPECT_NEAR(ground.probes[i].y, 20 * std::sin(a), 1e-3f) << i;
    }
}

// ---- the fire sub-plan ---------------------------------------------------------------------------

std::string hex(unsigned long long v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", v);
    return text;
}

std::string describe(const ai::BAPCondition* c) {
    if (c == nullptr) return "null";
    if (dynamic_cast<const ai::BAPConTrue*>(c)) return "T";
    if (dynamic_cast<const ai::BAPConFalse*>(c)) return "F";
    if (dynamic_cast<const ai::BAPConObjectHealth*>(c)) return "Dead";
    if (auto* list = dynamic_cast<const ai::BAPBoleanOp*>(c)) {
        std::string out = dynamic_cast<const ai::BAPConAnd*>(c) ? "And(" : dynamic_cast<const ai::BAPConOr*>(c) ? "Or(" : "Not(";
        const char* comma = "";
        for (const ai::BAPCondition* term : list->getConditions()) out += comma + describe(term), comma = ",";
        return out + ")";
    }
    if (auto* less = dynamic_cast<const ai::BAPConOpLessThan<int>*>(c))
        return "Less(" + std::to_string(less->getRight() != nullptr ? less->getRight()->value : -99) + ")";
    if (auto* shared = dynamic_cast<const ai::BAPConSharedCondition*>(c))
        return shared->getCondition() != nullptr ? "Shared(" + describe(shared->getCondition()) + ")" : "Copy";
    if (auto* mag = dynamic_cast<const ai::BAPConWeaponMagAmmo*>(c)) return mag->getChangedMode() ? "Changed" : "Empty";
    if (auto* heat = dynamic_cast<const ai::BAPConWeaponHeat*>(c)) {
        char text[40];
        std::snprintf(text, sizeof text, "Cool(%g,%g)", heat->getLimit(), heat->getResumeLevel());
        return text;
    }
    if (auto* pitch = dynamic_cast<const ai::BAPConObjectValidPitchAiming*>(c)) return pitch->getAimValid() ? "Pitch" : "Pitch?";
    if (auto* yaw = dynamic_cast<const ai::BAPConObjectValidYawAiming*>(c)) return yaw->getAimValid() ? "Yaw" : "Yaw?";
    if (auto* aimable = dynamic_cast<const ai::BAPConObjectValidAiming*>(c))
        return aimable->getAimValid() ? "Aimable" : "Aimable?";
    if (auto* within = dynamic_cast<const ai::BAPConObjectDistance*>(c)) {
        char text[48];
        if (within->getMinDistanceSquared() < 0.0f)
            std::snprintf(text, sizeof text, "Within(-,%g)", std::sqrt(within->getMaxDistanceSquared()));
        else
            std::snprintf(text, sizeof text, "Within(%g,%g)", std::sqrt(within->getMinDistanceSquared()),
                          std::sqrt(within->getMaxDistanceSquared()));
        return text;
    }
    if (auto* near = dynamic_cast<const ai::BAPConObjectDistanceToPoint*>(c)) {
        char text[32];
        std::snprintf(text, sizeof text, "Near(%g)", std::sqrt(near->getMaxDistanceSquared()));
        return text;
    }
    if (auto* at = dynamic_cast<const ai::BAPConPosition*>(c)) {
        char text[32];
        std::snprintf(text, sizeof text, "At(%g)", std::sqrt(at->getRadiusSquared()));
        return text;
    }
    if (auto* line = dynamic_cast<const ai::BAPConObjectLineOfFire*>(c)) return line->getFlag() ? "LOF+" : "LOF";
    if (auto* time = dynamic_cast<const ai::BAPConTime*>(c)) {
        char text[32];
        std::snprintf(text, sizeof text, "Every(%g)", time->getInterval());
        return text;
    }
    if (dynamic_cast<const ai::BAPConObjectInsideFrustum*>(c)) return "InView";
    if (auto* off = dynamic_cast<const ai::BAPCConLookDeviation*>(c)) {
        char text[32];
        std::snprintf(text, sizeof text, "LookWithin(%.4f)", std::acos(off->getCosine()));
        return text;
    }
    if (auto* precise = dynamic_cast<const ai::BAPCConPrecision*>(c)) {
        char text[40];
        std::snprintf(text, sizeof text, "Precise(%g,%s)", std::sqrt(precise->getSquaredPrecision()),
                      precise->getWaitForBest() ? "wait" : "now");
        return text;
    }
    return "?";
}

// A fire sub-plan inside a larger plan reads as FIRE: a parallel (any) whose last child ends the
// plan when the target is dead.
bool fireSubPlan(const ai::BAPStatement* s) {
    auto* parallel = dynamic_cast<const ai::BAPCombinerParallel*>(s);
    auto* last = parallel != nullptr && !parallel->getWaitForAll() && !parallel->getStatements().empty()
                     ? dynamic_cast<const ai::BAPFlowCIf*>(parallel->getStatements().back())
                     : nullptr;
    return last != nullptr && dynamic_cast<const ai::BAPFlowCEnd*>(last->getFalseStatement()) != nullptr;
}

bool gFireAbbreviated = false;

std::string describe(const ai::BAPStatement* s) {
    if (s == nullptr) return "";
    if (gFireAbbreviated && fireSubPlan(s)) return "FIRE";
    if (auto* label = dynamic_cast<const ai::BAPIWFire*>(s))
        return "Fire(" + std::to_string(label->getPrimaryChoosenWeaponId()) + "," +
               std::to_string(label->getSecondaryChoosenWeaponId()) + (label->isMovingAway() ? ",away" : "") + ")[" +
               describe(label->getStatement()) + "]";
    if (auto* take = dynamic_cast<const ai::BAPAChangeWeapon*>(s))
        return "Take(" + std::to_string(take->getWeaponIndex()) + "," + hex(take->getControls()) + ")";
    if (dynamic_cast<const ai::BAPWrapperAiming*>(s)) return "Aiming";
    if (auto* walk = dynamic_cast<const ai::BAPAMoveToFinding*>(s)) {
        char text[48];
        std::snprintf(text, sizeof text, "Walk(%g,%g;%s)<", walk->getMaxSpeed(), walk->getMaxArriveSpeed(),
                      hex(walk->getControls()).c_str());
        return text + describe(walk->getBreakCondition()) + ">";
    }
    if (auto* chase = dynamic_cast<const ai::BAPAMoveToObjectFinding*>(s)) {
        char text[64];
        std::snprintf(text, sizeof text, "Chase(%g,%g,%g,%g)<", chase->getMinDistance(), chase->getMaxSpeed(),
                      chase->getMaxArriveSpeed(), chase->getRadius());
        return text + describe(chase->getBreakCondition()) + "|" + describe(chase->getReplanCondition()) + ">";
    }
    if (auto* parallel = dynamic_cast<const ai::BAPCombinerParallel*>(s)) {
        std::string out = parallel->getWaitForAll() ? "All[" : "Any[";
        const char* comma = "";
        for (const ai::BAPStatement* child : parallel->getStatements()) out += comma + describe(child), comma = ",";
        return out + "]";
    }
    if (auto* serial = dynamic_cast<const ai::BAPCombinerSerial*>(s)) {
        std::string out = "Serial[";
        const char* comma = "";
        for (const ai::BAPStatement* child : serial->getStatements()) out += comma + describe(child), comma = ",";
        return out + "]";
    }
    if (auto* branch = dynamic_cast<const ai::BAPFlowCIf*>(s))
        return "If(" + describe(branch->getCondition()) + "){" + describe(branch->getTrueStatement()) + "}{" +
               describe(branch->getFalseStatement()) + "}" + (branch->getReevaluate() ? "" : "once");
    if (auto* end = dynamic_cast<const ai::BAPFlowCEnd*>(s))
        return "End" + std::to_string(int(end->getEndType())) + (end->getCondition() ? "?" : "");
    if (auto* pose = dynamic_cast<const ai::BAPASoldierPose*>(s))
        return "Pose" + std::to_string(int(pose->getNormalPose())) + "<" + describe(pose->getRunCondition()) + "|" +
               describe(pose->getBreakCondition()) + ">";
    if (auto* reset = dynamic_cast<const ai::BAPAResetControls*>(s))
        return reset->hasSingleInput() ? "Release(" + std::to_string(int(reset->getInput())) + ")"
                                       : std::string("Reset(") + (reset->resetMove() ? "m" : "-") +
                                             (reset->resetLook() ? "l" : "-") + (reset->resetTrigger() ? "t" : "-") + ")";
    if (auto* press = dynamic_cast<const ai::BAPATrigger*>(s))
        return "Press(" + std::to_string(int(press->getButton())) + "," + hex(press->getControls()) + ")<" +
               describe(press->getStartCondition()) + "|" + describe(press->getAbortCondition()) + ">";
    if (auto* hold = dynamic_cast<const ai::BAPATriggerContinously*>(s))
        return "Hold(" + std::to_string(int(hold->getButton())) + "," + hex(hold->getControls()) + ")<" +
               describe(hold->getStartCondition()) + "|" + describe(hold->getStopCondition()) + "|" +
               describe(hold->getAbortCondition()) + ">";
    if (auto* look = dynamic_cast<const ai::BAPALookAtObject*>(s)) {
        char text[64];
        std::snprintf(text, sizeof text, "Look(%s,%.10g)<", hex(look->getControls()).c_str(), look->getAllowedDeviation());
        return text + describe(look->getBreakCondition()) + ">";
    }
    if (auto* turn = dynamic_cast<const ai::BAPATurnTowardsObject*>(s)) {
        char text[64];
        std::snprintf(text, sizeof text, "Turn(%s,%.10g)<", hex(turn->getControls()).c_str(), turn->getAllowedDeviation());
        return text + describe(turn->getBreakCondition()) + ">";
    }
    if (auto* aim = dynamic_cast<const ai::BAPAAimAtObject*>(s))
        return "Aim(" + hex(aim->getControls()) + ")<" + describe(aim->getBreakCondition()) + ">";
    if (auto* aim = dynamic_cast<const ai::BAPAAimAtPoint*>(s)) {
        const Vec3 p = aim->getPoint() != nullptr ? aim->getPoint()->value : Vec3(-1, -1, -1);
        char text[80];
        std::snprintf(text, sizeof text, "AimAt(%g,%g,%g;%s)<", p.x, p.y, p.z, hex(aim->getControls()).c_str());
        return text + describe(aim->getBreakCondition()) + ">";
    }
    if (auto* snapshot = dynamic_cast<const ai::BAPWrapperWeapon*>(s))
        return snapshot->getValueId() == ai::BAPWrapperWeapon::VIMagAmmo && !snapshot->getKeepRunning() ? "Snapshot"
                                                                                                        : "Weapon?";
    if (auto* held = dynamic_cast<const ai::BAPWrapperFinished*>(s))
        return std::string(held->getFinishedValue() ? "Ended(" : "Held(") + describe(held->getStatement()) + ")";
    if (dynamic_cast<const ai::BAPANotifyBot*>(s)) return "Notify";
    if (dynamic_cast<const ai::BAPAEvaluate*>(s)) return "Count";
    return "?";
}

struct FirePlan : FireInfantery {
    // The fire sub-plan of a soldier at the origin against the target, with the weapon and state.
    std::string listing(const Arm& arm, Firing state, unsigned int target, bool turnable = false) {
        ai::Information* equipment = soldierAt(Pos3(0, 0, 0), turnable);
        Soldier& b = bot(equipment);
        ai::Weapon* weapon = armoury.weapon(arm);
        ai::BAPVariable<ai::Weapon*>* weaponVariable = nullptr;
        ai::BAPVariable<unsigned int>* targetVariable = nullptr;
        ai::BAPStatement* plan = build(b, weapon, state, target, weaponVariable, targetVariable);
        ai::BAPContext* context = b.getScriptContext();
        lastBot = &b;
        lastWeapon = weapon;
        if (plan == nullptr) return "none";
        const std::string text = describe(plan);
        EXPECT_EQ(plan->getCreatorId(), 6);
        // The plan's variables after the caller's two, in the order they are made.
        variables.clear();
        for (ai::BotScriptVariable* v : context->getVariables()) {
            if (v == weaponVariable || v == targetVariable) continue;
            if (auto* i = dynamic_cast<ai::BAPVariable<int>*>(v)) variables += std::to_string(i->value) + " ";
            if (auto* p = dynamic_cast<ai::BAPVariable<Vec3>*>(v))
                variables += "(" + std::to_string(int(p->value.x)) + "," + std::to_string(int(p->value.y)) + "," +
                             std::to_string(int(p->value.z)) + ") ";
        }
        lastPlan = plan;
        return text;
    }
    // The fire plan of the soldier's weapon against the target, over a fresh context holding the
    // weapon's and the target's variables first.
    ai::BAPStatement* build(Soldier& b, ai::Weapon* weapon, Firing& state, unsigned int target,
                            ai::BAPVariable<ai::Weapon*>*& weaponVariable,
                            ai::BAPVariable<unsigned int>*& targetVariable) {
        ai::Information* equipment = info(b.getCurrentEquipment());
        state.target = target;
        ai::BAPContext* context = b.getScriptContext();
        context->clear();
        weaponVariable = new ai::BAPVariable<ai::Weapon*>(context, weapon);
        context->addVariable(weaponVariable);
        targetVariable = new ai::BAPVariable<unsigned int>(context, target);
        context->addVariable(targetVariable);
        ai::Information* targetInfo = info(target);
        return generator.createFirePlan(&b, &state, weaponVariable, targetVariable, nullptr, nullptr, weapon, equipment,
                                        static_cast<ai::IPIControlInfo*>(equipment->getPlugIn(ai::IPTControlInfo)),
                                        targetInfo, static_cast<ai::IPIPhysical*>(targetInfo->getPlugIn(ai::IPTPhysical)));
    }
    ~FirePlan() override {
        // Each node once: the tree goes with its root.
        if (lastPlan != nullptr) lastPlan->destroyByOwner(nullptr);
    }
    void drop() {
        if (lastPlan != nullptr) lastPlan->destroyByOwner(nullptr);
        lastPlan = nullptr;
    }

    ai::BBPFireInfantery generator{6};
    ai::BAPStatement* lastPlan = nullptr;
    Soldier* lastBot = nullptr;  // the soldier and the weapon of the last plan
    ai::Weapon* lastWeapon = nullptr;
    std::string variables;
};

// The aim entry of a stand-in soldier, whose shot is solved onto the target at once, and its look,
// which goes on.
class SolvedAim final : public ai::BAPEntry {
public:
    bool execute(ai::BotScript* statement, ai::Bot*, bool& success, bool& finished) override {
        const Vec3 at(30, 0, 0);
        static_cast<ai::BAPAAimAt*>(statement)->setSolution(true, Vec3(1, 0, 0), at, 101.0f, at, zarn::Mat4::getIdentity());
        success = true;
        finished = false;
        return true;
    }
    ai::BAPStatementType getTargetId() const override { return ai::BAPSTAimAt; }
};
class GoingOn final : public ai::BAPEntry {
public:
    explicit GoingOn(ai::BAPStatementType type) : mType(type) {}
    bool execute(ai::BotScript*, ai::Bot*, bool& success, bool& finished) override {
        success = true;
        finished = false;
        return true;
    }
    ai::BAPStatementType getTargetId() const override { return mType; }

private:
    ai::BAPStatementType mType;
};

// The fire plans run by the soldier's interpreter, a step at a time, for a stand-in soldier against a
// living target 30 ahead; each plan is one trigger action, and the next is built as the generator
// does once it has ended. `press` is what a press of fire does to the firearm, `step` what a step
// of a thirtieth of a second does; "F" is a press of fire, "R" of reload (which reloads at once).
struct InterpretedFirePlan : FirePlan {
    using Hook = std::function<void(vosk::zarn::world::FireArms&)>;
    // (the armours' pool is the cover world's)
    std::string run(const Arm& arm, size_t presses, const Hook& press, const Hook& step = nullptr) {
        std::string pressed;
        {
            vosk::zarn::world::DamageEffectsMap levels;
            auto* unit = new korrin_test::ArmouredUnit();
            unit->setPosition(30, 0, 0);
            unit->armour = new vosk::zarn::world::Armor(levels);
            unit->armour->setMaxHitPoints(100.0f);
            unit->armour->setHitPoints(100.0f);
            auto targetTemplate = std::make_shared<ai::AITemplate>("Target");
            targetTemplate->types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
            targetTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
            auto* targetObject = static_cast<ai::AIObject*>(targetTemplate->createObject(kEnemy, unit));
            unit->mAIObjectComp = targetObject;
            const unsigned int target = targetObject->getInformation(kSide);
            Firing state;
            pressed = interpret(arm, state, target, presses, press, step);
            drop();
            targetObject->release();
            unit->release();
        }
        return pressed;
    }
    std::string interpret(const Arm& arm, Firing& state, unsigned int target, size_t presses, const Hook& press,
                          const Hook& step) {
        if (listing(arm, state, target) == "none") return "none";
        Soldier& b = *lastBot;
        b.living = true;
        ai::Weapon* weapon = lastWeapon;
        auto* firearm = dynamic_cast<vosk::zarn::world::FireArms*>(weapon->getObject());
        if (firearm == nullptr) return "no firearm";
        ai::BAPInterpreter interpreter(ai::kBAPStatementTypeCount);
        ai::EntryTrigger trigger;
        ai::EntryInfanteryResetControls reset;
        SolvedAim aim;
        GoingOn look(ai::BAPSTLookAt);
        for (ai::BAPEntry* entry : std::initializer_list<ai::BAPEntry*>{&trigger, &reset, &aim, &look}) {
            interpreter.addEntry(entry);
            interpreter.activateEntry(entry->getTargetId(), ai::BLLFull);
        }
        for (ai::BAPStatementType kind : {ai::BAPSTParallel, ai::BAPSTSerial, ai::BAPSTIf, ai::BAPSTPlanEnd,
                                          ai::BAPSTWeaponWrapper, ai::BAPSTFinishedWrapper, ai::BAPSTNotifyBot,
                                          ai::BAPSTEvaluate})
            interpreter.activateEntry(kind, ai::BLLFull);
        b.setPlanInterpreter(&interpreter);
        zarn::io::PlayerInput& input = *b.getPlayerInput();
        std::string pressed;
        bool fireHeld = false, reloadHeld = false;
        for (int s = 0; s < 900 && pressed.size() < presses; ++s) {
            bool success = false, finished = false;
            if (!interpreter.execute(lastPlan, &b, success, finished)) {
                pressed += "!";
                break;
            }
            const bool fire = input.mValues[zarn::io::PIFire] == 1.0f;
            const bool reload = input.mValues[zarn::io::PIReload] == 1.0f;
            if (fire && !fireHeld) {
                pressed += "F";
                press(*firearm);
            }
            if (reload && !reloadHeld) {
                pressed += "R";
                firearm->ReloadFinished();
            }
            fireHeld = fire;
            reloadHeld = reload;
            if (finished) {
                ++plans;
                drop();
                ai::BAPVariable<ai::Weapon*>* weaponVariable = nullptr;
                ai::BAPVariable<unsigned int>* targetVariable = nullptr;
                lastPlan = build(b, weapon, state, target, weaponVariable, targetVariable);
            }
            if (step) step(*firearm);
            clock.now += 1.0f / 30.0f;
        }
        b.setPlanInterpreter(nullptr);
        return pressed;
    }
    int plans = 1;
};

// A rifle that fires a round at each press while it is ready.
TEST_F(InterpretedFirePlan, TheInterpreterPressesFireOnceAShotAndReloadAtAnEmptyMagazine) {
    Arm rifle{10, 0, 100, 2};
    rifle.magazines = 3;
    const std::string presses = run(rifle, 8, [](vosk::zarn::world::FireArms& firearm) {
        if (firearm.isReadyToUse()) --firearm.mags().front();
    });
    // Two rounds a magazine: each is one press, and the empty magazine is reloaded before the
    // next press; the third magazine's two rounds are the last.
    EXPECT_EQ(presses, "FFRFFRFF") << capture.output();
    EXPECT_GE(plans, 6);
}

// A hot rifle, fired for real: each shot heats it by 0.3 and it cools by 0.01 a step. The plan stops
// pressing once the heat reaches 0.8 and presses again only once it has fallen to 0.5.
TEST_F(InterpretedFirePlan, TheInterpreterPausesAHotWeaponFromItsHeatLimitUntilItHasCooled) {
    korrin_test::ProjectileTemplates projectiles;
    ASSERT_NE(projectiles.make("bullet"), nullptr);
    Arm rifle{10, 0, 100, 30};
    rifle.heatPerShot = 0.3f;
    rifle.projectile = "bullet";
    std::vector<float> heatAtPress;
    float hottest = 0.0f;
    const std::string presses = run(
        rifle, 6,
        [&](vosk::zarn::world::FireArms& firearm) {
            heatAtPress.push_back(firearm.getHeat());
            const_cast<vosk::zarn::world::FireArmsTemplate*>(firearm.getFireArmsTemplate())->setCoolDownPerSec(0.3f);
            firearm.setFakeFire(true);
            firearm.Fire(nullptr);
        },
        [&](vosk::zarn::world::FireArms& firearm) {
            hottest = std::max(hottest, firearm.getHeat());
            firearm.handleUpdate(1.0f / 30.0f, 0);
        });
    EXPECT_EQ(presses, "FFFFFF") << capture.output();
    ASSERT_EQ(heatAtPress.size(), 6u);
    EXPECT_GE(hottest, 0.8f);
    // Each press comes below the limit; one that follows a heat of 0.8 or more comes at 0.5 or less.
    bool paused = false;
    for (float heat : heatAtPress) {
        EXPECT_LT(heat, 0.8f);
        if (paused) {
            EXPECT_LE(heat, 0.5f + 1e-4f);
        }
        paused = heat + 0.3f >= 0.8f;
    }
}

TEST_F(FirePlan, AReloadableHotWeaponWithAShotLimitPausesReloadsAndCountsItsShotsWhileTurning) {
    Arm rifle{10, 0, 100, 30};
    rifle.magazines = 3;
    rifle.heatPerShot = 0.1f;
    Firing state;
    state.shotCount = 3;
    state.setPose = true;
    state.pose = ai::SPCrouching;
    EXPECT_EQ(listing(rifle, state, targetOf(Vec3(4, 2, 6)), true),
              "Any[Pose2<T|F>,"
              "If(And(Less(3),Not(Dead))){All[Turn(0x3,0.08726646006)<F>,"
              "If(Or(Shared(Empty),Not(Cool(0.8,0.5)))){All[If(Copy){Press(24,0x1000000)<T|F>}{},Release(8),Look(0x30,0)<F>]}"
              "{Serial[Snapshot,Any[Held(Release(24)),Aim(0x3)<F>,Press(8,0x100)<Precise(3,wait)|Or(Changed,Empty)>],"
              "Any[If(Not(Empty)){All[Notify,Count]}{},Reset(-lt)]]}]}{End0}]");
    EXPECT_EQ(variables, "0 3 0 0 0 0 1 1 ") << "counter, limit, snapshot, three empty marks, amount, increment";

    // The pause branch reads the very condition the pause tests, and the precision test watches the
    // plan's own aim statement.
    auto* root = static_cast<ai::BAPCombinerParallel*>(lastPlan);
    auto* goOn = static_cast<ai::BAPFlowCIf*>(root->getStatements().back());
    auto* turning = static_cast<ai::BAPCombinerParallel*>(goOn->getTrueStatement());
    auto* body = static_cast<ai::BAPFlowCIf*>(turning->getStatements().back());
    auto* pause = static_cast<ai::BAPConOr*>(body->getCondition());
    auto* holder = static_cast<ai::BAPConSharedCondition*>(pause->getConditions().front());
    auto* reload = static_cast<ai::BAPFlowCIf*>(static_cast<ai::BAPCombinerParallel*>(body->getTrueStatement())->getStatements().front());
    EXPECT_TRUE(holder->sharesWith(*static_cast<ai::BAPConSharedCondition*>(reload->getCondition())));
    auto* fire = static_cast<ai::BAPCombinerSerial*>(body->getFalseStatement());
    auto* aimAndFire = static_cast<ai::BAPCombinerParallel*>(*std::next(fire->getStatements().begin()));
    auto* aim = *std::next(aimAndFire->getStatements().begin());
    auto* trigger = static_cast<ai::BAPATrigger*>(aimAndFire->getStatements().back());
    EXPECT_EQ(static_cast<ai::BAPCConPrecision*>(trigger->getStartCondition())->getAim(), aim);
    EXPECT_EQ(aim->getOwner(), aimAndFire) << "watched, not owned, by the precision test";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(FirePlan, WithoutReloadOrHeatTheWeaponNeverPausesAndABurstHoldsTheTriggerAtThePoint) {
    Arm rifle{10, 0, 100, 30};
    rifle.autoReload = true;
    rifle.burst = true;
    rifle.fireInput = 31;  // the mask keeps the input's bit widened with its sign
    Firing state;
    state.aimAtPoint = true;
    state.aimPoint = Vec3(5, 1, 2);
    EXPECT_EQ(listing(rifle, state, targetOf(Vec3(0.5f, 0.5f, 0.5f), true)),
              "Any[If(Not(Dead)){If(Or()){All[Release(31),Look(0x30,0)<F>]}"
              "{Serial[Snapshot,Any[AimAt(5,1,2;0x3)<F>,Hold(31,0xffffffff80000000)<Precise(1,now)|null|Or(Changed,Empty)>],"
              "Any[If(Not(Empty)){All[Notify]}{},Reset(-lt)]]}}{End0}]");
    EXPECT_EQ(variables, "0 0 0 0 1 (5,1,2) ") << "counter, snapshot, two empty marks, amount, the aim point";
}

TEST_F(FirePlan, OneMagazineReloadsNothingAndTheRadiusFollowsTheTargetsBox) {
    const struct {
        Vec3 box;
        bool air;
        const char* precise;
    } radii[] = {
        {Vec3(0.5f, 0.5f, 0.5f), true, "Precise(1,wait)"},
        {Vec3(4, 2, 6), false, "Precise(3,wait)"},
        {Vec3(0.4f, 0.4f, 0.4f), false, "Precise(0.4,wait)"},
        {Vec3(1, 2, 1), false, "Precise(1,wait)"},
        {Vec3(3, 1, 2), true, "Precise(3,wait)"},
    };
    const Arm single{10, 0, 100, 5};  // one magazine, no automatic reload
    for (const auto& c : radii) {
        const std::string text = listing(single, Firing(), targetOf(c.box, c.air));
        EXPECT_NE(text.find(c.precise), std::string::npos) << text;
        EXPECT_NE(text.find("If(Or()){All[Release(8),Look(0x30,0)<F>]}"), std::string::npos) << text;
        EXPECT_EQ(text.find("Release(24)"), std::string::npos) << text;
        drop();
    }
}

TEST_F(FirePlan, AFireInputThatIsNoPlayerInputGivesNoPlanAndNamesTheWeapon) {
    for (int input : {-1, 53}) {
        Arm odd{10, 0, 100, 30};
        odd.fireInput = input;
        odd.name = input < 0 ? "Rifle" : "";
        EXPECT_EQ(listing(odd, Firing(), targetOf(Vec3(1, 1, 1))), "none");
    }
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Fire input -1 of weapon Rifle is no player input: no fire plan"
              "\nSTREAM_WARNING: Fire input 53 of weapon (unnamed) is no player input: no fire plan");
}

// ---- the books and the precision test -------------------------------------------------------------

TEST_F(FireInfantery, ANotificationCountsShotsOnTheBotsRecordOfTheTarget) {
    Soldier& b = bot(soldierAt(Pos3(0, 0, 0)));
    const unsigned int seenTarget = targetOf(Vec3(1, 1, 1)), unseen = targetOf(Vec3(1, 1, 1));
    b.seen.push_back(new ai::Bot::SpottedObject(seenTarget));
    ai::BAPVariable<int> amount(nullptr, 3);
    ai::BAPVariable<unsigned int> object(nullptr, seenTarget);
    ai::BAPANotifyBot notify(ai::BAPANotifyBot::ShotCount, &amount, &object);
    bool success = false, finished = false;
    EXPECT_TRUE(notify.execute(&b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(b.seen[0]->shotCount, 3);
    object.value = unseen;
    EXPECT_TRUE(notify.execute(&b, success, finished)) << "no record: nothing to count";
    EXPECT_EQ(b.seen[0]->shotCount, 3);
    ai::BAPANotifyBot other(ai::BAPANotifyBot::Type(1), &amount, &object);
    success = finished = false;
    EXPECT_TRUE(other.execute(&b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Unkown type");
}

TEST_F(FireInfantery, ThePrecisionTestComparesTheSolvedImpactWithTheTargetsPlace) {
    ai::Information* equipment = soldierAt(Pos3(0, 0, 0));
    Soldier& b = bot(equipment);
    const unsigned int target = targetOf(Vec3(1, 1, 1));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, false, nullptr, nullptr);
    const Vec3 at(30, 1, 0);
    // The solution the aim entry would store: the shot would land `miss` beside the target.
    auto solve = [&](float miss) {
        aim.setSolution(true, Vec3(1, 0, 0), at, 101.0f, at + Vec3(0, 0, miss), zarn::Mat4::getIdentity());
    };
    const struct {
        const char* what;
        bool wait;
        float radius;
        std::vector<float> misses;
        std::string answers;
    } cases[] = {
        {"at once, strictly within", false, 1.0f, {0.5f, 1.0f, 1.5f, 0.99f}, "+--+"},
        {"a radius below 0.1 counts as 0.1", false, 0.01f, {0.09f, 0.11f}, "+-"},
        {"once past the closest, within", true, 1.0f, {2.0f, 1.0f, 0.5f, 0.8f, 0.9f}, "---+-"},
        {"once past the closest, beyond", true, 1.0f, {3.0f, 2.0f, 2.5f, 2.0f}, "----"},
        // A still target under a settled aim: the miss no longer shrinks, so each best is taken.
        {"once the miss stays the same, within", true, 1.0f, {2.0f, 0.5f, 0.5f, 0.5f, 0.5f}, "--+-+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ai::BAPCConPrecision precise(target, &aim, c.radius, c.wait);
        b.stamps.clear();
        std::string answers;
        int stamped = 0;
        for (float miss : c.misses) {
            solve(miss);
            const bool yes = precise.evaluate(&b);
            answers += yes ? "+" : "-";
            stamped += yes;
        }
        EXPECT_EQ(answers, c.answers);
        if (c.wait) continue;
        EXPECT_EQ(int(b.stamps.size()), stamped) << "each true answer stamps the game time";
        for (float stamp : b.stamps) EXPECT_EQ(stamp, 100.0f);
    }
    // While waiting, a miss within the radius stamps though the answer is still false.
    {
        ai::BAPCConPrecision precise(target, &aim, 1.0f, true);
        b.stamps.clear();
        solve(0.5f);
        EXPECT_FALSE(precise.evaluate(&b));
        EXPECT_EQ(b.stamps.size(), 1u);
    }
    // The aircraft's form takes a miss exactly at the radius (0.05 counting as 0.1).
    {
        ai::BAPAAimAtObject3d aim3d(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        const struct {
            float radius, miss;
            bool precise;
        } edges[] = {{1.0f, 1.0f, true}, {1.0f, 1.01f, false}, {0.05f, 0.09f, true}, {0.05f, 0.11f, false}};
        for (const auto& e : edges) {
            aim3d.setSolution(true, Vec3(1, 0, 0), at, at + Vec3(0, 0, e.miss), zarn::Mat4::getIdentity());
            EXPECT_EQ(ai::BAPCConPrecision3d(target, &aim3d, e.radius, false).evaluate(&b), e.precise) << e.miss;
        }
        EXPECT_EQ(ai::BAPCConPrecision3d(target, &aim3d, 1.0f, false).getConditionType(), 2);
        aim3d.setSolution(false, Vec3(1, 0, 0), at, at, zarn::Mat4::getIdentity());
        EXPECT_FALSE(ai::BAPCConPrecision3d(target, &aim3d, 1.0f, false).evaluate(&b)) << "no valid solution";
    }
    // No valid solution, or a target gone: false.
    ai::BAPCConPrecision precise(target, &aim, 1.0f, false);
    aim.setSolution(false, Vec3(1, 0, 0), at, 101.0f, at, zarn::Mat4::getIdentity());
    EXPECT_FALSE(precise.evaluate(&b));
    ai::BAPCConPrecision gone(0x00050009u, &aim, 1.0f, false);
    solve(0.0f);
    EXPECT_FALSE(gone.evaluate(&b));
    EXPECT_EQ(precise.getConditionType(), 1);
    std::string reports;
    for (int evaluation = 0; evaluation < 21; ++evaluation) reports += "arms != __null|;";
    EXPECT_EQ(capture.expressions(), reports) << "a soldier without armament is reported at each evaluation";
}

// A weapon that uses its aimer only is precise as soon as it points along the aim vector.
TEST_F(FireInfantery, AnAimerOnlyWeaponIsPreciseWhenItPointsAlongTheAim) {
    Traits traits;
    traits.types = 1 << ai::ITSoldier;
    traits.weaponRange = 100.0f;
    ai::AIObject* soldier = make(kSide, Pos3(0, 0, 0), traits);
    Soldier& b = bot(info(handle(soldier)));
    const Arm scope{10, 0, 100, 30};
    ai::Weapon* weapon = armoury.weapon(scope);
    weapon->getTemplate()->useAimerOnly = true;
    auto* armament = static_cast<ai::AIObjectArmament*>(soldier->getPlugIn(ai::AOKArmament));
    armament->setWeapon(0, weapon);
    armament->setActiveWeapon(0, kSide);
    const unsigned int target = targetOf(Vec3(1, 1, 1));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, false, nullptr, nullptr);
    ai::BAPCConPrecision precise(target, &aim, 1.0f, false);
    zarn::Mat4 facing = zarn::Mat4::getIdentity();  // its forward row is (0, 0, 1)
    const Vec3 at(30, 1, 0), farOff(30, 1, 50);
    aim.setSolution(true, Vec3(0, 0, 1), at, 101.0f, farOff, facing);
    EXPECT_TRUE(precise.evaluate(&b)) << "far off, but pointing along the aim";
    aim.setSolution(true, Vec3(0.6f, 0, 0.8f), at, 101.0f, farOff, facing);
    EXPECT_FALSE(precise.evaluate(&b));
    weapon->getTemplate()->useAimerOnly = false;
    aim.setSolution(true, Vec3(0, 0, 1), at, 101.0f, farOff, facing);
    EXPECT_FALSE(precise.evaluate(&b));
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the aim entries ----------------------------------------------------------------------------

// A soldier at the origin aiming at an enemy 30 ahead to his right: the mouse aim turns his view
// towards the straight shot (no gravity here) and stores the solution; the key turret steers the
// aim inputs by the angles off the weapon's axes, the short way round for a target behind it.
struct AimEntries : FireInfantery {
    AimEntries() {
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        traits.weaponRange = 100.0f;
        ai::AIObject* object = make(kSide, Pos3(0, 0, 0), traits);
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->lookVerticalControl = 4;
        control->lookHorizontalControl = 5;
        control->pitchSensitivity = control->rollSensitivity = 1.0f;
        control->pitchScale = control->rollScale = 1.0f;
        soldier = info(handle(object));
        const Arm rifle{10, 0, 100, 30};
        weapon = armoury.weapon(rifle);
        weapon->getTemplate()->exitVelocity = 400.0f;
        auto* armament = static_cast<ai::AIObjectArmament*>(soldier->getAIObject()->getPlugIn(ai::AOKArmament));
        armament->setWeapon(0, weapon);
        armament->setActiveWeapon(0, kSide);
    }
    ai::Information* soldier = nullptr;
    ai::Weapon* weapon = nullptr;
};

TEST_F(AimEntries, TheMouseAimTurnsTheViewAlongTheSolvedShotUntilItsBreakConditionHolds) {
    Soldier& b = bot(soldier);
    const unsigned int target = targetOf(Vec3(1, 1, 1), false, Pos3(30, 0, 30));
    bool broken = false;
    struct Switch final : ai::BAPCondition {
        explicit Switch(const bool& on) : on(on) {}
        bool evaluate(ai::Bot*) override { return on; }
        int getConditionType() const override { return 35; }
        const bool& on;
    };
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new Switch(broken), 0x3, 6, true, nullptr, nullptr);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    ai::EntryMouseTurretAimAt entry;
    bool success = false, finished = true;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    Vec3 solved(0, 0, 0), predicted(0, 0, 0);
    ASSERT_TRUE(aim.getLastAimVec(solved));
    const Vec3 muzzle = zarn::rigidTranslation(weapon->getAbsoluteTransformation());
    const Vec3 line = zarn::normalisedByEngineRule(Vec3(30, 0, 30) - muzzle);
    EXPECT_NEAR(solved.x, line.x, 1e-3f);
    EXPECT_NEAR(solved.y, line.y, 2e-2f);
    EXPECT_NEAR(solved.z, line.z, 1e-3f);
    ASSERT_TRUE(aim.getPredictedPosition(predicted));
    EXPECT_NEAR(predicted.x, 30.0f, 1e-2f);
    EXPECT_NEAR(predicted.z, 30.0f, 1e-2f);
    float impact = 0.0f;
    ASSERT_TRUE(aim.getImpactTime(impact));
    EXPECT_GT(impact, clock.now) << "the shot lands after it is fired";
    // The view turns as the mouse look towards the solved direction does.
    zarn::io::PlayerInput alone = input;
    float vertical = 0.0f, horizontal = 0.0f;
    ai::mouseControlLookAtDirection(solved, b.getCameraTransformation(), vertical, horizontal, 0.0f,
                                    static_cast<ai::IPIControlInfo*>(soldier->getPlugIn(ai::IPTControlInfo)), &alone,
                                    nullptr);
    EXPECT_EQ(input.mValues[5], alone.mValues[5]);
    EXPECT_NE(input.mValues[5], 0.0f) << "the target is off to the right";
    EXPECT_EQ(aim.getLastRollAngle(), horizontal);
    EXPECT_EQ(aim.getLastPitchAngle(), vertical);
    // The break ends it before any input; a target gone, or no equipment, fails it and ends it.
    broken = true;
    input.mValues[5] = 0.25f;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(input.mValues[5], 0.25f);
    EXPECT_EQ(aim.getLastRollAngle(), 3.1415927f);
    broken = false;
    ai::BAPAAimAtObject gone(&b, 0x00050009u, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
    ASSERT_TRUE(entry.execute(&gone, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(gone.getLastRollAngle(), 3.1415927f);
    b.setCurrentEquipment(ai::kNoInformation);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AimEntries, TheKeyTurretSteersEachAimInputByItsAngleOffTheWeaponsAxis) {
    Soldier& b = bot(soldier);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    ai::EntryKeyTurretAimAt entry;
    const float pi = 3.1415927f;
    // The weapon's axes are the world's: right +x, up +y, forward +z.
    const struct {
        const char* where;
        Pos3 at;
        float roll;
    } cases[] = {
        {"ahead", Pos3(0, 0, 40), 0.0f},
        {"ahead to the right", Pos3(40, 0, 40), -pi / 4},
        {"straight behind", Pos3(0, 0, -40), pi},
        {"behind to the right", Pos3(40, 0, -40), -3 * pi / 4},
        {"behind to the left", Pos3(-40, 0, -40), 3 * pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const unsigned int target = targetOf(Vec3(1, 1, 1), false, c.at);
        ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
        input.mValues[0] = input.mValues[1] = 0.0f;
        bool success = false, finished = true;
        ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
        EXPECT_TRUE(success);
        EXPECT_FALSE(finished);
        const float muzzleHeight = zarn::rigidTranslation(weapon->getAbsoluteTransformation()).y;
        EXPECT_NEAR(aim.getLastRollAngle(), c.roll, 2e-2f);
        EXPECT_NEAR(std::sin(aim.getLastPitchAngle()), (muzzleHeight - 0.0f) / std::hypot(c.at.x, c.at.z, muzzleHeight),
                    2e-2f)
            << "the pitch error is the elevation the shot needs, opposite in sign";
        if (c.roll != 0.0f) {
            EXPECT_NE(input.mValues[0], 0.0f) << "the horizontal aim input moves";
        }
    }
    // After a failure the last roll is pi, so the next step sees that change.
    b.setCurrentEquipment(ai::kNoInformation);
    ai::BAPAAimAtObject aim(&b, targetOf(Vec3(1, 1, 1)), Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr,
                            nullptr);
    bool success = true, finished = false;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(aim.getLastRollAngle(), pi);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Aim at object."), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

// The bot learns from where its last tracked shot went: a shot that fell short raises the aim by a
// tenth of the shortfall, one that passed moves it 80 % of the way back onto the target at its
// range; without news the correction stays while the bot fired in the last 10 s and fades after.
// The aim entry leads with the correction, while the target's predicted place stays its own.
TEST_F(AimEntries, TheLearnedCorrectionMovesTheAimAfterAMissAndFadesOnceTheBotHoldsItsFire) {
    Soldier& b = bot(soldier);
    ai::FireCorrectionData& shot = *b.getFireCorrectionData();
    const float cosine = 40.0f / std::sqrt(1700.0f);
    const struct Case {
        const char* what;
        bool news, passed;
        Vec3 before, after, start, expected;
        float now;
    } cases[] = {
        {"short by 10 on the ground", true, false, {20, 5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 5},
        {"past, 14 degrees to the right", true, true, {0, 0, 0}, {40, 0, 10}, {0, 0, 0},
         {0, 0, -0.8f * 30.0f / cosine * (10.0f / std::sqrt(1700.0f))}, 5},
        {"past and short add up", true, true, {0, 0, 0}, {40, 0, 10}, {0, 1, 0},
         {0, 1, -0.8f * 30.0f / cosine * (10.0f / std::sqrt(1700.0f))}, 5},
        {"across the line of sight: nothing to learn", true, true, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, {0, 1, 0}, 5},
        {"no news, fired 5 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {2, 1, 0}, 5},
        {"no news, fired 10 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {2, 1, 0}, 10},
        {"no news, fired 11 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {1.98f, 0.99f, 0}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.now = c.now;  // the bot fired last at 0
        shot.firingPosition = Vec3(0, 0, 0);
        shot.targetPoint = Vec3(30, 0, 0);
        shot.pointBefore = c.before;
        shot.pointAfter = c.after;
        shot.passedPoint = c.passed;
        shot.missPending = c.news;
        shot.aimCorrection = c.start;
        const Vec3 k = ai::correctAim(&b);
        EXPECT_NEAR(k.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(k.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(k.z, c.expected.z, 1e-4f);
        EXPECT_EQ(shot.aimCorrection, k);
        EXPECT_FALSE(shot.missPending) << "the result is used once";
    }
    EXPECT_EQ(ai::correctAim(nullptr), Vec3(0, 0, 0));

    // The aim leads by the correction; the predicted place is the target's.
    clock.now = 5.0f;
    const unsigned int target = targetOf(Vec3(1, 1, 1), false, Pos3(30, 0, 0));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
    ai::EntryMouseTurretAimAt entry;
    bool success = false, finished = true;
    Vec3 plain(0, 0, 0), corrected(0, 0, 0), predicted(0, 0, 0);
    shot.aimCorrection = Vec3(0, 0, 0);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    ASSERT_TRUE(aim.getLastAimVec(plain));
    shot.aimCorrection = Vec3(0, 0, 6);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    ASSERT_TRUE(aim.getLastAimVec(corrected));
    ASSERT_TRUE(aim.getPredictedPosition(predicted));
    EXPECT_NEAR(plain.z, 0.0f, 1e-3f);
    EXPECT_GT(corrected.z, 0.15f) << "aimed 6 to the side at 30";
    EXPECT_NEAR(predicted.x, 30.0f, 1e-2f);
    EXPECT_NEAR(predicted.z, 0.0f, 1e-2f);
    EXPECT_EQ(capture.expressions(), "");
}

// An aircraft's aim keeps the target's sample, so where a shot fired along the weapon's axis passes
// closest to the target (and when) answers for the last solution; a bomb's precision takes that
// nearest pass when the landing point alone is too far off.
TEST_F(AimEntries, AnAircraftsAimAnswersWhereTheShotAlongTheWeaponPassesClosest) {
    Soldier& b = bot(soldier);
    const zarn::Mat4 gun = weapon->getAbsoluteTransformation();
    const Vec3 muzzle = zarn::rigidTranslation(gun);
    Vec3 ahead = zarn::rigidAxis(gun, 2), aside = zarn::rigidAxis(gun, 0);
    ahead *= 40.0f;
    aside *= 10.0f;
    ai::AimBallistics ballistics;
    ballistics.exitVelocity = 400.0f;
    const struct Case {
        const char* what;
        Vec3 place;
        float precision;
        bool precise;
    } cases[] = {
        {"on the axis", muzzle + ahead, 1.0f, true},
        {"10 aside: too far for both", muzzle + ahead + aside, 9.9f, false},
        // Where the shot along the axis would be at the solved impact time lies 10.07 off, its
        // closest pass 10.
        {"10 aside: the closest pass is near enough", muzzle + ahead + aside, 10.04f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned int target = targetOf(Vec3(1, 1, 1), true, Pos3(c.place.x, c.place.y, c.place.z));
        ai::BAPAAimAtObject3d aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        Vec3 direction(0, 0, 0);
        ASSERT_TRUE(ai::getAimVec(aim, &b, gun, Vec3(0, 0, 0), Vec3(0, 0, 0), direction, ballistics));
        const Vec3 line = zarn::normalisedByEngineRule(c.place - muzzle);
        EXPECT_NEAR(direction.dot(line), 1.0f, 1e-4f);
        Vec3 nearest(0, 0, 0), then(0, 0, 0);
        float when = 0.0f;
        ASSERT_TRUE(aim.getNearestImpactPosition(nearest, when));
        EXPECT_NEAR(when, 0.1f, 1e-4f) << "40 along the axis at 400";
        EXPECT_NEAR((nearest - (muzzle + ahead)).getMagnitude(), 0.0f, 1e-2f);
        aim.getPredictedPosition(when, then);
        EXPECT_NEAR((then - c.place).getMagnitude(), 0.0f, 1e-3f) << "the target stands";
        ai::BAPCConBombPrecision3d bomb(&aim, c.precision, false);
        EXPECT_EQ(bomb.evaluate(&b), c.precise);
    }
    EXPECT_EQ(capture.expressions(), "");
}

// An aircraft's aim at a fixed point fires along the same line as its aim at an object standing
// there: the same muzzle (the origin turned with the weapon), the same lead for the shooter's own
// motion and drop, the same solution for the precision tests.
TEST_F(AimEntries, AnAircraftsAimAtAPointFiresAsItsAimAtAnObjectStandingThere) {
    Soldier& b = bot(soldier);
    zarn::world::BasicPhysicsSystem physics;  // gravity -14.73
    zarn::world::basicPhysicsSystem = &physics;
    const zarn::Mat4 gun = weapon->getAbsoluteTransformation();
    ai::AimBallistics ballistics;
    ballistics.exitVelocity = 150.0f;
    ballistics.gravityModifier = 1.0f;
    const struct Case {
        const char* what;
        Pos3 place, offset;
        Vec3 origin, shooterVelocity;
    } cases[] = {
        {"ahead, from the weapon's place", Pos3(0, 0, 200), Pos3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0)},
        {"below and aside, flying across, from a muzzle ahead and above", Pos3(60, -80, 150), Pos3(0, 2, 0),
         Vec3(0, 0.5f, 1.5f), Vec3(40, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned int target = targetOf(Vec3(1, 1, 1), false, c.place);
        ai::BAPAAimAtObject3d atObject(&b, target, Vec3(c.offset), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        ai::BAPAAimAtPoint3d atPoint(c.place, c.offset, new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        EXPECT_EQ(atPoint.getAimAtType(), 0);
        EXPECT_EQ(atPoint.getId(), ai::BAPSTAimAt);
        Vec3 fromObject(0, 0, 0), fromPoint(0, 0, 0);
        ASSERT_TRUE(ai::getAimVec(atObject, &b, gun, c.origin, c.shooterVelocity, fromObject, ballistics));
        ASSERT_TRUE(ai::getAimVec(atPoint, nullptr, gun, c.origin, c.shooterVelocity, fromPoint, ballistics));
        EXPECT_NEAR(fromPoint.dot(fromObject), 1.0f, 1e-6f);
        EXPECT_GT(fromPoint.y, zarn::normalisedByEngineRule(Vec3(c.place) - zarn::rigidTranslation(gun)).y) << "it allows for the drop";
        Vec3 objectThen(0, 0, 0), pointThen(0, 0, 0);
        ASSERT_TRUE(atPoint.getPredictedPosition(pointThen));
        ASSERT_TRUE(atObject.getPredictedPosition(objectThen));
        EXPECT_NEAR((pointThen - objectThen).getMagnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((atPoint.getImpactPosition() - atObject.getImpactPosition()).getMagnitude(), 0.0f, 1e-3f);
        for (int i = 0; i < 16; ++i) EXPECT_EQ((*atPoint.getAimerTransform())[i], (*atObject.getAimerTransform())[i]);
    }
    zarn::world::basicPhysicsSystem = nullptr;
    EXPECT_EQ(capture.expressions(), "");
}

// Runs every statement it is given by pressing the fire button, as a trigger would; keeps a count.
class PressingInterpreter final : public ai::PlanInterpreter {
public:
    bool execute(ai::BotScript*, ai::Bot* bot, bool& success, bool& finished) override {
        ++runs;
        bot->getPlayerInput()->setInput(zarn::io::PIFire, press);
        success = true;
        finished = false;
        return true;
    }
    int runs = 0;
    float press = 1.0f;
};

// The bot manager's view of the target bot and the damages registered; the collision handler's
// calls of simulated shots.
class Bots final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 0; }
    ai::Bot* getBot(ai::IAIObject* object) const override { return object == targetObject ? targetBot : nullptr; }
    void registerDamageOnBot(float damage, int botId, int attacker) override {
        damages.push_back({damage, botId, attacker});
    }
    using ai::IBotManager::getBot;
    ai::IAIObject* targetObject = nullptr;
    ai::Bot* targetBot = nullptr;
    struct Damage {
        float amount;
        int bot, attacker;
    };
    std::vector<Damage> damages;
};

class Shots final : public ai::IAICollisionHandler {
public:
    void handleProjectileFire(const Pos3& at, zarn::world::Projectile* projectile, zarn::world::IPlayer*) override {
        fired.push_back(at);
        EXPECT_EQ(projectile, nullptr);
    }
    void handleIndirectProjectileHit(zarn::world::IPlayer*, ai::IAIObject*, const Pos3& at, int) override {
        struck.push_back(at);
    }
    using ai::IAICollisionHandler::handleProjectileFire;
    std::vector<Pos3> fired, struck;
};

// A soldier bot whose interpreter presses fire, and a target bot 30 m away whose manager and
// collision handler keep what the fire wrapper entry tells them.
struct SimulatedFire : AimEntries {
    SimulatedFire() {
        b.setPlanInterpreter(&interpreter);
        manager.targetObject = info(target)->getAIObject();
        manager.targetBot = &victim;
    }
    Soldier& b = bot(soldier);
    PressingInterpreter interpreter;
    const unsigned int target = targetOf(Vec3(1, 2, 1), false, Pos3(30, 0, 0));
    Soldier& victim = bot(info(target));
    Bots manager;
    Shots shots;
    ai::EntryInfoWrapper entry;
};

// A fire wrapper runs its statement; at a target bot below full detail the weapon fires without
// projectiles and each pressed step on a ready weapon is a simulated shot: counted on the bot's
// record of the target, a hit when the roll allows (this rifle always hits: damage 10 against an
// unarmed strength of 0.5), damaging the target bot and telling it and the collision handler.
TEST_F(SimulatedFire, AFireWrapperSimulatesTheShotsAtATargetBotBelowFullDetail) {
    auto wrapper = [&](unsigned int at) {
        return new ai::BAPIWFire(at, false, false, 0, -1,
                                 new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6), 6);
    };
    ai::BAPIWFire* fire = wrapper(target);
    bool success = false, finished = true;
    // At full detail only the statement runs, and the weapon fires for real.
    victim.setLodLevel(ai::BLLFull);
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    EXPECT_EQ(interpreter.runs, 1);
    EXPECT_FALSE(weapon->getFakeFire());
    EXPECT_TRUE(shots.fired.empty());
    // Below full detail without a record of the target: fake fire, and every shot misses.
    victim.setLodLevel(ai::BLLMedium);
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_TRUE(weapon->getFakeFire());
    ASSERT_EQ(shots.fired.size(), 1u) << "the collision handler hears of the shot";
    EXPECT_EQ(shots.struck.size(), 1u);
    EXPECT_TRUE(manager.damages.empty());
    // With a record: the shot is counted and hits.
    b.seen.push_back(new ai::Bot::SpottedObject(target));
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    ai::Bot::SpottedObject& record = *b.seen.back();
    EXPECT_TRUE(record.firedAt);
    EXPECT_EQ(record.shotCount, 1);
    EXPECT_EQ(record.hitCount, 1);
    EXPECT_EQ(record.firedDamage[0], 10.0f);
    EXPECT_EQ(record.dealtDamage[0], 10.0f);
    ASSERT_EQ(manager.damages.size(), 1u);
    EXPECT_EQ(manager.damages[0].bot, int(victim.getBotId()));
    EXPECT_EQ(manager.damages[0].attacker, int(b.getBotId()));
    EXPECT_NEAR(shots.fired.back().x, 30.0f, 1e-3f);
    ASSERT_EQ(victim.getIncommingFire().size(), 1u) << "the target bot is told of the fire";
    EXPECT_EQ(victim.getIncommingFire().front().second, b.getCurrentEquipment());
    EXPECT_NEAR(victim.getIncommingFire().front().first->getTarget().x, 30.0f, 1e-3f);
    // The fire button released: nothing is simulated.
    interpreter.press = 0.0f;
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_EQ(record.shotCount, 1);
    EXPECT_EQ(shots.fired.size(), 2u);
    // A human's object (no target bot): fake fire off, the statement runs.
    manager.targetBot = nullptr;
    interpreter.press = 1.0f;
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_FALSE(weapon->getFakeFire());
    EXPECT_EQ(record.shotCount, 1);
    fire->destroyByOwner(nullptr);
    // A target that no longer resolves fails the wrapper at once, without running its statement.
    ai::BAPIWFire* lost = wrapper(0x00050009u);
    const int runs = interpreter.runs;
    ASSERT_TRUE(entry.execute(lost, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(interpreter.runs, runs);
    lost->destroyByOwner(nullptr);
    // Other labels only run their statement.
    ai::BAPIWScout scout(Vec3(0, 0, 1), new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6), 6);
    ASSERT_TRUE(entry.execute(&scout, &b, success, finished));
    EXPECT_EQ(interpreter.runs, runs + 1);
    EXPECT_EQ(capture.expressions(), "");
}

// A simulated shot draws the shared sequence once for its roll when the bot has a record of the
// target (a hit only when the roll leaves more than 0: a draw above 0.9 is a miss like any other)
// and twice more for a miss, which lands up to 4 from the target on the side turned to the shooter.
// A hit shows the shot's effect on the target's surface facing the shooter, a miss on the ground
// when it lands within 3 of it; the collision handler hears of every shot. A step whose fire input
// is released simulates nothing and draws nothing.
TEST_F(SimulatedFire, ASimulatedShotDrawsItsRollAndMissAndShowsWhereItLanded) {
    victim.setLodLevel(ai::BLLMedium);
    // One point of damage against the unit's strength of 0.5 at skill 0.75: a roll below 0.175 hits.
    for (int type = 0; type < weapon->getTemplate()->getNStrengths(); ++type) weapon->getTemplate()->setStrength(type, 1);
    weapon->getTemplate()->projectileMaterial = 3;
    auto* targetPhysical = static_cast<ai::IPIPhysical*>(info(target)->getPlugIn(ai::IPTPhysical));
    ASSERT_NE(targetPhysical, nullptr);
    // The first seed whose first draw passes the test.
    auto seedWhere = [](auto wanted) {
        unsigned seed = 1;
        while (!wanted(zarn::Random(seed).getUniform())) ++seed;
        return seed;
    };
    const struct Case {
        const char* what;
        bool record;
        float press, ground;
        unsigned seed;
        bool hit;
        int draws;
        bool effect;
    } cases[] = {
        {"fire released", true, 0.0f, 0.0f, 1, false, 0, false},
        {"a low roll hits", true, 1.0f, 0.0f, seedWhere([](float u) { return u < 0.1f; }), true, 1, true},
        {"a roll above 0.9 misses", true, 1.0f, 0.0f, seedWhere([](float u) { return u > 0.9f; }), false, 3, true},
        {"a miss 5 above the ground shows nothing", true, 1.0f, -5.0f, seedWhere([](float u) { return u > 0.5f; }),
         false, 3, false},
        {"without a record every shot misses", false, 1.0f, 0.0f, 7, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ai::Bot::SpottedObject* seen : b.seen) delete seen;
        b.seen.clear();
        if (c.record) b.seen.push_back(new ai::Bot::SpottedObject(target));
        manager.damages.clear();
        shots.fired.clear();
        sight.effects.clear();
        sight.ground = c.ground;
        interpreter.press = c.press;
        zarn::Rand.setSeed(c.seed);
        zarn::Random expected(c.seed);
        ai::BAPIWFire fire(target, false, false, 0, -1,
                           new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6), 6);
        bool success = false, finished = true;
        ASSERT_TRUE(entry.execute(&fire, &b, success, finished));
        EXPECT_TRUE(weapon->getFakeFire());
        if (c.draws % 2 == 1) (void)expected.getUniform();  // the roll
        float angle = 0.0f, reach = 0.0f;
        if (c.draws >= 2) {
            angle = expected.getUniform() * 3.1415927f - 1.5707964f;
            reach = 4.0f * expected.getUniform();
        }
        EXPECT_EQ(zarn::Rand.getState(), expected.getState()) << c.draws << " draws";
        EXPECT_EQ(manager.damages.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(shots.fired.size(), c.press > 0.0f ? 1u : 0u);
        ASSERT_EQ(sight.effects.size(), c.effect ? 1u : 0u);
        if (!c.effect) continue;
        const ai::IAIEnvironment* environment = &sight;
        const Sight::Effect& shown = sight.effects[0];
        EXPECT_EQ(shown.effect, 3) << "the shot's projectile material";
        // The shooter stands at the origin, so the side turned to him faces -x.
        const Pos3 at = c.hit ? Pos3(30.0f - targetPhysical->getRadius(), 0.0f, 0.0f)
                              : Pos3(30.0f - reach * std::cos(angle), c.ground, -reach * std::sin(angle));
        EXPECT_NEAR(shown.at.x, at.x, 1e-4f);
        EXPECT_NEAR(shown.at.y, at.y, 1e-4f);
        EXPECT_NEAR(shown.at.z, at.z, 1e-4f);
        EXPECT_EQ(shown.material, c.hit ? targetPhysical->getMaterial() : environment->getMaterial(at.x, at.z));
    }
    for (ai::Bot::SpottedObject* seen : b.seen) delete seen;
    b.seen.clear();
    EXPECT_EQ(capture.expressions(), "");
}

// ---- the attack plan -------------------------------------------------------------------------------

struct AttackPlan : FireInfantery {
    AttackPlan() { gFireAbbreviated = true; }
    ~AttackPlan() override {
        gFireAbbreviated = false;
        drop();
    }
    // A soldier at the origin (mobile or not, turnable or not) holding the weapon in slot 0, who
    // drives with inputs 2 and 3 and aims with 1 and 0; an enemy at (30, 0, 0).
    Soldier& soldier(const Arm& arm, bool mobile = true, bool turnable = false) {
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        traits.mobile = mobile;
        traits.weaponRange = 0.0f;
        ai::AIObject* object = make(kSide, Pos3(0, 0, 0), traits);
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->driveThrottleControl = 2;
        control->driveTurnControl = 3;
        if (mobile) static_cast<ai::AITemplateMobile*>(object->getPlugIn(ai::AOKMobile)->getTemplate())->turnable = turnable;
        weapon = armoury.weapon(arm);
        static_cast<ai::AIObjectArmament*>(object->getPlugIn(ai::AOKArmament))->setWeapon(0, weapon);
        Soldier& b = bot(info(handle(object)));
        enemy = targetOf(Vec3(1, 2, 1));
        Firing& state = *generator.getFiringState(&b);
        state = Firing();
        state.target = enemy;
        state.weaponIndex = 0;
        state.shotCount = 3;
        state.firingPosition = Vec3(-20, 0, 0);
        state.firingPositionSize = 3.0f;
        return b;
    }
    Firing& state(Soldier& b) { return *generator.getFiringState(&b); }
    std::string plan(Soldier& b, bool lineOfFire = false) {
        drop();
        made = generator.createPlanInternal(&b, lineOfFire);
        return made != nullptr ? describe(made) : "none";
    }
    void drop() {
        if (made != nullptr) made->destroyByOwner(&generator);
        made = nullptr;
    }

    ai::BBPFireInfantery generator{6};
    ai::BAPStatement* made = nullptr;
    ai::Weapon* weapon = nullptr;
    unsigned int enemy = 0;
};

TEST_F(AttackPlan, WithoutAMobilePlugInTheSoldierFiresWhereHeStandsWhateverHisFlags) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    rifle.activate = 40;
    Soldier& b = soldier(rifle, false);
    state(b).approach = state(b).aimCheck = state(b).goToFiringPosition = true;
    state(b).movingAway = true;
    EXPECT_EQ(plan(b), "Fire(0,-1,away)[Serial[Reset(m-t),Take(0,0x10000000000),If(Empty){Press(24,0x1000000)<T|F>}{}once,FIRE]]");
    auto* label = static_cast<ai::BAPIWFire*>(made);
    EXPECT_EQ(label->getOwner(), &generator);
    EXPECT_EQ(label->getTarget(), enemy);
    EXPECT_EQ(label->getCreatorId(), 6);
    EXPECT_EQ(label->getFireState(), -1);
    EXPECT_FALSE(label->targetUnoccupiedAtCreation());
    // The weapon is the active one.
    EXPECT_EQ(static_cast<ai::IPIArmament*>(info(b.getCurrentEquipment())->getPlugIn(ai::IPTArmament))->getActiveWeapon(), 0);

    // No selection input, automatic reload or one magazine: each drops its statement.
    const struct {
        int activation, magazines;
        bool autoReload;
        const char* root;
    } drops[] = {
        {52, 3, false, "Fire(0,-1)[Serial[Reset(m-t),If(Empty){Press(24,0x1000000)<T|F>}{}once,FIRE]]"},
        {40, 3, true, "Fire(0,-1)[Serial[Reset(m-t),Take(0,0x10000000000),FIRE]]"},
        {40, 1, false, "Fire(0,-1)[Serial[Reset(m-t),Take(0,0x10000000000),FIRE]]"},
    };
    for (const auto& c : drops) {
        Arm arm = rifle;
        arm.activate = c.activation;
        arm.magazines = c.magazines;
        arm.autoReload = c.autoReload;
        Soldier& other = soldier(arm, false);
        EXPECT_EQ(plan(other), c.root);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AttackPlan, NothingToFireInPlaceGivesNoPlanAndKeepsOnlyThisCallsVariables) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    Soldier& b = soldier(rifle, false);
    state(b).shotCount = 0;
    auto* old = new ai::BAPAResetControls(true, true, true, 6);
    old->setOwner(&generator);
    b.setPlan(old);
    const unsigned before = ai::BAPCombinerSerial::s_pool.countFree();
    EXPECT_EQ(plan(b), "none");
    EXPECT_EQ(b.getPlan(), nullptr) << "the old plan is gone";
    EXPECT_EQ(ai::BAPCombinerSerial::s_pool.countFree(), before) << "the root went back to its pool";
    EXPECT_EQ(b.getScriptContext()->getVariables().size(), 5u) << "weapon, target, aim valid, aim direction, magazine";
    EXPECT_FALSE(b.stamps.empty()) << "the precision time is stamped";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AttackPlan, MissingPartsGiveNoPlan) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    b.setCurrentEquipment(0x00050009u);
    EXPECT_EQ(plan(b), "none");
    EXPECT_EQ(capture.expressions(), "botEquipment|No equipment available;");
    Soldier& c = soldier(rifle, false);
    state(c).target = 0x00050009u;
    EXPECT_EQ(plan(c), "none");
    state(c).target = enemy;
    state(c).weaponIndex = 5;
    EXPECT_EQ(plan(c), "none") << "an index naming no weapon";
    state(c).weaponIndex = -1;
    EXPECT_EQ(plan(c), "none");
    state(c).weaponIndex = 0;
    EXPECT_NE(plan(c), "none");
}

TEST_F(AttackPlan, TheWalkToTheFiringPositionArrivesAtHalfItsSizeAndItsPositionIsRenewedWhenNearlyReached) {
    Arm rifle{10, 10, 40, 30};
    rifle.autoReload = true;
    Soldier& b = soldier(rifle);
    state(b).goToFiringPosition = true;
    EXPECT_EQ(plan(b), "Fire(0,-1)[Serial[Reset(m-t),Walk(6,3;0xc)<At(1.5)>,FIRE]]");
    state(b).shotCount = 0;
    EXPECT_EQ(plan(b), "Fire(0,-1)[Serial[Reset(m-t),Walk(6,3;0xc)<At(1.5)>]]");

    // The preferred distance from the target: the middle of the range band, at most 50 beyond its
    // minimum. A firing position closer than 5 is moved there, straight away from the target.
    const struct {
        float maxRange;
        Vec3 firingPosition;
        Vec3 after;
    } renewals[] = {
        {40, Vec3(2.94f, 3.92f, 0), Vec3(5, 0, 0)},     // 4.9 away: 30 - 25
        {200, Vec3(2.94f, 3.92f, 0), Vec3(-30, 0, 0)},  // 30 - 60
        {40, Vec3(3, 4, 0), Vec3(3, 4, 0)},             // exactly 5 away: kept
    };
    for (const auto& c : renewals) {
        Arm arm = rifle;
        arm.maxRange = c.maxRange;
        Soldier& s = soldier(arm);
        state(s).goToFiringPosition = true;
        state(s).firingPosition = c.firingPosition;
        ASSERT_NE(plan(s), "none");
        EXPECT_NEAR((state(s).firingPosition - c.after).getMagnitude(), 0.0f, 1e-4f) << c.maxRange;
    }
}

TEST_F(AttackPlan, TheAimedApproachSharesItsFireConditionAndTurnsOnlyASoldierWhoTurnsOnTheSpot) {
    Arm rifle{10, 10, 40, 30};
    rifle.autoReload = true;
    const char* turnable =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),Shared(Pitch),LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{If(Yaw){FIRE}{Turn(0x3,0.08726646006)<F>}}]]";
    const char* fixed =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),Aimable,LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{FIRE}]]";
    const char* noFire =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{}]]";
    const struct {
        bool turnable;
        int shots;
        const char* approach;
    } cases[] = {{true, 3, turnable}, {false, 3, fixed}, {false, 0, noFire}};
    for (const auto& c : cases) {
        Soldier& b = soldier(rifle, true, c.turnable);
        state(b).approach = state(b).aimCheck = true;
        state(b).shotCount = c.shots;
        EXPECT_EQ(plan(b, true), std::string("Fire(0,-1)[Serial[Reset(m-t),") + c.approach + "]]");
    }
    // The wrapper and every aiming term read the plan's aim variables, made before any statement.
    Soldier& b = soldier(rifle, true, true);
    state(b).approach = state(b).aimCheck = true;
    ASSERT_NE(plan(b), "none");
    const auto& variables = b.getScriptContext()->getVariables();
    ASSERT_EQ(variables.size(), 4u + 7u) << "the attack plan's four, then the fire sub-plan's";
    auto* aimValid = dynamic_cast<ai::BAPVariable<bool>*>(*std::next(variables.begin(), 2));
    auto* aimDirection = dynamic_cast<ai::BAPVariable<Vec3>*>(*std::next(variables.begin(), 3));
    ASSERT_TRUE(aimValid && aimDirection);
    EXPECT_FALSE(aimValid->value);
    EXPECT_EQ(aimDirection->value, Vec3(0, 1, 0));
    auto* root = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPIWFire*>(made)->getStatement());
    auto* aiming = static_cast<ai::BAPCombinerParallel*>(root->getStatements().back());
    auto* wrapper = static_cast<ai::BAPWrapperAiming*>(aiming->getStatements().front());
    EXPECT_EQ(wrapper->getAimValid(), aimValid);
    EXPECT_EQ(wrapper->getAimDirection(), aimDirection);
    EXPECT_EQ(wrapper->getShooter(), b.getCurrentEquipment());
    EXPECT_TRUE(wrapper->getRepeat());
}

TEST_F(AttackPlan, ThePursuitRunsAfterTheTargetUntilItIsInReachAndThenStandsAndFires) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    const char* reload = "If(Empty){Press(24,0x1000000)<T|F>}{Release(24)}";
    const char* sequence =
        "Serial[Chase(36,6,3,11)<And(Every(3),Not(InView))|Not(Copy)>,If(Not(LookWithin(0.5236))){Look(0x3,0)<F>}{}]";
    const struct {
        bool lineOfFireCheck, autoReload;
        int shots;
        std::string reach, chase, stand;
    } cases[] = {
        {true, false, 3, "And(Within(-,36),Aimable?,LOF)", std::string(reload) + "," + sequence, "Reset(m--),FIRE"},
        {false, false, 3, "And(Within(-,36),Aimable?)", std::string(reload) + "," + sequence, "Reset(m--),FIRE"},
        {true, false, 0, "And(Within(-,36),LOF)", std::string(reload) + "," + sequence, "Reset(m--)"},
        {false, true, 3, "And(Within(-,36),Aimable?)", sequence, "Reset(m--),FIRE"},
    };
    for (const auto& c : cases) {
        Arm arm = rifle;
        arm.autoReload = c.autoReload;
        Soldier& b = soldier(arm);
        state(b).approach = true;
        state(b).lineOfFireCheck = c.lineOfFireCheck;
        state(b).shotCount = c.shots;
        const std::string head = c.autoReload ? "Fire(0,-1)[Serial[Reset(m-t)," : "Fire(0,-1)[Serial[Reset(m-t),If(Empty){Press(24,0x1000000)<T|F>}{}once,";
        EXPECT_EQ(plan(b), head + "If(Not(Shared(" + c.reach + "))){All[" + c.chase + "]}{All[" + c.stand + "]}]]");
    }
    // The look-around's look is the one its deviation test watches.
    Soldier& b = soldier(rifle);
    state(b).approach = true;
    ASSERT_NE(plan(b), "none");
    auto* root = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPIWFire*>(made)->getStatement());
    auto* pursue = static_cast<ai::BAPFlowCIf*>(root->getStatements().back());
    auto* chase = static_cast<ai::BAPCombinerParallel*>(pursue->getTrueStatement());
    auto* run = static_cast<ai::BAPCombinerSerial*>(chase->getStatements().back());
    auto* around = static_cast<ai::BAPFlowCIf*>(run->getStatements().back());
    auto* test = static_cast<ai::BAPCConLookDeviation*>(
        static_cast<ai::BAPConNot*>(around->getCondition())->getConditions().front());
    EXPECT_EQ(static_cast<const ai::BAPStatement*>(test->getLook()), around->getTrueStatement());
}

// The weapon change holds the activation input until the weapon is the active one, then waits for
// it to be ready, pressing reload for an empty magazine.
TEST_F(AttackPlan, TheWeaponChangeWorksTheActivationInputUntilTheWeaponIsActiveAndReady) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    Arm pistol{5, 0, 20, 0};
    pistol.activate = 20;
    ai::Weapon* second = armoury.weapon(pistol);
    ai::Information* equipment = info(b.getCurrentEquipment());
    auto* slots = static_cast<ai::AIObjectArmament*>(equipment->getAIObject()->getPlugIn(ai::AOKArmament));
    slots->setWeapon(1, second);
    slots->setActiveWeapon(0, kSide);
    ai::BAPAChangeWeapon change(&b, 1, 6);
    EXPECT_EQ(change.getControls(), 1ull << 20);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    input.setInput(zarn::io::PIFire, 1.0f);
    bool success = false, finished = true;
    EXPECT_TRUE(change.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    EXPECT_EQ(input.value(20), 1.0f);
    EXPECT_EQ(input.value(zarn::io::PIFire), 0.0f);
    slots->setActiveWeapon(1, kSide);
    EXPECT_TRUE(change.execute(&b, success, finished));
    EXPECT_FALSE(finished) << "an empty magazine is not ready";
    EXPECT_EQ(input.value(20), 0.0f);
    EXPECT_EQ(input.value(zarn::io::PIReload), 1.0f);
    EXPECT_EQ(capture.expressions(), "");
    ai::BAPAChangeWeapon unselectable(&b, 0, 6);
    EXPECT_EQ(capture.expressions(), "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;");
}

// A change of weapon that cannot be carried out fails at its first step instead of waiting for
// ever: no weapon in the slot when it was made, or no record of the equipment at the step.
TEST_F(AttackPlan, AWeaponChangeWithNothingToSelectFailsAtItsFirstStep) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    const struct Case {
        const char* what;
        int slot;
        bool equipmentGone;
    } cases[] = {
        {"an empty slot", 5, false},
        {"the equipment's record gone", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai::BAPAChangeWeapon change(&b, c.slot, 6);
        const unsigned int equipment = b.getCurrentEquipment();
        if (c.equipmentGone) b.setCurrentEquipment(0xFFFFFFFFu);
        input.setInput(zarn::io::PIFire, 1.0f);
        bool success = true, finished = false;
        EXPECT_TRUE(change.execute(&b, success, finished));
        EXPECT_FALSE(success);
        EXPECT_TRUE(finished);
        EXPECT_EQ(input.value(zarn::io::PIFire), 1.0f) << "nothing is pressed or released";
        b.setCurrentEquipment(equipment);
    }
    // Neither weapon has an activation input: each construction says so.
    EXPECT_EQ(capture.expressions(), "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;"
                                     "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;");
}

// The aim-limit conditions read the aiming wrapper's variables, or aim along the straight line
// from the weapon to the target themselves; the wrapper publishes that line.
TEST_F(AttackPlan, TheAimLimitsAndTheAimingWrapperUseTheFiringDirection) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, true);
    ai::Information* equipment = info(b.getCurrentEquipment());
    auto* slots = static_cast<ai::AIObjectArmament*>(equipment->getAIObject()->getPlugIn(ai::AOKArmament));
    auto* control = static_cast<ai::AITemplateControlInfo*>(equipment->getAIObject()->getPlugIn(ai::AOKControlInfo)->getTemplate());
    control->cameraRelativeMinRotation = Vec3(-0.5f, -0.5f, -3.1415927f);
    control->cameraRelativeMaxRotation = Vec3(0.5f, 0.5f, 3.1415927f);
    ai::BAPVariable<bool> valid(nullptr, true);
    ai::BAPVariable<Vec3> direction(nullptr, Vec3(0, 0, 1));
    const unsigned int shooter = b.getCurrentEquipment();
    ai::BAPConObjectValidAiming both(enemy, shooter, &valid, &direction);
    ai::BAPConObjectValidPitchAiming pitch(enemy, shooter, &valid, &direction);
    ai::BAPConObjectValidYawAiming yaw(enemy, shooter, &valid, &direction);
    const struct {
        Vec3 direction;
        const char* answers;  // both, pitch, yaw
    } cases[] = {
        {Vec3(0, 0, 1), "+++"},
        {Vec3(1, 0, 0), "-+-"},
        {zarn::normalisedByEngineRule(Vec3(0, 1, 0.2f)), "--+"},
    };
    for (const auto& c : cases) {
        direction.value = c.direction;
        std::string answers;
        for (ai::BAPCondition* condition : {static_cast<ai::BAPCondition*>(&both), static_cast<ai::BAPCondition*>(&pitch),
                                            static_cast<ai::BAPCondition*>(&yaw)})
            answers += condition->evaluate(&b) ? "+" : "-";
        EXPECT_EQ(answers, c.answers) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
    valid.value = false;
    EXPECT_FALSE(yaw.evaluate(&b)) << "no valid direction";

    // Its own line: from the weapon at the origin to the target at (30, 0, 0), beside it.
    ai::BAPConObjectValidAiming own(enemy, nullptr, nullptr);
    ai::BAPWrapperAiming wrapper(&direction, &valid, shooter, enemy, true);
    bool success = false, finished = true;
    slots->setWeapon(0, nullptr);
    EXPECT_FALSE(own.evaluate(&b)) << "no weapon: no direction";
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    slots->setWeapon(0, weapon);
    slots->setActiveWeapon(0, kSide);
    // A round without speed reaches nothing: published as invalid, the plan goes on. Once only
    // without repeat.
    weapon->getTemplate()->exitVelocity = 0.0f;
    ai::BAPWrapperAiming once(&direction, &valid, shooter, enemy, false);
    EXPECT_TRUE(once.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(valid.value);
    EXPECT_FALSE(own.evaluate(&b)) << "no solution";
    weapon->getTemplate()->exitVelocity = 400.0f;
    EXPECT_FALSE(own.evaluate(&b)) << "90 degrees off the camera's rest";
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished) << "it keeps publishing";
    EXPECT_TRUE(valid.value);
    EXPECT_GT(direction.value.x, 0.999f) << "along the line, within the aim computer's precision";
    // The repeating wrapper solves again on each step.
    clock.now += 1.0f;
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_EQ(wrapper.getAimer().getSampleCount(), 2u) << "a fresh sample each step";
    ai::BAPWrapperAiming noShooter(&direction, &valid, 0xFFFFFFFFu, enemy, true);
    EXPECT_TRUE(noShooter.execute(&b, success, finished));
    EXPECT_FALSE(success) << "the wrapper's shooter must be named";
    // A bot of no side knows neither motion: each is reported, and the aim goes on without it.
    const size_t before = capture.get().size();
    b.setSide(-1);
    ai::BAPConObjectValidAiming blind(enemy, shooter, nullptr, nullptr);
    blind.evaluate(&b);
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_TRUE(success && valid.value);
    b.setSide(kSide);
    std::string reports;  // the plan's own (the camera limits of this soldier report theirs)
    for (size_t i = before; i < capture.get().size(); ++i) {
        const korrin_test::Report& r = capture.get()[i];
        if (r.path.rfind("AIBotActionPlan/", 0) == 0) reports += r.path + ":" + std::to_string(r.line) + " " + r.expression + ";";
    }
    EXPECT_EQ(reports,
              "AIBotActionPlan/BAPConObjectValidAiming:109 botPrimInfo;AIBotActionPlan/BAPConObjectValidAiming:129 primaryTarget;"
              "AIBotActionPlan/BAPWrapperAiming:76 primaryInfo;AIBotActionPlan/BAPWrapperAiming:96 primaryTarget;");
    control->cameraRelativeMinRotation = Vec3(-3.1415927f, -3.1415927f, -3.1415927f);
    control->cameraRelativeMaxRotation = Vec3(3.1415927f, 3.1415927f, 3.1415927f);
    EXPECT_TRUE(own.evaluate(&b));
    // Without a player there is no view to be inside.
    ai::BAPConObjectInsideFrustum inView(enemy, ai::BAPConObjectInsideFrustum::TTCamera);
    EXPECT_FALSE(inView.evaluate(&b));
}


// ---- the plan entry and the fire decisions -------------------------------------------------------

// Whether the weapon can reach the target: the pieces it needs, each missing one named, and for a
// thrown weapon a lobbed flight; on holding the point the bot saw the target at goes to the plan.
TEST_F(AttackPlan, TheReachableConditionNeedsTheSightingAndForAThrowAFlight) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, true);
    ai::BAPVariable<ai::Weapon*> held(nullptr, nullptr);
    ai::BAPVariable<unsigned int> target(nullptr, 0x00070001u);
    ai::BAPVariable<Vec3> aimPoint(nullptr, Vec3(-1, -1, -1));
    ai::BAPConWeaponTargetReachable reachable(&aimPoint, &held, &target);
    EXPECT_EQ(reachable.getConditionType(), 38);
    const auto said = [&]() {
        zarn::Debug::flushPending();
        std::string out = capture.output();
        const size_t from = out.rfind("\nSTREAM_DEBUG: ");
        return from == std::string::npos ? std::string() : out.substr(from + 15);
    };
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No weapon");
    held.value = weapon;
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No info");
    target.value = enemy;
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No spotted object");
    auto* seen = new ai::Bot::SpottedObject(enemy);
    seen->worldPosition = Vec3(30, 1, 0);
    b.seen.push_back(seen);
    EXPECT_TRUE(reachable.evaluate(&b));
    EXPECT_EQ(aimPoint.value.y, 1.0f) << "the seen point";
    EXPECT_EQ(reachable.getAimer().getSampleCount(), 0u) << "a rifle needs no flight";
    const unsigned int mine = b.getCurrentEquipment();
    b.setCurrentEquipment(ai::kNoInformation);
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No info 2");
    b.setCurrentEquipment(mine);

    // A throw at no speed finds no flight: both samples taken, the offset and the aim told.
    weapon->getTemplate()->isThrown = true;
    weapon->getTemplate()->exitVelocity = 0.0f;
    aimPoint.value = Vec3(-1, -1, -1);
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said().rfind("Aimer failed: posDiff: 30/0/0, aimVector: ", 0), 0u) << said();
    EXPECT_EQ(aimPoint.value.y, -1.0f);
    EXPECT_EQ(reachable.getAimer().getSampleCount(), 2u);
    weapon->getTemplate()->exitVelocity = 40.0f;
    EXPECT_TRUE(reachable.evaluate(&b)) << said();
    EXPECT_EQ(aimPoint.value.y, 1.0f);

    ai::BAPConWeaponReadyToFire ready(&held);
    EXPECT_EQ(ready.evaluate(&b), weapon->isReadyToFire());
    held.value = nullptr;
    EXPECT_FALSE(ready.evaluate(&b));
    EXPECT_EQ(ready.getConditionType(), 37);
}

struct PlanEntry : AttackPlan {
    PlanEntry() {
        players = true;
        zarn::Rand.setSeed(zarn::Random::StartSeed);
    }
    ~PlanEntry() override {
        for (auto& b : bots)
            if (ai::BotScript* p = b->getPlan()) {
                p->destroyByOwner(&generator);
                b->setPlan(nullptr);
            }
    }
    // A soldier at the origin with the arms in his first slots, who sees the enemy at (30, 0, 0)
    // clearly and is set on it.
    Soldier& armed(const std::vector<Arm>& arms, bool mobile = true) {
        Soldier& b = soldier(arms.front(), mobile);
        auto* armament = static_cast<ai::AIObjectArmament*>(
            info(b.getCurrentEquipment())->getAIObject()->getPlugIn(ai::AOKArmament));
        for (size_t i = 1; i < arms.size(); ++i) armament->setWeapon(int(i), armoury.weapon(arms[i]));
        state(b) = Firing();
        auto* seen = new ai::Bot::SpottedObject(enemy);
        seen->worldPosition = Vec3(30, 0, 0);
        seen->localOffset = Vec3(0, 1, 0);
        b.seen.push_back(seen);
        generator.init(&b, enemy, -1, false, false);
        return b;
    }
    Data& data(Soldier& b) { return *generator.getData(&b); }
    ai::Bot::SpottedObject& seen(Soldier& b) { return *b.seen.front(); }
    ai::WeaponTemplate& weaponTemplate(Soldier& b, int slot) {
        return *static_cast<ai::IPIArmament*>(info(b.getCurrentEquipment())->getPlugIn(ai::IPTArmament))
                    ->getWeapon(slot)
                    ->getTemplate();
    }
    // One plan call as the fire behaviour makes it: the plan it answers becomes the bot's.
    ai::BotScript* call(Soldier& b) {
        ai::BotScript* answer = generator.createPlan(&b);
        if (answer != b.getPlan()) b.setPlan(answer);
        return answer;
    }
};

TEST_F(PlanEntry, WithTheStartSeedAnIdleSoldierFiresAtOnceAndAThrowerThrowsInTheSameCall) {
    Arm single{10, 0, 100, 30};
    Arm burst = single;
    burst.burst = true;
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    const struct {
        Arm arm;
        int magazine;  // the burst weapon's rounds per magazine
        bool lobbable;
        int decision, shots;
        float throwDelay;
    } cases[] = {
        {single, 30, false, 1, 3, 0.0f}, {burst, 30, false, 1, 6, 0.0f},          {burst, 4, false, 1, 2, 0.0f},
        {burst, 0, false, 1, 6, 0.0f},   {grenade, 0, true, 2, 1, 8.0679274f}, {grenade, 0, false, 2, 1, 8.0679274f},
    };
    for (const auto& c : cases) {
        Soldier& b = armed({c.arm});
        weaponTemplate(b, 0).ammunition = c.magazine;
        sight.lobbable = c.lobbable;
        sight.lobbed.clear();
        zarn::Rand.setSeed(zarn::Random::StartSeed);
        ai::BotScript* plan = call(b);
        ASSERT_NE(plan, nullptr);
        const Firing& n = state(b);
        EXPECT_EQ(data(b).decision, c.decision);
        EXPECT_EQ(data(b).step, 3) << "firing or throwing at once";
        EXPECT_EQ(n.shotCount, c.shots);
        EXPECT_EQ(n.target, enemy);
        EXPECT_EQ(n.weaponIndex, 0);
        EXPECT_TRUE(n.approach);
        EXPECT_EQ(n.lineOfFireCheck, c.decision == 1);
        EXPECT_FALSE(n.goToFiringPosition);
        if (c.decision == 2) {
            EXPECT_FLOAT_EQ(data(b).throwDelay, c.throwDelay);
            EXPECT_FLOAT_EQ(data(b).lastThrowTime, clock.now);
            // The first lobbed shot asked for is the throw at the aim point.
            ASSERT_FALSE(sight.lobbed.empty());
            EXPECT_FLOAT_EQ(sight.lobbed[0].y, 1.0f);
        }
        EXPECT_TRUE(seen(b).engagementBlocked);
        EXPECT_EQ(static_cast<ai::BAPIWFire*>(plan)->getCreatorId(), 6);
    }
    // The stand-in shooter is no soldier: each question for its eyes in a pose is reported.
    for (const korrin_test::Report& report : capture.get()) EXPECT_EQ(report.message, "This function only works for soldiers");
}

TEST_F(PlanEntry, RecentThrowsHoldBackTheThrowingCandidatesAndTheHistoryKeepsEight) {
    Arm rifle{10, 0, 100, 30};
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    sight.lobbable = true;
    // Advancing (a moving decision): the fire candidate is weighed down to 0.2 and the first draw
    // rejects it; the throwing candidates are then examined, asking for a lobbed shot, unless the
    // history forbids them.
    const struct {
        std::vector<int> history;  // newest first
        bool throwsAllowed;
    } cases[] = {
        {{}, true},        {{5, 4}, true},    {{5, 2, 5}, true}, {{2, 2}, false},
        {{3}, false},      {{4, 5, 5}, false}, {{5, 5, 5, 5, 5, 5, 5, 5, 2}, true},
    };
    for (const auto& c : cases) {
        Soldier& b = armed({rifle, grenade});
        call(b);
        ASSERT_EQ(data(b).decision, 1);
        Data& d = data(b);
        d.decision = 5;
        d.step = 1;
        d.history.clear();
        for (auto i = c.history.rbegin(); i != c.history.rend(); ++i) d.history.pushFront({*i});
        d.lastThrowTime = 0.0f;
        state(b).goToFiringPosition = false;
        zarn::Rand.setSeed(zarn::Random::StartSeed);
        sight.lobbed.clear();
        call(b);
        EXPECT_EQ(!sight.lobbed.empty(), c.throwsAllowed) << c.history.size();
        EXPECT_LE(d.history.size(), 8);
    }
}

TEST_F(PlanEntry, ATargetTooCloseSendsTheSoldierAwayAndAStandingThrowerThrowsWhereHeIs) {
    Arm rifle{10, 10, 100, 30};
    Soldier& b = armed({rifle});
    thingOf(enemy)->setPosition(6, 0, 0);
    seen(b).worldPosition = Vec3(6, 0, 0);
    ai::informationOf(enemy)->setTime(clock.now + 1.0f);  // the side sees it come near
    ASSERT_NE(call(b), nullptr);
    EXPECT_EQ(data(b).decision, 1);
    EXPECT_EQ(data(b).step, 2);
    EXPECT_TRUE(state(b).movingAway);
    EXPECT_TRUE(state(b).aimAtPoint);
    const Vec3 away = state(b).firingPosition - Vec3(6, 0, 0);
    EXPECT_NEAR(std::sqrt(away.x * away.x + away.z * away.z), 2 * 10 + 5, 1e-3);
    EXPECT_LT(state(b).firingPosition.x, 0.0f) << "away from the target";

    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    sight.lobbable = true;
    Soldier& t = armed({grenade}, false);
    ASSERT_NE(call(t), nullptr);
    EXPECT_EQ(data(t).decision, 2);
    EXPECT_EQ(data(t).step, 3);
    EXPECT_EQ(state(t).shotCount, 1);
    EXPECT_FALSE(state(t).approach);
    EXPECT_FALSE(state(t).goToFiringPosition);
}

TEST_F(PlanEntry, EnteringOwnCoverNeedsAPortalOfIt) {
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    for (bool door : {false, true}) {
        Traits traits;
        traits.door = door;
        const unsigned int building = cover(Pos3(0, 0, 0), 1.0f, traits);
        Soldier& b = armed({grenade});
        thingOf(b.getCurrentEquipment())->passing.sector = thingOf(building);
        // Too soon to throw: entering his own cover is the only thing he may do.
        call(b);
        data(b).decision = 0;
        data(b).lastThrowTime = clock.now;
        data(b).throwDelay = 10.0f;
        ai::BotScript* plan = call(b);
        EXPECT_EQ(data(b).decision, 7);
        if (door) {
            EXPECT_NE(plan, nullptr);
            EXPECT_EQ(data(b).step, 1);
            EXPECT_EQ(data(b).attackPortal, 0);
            EXPECT_TRUE(state(b).goToFiringPosition);
        } else {
            EXPECT_EQ(plan, nullptr) << "a cover without portals gives the decision up";
            EXPECT_EQ(b.getPlan(), nullptr);
        }
    }
}

TEST_F(PlanEntry, TheEntryResolvesTheSoldierAndTheTargetOrKeepsThePlanItHas) {
    Arm rifle{10, 0, 100, 30};
    // Never initiated: the books are cleared, the plan goes.
    Soldier& fresh = soldier(rifle);
    auto* old = new ai::BAPAResetControls(true, true, true, 6);
    old->setOwner(&generator);
    fresh.setPlan(old);
    fresh.getScriptContext()->addVariable(new ai::BAPVariable<int>(fresh.getScriptContext(), 1));
    EXPECT_EQ(generator.createPlan(&fresh), nullptr);
    EXPECT_EQ(fresh.getPlan(), nullptr);
    EXPECT_TRUE(fresh.getScriptContext()->getVariables().empty());

    // No usable weapon: the record is blocked, the bot stays initiated and keeps its plan.
    Arm useless = rifle;
    useless.strength = 0;
    Soldier& unarmed = armed({useless});
    auto* kept = new ai::BAPAResetControls(true, true, true, 6);
    kept->setOwner(&generator);
    unarmed.setPlan(kept);
    EXPECT_EQ(generator.createPlan(&unarmed), kept);
    EXPECT_EQ(seen(unarmed).blockCounter, -100);
    EXPECT_TRUE(seen(unarmed).engagementBlocked);
    EXPECT_TRUE(generator.isInitiated(&unarmed));

    // A target never seen: not initiated any more, the plan kept.
    Soldier& blind = armed({rifle});
    delete blind.seen.front();
    blind.seen.clear();
    EXPECT_EQ(generator.createPlan(&blind), nullptr);
    EXPECT_FALSE(generator.isInitiated(&blind));

    // The records stay for the same target up to 5 s after the last decision.
    const struct {
        float later;
        bool otherTarget, kept;
    } memory[] = {{5.0f, false, true}, {5.1f, false, false}, {1.0f, true, false}};
    for (const auto& m : memory) {
        Soldier& b = armed({rifle});
        call(b);
        data(b).history.pushFront({6});
        data(b).throwDelay = 7.0f;
        if (m.otherTarget) state(b).target = enemy + 1;
        clock.now += m.later;
        call(b);
        EXPECT_EQ(data(b).history.size(), m.kept ? 1 : 0) << m.later;
        EXPECT_FLOAT_EQ(data(b).throwDelay, m.kept ? 7.0f : 0.0f) << m.later;
        EXPECT_FLOAT_EQ(data(b).decisionTime, clock.now);
    }
}

TEST_F(PlanEntry, APlanIsKeptForAnUnchangedStateWithoutAPrimaryAndRebuiltWithOne) {
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    Soldier& thrower = armed({grenade});
    ai::BotScript* first = call(thrower);
    ASSERT_NE(first, nullptr);
    // Each plan built stamps the bot's precision time.
    const size_t built = thrower.stamps.size();
    EXPECT_EQ(call(thrower), first) << "the same firing state keeps the plan";
    EXPECT_EQ(thrower.stamps.size(), built);

    // A soldier who cannot move keeps his own place as the firing position (the attack plan renews
    // a mobile soldier's).
    Arm rifle{10, 0, 100, 30};
    Soldier& rifleman = armed({rifle}, false);
    ASSERT_NE(call(rifleman), nullptr);
    const size_t rebuilt = rifleman.stamps.size();
    EXPECT_NE(call(rifleman), nullptr);
    EXPECT_EQ(rifleman.stamps.size(), rebuilt + 1) << "a firing position that stays put is a new plan each time";
    EXPECT_EQ(data(rifleman).decision, 1);
    EXPECT_FLOAT_EQ(state(rifleman).firingPositionSize, rifleman.getMaxPathPosRemovalDistance() + 1.0f);
}

TEST_F(PlanEntry, AVehicleThatSaysSoIsAttackedThroughItsOccupantOnceHeIsSeen) {
    Arm rifle{10, 0, 100, 30};
    Soldier& b = armed({rifle});
    ai::AIObject* vehicle = info(enemy)->getAIObject();
    static_cast<ai::AITemplateUnit*>(vehicle->getTemplate()->getPlugIn(ai::AOKUnit))->alwaysTargetSoldier = true;
    Traits crew;
    crew.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
    ai::AIObject* driver = make(kEnemy, Pos3(30, 1, 0), crew);
    thingOf(enemy)->mOccupingObject = driver->getObject();
    const unsigned int occupant = handle(driver);
    call(b);
    EXPECT_EQ(state(b).target, enemy) << "the occupant is not seen yet";
    b.seen.push_back(new ai::Bot::SpottedObject(occupant));
    call(b);
    EXPECT_EQ(state(b).target, occupant);
}

}  // namespace fire_infantery_test
