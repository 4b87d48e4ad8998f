/*
 * Answers queries about the running AI by walking from the manager singletons to the object asked
 * for and turning what it finds into text, numbers or vectors. Bot queries start at botOf and side
 * queries at saiOf; both give null when the object cannot be reached, and each query maps that
 * null to its own fallback value. Nothing is cached here, so every call reads the state of that
 * moment. The world state's getObjects is separate: it walks the object grid and collects what one
 * side knows.
 */
#include "AI/Module/SmartFunctionContainer.h"

#include <sstream>

#include "AI/Module/BotBehaviourManager.h"
#include "AI/IAIMain.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/UrgencyGenerator.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::qv::ai {

namespace {

// Every bot the manager holds is a bot main object.
BotMain* botOf(unsigned int id) {
    // The manager is read anew on each call, so a query made before it exists ends like one for an
    // unknown id. The cast is unchecked and rests wholly on the rule above.
    IBotManager* bots = IBotManager::instance;
    return bots != nullptr ? static_cast<BotMain*>(bots->getBotFromId(id)) : nullptr;
}

// The side's strategic AI; a warning without one.
ISAI* saiOf(int side) {
    // A missing main AI and a side without an AI give the same null and the same warning, so
    // callers only choose a fallback.
    ISAI* sai = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    if (sai == nullptr) zarn::streamWarning() << "Error: No SAI available for side " << side;
    return sai;
}

}  // namespace

std::string SmartFunctionContainer::getAllBots() {
    std::ostringstream out;
    const unsigned int count = IBotManager::instance != nullptr ? IBotManager::instance->getBotCount() : 0;
    // Ids are tried from 0 to count - 1 and one without a bot leaves no line: with a count of 3
    // and nothing at id 1, two lines come out. A bot without a player still gets its line, with an
    // empty name.
    for (unsigned int id = 0; id < count; ++id)
        if (BotMain* bot = botOf(id))
            out << bot->getBotId() << " " << (bot->getPlayer() != nullptr ? bot->getPlayer()->getName() : "") << "\n";
    return out.str();
}

