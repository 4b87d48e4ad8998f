// The commander's records of its bots: where each is ordered and stands, alive, dead, placed,
// teleporting or changing equipment, which strategic object each serves, and the bots kept at an
// area they reached.
#include "AI/Module/SAI.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <sstream>

#include "AI/IAISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SAICommon.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/CollectingHeap.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AIBot/Waypoints.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/WeightedChoice.h"

namespace vosk::qv::ai {

namespace {

// An assertion of the commander's bookkeeping with its text.
void saiAssert(int line, const char* expression, const std::string& text) {
    // The functions below are written to carry on or return after a report, so they pair these
    // checks with guards of their own wherever the failing case would touch a null object or an
    // end iterator.
    zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, line, expression) << text;
}

std::string botText(int id, const std::string& name) { return "Bot " + std::to_string(id) + " " + name; }

std::string positionText(const zarn::Pos3& p) {
    std::ostringstream out;
    out << p.x << "/" << p.y << "/" << p.z;
    return out.str();
}

}  // namespace

// Linear search for the first entry of this bot; end() means it is not queued. The second half of
// an entry is the object the bot was ordered to when handleDeadBot queued it, or -1.
std::list<std::pair<int, int>>::iterator SAI::queuedRespawn(int botId) {
    return std::find_if(mRespawnQueue.begin(), mRespawnQueue.end(),
                        [botId](const std::pair<int, int>& entry) { return entry.first == botId; });
}

// Ids below zero give null without asking the manager, so callers can pass a square field that
// holds -1 for "none" and test just the result.
AIStrategicObject* SAI::object(int id) {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    return manager != nullptr && id >= 0 ? manager->getStrategicObject(id) : nullptr;
}

// There are two ways to get null, and unit tells them apart: false means the bot's current
// equipment is not a unit and position was left untouched; true with null means it has a position
// but no object was found for it. Callers return quietly on the first and report the second.
AIStrategicObject* SAI::findObjectFor(Bot* bot, bool& unit, zarn::Pos3& position) const {
    Information* equipment = informationOf(bot->getCurrentEquipment());
    unit = UnitPredicate::isUnit(equipment);
    if (!unit) return nullptr;
    position = equipment->getPosition();
    const auto* unitPlugIn = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit));
    const auto* mobile = static_cast<const IPIMobile*>(equipment->getPlugIn(IPTMobile));
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return nullptr;
    // The choice depends on the equipment type and vehicle number as well as the position, so a
    // bot that changes equipment on the spot can belong to another object. Equipment without the
    // mobile plug-in is looked up with vehicle number -1.
    return manager->getClosestObject(position, unitPlugIn->getEquipmentType(),
                                     mobile != nullptr ? mobile->getVehicleNumber() : -1, mSide);
}

// A record without a bot, as setBotPositions can create, takes its id from its slot: the record in
// mRecords[7] answers 7. A record that is in no slot gives -1.
int SAI::BotInfo::id(const SAI* sai) const {
    if (m_bot != nullptr) return int(m_bot->getBotId());
    for (size_t i = 0; i < sai->mRecords.size(); ++i)
        if (sai->mRecords[i].get() == this) return int(i);
    return -1;
}

// Leaves the bot free and, if sob is given, present there. The record should hold no order or
// place on entry; the checks report one that does, and the old place is then cleared rather than
// left beside the new one.
void SAI::BotInfo::respawn(AIStrategicObject* sob, SAI* sai) {
    const int bot = id(sai);
    if (m_currentlyOrderedSquare != -1)
        saiAssert(__LINE__, "m_currentlyOrderedSquare == -1",
                  botText(bot, name()) + " is ordered to " + std::to_string(m_currentlyOrderedSquare));
    if (m_lastOrderedSquare != -1)
        saiAssert(__LINE__, "m_lastOrderedSquare == -1",
                  botText(bot, name()) + " was last ordered to " + std::to_string(m_lastOrderedSquare));
    if (m_currentlyOccupiedSquare != -1)
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == -1",
                  botText(bot, name()) + " is occupying to " + std::to_string(m_currentlyOccupiedSquare));
    // A bot that still holds a place (reported above and below) leaves it first, so that it stays
    // in one state: free where it is now.
    const bool wasPresent = sob != nullptr && sob->isPresentUnit(bot, sai->mSide);
    // Taken before remove, which empties these sets. Without the saved flags the checks at the end
    // could no longer see that the bot was already registered.
    const bool wasAssigned = sai->mAssignedBots.count(bot) != 0;
    const bool wasFree = sai->mFreeBots.count(bot) != 0;
    if (wasAssigned || wasFree || m_currentlyOrderedSquare != -1 || m_currentlyOccupiedSquare != -1) {
        // remove finds the objects to leave through the two square fields, so they are reset after
        // it and not before.
        remove(sai);
        m_currentlyOrderedSquare = m_currentlyOccupiedSquare = -1;
    }
    // Without an object the bot still becomes free, but its occupied square stays -1.
    if (sob != nullptr) {
        m_currentlyOccupiedSquare = sob->getId();
        if (!sob->setAsPresentUnit(bot, sai->mSide).second || wasPresent)
            saiAssert(__LINE__, "worked", botText(bot, name()) + " could not occupy " + std::to_string(sob->getId()));
    }
    if (wasAssigned)
        saiAssert(__LINE__, "assignedIter == sai->m_assignedBots.end()", std::to_string(bot) + " already assiged.");
    // The insertion is part of the condition and has to run. The saved flag is tested too because
    // remove has taken an earlier entry out, so the insertion alone would look fine.
    if (!sai->mFreeBots.insert(bot).second || wasFree)
        saiAssert(__LINE__, "worked", "Insert failed for " + std::to_string(bot));
}

