/*
 * Tests set the service's public knobs, call the bot, then read back both the recorded searches
 * and the bot's own path records. Searches answer at once with preset results, while position
 * checks and line traces consult the wall cells, so walls affect what a bot can see but not which
 * route it is given. The fixture builds the soldier, its AI object and the bot before each case.
 * Record 0 is the primary cache, 1 the secondary, 2 both object caches and 3 avoidance.
 */
#pragma once
// The fixture of the path-following cases (BotPath*Test.cpp): a soldier with its AI object, a bot whose
// equipment it is, and a path-finding service that records the searches asked of it and walls off
// cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/SAI.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace bot_path_test {

namespace ai = vosk::qv::ai;
using ai::MapPos;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using Path = ai::BotMain::Path;

// Searches as the test sets them: the strategic route it is given, or the straight route of a
// leg; the cells in `walls` are impassable. Every call is recorded.
class RecordingPathfinding final : public ai::IAIPathfinding {
public:
    // One recorded call. For a strategic search radius holds the tolerance and avoiding stays
    // false.
    struct Search {
        MapPos from, to;
        float radius = 0.0f;
        bool resume = false;
        bool avoiding = false;
    };

    bool reset() override { return true; }
    // Hands out the lowest free handle below resources. With the default of 1, a second request
    // before a release fails and leaves handle as it was.
    bool requireAStar(int& handle) override {
        for (int i = 0; i < resources; ++i)
            if (held.count(i) == 0) {
                held.insert(i);
                handle = i;
                return true;
            }
        return false;
    }
    // A handle that is not held is counted instead of ignored, so a test can assert that nothing
    // was released twice. The caller's handle becomes -1 either way.
    void releaseAStar(int& handle) override {
        if (held.erase(handle) == 0) ++invalidReleases;
        handle = -1;
    }
    bool strategicSearch(int, int, const MapPos& from, const MapPos& to, float tolerance, const double&,
                         ai::IPathBuffer& route, bool& notFinished, bool resume) override {
        strategic.push_back({from, to, tolerance, resume, false});
        notFinished = unfinished;
        // An unfinished or failed search leaves route untouched and returns succeed, so "still
        // running" is a true result together with notFinished set.
        if (unfinished || !succeed) return succeed;
        for (const MapPos& p : strategicRoute) route.push_back(p);
        return true;
    }
    // Appends both ends of the leg. As a route already holds its start point, the first leg makes
    // that point appear twice. Walls are not consulted.
    bool localSearch(int, int, MapPos& from, const MapPos& to, float radius, const double&, ai::IPathBuffer& route,
                     bool& notFinished, bool resume, const AvoidCircles* avoid) override {
        // Records whether a list of circles was passed, not what it contained.
        local.push_back({from, to, radius, resume, avoid != nullptr});
        notFinished = unfinished;
        if (unfinished || !succeed) return succeed;
        route.push_back(from);
        route.push_back(to);
        return true;
    }
    bool isInSameStrategicArea(int, const MapPos&, const MapPos&) const override { return sameArea; }
    // Replaces the height by 7, which tells an encoded position from a raw one at height 0. An
    // invalid position leaves encoded unchanged.
    bool getEncodedMapPos(int vehicle, const MapPos& p, MapPos& encoded) const override {
        // The qualified name is needed because the override below hides the base class's other
        // overloads.
        if (!IAIPathfinding::isValidPosition(vehicle, p)) return false;
        encoded = MapPos(p.getX(), 7, p.getZ());
        return true;
    }
    unsigned getSmoothing(int) const override { return smoothing; }
    unsigned int getDebugLevel() const override { return debugLevel; }
    // Cells run from 0 to 1023 on both axes, matching the ten bits the fixture gives MapPos.
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && walls.count({x, z}) == 0;
    }
    using IAIPathfinding::trace;
    // Counts the call, then lets the base class walk the line. The counter is mutable because this
    // method is const.
    bool trace(int vehicle, const Pos2& from, const Pos2& to, unsigned level, Pos2* lastValid) const override {
        ++traces;
        return IAIPathfinding::trace(vehicle, from, to, level, lastValid);
    }
    // A wall across z from z0 to z1 at x.
    void wallAtX(int x, int z0, int z1) {
        // Both ends are included: z from 107 to 115 blocks nine cells.
        for (int z = z0; z <= z1; ++z) walls.insert({x, z});
    }

    int resources = 1;
    std::set<int> held;
    int invalidReleases = 0;
    bool sameArea = true, succeed = true, unfinished = false;
    std::vector<MapPos> strategicRoute;
    std::vector<Search> strategic, local;
    unsigned smoothing = 5;
    unsigned debugLevel = 0;
    std::set<std::pair<int, int>> walls;
    mutable int traces = 0;
};

