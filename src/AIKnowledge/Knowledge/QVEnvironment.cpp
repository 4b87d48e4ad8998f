#include "AIKnowledge/Knowledge/QVEnvironment.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "AI/IAIMain.h"
#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIStrategic/SAI.h"
#include "Engine/Core/Debug.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kEnvironmentPath = "AIKnowledge/QVEnvironment";

// Cover one sees through: its template's transparency above 0.1.
bool seeThrough(const AIObject* object) {
    const AIObjectPlugIn* cover = object != nullptr ? object->getPlugIn(AOKCover) : nullptr;
    const auto* coverTemplate = cover != nullptr ? dynamic_cast<const AITemplateCover*>(cover->getTemplate()) : nullptr;
    return coverTemplate != nullptr && static_cast<double>(coverTemplate->transparency) > 0.1;
}

bool listed(const std::vector<IAIObject*>& ignore, const IAIObject* object) {
    for (const IAIObject* entry : ignore)
        if (entry == object) return true;
    return false;
}

// The ray cast's stop test: true leaves the object and its parts out of the cast. Objects
// without AI always block.
class RayCastStopPredicate final : public zarn::world::ObjectPredicator {
public:
    RayCastStopPredicate(const std::vector<IAIObject*>& ignore, bool ignoreTransparent)
        : mIgnore(ignore), mIgnoreTransparent(ignoreTransparent) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        if (ai == nullptr) return false;
        if (mIgnoreTransparent && seeThrough(dynamic_cast<AIObject*>(ai))) return true;
        return listed(mIgnore, ai);
    }
    uint32_t getFlags() override { return 0; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    const std::vector<IAIObject*>& mIgnore;
    bool mIgnoreTransparent;
};

// The sphere test's root objects: an object is left out when it is the primary of a listed AI
// object (so listing a seat leaves its vehicle out), or see-through cover.
class SphereExcludeFilter final : public zarn::world::ObjectPredicator {
public:
    SphereExcludeFilter(const std::vector<IAIObject*>& ignore, bool ignoreTransparent)
        : mIgnore(ignore), mIgnoreTransparent(ignoreTransparent) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        if (ai == nullptr) return true;
        if (mIgnoreTransparent && seeThrough(dynamic_cast<AIObject*>(ai))) return false;
        for (IAIObject* entry : mIgnore) {
            auto* known = dynamic_cast<AIObject*>(entry);
            if (known != nullptr && known->getPrimaryObject() == ai) return false;
        }
        return true;
    }
    uint32_t getFlags() override { return zarn::world::OFIsRootParent; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    const std::vector<IAIObject*>& mIgnore;
    bool mIgnoreTransparent;
};

// The frustum query's root objects with AI that the caller's predicate accepts.
class AIPredWrapper final : public zarn::world::ObjectPredicator {
public:
    explicit AIPredWrapper(AIObjectPredicate* wrapped) : mWrapped(wrapped) {}
    bool predicate(zarn::world::IObject* object) override {
        IAIObject* ai = object->getAIObject();
        if (ai == nullptr) return false;
        return mWrapped == nullptr || mWrapped->predicate(ai);
    }
    uint32_t getFlags() override { return zarn::world::OFIsRootParent; }
    bool performCulling(zarn::world::IObject*) override { return true; }

private:
    AIObjectPredicate* mWrapped;
};

// A soldier's body points by pose (standing, crouching, lying), relative to its origin at the
// middle of the standing body.
const zarn::Vec3 kSoldierPoints[3][QVEnvironment::kSoldierSensePoints] = {
    {{0.0f, 0.7f, 0.0f}, {0.0f, 0.35f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -0.45f, 0.0f}},
    {{0.0f, 0.15f, 0.1f}, {0.0f, -0.1f, 0.0f}, {0.0f, -0.4f, 0.0f}, {0.0f, -0.65f, 0.1f}},
    {{0.0f, -0.6f, 0.7f}, {0.0f, -0.65f, 0.2f}, {0.0f, -0.7f, -0.3f}, {0.0f, -0.75f, -0.8f}},
};

// The body points of a soldier's pose, or null for anything that is not a soldier.
const zarn::Vec3* soldierPoints(IAIObject* soldier, zarn::world::IObject*& world) {
    auto* known = dynamic_cast<AIObject*>(soldier);
    world = known != nullptr ? known->getObject() : nullptr;
    if (world == nullptr || !known->isOfType(ITSoldier)) return nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world->getTemplate();
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return nullptr;
    const int pose = known->getSoldierPose();
    return pose >= 1 && pose <= 3 ? kSoldierPoints[pose - 1] : nullptr;
}

}  // namespace

