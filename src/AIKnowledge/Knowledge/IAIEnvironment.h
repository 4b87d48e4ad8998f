#pragma once
// The service that answers the world queries of bots and strategic AIs. Its queries come with the
// AI's knowledge of the world.
#include <string>
#include <unordered_set>
#include <vector>

#include "AIBot/Bot.h"
#include "AIKnowledge/IAIInformationGrid.h"
#include "AIKnowledge/IAIObject.h"
#include "AIUtils/AISingleton.h"
#include "AIUtils/Aimer.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Frustum;
}
namespace vosk::zarn::geom {
class IGeometry;
}
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

// The report of a body without geometry: its name, then the five lines that say where to look.
std::string noValidGeometryText(const std::string& name);

class Weapon;
class Bot;
class AIPlayer;
class IAIInformationGridPredicate;
class Information;

// Chooses among the AI objects of a world query.
class AIObjectPredicate {
public:
    virtual bool predicate(IAIObject* object) = 0;

protected:
    ~AIObjectPredicate() = default;
};

class IAIEnvironment {
public:
    IAIEnvironment() {
        registerSingleton(instance, this, "AIKnowledge/IAIEnvironment", __LINE__, "!instance",
                          "Only one instance allowed");
    }
    virtual ~IAIEnvironment() { instance = nullptr; }
    IAIEnvironment(const IAIEnvironment&) = delete;
    IAIEnvironment& operator=(const IAIEnvironment&) = delete;

    // The operations keep the order of the service's table. Each has the answer of a world without
    // a game (no records, no terrain, no game server) so a test's world overrides only what it
    // shows; the game's environment answers them all.