// Finds the bot's entry in the old object's present set for callers that are not walking that set;
// the overload with an iterator does the move.
void SAI::BotInfo::occupy(AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai) {
    if (oldSob == nullptr) return;
    Iterator present = oldSob->getPresentUnits(sai->mSide).find(id(sai));
    occupy(present, oldSob, newSob, sai);
}

// Moves the bot's presence, and its availability if it has one, from one object to the other. An
// order is not touched: the bot stays in the assigned units of the object it was ordered to while
// it travels. If either object is null nothing changes, and presentIt is not moved on either.
void SAI::BotInfo::occupy(Iterator& presentIt, AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai) {
    const int bot = id(sai);
    const int side = sai->mSide;
    if (oldSob == nullptr || newSob == nullptr) return;
    if (m_currentlyOccupiedSquare != oldSob->getId())
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == oldSob->getId()",
                  botText(bot, name()) + " is occupying " + std::to_string(m_currentlyOccupiedSquare) + " not " +
                      std::to_string(oldSob->getId()));
    const bool present = presentIt != oldSob->getPresentUnits(side).end();
    if (!present)
        saiAssert(__LINE__, "presentIter != oldSob->getPresentUnits(sai->m_side).end()",
                  botText(bot, name()) + " is not present at " + std::to_string(oldSob->getId()));
    if (!newSob->setAsPresentUnit(bot, side).second)
        saiAssert(__LINE__, "worked", botText(bot, name()) + " could not occupy " + std::to_string(newSob->getId()));
    const bool assigned = sai->mAssignedBots.count(bot) != 0;
    // Availability is kept by the object a bot stands in, so it has to move along, and in the same
    // kind: an available attacker of the old object becomes one of the new. A free bot or one
    // under way to an ordered object is in neither set and just changes its presence.
    if (oldSob->unregisterAvailableAttacker(bot, side)) {
        newSob->registerAvailableAttacker(bot, side);
        if (!assigned)
            saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", std::to_string(bot) + " is not assiged.");
    } else if (oldSob->unregisterAvailableDefender(bot, side)) {
        newSob->registerAvailableDefender(bot, side);
        if (!assigned)
            saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", std::to_string(bot) + " is not assiged.");
    }
    // presentIt is held by reference because updateBotPositions walks this set and does not step
    // the iterator itself after a move; it counts on finding the next entry here. An end iterator
    // must not be erased, hence the test.
    if (present) oldSob->removeAsPresentUnit(presentIt, side);
    m_currentlyOccupiedSquare = newSob->getId();
    if (m_currentlyOccupiedSquare == -1)
        saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", std::to_string(bot) + " occupies strange area.");
}

// Looks the bot up among the free ones; a bot that is not free is reported and left as it is.
void SAI::BotInfo::assign(bool attack, SAI* sai) {
    Iterator free = sai->mFreeBots.find(id(sai));
    if (free == sai->mFreeBots.end()) {
        saiAssert(__LINE__, "freeIter != sai->m_freeBots.end()", std::to_string(id(sai)));
        return;
    }
    assign(free, attack, sai);
}