zarn::Vec3 SmartFunctionContainer::getBotPosition(unsigned int id) {
    BotMain* bot = botOf(id);
    // The position hangs on a chain: bot, current equipment, its information, the AI object, the
    // world object. A null at any link gives the zero vector, which a caller cannot tell from a
    // bot standing at the origin.
    Information* info = bot != nullptr ? informationOf(bot->getCurrentEquipment()) : nullptr;
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    if (object == nullptr || object->getObject() == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return zarn::Vec3(object->getObject()->getAbsolutePosition());
}

zarn::Vec3 SmartFunctionContainer::getBotGoalPosition(unsigned int id) {
    BotMain* bot = botOf(id);
    WaypointList* waypoints = bot != nullptr ? bot->getWaypoints() : nullptr;
    zarn::Pos3 goal(0.0f, 0.0f, 0.0f);
    // The goal is filled in by the call and counts only when the call gives true.
    if (waypoints == nullptr || !waypoints->getGoalPoint(goal)) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return zarn::Vec3(goal);
}

int SmartFunctionContainer::getBotSide(unsigned int id) {
    zarn::streamDebug() << "Getting bot side";
    BotMain* bot = botOf(id);
    return bot != nullptr ? bot->getSide() : 0;
}

bool SmartFunctionContainer::getBotVitals(unsigned int id) {
    zarn::streamDebug() << "Getting bot vitals";
    BotMain* bot = botOf(id);
    if (bot == nullptr) {
        // This debug word is the only thing that tells a missing bot from a living one, since both
        // give false.
        zarn::streamDebug() << "apa";
        return false;
    }
    return bot->isDead();
}

// A player without a soldier or without a current vehicle is in no vehicle either.
std::string SmartFunctionContainer::getBotVehicle(unsigned int id) {
    BotMain* bot = botOf(id);
    if (bot == nullptr) return "NoBot";
    AIPlayer* player = bot->getPlayer();
    IAIObject* soldier = player != nullptr ? player->getSoldier() : nullptr;
    IAIObject* vehicle = player != nullptr ? player->getCurrentVehicle() : nullptr;
    // The soldier itself can stand as the current vehicle; that counts as being on foot.
    if (soldier == nullptr || vehicle == nullptr || vehicle == soldier) return "NoVehicle";
    // A vehicle that is no AIObject has no type name to read and gives an empty string, a third
    // answer beside "NoBot" and "NoVehicle".
    auto* object = dynamic_cast<AIObject*>(vehicle);
    return object != nullptr ? object->getObjectTypeName() : std::string();
}

KitType SmartFunctionContainer::getBotKit(unsigned int id) {
    BotMain* bot = botOf(id);
    return bot != nullptr ? KitType(bot->getSpawnKit()) : KitType(0);
}

std::string SmartFunctionContainer::getBotBehaviourList(unsigned int id) {
    // The bot is only checked for existence: the number of behaviours and their names do not
    // depend on it, so every valid id gets the same list.
    if (botOf(id) == nullptr) return "NoBot";
    const BotBehaviourManager* names = BotBehaviourManager::getInstance();
    std::ostringstream out;
    for (int i = 0; i < int(BotMain::getNBehaviours()); ++i)
        out << i << " " << (names != nullptr ? names->getBehaviourName(i) : std::string()) << "\n";
    return out.str();
}

// A behaviour number beyond the bot's behaviours is warned of and reads nothing: "0 0".
std::string SmartFunctionContainer::getBehaviourInfo(unsigned int behaviour, unsigned int id) {
    BotMain* bot = botOf(id);
    if (bot == nullptr) return "NoBot";
    // This check guards both arrays indexed below. With 5 behaviours, 4 is the last number let
    // through.
    if (behaviour >= BotMain::getNBehaviours()) {
        zarn::streamWarning() << "Illegal behaviour id";
        return "0 0\n";
    }
    UrgencyGenerator** generators = bot->getBehaviourUrgencyGenerators();
    UrgencyGenerator* generator = generators != nullptr ? generators[behaviour] : nullptr;
    const float* mods = bot->getCurrentBehaviourMods();
    std::ostringstream out;
    // The urgency is asked of the generator now, for this bot. A missing generator or missing
    // modifiers put 0 in their own place only, so the line keeps its two numbers.
    if (generator != nullptr)
        out << generator->getUrgency(bot);
    else
        out << "0";
    out << " " << (mods != nullptr ? mods[behaviour] : 0.0f) << "\n";
    return out.str();
}

int SmartFunctionContainer::getActiveBehaviour(unsigned int id) {
    BotMain* bot = botOf(id);
    if (bot == nullptr) return 0;
    BotBehaviour* active = bot->getActiveBehaviour();
    // Behaviour numbers start at 0, so a result of 0 can mean that behaviour as well as an unknown
    // bot; only -1 is unambiguous.
    return active != nullptr ? int(active->getId()) : -1;
}

zarn::Vec2 SmartFunctionContainer::getStrategyHeat(unsigned int strategy, int side) {
    ISAI* sai = saiOf(side);
    return sai != nullptr ? sai->getStrategyHeat(strategy) : zarn::Vec2(0.0f, 0.0f);
}

std::string SmartFunctionContainer::listSAIStrategies(int side) {
    ISAI* sai = saiOf(side);
    return sai != nullptr ? sai->listStrategies() : "0";
}

std::string SmartFunctionContainer::getActiveStrategy(int side) {
    ISAI* sai = saiOf(side);
    if (sai == nullptr) return "0";
    // A side can have an AI and still no active strategy. Both cases answer "0"; only the warning
    // tells them apart.
    const Strategy* active = sai->getActiveStrategy();
    if (active == nullptr) {
        zarn::streamWarning() << "Error: No active strategy for side " << side;
        return "0";
    }
    return active->getName();
}

void StrategicWorldState::getObjects(int side, std::list<Information*>& out) {
    // Emptied before the early return, so the caller never keeps entries of an earlier call when
    // there is no object manager.
    out.clear();
    if (zarn::world::objectManager == nullptr) return;
    for (const auto& [key, object] : zarn::world::objectManager->getAllObjectsFromGrid()) {
        IAIObject* aiObject = object != nullptr ? object->getAIObject() : nullptr;
        if (aiObject == nullptr) continue;
        // Objects the side has no information of are left out, so the list can be shorter than the
        // grid. It holds bare pointers, not copies.
        if (Information* info = informationOf(aiObject->getInformation(side))) out.push_back(info);
    }
}

}  // namespace vosk::qv::ai
