/*
 * Sets up a small, controlled world for each fire case and turns the plans that come out of it
 * into comparable text. A test places a soldier and targets through FireInfantery, then wraps the
 * soldier's record in a bot. Sight, Ground and Clock answer from fields the test sets, and Sight
 * and Ground also log what they were asked. The fixture points the global information manager at
 * its own table while it lives, so record lookups depend on it. The two describe overloads walk a
 * plan recursively, the statement one calling the condition one, and a global flag shortens fire
 * sub-plans.
 */
#pragma once
// The fixture of the soldier's fire cases (FireInfantery*Test.cpp): weapons are real AI weapons over
// real firearms; soldiers, targets and covers are real AI objects and records on stand-in world objects
// (covers with a real portal mesh); the environment answers lines of sight as the test tells it, and
// the path-finding map is a set of blocked cells. The plans' text forms the cases compare come last.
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
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistanceToPoint.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInsideFrustum.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponReadyToFire.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponTargetReachable.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperAiming.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint3d.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint.h"
#include "AIBotActionPlan/Actions/BAPAEvaluate.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCEnd.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Wrappers/BAPIWScout.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperFinished.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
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
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfoWrapper.h"
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"
#include "AIPlanInterpreter/Main/Entries/EntryKeyTurretAimAt.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretAimAt.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPathFinding/MapPos.h"
#include "QVMaterialSystem/Module/Armor.h"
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
    // True means the line is blocked. Each call takes one answer from the front, so the answers
    // must be listed in the order the code under test asks: {true, false} blocks the first line,
    // clears the second, and leaves the later ones clear too.
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override {
        char call[160];
        // Only the number of ignored objects goes into the log, not which ones they are, and the
        // flags print as 0 or 1. A line from (0,1.5,0) to (30,1,0) with two ignored objects begins
        // "(0,1.5,0)->(30,1,0) ignoring 2". Text beyond the buffer is cut off, not overrun.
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
        // The goal is logged before the answer is given, so refused shots appear in the list as
        // well.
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
    // One height for the whole map; changing it moves the ground under every position at once.
    float ground = 0.0f;
    // Mutable because playEffect is const in the interface yet has to record its call.
    mutable std::vector<Effect> effects;
};

// Every cell passable but the blocked ones (cells of one unit); its straight trace walks in small
// steps and reaches the very end point when the line is free. It keeps the probes' end points.
class Ground final : public ai::IAIPathfinding {
public:
    // The first and last arguments are ignored, so a blocked cell is blocked for every caller
    // alike.
    bool isValidPosition(int, int x, int z, unsigned) const override { return blocked.count({x, z}) == 0; }
    // Rounds down instead of truncating, so negative coordinates land in their own cell: x = -0.5
    // belongs to cell -1, whereas a plain int conversion would put it in cell 0.
    bool passable(float x, float z) const { return blocked.count({int(std::floor(x)), int(std::floor(z))}) == 0; }
    bool trace(int, const zarn::Pos2& from, const zarn::Pos2& to, unsigned, zarn::Pos2* lastValid) const override {
        // Logged before any early return, so the list also holds probes that fail at their start
        // point.
        probes.push_back(to);
        // From a blocked start the trace fails at once and gives back the start itself, so in this
        // case lastValid is not a passable point.
        if (!passable(from.x, from.y)) {
            if (lastValid) *lastValid = from;
            return false;
        }
        zarn::Pos2 last = from;
        // The step is a 400th of the line, not a fixed length: a 40 unit line is sampled every 0.1
        // units, a longer one more coarsely. A blocked corner that the line crosses between two
        // samples goes unnoticed.
        const int steps = 400;
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / steps;
            const zarn::Pos2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (!passable(p.x, p.y)) {
                // Gives the last passable sample, just short of the obstacle. From (0,0.5) to
                // (40,0.5) with cell (5,0) blocked, sample 50 falls on x = 5 and fails, so the
                // result is sample 49, at about x = 4.9.
                if (lastValid) *lastValid = last;
                return false;
            }
            last = p;
        }
        // Copies the end point instead of the last sample, because from + (to - from) can differ
        // from it by a rounding error and an exact comparison would then fail.
        if (lastValid) *lastValid = to;
        return true;
    }
    // Finds the passable sample nearest to the start, the start included, so a passable start is
    // returned unchanged. Unlike trace, it looks for the way out of a blocked stretch and does not
    // log a probe.
    bool traceValidPoint(int, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& result) const override {
        for (int i = 0; i <= 1000; ++i) {
            const float t = float(i) / 1000;
            const zarn::Pos2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (passable(p.x, p.y)) {
                result = p;
                return true;
            }
        }
        // With every sample blocked, result is left as the caller had it.
        return false;
    }
    // Blocks the cells of the square [x0, x1) x [z0, z1).
    void block(int x0, int x1, int z0, int z1) {
        // The upper bounds are excluded: block(3, 5, 0, 2) adds cells (3,0), (3,1), (4,0) and
        // (4,1). Equal or reversed bounds add nothing, and overlapping blocks are harmless because
        // the cells are kept in a set.
        for (int x = x0; x < x1; ++x)
            for (int z = z0; z < z1; ++z) blocked.insert({x, z});
    }
    bool reset() override { return true; }
    // Refuses every request and marks the handle with -1, so no search object is ever handed out
    // by this map.
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    std::set<std::pair<int, int>> blocked;
    // Mutable because trace is const in the interface; holds end points only, in call order.
    mutable std::vector<zarn::Pos2> probes;
};