// Takes a bot from free to assigned and offers it as attacker or defender at the object it stands
// in. It has no order yet, so m_currentlyOrderedSquare stays -1 until assignToObject.
// mAssignedBots therefore holds both available and ordered bots, while an object's
// getAssignedUnits holds those ordered to that object.
void SAI::BotInfo::assign(Iterator& freeIt, bool attack, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (m_currentlyOrderedSquare != -1) saiAssert(__LINE__, "m_currentlyOrderedSquare == -1", idText);
    if (m_currentlyOccupiedSquare == -1) saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", idText);
    const bool atEnd = freeIt == sai->mFreeBots.end();
    if (atEnd)
        saiAssert(__LINE__, "freeIter != sai->m_freeBots.end()", idText);
    else if (*freeIt != bot)
        saiAssert(__LINE__, "*freeIter == m_bot->getBotId()", idText);
    AIStrategicObject* position = object(m_currentlyOccupiedSquare);
    if (position == nullptr) {
        saiAssert(__LINE__, "position != __null", idText);
    } else if (!(attack ? position->registerAvailableAttacker(bot, sai->mSide)
                        : position->registerAvailableDefender(bot, sai->mSide))) {
        saiAssert(__LINE__, "worked", idText);
    }
    // erase returns the following entry, so a caller walking mFreeBots can go on from freeIt
    // without stepping it.
    if (!atEnd) freeIt = sai->mFreeBots.erase(freeIt);
    if (!sai->mAssignedBots.insert(bot).second) saiAssert(__LINE__, "worked", idText);
}

// The available set searched is that of the object the bot stands in, not of newOwner, because
// availability is registered where the bot is.
void SAI::BotInfo::assignToObject(AIStrategicObject* newOwner, bool attack, SAI* sai) {
    AIStrategicObject* sob = object(m_currentlyOccupiedSquare);
    if (sob == nullptr) {
        saiAssert(__LINE__, "sob != __null", std::to_string(id(sai)));
        return;
    }
    Iterator avail = sob->getAvailableBots(attack, sai->mSide).find(id(sai));
    if (avail == sob->getAvailableBots(attack, sai->mSide).end())
        saiAssert(__LINE__, "availIter != sob->getAvailableBots(attack, sai->m_side).end()", std::to_string(id(sai)));
    assignToObject(avail, newOwner, attack, sai);
}

// Turns an available bot into an ordered one: it leaves the available set where it stands and
// joins the assigned units of newOwner. mAssignedBots needs no change, as assign has already put
// the bot there. A null newOwner is refused before anything is altered.
void SAI::BotInfo::assignToObject(Iterator& availIt, AIStrategicObject* newOwner, bool attack, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (newOwner == nullptr) {
        saiAssert(__LINE__, "newOwner != __null", idText);
        return;
    }
    if (m_currentlyOrderedSquare != -1) saiAssert(__LINE__, "m_currentlyOrderedSquare == -1", idText);
    if (m_currentlyOccupiedSquare == -1) saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", idText);
    // Both fields get the id, but removeAssigned later resets just the current one, so the last
    // order can still be read after the bot is released.
    m_currentlyOrderedSquare = m_lastOrderedSquare = newOwner->getId();
    // isDueForRetaining measures from this time how long the bot has had its order.
    m_orderTime = sai::aiGameTime();
    AIStrategicObject* position = object(m_currentlyOccupiedSquare);
    if (position == nullptr) {
        saiAssert(__LINE__, "position != __null", idText);
    } else if (!(attack ? position->unregisterAvailableAttacker(availIt, sai->mSide)
                        : position->unregisterAvailableDefender(availIt, sai->mSide))) {
        saiAssert(__LINE__, "worked",
                  botText(bot, name()) +
                      (attack ? " could not be unregistrered as an available attacker in "
                              : " could not be unregistrered as an available defender in ") +
                      std::to_string(position->getId()));
    }
    if (!newOwner->getAssignedUnits(sai->mSide).insert(bot).second) saiAssert(__LINE__, "worked", idText);
}

// For callers without an iterator into the owner's assigned units; finds the entry and passes it
// on.
void SAI::BotInfo::removeAssigned(AIStrategicObject* owner, bool toFree, SAI* sai) {
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", std::to_string(id(sai)));
        return;
    }
    Iterator assigned = owner->getAssignedUnits(sai->mSide).find(id(sai));
    removeAssigned(owner, assigned, toFree, sai);
}

