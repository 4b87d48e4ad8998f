#pragma once
// A small knowledge base for the strategic AI's tests: a plain strategic object, the AI settings, the information table, the
// AI clock, the bot manager, the commanders of both sides, and an environment whose unit grids
// hold the units the test makes (world objects a player may occupy, with their AI objects), with
// the tickets and control points the test sets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "support/ObjectMemory.h"
#include "UnitStrengths.h"
#include "AI/IAIMain.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "FireStandIns.h"

#include "Engine/Math/Random.h"

namespace korrin_test {

namespace strategic {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;

// What a unit is made of: its combat strength type, its six battle strengths, whether someone
// occupies it, and which plug-ins its template leaves out; its strategic strengths (attack,
// defence), the information types besides ITUnit, whether it moves (on which path-finding
// vehicle), its vehicle type and its radius.
struct UnitKind {
    int strengthType = ai::CSTInfantry;
    std::array<int, 6> battle{};
    bool occupied = true;
    bool physical = true;
    bool unit = true;
    bool secondary = false;
    std::array<int, 2> strategic{};
    uint32_t types = 0;
    bool mobile = false;
    int vehicleNumber = -1;
    int equipmentType = 777;
    float radius = 1.0f;
};

// A strategic object of no particular kind (no area), whose strengths and extent the test sets.
class PlainObject final : public ai::AIStrategicObject {
public:
    explicit PlainObject(float basicTemperature = 0.0f, int id = -1) : AIStrategicObject(basicTemperature) {
        setId(id);
    }
    bool isNeighbour(const AIStrategicObject*) const override { return false; }
    bool hasNeighbourWithStatus(ai::StatusMap::Status, int) const override { return false; }
    bool isNeighbouringObject(const AIStrategicObject*) const override { return false; }
    bool hasNeighbouringObjectWithStatus(ai::StatusMap::Status, int) const override { return false; }
    void setStrengths(int wanted, int assigned, int side) {
        m_wantedStrength[slot(side)] = wanted;
        m_assignedStrength[slot(side)] = assigned;
    }
    void place(int side, const vosk::zarn::Pos2& centre, float radius) {
        setPosition(side, centre);
        m_radius[slot(side)] = radius;
    }
};

// The unit grids are the handles each side's grid was given, in order; the ground is a plane
// that rises by the slope along x and z.
class GridEnvironment final : public ai::IAIEnvironment {
public:
    float getHeight(float x, float z) const override { return slope.x * x + slope.y * z; }
    vosk::zarn::Vec2 slope{0.0f, 0.0f};
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const Pos3& position, float radius, int side,
                                bool unit, const ai::IAIInformationGridPredicate* predicate) const override {
        if (!unit) return;
        const auto grid = grids.find(side);
        if (grid == grids.end()) return;
        for (unsigned int handle : grid->second) {
            ai::Information* record = ai::informationOf(handle);
            if (record == nullptr) {
                results.push_back(handle);  // a stale entry: the reader skips it
                continue;
            }
            const Pos3& at = record->getPosition();
            const float dx = at.x - position.x, dz = at.z - position.z;
            if (dx * dx + dz * dz > radius * radius) continue;
            if (predicate == nullptr || predicate->includeInformation(record)) results.push_back(handle);
        }
    }
    float getTickets(int side) const override { return side == 1 ? tickets[0] : side == 2 ? tickets[1] : 0.0f; }
    int getNumberOfControlPoints(int side) const override {
        return side == 1 ? controlPoints[0] : side == 2 ? controlPoints[1] : 0;
    }
    // The control points placed by the test, each with its owner.
    int getOwnerOfControlPoint(int index) const override {
        return index >= 0 && size_t(index) < points.size() ? points[size_t(index)].owner : 0;
    }
    int findControlPoint(const vosk::zarn::Vec2& min, const vosk::zarn::Vec2& centre) const override {
        for (size_t i = 0; i < points.size(); ++i) {
            const vosk::zarn::Vec2& at = points[i].at;
            if (min.x <= at.x && at.x <= 2 * centre.x - min.x && min.y <= at.y && at.y <= 2 * centre.y - min.y)
                return int(i);
        }
        return -1;
    }
    struct ControlPoint {
        vosk::zarn::Vec2 at;
        int owner = 0;
    };
    std::vector<ControlPoint> points;

