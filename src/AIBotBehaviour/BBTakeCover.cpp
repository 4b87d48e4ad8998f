/*
 * Rates how urgently a ground or sea vehicle should move behind cover and aims the plan generator
 * at the spot. A full update runs over the incoming fire and then over the spotted enemies, both
 * filling the same per-sector tables of sums, maxima and candidate dangers. The candidate of the
 * winning sector becomes the bot's stored danger, the others are deleted, and a cover is sought
 * against the one kept. The stored danger outlives the call, so the next full update can tell
 * whether the target has changed.
 */
#include "AIBotBehaviour/BBTakeCover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BBRoam.h"
#include "AIBotBehaviour/FireDanger.h"
#include "AIBotBehaviour/InfoDanger.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/TakeCoverRating.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kVehicleCoverPath = "AIBotBehaviour/BBTakeCover";
// Enemies nearer than this count as this far.
constexpr float kNearestSpotted = 5.0f;
// Danger nearer than this counts as this far in the urgency.
constexpr float kNearestDanger = 10.0f;
}  // namespace

BBTakeCover::BBTakeCover(unsigned char id, unsigned char priority, BBPTakeCover* generator,
                         std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {
    allocateObjects();
    setAllBots(0.0f, true);
    // One entry per bot, indexed by slot(bot). A non-null entry is owned here and is deleted by
    // reset, by a later rating or by the destructor.
    mDangers.assign(size_t(botCount()), nullptr);
    mCount = botCount();
}

BBTakeCover::~BBTakeCover() {
    for (DangerObject* danger : mDangers) delete danger;
}

void BBTakeCover::reset(Bot* bot) {
    BotBehaviour::reset(bot);
    if (const int i = slot(bot); i >= 0) {
        delete mDangers[size_t(i)];
        // Cleared so that the next rating does not compare its danger with a deleted one.
        mDangers[size_t(i)] = nullptr;
    }
}

DangerObject* BBTakeCover::getDanger(int botId) const {
    return botId >= 0 && botId < mCount ? mDangers[size_t(botId)] : nullptr;
}

// Takes ownership of `previous` and deletes it. Callers that have not touched the bot's entry in
// mDangers pass null, which leaves the stored danger alive; callers that have replaced the entry
// pass the old pointer, which the table no longer holds.
float BBTakeCover::standDown(Bot* bot, DangerObject* previous) {
    if (PlanGenerator* generator = getPlanGenerator(); generator != nullptr && generator->isInitiated(bot))
        generator->unInit(bot);
    setChangedTarget(bot, false);
    setUrgency(bot, 0.0f);
    delete previous;
    return 0.0f;
}

float BBTakeCover::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const int i = slot(bot);
    if (i < 0) return 0.0f;
    auto* generator = static_cast<BBPTakeCover*>(getPlanGenerator());
    if (generator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // A short update ends here, so the stored danger and the cover object are replaced on full
    // updates only.
    if (!fullUpdate) return keepWhileInitiated(bot);

    // What the bot knows of itself and of the danger around it.
    const int side = bot->getSide();
    const takecover::OwnVehicle vehicle = takecover::ownVehicle(bot, kVehicleCoverPath);
    if (!vehicle.complete()) return standDown(bot, nullptr);
    Information* own = vehicle.record;
    IPIPhysical* physical = vehicle.physical;
    IPIMobile* mobile = vehicle.mobile;
    std::list<Bot::SpottedObject*>& spotted = bot->getSpottedEnemyObjects();
    Bot::IncomingFire& fire = takecover::incomingFire(bot);
    // Nothing spotted and no fire: nothing to take cover from.
    if (spotted.empty() && fire.empty()) return standDown(bot, nullptr);

    // The dangers summed and their maxima by direction.
    std::array<float, 8> sums{};
    std::array<float, 8> maxima{};
    std::array<DangerObject*, 8> candidates{};
    float total = 0.0f;
    OrderWeighting order(bot, getId());
    const zarn::Pos3 p = own->getPosition();
    const int type = physical->getStrengthType();
    const float now = takecover::gameTime();

    // The fire that came in.
    for (const auto& [shot, shooter] : fire) {
        if (shot == nullptr) continue;
        const zarn::Vec3 d = shot->getOrigin() - p;
        const std::array<int, 2> sectors = BBRoam::sectorsOf(d.x, d.z);
        float v = takecover::decayed(*shot, type, now);
        // A shot that missed counts four fifths: a decayed value of 10 adds 8 to both of its
        // sectors, but only once to the total.
        if (!shot->getHit()) v *= 0.8f;
        for (const int s : sectors) sums[size_t(s)] += v;
        total += v;
        for (const int s : sectors) {
            // The maxima start at 0 and the comparison is strict, so a source worth nothing never
            // becomes a candidate.
            if (!(v > maxima[size_t(s)])) continue;
            maxima[size_t(s)] = v;
            // The cast relies on the order of the loops: enemies are rated later, so a candidate
            // met here can only be a FireDanger.
            if (DangerObject*& candidate = candidates[size_t(s)]; candidate != nullptr)
                static_cast<FireDanger*>(candidate)->setFireObject(shot);
            else if ((candidate = new (std::nothrow) FireDanger(shot)) == nullptr)
                zarn::streamError() << "AI::Allocation failed";
        }
    }

    // The sector object the bot is in.
    Information* ownSector = takecover::record(mobile->getSector());

    // The enemies the bot has spotted, by their strength over their distance.
    for (Bot::SpottedObject* sighting : spotted) {
        const unsigned int h = sighting->getHandle();
        Information* enemy = takecover::record(h);
        if (enemy == nullptr || enemy->getSide() == side || !vehicleOccupied(h, side) ||
            enemy->getPlugIn(IPTUnit) == nullptr)
            continue;
        const zarn::Pos3 q = enemy->getPosition();
        const zarn::Vec3 d = q - p;
        const std::array<int, 2> sectors = BBRoam::sectorsOf(d.x, d.z);
        float r = std::sqrt(d.dot(d));
        // The floor is applied before the halving below, so an enemy in the bot's own sector
        // object can count as near as 2.5. Strength 20 at distance 3 gives 20 / 5 = 4, or 20 / 2.5
        // = 8 in the same sector.
        if (r <= kNearestSpotted) r = kNearestSpotted;
        if (ownSector != nullptr && takecover::sameObject(takecover::sectorOf(enemy), ownSector)) r *= 0.5f;
        float v = 0.0f;
        // The parts of the chain all share the distance of the enemy itself, but each is weighed
        // by the orders under its own handle.
        takecover::forEachInChain(enemy, h, side, [&](Information& part, unsigned int handle) {
            v += order.weigh(handle, takecover::battleStrength(part, type) / r);
        });
        for (const int s : sectors) sums[size_t(s)] += v;
        total += v;
        for (const int s : sectors) {
            if (!(v > maxima[size_t(s)])) continue;
            maxima[size_t(s)] = v;
            DangerObject*& candidate = candidates[size_t(s)];
            // An enemy that outweighs another enemy only changes the handle. One that outweighs a
            // shot needs a new object, since the danger is then of another class.
            if (candidate != nullptr && candidate->isInformation()) {
                static_cast<InfoDanger*>(candidate)->setHandle(h);
            } else {
                delete candidate;
                if ((candidate = new (std::nothrow) InfoDanger(h)) == nullptr)
                    zarn::streamError() << "AI::Allocation failed";
            }
        }
    }

    // Nothing to fear: the earlier danger stays.
    if (!(total > 0.0f)) {
        for (DangerObject* candidate : candidates) delete candidate;
        return standDown(bot, nullptr);
    }

    // The danger: the strongest source of the sector with the greatest sum.
    if (IAIPathfinding::getInstance() == nullptr) {
        reportAIAssertion(kVehicleCoverPath, __LINE__, "pathfinding", "");
        for (DangerObject* candidate : candidates) delete candidate;
        return standDown(bot, nullptr);
    }
    DangerObject* previous = mDangers[size_t(i)];
    // A reference into the table: assigning to `danger` stores the bot's danger at once, which is
    // why the old pointer is saved first and has to be deleted on each way out.
    DangerObject*& danger = mDangers[size_t(i)];
    danger = nullptr;
    float best = 0.0f;
    for (size_t s = 0; s < 8; ++s) {
        // With sums 3, 5, 5 the first candidate is taken, then deleted in favour of the second,
        // and the third is deleted because it is not greater. A sector whose allocation failed has
        // no candidate and is passed over.
        if (sums[s] > best && candidates[s] != nullptr) {
            delete danger;
            danger = candidates[s];
            best = sums[s];
        } else {
            delete candidates[s];
        }
    }
    if (danger == nullptr) return standDown(bot, previous);

    // Where the danger is, and the sector object it is in.
    Information* dangerSector = nullptr;
    if (danger->isInformation()) dangerSector = takecover::sectorOf(static_cast<InfoDanger*>(danger)->resolve());
    zarn::Pos3 dangerAt;
    if (!danger->getPosition(dangerAt)) return standDown(bot, previous);

    // The best cover object against it.
    takecover::CoverChoice cover =
        takecover::chooseVehicleCover(bot, *own, *physical, *mobile, dangerAt, dangerSector, order);
    // Without a usable cover the bot's object keeps its earlier value and the total drops to 0.
    if (cover.best > 0.0f) setObject(bot, cover.handle);
    total = cover.best > 0.0f ? total * cover.multiplier : 0.0f;

    // The order's general factor.
    total = order.general(total);

    // Somewhere to go: the generator takes the danger and the cover point.
    if (!(total > 0.0f)) return standDown(bot, previous);
    // Compares the objects and not the pointers, so it has to run before `previous` is deleted.
    setChangedTarget(bot, previous == nullptr || !(*previous == *danger));
    setUrgency(bot, 0.0f);
    delete previous;
    danger->getPosition(dangerAt);
    const unsigned int coverObject = getObject(int(bot->getBotId()));
    if (!danger->isInformation())
        generator->init(bot, dangerAt, cover.point, coverObject);
    else
        generator->init(bot, static_cast<InfoDanger*>(danger)->getHandle(), cover.point, coverObject);
    const zarn::Vec3 toDanger = dangerAt - p;
    const float distance = std::max(std::sqrt(toDanger.dot(toDanger)), kNearestDanger);
    const float s = takecover::radio(menu::RMLocalTakeCover, bot);
    // The constant comes off before the scaling: a curve product of 0.69 at weight 1 gives 0.5, or
    // 1.0 when the radio term is 1. A product under 0.19 turns the rating negative.
    const float urgency =
        (1.0f + s) * (DecleiningSlopeCurve::calculate(total) * SCurve::calculate(distance * 0.1f) - 0.19f) * weight;
    setUrgency(bot, urgency);
    return urgency;
}

}  // namespace vosk::qv::ai