// Ends the bot's order. With toFree the bot leaves mAssignedBots but is not yet put into
// mFreeBots: the caller completes that with free(false) or, in remove, drops the bot altogether.
// Without toFree it stays assigned and becomes available again at the object it stands in.
void SAI::BotInfo::removeAssigned(AIStrategicObject* owner, Iterator& assignedIt, bool toFree, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    const int side = sai->mSide;
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", idText);
    } else {
        if (m_currentlyOrderedSquare != owner->getId())
            saiAssert(__LINE__, "m_currentlyOrderedSquare == owner->getId()",
                      idText + " " + std::to_string(m_currentlyOrderedSquare) + " " + std::to_string(owner->getId()));
        AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(side);
        if (assignedIt == assigned.end())
            saiAssert(__LINE__, "assignedIter != owner->getAssignedUnits(sai->m_side).end()", idText);
        if (assigned.find(bot) == assigned.end())
            saiAssert(__LINE__,
                      "owner->getAssignedUnits(sai->m_side).end() != "
                      "owner->getAssignedUnits(sai->m_side).find(m_bot->getBotId())",
                      idText);
        // assignedIt moves on to the next entry, which releaseUnitsFromObject needs to continue
        // its walk over this same set.
        if (assignedIt != assigned.end()) assignedIt = assigned.erase(assignedIt);
        if (assigned.find(bot) != assigned.end())
            saiAssert(__LINE__,
                      "owner->getAssignedUnits(sai->m_side).end() == "
                      "owner->getAssignedUnits(sai->m_side).find(m_bot->getBotId())",
                      idText);
    }
    if (toFree) {
        if (sai->mAssignedBots.erase(bot) == 0)
            saiAssert(__LINE__, "assIter != sai->m_assignedBots.end()", idText + " not assiged.");
    } else if (AIStrategicObject* sob = object(m_currentlyOccupiedSquare)) {
        // The kind of availability follows the object the order came from, not the one the bot
        // stands in: a bot released from an attacked object is offered as an attacker. With no
        // owner it becomes a defender.
        if (owner != nullptr && owner->isAttack(side))
            sob->registerAvailableAttacker(bot, side);
        else
            sob->registerAvailableDefender(bot, side);
    } else {
        saiAssert(__LINE__, "sob != __null", idText);
    }
    m_orderTime = 0.0f;
    // Cleared last, since the check at the top compares this field with the owner's id.
    m_currentlyOrderedSquare = -1;
}

// Pass true for a bot that is available at its object: it is taken out of that set and out of
// mAssignedBots first. Pass false when removeAssigned with toFree has already done the removal, so
// that just the insertion into mFreeBots is left.
void SAI::BotInfo::free(bool fromAvailable, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    AIStrategicObject* owner = object(m_currentlyOccupiedSquare);
    if (owner == nullptr) saiAssert(__LINE__, "owner != __null", idText);
    if (fromAvailable) {
        // The kind is not known here, so the defenders are tried when the bot was not among the
        // attackers; it is reported if neither set held it.
        if (owner != nullptr && !owner->unregisterAvailableAttacker(bot, sai->mSide) &&
            !owner->unregisterAvailableDefender(bot, sai->mSide))
            saiAssert(__LINE__, "worked", idText);
        if (sai->mAssignedBots.erase(bot) == 0)
            saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", idText + " not assigned.");
    }
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + idText);
}

// For a caller that already knows the kind and holds an iterator into the owner's available set,
// so no search through both kinds is needed.
void SAI::BotInfo::free(AIStrategicObject* owner, bool attack, Iterator& availIt, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", idText);
    } else if (!(attack ? owner->unregisterAvailableAttacker(availIt, sai->mSide)
                        : owner->unregisterAvailableDefender(availIt, sai->mSide))) {
        saiAssert(__LINE__, "worked", idText);
    }
    if (sai->mAssignedBots.erase(bot) == 0)
        saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", idText + " not assigned.");
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + idText);
}

// Takes the bot out of the object sets and the commander's sets according to its state: ordered,
// available or free. The occupied square is left in the record, so the caller has to reset it, as
// respawn and setAsDead do.
void SAI::BotInfo::remove(SAI* sai) {
    const int bot = id(sai);
    AIStrategicObject* sob = object(m_currentlyOccupiedSquare);
    zarn::streamDebug() << "Remove";
    // An ordered bot is in the assigned units of one object and possibly present at another, so
    // both have to be left.
    if (AIStrategicObject* ordered = object(m_currentlyOrderedSquare)) {
        removeAssigned(ordered, true, sai);
        if (sob == nullptr)
            saiAssert(__LINE__, "sob != __null", std::to_string(bot));
        else
            sob->removeAsPresentUnit(bot, sai->mSide);
    } else if (sob != nullptr) {
        // An assigned bot without an order is an available one. free(true) clears its availability
        // but also enters it into mFreeBots, which the erase at the end takes back.
        if (sai->mAssignedBots.count(bot) != 0) free(true, sai);
        sob->removeAsPresentUnit(bot, sai->mSide);
    } else if (m_currentlyOccupiedSquare != -1) {
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == -1", std::to_string(bot));
    }
    // Covers a bot that was free from the start as well as one that passed through free just
    // above. Erasing an id that is not there does nothing.
    sai->mFreeBots.erase(bot);
}