    // The fire that has lately come in at the bot: its own list, each shot with its shooter.
    virtual Bot::IncomingFire& getIncommingFire(Bot* bot) { return bot->getIncommingFire(); }
    // Appends the handles, as the bot's side knows them, of the units of the bot's side within 40
    // of the position, the bot's own equipment among them; none while the bot's equipment has no
    // record.
    virtual void getFriendlyUnits(std::vector<unsigned int>& handles, const zarn::Pos3& /*position*/,
                                  Bot* /*bot*/) const {
        handles.clear();
    }
    // The support tasks' candidates, as handles the bot's side knows: damaged friendly objects,
    // fixed weapons to man, objects reported by radio and supply points. No part of the game
    // reports them: the lists are emptied.
    virtual void getFriendlyObjects(std::vector<unsigned int>& handles, const zarn::Pos3& /*position*/,
                                    Bot* /*bot*/) const {
        handles.clear();
    }
    virtual void getFixedWeapons(std::vector<unsigned int>& handles, const zarn::Pos3& /*position*/,
                                 Bot* /*bot*/) const {
        handles.clear();
    }
    // Appends the handles, as the bot's side knows them, of the cover within the cover search
    // radius of the bot's vehicle: units first, then other objects.
    virtual void getCover(const Bot& /*bot*/, std::vector<unsigned int>& /*handles*/) const {}
    // Fills `result` with the handles, as the bot's side knows them, of the units within 50 of the
    // position, the bot's own equipment left out, and returns that radius; 0 and nothing while the
    // bot's equipment has no record.
    virtual float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& /*position*/, Bot* /*bot*/) const {
        result.clear();
        return 0.0f;
    }
    // The same for any radius and side; `self` (may be null) is left out.
    virtual float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& /*position*/, float radius,
                              int /*side*/, Information* /*self*/) const {
        result.clear();
        return radius;
    }
    // Fills `handles` with the bot's own list of strange sounds heard nearby, in its order.
    virtual void getNearbyStrangeSounds(std::vector<unsigned int>& handles, const zarn::Pos3& /*position*/,
                                        Bot* bot) const;
    // Appends the handles, as the bot's side knows them, of the occupied units of the other sides
    // within the range of the bot's vehicle on the ground plane. A range below 0 is the default
    // range: 75, or 600 for a bot in an aircraft.
    virtual void getEnemyObjects(std::vector<unsigned int>& /*handles*/, Bot* /*bot*/, float /*range*/) const {}
    virtual void getRadioedObjects(std::vector<unsigned int>& handles, Bot* /*bot*/) const { handles.clear(); }
    virtual void getSuppliesNRepairs(std::vector<unsigned int>& handles, Bot* /*bot*/) const { handles.clear(); }
    // Not answered: reported, the vector emptied.
    virtual void getKnownObjects(std::vector<unsigned int>& handles, const zarn::Pos3& /*position*/,
                                 float /*radius*/) const {
        handles.clear();
    }
    // What the commander of the bot's side reckons of the enemy, one value per battle-strength
    // type: its strengths, and its types (above 0 where the enemy fields units of that type).
    // All 0 without a commander.
    virtual const float* getEnemyStrengths(Bot* bot) const;
    virtual const float* getEnemyTypes(Bot* bot) const;
    static constexpr float kNoEnemy[10] = {};
    // Part of the AI's frame; there is nothing to do.
    virtual void update() {}
    // Appends the records around the bot's vehicle (nothing while it has no record), as the
    // radius query below.
    virtual void getObjectsWithinRadius(std::vector<unsigned int>& results, float radius, const Bot& bot, bool unit,
                                        IAIInformationGridPredicate* predicate) const;
    // Appends the handles of the records within the radius of the position (on the ground plane)
    // that the predicate accepts (all for none): of units when `unit`, else of other objects;
    // the neutral grid's first, then the side's.
    virtual void getObjectsWithinRadius(std::vector<unsigned int>& /*results*/, const zarn::Pos3& /*position*/,
                                        float /*radius*/, int /*side*/, bool /*unit*/,
                                        const IAIInformationGridPredicate* /*predicate*/) const {}
    // The same for the records of the objects in the frustum.
    virtual void getObjectsWithinFrustum(std::vector<unsigned int>& /*result*/, const zarn::Frustum& /*frustum*/,
                                         int /*side*/, bool /*unit*/,
                                         IAIInformationGridPredicate* /*predicate*/) const {}

    // What the world looks like to a bot's eyes. Without a world nothing is in view, every line is
    // clear and an object is looked at where it stands; the game's environment asks the world.
    //
    // Appends the AI objects of the root world objects in the frustum that the predicate accepts
    // (all for none); `out` is not emptied.
    virtual void getWorldFrustumObjects(std::vector<IAIObject*>& /*out*/, const zarn::Frustum& /*frustum*/,
                                        AIObjectPredicate* /*predicate*/) const {}
    // Whether the segment is blocked by the terrain or by a world object whose AI object is not
    // in `ignore`. `useSpheres` tests object spheres (scaled by `radius`) instead of their
    // collision meshes; `ignoreTransparent` lets cover one sees through (transparency above 0.1)
    // pass the line.
    virtual bool collideLineWithWorld(const zarn::Pos3& /*from*/, const zarn::Pos3& /*to*/,
                                      const std::vector<IAIObject*>& /*ignore*/, bool /*useSpheres*/, float /*radius*/,
                                      bool /*ignoreTransparent*/) {
        return false;
    }
    // Whether a lobbed shot of the weapon from `from` reaches `to`: its aimer finds a high firing
    // direction, and neither the line from `from` to the top of that flight nor the line from
    // there to `to` is blocked (the listed objects and cover one sees through excepted).
    virtual bool hasIndirectLineOfFire(Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                                       const std::vector<IAIObject*>& ignore) {
        Aimer aimer;
        return lobbedLineOfFire(aimer, weapon, from, to, ignore);
    }
    // A random point of the object to look at, in the world and in the object's own frame; the
    // eye is not read.
    virtual void pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3 /*eye*/, IAIObject* object);
    // A random one of a soldier's body points, with its index; false for anything else.
    virtual bool pickSoldierRandomSensePosition(zarn::Pos3& /*world*/, zarn::Vec3& /*local*/, IAIObject* /*soldier*/,
                                                unsigned int& /*index*/) {
        return false;
    }
    // The soldier's body point of that index; false for anything else or an index past the last.
    virtual bool getSoldierSensePosition(zarn::Pos3& /*world*/, zarn::Vec3& /*local*/, IAIObject* /*soldier*/,
                                         unsigned int /*index*/) {
        return false;
    }

    // The readings of a strategic object for a side: its temperature, security, control and the
    // friendly and hostile battle strengths there. The bot forms read the object the commander of
    // the bot's side has the bot at. Without such an object the security is 1 and the rest 0.
    virtual float getTemperature(Bot* bot) const;
    virtual float getTemperature(int strategicObject, int side) const;
    virtual float getSecurity(Bot* bot) const;
    virtual float getSecurity(int strategicObject, int side) const;
    virtual float getControl(Bot* bot) const;
    virtual float getControl(int strategicObject, int side) const;
    virtual float getFriendlyBattleStr(Bot* bot) const;
    virtual float getFriendlyBattleStr(int strategicObject, int side) const;
    virtual float getHostileBattleStr(Bot* bot) const;
    virtual float getHostileBattleStr(int strategicObject, int side) const;

    // The team's tickets; none without a game.
    virtual float getTickets(int /*team*/) const { return 0.0f; }
    // The control points: how many the side owns, where one of them is and how far it reaches
    // (the origin and 0 for an index outside the list). Without a game there are none.
    virtual int getNumberOfControlPoints(int /*side*/) const { return 0; }
    virtual void getControlPointInfo(int /*index*/, zarn::Vec3& position, float& radius) const {
        position = zarn::Vec3(0.0f, 0.0f, 0.0f);
        radius = 0.0f;
    }

    // The terrain at a point of the ground plane. Without a terrain the ground is flat at height 0
    // with its normal straight up, of material 0 and without water.
    virtual float getHeight(float /*x*/, float /*z*/) const { return 0.0f; }
    virtual float getAltitude(const zarn::Pos3& position) const { return position.y; }
    virtual int getMaterial(float /*x*/, float /*z*/) const { return 0; }
    virtual void getNormal(float /*x*/, float /*z*/, zarn::Vec3& normal) const {
        normal = zarn::Vec3(0.0f, 1.0f, 0.0f);
    }
    virtual float getHeightAndNormal(float x, float z, zarn::Vec3& normal) const {
        getNormal(x, z, normal);
        return getHeight(x, z);
    }
    virtual float getSlope(float /*x*/, float /*z*/) const { return 0.0f; }
    virtual float getWaterLevel(float /*x*/, float /*z*/) const { return -3.4028235e38f; }
    // The surface a bot would stand on at a point of the ground plane: its height and normal, and
    // in `offset` the smallest radius of the bot's object (0 without its record or physical part).
    // True when the surface is an object's; the terrain's height and normal and false otherwise.
    virtual bool getPathfindingHeightAndNormal(Bot* bot, float x, float z, float& height, zarn::Vec3& normal,
                                               float& offset);

    // The spawn groups: the ids of a team's groups, a group's place, whether a side's bots may
    // spawn there, whether its bot spawn point puts them into an object, and that object's handle
    // for the side. Without a game there are none (group 0 is never one).
    virtual const std::vector<int>& getSpawnPointList(int /*team*/) { return kNoGroups; }
    virtual zarn::Pos3 getSpawnPointPosition(int /*group*/) const { return zarn::Pos3(0.0f, 0.0f, 0.0f); }
    virtual bool isEligibleSpawnpoint(int /*side*/, int /*group*/) const { return false; }
    virtual bool isEnterOnSpawnSpawnpoint(int /*group*/) const { return false; }
    virtual unsigned int getEnterOnSpawnSpawnpointObject(int /*group*/, int /*side*/) { return 0; }
    inline static const std::vector<int> kNoGroups{};

    // The team that owns the control point of the index (0 for nobody or an index outside the
    // list).
    virtual int getOwnerOfControlPoint(int /*index*/) const { return 0; }
    // Spawns the bot's game player anew; nothing without a game server.
    virtual void teleportBot(AIPlayer* /*player*/) {}
    // The index of the first control point whose (x, z) lies in the box from `min` to
    // 2 x centre - min, bounds included (-1 for none).
    virtual int findControlPoint(const zarn::Vec2& /*min*/, const zarn::Vec2& /*centre*/) const { return -1; }

    // The information grid of a side's units (`unit`) or of its other objects; null, reported as
    // "Invalid side ID <side>", for a side outside them. The game's environment keeps grids of
    // cells; an environment without them (a test's world) hands out stand-ins for sides 0 to 2,
    // whose circle and frustum queries ask its radius and frustum queries above.
    virtual IAIInformationGrid* getInformationGrid(int side, bool unit) {
        if (side < 0 || side >= kGridSides) {
            zarn::streamWarning() << "Invalid side ID " << side;
            return nullptr;
        }
        RadiusGrid& grid = mGrids[side][unit ? 1 : 0];
        grid.environment = this;
        grid.side = side;
        grid.unit = unit;
        return &grid;
    }
    virtual const IAIInformationGrid* getInformationGrid(int side, bool unit) const {
        return const_cast<IAIEnvironment*>(this)->getInformationGrid(side, unit);
    }
    // The physics system's gravity (0 without one).
    virtual float getGravity() const;
    // Hands damage that bots did to the game, on the target's world object; an attacker of null
    // is none. Without a game server nothing happens.
    virtual void giveDamage(Information* /*target*/, Bot* /*attacker*/, float /*damage*/) {}
    // Queues the sound effect of a shot (its projectile's material; below 0 for none) striking a
    // surface of the material, at the AI main object.
    virtual void playEffect(zarn::Pos3 position, int effect, int material) const;
    // The geometry that stands for the object: its own, else that of the first object below it,
    // child after child and depth first, that has one, passing over the player-control objects
    // below it with everything they carry; null for none (and reported for no object).
    virtual zarn::geom::IGeometry* getFirstGeometry(zarn::world::IObject* object) { return firstGeometry(object); }
    // The same walk, for the knowledge base's own parts that may run without an environment.
    static zarn::geom::IGeometry* firstGeometry(zarn::world::IObject* object);

    // The lobbed-shot test itself, through the aimer given and the world's line test.
    bool lobbedLineOfFire(Aimer& aimer, Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                          const std::vector<IAIObject*>& ignore);

    static IAIEnvironment* getInstance() { return instance; }
    // The environment; null until the AI main object is initialised.
    inline static IAIEnvironment* instance = nullptr;