    // The spawn points the test places, in order: each side's list holds those of its side.
    struct SpawnPoint {
        int id = 0;
        int side = 0;
        Pos3 at;
        bool eligible = true;
    };
    std::vector<SpawnPoint> spawnPoints;
    const std::vector<int>& getSpawnPointList(int side) override {
        std::vector<int>& list = spawnLists[side];
        list.clear();
        for (const SpawnPoint& point : spawnPoints)
            if (point.side == side) list.push_back(point.id);
        return list;
    }
    Pos3 getSpawnPointPosition(int id) const override {
        for (const SpawnPoint& point : spawnPoints)
            if (point.id == id) return point.at;
        return Pos3(0, 0, 0);
    }
    bool isEligibleSpawnpoint(int side, int id) const override {
        for (const SpawnPoint& point : spawnPoints)
            if (point.id == id) return point.side == side && point.eligible;
        return false;
    }
    std::map<int, std::vector<int>> spawnLists;

    std::map<int, std::vector<unsigned int>> grids;
    float tickets[2] = {};
    int controlPoints[2] = {};
};

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return increase; }
    // The frame's real time: still, or `perRead` seconds later at every reading.
    double getUpdateTime() const override { return update += perRead; }
    float now = 0.0f;
    float increase = 0.1f;
    mutable double update = 0.0;
    double perRead = 0.0;
};

// A bot alive or dead as the test says, playing as the player when it has one.
class StrategicBot final : public ai::BotMain {
public:
    StrategicBot(unsigned id, int side, ai::AIPlayer* player = nullptr)
        : BotMain(player, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr) {}
    bool isDead() override { return dead; }
    bool dead = false;
};

class Bots final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return unsigned(bots.size()); }
    ai::Bot* getBotFromId(unsigned int id) const override {
        for (const auto& bot : bots)
            if (bot->getBotId() == id) return bot.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<StrategicBot>> bots;
};

// The AI main object as the objects and the environment reach it: the two commanders.
class Commanders final : public ai::IAIMain {
public:
    void updateAIObject(ai::IAIObject*) override {}
    ai::SAI* getSAI(int side) const override { return side == 1 || side == 2 ? sai[side - 1] : nullptr; }
    ai::SAI* sai[2] = {};
};

struct StrategicKnowledge {
    StrategicKnowledge() : before(ai::informationManager) {
        ai::informationManager = &table;
        vosk::zarn::world::Armor::initMemory();
    }
    ~StrategicKnowledge() {
        for (ai::AIObject* object : objects) object->release();
        for (ArmouredUnit* unit : units) unit->release();
        ai::informationManager = before;
        vosk::zarn::world::Armor::closeMemory();
    }
    StrategicKnowledge(const StrategicKnowledge&) = delete;
    StrategicKnowledge& operator=(const StrategicKnowledge&) = delete;