namespace {

// The grids' cell count along each axis: below 1 is 1, and above 1024 (a million cells a grid) is
// 1024, each with a warning.
int gridDimension() {
    const int asked = IAISettings::instance != nullptr ? IAISettings::instance->getInformationGridDimension() : 32;
    const int d = std::clamp(asked, 1, 1024);
    if (d != asked)
        zarn::streamWarning() << "The information grid dimension " << asked << " is taken as " << d;
    return d;
}

// A world map size that is not a positive number is taken as 1, with a warning.
float gridExtent(float size, const char* axis) {
    if (size > 0.0f && std::isfinite(size)) return size;
    zarn::streamWarning() << "The world map size along " << axis << " (" << size
                          << ") is no positive number: the information grids take 1";
    return 1.0f;
}

}  // namespace

QVEnvironment::QVEnvironment() : mIdentity(zarn::Mat4::getIdentity()) {
    mObjects.reserve(256);
    const int d = gridDimension();
    const zarn::Vec2 extent(gridExtent(zarn::WorldPref::mWorldMapSizeX, "x"),
                            gridExtent(zarn::WorldPref::mWorldMapSizeZ, "z"));
    for (int i = 0; i <= (IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : 2); ++i) {
        for (auto* grids : {&mNoneUnitGrids, &mUnitGrids}) {
            auto* grid = new (std::nothrow) AIInformationGrid(i, d, d, zarn::Vec2(0.0f, 0.0f), extent);
            if (grid == nullptr) zarn::streamError() << "AI::Allocation failed";
            grids->emplace_back(grid);
        }
    }
}

const AIInformationGrid* QVEnvironment::getInformationGrid(int side, bool unit) const {
    const auto& grids = unit ? mUnitGrids : mNoneUnitGrids;
    if (side < 0 || static_cast<size_t>(side) >= grids.size()) {
        reportAIAssertion(kEnvironmentPath, __LINE__,
                          unit ? "0 <= side && side < m_unitInformationGridVec.size()"
                               : "0 <= side && side < m_noneUnitInformationGridVec.size()",
                          ("Invalid side ID " + std::to_string(side)).c_str());
        return nullptr;
    }
    return grids[static_cast<size_t>(side)].get();
}

IAIInformationGrid* QVEnvironment::getInformationGrid(int side, bool unit) {
    return const_cast<AIInformationGrid*>(std::as_const(*this).getInformationGrid(side, unit));
}

void QVEnvironment::getWorldFrustumObjects(std::vector<IAIObject*>& out, const zarn::Frustum& frustum,
                                           AIObjectPredicate* predicate) const {
    mObjects.clear();
    if (zarn::world::objectManager == nullptr) return;
    AIPredWrapper wrapper(predicate);
    zarn::world::objectManager->getObjectsFromGrid(frustum, mObjects, &wrapper, true, 0.0f);
    out.reserve(out.size() + mObjects.size());
    for (zarn::world::IObject* object : mObjects)
        if (IAIObject* ai = object->getAIObject()) out.push_back(ai);
}

namespace {

// The records, as the side knows them, of the root objects found, for units or other objects,
// that the predicate accepts, each once; `inside` may drop one by its record.
template <class Inside>
void recordsOf(const std::vector<zarn::world::IObject*>& found, std::vector<unsigned int>& result, int side, bool unit,
               const IAIInformationGridPredicate* predicate, Inside inside) {
    if (informationManager == nullptr) return;
    for (zarn::world::IObject* world : found) {
        auto* object = dynamic_cast<AIObject*>(world->getAIObject());
        if (object == nullptr || !object->isPrimary() || (object->getPlugIn(AOKUnit) != nullptr) != unit) continue;
        const unsigned int handle = object->getInformation(side);
        Information* record = informationManager->getInformation(handle);
        if (record == nullptr || !inside(record)) continue;
        if (predicate != nullptr && !predicate->includeInformation(record)) continue;
        if (std::find(result.begin(), result.end(), handle) == result.end()) result.push_back(handle);
    }
}

}  // namespace

float QVEnvironment::getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, Bot* bot) {
    result.clear();
    Information* self = bot != nullptr && informationManager != nullptr
                            ? informationManager->getInformation(bot->getCurrentEquipment())
                            : nullptr;
    if (self == nullptr) return 0.0f;
    mObjects.clear();
    if (zarn::world::objectManager != nullptr) {
        AIPredWrapper roots(nullptr);
        zarn::world::objectManager->getObjectsFromGrid(position, kHardwareRadius, mObjects, &roots);
    }
    const float r2 = kHardwareRadius * kHardwareRadius;
    recordsOf(mObjects, result, bot->getSide(), true, nullptr, [&](Information* record) {
        if (record == self) return false;
        const zarn::Pos3& at = record->getPosition();
        const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
        return dx * dx + dy * dy + dz * dz <= r2;
    });
    mObjects.clear();
    return kHardwareRadius;
}