// Expects remove to have run: it resets the record but just reports a bot still listed as free or
// assigned. With the squares at -1 a later respawn starts from the state it checks for.
void SAI::BotInfo::setAsDead(SAI* sai) {
    const int bot = id(sai);
    m_aliveTime = 0.0f;
    m_currentlyOrderedSquare = m_lastOrderedSquare = m_currentlyOccupiedSquare = -1;
    if (sai->mFreeBots.count(bot) != 0)
        saiAssert(__LINE__, "sai->m_freeBots.find(m_bot->getBotId()) == sai->m_freeBots.end()", std::to_string(bot));
    if (sai->mAssignedBots.count(bot) != 0)
        saiAssert(__LINE__, "sai->m_assignedBots.find(m_bot->getBotId()) == sai->m_assignedBots.end()",
                  std::to_string(bot));
}

// Adds the bot to mFreeBots and nothing else; its squares and any entry in mAssignedBots are the
// caller's concern.
void SAI::BotInfo::setAsFree(SAI* sai) {
    const int bot = id(sai);
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + std::to_string(bot));
}

// Also restarts the order time, so the wait in isDueForRetaining begins anew. The current order is
// not changed.
void SAI::BotInfo::setLastOrderedSquare(int id) {
    m_orderTime = sai::aiGameTime();
    m_lastOrderedSquare = id;
}

// Writes a bot's squares straight into its record, creating one without a bot if there is none.
// Only the record and the commander's two sets change; the objects' present, available and
// assigned sets are not updated here.
void SAI::setBotPositions(int botId, int ordered, int current) {
    if (botId < 0) return;
    // Slots are indexed by bot id, so id 7 needs eight of them. Slots added in between stay null,
    // which is why users of a record test it first.
    if (!validBotId(botId)) mRecords.resize(size_t(botId) + 1);
    std::unique_ptr<BotInfo>& slot = mRecords[size_t(botId)];
    if (slot == nullptr) slot.reset(new (std::nothrow) BotInfo(nullptr));
    if (slot == nullptr) return;
    slot->m_currentlyOrderedSquare = ordered;
    // With no order given, the last ordered square keeps its earlier value.
    if (ordered != -1) slot->m_lastOrderedSquare = ordered;
    slot->m_currentlyOccupiedSquare = current;
    (ordered != -1 ? mAssignedBots : mFreeBots).insert(botId);
    (ordered != -1 ? mFreeBots : mAssignedBots).erase(botId);
}

// Places a living bot, as free, at the object closest to its equipment and takes it off the
// respawn queue. A bot reported alive while it is dead is refused and nothing changes.
void SAI::setBotIsAlive(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    Bot* bot = info->m_bot;
    if (bot->isDead()) {
        saiAssert(__LINE__, "false", std::to_string(botId) + " " + bot->getName());
        return;
    }
    bool unit = false;
    zarn::Pos3 position;
    AIStrategicObject* sob = findObjectFor(bot, unit, position);
    // No unit to place the bot by is not an error; placeBotsAwaitingEquipment calls again for the
    // bots it is waiting on.
    if (!unit) return;
    if (sob == nullptr) {
        saiAssert(__LINE__, "sob != __null",
                  botText(botId, bot->getName()) + " at " + positionText(position) + " has no closest strategic area.");
        return;
    }
    info->respawn(sob, this);
    const auto queued = queuedRespawn(botId);
    if (queued != mRespawnQueue.end()) {
        zarn::streamDebug() << "Dead is alive";
        // Dropped after the bot has been placed, so the returns above leave a queued bot in the
        // queue.
        mRespawnQueue.erase(queued);
    }
}

// A bot is placed once it is free or assigned (alive and at an object), or queued for a spawn.
bool SAI::isPlaced(int botId) {
    return mFreeBots.count(botId) != 0 || mAssignedBots.count(botId) != 0 ||
           queuedRespawn(botId) != mRespawnQueue.end();
}

// A bot the game spawned before the bot manager gave it its equipment had nothing to place by
// when its record was made. It is placed at the first update that finds its equipment; one that
// died, left or was placed otherwise meanwhile is no longer waited for.
void SAI::placeBotsAwaitingEquipment() {
    // Returning true drops the id from the waiting list. The steps of setBotIsAlive leave
    // mAwaitingEquipment alone, and that must stay so, because it is called while the list is
    // being erased from.
    std::erase_if(mAwaitingEquipment, [this](int botId) {
        const BotInfo* info = record(botId);
        if (info == nullptr || info->m_bot == nullptr || info->m_bot->isDead() || isPlaced(botId)) return true;
        setBotIsAlive(botId);
        // An attempt that found no unit or no object leaves the bot unplaced, so it stays on the
        // list for the next update.
        return isPlaced(botId);
    });
}

