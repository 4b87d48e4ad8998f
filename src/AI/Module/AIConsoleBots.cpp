/*
 * Resolves the names and ids typed at the console into live objects, then hands them to the AI
 * main object, the bot manager, the settings modifier or a single bot. A lookup that fails ends
 * the command, mostly with a warning in the stream, while the kill commands and the code words
 * answer with text instead. The number of behaviours must be set before bots can be added or given
 * orders, because the arrays of modifiers are sized by it. Moral administrators are shared through
 * m_moralAdmins, where "default" is made on first request and kept. Code words also cost the local
 * player's side tickets, and each ticket lost is then scored as a team kill.
 */
#include "AI/Module/AIConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>

#include "AI/Module/AILODManager.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IAISettings.h"
#include "AI/IAISettingsModifier.h"
#include "AI/IBotManager.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntrySoldierPose.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneRoll.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankTurnTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"
#include "AIPlanInterpreter/Main/Entries/EntryTriggerContinously.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfoWrapper.h"
#include "AIPlanInterpreter/Main/Entries/EntrySense.h"
#include "AIPlanInterpreter/Main/Entries/EntryKeyTurretAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretLookAt.h"
#include "AI/Module/StrategyManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/IGameServer.h"

// The console's bot operations: adding, updating and killing bots, the code words, the sides'
// standard personalities and moral administrators, and the orders given to one bot.
namespace vosk::qv::ai {

namespace {
void adminAllocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// The administrator "default" over the N behaviours the settings count; null when a part
// cannot be made. Each part is held until the one that owns it next exists.
BotMoralAdmin* makeDefaultMoralAdmin() {
    // Missing settings, a count of 0 and the unset value -1 all end as n = 0. Without the test for
    // a positive count, -1 would turn into an enormous size_t in the allocation of the row.
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : 0;
    const size_t n = count > 0 ? size_t(count) : 0;
    // All six arrays are requested without exceptions and tested together below. When one fails,
    // the unique_ptrs free those that succeeded as the function returns.
    std::unique_ptr<float[]> probabilities(new (std::nothrow) float[1]{1.0f});
    std::unique_ptr<float[]> row(new (std::nothrow) float[n == 0 ? 1 : n]);
    std::unique_ptr<float*[]> modifiers(new (std::nothrow) float*[1]);
    std::unique_ptr<bool[]> takingOrders(new (std::nothrow) bool[1]{true});
    std::unique_ptr<float[]> thresholds(new (std::nothrow) float[2]{0.0f, 1.0f});
    std::unique_ptr<BotMoral*[]> morals(new (std::nothrow) BotMoral*[1]);
    if (!probabilities || !row || !modifiers || !takingOrders || !thresholds || !morals) {
        adminAllocationFailed();
        return nullptr;
    }
    // One neutral factor per behaviour: with five behaviours the row is 1.0 five times. The single
    // moral gets this row as its only set of modifiers.
    std::fill_n(row.get(), n, 1.0f);
    // This is a borrowed pointer until the releases below. The row keeps its own unique_ptr so
    // that a failed BotMoral still frees it.
    modifiers[0] = row.get();
    std::unique_ptr<BotMoral> moral(new (std::nothrow)
                                        BotMoral(1, probabilities.get(), modifiers.get(), takingOrders.get()));
    // When the nothrow new yields null, the constructor has not run and nothing has taken the
    // arrays, so the unique_ptrs still have to free them.
    if (moral == nullptr) {
        adminAllocationFailed();
        return nullptr;
    }
    // The moral owns its arrays now.
    probabilities.release();
    // From here the row is reached only through modifiers[0]. Keeping it in its unique_ptr as well
    // would free it at the end of this function while the moral still uses it.
    row.release();
    modifiers.release();
    takingOrders.release();
    // The moral is lent to the array but stays held by its unique_ptr, so the failure branch below
    // destroys it along with the morals and thresholds arrays.
    morals[0] = moral.get();
    auto* admin = new (std::nothrow) BotMoralAdmin(1, morals.get(), thresholds.get());
    if (admin == nullptr) {
        adminAllocationFailed();
        return nullptr;
    }
    // These releases must come after the administrator is known to exist. Releasing earlier would
    // leak the moral and both arrays when its allocation fails.
    moral.release();
    morals.release();
    thresholds.release();
    return admin;
}
}  // namespace

// The checks both add operations share, in their order, the equipment between the player and the
// administrator for addBot only. False after the first refusal's warning.
bool AIConsole::botIngredients(const std::string& player, int side, const std::string& moralAdmin,
                               const std::string& personality, const std::string* equipment, BotIngredients& found) {
    // The result is filled in field by field, so after a refusal it may be partly set. Callers
    // must use it only when the return value is true.
    found.main = getActiveAIMain();
    if (found.main == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return false;
    }
    // The cast folds two tests into one: -1 becomes a huge unsigned number and fails like 3 does,
    // leaving 0, 1 and 2. Side 0 is therefore accepted here, though isStandardSide refuses it.
    if (static_cast<unsigned>(side) > 2u) {
        zarn::streamWarning() << "Error: Side is invalid: " << side;
        return false;
    }
    // Only -1 counts as not set; a count of 0 passes. The test stands before the administrator
    // lookup because "default" cannot be made until the count is known.
    if (IAISettings::instance == nullptr || IAISettings::instance->getNBehaviours() == -1) {
        zarn::streamWarning() << "Error: Number of behaviours has to be set first";
        return false;
    }
    // A missing player manager is treated like an unknown name, so both give the same warning.
    found.player =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getPlayerFromName(player) : nullptr;
    if (found.player == nullptr) {
        zarn::streamWarning() << "Error: Player '" << player << "' doesn't exist";
        return false;
    }
    // Null is a valid outcome meaning no equipment. It holds when the caller passes no equipment
    // string, as addUnspawnedBot does, and when the string is exactly "NoEquipment". Any other
    // name must resolve to an object or the add is refused.
    found.object = nullptr;
    if (equipment != nullptr && *equipment != "NoEquipment") {
        found.object = zarn::world::objectManager != nullptr
                           ? zarn::world::objectManager->getObjectFromNameHash(*equipment)
                           : nullptr;
        if (found.object == nullptr) {
            zarn::streamWarning() << "Error: Object '" << *equipment << "' doesn't exist";
            return false;
        }
    }
    // The administrator is the console's shared one: a refused add leaves it in place.
    found.admin = getMoralAdminFromName(moralAdmin);
    if (found.admin == nullptr) {
        zarn::streamWarning() << "Error: BotMoralAdmin '" << moralAdmin << "' doesn't exist";
        return false;
    }
    // The pointer found here is passed on to the AI main object without a copy being made in this
    // file, so it refers to the console's own set of modifiers.
    found.personality = findBehaviourModifiers(personality);
    if (found.personality == nullptr) {
        zarn::streamWarning() << "Error: Personality '" << personality << "' doesn't exist";
        return false;
    }
    return true;
}

namespace {
// The id of the bot the AI main object just added, or -1 after the warning of a refusal.
int addedBotId(bool added) {
    if (!added || IBotManager::instance == nullptr) {
        zarn::streamWarning() << "Error while adding bot";
        return -1;
    }
    zarn::streamDebug() << "Successfully added bot";
    // The new bot is taken to be the last in the manager's list, so its id is the count less one:
    // with five bots after the add, the id is 4. This holds only when called straight after the
    // add, before another bot joins.
    return static_cast<int>(IBotManager::instance->getBotCount()) - 1;
}
}  // namespace

// Passing the address of the equipment name is what switches on the equipment check in
// botIngredients. The add itself runs as the argument of addedBotId, so the bot count is read
// after it.
int AIConsole::addBot(const std::string& player, int side, const std::string& moralAdmin,
                      const std::string& personality, const std::string& equipment) {
    BotIngredients found;
    if (!botIngredients(player, side, moralAdmin, personality, &equipment, found)) return -1;
    return addedBotId(found.main->addBot(found.player, side, found.admin, found.personality, found.object));
}

// The null in place of an equipment name skips the object lookup, and the object is not passed on.
int AIConsole::addUnspawnedBot(const std::string& player, int side, const std::string& moralAdmin,
                               const std::string& personality) {
    BotIngredients found;
    if (!botIngredients(player, side, moralAdmin, personality, nullptr, found)) return -1;
    return addedBotId(found.main->addUnspawnedBot(found.player, side, found.admin, found.personality));
}

// An active AI main is required although the object itself is not used here; the work is done by
// the bot.
void AIConsole::updateBot(int botId) {
    if (getActiveAIMain() == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return;
    }
    Bot* bot = getBotFromId(botId);
    if (bot == nullptr) {
        zarn::streamWarning() << "Error: Illegal bot id";
        return;
    }
    if (bot->updateBot())
        zarn::streamDebug() << "Successfully updated bot";
    else
        zarn::streamWarning() << "Error while updating bot";
}

namespace {
// Returned as the answer by the two kill commands that return text, and written as a warning by
// killAllBots, which returns nothing.
constexpr const char* kNoBotManager = "No active BotManager found.";

// Kills the game player of the bot; false when the game has no such player.
bool killPlayerOf(Bot& bot) {
    // The game knows players, not bots, so the kill goes by the id of the player the bot holds.
    // That id is separate from the bot id used by the console, and a bot without a player gives
    // false.
    const AIPlayer* seat = bot.getPlayer();
    return game != nullptr && seat != nullptr && game->killPlayer(seat->getId());
}

// The name and id serve only to word the answer; the bot reference alone decides who is killed.
std::string killAnswer(Bot& bot, const std::string& name, const std::string& id) {
    if (killPlayerOf(bot)) return "Bot " + name + " id: " + id + " has been killed.";
    return "Failed to kill bot " + name + " id: " + id + ".";
}
}  // namespace

// The bots stay in the bot manager's list under their ids: only their players die.
std::string AIConsole::killBotName(const std::string& name) {
    // The manager is checked first so that its absence is reported as such and not as an unknown
    // name.
    if (IBotManager::instance == nullptr) return kNoBotManager;
    Bot* bot = IBotManager::instance->getBotFromName(name);
    if (bot == nullptr) return "Failed to find bot with name: " + name + ". Check caps.";
    return killAnswer(*bot, name, std::to_string(bot->getBotId()));
}

std::string AIConsole::killBotId(int botId) {
    if (IBotManager::instance == nullptr) return kNoBotManager;
    // A negative id, taken unsigned, lies beyond every list.
    Bot* bot = IBotManager::instance->getBotFromId(unsigned(botId));
    if (bot == nullptr) return "Failed to find bot with id: " + std::to_string(botId) + ".";
    const AIPlayer* seat = bot->getPlayer();
    // A bot without a player has no name to show, and killPlayerOf then fails as well. For id 7
    // the answer reads "Failed to kill bot", an empty name, then "id: 7."
    return killAnswer(*bot, seat != nullptr ? seat->getName() : std::string(), std::to_string(botId));
}

void AIConsole::killAllBots() {
    IBotManager* bots = IBotManager::instance;
    if (bots == nullptr) {
        zarn::streamWarning() << kNoBotManager;
        return;
    }
    // The count can be read once because a kill takes no bot out of the list. Empty entries are
    // passed over, and a kill that fails is not reported.
    const unsigned count = bots->getBotCount();
    for (unsigned i = 0; i < count; ++i)
        if (Bot* bot = bots->getBot(i)) killPlayerOf(*bot);
}

namespace {

// The code words in the order they are tried. The second strategic-AI word has the Latin-1 letter
// 0xE4 where the first has an "a".
enum class CheatCode { GodMode, EnemyBots, StrategicAI, Statistics, CheatingBots, FrameRate, CameraSpawn, Zokit, None };
// The first matching row wins, and several words may share one code. A new word needs a row here,
// and a new effect also needs an enumerator and a case in AIConsole::code. The hex escape ends by
// itself before "nder" because n is not a hex digit; a following letter from a to f would be
// swallowed into it.
constexpr std::pair<const char*, CheatCode> kCheatCodes[] = {
    {"Merel.Vandquist", CheatCode::GodMode},
    {"Ferdinad.Lubomirsky", CheatCode::EnemyBots},
    {"Wilbur.Engstrander", CheatCode::StrategicAI},
    {"Wilbur.Engstr\xE4nder", CheatCode::StrategicAI},
    {"WhisperingOwlsAtTheNorthernMoors", CheatCode::Statistics},
    {"FrogsMayDanceUp", CheatCode::CheatingBots},
    {"BreakfastOnTheMoons", CheatCode::FrameRate},
    {"RunningFeelsSoVeryGrand", CheatCode::CameraSpawn},
    {"ZOKIT", CheatCode::Zokit},
};

// ASCII letters compare without case; every other byte exactly.
bool sameCodeWord(const std::string& word, const char* code) {
    // The range test replaces the library's tolower, so the result does not depend on the locale.
    // Taking the byte as unsigned keeps 0xE4 above 'Z' and returns it unchanged.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    size_t i = 0;
    for (; i < word.size() && code[i] != '\0'; ++i)
        if (lower(static_cast<unsigned char>(word[i])) != lower(static_cast<unsigned char>(code[i]))) return false;
    // The loop stops at the end of the shorter text, so both must end together. "ZOKI" stops at 4
    // with a 'T' left in the code word, and "ZOKITS" stops at 5 with a letter left in the typed
    // word; both are refused.
    return i == word.size() && code[i] == '\0';
}

CheatCode cheatCodeOf(const std::string& word) {
    for (const auto& [text, code] : kCheatCodes)
        if (sameCodeWord(word, text)) return code;
    // None is not an error value to be ignored: AIConsole::code answers it with a penalty of its
    // own.
    return CheatCode::None;
}

// The count left after a cut by the factor, taken in single precision and truncated.
int cutTickets(int tickets, float factor) { return static_cast<int>(static_cast<float>(tickets) * factor); }

}  // namespace

// A word runs its effect in the switch and sets a factor, after which the tickets are cut and the
// loss is scored. The cases that return from inside the switch skip both steps, so a refused
// command costs nothing.
std::string AIConsole::code(const std::string& word) {
    zarn::world::IPlayer* localPlayer =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    QVPlayer* local = getQVPlayer(localPlayer);
    if (local == nullptr) return "Error, could not find local player.";
    const int team = local->getTeam();
    // A player of neither side has no score record: its tickets count as none and stay so.
    zarn::world::TeamScore* score = zarn::world::scoreManager != nullptr && (team == 1 || team == 2)
                                        ? zarn::world::scoreManager->getTeamScore(unsigned(team))
                                        : nullptr;
    // Taken before any case runs, because the cut is worked out from this number and the loss is
    // measured against it at the end.
    const int oldTickets = score != nullptr ? score->tickets : 0;
    AIMain* aiMain = getActiveAIMain();
    AILODManager* lod = AILODManager::getInstance();
    // The cast of a null game gives null, so only the camera case has to test the result.
    auto* gameBase = dynamic_cast<Game*>(game.get());
    std::ostringstream answer;
    // The value 1 means no cut by a factor. The unknown word relies on it, since it sets the
    // tickets itself.
    float factor = 1.0f;
    switch (cheatCodeOf(word)) {
        case CheatCode::GodMode: {
            auto* server = game != nullptr ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
            if (server != nullptr) {
                // The mode is flipped and then read back, so the answer reports the state the
                // server actually holds after the call.
                server->setGodMode(!server->getGodMode());
                answer << "Turning GOD MODE " << (server->getGodMode() ? 1 : 0);
            } else {
                answer << "Error, no game server active.";
            }
            factor = 0.25f;
            break;
        }
        case CheatCode::EnemyBots: {
            // The status is tested before anything is changed, and leaving here keeps the tickets
            // untouched.
            if (game == nullptr || game->getGameStatus() != GSPlaying)
                return "Error, game must be running for this command.";
            IBotManager* bots = IBotManager::instance;
            if (bots == nullptr) return "Error, no active BotManager found.";
            const unsigned count = bots->getBotCount();
            // Every bot whose side differs from the player's is hit, so for a player of side 1
            // that covers side 0 as well as side 2.
            for (unsigned i = 0; i < count; ++i)
                if (Bot* bot = bots->getBot(i); bot != nullptr && bot->getSide() != team) killPlayerOf(*bot);
            factor = 0.5f;
            answer << "All ENEMY BOTS KILLED. Have a nice day.";
            break;
        }
        case CheatCode::StrategicAI:
            if (aiMain == nullptr) return "Error, no active AI.";
            aiMain->setSAIEnable(!aiMain->getSAIEnable());
            answer << "Turning SAI " << (aiMain->getSAIEnable() ? 1 : 0);
            factor = 0.33f;
            break;
        case CheatCode::Statistics: {
            if (aiMain == nullptr) return "Error, no active AI.";
            // Everything is switched off first and the wanted displays are switched on after it.
            // With the order reversed, showAll(false) would come last and could undo them.
            aiMain->showAll(false);
            aiMain->showBot(true);
            aiMain->setShowStrategicAreas(true);
            aiMain->setShowStrategies(true);
            // The wording follows the server host's setting, which this case reads but does not
            // change. Without a host it reports the statistics as off.
            const bool shown = gameServerHost != nullptr && gameServerHost->getShowAIStats();
            answer << (shown ? "AI STATS are turned on. Behold the inner workings of the AI."
                             : "AI STATS are turned off.");
            factor = 0.5f;
            break;
        }
        case CheatCode::CheatingBots:
            if (lod == nullptr) return "Error, no active LODManager.";
            // This sets a fixed value and is not a toggle. Entering the word again leaves the
            // distance as it is but cuts the tickets once more: 100 become 75, then 56.
            lod->setBasicLODDistance(0.5f);
            answer << "The bots are CHEATING now, be aware.";
            factor = 0.75f;
            break;
        case CheatCode::FrameRate:
            if (lod == nullptr) return "Error, no active LODManager.";
            // The same name reads the state without an argument and sets it with one, so this line
            // flips the setting.
            lod->lodEnable(!lod->lodEnable());
            answer << "There goes the FRAME RATE.";
            factor = 0.75f;
            break;
        case CheatCode::CameraSpawn:
            if (gameBase != nullptr) gameBase->setSpawnAtCameraPosition(!gameBase->getSpawnAtCameraPosition());
            answer << (gameBase != nullptr && gameBase->getSpawnAtCameraPosition()
                           ? "SPAWNING AT CAMERA position is enabled. Let's have a nice gathering - right HERE!"
                           : "SPAWNING AT CAMERA position is disabled.");
            factor = 0.8f;
            break;
        // Returns at once, so this word costs no tickets and scores no team kills.
        case CheatCode::Zokit: return "MNBLOX!";
        case CheatCode::None:
            answer << "Trying to cheat? \nShame on you! \n Feel my Wrath.";
            // Tickets drop to 1, never to 0, and a side with 1 or fewer is left alone. From 50
            // tickets, 49 are lost and scored below.
            if (score != nullptr && oldTickets > 1) score->setTickets(1);
            break;
    }
    // The cut starts from the earlier count and drops the fraction: 7 tickets at 0.5 give 3.5,
    // stored as 3, and the 4 lost are then scored. A single ticket falls to 0 under any of the
    // factors.
    if (score != nullptr && factor != 1.0f) score->setTickets(cutTickets(oldTickets, factor));
    // Each ticket lost is a team kill of the local player; the count is read again every time.
    for (int penalties = 0; score != nullptr && penalties < oldTickets - score->tickets; ++penalties)
        zarn::world::scoreManager->scoreEvent(local, zarn::world::SMTeamKill);
    return answer.str();
}

// A registered administrator wins, even one registered as "default". Otherwise only that name can
// be made on demand, and its row is sized by the number of behaviours at that moment; a later
// change of the number does not remake it.
BotMoralAdmin* AIConsole::getMoralAdminFromName(const std::string& name) {
    if (const auto found = m_moralAdmins.find(name); found != m_moralAdmins.end()) return found->second;
    if (name != "default" || IAISettings::instance == nullptr || IAISettings::instance->getNBehaviours() < 0)
        return nullptr;
    BotMoralAdmin* made = makeDefaultMoralAdmin();
    // Only a finished administrator is stored, so a failed allocation is tried again at the next
    // request. Later callers receive this same pointer and must not delete it.
    if (made != nullptr) m_moralAdmins.emplace(name, made);
    return made;
}

namespace {
// The settings keep a standard personality and moral administrator for sides 1 and 2 only.
bool isStandardSide(int side) {
    // The helper gives its own warning, so callers just return when it says false.
    if (side == 1 || side == 2) return true;
    zarn::streamWarning() << "Side must be 1 or 2, current side: " << side;
    return false;
}
}  // namespace

void AIConsole::setStandardPersonality(const std::string& name, int side) {
    // The name is checked before the side. With both wrong, only the personality is reported.
    float* personality = findBehaviourModifiers(name);
    if (personality == nullptr) {
        zarn::streamWarning() << "Error: Personality '" << name << "' doesn't exist";
        return;
    }
    if (!isStandardSide(side)) return;
    if (IAISettingsModifier::instance != nullptr)
        IAISettingsModifier::instance->setStandardPersonality(personality, side);
}

void AIConsole::setStandardMoralAdmin(const std::string& name, int side) {
    // Asking for "default" can create it here, and it stays registered even when the side is
    // refused afterwards.
    BotMoralAdmin* admin = getMoralAdminFromName(name);
    if (admin == nullptr) {
        // "default" is made only once the number of behaviours gives its modifiers' count.
        int count = 0;
        // The order of the two tests matters: another name is reported at once, without asking for
        // the count. For "default" this warning appears only when the count is set and the making
        // failed all the same.
        if (name != "default" || behaviourCountSet(count))
            zarn::streamWarning() << "Error: BotMoralAdmin '" << name << "' doesn't exist";
        return;
    }
    if (!isStandardSide(side)) return;
    if (IAISettingsModifier::instance != nullptr) IAISettingsModifier::instance->setStandardMoralAdmin(admin, side);
}

// ---- Orders to bots

Bot* AIConsole::orderedBot(int botId) const {
    // The count itself is not used; the variable only satisfies behaviourCountSet, whose answer
    // decides whether orders are possible yet. Callers test for null and add no warning of their
    // own.
    int count = 0;
    if (!behaviourCountSet(count)) return nullptr;
    // A negative id is stopped before the cast to unsigned. A missing bot manager ends in the same
    // warning as an unknown id.
    Bot* bot =
        botId >= 0 && IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(botId)) : nullptr;
    if (bot == nullptr) zarn::streamWarning() << "Error: Illegal bot id";
    return bot;
}

