/*
 * Answers the AI's questions about the world around a bot: which units, cover and enemies lie
 * near, who holds the control points, what the ground is like and how the strategic layer rates a
 * place. An area query builds a predicate on its stack, and askGrids puts it to the grid of side 0
 * and to that of the asking side, both filling the caller's one list. The constructor sizes the
 * grids once from the settings and the world map, so those must be set before an environment is
 * made. Terrain, control points and strategic objects are read through global pointers at each
 * call, and where a pointer is null a neutral answer takes its place. The IAIEnvironment methods
 * at the end use no grid of their own and go through the bot, its commander or the strategic
 * objects.
 */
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
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/IStrategicObjects.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIUtils/PlaneTools.h"
#include "WorldObjTemplQV/ControlPoint.h"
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

// Names the source in every assertion report made here, together with the line.
constexpr const char* kEnvironmentPath = "AIKnowledge/QVEnvironment";

// The height answered when there is no terrain.
constexpr float kNoHeight = 0.0f;

// The tests of the records in the grids, built on the stack of each query.
class InfoUnitPredicate final : public IAIInformationGridPredicate {
public:
    bool includeInformation(Information* info) const override { return info->isUnit(); }
};

// Leaves one record out by comparing addresses, so the record is told from others of the same
// kind, side or place.
class InfoCullSelfPredicate final : public IAIInformationGridPredicate {
public:
    explicit InfoCullSelfPredicate(const Information* self) : mSelf(self) {}
    bool includeInformation(Information* info) const override { return info != mSelf; }

private:
    const Information* mSelf;
};

// Passes a record that both tests pass. It borrows the two predicates without owning them, so they
// must outlive it; getHardware keeps all three as locals of one call. The second test is not run
// when the first fails.
class CompositeInfoPredicate final : public IAIInformationGridPredicate {
public:
    CompositeInfoPredicate(const IAIInformationGridPredicate* first, const IAIInformationGridPredicate* second)
        : mFirst(first), mSecond(second) {}
    bool includeInformation(Information* info) const override {
        return mFirst->includeInformation(info) && mSecond->includeInformation(info);
    }

private:
    const IAIInformationGridPredicate* mFirst;
    const IAIInformationGridPredicate* mSecond;
};

// The side is tested here although the query already names one, because askGrids also reads the
// grid of side 0. For side 1 a unit whose record says side 0 is therefore dropped.
class InfoSideUnitPredicate final : public IAIInformationGridPredicate {
public:
    explicit InfoSideUnitPredicate(int side) : mSide(side) {}
    bool includeInformation(Information* info) const override { return info->getSide() == mSide && info->isUnit(); }

private:
    int mSide;
};

// A unit of another side that somebody occupies, as the side sees it.
class InfoEnemyPredicate final : public IAIInformationGridPredicate {
public:
    explicit InfoEnemyPredicate(int side) : mSide(side) {}
    bool includeInformation(Information* info) const override {
        // The two tests on the record alone come first, so the AI object is fetched and occupancy
        // checked just for units of another side. A record of side 0 counts as another side here.
        if (!info->isUnit() || info->getSide() == mSide) return false;
        AIObject* object = info->getAIObject();
        // A record without an AI object has no handle to ask about and is left out.
        return object != nullptr && vehicleOccupied(object->getHandle(info), mSide);
    }

private:
    int mSide;
};

// Cover a side may use: structures of anyone, other cover of the side or of nobody that neither
// flies nor floats.
class InfoCoverPredicate final : public IAIInformationGridPredicate {
public:
    explicit InfoCoverPredicate(int side) : mSide(side) {}
    bool includeInformation(Information* info) const override {
        if (!info->isOfType(ITCover)) return false;
        // The type flag and the plug-in are separate, and a caller that takes a record for cover
        // will want the plug-in, so a record with the flag alone is refused with a warning.
        if (!info->hasPlugIn(IPTCover)) {
            zarn::streamWarning() << "Object has no cover plugin but is of type ITCover";
            return false;
        }
        // This must stay ahead of the side test: for a bot of side 1, a structure of side 2 passes
        // here, while a cover vehicle of side 2 fails below.
        if (info->isOfType(ITStructure)) return true;
        const int side = info->getSide();
        return (side == mSide || side == 0) && !info->isOfType(ITAir) && !info->isOfType(ITNaval);
    }

private:
    int mSide;
};

