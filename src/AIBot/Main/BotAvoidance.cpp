// Where a bot's route starts. A soldier whose body overlaps a vehicle or another object beside it
// (the spawner that just let it go, say) cannot start a search inside that object: it is led out
// first, by a short chain of escape points, to a point from which the search can start.
#include <cmath>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotPathfinding.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kAvoidSource = "AIBot/BotMain";
// Room left between the bot's sphere and the obstacle's on the way out.
constexpr float kClearance = 1.0f;
// A plane direction shorter than this gives no heading.
constexpr float kDegenerateLength = 1e-5f;
// About 30 degrees: the nearest strategic position lies behind the obstacle.
constexpr float kBehindCosine = 0.86602f;
constexpr float kUnitTolerance = 1.1920929e-07f;
constexpr float kZeroLengthSqr = 1.4210855e-14f;

struct Plane {
    float x = 0.0f, z = 0.0f;
    Plane operator+(const Plane& o) const { return {x + o.x, z + o.z}; }
    Plane operator-(const Plane& o) const { return {x - o.x, z - o.z}; }
    Plane operator*(float s) const { return {x * s, z * s}; }
    float dot(const Plane& o) const { return x * o.x + z * o.z; }
    float length() const { return std::sqrt(dot(*this)); }
    zarn::Pos2 pos2() const { return zarn::Pos2(x, z); }
    zarn::Pos3 pos3() const { return zarn::Pos3(x, 0.0f, z); }
};

Plane flat(const zarn::Pos3& p) { return {p.x, p.z}; }
Plane flat(const zarn::Vec3& v) { return {v.x, v.z}; }

// A unit vector of the same heading; one of about unit length stays as it is, a null one null.
Plane normalised(const Plane& v) {
    const float lengthSqr = v.dot(v);
    if (std::fabs(lengthSqr - 1.0f) <= kUnitTolerance) return v;
    if (lengthSqr < kZeroLengthSqr) return {};
    return v * (1.0f / std::sqrt(lengthSqr));
}

// The bot's sphere centre moved along the unit direction until it is level with the point the
// clearance away from the obstacle's centre that way.
Plane levelWith(const Plane& c, const Plane& obstacle, const Plane& direction, float clearance) {
    const Plane target = obstacle + direction * clearance;
    return c + direction * direction.dot(target - c);
}
}  // namespace

