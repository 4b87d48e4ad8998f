#pragma once
// The game's environment service, made by the AI main object's init. Its queries of the world
// come with the AI's knowledge of it; what a bot's eyes ask of the world (objects in a view
// frustum, lines of sight, the points of an object to look at) is answered here from the object
// manager and the terrain.
#include <memory>
#include <vector>

#include "AIKnowledge/Knowledge/AIInformationGrid.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class QVEnvironment : public IAIEnvironment {
public:
    QVEnvironment();

    void getWorldFrustumObjects(std::vector<IAIObject*>& out, const zarn::Frustum& frustum,
                                AIObjectPredicate* predicate) const override;
    // The world's terrain; without one, the defaults.
    float getAltitude(const zarn::Pos3& position) const override;
    float getHeight(float x, float z) const override;
    float getWaterLevel(float x, float z) const override;
    float getHeightAndNormal(float x, float z, zarn::Vec3& normal) const override;
    int getMaterial(float x, float z) const override;
    // The material table's effect for the shot's material striking the surface's, played by the
    // game as the projectiles' end effects are (a dedicated server makes no effect object).
    void playEffect(const zarn::Pos3& at, int effect, int material) override;
    // The terrain first (reported when it has no line test, which then counts as clear), then the
    // world objects with the object manager's ray cast or its sphere chance test.
    bool collideLineWithWorld(const zarn::Pos3& from, const zarn::Pos3& to, const std::vector<IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override;
    // A random point of the bounding box of the object's geometry; the object's place and (0, 0, 0)
    // when it has no geometry. The eye is not read.
    void pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3 eye, IAIObject* object) override;
    // A soldier's body points follow its pose: four along the body, from the head down (lying,
    // from the head forward along the ground). The random pick takes index trunc(u * (count - 1)),
    // so the last point only for u = 1.
    bool pickSoldierRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                        unsigned int& index) override;
    bool getSoldierSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                 unsigned int index) override;

    // The units are the world's root objects with a unit plug-in that touch the sphere.
    float getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, Bot* bot) override;
    // The units of the bot's side among them, within 40, the bot's own equipment included.
    void getFriendlyUnits(std::vector<unsigned int>& handles, const zarn::Pos3& position, Bot* bot) override;
    static constexpr float kFriendlyRadius = 40.0f;
    // The figures of the side's commander.
    const float* getEnemyStrengths(Bot* bot) const override;
    const float* getEnemyTypes(Bot* bot) const override;
    void getNormal(float x, float z, zarn::Vec3& normal) const override;
    // The world's root objects in the frustum.
    void getObjectsWithinFrustum(std::vector<unsigned int>& result, const zarn::Frustum& frustum, int side, bool unit,
                                 IAIInformationGridPredicate* predicate) override;
    // The objects of the world grid within the cover search radius of the bot's vehicle (on the
    // ground plane) whose records are cover: of type ITCover with a cover plug-in, and either a
    // structure or of the bot's side or none and neither aircraft nor ship.
    void getCover(Bot* bot, std::vector<unsigned int>& handles) const override;

    // The grids of sides 0 (neutral) to the AI settings' number of sides, of units and of other
    // objects: each d x d cells over the world map from (0, 0), d the settings' grid dimension.
    // They are made once, with the environment. A side outside them is reported ("Invalid side
    // ID") and has no grid.
    IAIInformationGrid* getInformationGrid(int side, bool unit) override;
    const AIInformationGrid* getInformationGrid(int side, bool unit) const;
    size_t getGridCount(bool unit) const { return (unit ? mUnitGrids : mNoneUnitGrids).size(); }

    static constexpr unsigned int kSoldierSensePoints = 4;
    static constexpr float kHardwareRadius = 50.0f;

private:
    zarn::Mat4 mIdentity;  // the terrain's transformation
    mutable std::vector<zarn::world::IObject*> mObjects;
    std::vector<std::unique_ptr<AIInformationGrid>> mNoneUnitGrids;
    std::vector<std::unique_ptr<AIInformationGrid>> mUnitGrids;
};

}  // namespace vosk::qv::ai
