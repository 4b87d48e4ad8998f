/*
 * Rates how urgently an infantry bot should go to cover and picks the cover and the point to stand
 * at. Shots, heard enemies and spotted enemies are summed by compass quadrant, and the strongest
 * source of the leading quadrant becomes the bot's danger, against which getCoverObject rates the
 * covers nearby. When the bot knows of no danger itself, the commander's view of the strategic
 * areas supplies a position instead. The danger and cover of the last rating are kept per bot and
 * compared with the new ones, so the plan generator is aimed again only after a change. The
 * dangers live in per-bot storage inside the behaviour, and mDangers merely points at the one in
 * force.
 */
#include "AIBotBehaviour/BBTakeCoverInfantry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/Compass.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/TakeCoverRating.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/PlaneTools.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kInfantryCoverPath = "AIBotBehaviour/BBTakeCoverInfantry";
// Fire older than this counts nothing.
constexpr float kFireLifetime = 3.0f;
// Enemies nearer than this count as this far.
constexpr float kNearestSource = 2.0f;
// An enemy out of sight this long counts half.
constexpr float kOutOfSightTime = 30.0f;
// The urgency the commander's view of the bot's area gives.
constexpr float kStrategicUrgency = 0.2f;

// Gives null both without a manager and when the manager has no area for the index, so callers
// need a single check.
AIStrategicArea* strategicObject(int index) {
    AIStrategicObjectManager* areas = AIStrategicObjectManager::getInstance();
    return areas != nullptr ? areas->getStrategicArea(index) : nullptr;
}

ISAI* commanderOf(Bot* bot) {
    return IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr;
}

// The reach of the last weapon the record's object fired; 0 when it fired none.
bool weaponRange(const Information& record, float& range) {
    const auto* armament = static_cast<const IPIArmament*>(record.getPlugIn(IPTArmament));
    // Reach is known only from a weapon that has been fired; until then the object counts as
    // having no known reach.
    Weapon* weapon = armament != nullptr ? armament->getLastFiredWeapon() : nullptr;
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return false;
    range = weapon->getTemplate()->maxRange;
    return true;
}

// The value of a source within its weapon's reach; false when the source is out of reach.
bool withinReach(const Information& record, float r, float& v) {
    float range = 0.0f;
    // With no known reach the value passes unchanged, so an enemy that has not fired yet is not
    // ruled out by distance.
    if (!weaponRange(record, range)) return true;
    // Callers pass a distance of at least 2, so a range that gets past this line is positive and
    // the division below is sound. At range 100 a source 50 away is scaled by 1 - SCurve(0.5), and
    // one 100 away is dropped.
    if (range <= r) return false;
    v *= 1.0f - SCurve::calculate(r / range);
    return true;
}

// The corners on the ground plane of the record's box in the world.
void worldBox(Information& record, const IPIPhysical& physical, zarn::Vec2& low, zarn::Vec2& high) {
    zarn::Vec3 a(0.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 0.0f);
    physical.getLocalBoundingBox(a, b);
    const zarn::Mat4& m = record.getTransformation();
    // Starting from the extremes reversed lets the first corner set both bounds.
    low = zarn::Vec2(3.4028235e38f, 3.4028235e38f);
    high = zarn::Vec2(-3.4028235e38f, -3.4028235e38f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the low or high end on x, y and z: corner 5 is
        // (b.x, a.y, b.z). All eight are needed because a rotated object can have any of them
        // outermost.
        const zarn::Vec3 local((corner & 4) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 1) ? b.z : a.z);
        const zarn::Vec3 w = zarn::pointOutOfRigid(m, local);
        // The y of the two-dimensional corners holds the world's z, as in the other ground-plane
        // values here.
        low = zarn::Vec2(std::min(low.x, w.x), std::min(low.y, w.z));
        high = zarn::Vec2(std::max(high.x, w.x), std::max(high.y, w.z));
    }
}

