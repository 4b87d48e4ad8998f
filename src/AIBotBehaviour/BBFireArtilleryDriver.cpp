/*
 * Decides which of two owned behaviours rates the bot, then copies the answer into its own slot
 * for that bot. The bot's equipment leads to a record, then to that object's first secondary
 * object and its record for the bot's side; a break in this chain is reported and rates 0. The
 * urgency and the changed-target flag are kept here as well as in the large-bore member, so they
 * can be copied only after that member has run.
 */
#include "AIBotBehaviour/BBFireArtilleryDriver.h"

#include <new>
#include <string>

#include "AIBotBehaviour/BBFireLargeBore.h"
#include "AIBotBehaviour/BBFireUnarmed.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kDriverSource = "AIBotBehaviour/BBFireArtilleryDriver";

// Yields null after logging when memory runs out, so users of mUnarmed and mLargeBore test them
// before use.
template <class T, class... Args>
std::unique_ptr<T> member(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return std::unique_ptr<T>(made);
}

}  // namespace

// The large-bore member gets the gun-part flag false, because calculateUrgency already passes it
// the gun part's record; with true it would look for a secondary object of the gun itself.
BBFireArtilleryDriver::BBFireArtilleryDriver(unsigned char id, unsigned char priority, BBPFire* generator,
                                             std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, bits, curve, inhibitors), mUnarmed(member<BBFireUnarmed>(id, priority)),
      mLargeBore(member<BBFireLargeBore>(id, priority, generator, bits, curve, inhibitors, false)) {
    allocateObjects();
    setAllBots(0.0f, true);
    // The member registered itself first: the generator reports to the driver.
    if (generator != nullptr) generator->setUrgencyGenerator(this);
}

// Runs before the members are destroyed, while mLargeBore can still let go of the shared
// generator.
BBFireArtilleryDriver::~BBFireArtilleryDriver() {
    // The generator is the driver's; the member only used it.
    if (mLargeBore != nullptr) releasePlanGenerator(*mLargeBore);
}

float BBFireArtilleryDriver::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (bot == nullptr || slot(bot) < 0) return 0.0f;
    const auto none = [&] {
        setChangedTarget(bot, false);
        setUrgency(bot, 0.0f);
        return 0.0f;
    };
    Information* driven =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (driven == nullptr) {
        reportAIAssertion(kDriverSource, __LINE__, "info != __null", "No info, shouldn't be calculating urgencies.");
        return none();
    }
    AIObject* object = driven->getAIObject();
    const std::string typeName = object != nullptr ? object->getObjectTypeName() : std::string();
    int iterator = 0;
    AIObject* gun = object != nullptr ? object->getFirstSecondaryObject(iterator) : nullptr;
    // A resolved gunPart also proves gun non-null, which the plug-in lookup further down relies
    // on.
    Information* gunPart =
        gun != nullptr ? informationManager->getInformation(gun->getInformation(bot->getSide())) : nullptr;
    if (gunPart == nullptr) {
        zarn::Debug::constdebug(zarn::DTAssert, kDriverSource, __LINE__, "secondary != __null")
            << "No secondary object, " << typeName << " should not have BBFireArtilleryDriver.";
        return none();
    }
    if (gunPart->getPlugIn(IPTUnit) == nullptr) {
        zarn::Debug::constdebug(zarn::DTAssert, kDriverSource, __LINE__, "secondaryUnit != __null")
            << "No secondary object has no unit, " << typeName << " should not have BBFireArtilleryDriver.";
        return none();
    }
    const auto* gunUnit = dynamic_cast<const AIObjectUnit*>(gun->getPlugIn(AOKUnit));
    if (gunUnit != nullptr && gunUnit->isOccupied() && mLargeBore != nullptr) {
        // The means of moving comes from the driven vehicle, not the gun part; null makes the
        // member rate a fixed gun.
        auto* mobile = static_cast<IPIMobile*>(driven->getPlugIn(IPTMobile));
        const float urgency = mLargeBore->calculateUrgency(bot, fullUpdate, weight, gunPart, mobile);
        setUrgency(bot, urgency);
        setChangedTarget(bot, mLargeBore->hasChangedTarget(bot));
        return urgency;
    }
    setChangedTarget(bot, false);
    const float urgency = mUnarmed != nullptr ? mUnarmed->calculateUrgency(bot, fullUpdate, weight) : 0.0f;
    setUrgency(bot, urgency);
    return urgency;
}

}  // namespace vosk::qv::ai