    // A unit of the side at the position, made from a template of the kind.
    ai::AIObject* unit(int side, const UnitKind& kind, const Pos3& at = Pos3(0, 0, 0)) {
        auto t = std::make_shared<ai::AITemplate>("Unit");
        t->types = int((1u << ai::ITUnit) | kind.types);
        t->secondary = kind.secondary;
        if (kind.physical) {
            auto physical = std::make_shared<ai::AITemplatePhysical>();
            physical->strengthType = kind.strengthType;
            t->addPlugIn(physical);
        }
        if (kind.unit) {
            auto unit = std::make_shared<ai::AITemplateUnit>();
            for (int i = 0; i < 6; ++i) unit->setBattleStrength(i, kind.battle[size_t(i)]);
            for (int i = 0; i < 2; ++i) unit->setStrategicStrength(i, kind.strategic[size_t(i)]);
            unit->equipmentType = kind.equipmentType;
            t->addPlugIn(unit);
        }
        if (kind.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->setVehicleNumber(kind.vehicleNumber);
            t->addPlugIn(mobile);
        }
        auto* world = new ArmouredUnit();
        world->occupied = kind.occupied;
        // Unhurt: its strengths count in full.
        world->armour = new vosk::zarn::world::Armor(damageLevels);
        world->armour->setMaxHitPoints(100.0f);
        world->armour->setHitPoints(100.0f);
        world->setPosition(at.x, at.y, at.z);
        world->mRadius = kind.radius;
        units.push_back(world);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, world));
        world->mAIObjectComp = made;
        if (kind.unit)
            korrin_test::giveUnitStrengths(made, {kind.battle.begin(), kind.battle.end()},
                                           {kind.strategic.begin(), kind.strategic.end()});
        objects.push_back(made);
        templates.push_back(t);
        return made;
    }
    // The part (a secondary unit) rides on the primary: the primary's walk reaches it.
    static void attach(ai::AIObject* primary, ai::AIObject* part) {
        part->setPrimaryObject(primary);
        primary->registrateSecondaryPosition(part);
    }
    // The object as the side knows it, listed in the side's unit grid.
    unsigned int list(int gridSide, ai::AIObject* object) {
        const unsigned int handle = object->getInformation(gridSide);
        environment.grids[gridSide].push_back(handle);
        return handle;
    }
    // The object as the side knows it, filed in the side's information grid of units or of other
    // objects, as the grids' own queries read them.
    unsigned int file(int gridSide, ai::AIObject* object, bool unitGrid = true) {
        const unsigned int handle = object->getInformation(gridSide);
        environment.getInformationGrid(gridSide, unitGrid)->addInfo(handle);
        return handle;
    }
    // A living bot of the side whose current equipment is the handle.
    StrategicBot& bot(unsigned id, int side, unsigned int equipment, ai::AIPlayer* player = nullptr) {
        botManager.bots.push_back(std::make_unique<StrategicBot>(id, side, player));
        botManager.bots.back()->setCurrentEquipment(equipment);
        return *botManager.bots.back();
    }

    ObjectMemory memory;  // first: the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap damageLevels;
    ai::InformationManager* before;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    GridEnvironment environment;
    Bots botManager;
    Commanders commanders;
    std::list<ai::AIObject*> objects;
    std::list<ArmouredUnit*> units;
    std::list<std::shared_ptr<ai::AITemplate>> templates;
};

// Sets the shared generator so that its next uniform draw is u, to the draw's step of 2^-23 (the
// state before the two-factor step whose result has the draw's bits above its low 7).
inline void nextDrawIs(float u) {
    constexpr uint64_t p = 0x7fffffffu;
    const auto mulMod = [](uint64_t a, uint64_t b) { return a * b % p; };
    uint64_t inverse = 1, base = 24112u * 26143ull % p;  // the two steps as one multiplier
    for (uint64_t e = p - 2; e > 0; e >>= 1, base = mulMod(base, base))
        if (e & 1) inverse = mulMod(inverse, base);
    const uint64_t half = uint64_t(std::lround(double(u) * 8388608.0));  // u = 2 half / 2^24
    const uint64_t after = (2 * half - 1) << 7;
    vosk::zarn::Rand.setState(uint32_t(mulMod(after, inverse)));
    vosk::zarn::Random copy = vosk::zarn::Rand;
    ASSERT_EQ(copy.getUniform(), float(double(half) / 8388608.0)) << u;
}

}  // namespace strategic

}  // namespace korrin_test