// The dangers around an infantry bot by compass quadrant: each quadrant's sum and its strongest
// danger (its value, and the danger: a shot or an enemy record beside it), and the sum of all.
struct InfantryDangers {
    float total = 0.0f;
    std::array<float, 8> sums{};
    std::array<float, 8> maxima{};
    // These point into the two scratch arrays below, so they are valid only while this object
    // lives and would still point at the old one after a copy. A winner that has to last must be
    // copied out.
    std::array<DangerObject*, 8> candidates{};
    // One object of each kind per quadrant lets a candidate change from shot to enemy without
    // allocating.
    std::array<FireDanger, 8> fireScratch;
    std::array<InfoDanger, 8> infoScratch;
};

// Sums the dangers the bot knows of about its position `p`: the fire of the last three seconds,
// the enemies it hears (as sure as its side is of them) and the enemies it has spotted, each
// within its weapon's reach; the behaviour's orders weigh the spotted ones.
void rateInfantryDangers(Bot* bot, BotBehaviour* behaviour, const zarn::Pos3& p, int type, float now,
                         OrderWeighting& order, InfantryDangers& dangers) {
    const int side = bot->getSide();
    Bot::IncomingFire& fire = takecover::incomingFire(bot);
    std::list<Bot::SpottedObject*>& spotted = bot->getSpottedEnemyObjects();
    const std::list<Bot::SoundEmittingObject*>& heard = bot->getSoundEmittingEnemyObjects();
    float& total = dangers.total;
    auto& sums = dangers.sums;
    auto& maxima = dangers.maxima;
    auto& candidates = dangers.candidates;
    auto& fireScratch = dangers.fireScratch;
    auto& infoScratch = dangers.infoScratch;

    // Books a value under both quadrants the position falls in, but only once in the total, and
    // returns the two so that the caller can update their candidates.
    const auto add = [&](const zarn::Vec3& at, float v) {
        int a = 0, b = 0;
        compass::computeQuadrants(a, b, p, at);
        sums[size_t(a)] += v;
        sums[size_t(b)] += v;
        total += v;
        return std::array<int, 2>{a, b};
    };
    // Makes the enemy the candidate of each quadrant where it beats the strongest source so far. A
    // quadrant held by a shot switches to its InfoDanger scratch object first, which keeps the
    // cast below valid.
    const auto enemyCandidate = [&](const std::array<int, 2>& quadrants, float v, unsigned int h) {
        for (const int s : quadrants) {
            if (!(v > maxima[size_t(s)])) continue;
            maxima[size_t(s)] = v;
            DangerObject*& candidate = candidates[size_t(s)];
            if (candidate == nullptr || !candidate->isInformation()) candidate = &infoScratch[size_t(s)];
            static_cast<InfoDanger*>(candidate)->setHandle(h);
        }
    };

    // The fire of the last three seconds.
    for (const auto& [shot, shooter] : fire) {
        if (shot == nullptr) continue;
        const float age = now - shot->getTime();
        // A second fading on top of the decay: a shot 1.5 seconds old keeps half of its decayed
        // value, and one of 3 seconds or more adds nothing. The clamp also stops a time stamp
        // ahead of `now` from raising the value.
        float v = takecover::decayed(*shot, type, now) * std::clamp(1.0f - age / kFireLifetime, 0.0f, 1.0f);
        // Applied after the fading, so a hit 1.5 seconds old counts as much as a fresh miss of the
        // same decayed value.
        if (shot->getHit()) v *= 2.0f;
        for (const int s : add(shot->getOrigin(), v)) {
            if (!(v > maxima[size_t(s)])) continue;
            maxima[size_t(s)] = v;
            DangerObject*& candidate = candidates[size_t(s)];
            if (candidate == nullptr) candidate = &fireScratch[size_t(s)];
            // Sound only while the fire is rated first: no quadrant can hold an InfoDanger yet.
            static_cast<FireDanger*>(candidate)->setFireObject(shot);
        }
    }

    // The enemies the bot hears, as sure as its side is of them.
    for (Bot::SoundEmittingObject* sound : heard) {
        const unsigned int h = sound->handle;
        Information* enemy = takecover::record(h);
        if (enemy == nullptr || enemy->getSide() == side || enemy->getPlugIn(IPTUnit) == nullptr) continue;
        const zarn::Pos3 q = enemy->getPosition();
        const zarn::Vec3 d = p - q;
        const float r = std::max(std::sqrt(d.dot(d)), kNearestSource);
        // Strength 10 known with security 0.5 at a distance of 5 gives 0.5 * 10 / 5 = 1.
        float v = enemy->getSecurity() * takecover::battleStrength(*enemy, type) / r;
        // Left before `add`, so a source out of reach changes neither the sums nor the total.
        if (!withinReach(*enemy, r, v)) continue;
        enemyCandidate(add(q, v), v, h);
    }

    // The enemies the bot has spotted.
    for (Bot::SpottedObject* sighting : spotted) {
        const unsigned int h = sighting->getHandle();
        Information* enemy = takecover::record(h);
        if (enemy == nullptr || enemy->getSide() == side) continue;
        // Only a unit known to be empty is skipped. A spotted object without a unit plug-in is
        // rated, whereas a heard one is not.
        if (const auto* unit = static_cast<const IPIUnit*>(enemy->getPlugIn(IPTUnit));
            unit != nullptr && !unit->isOccupied())
            continue;
        const zarn::Pos3 q = enemy->getPosition();
        const zarn::Vec3 d = p - q;
        const float r = std::max(std::sqrt(d.dot(d)), kNearestSource);
        float v = 0.0f;
        bool first = true;
        takecover::forEachInChain(enemy, h, side, [&](Information& part, unsigned int handle) {
            const float g = takecover::battleStrength(part, type);
            // Strength enters squared, so a strong enemy outweighs several weak ones: strength 4
            // at distance 8 gives 2, strength 2 at the same distance only 0.5.
            const float w = g * g / r;
            // The first part goes in unweighed, because an order on `h` is applied to the whole
            // value further down; the later parts are weighed under their own handles.
            v += first ? w : order.weigh(handle, w);
            first = false;
        });
        if (sighting->lost) {
            const float t = std::min(now - sighting->lostTime, kOutOfSightTime);
            // Fades from full to half value: lost for 15 seconds gives 0.75, for 30 seconds or
            // longer 0.5. The cap on `t` keeps the factor from sinking further.
            v *= 0.5f + 0.5f * (1.0f - t / kOutOfSightTime);
        }
        if (!withinReach(*enemy, r, v)) continue;
        if (bot->isOrderedObject(h, behaviour)) {
            // This path does not go through weigh, so it registers the match itself before
            // applying the factor.
            order.countMatch();
            v *= order.factor();
        }
        enemyCandidate(add(q, v), v, h);
    }
}

}  // namespace

