// A bot's vision. Each call of sense moves the bot's sweep on as far as its time budget allows:
// it gathers the objects of other sides in one distance band of the view cone, sorts them nearest
// first and tests each with one to ten lines of sight; what a line reaches is a sighting for every
// bot of the sensing bot's vehicle. At the start of every sweep the bot also notes how long it has
// not looked along each of eight horizontal sectors.
#include "AIBot/Main/BotSensing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotVisionMemory.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Frustum.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kSensingPath = "AIBot/BotMain";
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kCoarseSphereFactor = 0.8f;
constexpr unsigned int kNoSensePoint = 0xFFFFFFFFu;
constexpr uint32_t kUnitFlag = 1u << AOKUnit;

// The unit directions of the sector edges on the ground (x east, z north).
const zarn::Pos2 kNorth(0.0f, 1.0f);
const zarn::Pos2 kEast(1.0f, 0.0f);
const zarn::Pos2 kNorthEast(0.70710677f, 0.70710677f);
const zarn::Pos2 kSouthEast(0.70710677f, -0.70710677f);

double sensingClock() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }
float sensingGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

Information* sensedInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

zarn::Pos3 placeOf(const AIObject* object) {
    const zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

float distanceSqr(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

const AIObjectUnit* unitOf(const AIObject* object) {
    return object != nullptr ? cachedCast<const AIObjectUnit>(object->getPlugIn(AOKUnit)) : nullptr;
}

// The candidates of a sweep: objects of other sides (and neutral units) nearer than the view
// distance to the bot's equipment.
class SideFilter final : public AIObjectPredicate {
public:
    SideFilter(int side, const zarn::Pos3& from, float viewDistanceSqr)
        : mSide(side), mFrom(from), mViewDistanceSqr(viewDistanceSqr) {}
    bool predicate(IAIObject* candidate) override {
        auto* object = dynamic_cast<AIObject*>(candidate);
        if (object == nullptr) return false;
        if (!object->isPrimary())
            reportAIAssertion(kSensingPath, __LINE__, "static_cast<AIObject*>(obj)->isPrimary()", "");
        const int side = object->getSide();
        const bool other = side != 0 ? side != mSide : (object->getFlags() & kUnitFlag) != 0;
        return other && distanceSqr(placeOf(object), mFrom) < mViewDistanceSqr;
    }

private:
    int mSide;
    zarn::Pos3 mFrom;
    float mViewDistanceSqr;
};

struct InfoDistPred {
    bool operator()(const std::pair<float, unsigned int>& a, const std::pair<float, unsigned int>& b) const {
        return a.first < b.first;
    }
};

// The number of lines of sight to an object of radius r at distance d: more for a near or large
// one, 1 to 10.
int traceCount(float r, float d) {
    if (d == 0.0f) return 10;
    const float quotient = r * 30.0f / d;
    if (!(quotient < 10.0f)) return 10;
    return std::max(1, static_cast<int>(quotient));
}

}  // namespace

namespace sensing {

bool computeQuadrants(int& axisSector, int& diagonalSector, float& axisWeight, float& diagonalWeight,
                      const zarn::Vec3& direction) {
    float x = direction.x, z = direction.z;
    const float l = x * x + z * z;
    if (std::fabs(l - 1.0f) >= 1.1920929e-7f) {
        if (std::fabs(l) < 1.4210855e-14f) return false;
        const float inverse = 1.0f / std::sqrt(l);
        x *= inverse;
        z *= inverse;
    }
    const float a = kNorthEast.x * x + kNorthEast.y * z;
    const float b = kSouthEast.x * x + kSouthEast.y * z;
    if (a >= 0.0f) {
        axisSector = b < 0.0f ? 0 : 1;
        axisWeight = b < 0.0f ? -b : a;
    } else {
        axisSector = b >= 0.0f ? 2 : 3;
        axisWeight = b >= 0.0f ? b : -a;
    }
    const float c = kNorth.x * x + kNorth.y * z;
    const float e = kEast.x * x + kEast.y * z;
    if (c >= 0.0f) {
        diagonalSector = e >= 0.0f ? 4 : 7;
        diagonalWeight = e >= 0.0f ? c : -e;
    } else {
        diagonalSector = e >= 0.0f ? 5 : 6;
        diagonalWeight = e >= 0.0f ? e : -c;
    }
    return true;
}

void soldierHack_getSoldierCentre(zarn::Pos3& world, zarn::Vec3& local, AIObject* soldier) {
    switch (soldier != nullptr ? soldier->getSoldierPose() : SPNone) {
        case SPLying: local = zarn::Vec3(0.0f, -0.7f, 0.0f); break;
        case SPStanding:
        case SPCrouching: local = zarn::Vec3(0.0f, 0.0f, 0.0f); break;
        default: zarn::streamError() << "Unknown pose"; break;
    }
    const zarn::Pos3 at = placeOf(soldier);
    world = zarn::Pos3(at.x + local.x, at.y + local.y, at.z + local.z);
}

}  // namespace sensing

// ---- the sensing sectors ----

float BotMain::getSensingQuadInertia(unsigned int quadId) const {
    if (!(quadId < sensing::kQuadrants)) {
        reportAIAssertion(kSensingPath, __LINE__, "quadId < 8", "");
        return 0.0f;
    }
    return m_quadrantInertia[quadId];
}

void BotMain::resetSensingQuadInertia(unsigned int quadId) {
    if (!(quadId < sensing::kQuadrants)) {
        reportAIAssertion(kSensingPath, __LINE__, "quadId < 8", "");
        return;
    }
    m_quadrantInertia[quadId] = 0.0f;
}

void BotMain::updateSensingQuads() {
    const float half = sensing::kSensingAngles[m_obstructedView][m_distanceBand].fieldOfView * 0.5f;
    const float now = sensingGameTime();
    for (float& inertia : m_quadrantInertia) inertia += now - m_quadrantUpdateTime;
    m_quadrantUpdateTime = now;

    const zarn::Mat4& camera = m_player != nullptr ? m_player->getCameraTransformation() : zarn::Mat4::getIdentity();
    int sectors[2] = {0, 4};
    float weights[2] = {0.0f, 0.0f};
    if (!sensing::computeQuadrants(sectors[0], sectors[1], weights[0], weights[1],
                                   zarn::Vec3(camera[8], camera[9], camera[10])))
        return;
    // Each sector is cut by the share the cone covers of it; what the cone reaches beyond one of
    // its edges cuts the neighbour there (the neighbours wrap within each set of four).
    for (int set = 0; set < 2; ++set) {
        const int sector = sectors[set];
        const int first = set * 4;
        const int before = first + (sector - first + 3) % 4;
        const int after = first + (sector - first + 1) % 4;
        const float a = std::acos(std::clamp(weights[set], 0.0f, 1.0f));
        const float spillBefore = half - a;
        const float spillAfter = half - (kQuarterTurn - a);
        float covered = kQuarterTurn;
        if (spillBefore > 0.0f)
            m_quadrantInertia[before] *= 1.0f - spillBefore / kQuarterTurn;
        else
            covered += spillBefore;
        if (spillAfter > 0.0f)
            m_quadrantInertia[after] *= 1.0f - spillAfter / kQuarterTurn;
        else
            covered += spillAfter;
        m_quadrantInertia[sector] *= 1.0f - covered / kQuarterTurn;
    }
}

// ---- the sweep ----

void BotMain::sense(const double& budget) {
    const double start = sensingClock();
    auto elapsed = [start] { return sensingClock() - start; };

    // A bot without equipment (a dead one) sees nothing.
    Information* equipment = equipmentInformation();
    if (equipment == nullptr) {
        const std::string text = std::string("Bot has no equipment.. Is dead?") + (isDead() ? "1" : "0");
        reportAIAssertion(kSensingPath, __LINE__, "equipment", text.c_str());
        return;
    }
    if (m_visionFrustum == nullptr || m_bandFrustum == nullptr) return;

    // The eyes: the camera's third row looks forward, its fourth row is the eye.
    const zarn::Mat4 camera = m_player != nullptr ? m_player->getCameraTransformation() : zarn::Mat4::getIdentity();
    const zarn::Vec3 forward(camera[8], camera[9], camera[10]);
    const zarn::Pos3 eye(camera[12], camera[13], camera[14]);
    m_obstructedView = equipment->isOfType(ITObstructedView) ? 1 : 0;

    // A completed sweep moves on to the next band; a bot that has turned far since starts again
    // with the near band.
    if (m_sweepState == 3) {
        m_sweepState = 0;
        m_distanceBand = (m_distanceBand + 1) % 3;
        const zarn::Mat4& last = m_bandFrustum->mMatrix;
        const float turn = last[8] * forward.x + last[9] * forward.y + last[10] * forward.z;
        if (turn <= sensing::kSensingAngles[m_obstructedView][m_distanceBand].turnThreshold) m_distanceBand = 0;
    }

    // The whole view cone, against which every candidate is tested.
    const float viewDistance = m_player != nullptr ? m_player->getViewDistance() : 0.0f;
    m_visionFrustum->setupFrustum(sensing::kSensingAngles[m_obstructedView][0].fieldOfView, 1.0f,
                                  sensing::kNearestDistance, viewDistance);
    m_visionFrustum->transform(camera);

    IAIEnvironment* environment = IAIEnvironment::instance;
    const zarn::Pos3 from = equipment->getPosition();
    if (m_sweepState == 0) {
        checkpointPassed("SSns0");
        const int band = m_distanceBand;
        const float nearDistance = band == 0 ? sensing::kNearestDistance : sensing::kBandNear[band] * viewDistance;
        m_bandFrustum->setupFrustum(sensing::kSensingAngles[m_obstructedView][band].fieldOfView, 1.0f, nearDistance,
                                    sensing::kBandFar[band] * viewDistance);
        m_bandFrustum->transform(camera);
        updateSensingQuads();
        m_frustumObjects.clear();
        SideFilter filter(m_side, from, viewDistance * viewDistance);
        if (environment != nullptr) environment->getWorldFrustumObjects(m_frustumObjects, *m_bandFrustum, &filter);
        m_sensingCandidates.clear();
        for (IAIObject* found : m_frustumObjects)
            if (auto* object = dynamic_cast<AIObject*>(found)) collectCandidates(object, from);
        m_nextCandidate = 0;
        m_sweepState = 1;
        if (elapsed() > budget) return;
    }
    if (m_sweepState == 1) {
        checkpointPassed("SSns1");
        std::sort(m_sensingCandidates.begin(), m_sensingCandidates.end(), InfoDistPred());
        m_sweepState = 2;
        if (elapsed() > budget) return;
    }
    if (m_sweepState == 2) {
        checkpointPassed("Sns2");
        std::vector<IAIObject*> ignore{equipment->getAIObject(), nullptr, nullptr};
        while (m_nextCandidate < m_sensingCandidates.size() && elapsed() < budget) {
            testCandidate(m_sensingCandidates[m_nextCandidate].second, equipment, eye, ignore);
            checkpointPassed("SnsForEnd2");
            ++m_nextCandidate;
        }
        checkpointPassed("SnsEnd2");
        if (m_nextCandidate == m_sensingCandidates.size()) m_sweepState = 3;
    }
}

void BotMain::collectCandidates(AIObject* object, const zarn::Pos3& from) {
    m_sensingCandidates.emplace_back(distanceSqr(placeOf(object), from), object->getInformation(m_side));
    if (!object->isPrimary()) reportAIAssertion(kSensingPath, __LINE__, "aiObj->isPrimary()", "Object is not primary");
    addExposedOccupier(object, from);
    int it = 0;
    for (AIObject* part = object->getFirstSecondaryObject(it); part != nullptr; part = object->getSecondaryObject(it))
        addExposedOccupier(part, from);
}

void BotMain::addExposedOccupier(AIObject* object, const zarn::Pos3& from) {
    const AIObjectUnit* unit = unitOf(object);
    if (unit == nullptr || !unit->hasExposedSoldier() || !unit->isOccupied()) return;
    if (AIObject* occupier = unit->getOccupier())
        m_sensingCandidates.emplace_back(distanceSqr(placeOf(occupier), from), occupier->getInformation(m_side));
}

void BotMain::testCandidate(unsigned int handle, Information* equipment, const zarn::Pos3& eye,
                            std::vector<IAIObject*>& ignore) {
    // What the bot remembers its memory keeps up to date.
    if (getSpottedObjectFromHandle(handle) != nullptr) return;
    // A bot far from the human players is looked at coarsely.
    Information* sighted = sensedInformation(handle);
    AIObject* object = sighted != nullptr ? sighted->getAIObject() : nullptr;
    if (object == nullptr) return;
    const bool coarse = vision::tracedCoarsely(sighted);
    // Only what lies in the view cone.
    const zarn::world::IObject* world = object->getObject();
    const float r = world != nullptr ? world->getBoundingRadius() : 0.0f;
    const zarn::Pos3 p = sighted->getPosition();
    if (!vision::sphereInFrustum(*m_visionFrustum, p, r)) return;
    // Nothing of the candidate itself hides it: its object, and an exposed soldier's vehicle or
    // an exposed vehicle's soldier.
    ignore[0] = equipment->getAIObject();
    ignore[1] = object;
    ignore[2] = vision::relatedObject(sighted, m_side);
    // and 6. The lines of sight: the first to the object's place when there are several; a
    // soldier is always looked at in random points of its body.
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment == nullptr) return;
    const int traces = traceCount(r, std::sqrt(distanceSqr(equipment->getPosition(), p)));
    const bool soldier = sighted->isOfType(ITSoldier);
    IBotManager* bots = IBotManager::instance;
    const bool render = bots != nullptr && bots->getRenderBotSensing() && IAIDebugRenderer::instance != nullptr;
    unsigned int index = kNoSensePoint;
    zarn::Vec3 offset(0.0f, 0.0f, 0.0f);
    for (int t = 0; t < traces; ++t) {
        zarn::Pos3 target = p;
        bool picked = true;
        if (soldier) {
            picked = environment->pickSoldierRandomSensePosition(target, offset, object, index);
            if (!picked)
                reportAIAssertion(kSensingPath, __LINE__, "result", "Environment::pickSoldierRandomSensePosition");
        } else if (t == 0 && traces != 1) {
            offset = zarn::Vec3(0.0f, 0.0f, 0.0f);
        } else {
            environment->pickRandomSensePosition(target, offset, eye, object);
        }
        if (picked) {
            checkpointPassed("SnsBeginCollide2");
            const bool blocked =
                environment->collideLineWithWorld(eye, target, ignore, coarse, kCoarseSphereFactor, true);
            if (render)
                IAIDebugRenderer::instance->renderLine(zarn::Vec3(eye.x, eye.y, eye.z),
                                                       zarn::Vec3(target.x, target.y, target.z),
                                                       blocked ? 0x0000ffu : 0xff0000u, 1.0f / 30.0f);
            checkpointPassed("SnsEndCollide2");
            if (!blocked) {
                reportSighting(handle, offset, index, sighted, equipment);
                return;
            }
        }
        checkpointPassed("MoreTests");
    }
}