void SAI::setBotIsDead(int botId) {
    handleDeadBot(botId);
    zarn::streamDebug() << "Bot " << botId << " registrered as dead @ " << sai::aiGameTime() << ' ' << mDeadBots.size();
}

// Takes the bot out of all places and queues it for a spawn together with the order it had: bot 7
// ordered to object 12 is queued as (7, 12), and without an order as (7, -1).
void SAI::handleDeadBot(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr) return;
    // Read first, because remove ends the order and sets the field to -1.
    const int ordered = info->m_currentlyOrderedSquare;
    zarn::streamDebug() << "Dead";
    info->remove(this);
    mRespawnQueue.emplace_back(botId, ordered);
    // Has to follow remove, which still needs the squares that are wiped here.
    info->setAsDead(this);
}

// Runs a teleport through the same bookkeeping as a death: the bot leaves its object and waits in
// the respawn queue until setBotIsAlive places it where it arrives.
void SAI::handleTeleportingBot(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    const int group = BotSpawner::findSuitableSpawnGroup(mSide);
    // Group 0 means there is nowhere to send the bot, so it returns while the bot still has its
    // order and place.
    if (group == 0) return;
    Bot* bot = info->m_bot;
    bot->setIsInTransitionPhase(true);
    zarn::streamDebug() << "Teleport Change.";
    handleDeadBot(botId);
    if (AIPlayer* player = bot->getPlayer()) {
        player->setSpawnGroup(group);
        if (IAIEnvironment::instance != nullptr) IAIEnvironment::instance->teleportBot(player);
    }
}

// The bot gives up its order or availability first, then moves to the object that suits its new
// equipment. It ends up free, so it can be assigned afresh.
void SAI::handleChangingBot(int botId) {
    zarn::streamDebug() << "Change. " << botId;
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    Bot* bot = info->m_bot;
    const char* label = "Free Changed ";
    if (mFreeBots.count(botId) == 0) {
        if (AIStrategicObject* ordered = object(info->m_currentlyOrderedSquare)) {
            // removeAssigned takes the bot out of mAssignedBots and free(false) then enters it
            // into mFreeBots; either call alone would leave the change half done.
            info->removeAssigned(ordered, true, this);
            info->free(false, this);
            label = "Was ordered ";
        } else if (object(info->m_currentlyOccupiedSquare) != nullptr) {
            info->free(true, this);
            label = "Not ordered ";
        } else {
            label = "Otherwise ";
        }
    }
    zarn::streamDebug() << label << botId << ' ' << bot->getName();
    bool unit = false;
    zarn::Pos3 position;
    AIStrategicObject* closest = findObjectFor(bot, unit, position);
    // With no unit to measure from, the bot keeps the object it occupied, though it has already
    // been freed.
    if (!unit) return;
    if (closest == nullptr) {
        saiAssert(__LINE__, "closest != __null",
                  "Can't find object " + std::to_string(info->m_currentlyOccupiedSquare) + "  for " + bot->getName() +
                      " at " + positionText(position));
        return;
    }
    if (info->m_currentlyOccupiedSquare == closest->getId()) return;
    AIStrategicObject* present = object(info->m_currentlyOccupiedSquare);
    if (present == nullptr) {
        saiAssert(__LINE__, "present != __null",
                  "Can't find object " + std::to_string(info->m_currentlyOccupiedSquare) + "  for " + bot->getName() +
                      " in " + std::to_string(closest->getId()));
        return;
    }
    // The bot is free by now, so occupy finds no availability to carry over and moves its presence
    // alone.
    info->occupy(present, closest, this);
    zarn::streamDebug() << "Occupy " << present->getId() << " -> " << closest->getId();
}

void SAI::setBotHasChangedEquipment(int botId) {
    handleChangingBot(botId);
    zarn::streamDebug() << "Bot " << botId << " registrered as changed @ " << sai::aiGameTime();
}

// The question uses up the entry: the first call for a found bot gives true, and the next gives
// false until it is entered again.
bool SAI::foundDeadBot(int botId) {
    if (mFoundDeadBots.erase(botId) == 0) return false;
    zarn::streamDebug() << botId << " is found dead.";
    return true;
}