// The two danger vectors get their full size here and must not be resized later, since mDangers
// holds pointers to their elements. For the same reason nothing in mDangers is ever deleted.
BBTakeCoverInfantry::BBTakeCoverInfantry(unsigned char id, unsigned char priority, BBPTakeCoverInfantry* generator,
                                         std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors), mDangers(size_t(botCount()), nullptr),
      mCount(botCount()), mFireDangers(size_t(botCount())), mInfoDangers(size_t(botCount())),
      mUnassignedReported(size_t(botCount()), false) {
    allocateObjects();
    setAllBots(0.0f, true);
}

DangerObject* BBTakeCoverInfantry::getDanger(int botId) const {
    return botId >= 0 && botId < mCount ? mDangers[size_t(botId)] : nullptr;
}

// Stops the bot's plan and forgets its danger. Only the pointer is cleared: the storage behind it
// stays for the next rating, and so does the bot's cover object.
void BBTakeCoverInfantry::unInit(Bot* bot) {
    const int i = slot(bot);
    if (i < 0) return;
    if (PlanGenerator* generator = getPlanGenerator(); generator != nullptr && generator->isInitiated(bot))
        generator->unInit(bot);
    setChangedTarget(bot, false);
    setUrgency(bot, 0.0f);
    mDangers[size_t(i)] = nullptr;
}