// Time stands still until the test assigns `now`. The frame step is a constant 1/30 and does not
// advance the game time by itself.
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
        : BotMain(player ? new ai::AIPlayer() : nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr,
                  nullptr, kSide, nullptr, nullptr) {}
    // The soldier owns its sightings: each must come from new and be listed once, in one soldier
    // only, or it would be deleted twice.
    ~Soldier() override {
        for (SpottedObject* s : seen) delete s;
    }
    bool hasPlan() override { return getPlan() != nullptr; }
    // Handles are expected to be unique in the list, since the first match wins. An unknown handle
    // gives null, meaning the soldier has not spotted that object.
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : seen)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    // Only records the time; the base class's version is not called.
    void setHadPrecisionTimeStamp(float time) override { stamps.push_back(time); }
    // A bot without a live game player counts as just spawned, and its interpreter runs nothing.
    bool isJustSpawned() override { return !living && BotMain::isJustSpawned(); }
    std::vector<SpottedObject*> seen;
    std::vector<float> stamps;
    // Set this to true for a bot whose plan should actually be run: it makes isJustSpawned false
    // whatever the base class would say.
    bool living = false;
};

// The constructor body runs once all members exist, so the global manager never points at an
// unbuilt table. Members are destroyed before the base classes, which is why the clean-up is done
// in the destructor's body and not left to them.
struct FireInfantery : ::testing::Test, take_cover_standins::CoverWorld {
    FireInfantery() {
        // Must come before any object is made or looked up, because info() goes through this
        // global pointer.
        ai::informationManager = &table;
        settings.setMaxNBots(8);
        ai::MapPos::setSizeInBits(10, 32, 10);
        // Ground uses the same blocked cells for integer positions and for rounded-down
        // coordinates; one unit per cell keeps the two in agreement.
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
    }
    ~FireInfantery() override {
        // The order matters: bots go first, while the objects they are equipped with still exist,
        // then the world's objects, and the global pointer is cleared last so that lookups during
        // the release still find the table.
        bots.clear();
        releaseAll();
        ai::informationManager = nullptr;
    }
    FireInfantery(const FireInfantery&) = delete;
    FireInfantery& operator=(const FireInfantery&) = delete;

