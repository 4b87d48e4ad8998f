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
                          "Singleton already created");
    }
    virtual ~IAIEnvironment() { instance = nullptr; }
    IAIEnvironment(const IAIEnvironment&) = delete;
    IAIEnvironment& operator=(const IAIEnvironment&) = delete;

    // The geometry that stands for the object: its own, else that of the first object below it,
    // child after child and depth first, that has one, passing over the player-control objects
    // below it with everything they carry; null for none (and reported for no object).
    static zarn::geom::IGeometry* getFirstGeometry(zarn::world::IObject* object);

    // The height of the position above the ground beneath it; without a terrain the ground lies
    // at height 0.
    virtual float getAltitude(const zarn::Pos3& position) const { return position.y; }
    // The ground's height and the water's surface at a point of the ground plane; without a terrain
    // the ground lies at 0 and there is no water.
    virtual float getHeight(float /*x*/, float /*z*/) const { return 0.0f; }
    virtual float getWaterLevel(float /*x*/, float /*z*/) const { return -3.4028235e38f; }
    // The ground's material at a point of the ground plane (0 without a terrain).
    virtual int getMaterial(float /*x*/, float /*z*/) const { return 0; }
    // Shows where a shot of the effect (its projectile's material; below 0 for none) struck a
    // surface of the material. Without a game nothing is shown.
    virtual void playEffect(const zarn::Pos3& /*at*/, int /*effect*/, int /*material*/) {}
    // The ground's height at a point of the ground plane, its normal written to `normal`.
    virtual float getHeightAndNormal(float x, float z, zarn::Vec3& normal) const {
        getNormal(x, z, normal);
        return getHeight(x, z);
    }
    // The surface a bot would stand on at a point of the ground plane: its height and normal, and
    // in `offset` the smallest radius of the bot's object (0 without its record or physical part).
    // True when the surface is an object's. Until the objects below a bot are probed, it is the
    // ground's: the terrain's height and normal, and false.
    virtual bool getPathfindingHeightAndNormal(Bot* bot, float x, float z, float& height, zarn::Vec3& normal,
                                               float& offset);
    // How firmly the bot's side holds the bot's place (control) and how safe the place is
    // (security), from the side's information grids; with no grid kept nothing is known and both
    // are 0.
    virtual float getControl(Bot* /*bot*/) const { return 0.0f; }
    virtual float getSecurity(Bot* /*bot*/) const { return 0.0f; }
    // Hands damage that bots did to the game, on the target's world object; an attacker of null
    // is none. Without a game nothing happens.
    virtual void giveDamage(Information* /*target*/, Bot* /*attacker*/, float /*damage*/) {}
    // Appends the handles of the records within the radius of the position (on the ground plane)
    // that the predicate accepts (all for none): of units when `unit`, else of other objects.
    virtual void getObjectsWithinRadius(std::vector<unsigned int>& /*results*/, const zarn::Pos3& /*position*/,
                                        float /*radius*/, int /*side*/, bool /*unit*/,
                                        const IAIInformationGridPredicate* /*predicate*/) const {}
    // Appends the handles, as the bot's side knows them, of the occupied units of the other sides
    // within the range of the bot's vehicle on the ground plane. A range below 0 is the default
    // range: 75, or 600 for a bot in an aircraft. Without a game there are none.
    virtual void getEnemyObjects(std::vector<unsigned int>& /*handles*/, Bot* /*bot*/, float /*range*/) {}
    // Fills `result` with the handles, as the bot's side knows them, of the units (vehicles and
    // soldiers, by their primary objects) within 50 of the position, the bot's own equipment left
    // out, and returns that radius; 0 and nothing while the bot's equipment has no record.
    virtual float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& /*position*/, Bot* /*bot*/) {
        result.clear();
        return 0.0f;
    }
    // What the commander of the bot's side reckons of the enemy, one value per battle-strength
    // type: its strengths, and its types (above 0 where the enemy fields units of that type).
    // All 0 without a commander.
    virtual const float* getEnemyStrengths(Bot* /*bot*/) const { return kNoEnemy; }
    virtual const float* getEnemyTypes(Bot* /*bot*/) const { return kNoEnemy; }
    static constexpr float kNoEnemy[10] = {};
    // The side's tickets and the number of control points it holds; none without a game.
    virtual float getTickets(int /*side*/) const { return 0.0f; }
    virtual int getNumberOfControlPoints(int /*side*/) const { return 0; }
    // The side that owns the control point of the index (0 for nobody), and the index of the first
    // control point whose (x, z) lies in the box from `min` to 2 x centre - min, bounds included
    // (-1 for none). Without a game there are no control points.
    virtual int getOwnerOfControlPoint(int /*index*/) const { return 0; }
    virtual int findControlPoint(const zarn::Vec2& /*min*/, const zarn::Vec2& /*centre*/) const { return -1; }
    // The support tasks' candidates, as handles the bot's side knows: objects reported by radio,
    // fixed weapons to man, damaged friendly objects and supply points near the position. No part
    // of the game reports them: the lists stay empty.
    virtual void getRadioedObjects(std::vector<unsigned int>& /*handles*/, Bot* /*bot*/) {}
    virtual void getFixedWeapons(std::vector<unsigned int>& /*handles*/, const zarn::Pos3& /*position*/, Bot* /*bot*/) {}
    virtual void getFriendlyObjects(std::vector<unsigned int>& /*handles*/, const zarn::Pos3& /*position*/,
                                    Bot* /*bot*/) {}
    virtual void getSuppliesNRepairs(std::vector<unsigned int>& /*handles*/, Bot* /*bot*/) {}
    // Appends the handles, as the bot's side knows them, of the units of the bot's side within 40
    // of the position, the bot's own equipment among them. Without a world there are none.
    virtual void getFriendlyUnits(std::vector<unsigned int>& /*handles*/, const zarn::Pos3& /*position*/,
                                  Bot* /*bot*/) {}
    // The ground's normal at a point of the ground plane; straight up without a terrain.
    virtual void getNormal(float /*x*/, float /*z*/, zarn::Vec3& normal) const { normal = zarn::Vec3(0.0f, 1.0f, 0.0f); }
    // Appends the handles, as the side knows them, of the records of the objects in the frustum
    // (of units when `unit`, else of other objects) that the predicate accepts (all for none).
    virtual void getObjectsWithinFrustum(std::vector<unsigned int>& /*result*/, const zarn::Frustum& /*frustum*/,
                                         int /*side*/, bool /*unit*/, IAIInformationGridPredicate* /*predicate*/) {}
    // The fire that has lately come in at the bot: its own list, each shot with its shooter.
    virtual Bot::IncomingFire& getIncommingFire(Bot* bot) { return bot->getIncommingFire(); }
    // Appends the handles, as the bot's side knows them, of the cover objects within the cover
    // search radius of the bot's vehicle. Without a world there are none.
    virtual void getCover(Bot* /*bot*/, std::vector<unsigned int>& /*handles*/) const {}
    // The information grid of a side's units (`unit`) or of its other objects; null, reported as
    // "Invalid side ID <side>", for a side outside 0 to 2. The game's environment keeps grids of
    // cells; an environment without them (a test's world) hands out stand-ins, whose circle and
    // frustum queries ask its radius and frustum queries above.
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

    // What the world looks like to a bot's eyes. Without a world nothing is in view, every line is
    // clear and an object is looked at where it stands; the game's environment asks the world.
    //
    // Appends the AI objects of the root world objects in the frustum that the predicate accepts
    // (all for none); the caller empties `out` first.
    virtual void getWorldFrustumObjects(std::vector<IAIObject*>& /*out*/, const zarn::Frustum& /*frustum*/,
                                        AIObjectPredicate* /*predicate*/) const {}
    // Whether the segment is blocked by the terrain or by a world object whose AI object is not
    // in `ignore`. `useSpheres` tests object spheres (scaled by `radius`) by chance instead of
    // their collision meshes; `ignoreTransparent` lets cover one sees through (transparency
    // above 0.1) pass the line.
    virtual bool collideLineWithWorld(const zarn::Pos3& /*from*/, const zarn::Pos3& /*to*/,
                                      const std::vector<IAIObject*>& /*ignore*/, bool /*useSpheres*/,
                                      float /*radius*/, bool /*ignoreTransparent*/) {
        return false;
    }
    // The physics system's gravity (0 without one).
    float getGravity() const;
    // Whether a lobbed shot of the weapon from `from` reaches `to`: its aimer finds a high firing
    // direction, and neither the line from `from` to the top of that flight nor the line from
    // there to `to` is blocked (the listed objects and cover one sees through excepted).
    virtual bool hasIndirectLineOfFire(Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                                       const std::vector<IAIObject*>& ignore) {
        return lobbedLineOfFire(weapon, from, to, ignore);
    }
    // The test itself, through the weapon's aimer and the world's line test.
    bool lobbedLineOfFire(Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                          const std::vector<IAIObject*>& ignore);
    // A random point of the object to look at, in the world and in the object's own frame.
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

inline void IAIEnvironment::pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3, IAIObject* object) {
    local = zarn::Vec3(0.0f, 0.0f, 0.0f);
    if (zarn::world::IObject* o = object != nullptr ? object->getObject() : nullptr) world = o->getAbsolutePosition();
}

}  // namespace vosk::qv::ai