// Finds a place to fear from the status of the strategic area the bot is in. `out` is written only
// when the result is true, and its y is the world's z.
bool BBTakeCoverInfantry::getDangerPositionFromSAI(Bot* bot, zarn::Pos2& out) {
    ISAI* commander = commanderOf(bot);
    if (commander == nullptr) {
        reportAIAssertion(kInfantryCoverPath, __LINE__, "strategicAI", "No sai");
        return false;
    }
    const int side = bot->getSide();
    const int index = commander->getBotCurrentPos(int(bot->getBotId()));
    AIStrategicArea* area = strategicObject(index);
    // The slot is used as an index unchecked; calculateUrgency, which leads here, has already
    // turned away a negative one.
    const size_t i = size_t(slot(bot));
    if (area == nullptr) {
        // Told once until the bot is assigned again: it is asked at every decision.
        if (!mUnassignedReported[i]) zarn::streamDebug() << "Bot not assigned to any strategicobject " << index;
        mUnassignedReported[i] = true;
        return false;
    }
    // Being assigned again rearms the message above.
    mUnassignedReported[i] = false;
    const auto dangerous = [side](const AIStrategicObject& a) {
        return a.getStatus(side) == StatusMap::Hostile || a.getStatus(side) == StatusMap::Neutral;
    };
    // The bot's own area is the danger while it is hostile or neutral. In an owned area the threat
    // is looked for next door, and an unknown area gives none.
    switch (area->getStatus(side)) {
        case StatusMap::Hostile:
        case StatusMap::Neutral: out = zarn::Pos2(area->getPosition().x, area->getPosition().z); return true;
        case StatusMap::Unknown: return false;
        case StatusMap::Owned:
            for (const AIStrategicObject* neighbour : area->getNeighbours()) {
                // The first dangerous neighbour in list order is taken, not the nearest or the
                // worst.
                if (neighbour != nullptr && dangerous(*neighbour)) {
                    out = neighbour->getPosition(side);
                    return true;
                }
            }
            return false;
    }
    reportAIAssertion(kInfantryCoverPath, __LINE__, "false",
                      ("Unexpected StatusMap::Status " + std::to_string(int(area->getStatus(side)))).c_str());
    return false;
}

