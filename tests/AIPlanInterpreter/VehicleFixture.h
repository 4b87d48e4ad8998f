#pragma once
// A bot driving a vehicle of the test's making: a body with a physics node whose speeds the test
// sets, its AI object (physical, mobile on path-finding vehicle 1, control information on the
// yaw and throttle inputs), the AI clock, a path-finding map whose walls the test lays and a
// terrain whose ground normals the test gives. The bot's path answers as the test sets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace vehicle_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using ai::MapPos;
using vosk::zarn::Mat4;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

inline constexpr float kDegree = 0.017453292f;

struct Clock final : ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return step; }
    double getUpdateTime() const override { return 0.0; }
    float step = 0.1f;
};

// Cells in `walls` are closed; every other cell of the 1024 x 1024 map is open. The vehicles 0 to
// `vehicles` - 1 have maps.
class Map final : public ai::IAIPathfinding {
public:
    int getNVehicles() const override { return vehicles; }
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = 0;
        return true;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && walls.count({x, z}) == 0;
    }
    // Every open cell lies on the map level `level`.
    int getLevel(int, const Pos3&) const override { return level; }
    // A wall across x at z from x0 to x1.
    void wallAtZ(int z, int x0 = 0, int x1 = 1023) {
        for (int x = x0; x <= x1; ++x) walls.insert({x, z});
    }
    std::set<std::pair<int, int>> walls;
    int level = 0;
    int vehicles = 0;
};

// A closed cell of the map that the straight way from `a` to `b` passes (looked at every
// centimetre of it, a point's cell being its x and z cut down to whole numbers), other than
// `left`, the cell a walker started on; (-1, -1) when it passes none.
inline std::pair<int, int> closedCellOnTheWay(const Map& map, const Pos3& a, const Pos3& b,
                                              std::pair<int, int> left = {-1, -1}) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const int samples = std::max(1, int(std::ceil(std::sqrt(dx * dx + dz * dz) / 0.01f)));
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        const std::pair<int, int> cell{int(std::floor(a.x + t * dx)), int(std::floor(a.z + t * dz))};
        if (cell != left && map.walls.count(cell) != 0) return cell;
    }
    return {-1, -1};
}

// Ground whose normal the test gives as a function of (x, z); the points asked are kept.
class Ground final : public standin::Terrain {
public:
    void getNormal(float x, float z, Vec3& normal) const override {
        asked.emplace_back(x, z);
        normal = shape ? shape(x, z) : Vec3(0.0f, 1.0f, 0.0f);
    }
    std::function<Vec3(float, float)> shape;
    mutable std::vector<std::pair<float, float>> asked;
};

class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// A bot whose path is one point, the test's, with the arrival distance and end the test sets, and
// whose strategic path is the test's.
class Driver final : public ai::BotMain {
public:
    Driver()
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr) {}
    bool initPathfinding(const Pos3&, ai::PathCache, float) override { return true; }
    bool updatePath() override { return true; }
    bool getNewIntermediatePathPos(bool& end, MapPos& position) override {
        end = atEnd;
        position = next;
        return hasNext;
    }
    float getMaxPathPosRemovalDistance() const override { return removal; }
    bool reachedEndOfPath() const override { return atEnd; }
    // The strategic path the test lays, and the bot's position on it.
    int getStrategicPathLength() const override { return int(strategic.size()); }
    int getStrategicPathPosition() const override { return strategicPosition; }
    const MapPos& getStrategicPathCoord(int index) const override { return strategic.at(size_t(index)); }
    std::vector<MapPos> strategic;
    int strategicPosition = 0;
    MapPos next{100, 0, 150};
    bool hasNext = true, atEnd = false;
    float removal = 3.0f;
};

// A main bot served at light detail in the vehicle or body of `equipment`, every input key mapped,
// whose route (path cache 0) the test lays: being searched leg by leg, with the local points and
// the strategic points given.
class LightBot final : public ai::BotMain {
public:
    explicit LightBot(unsigned equipment)
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr) {
        setCurrentEquipment(equipment);
        setLodLevel(ai::BLLLight);
        getPlayerInput()->mMappedSet = ~0ull;
    }
    Path& route(const std::vector<MapPos>& local, const std::vector<MapPos>& strategic) {
        Path& path = getPath(0);
        path.mState = Path::PSLocal;
        path.mLocal.assign(local.begin(), local.end());
        path.mStrategic.assign(strategic.begin(), strategic.end());
        return path;
    }
};