    // Looks the handle up through the global pointer and not through `table`, so it follows the
    // same route as code outside the fixture.
    ai::Information* info(unsigned int h) { return ai::informationManager->getInformation(h); }
    // A soldier of side 1 who aims with inputs 1 and 0, looks with 4 and 5 and turns with 3.
    ai::Information* soldierAt(const Pos3& at, bool turnable = false) {
        // The types are a bit set with one bit per type. Shifts bind tighter than |, so the
        // expression sets the soldier bit and the unit bit.
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        ai::AIObject* object = make(kSide, at, traits);
        // The casts here and below are unchecked: the plug-in must be present and its template
        // must be of exactly the type named, or the writes would go to the wrong memory.
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->lookVerticalControl = 4;
        control->lookHorizontalControl = 5;
        control->driveTurnControl = 3;
        static_cast<ai::AITemplateMobile*>(object->getPlugIn(ai::AOKMobile)->getTemplate())->turnable = turnable;
        // Returns the record, which bot() takes, whereas targetOf returns the bare handle.
        return info(handle(object));
    }
    // An enemy of the box's extents, an aircraft or on the ground.
    unsigned int targetOf(const Vec3& extents, bool air = false, const Pos3& at = Pos3(30, 0, 0)) {
        Traits traits;
        // The parentheses are needed, because without them the conditional would swallow the rest
        // of the expression and the unit bit would be lost for aircraft.
        traits.types = 1 << (air ? ai::ITAir : ai::ITGround) | 1 << ai::ITUnit;
        // The box is centred in x and z but stands on its origin in y: extents (4, 2, 6) give a
        // box from (-2, 0, -3) to (2, 2, 3).
        traits.boxLow = Vec3(-extents.x * 0.5f, 0, -extents.z * 0.5f);
        traits.boxHigh = Vec3(extents.x * 0.5f, extents.y, extents.z * 0.5f);
        return handle(make(kEnemy, at, traits));
    }
    Soldier& bot(ai::Information* equipment) {
        // The id is the number of bots made before this one, so the first gets 0. `players` is
        // read here, and changing it later does not affect existing bots.
        bots.push_back(std::make_unique<Soldier>(unsigned(bots.size()), players));
        bots.back()->setCurrentEquipment(handle(equipment->getAIObject()));
        // The reference stays valid when further bots are added, since the vector moves only the
        // pointers and not the soldiers.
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

// Takes the widest unsigned type so that control masks of any width fit; 35 reads "0x23" and zero
// reads "0x0". The longest result needs 19 characters with its terminator.
inline std::string hex(unsigned long long v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", v);
    return text;
}

// Tries one type after another, and the first cast that succeeds decides the text. A class derived
// from another one tested here therefore has to be tested before its base, or it would be printed
// as the base.
inline std::string describe(const ai::BAPCondition* c) {
    if (c == nullptr) return "null";
    if (dynamic_cast<const ai::BAPConTrue*>(c)) return "T";
    if (dynamic_cast<const ai::BAPConFalse*>(c)) return "F";
    if (dynamic_cast<const ai::BAPConObjectHealth*>(c)) return "Dead";
    if (auto* list = dynamic_cast<const ai::BAPBoleanOp*>(c)) {
        // Anything that is neither And nor Or is written as Not, so a new kind of operator needs
        // its own case here.
        std::string out = dynamic_cast<const ai::BAPConAnd*>(c)  ? "And("
                          : dynamic_cast<const ai::BAPConOr*>(c) ? "Or("
                                                                 : "Not(";
        const char* comma = "";
        // The separator is empty for the first term and set to a comma after it, so two terms read
        // "And(T,F)" and an empty list reads "And()".
        for (const ai::BAPCondition* term : list->getConditions()) out += comma + describe(term), comma = ",";
        return out + ")";
    }
    // Shows the right-hand value only; -99 marks a comparison without one.
    if (auto* less = dynamic_cast<const ai::BAPConOpLessThan<int>*>(c))
        return "Less(" + std::to_string(less->getRight() != nullptr ? less->getRight()->value : -99) + ")";
    // "Copy" stands for a shared condition that carries no condition of its own, so a plan's text
    // shows where the original sits and where it is only referred to.
    if (auto* shared = dynamic_cast<const ai::BAPConSharedCondition*>(c))
        return shared->getCondition() != nullptr ? "Shared(" + describe(shared->getCondition()) + ")" : "Copy";
    if (auto* mag = dynamic_cast<const ai::BAPConWeaponMagAmmo*>(c)) return mag->getChangedMode() ? "Changed" : "Empty";
    if (auto* heat = dynamic_cast<const ai::BAPConWeaponHeat*>(c)) {
        char text[40];
        std::snprintf(text, sizeof text, "Cool(%g,%g)", heat->getLimit(), heat->getResumeLevel());
        return text;
    }
    // Here and in the next two cases, a trailing question mark means that the aim-valid flag is
    // off.
    if (auto* pitch = dynamic_cast<const ai::BAPConObjectValidPitchAiming*>(c))
        return pitch->getAimValid() ? "Pitch" : "Pitch?";
    if (auto* yaw = dynamic_cast<const ai::BAPConObjectValidYawAiming*>(c)) return yaw->getAimValid() ? "Yaw" : "Yaw?";
    if (auto* aimable = dynamic_cast<const ai::BAPConObjectValidAiming*>(c))
        return aimable->getAimValid() ? "Aimable" : "Aimable?";
    if (auto* within = dynamic_cast<const ai::BAPConObjectDistance*>(c)) {
        char text[48];
        // A negative squared minimum means there is no lower bound, and its root would not be a
        // number, so a dash is printed. Squares 25 and 900 read "Within(5,30)"; -1 and 900 read
        // "Within(-,30)".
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
        // Turns the stored cosine back into an angle in radians; a cosine of 0.5 reads
        // "LookWithin(1.0472)". Four decimals hide the rounding noise of the trip through the
        // cosine.
        std::snprintf(text, sizeof text, "LookWithin(%.4f)", std::acos(off->getCosine()));
        return text;
    }
    if (auto* precise = dynamic_cast<const ai::BAPCConPrecision*>(c)) {
        char text[40];
        std::snprintf(text, sizeof text, "Precise(%g,%s)", std::sqrt(precise->getSquaredPrecision()),
                      precise->getWaitForBest() ? "wait" : "now");
        return text;
    }
    // An unlisted condition shows up as a question mark in the text instead of vanishing from it.
    return "?";
}

// A fire sub-plan inside a larger plan reads as FIRE: a parallel (any) whose last child ends the
// plan when the target is dead.
inline bool fireSubPlan(const ai::BAPStatement* s) {
    // Recognises the shape alone: the If's condition is not examined, only that its false branch
    // is an End. A null statement or an empty parallel gives false, and the emptiness test has to
    // come before back(), which needs at least one child.
    auto* parallel = dynamic_cast<const ai::BAPCombinerParallel*>(s);
    auto* last = parallel != nullptr && !parallel->getWaitForAll() && !parallel->getStatements().empty()
                     ? dynamic_cast<const ai::BAPFlowCIf*>(parallel->getStatements().back())
                     : nullptr;
    return last != nullptr && dynamic_cast<const ai::BAPFlowCEnd*>(last->getFalseStatement()) != nullptr;
}

// Shared by all cases in the program and not reset by the fixture, so a case that turns it on has
// to turn it off again. It works at any depth, the outermost statement included.
inline bool gFireAbbreviated = false;

// Null gives an empty text here, not "null" as for conditions, so an If without an else branch
// ends in "{}". As above, the first matching type wins.
inline std::string describe(const ai::BAPStatement* s) {
    if (s == nullptr) return "";
    // Has to precede the parallel case below, which would otherwise write the sub-plan out in full
    // as "Any[...]".
    if (gFireAbbreviated && fireSubPlan(s)) return "FIRE";
    // Weapon ids 3 and -1 with the moving-away flag read "Fire(3,-1,away)[...]", with the wrapped
    // statement's text in the brackets.
    if (auto* label = dynamic_cast<const ai::BAPIWFire*>(s))
        return "Fire(" + std::to_string(label->getPrimaryChoosenWeaponId()) + "," +
               std::to_string(label->getSecondaryChoosenWeaponId()) + (label->isMovingAway() ? ",away" : "") + ")[" +
               describe(label->getStatement()) + "]";
    if (auto* take = dynamic_cast<const ai::BAPAChangeWeapon*>(s))
        return "Take(" + std::to_string(take->getWeaponIndex()) + "," + hex(take->getControls()) + ")";
    // The wrapped content is left out, so two aiming wrappers with different content compare as
    // equal.
    if (dynamic_cast<const ai::BAPWrapperAiming*>(s)) return "Aiming";
    if (auto* walk = dynamic_cast<const ai::BAPAMoveToFinding*>(s)) {
        char text[48];
        std::snprintf(text, sizeof text, "Walk(%g,%g;%s)<", walk->getMaxSpeed(), walk->getMaxArriveSpeed(),
                      hex(walk->getControls()).c_str());
        return text + describe(walk->getBreakCondition()) + ">";
    }
    // The numbers are minimum distance, speed limit, arrival speed limit and radius; the angle
    // brackets hold the break condition and then the replan condition.
    if (auto* chase = dynamic_cast<const ai::BAPAMoveToObjectFinding*>(s)) {
        char text[64];
        std::snprintf(text, sizeof text, "Chase(%g,%g,%g,%g)<", chase->getMinDistance(), chase->getMaxSpeed(),
                      chase->getMaxArriveSpeed(), chase->getRadius());
        return text + describe(chase->getBreakCondition()) + "|" + describe(chase->getReplanCondition()) + ">";
    }
    // "All" ends when every child has ended, "Any" does not wait for all of them; children keep
    // their order, which fireSubPlan relies on.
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
    // The suffix "once" marks a branch that is not re-evaluated, for example "If(T){FIRE}{}once".
    if (auto* branch = dynamic_cast<const ai::BAPFlowCIf*>(s))
        return "If(" + describe(branch->getCondition()) + "){" + describe(branch->getTrueStatement()) + "}{" +
               describe(branch->getFalseStatement()) + "}" + (branch->getReevaluate() ? "" : "once");
    // The question mark only tells that the End has a condition; the condition itself is not
    // printed.
    if (auto* end = dynamic_cast<const ai::BAPFlowCEnd*>(s))
        return "End" + std::to_string(int(end->getEndType())) + (end->getCondition() ? "?" : "");
    if (auto* pose = dynamic_cast<const ai::BAPASoldierPose*>(s))
        return "Pose" + std::to_string(int(pose->getNormalPose())) + "<" + describe(pose->getRunCondition()) + "|" +
               describe(pose->getBreakCondition()) + ">";
    // A reset of one input prints that input's number. Otherwise three fixed places stand for
    // move, look and trigger, so resetting move and trigger but not look reads "Reset(m-t)".
    if (auto* reset = dynamic_cast<const ai::BAPAResetControls*>(s))
        return reset->hasSingleInput()
                   ? "Release(" + std::to_string(int(reset->getInput())) + ")"
                   : std::string("Reset(") + (reset->resetMove() ? "m" : "-") + (reset->resetLook() ? "l" : "-") +
                         (reset->resetTrigger() ? "t" : "-") + ")";
    if (auto* press = dynamic_cast<const ai::BAPATrigger*>(s))
        return "Press(" + std::to_string(int(press->getButton())) + "," + hex(press->getControls()) + ")<" +
               describe(press->getStartCondition()) + "|" + describe(press->getAbortCondition()) + ">";
    // The conditions appear in the order start, stop, abort; Press above has no stop condition and
    // shows two.
    if (auto* hold = dynamic_cast<const ai::BAPATriggerContinously*>(s))
        return "Hold(" + std::to_string(int(hold->getButton())) + "," + hex(hold->getControls()) + ")<" +
               describe(hold->getStartCondition()) + "|" + describe(hold->getStopCondition()) + "|" +
               describe(hold->getAbortCondition()) + ">";
    if (auto* look = dynamic_cast<const ai::BAPALookAtObject*>(s)) {
        char text[64];
        // Ten digits instead of the usual six, so that slightly different tolerances do not read
        // alike; 0.1 held as a float prints as 0.1000000015. The Turn case does the same.
        std::snprintf(text, sizeof text, "Look(%s,%.10g)<", hex(look->getControls()).c_str(),
                      look->getAllowedDeviation());
        return text + describe(look->getBreakCondition()) + ">";
    }
    if (auto* turn = dynamic_cast<const ai::BAPATurnTowardsObject*>(s)) {
        char text[64];
        std::snprintf(text, sizeof text, "Turn(%s,%.10g)<", hex(turn->getControls()).c_str(),
                      turn->getAllowedDeviation());
        return text + describe(turn->getBreakCondition()) + ">";
    }
    if (auto* aim = dynamic_cast<const ai::BAPAAimAtObject*>(s))
        return "Aim(" + hex(aim->getControls()) + ")<" + describe(aim->getBreakCondition()) + ">";
    if (auto* aim = dynamic_cast<const ai::BAPAAimAtPoint*>(s)) {
        // A missing point prints as (-1,-1,-1), which reads the same as a real point at that
        // place.
        const Vec3 p = aim->getPoint() != nullptr ? aim->getPoint()->value : Vec3(-1, -1, -1);
        char text[80];
        std::snprintf(text, sizeof text, "AimAt(%g,%g,%g;%s)<", p.x, p.y, p.z, hex(aim->getControls()).c_str());
        return text + describe(aim->getBreakCondition()) + ">";
    }
    // "Snapshot" is reserved for a wrapper that takes the magazine's ammunition and does not keep
    // running; any other combination reads "Weapon?" and so stands out in a comparison.
    if (auto* snapshot = dynamic_cast<const ai::BAPWrapperWeapon*>(s))
        return snapshot->getValueId() == ai::BAPWrapperWeapon::VIMagAmmo && !snapshot->getKeepRunning() ? "Snapshot"
                                                                                                        : "Weapon?";
    // The word tells which finished value the wrapper reports for its child: "Ended" for true,
    // "Held" for false.
    if (auto* held = dynamic_cast<const ai::BAPWrapperFinished*>(s))
        return std::string(held->getFinishedValue() ? "Ended(" : "Held(") + describe(held->getStatement()) + ")";
    if (dynamic_cast<const ai::BAPANotifyBot*>(s)) return "Notify";
    if (dynamic_cast<const ai::BAPAEvaluate*>(s)) return "Count";
    return "?";
}

}  // namespace fire_infantery_test