// The record of the bot's equipment; null when it does not resolve.
Information* ownRecord(const Bot* bot) { return bot != nullptr ? informationOf(bot->getCurrentEquipment()) : nullptr; }

// The terrain, reported when there is none.
zarn::geom::ITerrain* terrain() {
    // The report comes at every call made without terrain, and null is still returned, so each
    // caller tests the pointer and has its own fallback.
    if (zarn::geom::terrainBase == nullptr)
        reportAIAssertion(kEnvironmentPath, __LINE__, "zarn::geom::terrainBase != __null", "No terrain present!");
    return zarn::geom::terrainBase;
}

// The control point of the list at the index; reported (and null) outside the list or for an
// object that is no control point (then `object` still names it).
zarn::world::ControlPoint* controlPointAt(int index, zarn::world::IObject** object = nullptr) {
    // Stands in for the list when there is no object manager. Being empty, it puts every index
    // outside the list, so that case takes the same reported path as a bad index. It is static
    // because the reference below needs a lasting object to bind to.
    static std::vector<zarn::world::IObject*> none;
    std::vector<zarn::world::IObject*>& points =
        zarn::world::objectManager != nullptr ? zarn::world::objectManager->getControlPointVector() : none;
    // The negative test comes before the cast, since -1 as size_t would turn into a huge number.
    // With three points the valid indices are 0 to 2.
    if (index < 0 || static_cast<size_t>(index) >= points.size()) {
        reportAIAssertion(kEnvironmentPath, __LINE__, "controlPoint < controlPoints.size() && controlPoint >= 0",
                          ("Illegal control point: " + std::to_string(index)).c_str());
        return nullptr;
    }
    zarn::world::IObject* found = points[static_cast<size_t>(index)];
    // Set before the object's kind is checked, so the caller gets the object even when null is
    // returned. For an index outside the list it is left as the caller had it.
    if (object != nullptr) *object = found;
    zarn::world::ControlPoint* point = zarn::world::ControlPoint::of(found);
    if (point == nullptr)
        reportAIAssertion(kEnvironmentPath, __LINE__,
                          "iObj->getTemplate()->getClassID() == zarn::world::CID_ControlPointTemplate",
                          "Not a control point.");
    return point;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

namespace {

// The grids' cell count along each axis: below 1 is 1, and above 1024 (a million cells a grid) is
// 1024, each with a warning.
int gridDimension() {
    const int asked = IAISettings::instance != nullptr ? IAISettings::instance->getInformationGridDimension() : 32;
    const int d = std::clamp(asked, 1, 1024);
    if (d != asked) zarn::streamWarning() << "The information grid dimension " << asked << " is taken as " << d;
    return d;
}

// A world map size that is not a positive number is taken as 1, with a warning.
float gridExtent(float size, const char* axis) {
    // A NaN fails the comparison, and infinity passes it but fails isfinite, so both end in the
    // warning along with zero and negative sizes.
    if (size > 0.0f && std::isfinite(size)) return size;
    zarn::streamWarning() << "The world map size along " << axis << " (" << size
                          << ") is no positive number: the information grids take 1";
    return 1.0f;
}

// Makes an object without throwing when memory runs out: the failure is logged and null is
// returned, so users of the result must allow for null. An exception thrown by T's constructor
// itself would still get through.
template <class T, class... Args>
std::unique_ptr<T> allocate(Args&&... args) {
    std::unique_ptr<T> made(new (std::nothrow) T(std::forward<Args>(args)...));
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

}  // namespace

// Fills the grid lists in step, so that one side number indexes both. The dimension and the
// extents are worked out once and shared by all grids, which makes any warning about them appear
// once and not for each grid.
QVEnvironment::QVEnvironment() : mIdentity(allocate<zarn::Mat4>(zarn::Mat4::getIdentity())) {
    const int d = gridDimension();
    const zarn::Vec2 extent(gridExtent(zarn::WorldPref::mWorldMapSizeX, "x"),
                            gridExtent(zarn::WorldPref::mWorldMapSizeZ, "z"));
    // Runs up to and including the number of sides, because index 0 belongs to side 0, which is
    // nobody's. Two sides give three grids in each list, at 0, 1 and 2. A grid that could not be
    // allocated still takes its slot as null, which keeps the later indices right.
    for (int i = 0; i <= (IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : 2); ++i) {
        mNoneUnitGrids.push_back(allocate<AIInformationGrid>(i, d, d, zarn::Vec2(0.0f, 0.0f), extent));
        mUnitGrids.push_back(allocate<AIInformationGrid>(i, d, d, zarn::Vec2(0.0f, 0.0f), extent));
    }
    mAimer = allocate<Aimer>();
    // Room set aside ahead so that the lists need not grow for their first 256 entries.
    mObjects.reserve(256);
    mAIObjects.reserve(256);
}

// Defined here, where the types held by the unique pointers are complete, as their deletion
// requires.
QVEnvironment::~QVEnvironment() = default;

// ---- Grids and area queries ------------------------------------------------------------------

const IAIInformationGrid* QVEnvironment::getInformationGrid(int side, bool unit) const {
    const auto& grids = unit ? mUnitGrids : mNoneUnitGrids;
    // Valid sides run from 0 to the number of sides; any other is reported and gives null. Null
    // can also come from the last line, for a grid whose allocation failed.
    if (side < 0 || static_cast<size_t>(side) >= grids.size()) {
        reportAIAssertion(kEnvironmentPath, __LINE__,
                          unit ? "0 <= side && side < m_unitInformationGridVec.size()"
                               : "0 <= side && side < m_noneUnitInformationGridVec.size()",
                          ("Invalid side ID " + std::to_string(side)).c_str());
        return nullptr;
    }
    return grids[static_cast<size_t>(side)].get();
}

// Reuses the checks of the const overload. Casting the const away is allowed because the grids
// themselves were created as non-const objects; as_const is what picks the other overload and
// keeps this from calling itself.
IAIInformationGrid* QVEnvironment::getInformationGrid(int side, bool unit) {
    return const_cast<IAIInformationGrid*>(std::as_const(*this).getInformationGrid(side, unit));
}

// Runs the query on the grid of side 0 and then on that of the given side, so a result list holds
// the finds of grid 0 first. A null grid is passed over: with three grids, side 5 is reported and
// the query still gets the answer of grid 0.
template <class Query>
void QVEnvironment::askGrids(int side, bool unit, Query query) const {
    for (const int index : {0, side})
        if (const IAIInformationGrid* grid = getInformationGrid(index, unit)) query(*grid);
}

// Adds to the results without clearing them, which lets getCover gather two searches in one list;
// a caller that wants a fresh list clears it first.
void QVEnvironment::getObjectsWithinRadius(std::vector<unsigned int>& results, const zarn::Pos3& position, float radius,
                                           int side, bool unit, const IAIInformationGridPredicate* predicate) const {
    // The grid's parameter is not const, but callers pass predicates declared const, such as the
    // one in getFriendlyUnits, so nothing may be modified through this pointer.
    auto* test = const_cast<IAIInformationGridPredicate*>(predicate);
    // The height is dropped: the search is a circle on the ground plane, and an aircraft high
    // above the position counts as near.
    const zarn::Vec2 centre(position.x, position.z);
    askGrids(side, unit,
             [&](const IAIInformationGrid& grid) { grid.getInformationWithinCircle(centre, radius, results, test); });
}

void QVEnvironment::getObjectsWithinFrustum(std::vector<unsigned int>& result, const zarn::Frustum& frustum, int side,
                                            bool unit, IAIInformationGridPredicate* predicate) const {
    askGrids(side, unit,
             [&](const IAIInformationGrid& grid) { grid.getInformationWithinFrustum(frustum, result, predicate); });
}

void QVEnvironment::getObjectsWithinRectangle(std::vector<unsigned int>& result, const zarn::Vec2& low,
                                              const zarn::Vec2& high, int side, bool unit,
                                              IAIInformationGridPredicate* predicate) const {
    askGrids(side, unit,
             [&](const IAIInformationGrid& grid) { grid.getInformationWithinRectangle(low, high, result, predicate); });
}

void QVEnvironment::getFriendlyUnits(std::vector<unsigned int>& handles, const zarn::Pos3& position, Bot* bot) const {
    // Cleared before the check, so a bot whose equipment does not resolve gets an empty list and
    // not old handles. The bot's own record is not filtered out, unlike in getHardware.
    handles.clear();
    if (ownRecord(bot) == nullptr) return;
    const InfoSideUnitPredicate sideUnits(bot->getSide());
    getObjectsWithinRadius(handles, position, kFriendlyRadius, bot->getSide(), true, &sideUnits);
}

// The search radius belongs to the bot's equipment and is read from its mobile plug-in. Without a
// record or that plug-in the handles are left as they came.
void QVEnvironment::getCover(const Bot& bot, std::vector<unsigned int>& handles) const {
    Information* own = ownRecord(&bot);
    const auto* mobile = own != nullptr ? dynamic_cast<const IPIMobile*>(own->getPlugIn(IPTMobile)) : nullptr;
    if (mobile == nullptr) return;
    const float radius = mobile->getCoverSearchRadius();
    InfoCoverPredicate cover(bot.getSide());
    // Cover may be a unit, such as a vehicle, or something that is none, and the two kinds live in
    // separate grids, so both are searched with the same predicate and radius.
    getObjectsWithinRadius(handles, radius, bot, true, &cover);
    getObjectsWithinRadius(handles, radius, bot, false, &cover);
}

// Searches with the fixed radius, leaving out the bot's own equipment. The return value is the
// radius used; 0 means that no search was made, and the result list is then untouched.
float QVEnvironment::getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, Bot* bot) const {
    Information* own = ownRecord(bot);
    if (own == nullptr) return 0.0f;
    return getHardware(result, position, kHardwareRadius, bot->getSide(), own);
}

float QVEnvironment::getHardware(std::vector<unsigned int>& result, const zarn::Pos3& position, float radius, int side,
                                 Information* self) const {
    result.clear();
    // All three predicates are locals, and the composite points at the two above it, so they must
    // be declared in this order and stay alive until the query returns.
    const InfoUnitPredicate units;
    const InfoCullSelfPredicate notSelf(self);
    const CompositeInfoPredicate unitsButSelf(&units, &notSelf);
    // With a null self there is nothing to leave out and the plain unit test is enough. The cast
    // gives both branches of the choice the same base type, as the two predicates are otherwise
    // unrelated.
    getObjectsWithinRadius(result, position, radius, side, true,
                           self != nullptr ? static_cast<const IAIInformationGridPredicate*>(&unitsButSelf) : &units);
    // Writes a member from a const method, so this query does not leave the environment unchanged.
    mAIObjects.clear();
    return radius;
}

void QVEnvironment::getEnemyObjects(std::vector<unsigned int>& handles, Bot* bot, float range) const {
    if (bot == nullptr) return;
    // A negative range asks for the default: 600 when the bot's equipment is of type air, 75 for
    // other equipment or when its record does not resolve. A range of 0 is taken as given.
    if (range < 0.0f) {
        const Information* own = ownRecord(bot);
        range = own != nullptr && own->isOfType(ITAir) ? 600.0f : 75.0f;
    }
    InfoEnemyPredicate enemies(bot->getSide());
    // This overload centres the search on the bot's own record and adds nothing when there is
    // none.
    getObjectsWithinRadius(handles, range, *bot, true, &enemies);
}

void QVEnvironment::getKnownObjects(std::vector<unsigned int>& handles, const zarn::Pos3&, float) const {
    handles.clear();
    mAIObjects.clear();
    reportAIAssertion(kEnvironmentPath, __LINE__, "false", "Don't use this, doesn't work.");
}

// ---- Control points --------------------------------------------------------------------------

int QVEnvironment::getNumberOfControlPoints(int side) const {
    // No object manager counts as no points. Objects in the list that are no control points are
    // skipped silently here, whereas controlPointAt reports them.
    if (zarn::world::objectManager == nullptr) return 0;
    int owned = 0;
    for (zarn::world::IObject* object : zarn::world::objectManager->getControlPointVector())
        if (const zarn::world::ControlPoint* point = zarn::world::ControlPoint::of(object))
            owned += point->getTeam() == side ? 1 : 0;
    return owned;
}

void QVEnvironment::getControlPointInfo(int index, zarn::Vec3& position, float& radius) const {
    // Both outputs are set first, so a caller always reads defined values: the origin and radius 0
    // when the index is bad or the object is no control point.
    position = zarn::Vec3(0.0f, 0.0f, 0.0f);
    radius = 0.0f;
    zarn::world::IObject* object = nullptr;
    if (const zarn::world::ControlPoint* point = controlPointAt(index, &object)) {
        const zarn::Pos3 at = object->getAbsolutePosition();
        position = zarn::Vec3(at.x, at.y, at.z);
        radius = point->getRadius();
    }
}

int QVEnvironment::getOwnerOfControlPoint(int index) const {
    const zarn::world::ControlPoint* point = controlPointAt(index);
    // An index that cannot be resolved gives 0, the same answer as a point whose team is 0, so the
    // caller cannot tell the two apart by the result.
    return point != nullptr ? point->getTeam() : 0;
}

int QVEnvironment::findControlPoint(const zarn::Vec2& min, const zarn::Vec2& centre) const {
    if (zarn::world::objectManager == nullptr) return -1;
    const std::vector<zarn::world::IObject*>& points = zarn::world::objectManager->getControlPointVector();
    for (size_t i = 0; i < points.size(); ++i) {
        zarn::world::IObject* object = nullptr;
        controlPointAt(int(i), &object);
        const zarn::Pos3 at = object->getAbsolutePosition();
        // The world's x and z make up the flat point tested, so height plays no part. The first
        // match in list order wins: if points 1 and 2 both lie inside, the answer is 1.
        if (insideCentreBox(zarn::Vec2(at.x, at.z), min, centre)) return int(i);
    }
    return -1;
}

// ---- Terrain ---------------------------------------------------------------------------------

float QVEnvironment::getHeight(float x, float z) const {
    zarn::geom::ITerrain* ground = terrain();
    return ground != nullptr ? ground->getHeight(x, z) : kNoHeight;
}

float QVEnvironment::getAltitude(const zarn::Pos3& position) const {
    zarn::geom::ITerrain* ground = terrain();
    // Without terrain the base class's altitude is used in place of a fixed number, and
    // getWaterLevel falls back in the same way.
    return ground != nullptr ? ground->getAltitude(position) : IAIEnvironment::getAltitude(position);
}

int QVEnvironment::getMaterial(float x, float z) const {
    zarn::geom::ITerrain* ground = terrain();
    return ground != nullptr ? ground->getMaterial(x, z) : 0;
}

void QVEnvironment::getNormal(float x, float z, zarn::Vec3& normal) const {
    // Without terrain the ground is taken as level, so the normal points straight up and is still
    // of unit length for callers that compute with it. This agrees with the slope of 0 that
    // getSlope then gives.
    if (zarn::geom::ITerrain* ground = terrain())
        ground->getNormal(x, z, normal);
    else
        normal = zarn::Vec3(0.0f, 1.0f, 0.0f);
}

float QVEnvironment::getHeightAndNormal(float x, float z, zarn::Vec3& normal) const {
    // One call to the terrain yields both values; the fallback below must set the normal as well
    // as return a height.
    if (zarn::geom::ITerrain* ground = terrain()) return ground->getHeightAndNormal(x, z, normal);
    normal = zarn::Vec3(0.0f, 1.0f, 0.0f);
    return kNoHeight;
}

float QVEnvironment::getSlope(float x, float z) const {
    zarn::geom::ITerrain* ground = terrain();
    return ground != nullptr ? ground->getSlope(x, z) : 0.0f;
}

float QVEnvironment::getWaterLevel(float x, float z) const {
    zarn::geom::ITerrain* ground = terrain();
    return ground != nullptr ? ground->getWaterLevel(x, z) : IAIEnvironment::getWaterLevel(x, z);
}

// ---- What needs no world: the bot's own lists and the strategic objects -----------------------

void IAIEnvironment::getNearbyStrangeSounds(std::vector<unsigned int>& handles, const zarn::Pos3&, Bot* bot) const {
    // Cleared ahead of the null test, so no bot means no sounds. The position is ignored: the
    // answer is a copy of the list the bot keeps itself.
    handles.clear();
    if (bot == nullptr) return;
    const Bot::HandleList& sounds = bot->getNearbyStrangeSounds();
    handles.assign(sounds.begin(), sounds.end());
}

namespace {

// Null when there is no bot or no AI main object; the callers test the result before using it.
const ISAI* commanderOf(const Bot* bot) {
    return bot != nullptr && IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr;
}

// The strategic object's measure for the side, or `none` without the object.
float strategicReading(int strategicObject, int side, float none, IStrategicObjects::Measure measure) {
    // `none` is also passed on to getMeasure, so the caller's neutral value serves both when the
    // whole set of objects is absent and inside the lookup.
    const IStrategicObjects* objects = IStrategicObjects::instance;
    return objects != nullptr ? objects->getMeasure(strategicObject, side, measure, none) : none;
}

// The strategic object the commander of the bot's side has the bot at.
int strategicPosition(Bot* bot) {
    const ISAI* commander = commanderOf(bot);
    // Without a commander kNoCurrentPos is returned and goes on into the reading as if it were an
    // object's index.
    return commander != nullptr ? commander->getBotCurrentPos(int(bot->getBotId())) : ISAI::kNoCurrentPos;
}

}  // namespace

// Looked up by the bot's id with the commander of its side. When there is no commander, kNoEnemy
// is the answer, and getEnemyTypes uses the same one.
const float* IAIEnvironment::getEnemyStrengths(Bot* bot) const {
    const ISAI* commander = commanderOf(bot);
    return commander != nullptr ? commander->getEnemyStrengths(int(bot->getBotId())) : kNoEnemy;
}

const float* IAIEnvironment::getEnemyTypes(Bot* bot) const {
    const ISAI* commander = commanderOf(bot);
    return commander != nullptr ? commander->getEnemyTypes(int(bot->getBotId())) : kNoEnemy;
}

void IAIEnvironment::getObjectsWithinRadius(std::vector<unsigned int>& results, float radius, const Bot& bot, bool unit,
                                            IAIInformationGridPredicate* predicate) const {
    // The centre is the position in the equipment's record. If the equipment does not resolve, no
    // search is made and the results stay as they were.
    if (Information* own = ownRecord(&bot))
        getObjectsWithinRadius(results, own->getPosition(), radius, bot.getSide(), unit, predicate);
}

float IAIEnvironment::getTemperature(int o, int side) const {
    return strategicReading(o, side, 0.0f, IStrategicObjects::Measure::Temperature);
}
float IAIEnvironment::getSecurity(int o, int side) const {
    // Security is the one measure whose neutral value is 1; the others fall back to 0. The
    // overload for a bot must keep the same value for a null bot.
    return strategicReading(o, side, 1.0f, IStrategicObjects::Measure::Security);
}
float IAIEnvironment::getControl(int o, int side) const {
    return strategicReading(o, side, 0.0f, IStrategicObjects::Measure::Control);
}
float IAIEnvironment::getFriendlyBattleStr(int o, int side) const {
    return strategicReading(o, side, 0.0f, IStrategicObjects::Measure::FriendlyForce);
}
float IAIEnvironment::getHostileBattleStr(int o, int side) const {
    return strategicReading(o, side, 0.0f, IStrategicObjects::Measure::HostileForce);
}
// The overloads for a bot work in two steps: the commander says which strategic object the bot is
// at, then the overload above reads the measure there for the bot's side. A null bot must be
// caught here, as its side is needed.
float IAIEnvironment::getTemperature(Bot* bot) const {
    return bot != nullptr ? getTemperature(strategicPosition(bot), bot->getSide()) : 0.0f;
}
float IAIEnvironment::getSecurity(Bot* bot) const {
    return bot != nullptr ? getSecurity(strategicPosition(bot), bot->getSide()) : 1.0f;
}
float IAIEnvironment::getControl(Bot* bot) const {
    return bot != nullptr ? getControl(strategicPosition(bot), bot->getSide()) : 0.0f;
}
float IAIEnvironment::getFriendlyBattleStr(Bot* bot) const {
    return bot != nullptr ? getFriendlyBattleStr(strategicPosition(bot), bot->getSide()) : 0.0f;
}
float IAIEnvironment::getHostileBattleStr(Bot* bot) const {
    return bot != nullptr ? getHostileBattleStr(strategicPosition(bot), bot->getSide()) : 0.0f;
}

void IAIEnvironment::playEffect(zarn::Pos3 position, int effect, int material) const {
    // The effect is put in the main object's queue and not played here; without a main object the
    // request is dropped.
    if (IAIMain::instance != nullptr) IAIMain::instance->queueSoundEffect(position, effect, material);
}

}  // namespace vosk::qv::ai