void QVEnvironment::getFriendlyUnits(std::vector<unsigned int>& handles, const zarn::Pos3& position, Bot* bot) {
    if (bot == nullptr) return;
    mObjects.clear();
    if (zarn::world::objectManager != nullptr) {
        AIPredWrapper roots(nullptr);
        zarn::world::objectManager->getObjectsFromGrid(position, kFriendlyRadius, mObjects, &roots);
    }
    const float r2 = kFriendlyRadius * kFriendlyRadius;
    const int side = bot->getSide();
    recordsOf(mObjects, handles, side, true, nullptr, [&](Information* record) {
        const zarn::Pos3& at = record->getPosition();
        const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
        return record->getSide() == side && dx * dx + dy * dy + dz * dz <= r2;
    });
    mObjects.clear();
}

const float* QVEnvironment::getEnemyStrengths(Bot* bot) const {
    const SAI* commander = bot != nullptr && IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr;
    return commander != nullptr ? commander->getEnemyStrengths(int(bot->getBotId())) : kNoEnemy;
}

const float* QVEnvironment::getEnemyTypes(Bot* bot) const {
    const SAI* commander = bot != nullptr && IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr;
    return commander != nullptr ? commander->getEnemyTypes(int(bot->getBotId())) : kNoEnemy;
}

void QVEnvironment::getNormal(float x, float z, zarn::Vec3& normal) const {
    if (zarn::geom::terrainBase != nullptr)
        zarn::geom::terrainBase->getNormal(x, z, normal);
    else
        IAIEnvironment::getNormal(x, z, normal);
}

void QVEnvironment::getObjectsWithinFrustum(std::vector<unsigned int>& result, const zarn::Frustum& frustum, int side,
                                            bool unit, IAIInformationGridPredicate* predicate) {
    mObjects.clear();
    if (zarn::world::objectManager != nullptr) {
        AIPredWrapper roots(nullptr);
        zarn::world::objectManager->getObjectsFromGrid(frustum, mObjects, &roots, true, 0.0f);
    }
    recordsOf(mObjects, result, side, unit, predicate, [](Information*) { return true; });
    mObjects.clear();
}

float QVEnvironment::getHeight(float x, float z) const {
    return zarn::geom::terrainBase != nullptr ? zarn::geom::terrainBase->getHeight(x, z) : IAIEnvironment::getHeight(x, z);
}

int QVEnvironment::getMaterial(float x, float z) const {
    return zarn::geom::terrainBase != nullptr ? zarn::geom::terrainBase->getMaterial(x, z) : IAIEnvironment::getMaterial(x, z);
}

void QVEnvironment::playEffect(const zarn::Pos3& at, int effect, int material) {
    if (effect < 0 || material < 0 || zarn::world::materialManager == nullptr || qv::game == nullptr) return;
    const zarn::world::IObjectTemplate* shown =
        zarn::world::materialManager->getEffectTemplate(uint32_t(effect), uint32_t(material), 1.0f);
    if (shown != nullptr) qv::game->playEffect(at, shown, zarn::Vec3(0.0f, 1.0f, 0.0f));
}

float QVEnvironment::getAltitude(const zarn::Pos3& position) const {
    return zarn::geom::terrainBase != nullptr ? zarn::geom::terrainBase->getAltitude(position)
                                              : IAIEnvironment::getAltitude(position);
}

float QVEnvironment::getWaterLevel(float x, float z) const {
    return zarn::geom::terrainBase != nullptr ? zarn::geom::terrainBase->getWaterLevel(x, z)
                                              : IAIEnvironment::getWaterLevel(x, z);
}

float QVEnvironment::getHeightAndNormal(float x, float z, zarn::Vec3& normal) const {
    return zarn::geom::terrainBase != nullptr ? zarn::geom::terrainBase->getHeightAndNormal(x, z, normal)
                                              : IAIEnvironment::getHeightAndNormal(x, z, normal);
}

