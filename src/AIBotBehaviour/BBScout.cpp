#include "AIBotBehaviour/BBScout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <set>

#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/Compass.h"
#include "AIBotBehaviour/FireDanger.h"
#include "AIBotBehaviour/InfoDanger.h"
#include "AIBotBehaviour/TakeCoverRating.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kScoutPath = "AIBotBehaviour/BBScout";
constexpr float kStartNeed = 100.0f;
// How much a quadrant's inertia counts: while the bot fires it counts nothing, while it takes
// cover half.
constexpr float kInertiaFactor = 0.01f;
constexpr float kInertiaFactorInCover = 0.005f;
// After this long on one quadrant the bot has watched it.
constexpr float kWatchEnough = 5.0f;
// Shots count at least this.
constexpr float kLeastShot = 0.1f;
constexpr float kHeardFade = 30.0f;
constexpr float kAttackerFactor = 10.0f;
// The inertia at which a quadrant's look direction spreads least, and the spread's divisor.
constexpr float kInertiaCap = 25.0f;
constexpr float kSpreadDivisor = 30.0f;
constexpr float kSpreadAngle = 0.3926991f;
// Directions this near the camera's third axis (as the sines against its other two) are where
// the bot looks already.
constexpr float kLookingThere = 0.087f;
constexpr int kInfoWrapper = 14;
constexpr int kFirePlan = 0;
constexpr int kTakeCoverPlan = 6;

constexpr menu::RadioMessage kSpottingMessages[] = {
    menu::RMLocalCheckYourSix, menu::RMArmorSpotted,     menu::RMInfantrySpotted, menu::RMUnitSpotted,
    menu::RMShipSpotted,       menu::RMSubmarineSpotted, menu::RMAirplaneSpotted, menu::RMScoutSpotted,
};

// The camera the bot looks through: its player's, or its vehicle's own frame without a player.
zarn::Mat4 cameraOf(Bot* bot, Information& own) {
    if (AIPlayer* player = bot->getPlayer()) return player->getCameraTransformation();
    return own.getTransformation();
}

// Whether the camera may point along the direction. The control templates give the camera no
// yaw or pitch limits yet, so it may point anywhere.
bool validCameraDirection(const zarn::Vec3&) { return true; }

zarn::Vec3 row(const zarn::Mat4& m, int r) { return zarn::Vec3(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }

// What the quadrants hold against the bot: each one's sum (its unwatched time and its threats), its
// strongest threat's value and that threat, and the weight of the quadrant's need (more where an
// attacker is). A candidate points into the fire or enemy records beside it.
struct QuadrantThreats {
    std::array<float, 8> sums{};
    std::array<float, 8> maxima{};
    std::array<float, 8> weights;
    std::array<FireDanger, 8> fireCandidates;
    std::array<InfoDanger, 8> infoCandidates;
    std::array<DangerObject*, 8> candidates{};
};

// The bot's own record when it can scout: a main bot with a vehicle that has its physics and its
// control information; null, with the fault reported, otherwise.
Information* scoutingRecord(Bot* bot) {
    if (bot->getBotType() != 0) {
        reportAIAssertion(kScoutPath, __LINE__, "bot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
        return nullptr;
    }
    Information* own = takecover::record(bot->getCurrentEquipment());
    if (own == nullptr) {
        reportAIAssertion(kScoutPath, __LINE__, "botInfo", "Bot has no vehicle");
        return nullptr;
    }
    const auto* physical = static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical));
    if (physical == nullptr) {
        reportAIAssertion(kScoutPath, __LINE__, "botPhysical", "Bot vehicle is missing needed plugins");
        return nullptr;
    }
    if (own->getAIObject() == nullptr || own->getAIObject()->getPlugIn(AOKControlInfo) == nullptr) {
        reportAIAssertion(kScoutPath, __LINE__, "botControlInfo", "Bot is missing controlInfo");
        return nullptr;
    }
    return own;
}