// Orders an available bot to an object and returns the object it stands in, not the one it is sent
// to: a bot at 4 ordered to 9 gives 4. The result is -1 for an unregistered bot or one that stands
// nowhere. position must point into the available set being walked.
int SAI::assignBot(std::set<int>::iterator& position, int objectId, int botId, bool attack) {
    BotInfo* info = record(botId);
    AIStrategicObject* target = object(objectId);
    // The iterator always moves past the bot, so that a walk over the available bots ends.
    const auto skip = [&] {
        AIStrategicObject* at = info != nullptr ? object(info->m_currentlyOccupiedSquare) : nullptr;
        if (at == nullptr) return;
        for (bool kind : {true, false}) {
            // Both kinds are searched, since the bot may be listed under either. The iterator is
            // stepped where it really stands at this bot, and never from the end.
            AIStrategicObject::BotSet& bots = at->getAvailableBots(kind, mSide);
            if (bots.find(botId) == position && position != bots.end()) ++position;
        }
    };
    if (info == nullptr) {
        saiAssert(__LINE__, "m_bots[botId] != __null", std::to_string(botId) + " is an unregistrered bot.");
        ++position;
        return -1;
    }
    const int standing = info->m_currentlyOccupiedSquare;
    if (target == nullptr) {
        saiAssert(__LINE__, "sob != __null",
                  "Bot " + std::to_string(botId) + " ordered to unknown strategic object " + std::to_string(objectId));
        skip();
        return standing;
    }
    // The iterator must stand at the bot in the set of the object the bot stands in: one of another
    // set cannot be erased there.
    AIStrategicObject* at = object(standing);
    if (at == nullptr || at->getAvailableBots(attack, mSide).find(botId) != position) {
        saiAssert(__LINE__, "availIter != sob->getAvailableBots(attack, sai->m_side).end()", std::to_string(botId));
        ++position;
        return standing;
    }
    // position is passed by reference into the removal from the available set, so there is no step
    // here as in the failing cases; a further one would miss a bot.
    info->assignToObject(position, target, attack, this);
    return standing;
}

// Frees the bots ordered to the object and returns how many. It works on the commander's own side;
// the side argument is not used.
int SAI::releaseUnitsFromObject(int objectId, int /*side*/) {
    AIStrategicObject* owner = object(objectId);
    if (owner == nullptr) return 0;
    AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(mSide);
    int released = 0;
    for (auto it = assigned.begin(); it != assigned.end();) {
        BotInfo* info = record(*it);
        if (info == nullptr) {
            // An id without a record has no state to free, so it is dropped from the set and not
            // counted.
            it = assigned.erase(it);
            continue;
        }
        // Moves the iterator to the next entry by erasing this one, so the loop has no step of its
        // own.
        info->removeAssigned(owner, it, true, this);
        info->free(false, this);
        ++released;
    }
    return released;
}

// Frees the one bot at assignedIt and leaves the iterator at the next. The result is true on each
// path, also when the object is unknown or the iterator is at the end, so it does not tell whether
// a bot was released.
bool SAI::releaseUnitFromObject(int objectId, std::set<int>::iterator& assignedIt, int /*side*/) {
    AIStrategicObject* owner = object(objectId);
    if (owner == nullptr) return true;
    AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(mSide);
    if (assignedIt == assigned.end()) return true;
    // Copied because the removal moves assignedIt on, and the id is still needed for the log text.
    const int botId = *assignedIt;
    if (BotInfo* info = record(botId)) {
        info->removeAssigned(owner, assignedIt, true, this);
        info->free(false, this);
    } else {
        assignedIt = assigned.erase(assignedIt);
    }
    // The manager needs no null test: object() found the owner through it above.
    const AIStrategicArea* area = AIStrategicObjectManager::getInstance()->getStrategicArea(objectId);
    zarn::streamDebug() << objectId << ' ' << (area != nullptr ? area->getName() : std::string())
                        << " dropped  bot: " << botId << " @ " << sai::aiGameTime();
    return true;
}