// Counts no references: a body lives exactly as long as the variable that holds it.
class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// Ignores the height, so an encoded position equals its raw counterpart.
bool same(const MapPos& a, const MapPos& b) { return a.getX() == b.getX() && a.getZ() == b.getZ(); }

// Writes x/z and a space after each point, so expected strings end in a space and an empty list
// gives an empty string.
inline std::string points(const std::deque<MapPos>& list) {
    std::ostringstream out;
    for (const MapPos& p : list) out << p.getX() << "/" << p.getZ() << " ";
    return out.str();
}

struct BotPaths : ::testing::Test {
    BotPaths() {
        ai::informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        // One cell per world unit: a body at 101.7/99.2 is in cell 101/99.
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        // Expected values build on this radius, such as an avoidance circle of 29.4 + 0.6 = 30.
        soldier.mRadius = 0.6f;
        soldier.mPhysicsNodeComp = &motion;
        place(soldier, Pos3(100.0f, 0.0f, 100.0f));
        bot = std::make_unique<ai::BotMain>(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                            new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(give(soldier));
    }
    ~BotPaths() override {
        // The bot goes first, while its soldier's AI object and the information table still exist.
        // The global pointer is cleared last.
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    // The object's side-1 handle: a physical and mobile AI object of path-finding vehicle 0.
    unsigned give(Body& object) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->vehicleNumber = 0;
        aiTemplate->addPlugIn(mobile);
        // Turned by the horizontal look (a turn to the right looks right) and walked at full throttle.
        auto controls = std::make_shared<ai::AITemplateControlInfo>();
        controls->throttleSensitivity = 1.0f;
        controls->rollSensitivity = -1.0f;
        controls->rollScale = 1.0f;
        controls->lookHorizontalControl = vosk::zarn::io::PIMouseLookX;
        aiTemplate->addPlugIn(controls);
        lastMobile = mobile.get();
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &object));
        object.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        // Keeps the template alive until the fixture is destroyed, since the local pointer ends
        // with this call.
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    static void place(Body& object, const Pos3& at) { object.setAbsolutePosition(at); }
    bool update(double budget = 1.0) {
        // Both flags are cleared first, so a set flag after the call comes from this call and not
        // an earlier one.
        notFinished = false;
        noResource = false;
        return bot->updatePathfinding(budget, notFinished, &noResource);
    }
    // A route in the record as a finished search leaves it: the given local points, complete.
    void route(int record, std::initializer_list<MapPos> local, Path::PathState state = Path::PSComplete) {
        Path& path = bot->getPath(record);
        path.mLocal.assign(local);
        path.mState = state;
        path.mAimingPos = 0;
        // The list must not be empty, since back() needs an element. The goal is taken from the
        // last point, so a later request for that position meets a matching goal. The flags are
        // left alone: a test that needs them clear or set does so itself.
        const MapPos& last = path.mLocal.back();
        path.mGoal = last;
        path.mEncodedGoal = MapPos(last.getX(), 7, last.getZ());
        path.mGoalXZ = Pos2(float(last.getX()), float(last.getZ()));
    }
    Path& active() { return bot->getPath(bot->getCurrentPathCacheUsed() == ai::PCSecondary ? 1 : 0); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    korrin_test::AssertCapture capture;
    RecordingPathfinding service;
    ai::InformationManager table;
    Body soldier;
    vosk::zarn::world::PhysicsNode motion;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    ai::AITemplateMobile* lastMobile = nullptr;
    std::unique_ptr<ai::BotMain> bot;
    bool notFinished = false, noResource = false;
};

}  // namespace bot_path_test