namespace {
// A bot flies while its equipment is known to the AI as an air object.
bool isFlying(const Bot& bot) {
    // Equipment the AI has no information on counts as not flying, so botMoveTo gives such a bot a
    // ground move and botFlyTo refuses it.
    Information* equipment =
        informationManager != nullptr ? informationManager->getInformation(bot.getCurrentEquipment()) : nullptr;
    return equipment != nullptr && equipment->isOfType(ITAir);
}
std::list<zarn::Pos3> patrolPoints(int count, const zarn::Pos3& first, const zarn::Pos3& second,
                                   const zarn::Pos3& third) {
    // A count of 2 gives the first and second points and ignores the third. Counts above 3 still
    // give three points, and 0 or less gives an empty list.
    std::list<zarn::Pos3> points;
    if (count >= 1) points.push_back(first);
    if (count >= 2) points.push_back(second);
    if (count >= 3) points.push_back(third);
    return points;
}
}  // namespace

void AIConsole::botMoveTo(float radius, const zarn::Pos3& position, int botId) {
    Bot* bot = orderedBot(botId);
    if (bot == nullptr) return;
    const std::list<zarn::Pos3> points{position};
    // One command serves both kinds of bot. As botFlyTo shows, the second and third arguments are
    // the minimum height difference and the minimum altitude; this command has no values for them
    // and uses the radius, so a radius of 50 gives 50 for all three.
    if (isFlying(*bot))
        bot->setWaypoints(new WPAltitudeMoveTo(radius, radius, radius, 1, points));
    else
        bot->setWaypoints(new WPMoveTo(radius, 1, points, -1));
}