private:
    // A stand-in grid is the set of the handles filed in it; its queries ask the environment's.
    struct RadiusGrid final : IAIInformationGrid {
        void addInfo(unsigned int handle) override;
        void removeInfo(unsigned int handle) override;
        bool safeRemoveInfo(unsigned int handle, IAIInformationGridPredicate* predicate) override;
        void updatePosition(unsigned int handle) override;
        void addAndUpdatePosition(unsigned int handle) override { addInfo(handle); }
        using IAIInformationGrid::getAllInformation;
        void getAllInformation(std::vector<unsigned int>& out, IAIInformationGridPredicate* include,
                               IAIInformationGridPredicate* remove) override;
        void getInformationWithinCircle(const zarn::Vec2& centre, float radius, std::vector<unsigned int>& out,
                                        IAIInformationGridPredicate* predicate) const override {
            environment->getObjectsWithinRadius(out, zarn::Pos3(centre.x, 0.0f, centre.y), radius, side, unit,
                                                predicate);
        }
        void getInformationWithinFrustum(const zarn::Frustum& frustum, std::vector<unsigned int>& out,
                                         IAIInformationGridPredicate* predicate) const override {
            environment->getObjectsWithinFrustum(out, frustum, side, unit, predicate);
        }
        // The filed records whose (x, z) lies in the box, bounds included.
        void getInformationWithinRectangle(const zarn::Vec2& min, const zarn::Vec2& max, std::vector<unsigned int>& out,
                                           IAIInformationGridPredicate* predicate) const override;
        IAIEnvironment* environment = nullptr;
        int side = 0;
        bool unit = false;
        std::unordered_set<unsigned int> filed;
    };
    static constexpr int kGridSides = 3;
    RadiusGrid mGrids[kGridSides][2];
};

inline void IAIEnvironment::pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3,
                                                    IAIObject* object) {
    local = zarn::Vec3(0.0f, 0.0f, 0.0f);
    if (zarn::world::IObject* o = object != nullptr ? object->getObject() : nullptr) world = o->getAbsolutePosition();
}

}  // namespace vosk::qv::ai
