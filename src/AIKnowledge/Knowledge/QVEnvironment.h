#pragma once
// The game's environment service, made by the AI main object's init. It owns the information
// grids of every side (grid 0 the neutral one) in which the records are filed, answers the area
// queries over them with the side filters, reads the terrain, the control points and the
// strategic objects, and what a bot's eyes ask of the world (objects in a view frustum, lines of
// sight and fire, the points of an object to look at, the ground under a bot) from the object
// manager and the terrain.
#include <memory>
#include <vector>

#include "AIKnowledge/Knowledge/AIInformationGrid.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/Aimer.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class IPICover;

class QVEnvironment : public IAIEnvironment {
public:
    // The grids of sides 0 to the AI settings' number of sides, of other objects and of units:
    // each d x d cells over the world map from (0, 0), d the settings' grid dimension. They are
    // made once, with the environment.
    QVEnvironment();
    ~QVEnvironment() override;

    void getFriendlyUnits(std::vector<unsigned int>& handles, const zarn::Pos3& position, Bot* bot) const override;
    void getCover(const Bot& bot, std::vector<unsigned int>& handles) const override;
    float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, Bot* bot) const override;
    float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, float radius, int side,
                      Information* self) const override;
    void getEnemyObjects(std::vector<unsigned int>& handles, Bot* bot, float range) const override;
    void getKnownObjects(std::vector<unsigned int>& handles, const zarn::Pos3& position, float radius) const override;
    using IAIEnvironment::getObjectsWithinRadius;
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const zarn::Pos3& position, float radius, int side,
                                bool unit, const IAIInformationGridPredicate* predicate) const override;
    void getObjectsWithinFrustum(std::vector<unsigned int>& result, const zarn::Frustum& frustum, int side, bool unit,
                                 IAIInformationGridPredicate* predicate) const override;
    void getWorldFrustumObjects(std::vector<IAIObject*>& out, const zarn::Frustum& frustum,
                                AIObjectPredicate* predicate) const override;
    // The terrain first with the identity as its transformation (reported when it has no line
    // test, which then goes on with the objects), then the world objects with the object
    // manager's ray cast or its sphere test.
    bool collideLineWithWorld(const zarn::Pos3& from, const zarn::Pos3& to, const std::vector<IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override;
    // Through the environment's own aimer.
    bool hasIndirectLineOfFire(Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                               const std::vector<IAIObject*>& ignore) override;
    // A random point of the coarsest collision mesh of the object or one of its parts; the
    // object's place and (0, 0, 0) when none has a usable one.
    void pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3 eye, IAIObject* object) override;
    // A soldier's bones: the random pick takes index trunc(u * (count - 1)), so the last bone only
    // for u = 1.
    bool pickSoldierRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                        unsigned int& index) override;
    bool getSoldierSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier, unsigned int index) override;

    int getNumberOfControlPoints(int side) const override;
    void getControlPointInfo(int index, zarn::Vec3& position, float& radius) const override;
    int getOwnerOfControlPoint(int index) const override;
    int findControlPoint(const zarn::Vec2& min, const zarn::Vec2& centre) const override;

    // The world's terrain; without one reported ("No terrain present!") with the defaults.
    float getHeight(float x, float z) const override;
    float getAltitude(const zarn::Pos3& position) const override;
    int getMaterial(float x, float z) const override;
    void getNormal(float x, float z, zarn::Vec3& normal) const override;
    float getHeightAndNormal(float x, float z, zarn::Vec3& normal) const override;
    float getSlope(float x, float z) const override;
    float getWaterLevel(float x, float z) const override;
    // The objects the bot's senses found below it are probed straight down before the terrain;
    // the first surface that counts (material 110 only for soldiers) wins unless the terrain is
    // higher.
    bool getPathfindingHeightAndNormal(Bot* bot, float x, float z, float& height, zarn::Vec3& normal,
                                       float& offset) override;

    // A side outside 0 to the number of sides is reported ("Invalid side ID") and has no grid.
    IAIInformationGrid* getInformationGrid(int side, bool unit) override;
    const IAIInformationGrid* getInformationGrid(int side, bool unit) const override;
    size_t getGridCount(bool unit) const { return (unit ? mUnitGrids : mNoneUnitGrids).size(); }

    // As the radius query, for the records in the box from `low` to `high` on the ground plane.
    virtual void getObjectsWithinRectangle(std::vector<unsigned int>& result, const zarn::Vec2& low,
                                           const zarn::Vec2& high, int side, bool unit,
                                           IAIInformationGridPredicate* predicate) const;

    // The height of a cover record's path-finding plane at (x, z): false when the point lies
    // outside the plane's triangle.
    static bool getPathfindingPlaneProjection(const zarn::Vec2& xz, float y, Information* info, IPICover* cover,
                                              int plane, float& height);

    static constexpr float kFriendlyRadius = 40.0f;
    static constexpr float kHardwareRadius = 50.0f;

private:
    // The neutral grid and then the side's, of one family.
    template <class Query>
    void askGrids(int side, bool unit, Query query) const;

    std::unique_ptr<zarn::Mat4> mIdentity;  // the terrain's transformation
    std::vector<std::unique_ptr<AIInformationGrid>> mNoneUnitGrids;
    std::vector<std::unique_ptr<AIInformationGrid>> mUnitGrids;
    std::unique_ptr<Aimer> mAimer;
    mutable std::vector<zarn::world::IObject*> mObjects;
    mutable std::vector<IAIObject*> mAIObjects;
};

}  // namespace vosk::qv::ai