void AIConsole::botFlyTo(int botId, float radius, float minHeightDiff, float minAltitude, const zarn::Pos3& position) {
    Bot* bot = orderedBot(botId);
    if (bot == nullptr) return;
    // Unlike botMoveTo, which falls back to a ground move, this command refuses a bot that is not
    // in an aircraft, since its height limits would have no place in WPMoveTo.
    if (!isFlying(*bot)) {
        zarn::streamWarning() << "Error: Not a flying bot";
        return;
    }
    bot->setWaypoints(new WPAltitudeMoveTo(radius, minHeightDiff, minAltitude, 1, {position}));
}

void AIConsole::botSetWaypoints_Patrol(int botId, float radius, int count, const zarn::Pos3& first,
                                       const zarn::Pos3& second, const zarn::Pos3& third) {
    Bot* bot = orderedBot(botId);
    if (bot == nullptr) return;
    // The same count picks the points and gives the second argument, which is one higher: a count
    // of 3 passes 4 together with three points.
    bot->setWaypoints(new WPPatrol(radius, unsigned(count + 1), patrolPoints(count, first, second, third)));
}

// Takes the same points as botSetWaypoints_Patrol but builds the altitude kind of list. It does
// not test whether the bot flies, so the choice between the two commands is left to the caller.
void AIConsole::botSetWaypoints_Patrol3d(int botId, float radius, int count, const zarn::Pos3& first,
                                         const zarn::Pos3& second, const zarn::Pos3& third) {
    Bot* bot = orderedBot(botId);
    if (bot == nullptr) return;
    bot->setWaypoints(
        new WPAltitudePatrol(radius, 10.0f, float(count + 1), 100, patrolPoints(count, first, second, third)));
}