// Rates each cover the environment offers and returns the best one's handle with a point to stand
// at. The handle and the multiplier are reset on entry, but the point and the dot product are
// written only when a cover is found, so the caller has to preset them. `anyDirection` also admits
// covers that lie towards the danger; `insideOrderedArea` limits covers used from behind to the
// area the commander ordered.
bool BBTakeCoverInfantry::getCoverObject(Bot* bot, const zarn::Pos3& danger, Information* dangerSector,
                                         bool anyDirection, unsigned int& coverHandle, zarn::Pos3& coverPoint,
                                         float& coverDot, float& coverMultiplier, bool insideOrderedArea) {
    // What the bot knows of itself: its equipment's record, mobility and physical plug-ins.
    Information* own = takecover::record(bot->getCurrentEquipment());
    auto* mobile = own != nullptr ? static_cast<IPIMobile*>(own->getPlugIn(IPTMobile)) : nullptr;
    auto* physical = own != nullptr ? static_cast<IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    if (own == nullptr) reportAIAssertion(kInfantryCoverPath, __LINE__, "botInfo", "");
    if (own != nullptr && mobile == nullptr) reportAIAssertion(kInfantryCoverPath, __LINE__, "botMobile", "");
    if (own != nullptr && physical == nullptr) reportAIAssertion(kInfantryCoverPath, __LINE__, "botPhysical", "");
    coverMultiplier = 1.0f;
    coverHandle = kNoInformation;
    // Covers a missing record too, since both plug-ins are null then.
    if (mobile == nullptr || physical == nullptr) return false;
    const zarn::Pos3 o = own->getPosition();
    float botWidth = 0.0f, botHeight = 0.0f;
    takecover::footprint(*physical, botWidth, botHeight);
    const int vehicle = mobile->getVehicleNumber();
    const IAIPathfinding* pathfinding = IAIPathfinding::getInstance();
    if (pathfinding == nullptr) return false;

    // The area the commander has ordered the bot to.
    ISAI* commander = commanderOf(bot);
    AIStrategicArea* ordered =
        commander != nullptr ? strategicObject(commander->getBotOrderedPos(int(bot->getBotId()))) : nullptr;
    const float orderFactor = bot->getMemory() != nullptr ? bot->getMemory()->getUrgencyFactor() : 1.0f;

    // The covers the environment offers the bot.
    float best = 0.0f;
    std::vector<unsigned int> covers;
    if (IAIEnvironment* environment = IAIEnvironment::getInstance(); environment != nullptr && bot != nullptr)
        environment->getCover(*bot, covers);
    // Plug-in types serve as bit numbers in the flags, so one test finds out whether a cover has
    // both.
    constexpr uint32_t kNeeded = (1u << IPTPhysical) | (1u << IPTCover);
    const zarn::Vec3 toDanger = danger - o;
    const float dangerDistance = std::sqrt(toDanger.dot(toDanger));

    // Each cover with the plug-ins a cover needs is rated.
    for (const unsigned int c : covers) {
        Information* cover = takecover::record(c);
        if (cover == nullptr || (cover->getPlugInFlags() & kNeeded) != kNeeded) continue;
        const auto* coverPhysical = static_cast<const IPIPhysical*>(cover->getPlugIn(IPTPhysical));
        const auto* coverPlugIn = static_cast<const IPICover*>(cover->getPlugIn(IPTCover));
        AIObject* coverObject = cover->getAIObject();
        if (coverPhysical == nullptr) {
            zarn::streamDebug() << "No physical: " << (coverObject != nullptr ? coverObject->getName() : std::string());
            continue;
        }
        if (coverPlugIn == nullptr) {
            const std::string text = "Object " +
                                     (coverObject != nullptr ? coverObject->getObjectTypeName() : std::string()) +
                                     " has no Cover plugin.";
            reportAIAssertion(kInfantryCoverPath, __LINE__, "cover", text.c_str());
            continue;
        }
        // The object the danger itself is in gives no protection from it.
        if (dangerSector != nullptr && takecover::sameObject(cover, dangerSector)) continue;
        // Not on the near side, within 60 degrees of the danger's direction.
        const zarn::Pos3 q = cover->getPosition();
        const zarn::Vec3 w = q - o;
        const float dot = toDanger.dot(w);
        const float coverDistance = std::sqrt(w.dot(w));
        // Dividing by the cover's distance leaves the danger's distance times the cosine of the
        // angle. With the danger 20 away, a cover 45 degrees off gives about 14.1, above the limit
        // of 10, and is skipped; one at 90 degrees gives 0 and stays.
        if (!anyDirection && dot / coverDistance > 0.5f * dangerDistance) continue;
        // Through a portal.
        bool found = false;
        zarn::Pos3 candidate(0.0f, 0.0f, 0.0f);
        const unsigned portals = coverPlugIn->getPortalCount();
        const zarn::Mat4& frame = cover->getTransformation();
        // Stops at the first portal with a valid point behind it, so the order of the portals
        // decides which is used.
        for (unsigned portal = 0; portal < portals && !found; ++portal) {
            const zarn::Vec3 centre = zarn::pointOutOfRigid(frame, coverPlugIn->getPortalCenter(portal));
            // The normal is reversed, and the trace runs from half a unit to two units past the
            // portal's centre along that direction.
            const zarn::Vec3 inward =
                zarn::Vec3(0.0f, 0.0f, 0.0f) - zarn::rotateOutOfRigid(frame, coverPlugIn->getPortalNormal(portal));
            const zarn::Vec2 n = zarn::normalisedXZ(inward.x, inward.z);
            const zarn::Pos2 from(centre.x + 0.5f * n.x, centre.z + 0.5f * n.y);
            const zarn::Pos2 to(centre.x + 2.0f * n.x, centre.z + 2.0f * n.y);
            zarn::Pos2 reached(0.0f, 0.0f);
            if (pathfinding->traceValidPoint(vehicle, from, to, reached)) {
                found = true;
                // The height is left at 0: the path finding works on the ground plane.
                candidate = zarn::Pos3(reached.x, 0.0f, reached.y);
            }
        }
        // The factor of the cover's portals, and the area it leaves the bot.
        float factor = float(portals) + 1.0f;
        float area = 1.0f;
        // Behind the object.
        if (!found) {
            // The direction from the danger through the cover's centre, so points along it have
            // the object between themselves and the danger.
            const zarn::Vec3 away = zarn::normalisedByEngineRule(q - danger);
            const float radius = coverPhysical->getRadius();
            // The trace starts inside the radius and ends well beyond it: for a radius of 4 it
            // runs from 3 to 8 behind the centre. A cover with no valid point on that stretch is
            // dropped.
            const zarn::Vec3 nearPoint = q + takecover::scaled(away, radius * 0.75f);
            const zarn::Vec3 farPoint = q + takecover::scaled(away, radius * 2.0f);
            zarn::Pos2 reached(0.0f, 0.0f);
            if (!pathfinding->traceValidPoint(vehicle, zarn::Pos2(nearPoint.x, nearPoint.z),
                                              zarn::Pos2(farPoint.x, farPoint.z), reached))
                continue;
            candidate = zarn::Pos3(reached.x, 0.0f, reached.y);
            factor = takecover::coverSize(*coverPhysical, botWidth, botHeight);
            if (insideOrderedArea && ordered != nullptr) {
                const zarn::Vec2 low = ordered->getMinCorner();
                zarn::Vec2 high(0.0f, 0.0f);
                // The area is known by its low corner and its centre; the high corner is worked
                // out from the two.
                zarn::getBoxMaxCorner(low, zarn::Vec2(ordered->getPosition().x, ordered->getPosition().z), high);
                zarn::Vec2 boxLow(0.0f, 0.0f), boxHigh(0.0f, 0.0f), out1(0.0f, 0.0f), out2(0.0f, 0.0f);
                worldBox(*cover, *coverPhysical, boxLow, boxHigh);
                // A factor of 0 makes the value 0, which can never beat `best`, so a cover wholly
                // outside the ordered area is not chosen.
                if (!zarn::getBoxIntersections(low, high, boxLow, boxHigh, out1, out2)) area = 0.0f;
            }
        }
        // The cover's value for its distance and area, more for a cover the bot was ordered to.
        float v = factor * coverPlugIn->getCoverValue() / coverDistance * area;
        if (bot->isOrderedObject(c, this)) v *= orderFactor;
        // The best cover so far.
        if (v > best) {
            coverHandle = c;
            coverPoint = candidate;
            coverDot = dot;
            // Only reports: the cover is kept even when its point fails this check.
            if (!pathfinding->isValidPosition(vehicle, zarn::Pos2(coverPoint.x, coverPoint.z)))
                reportAIAssertion(kInfantryCoverPath, __LINE__,
                                  "IAIPathfinding::getInstance()->isValidPosition(botMobile->getVehicleNumber(), "
                                  "Pos2(coverPoint[X], coverPoint[Z]))",
                                  "");
            coverMultiplier *= 1.3f;
            best = v;
        } else if (v > 0.0f) {
            // Reached only when `best` is at least `v` and so above 0, which keeps the division
            // valid. Values met in the order 2, 4, 1 take the multiplier from 1 to 1.3, 1.69 and
            // about 1.82; the order of the covers therefore matters.
            coverMultiplier += (v / best) * 0.3f * coverMultiplier;
        }
    }
    return coverHandle != kNoInformation;
}