// Sums the quadrants' unwatched time (by the inertia factor) and the threats in them: the fire
// that came in, the enemies heard, the enemies seen and lost from view, and the attackers.
void rateQuadrants(Bot* bot, const zarn::Pos3& p, bool antiAir, int type, float now, float inertiaFactor,
                   QuadrantThreats& threats) {
    auto& sums = threats.sums;
    auto& maxima = threats.maxima;
    auto& weights = threats.weights;
    auto& fireCandidates = threats.fireCandidates;
    auto& infoCandidates = threats.infoCandidates;
    auto& candidates = threats.candidates;
    weights.fill(0.75f);
    for (int q = 0; q < 8; ++q) {
        sums[size_t(q)] = bot->getSensingQuadInertia(compass::sensingQuadrant(q)) * inertiaFactor;
        candidates[size_t(q)] = &fireCandidates[size_t(q)];
    }
    const auto sources = [&](const zarn::Vec3& at, float v, auto raise) {
        int a = 0, c = 0;
        compass::computeQuadrants(a, c, p, at);
        for (const int s : {a, c}) {
            sums[size_t(s)] += v;
            if (v > maxima[size_t(s)]) {
                maxima[size_t(s)] = v;
                raise(size_t(s));
            }
        }
    };
    const auto asFire = [&](FireObject* shot) {
        return [&, shot](size_t s) {
            fireCandidates[s].setFireObject(shot);
            candidates[s] = &fireCandidates[s];
        };
    };
    const auto asEnemy = [&](unsigned int h) {
        return [&, h](size_t s) {
            infoCandidates[s].setHandle(h);
            candidates[s] = &infoCandidates[s];
        };
    };

    // The fire that came in.
    for (const auto& [shot, shooter] : takecover::incomingFire(bot)) {
        if (shot == nullptr) continue;
        const float v = std::max(takecover::decayed(*shot, type, now), kLeastShot);
        sources(shot->getOrigin(), v, asFire(shot));
    }
    // The enemies heard.
    for (Bot::SoundEmittingObject* sound : bot->getSoundEmittingEnemyObjects()) {
        Information* enemy = takecover::record(sound->handle);
        if (enemy == nullptr || enemy->getPlugIn(IPTUnit) == nullptr || (enemy->isOfType(ITAir) && !antiAir)) continue;
        float v = takecover::battleStrength(*enemy, type);
        if (!sound->heard) v *= (now - sound->time) / kHeardFade;
        sources(sound->position, v, asEnemy(sound->handle));
    }
    // The enemies seen and lost from view.
    std::set<unsigned int> remembered;
    for (Bot::SpottedObject* sighting : bot->getSpottedEnemyObjects()) {
        if (!sighting->lost) continue;
        const unsigned int h = sighting->getHandle();
        Information* enemy = takecover::record(h);
        if (enemy == nullptr || enemy->getPlugIn(IPTUnit) == nullptr || (enemy->isOfType(ITAir) && !antiAir) ||
            (enemy->getPlugInFlags() & (1u << IPTUnit)) == 0)
            continue;
        remembered.insert(h);
        const zarn::Pos3 at = enemy->getPosition();
        const zarn::Vec3 d = at - p;
        const float v =
            takecover::battleStrength(*enemy, type) / (std::sqrt(d.dot(d)) * 0.01f + 1.0f) * (now - sighting->lostTime);
        sources(at, v, asEnemy(h));
    }
    // The attackers.
    if (const auto* attackers = bot->getAttackerMap()) {
        for (const auto& [h, shot] : *attackers) {
            if (shot == nullptr || remembered.count(h) != 0) continue;
            const float v = takecover::decayed(*shot, type, now) * kAttackerFactor;
            sources(shot->getOrigin(), v, [&, shot = shot](size_t s) {
                weights[s] = 1.0f;
                asFire(shot)(s);
            });
        }
    }
}

// The quadrant to look into: the strongest, the last one on a tie, else one of the tied at random.
int chooseQuadrant(const std::array<float, 8>& sums, int last) {
    float best = sums[0];
    int tied[8] = {0};
    int nTied = 1;
    bool keep = false;
    for (int q = 1; q < 8; ++q) {
        if (sums[size_t(q)] > best) {
            best = sums[size_t(q)];
            tied[0] = q;
            nTied = 1;
            keep = q == last;
        } else if (sums[size_t(q)] == best) {
            tied[nTied++] = q;
            if (q == last) keep = true;
        }
    }
    int quadrant = tied[0];
    if (keep) {
        quadrant = last;
    } else if (nTied > 1) {
        const float u = zarn::Rand.getUniform();
        quadrant = tied[std::clamp(int((float(nTied) - 0.01f) * u), 0, nTied - 1)];
    }
    return quadrant;
}