void AIConsole::botGiveOrder(int botId, const std::string& behaviour, const std::string& modifiers) {
    Bot* bot = orderedBot(botId);
    if (bot == nullptr) return;
    const BotBehaviourManager* behaviours = BotBehaviourManager::getInstance();
    // A missing behaviour manager and an unknown name both become -1. This must be tested before
    // the id is narrowed below, where -1 would turn into 255 and look like a real id.
    const int id = behaviours != nullptr ? behaviours->getBehaviourId(behaviour) : -1;
    if (id == -1) {
        zarn::streamWarning() << "Error: Behaviour '" << behaviour << "' doesn't exist";
        return;
    }
    float* set = findBehaviourModifiers(modifiers);
    if (set == nullptr) {
        zarn::streamWarning() << "Error: Behaviour modifiers '" << modifiers << "' doesn't exist";
        return;
    }
    // The order lives on the stack and is passed by address, so it exists only until this function
    // returns. Its factors point at the console's set of modifiers and are not a copy.
    BotOrder order;
    order.factors = set;
    // The field holds one byte, so the behaviour id has to lie between 0 and 255.
    order.behaviour = static_cast<unsigned char>(id);
    bot->recieveOrder(&order);
}

void AIConsole::addSAIStrategy(int side, const std::string& name) {
    AIMain* main = getActiveAIMain();
    if (main == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return;
    }
    // The strategic AI belongs to one side, and a side without one is refused here; the number
    // itself is not range-checked first.
    SAI* sai = main->getSAI(side);
    if (sai == nullptr) {
        zarn::streamWarning() << "Error: No SAI available for side " << side;
        return;
    }
    StrategyManager* registry = StrategyManager::getInstance();
    // A missing registry is reported like an unknown name. The strategy found is the registry's
    // own object, handed on as it is.
    Strategy* strategy = registry != nullptr ? registry->getStrategy(name) : nullptr;
    if (strategy == nullptr) {
        zarn::streamWarning() << "Error: Strategy " << name << " doesn't exist";
        return;
    }
    sai->addStrategy(strategy);
}

}  // namespace vosk::qv::ai