struct VehicleFixture : ::testing::Test {
    VehicleFixture() {
        ai::informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        jeep.mRadius = 2.5f;
        jeep.mPhysicsNodeComp = &motion;
        place(Pos3(100.0f, 0.0f, 100.0f), 0.0f);
        mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->vehicleNumber = 1;
        mobile->maxSpeed = 12.0f;
        mobile->turnRadius = 6.0f;
        control = std::make_shared<ai::AITemplateControlInfo>();
        control->driveThrottleControl = io::PIThrottle;
        control->driveTurnControl = io::PIYaw;
        control->maxSpeedBumpinessFallOff = 0.01f;
        bot.setCurrentEquipment(give(jeep, true));
        input().mValues[io::PIThrottle] = input().mValues[io::PIYaw] = 0.5f;
        vosk::zarn::geom::terrainBase = &ground;
    }
    ~VehicleFixture() override {
        vosk::zarn::geom::terrainBase = nullptr;
        for (ai::AIObject* o : objects) o->release();
        ai::informationManager = nullptr;
    }
    // The object's side-1 handle; a vehicle gets the fixture's mobile and control templates. `types`
    // are the template's information types.
    unsigned give(Body& body, bool vehicle, int types = 0) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->types = types;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (vehicle) {
            aiTemplate->addPlugIn(mobile);
            aiTemplate->addPlugIn(control);
        }
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &body));
        body.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    // The jeep at the point, its nose turned by yaw from +z towards +x.
    void place(const Pos3& at, float yaw) {
        Mat4 m = Mat4::getIdentity();
        m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
        m[12] = at.x, m[13] = at.y, m[14] = at.z;
        jeep.setAbsoluteTransformation(m);
    }
    // One step of an entry for the fixture's bot, from success true and finished false.
    struct Flags {
        bool result, success, finished;
    };
    Flags run(ai::BAPEntry& entry, ai::BotScript& statement) {
        Flags f{false, true, false};
        f.result = entry.execute(&statement, &bot, f.success, f.finished);
        return f;
    }
    // `steps` steps of an entry for a light bot whose way (its vehicle's or body's, `at`) passes no
    // closed cell of the map but `left`, the one it started on; each step succeeds unfinished.
    template <class Place>
    void walkOffClosedCells(ai::BAPEntry& entry, ai::BotScript& statement, LightBot& walker, int steps, Place at,
                            const char* what, std::pair<int, int> left = {-1, -1}) {
        for (int step = 0; step < steps; ++step) {
            const Pos3 before = at();
            bool success = true, finished = false;
            entry.execute(&statement, &walker, success, finished);
            EXPECT_TRUE(success && !finished) << what << ", step " << step;
            EXPECT_EQ(closedCellOnTheWay(map, before, at(), left), std::make_pair(-1, -1))
                << what << ", step " << step << " from " << before.x << "/" << before.z;
        }
    }
    ai::Information& info() { return *table.getInformation(bot.getCurrentEquipment()); }
    io::PlayerInput& input() { return *bot.getPlayerInput(); }
    float yawInput() { return input().mValues[io::PIYaw]; }
    float throttleInput() { return input().mValues[io::PIThrottle]; }
    // A direction turned from the nose (yaw 0: +z) by the angle towards +x.
    static Vec2 turned(float angle) { return Vec2(std::sin(angle), std::cos(angle)); }

    korrin_test::AssertCapture capture;
    Clock clock;
    Map map;
    Ground ground;
    ai::InformationManager table;
    Body jeep;
    vosk::zarn::world::PhysicsNode motion;
    std::shared_ptr<ai::AITemplateMobile> mobile;
    std::shared_ptr<ai::AITemplateControlInfo> control;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    Driver bot;
};

}  // namespace vehicle_test