bool BotMain::resolveAvoidStartingPoint(std::vector<zarn::Pos3>& startPoints) const {
    startPoints.clear();
    Information* info = equipmentInformation();
    if (info == nullptr) {
        reportAIAssertion(kAvoidSource, __LINE__, "botInfo", "");
        return false;
    }
    const zarn::Pos3 position = info->getPosition();
    startPoints.push_back(position);
    if (!info->isOfType(ITSoldier) || m_potentialObstacles.empty()) return true;

    auto* physical = static_cast<IPIPhysical*>(info->getPlugIn(IPTPhysical));
    if (physical == nullptr) {
        reportAIAssertion(kAvoidSource, __LINE__, "botPhysical", "");
        return false;
    }
    const zarn::Vec3 offset = pathfollowing::rotateOffset(physical->getSphereLocalOffset(), info->getTransformation());
    const zarn::Pos3 centre(position.x + offset.x, position.y + offset.y, position.z + offset.z);
    const float r = physical->getSmallestRadius();
    auto* mobile = static_cast<IPIMobile*>(info->getPlugIn(IPTMobile));
    if (mobile == nullptr) {
        reportAIAssertion(kAvoidSource, __LINE__, "botMobile", "");
        return false;
    }
    const IAIPathfinding* pathfinding = IAIPathfinding::instance;
    if (pathfinding == nullptr) {
        reportAIAssertion(kAvoidSource, __LINE__, "pathfinding", "Pathfinding is not instanciated");
        return false;
    }
    const int vehicle = mobile->getVehicleNumber();
    const Plane start = flat(position);
    const bool positionValid = pathfinding->isValidPosition(vehicle, start.pos2());

    // The nearest overlapping obstacle that is no soldier; the first of equal distances.
    const PotentialObstacle* chosen = nullptr;
    Information* chosenInfo = nullptr;
    float nearest = 0.0f;
    for (const auto& [handle, obstacle] : m_potentialObstacles) {
        Information* other = informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
        if (other == nullptr || other->isOfType(ITSoldier)) continue;
        const float dx = centre.x - obstacle->mCentre.x, dy = centre.y - obstacle->mCentre.y,
                    dz = centre.z - obstacle->mCentre.z;
        const float distanceSqr = dx * dx + dy * dy + dz * dz;
        const float reach = r + obstacle->mRadius;
        if (!(distanceSqr < reach * reach)) continue;
        if (chosen == nullptr || distanceSqr < nearest) {
            chosen = obstacle;
            chosenInfo = other;
            nearest = distanceSqr;
        }
    }
    if (chosen == nullptr) return true;

    const Plane c = flat(centre);
    const Plane o = flat(offset);
    const Plane obstacle = flat(chosen->mCentre);
    const float clearance = r + chosen->mRadius + kClearance;
    Plane forward = flat(chosenInfo->getFaceing());
    if (forward.length() < kDegenerateLength) return false;
    forward = normalised(forward);
    const bool naval = chosenInfo->isOfType(ITNaval);
    Plane direction = forward;
    if (!naval) {
        const zarn::Mat4& m = chosenInfo->getTransformation();
        direction = {m[0], m[2]};
        if (direction.length() < kDegenerateLength) return false;
        direction = normalised(direction);
        if (direction.dot(c - obstacle) < 0.0f) direction = direction * -1.0f;
    }
    Plane level = levelWith(c, obstacle, direction, clearance);
    Plane escape = level - o;

    bool reachable = false;
    if (positionValid && !naval) {
        reachable = pathfinding->trace(vehicle, start.pos2(), escape.pos2(), nullptr);
        if (!reachable) {
            // Blocked at the side: out over the obstacle's front instead.
            level = levelWith(c, obstacle, forward, clearance);
            escape = level - o;
            if (!pathfinding->trace(vehicle, start.pos2(), escape.pos2(), nullptr)) return false;
            reachable = true;
        }
    } else {
        reachable = pathfinding->isValidPosition(vehicle, escape.pos2());
    }
    startPoints.push_back(escape.pos3());
    if (reachable) return true;

    // A detour towards the strategic map.
    Plane goal = level;
    MapPos near;
    if (pathfinding->getNearStrategicPosition(vehicle, MapPos(int32_t(level.x), 0, int32_t(level.z)), near))
        goal = {float(near.getX()), float(near.getZ())};
    const Plane fromObstacle = obstacle - goal;
    if (fromObstacle.dot(fromObstacle) < clearance * clearance) return false;
    Plane a = obstacle - level;
    Plane b = goal - level;
    if (!(a.dot(b) < 0.0f)) {
        Plane side{a.z, -a.x};
        if (side.dot(b) < 0.0f) side = side * -1.0f;
        side = normalised(side);
        const Plane around = level + side * clearance - o;
        startPoints.push_back(around.pos3());
        if (pathfinding->isValidPosition(vehicle, around.pos2())) return true;
        a = normalised(a);
        b = normalised(b);
        if (a.dot(b) > kBehindCosine)
            startPoints.push_back((level + side * clearance + a * (2.0f * clearance) - o).pos3());
    }
    const zarn::Pos3& last = startPoints.back();
    zarn::Pos2 valid;
    if (!pathfinding->traceValidPoint(vehicle, zarn::Pos2(last.x, last.z), goal.pos2(), valid)) return false;
    startPoints.emplace_back(valid.x, 0.0f, valid.y);
    return true;
}

}  // namespace vosk::qv::ai