// Goes through the areas, hands each present bot to the neighbour that draws it more strongly,
// then looks for bots to retain. Areas are visited by rising id, so a bot moved from area 3 to
// area 5 is looked at again in the same call, while one moved to area 2 waits for the next call.
void SAI::updateBotPositions() {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return;
    const size_t count = manager->getNumberOfStrategicObjectIds();
    for (size_t index = 0; index < count; ++index) {
        AIStrategicObject* sob = manager->getStrategicObject(int(index));
        // Ids can be empty or belong to objects of another type; just those of type 0 are handled
        // as areas.
        if (sob == nullptr || sob->getType() != 0) continue;
        AIStrategicArea* area = manager->getStrategicArea(int(index));
        if (area == nullptr) continue;
        // The neighbours a bot may move on to, whatever its vehicle: the areas among them.
        mNeighbourAreas.clear();
        for (AIStrategicObject* neighbour : area->getNeighbouringObjects())
            if (neighbour != nullptr && neighbour->getType() == 0)
                if (auto* neighbourArea = cachedCast<AIStrategicArea>(neighbour))
                    mNeighbourAreas.push_back(neighbourArea);
        AIStrategicObject::BotSet& present = area->getPresentUnits(mSide);
        // Each path must advance the iterator exactly once: the paths that leave the bot here step
        // it, and a move leaves that to occupy, which removes the entry.
        for (auto it = present.begin(); it != present.end();) {
            const int id = *it;
            Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
            if (bot == nullptr) {
                saiAssert(__LINE__, "bot != __null", std::to_string(id) + " is not a valid bot.");
                ++it;
                continue;
            }
            Information* equipment = informationOf(bot->getCurrentEquipment());
            if (!UnitPredicate::isUnit(equipment)) {
                ++it;
                continue;
            }
            const int type = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit))->getEquipmentType();
            const int group = IAISettings::instance != nullptr ? IAISettings::instance->getVehicleGroup(type) : -1;
            const zarn::Pos3 position = equipment->getPosition();
            AIStrategicObject* best = area;
            // The bot's own area sets the mark, and a neighbour has to exceed it. With 3.0 here
            // and neighbours at 3.0 and 4.5, the first changes nothing and the second wins; on a
            // tie the bot stays, so it does not swing between equal areas.
            float bestGravity = area->gravity(position, mSide);
            for (AIStrategicArea* neighbour : mNeighbourAreas) {
                // The vehicle limits apply to neighbours alone: a bot already in an area that does
                // not admit its vehicle is not driven out by this test.
                if (!neighbour->isAllowedVehicleGroup(group) || neighbour->isExpelledUnit(type) ||
                    neighbour->isLandingZoneUser(type))
                    continue;
                const float g = neighbour->gravity(position, mSide);
                if (g > bestGravity) bestGravity = g, best = neighbour;
            }
            if (best == area) {
                ++it;
                continue;
            }
            BotInfo* info = record(id);
            if (info == nullptr) {
                saiAssert(__LINE__, "m_bots[*presentIter] != __null", std::to_string(id) + " is an unregistrered bot.");
                ++it;
                continue;
            }
            info->occupy(it, area, best, this);
        }
        // Comes after the moves, because isDueForRetaining accepts only bots still present in this
        // area.
        retainArrivedBots(*area);
    }
}

bool SAI::isDueForRetaining(int botId, const AIStrategicObject& area, float now) const {
    const BotInfo* info = getBotInfo(botId);
    Bot* bot = info != nullptr ? info->m_bot : nullptr;
    if (bot == nullptr) return false;
    WaypointList* waypoints = bot->getWaypoints();
    // Only a bot at the end of its order's route can be due; the rest asks more of it.
    if (waypoints == nullptr || !waypoints->isFinished() || waypoints->getId() != 1) return false;
    AIPlayer* player = bot->getPlayer();
    IAIObject* soldier = player != nullptr ? player->getSoldier() : nullptr;
    // The bot counts as on foot when its current equipment is its own soldier object.
    const bool onFoot = soldier != nullptr && bot->getCurrentEquipment() == soldier->getInformation(mSide);
    const float timeout = onFoot ? 20.0f : 35.0f;
    // For an order given at 100, a bot on foot is due once the time passes 120 and one in a
    // vehicle once it passes 135. Two or more spotted enemies hold it back. The presence test
    // matters because an area's assigned units also include bots still on their way from
    // elsewhere.
    return now - info->m_orderTime > timeout && bot->getSpottedEnemyObjects().size() < 2 &&
           area.isPresentUnit(botId, mSide);
}

// A bot that has stood at its goal too long is re-ordered by the area it is in, and its order
// time renewed.
void SAI::retainArrivedBots(AIStrategicArea& area) {
    // One time serves the whole pass. A bot that retainBot moves into a set visited later is not
    // picked twice, because its renewed order time makes the elapsed time zero.
    const float now = sai::aiGameTime();
    for (AIStrategicObject::BotSet* bots :
         {&area.getAssignedUnits(mSide), &area.getAvailableAttackers(mSide), &area.getAvailableDefenders(mSide)}) {
        // Re-ordering changes the sets, so the ids are taken first.
        mRetainCandidates.assign(bots->begin(), bots->end());
        for (int id : mRetainCandidates) {
            if (!isDueForRetaining(id, area, now)) continue;
            area.retainBot(mSide, id);
            // The record is used without a null test because isDueForRetaining returns true only
            // for a bot that has one.
            mRecords[size_t(id)]->m_orderTime = now;
        }
    }
}

}  // namespace vosk::qv::ai