bool QVEnvironment::collideLineWithWorld(const zarn::Pos3& from, const zarn::Pos3& to,
                                         const std::vector<IAIObject*>& ignore, bool useSpheres, float radius,
                                         bool ignoreTransparent) {
    const zarn::Vec3 start(from.x, from.y, from.z);
    const zarn::Vec3 direction(to.x - from.x, to.y - from.y, to.z - from.z);
    auto* terrain = zarn::geom::terrainBase != nullptr ? static_cast<zarn::geom::IVectorCollider*>(
                                                              zarn::geom::terrainBase->queryInterface(
                                                                  zarn::geom::IID_IVectorCollider))
                                                        : nullptr;
    if (terrain == nullptr) {
        reportAIAssertion(kEnvironmentPath, __LINE__, "terrainCollider", "Terrain doesn't implement IVectorCollider");
    } else {
        zarn::Vec3 normal, point;
        float movement = 0.0f, distance = 0.0f, travel = 0.0f;
        if (terrain->getDistanceToGeometry(false, mIdentity, start, direction, normal, point, movement, distance,
                                           travel, nullptr))
            return true;
    }
    zarn::world::IObjectManager* objects = zarn::world::objectManager;
    if (objects == nullptr) return false;
    if (useSpheres) {
        SphereExcludeFilter filter(ignore, ignoreTransparent);
        zarn::world::IObject* hit = nullptr;
        zarn::Vec3 position, normal;
        int index = 0;
        return objects->intersectLineWithSpheres(hit, position, normal, index, from, direction, &filter, nullptr,
                                                 radius);
    }
    RayCastStopPredicate stop(ignore, ignoreTransparent);
    unsigned int collisionLod = 1;
    return objects->raycast(from, direction, nullptr, &stop, &collisionLod);
}

void QVEnvironment::pickRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, zarn::Pos3 eye, IAIObject* object) {
    zarn::world::IObject* o = object != nullptr ? object->getObject() : nullptr;
    zarn::geom::IGeometry* geometry = o != nullptr ? zarn::world::getGeometry(o, nullptr) : nullptr;
    if (geometry == nullptr) {
        IAIEnvironment::pickRandomSensePosition(world, local, eye, object);
        return;
    }
    const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
    const float u = zarn::Rand.getUniform(), v = zarn::Rand.getUniform(), w = zarn::Rand.getUniform();
    local = zarn::Vec3(box.min.x + (box.max.x - box.min.x) * u, box.min.y + (box.max.y - box.min.y) * v,
                       box.min.z + (box.max.z - box.min.z) * w);
    const zarn::Vec3 p = zarn::transformPosition(local, o->getAbsoluteTransformation());
    world = zarn::Pos3(p.x, p.y, p.z);
}

bool QVEnvironment::pickSoldierRandomSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                                   unsigned int& index) {
    zarn::world::IObject* o = nullptr;
    if (soldierPoints(soldier, o) == nullptr) return false;
    const unsigned int picked = static_cast<unsigned int>(zarn::Rand.getUniform() * (kSoldierSensePoints - 1));
    if (!getSoldierSensePosition(world, local, soldier, picked)) return false;
    index = picked;
    return true;
}

bool QVEnvironment::getSoldierSensePosition(zarn::Pos3& world, zarn::Vec3& local, IAIObject* soldier,
                                            unsigned int index) {
    zarn::world::IObject* o = nullptr;
    const zarn::Vec3* points = soldierPoints(soldier, o);
    if (points == nullptr || index >= kSoldierSensePoints) return false;
    local = points[index];
    const zarn::Vec3 p = zarn::transformPosition(local, o->getAbsoluteTransformation());
    world = zarn::Pos3(p.x, p.y, p.z);
    return true;
}

void QVEnvironment::getCover(Bot* bot, std::vector<unsigned int>& handles) const {
    if (bot == nullptr || informationManager == nullptr || zarn::world::objectManager == nullptr) return;
    Information* own = informationManager->getInformation(bot->getCurrentEquipment());
    const auto* mobile = own != nullptr ? static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile)) : nullptr;
    if (mobile == nullptr) return;
    const float radius = mobile->getCoverSearchRadius();
    if (!(radius > 0.0f)) return;
    const zarn::Pos3 centre = own->getPosition();
    const int side = bot->getSide();
    mObjects.clear();
    AIPredWrapper roots(nullptr);
    zarn::world::objectManager->getObjectsFromGrid(centre, radius, mObjects, &roots);
    for (zarn::world::IObject* object : mObjects) {
        auto* ai = dynamic_cast<AIObject*>(object->getAIObject());
        if (ai == nullptr || !ai->isPrimary()) continue;
        const unsigned int handle = ai->getInformation(side);
        Information* record = informationManager->getInformation(handle);
        if (record == nullptr || record == own || !record->isOfType(ITCover)) continue;
        if (record->getPlugIn(IPTCover) == nullptr) {
            zarn::streamWarning() << "Object has no cover plugin but is of type ITCover";
            continue;
        }
        const int coverSide = record->getSide();
        if (!record->isOfType(ITStructure) &&
            ((coverSide != side && coverSide != 0) || record->isOfType(ITAir) || record->isOfType(ITNaval)))
            continue;
        const zarn::Pos3& at = record->getPosition();
        const float dx = at.x - centre.x, dz = at.z - centre.z;
        if (dx * dx + dz * dz > radius * radius) continue;
        bool known = false;
        for (const unsigned int h : handles) known = known || h == handle;
        if (!known) handles.push_back(handle);
    }
}

}  // namespace vosk::qv::ai