// Where to look into the quadrant: at its strongest threat (the marker, when it is the bot's,
// moves there), else near the quadrant's centre, the less spread the longer it went unwatched.
zarn::Vec3 scoutDirection(Bot* bot, Information* own, const zarn::Pos3& p, int quadrant, DangerObject* chosen,
                          bool turnable, InformationDummy* marker, unsigned int markerHandle) {
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    zarn::Pos3 dangerAt;
    const bool atDanger = chosen->getPointer() != nullptr;
    if (atDanger && !chosen->getPosition(dangerAt)) zarn::streamWarning() << "DangerObject without valid info.";
    if (atDanger && chosen->getPosition(dangerAt)) {
        if (marker != nullptr && informationManager != nullptr &&
            informationManager->getInformation(markerHandle) == marker)
            marker->setPosition(dangerAt);
        direction = zarn::normalisedByEngineRule(dangerAt - p);
        if (!turnable && !validCameraDirection(direction)) {
            const zarn::Vec3 up = row(own->getTransformation(), 1);
            const zarn::Vec3 across = zarn::normalisedByEngineRule(zarn::crossProduct(up, direction));
            direction = zarn::crossProduct(across, up);
        }
    } else {
        const float inertia =
            std::clamp(bot->getSensingQuadInertia(compass::sensingQuadrant(quadrant)), 0.0f, kInertiaCap);
        const float spread = 1.0f - inertia / kSpreadDivisor;
        const float u = zarn::Rand.getUniform();
        direction = compass::getQuadRecommendedLookDirection(own, quadrant, spread * (2.0f * u - 1.0f) * kSpreadAngle);
    }
    return direction;
}

}  // namespace

BBScout::BBScout(unsigned char id, unsigned char priority, BBPScout* generator, std::list<unsigned char> bits,
                 UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors),
      mScoutNeed(size_t(botCount()), kStartNeed), mLastCalculation(size_t(botCount()), 0.0f),
      mWatchTime(size_t(botCount()), 0.0f), mLastQuadrant(size_t(botCount()), -1),
      mMarkers(size_t(botCount()), nullptr) {
    allocateObjects();
    setAllBots(0.0f, true);
    for (int i = 0; i < botCount(); ++i) {
        auto* marker = new (std::nothrow) InformationDummy(zarn::Pos3(0.0f, 0.0f, 0.0f), 0, 0);
        if (marker == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            continue;
        }
        mMarkers[size_t(i)] = marker;
        setObjectAt(i, informationManager != nullptr ? informationManager->registerInformation(marker) : 0u);
    }
}

BBScout::~BBScout() {
    for (int i = 0; i < botCount(); ++i) {
        InformationDummy* marker = mMarkers[size_t(i)];
        const unsigned int handle = getObject(i);
        // Only a handle that still leads to this marker is the marker's to give back.
        if (informationManager != nullptr && marker != nullptr && informationManager->getInformation(handle) == marker)
            informationManager->unregisterInformation(handle);
        delete marker;
    }
}

void BBScout::reset(Bot* bot) {
    const int i = slot(bot);
    if (i < 0) return;
    const unsigned int marker = getObject(int(bot->getBotId()));
    BotBehaviour::reset(bot);
    setObjectAt(i, marker);
}

float BBScout::getScoutNeed(int botId) const {
    return botId >= 0 && botId < botCount() ? mScoutNeed[size_t(botId)] : 0.0f;
}
float BBScout::getWatchTime(int botId) const {
    return botId >= 0 && botId < botCount() ? mWatchTime[size_t(botId)] : 0.0f;
}
int BBScout::getLastQuadrant(int botId) const {
    return botId >= 0 && botId < botCount() ? mLastQuadrant[size_t(botId)] : -1;
}
InformationDummy* BBScout::getMarker(int botId) const {
    return botId >= 0 && botId < botCount() ? mMarkers[size_t(botId)] : nullptr;
}