// Used when the bot's own ratings add up to nothing. It takes the danger's position from the
// commander and gives a fixed urgency, or falls back to unInit when there is no such position or
// no cover. `danger` refers to the bot's entry in mDangers, so clearing it here clears the stored
// danger.
float BBTakeCoverInfantry::coverFromCommander(Bot* bot, BBPTakeCoverInfantry* generator, const IPIMobile* mobile,
                                              const zarn::Pos3& at, DangerObject*& danger) {
    unsigned int newCover = kNoInformation;
    zarn::Pos3 coverPoint = at;
    float coverDot = 0.0f, coverMultiplier = 1.0f;
    zarn::Pos2 area(0.0f, 0.0f);
    const bool strategic = IAIMain::instance != nullptr && IAIMain::instance->getSAIEnable();
    if (strategic && getDangerPositionFromSAI(bot, area)) {
        IAIEnvironment* environment = IAIEnvironment::getInstance();
        // The area gives only a ground position, so the height is asked of the environment, with 0
        // as the fallback.
        const zarn::Pos3 dangerAt(area.x, environment != nullptr ? environment->getHeight(area.x, area.y) : 0.0f,
                                  area.y);
        // A place is a vague danger, so covers in any direction are allowed, but those used from
        // behind have to touch the ordered area.
        if (getCoverObject(bot, dangerAt, nullptr, true, newCover, coverPoint, coverDot, coverMultiplier, true)) {
            // The bot is already in the chosen cover: the urgency is 0, and the plan, the stored
            // danger and the cover object stay as they were.
            if (mobile->getSector() == newCover) {
                setUrgency(bot, 0.0f);
                return 0.0f;
            }
            // Has to come before the next two lines overwrite what it compares. Coming from a
            // danger of the bot's own counts as a change even when the cover is the same.
            setChangedTarget(bot, danger != nullptr || newCover != getObject(int(bot->getBotId())));
            setObject(bot, newCover);
            danger = nullptr;
            generator->init(bot, dangerAt, coverPoint, newCover);
            setUrgency(bot, kStrategicUrgency);
            return kStrategicUrgency;
        }
    }
    unInit(bot);
    return 0.0f;
}