void BotMain::reportSighting(unsigned int handle, const zarn::Vec3& offset, unsigned int index, Information* sighted,
                             Information* equipment) {
    // The reporter is the whole vehicle the bot rides in (or its soldier).
    AIObject* equipmentObject = equipment->getAIObject();
    Information* reporter = nullptr;
    if (equipmentObject != nullptr && equipmentObject->isPrimary())
        reporter = equipment;
    else if (AIObject* primary = equipmentObject != nullptr ? equipmentObject->getPrimaryObject() : nullptr)
        reporter = sensedInformation(primary->getInformation(m_side));
    AIObject* vehicle = reporter != nullptr ? reporter->getAIObject() : nullptr;
    if (vehicle == nullptr) {
        reportAIAssertion(kSensingPath, __LINE__, "primary", "");
        return;
    }
    IBotManager* bots = IBotManager::instance;
    bool reachedSelf = false;
    auto tell = [&](AIObject* seat) {
        Bot* bot = bots != nullptr ? bots->getBot(seat) : nullptr;
        if (bot == nullptr) return;
        bot->event_SpottedEnemyObject(handle, offset, index, sighted);
        reachedSelf = reachedSelf || bot == this;
    };
    tell(vehicle);
    checkpointPassed("Sns2Propagate1");
    int it = 0;
    for (AIObject* part = vehicle->getFirstSecondaryObject(it); part != nullptr;
         part = vehicle->getSecondaryObject(it)) {
        Information* seat = sensedInformation(part->getInformation(m_side));
        if (seat == nullptr || seat->getAIObject() == nullptr) break;
        tell(seat->getAIObject());
    }
    checkpointPassed("Sns2Propagate2");
    if (!reachedSelf) reportAIAssertion(kSensingPath, __LINE__, "checkFlag", "Bot didn't get updated");
}

}  // namespace vosk::qv::ai