float BBScout::fail(Bot* bot) {
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBScout::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    (void)weight;
    const int i = slot(bot);
    if (i < 0) return 0.0f;
    auto* generator = static_cast<BBPScout*>(getPlanGenerator());
    if (!fullUpdate) {
        setChangedTarget(bot, false);
        if (generator != nullptr && generator->isInitiated(bot)) return getUrgency(bot);
        setChangedTarget(bot, getUrgency(bot) != 0.0f);
        return fail(bot);
    }
    const size_t b = size_t(i);

    // The bot's own record.
    Information* own = scoutingRecord(bot);
    if (own == nullptr) return fail(bot);
    const auto* physical = static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical));
    // Whether the bot can turn, and where it stands.
    const auto* mobile = static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile));
    const bool turnable = mobile != nullptr && mobile->isTurnable();
    const zarn::Pos3 p = own->getPosition();
    const auto* armament = static_cast<const IPIArmament*>(own->getPlugIn(IPTArmament));
    const bool antiAir = own->isOfType(ITAir) || (armament != nullptr && armament->isAntiAircraft());
    const int type = physical->getStrengthType();
    const float now = takecover::gameTime();

    // How much the unwatched time counts in the bot's plan.
    float inertiaFactor = kInertiaFactor;
    if (auto* wrapper = dynamic_cast<BAPInfoWrapper*>(bot->getPlan());
        wrapper != nullptr && wrapper->getId() == kInfoWrapper) {
        if (wrapper->getInfoType() == kFirePlan)
            inertiaFactor = 0.0f;
        else if (wrapper->getInfoType() == kTakeCoverPlan)
            inertiaFactor = kInertiaFactorInCover;
    }
    // The time on the quadrant.
    if (hasChangedTarget(bot))
        mWatchTime[b] = now - mLastCalculation[b];
    else
        mWatchTime[b] += now - mLastCalculation[b];
    mLastCalculation[b] = now;
    // Watching a quadrant long enough satisfies the need to scout.
    if (bot->getIsScouting() && mLastQuadrant[b] != -1 && mWatchTime[b] > kWatchEnough) {
        bot->resetSensingQuadInertia(compass::sensingQuadrant(mLastQuadrant[b]));
        mScoutNeed[b] = 0.0f;
        mWatchTime[b] = 0.0f;
    } else {
        mScoutNeed[b] *= bot->getInvAttention();
    }
    if (bot->getInvAttention() == 0.0f) {
        bot->setInvAttention(1.0f);
        mWatchTime[b] = 0.0f;
    }

    // The quadrants' unwatched time and threats.
    QuadrantThreats threats;
    rateQuadrants(bot, p, antiAir, type, now, inertiaFactor, threats);
    const auto& sums = threats.sums;
    const auto& weights = threats.weights;
    // Quadrant 0 is not part of the total.
    float total = 0.0f;
    for (size_t q = 1; q < 8; ++q) total += sums[q];

    // The quadrant to look into.
    const int quadrant = chooseQuadrant(sums, mLastQuadrant[b]);

    // Where to look.
    const zarn::Vec3 direction = scoutDirection(bot, own, p, quadrant, threats.candidates[size_t(quadrant)], turnable,
                                                mMarkers[b], getObject(int(bot->getBotId())));

    // Already looking there (or straight away from it).
    const zarn::Mat4 camera = cameraOf(bot, *own);
    if (std::fabs(row(camera, 1).dot(direction)) < kLookingThere &&
        std::fabs(row(camera, 0).dot(direction)) < kLookingThere) {
        mLastQuadrant[b] = -1;
        setChangedTarget(bot, true);
        return fail(bot);
    }
    // The target changes with the quadrant; a bot that cannot turn needs a valid camera direction.
    setChangedTarget(bot, quadrant != mLastQuadrant[b]);
    mLastQuadrant[b] = quadrant;
    if (!turnable && !validCameraDirection(direction)) return fail(bot);
    // The plan generator looks in the chosen direction.
    if (generator != nullptr) generator->init(direction, bot);
    // The urgency, raised by the radio's spotting messages.
    float radio = 1.0f;
    for (const menu::RadioMessage message : kSpottingMessages) radio *= 1.0f + takecover::radio(message, bot);
    const float urgency =
        DecleiningSlopeCurve::calculate((mScoutNeed[b] * 0.2f + total * 0.1f) * radio * weights[size_t(quadrant)]);
    setUrgency(bot, urgency);
    return urgency;
}

}  // namespace vosk::qv::ai