// Runs in a fixed order: rate the dangers, pick one, find a cover, compare both with the last
// rating, then test whether the bot is already hidden. Only a changed danger or cover, or having
// no cover, gets as far as aiming the generator and working out a new urgency.
float BBTakeCoverInfantry::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const int i = slot(bot);
    if (i < 0) return 0.0f;
    auto* generator = static_cast<BBPTakeCoverInfantry*>(getPlanGenerator());
    if (generator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) return keepWhileInitiated(bot);

    // What the bot knows of itself and of the danger around it.
    const takecover::OwnVehicle vehicle = takecover::ownVehicle(bot, kInfantryCoverPath);
    if (!vehicle.complete()) {
        unInit(bot);
        return 0.0f;
    }
    Information* own = vehicle.record;
    IPIPhysical* physical = vehicle.physical;
    IPIMobile* mobile = vehicle.mobile;
    Information* ownSector = takecover::sectorOf(own);
    OrderWeighting order(bot, getId());
    const zarn::Pos3 p = own->getPosition();
    const int type = physical->getStrengthType();
    const float now = takecover::gameTime();

    // The fire, the enemies heard and the enemies spotted.
    InfantryDangers dangers;
    rateInfantryDangers(bot, this, p, type, now, order, dangers);
    float total = dangers.total;
    const auto& sums = dangers.sums;
    const auto& candidates = dangers.candidates;

    // The cover the bot will take, its point and how it faces the danger.
    unsigned int newCover = kNoInformation;
    // The bot's own position stands in as the point when no cover is found.
    zarn::Pos3 coverPoint = p;
    float coverDot = 0.0f, coverMultiplier = 1.0f;
    bool dangerChanged = true;
    // A reference to the stored pointer: until it is assigned below it still names the danger of
    // the last rating.
    DangerObject*& danger = mDangers[size_t(i)];

    if (total > 0.0f) {
        // Choosing a cover needs the path finding.
        if (IAIPathfinding::getInstance() == nullptr) {
            reportAIAssertion(kInfantryCoverPath, __LINE__, "pathfinding", "");
            unInit(bot);
            return 0.0f;
        }
        size_t strongest = 0;
        // The strict comparison leaves the lower quadrant in place on a tie.
        for (size_t s = 1; s < 8; ++s)
            if (sums[s] > sums[strongest]) strongest = s;
        DangerObject* chosen = candidates[strongest];
        if (chosen == nullptr) {
            unInit(bot);
            return 0.0f;
        }
        // Must come before the copy below: `danger` may point at the very object that is about to
        // be overwritten, and the comparison would then find no change. A bot without an earlier
        // danger keeps the preset true.
        if (danger != nullptr) dangerChanged = !(*danger == *chosen);
        if (chosen->isInformation()) {
            // The candidate lives in the local `dangers` and ends with this call, so its handle or
            // shot is copied into the bot's lasting storage.
            mInfoDangers[size_t(i)].setHandle(static_cast<InfoDanger*>(chosen)->getHandle());
            danger = &mInfoDangers[size_t(i)];
        } else {
            mFireDangers[size_t(i)].setFireObject(static_cast<FireDanger*>(chosen)->getFireObject());
            danger = &mFireDangers[size_t(i)];
        }
        // Only an enemy can be inside a sector object; for a shot no cover is ruled out on that
        // ground.
        Information* dangerSector =
            danger->isInformation() ? takecover::sectorOf(static_cast<InfoDanger*>(danger)->resolve()) : nullptr;
        zarn::Pos3 dangerAt;
        if (!danger->getPosition(dangerAt)) {
            unInit(bot);
            return 0.0f;
        }
        // The result is not needed here: a failed search leaves `newCover` at kNoInformation,
        // which is tested below.
        getCoverObject(bot, dangerAt, dangerSector, false, newCover, coverPoint, coverDot, coverMultiplier, false);
    } else {
        // No danger of the bot's own: its commander's view of its area.
        return coverFromCommander(bot, generator, mobile, p, danger);
    }

    // The order's general factor.
    total = order.general(total);
    // Whether the danger or the cover changed since the last rating.
    const unsigned int lastCover = getObject(int(bot->getBotId()));
    // Having no cover always counts as a change, so such a bot is rated anew on each full update.
    // The last cover has to be read before setObject replaces it.
    const bool changed = dangerChanged || newCover == kNoInformation || newCover != lastCover;
    setChangedTarget(bot, changed);
    setObject(bot, newCover);

    // An enemy that cannot see the bot: it is covered already.
    if (danger->isInformation()) {
        Information* enemy = static_cast<InfoDanger*>(danger)->resolve();
        IAIEnvironment* environment = IAIEnvironment::getInstance();
        if (enemy != nullptr && environment != nullptr) {
            // Both ends of the line are left out of the test, otherwise the bot or the enemy would
            // block its own line.
            const std::vector<IAIObject*> ignore{own->getAIObject(), enemy->getAIObject()};
            if (environment->collideLineWithWorld(own->getPosition(), enemy->getPosition(), ignore,
                                                  bot->getLodLevel() != BLLFull, 1.0f, true)) {
                // Returns with the plan still in place; only the urgency drops to 0. Shots are not
                // tested this way, as they have no enemy to look from.
                setUrgency(bot, 0.0f);
                return 0.0f;
            }
        }
    }
    // The same danger and cover: the rating stays.
    if (!changed) return getUrgency(bot);

    // The plan generator is aimed at the danger from the cover's point.
    zarn::Pos3 dangerAt;
    danger->getPosition(dangerAt);
    // An enemy goes to the generator by its handle, a shot only by the place it came from.
    if (danger->isInformation())
        generator->init(bot, static_cast<InfoDanger*>(danger)->getHandle(), coverPoint, newCover);
    else
        generator->init(bot, dangerAt, coverPoint, newCover);
    // The urgency: the danger's rating and distance, the weight and the radio's call to take cover.
    const zarn::Vec3 toDanger = dangerAt - p;
    // The limits keep the second curve's argument between 0.02 and 1: a danger at distance 1
    // counts as 2, and one at 250 as 100.
    const float d = std::clamp(std::sqrt(toDanger.dot(toDanger)), 2.0f, 100.0f);
    const float s = takecover::radio(menu::RMLocalTakeCover, bot);
    // With curve values 0.8 and 0.5 at weight 1 the urgency is 0.4, or 0.8 when the radio term is
    // 1.
    float urgency =
        DecleiningSlopeCurve::calculate(total) * DecleiningSlopeCurve::calculate(d * 0.01f) * weight * (1.0f + s);
    // A bot already inside a sector object is less pressed to move: 0.4 becomes 0.2.
    if (ownSector != nullptr) urgency *= 0.5f;
    setUrgency(bot, urgency);
    return urgency;
}

}  // namespace vosk::qv::ai
