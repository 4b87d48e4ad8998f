/*
 * Holds the AI's shared managers, builds and tears them down, and binds the script commands that
 * reach them. The command objects are constructed at static initialisation into one list per
 * console object; but for reset and kill, each names a test of whether its target exists, and its
 * lambda looks the target up and forwards the call. Constructing a Module makes the managers,
 * init() registers the collected commands, and close() takes them out again. kill() empties and
 * destroys managers, and reset() is kill() followed by making them anew, so a manager pointer may
 * be null or change between two commands.
 */
#include "AI/Module/AIModule.h"

#include <new>
#include <sstream>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/DummyObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AI/AIUint.h"
#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"
#include "AI/Module/SmartFunctionContainer.h"
#include "AI/Module/StrategyManager.h"
#include "AI/BotServices.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/EnumText.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "RERiruVodOrez/IGame.h"
#include "engine/console/ConsoleBinding.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "engine/console/ConsoleDouble.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"
#include "engine/console/ConsoleStreamed.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::qv::ai {

// These pointers own what makeOnce() creates, and null means that the object is not there. Code
// that keeps a copy of one across AI.kill or AI.reset is left with a dangling pointer, as both
// delete the objects.
AIConsole* aiConsole = nullptr;
AISettings* aiSettings = nullptr;
BotBehaviourManager* aiBehaviourManager = nullptr;
AITemplateManager* aiTemplateManager = nullptr;
AITemplatePlugInManager* aiTemplatePlugInManager = nullptr;
WeaponTemplateManager* weaponTemplateManager = nullptr;
KitTemplateManager* kitTemplateManager = nullptr;
// The exception among these pointers: kill() does not delete it, so the makeOnce() call in
// create() is the one place here that sets it.
SmartFunctionContainer* smartFunctionContainer = nullptr;

// Each list is a static inside its function, so it is built at the first call. Command objects at
// namespace scope in any source file can then add themselves during static initialisation,
// whichever file is initialised first; a plain global list might not be constructed yet.
#define AI_COMMAND_LIST(name)      \
    AICommandList& name() {        \
        static AICommandList list; \
        return list;               \
    }
// The macro's text is one whole function, so these rows take no semicolon. A list made here
// reaches the console only if it also stands in the table of aiConsoleObjects().
AI_COMMAND_LIST(aiSettingsCommands)
AI_COMMAND_LIST(aiStrategyCommands)
AI_COMMAND_LIST(aiMainCommands)
AI_COMMAND_LIST(aiMainQueryCommands)
AI_COMMAND_LIST(aiBotManagerCommands)
AI_COMMAND_LIST(aiStrategicAreaCommands)
AI_COMMAND_LIST(aiLandingZoneCommands)
AI_COMMAND_LIST(aiTemplateCommands)
AI_COMMAND_LIST(aiTemplatePlugInCommands)
AI_COMMAND_LIST(aiRadioCommands)
AI_COMMAND_LIST(weaponTemplateCommands)
AI_COMMAND_LIST(kitTemplateCommands)
AI_COMMAND_LIST(aiCheatsCommands)
AI_COMMAND_LIST(aiCommandList)
AI_COMMAND_LIST(aiObjectCommands)
#undef AI_COMMAND_LIST

const AICommandList& aiConsoleObjects() {
    // The lambda runs once, at the first call, and copies the lists as they are then. A binding
    // constructed later would be missing from the result, so the first call has to wait until
    // static initialisation is over, as the one in init() does.
    static const AICommandList all = [] {
        // The console objects in their order; "ObjectTemplate" has none of the AI's. The
        // path-finding set-up's "AI" rows stand between the main object's and the queries on bots
        // and strategies.
        AICommandList* const table[] = {
            &aiSettingsCommands(),  &aiStrategyCommands(),       &aiMainCommands(),          &aiPathfindingCommands(),
            &aiMainQueryCommands(), &aiBotManagerCommands(),     &aiStrategicAreaCommands(), &aiLandingZoneCommands(),
            &aiTemplateCommands(),  &aiTemplatePlugInCommands(), &aiRadioCommands(),         &weaponTemplateCommands(),
            &kitTemplateCommands(), &aiCheatsCommands(),         &aiCommandList(),           &aiObjectCommands(),
        };
        AICommandList list;
        // Rows are appended list by list, so two bindings of one list keep the order in which they
        // were constructed.
        for (const AICommandList* object : table) list.insert(list.end(), object->begin(), object->end());
        return list;
    }();
    // The same static list is returned at each call, which lets close() unregister exactly the
    // bindings that init() registered.
    return all;
}

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// ---- "AI" -------------------------------------------------------------------------------------
// The console's commands act while the console exists, the main object's once "AI.init" made it;
// "reset" and "kill" always.

bool hasConsole() { return AIConsole::m_instance != nullptr; }
// The main object has a test apart from the console's because it comes later: between the
// console's creation and AI.init the console's commands act while those bound with kMain do not.
bool hasMain() { return AIConsole::getActiveAIMain() != nullptr; }
// The pointer is followed without a test, so this may be called only from bindings whose options
// carry hasMain. It is fetched at each call and not kept, because AI.reset deletes the console and
// with it the main object. The other small accessors of this kind follow the same two rules with
// their own tests.
AIMain& aiMain() { return *AIConsole::getActiveAIMain(); }

// The options hold the address of the test and not its result, so a command bound at static
// initialisation, when no console exists yet, becomes active later without being bound again.
constexpr zarn::ConsoleBindingOptions kConsole{.active = &hasConsole, .objectName = "aI"};
constexpr zarn::ConsoleBindingOptions kMain{.active = &hasMain};

// The bot counts, while the bot manager exists; a player's bot out of play.
bool hasBotManager() { return IBotManager::instance != nullptr; }
// For bindings with kBots only, whose test is the null check that this line leaves out.
IBotManager& botManager() { return *IBotManager::instance; }
// Negative counts become 0 before the cast: -1 gives 0 and 7 gives 7. A bare cast would turn -1
// into 4,294,967,295 where unsigned has 32 bits.
AIUint botCount(int n) { return AIUint{n > 0 ? unsigned(n) : 0u}; }
constexpr zarn::ConsoleBindingOptions kBots{.active = &hasBotManager, .objectName = "aI"};
using Name = const std::string&;

// The debug switches that are plain properties of the main object.
#define AI_MAIN_SWITCH(variable, command, getter, setter) \
    ConsoleProperty<bool> variable(                       \
        aiMainCommands(), command, [] { return aiMain().getter(); }, [](bool on) { aiMain().setter(on); }, kMain)

// The queries on bots and strategies, while the query container exists.
bool hasQueries() { return smartFunctionContainer != nullptr; }
// kill() leaves the query container in place, so unlike the console and the settings this object
// stays the same across AI.reset.
SmartFunctionContainer& queries() { return *smartFunctionContainer; }
constexpr zarn::ConsoleBindingOptions kQueries{.active = &hasQueries, .objectName = "aI"};

// The level's bot placements, while the placement manager exists.
bool hasPlacements() { return BotPlacementManager::m_instance != nullptr; }
// The placement manager is only emptied by kill(), never deleted there, so its commands can stay
// active while no level data is loaded.
BotPlacementManager& placements() { return *BotPlacementManager::m_instance; }
constexpr zarn::ConsoleBindingOptions kPlacements{.active = &hasPlacements, .objectName = "aI"};

// Bindings carry no class name of their own, so the place of this object matters: objects at
// namespace scope in one file are constructed from top to bottom, and the defaults have to be set
// before the bindings they are meant for. Moving a command across such a line moves it to another
// console object.
zarn::SetConsoleClassDefaults sAIDefaults("AI", zarn::c_fullAccess);
// Bound with kConsole and not with kMain: this is the command after which the main object exists,
// so a test for that object would keep it from ever running.
ConsoleMethod<void(int)> sInit(
    aiMainCommands(), "init", [](int n) { AIConsole::m_instance->init(n); }, kConsole);
// This and the kill command have no options and are bound straight to the Module's functions,
// because they must work when the console is gone. After AI.kill, AI.reset is the command that
// makes the managers and the console again.
ConsoleMethod<std::string()> sReset(aiMainCommands(), "reset", &Module::reset);
ConsoleMethod<std::string()> sKill(aiMainCommands(), "kill", &Module::kill);
// From here on the commands fall under "aI" and no longer under "AI", although they go on filling
// the same list; only init, reset and kill stand above this line.
zarn::SetConsoleClassDefaults sAIMainDefaults("aI", zarn::c_fullAccess);
ConsoleMethod<void()> sDebug(
    aiMainCommands(), "debug", [] { AIConsole::m_instance->debug(); }, kConsole);
ConsoleProperty<double> sAISystemQuotient(
    aiMainCommands(), "aiSystemQuotient", [] { return aiMain().getAISystemQuotient(); },
    [](double q) { aiMain().setAISystemQuotient(q); }, kMain);
// Two whole numbers go in, while the two getters that follow read the resulting parts back as
// doubles.
ConsoleMethod<void(AIUint, AIUint)> sSetAISystemComponentsQuotient(
    aiMainCommands(), "setAISystemComponentsQuotient",
    [](AIUint a, AIUint b) { aiMain().setAISystemComponentsQuotient(a.value, b.value); }, kMain);
ConsoleMethod<double()> sGetBotManagerQuotient(
    aiMainCommands(), "getBotManagerQuotient", [] { return aiMain().getBotManagerQuotient(); }, kMain);
ConsoleMethod<double()> sGetSAIQuotient(
    aiMainCommands(), "getSAIQuotient", [] { return aiMain().getSAIQuotient(); }, kMain);
ConsoleProperty<double> sBotStatisticUpdateSpeed(
    aiMainCommands(), "botStatisticUpdateSpeed", [] { return aiMain().getBotStatisticUpdateSpeed(); },
    [](double speed) { aiMain().setBotStatisticUpdateSpeed(speed); }, kMain);
// This count is wrapped as it comes; the two after it go through botCount(), which takes a signed
// number and cuts off negative ones.
ConsoleMethod<AIUint()> sGetBotCount(
    aiMainCommands(), "getBotCount", [] { return AIUint{botManager().getBotCount()}; }, kBots);
ConsoleMethod<AIUint()> sGetNumberOfActiveBots(
    aiMainCommands(), "getNumberOfActiveBots", [] { return botCount(botManager().getNumberOfActiveBots()); }, kBots);
ConsoleMethod<AIUint()> sGetNumberOfDeactivedBots(
    aiMainCommands(), "getNumberOfDeactivedBots", [] { return botCount(botManager().getNumberOfDeactivedBots()); },
    kBots);
ConsoleMethod<int(Name, int, Name, Name, Name)> sAddBot(
    aiMainCommands(), "addBot",
    [](Name player, int side, Name moral, Name personality, Name equipment) {
        return AIConsole::m_instance->addBot(player, side, moral, personality, equipment);
    },
    kConsole);
// Takes no equipment name, in line with AIMain::addUnspawnedBot(), which has no object parameter
// where addBot() has one.
ConsoleMethod<int(Name, int, Name, Name)> sAddUnspawnedBot(
    aiMainCommands(), "addUnspawnedBot",
    [](Name player, int side, Name moral, Name personality) {
        return AIConsole::m_instance->addUnspawnedBot(player, side, moral, personality);
    },
    kConsole);
// A player or bot id that is not a whole number is refused: the command acts on no bot (so do
// the orders and the snooped bot below).
ConsoleMethod<bool(zarn::WholeNumber)> sDeactivateBot(
    aiMainCommands(), "deactivateBot",
    [](zarn::WholeNumber playerId) { return aiMain().deactivateBot(playerId.value); }, kMain);
// Goes to the console and not to the main object as deactivateBot does, so it stays active before
// AI.init, and what happens without a main object is up to the console's handler.
ConsoleMethod<void(zarn::WholeNumber)> sUpdateBot(
    aiMainCommands(), "updateBot", [](zarn::WholeNumber id) { AIConsole::m_instance->updateBot(id.value); }, kConsole);
// The two commands that kill a single bot answer with a text from the console's handler;
// killAllBots answers nothing.
ConsoleMethod<std::string(zarn::WholeNumber)> sKillBotId(
    aiMainCommands(), "killBotId", [](zarn::WholeNumber id) { return AIConsole::m_instance->killBotId(id.value); },
    kConsole);
ConsoleMethod<std::string(Name)> sKillBotName(
    aiMainCommands(), "killBotName", [](Name name) { return AIConsole::m_instance->killBotName(name); }, kConsole);
ConsoleMethod<void()> sKillAllBots(
    aiMainCommands(), "killAllBots", [] { AIConsole::m_instance->killAllBots(); }, kConsole);
// The behaviour and its modifiers travel as text, and the console's handler has the task of
// turning them into an order. Nothing but the id's form is checked on the way.
ConsoleMethod<void(zarn::WholeNumber, const std::string&, const std::string&)> sBotGiveOrder(
    aiMainCommands(), "botGiveOrder",
    [](zarn::WholeNumber id, const std::string& behaviour, const std::string& modifiers) {
        AIConsole::m_instance->botGiveOrder(id.value, behaviour, modifiers);
    },
    kConsole);
// The five required arguments are the id, the radius, the count and the first two points. The
// options are written out here because kConsole sets no minimum; a binding with plain kConsole
// could not say that the last point may be left out.
ConsoleMethod<void(zarn::WholeNumber, float, int, ZarnPos3, ZarnPos3, ZarnPos3)> sBotSetWaypointsPatrol(
    aiMainCommands(), "botSetWaypoints_Patrol",
    [](zarn::WholeNumber id, float radius, int count, ZarnPos3 a, ZarnPos3 b, ZarnPos3 c) {
        AIConsole::m_instance->botSetWaypoints_Patrol(id.value, radius, count, a, b, c);
    },
    {.minArgs = 5, .active = &hasConsole, .objectName = "aI"});
// The same arguments and minimum as the patrol above, passed to a handler of its own. Keep the two
// signatures alike, so that a script can change between them by the command's name alone.
ConsoleMethod<void(zarn::WholeNumber, float, int, ZarnPos3, ZarnPos3, ZarnPos3)> sBotSetWaypointsPatrol3d(
    aiMainCommands(), "botSetWaypoints_Patrol3d",
    [](zarn::WholeNumber id, float radius, int count, ZarnPos3 a, ZarnPos3 b, ZarnPos3 c) {
        AIConsole::m_instance->botSetWaypoints_Patrol3d(id.value, radius, count, a, b, c);
    },
    {.minArgs = 5, .active = &hasConsole, .objectName = "aI"});
// Orders to single bots, while the console exists. The patrols take an optional third point,
// (0, 0, 0) when it is not given.
ConsoleMethod<void(float, ZarnPos3, zarn::WholeNumber)> sBotMoveTo(
    aiMainCommands(), "botMoveTo",
    [](float radius, ZarnPos3 position, zarn::WholeNumber id) {
        // The id comes last here, whereas botFlyTo and the patrols take it first. Scripts pass
        // arguments by position, so putting this one in line with the others would break the
        // scripts that use it.
        AIConsole::m_instance->botMoveTo(radius, position, id.value);
    },
    kConsole);
ConsoleMethod<void(zarn::WholeNumber, float, float, float, ZarnPos3)> sBotFlyTo(
    aiMainCommands(), "botFlyTo",
    [](zarn::WholeNumber id, float radius, float minHeightDiff, float minAltitude, ZarnPos3 position) {
        AIConsole::m_instance->botFlyTo(id.value, radius, minHeightDiff, minAltitude, position);
    },
    kConsole);
// AIMain::reset() removes the commanders, so a script that resets the main object has to issue
// this command again before there is a strategic AI.
ConsoleMethod<void()> sCreateSAI(
    aiMainCommands(), "createSAI", [] { aiMain().createSAI(); }, kMain);
ConsoleProperty<bool> sSaiEnable(
    aiMainCommands(), "saiEnable", [] { return aiMain().getSAIEnable(); }, [](bool on) { aiMain().setSAIEnable(on); },
    kMain);
ConsoleProperty<int> sSaiMapXDimension(
    aiMainCommands(), "saiMapXDimension", [] { return aiMain().getSAIMapXDimension(); },
    [](int cells) { aiMain().setSAIMapXDimension(cells); }, kMain);
ConsoleProperty<int> sSaiMapYDimension(
    aiMainCommands(), "saiMapYDimension", [] { return aiMain().getSAIMapYDimension(); },
    [](int cells) { aiMain().setSAIMapYDimension(cells); }, kMain);
// Side and strategy name go to the console, which holds the lookup by name; the main object's own
// interface has no call that takes a strategy name.
ConsoleMethod<void(int, const std::string&)> sAddSAIStrategy(
    aiMainCommands(), "addSAIStrategy",
    [](int side, const std::string& name) { AIConsole::m_instance->addSAIStrategy(side, name); }, kConsole);
ConsoleProperty<int> sRenderSide(
    aiMainCommands(), "renderSide", [] { return aiMain().getRenderSide(); },
    [](int side) { aiMain().setRenderSide(side); }, kMain);
// WholeNumber is unwrapped on the way in and wrapped on the way out, so the main object keeps a
// plain int and the console still checks the form of the id.
ConsoleProperty<zarn::WholeNumber> sSnoopBot(
    aiMainCommands(), "snoopBot", [] { return zarn::WholeNumber{aiMain().getSnoopBot()}; },
    [](zarn::WholeNumber id) { aiMain().setSnoopBot(id.value); }, kMain);
// The macro pastes the two method names into captureless lambdas, so a misspelt getter or setter
// does not compile. The command text is an ordinary string that nothing checks: a typing error
// there gives a command with the wrong name.
AI_MAIN_SWITCH(sValidateDataStructuresEnabled, "validateDataStructuresEnabled", getValidateDataStructuresEnabled,
               setValidateDataStructuresEnabled);
AI_MAIN_SWITCH(sShowBotUrgencies, "showBotUrgencies", getShowBotUrgencies, setShowBotUrgencies);
AI_MAIN_SWITCH(sShowBotSpawnCoord, "showBotSpawnCoord", getShowBotSpawnCoord, setShowBotSpawnCoord);
AI_MAIN_SWITCH(sShowStrategies, "showStrategies", getShowStrategies, setShowStrategies);
AI_MAIN_SWITCH(sShowSAIStats, "showSAIStats", getShowSAIStats, setShowSAIStats);
AI_MAIN_SWITCH(sShowBotStats, "showBotStats", getShowBotStats, setShowBotStats);
// This switch looks like its neighbours, but its state lives in the bot manager. It is therefore
// written out in full with kBots, as the macro would tie it to the main object.
ConsoleProperty<bool> sShowBotSense(
    aiMainCommands(), "showBotSense", [] { return botManager().getRenderBotSensing(); },
    [](bool on) { botManager().setRenderBotSensing(on); }, kBots);
AI_MAIN_SWITCH(sShowStrategicAreas, "showStrategicAreas", getShowStrategicAreas, setShowStrategicAreas);
// Stands apart from the switches as a method and not a property: it can be set but has no value of
// its own to read back.
ConsoleMethod<void(bool)> sShowAll(
    aiMainCommands(), "showAll", [](bool on) { aiMain().showAll(on); }, kMain);
ConsoleMethod<void(bool)> sShowStrategic(
    aiMainCommands(), "showStrategic", [](bool on) { aiMain().showStrategic(on); }, kMain);
ConsoleMethod<void(bool)> sShowBot(
    aiMainCommands(), "showBot", [](bool on) { aiMain().showBot(on); }, kMain);
// The lambda's return type is spelled out so that its result is converted to the ZarnVec3 of the
// signature, whatever vector type the console's method gives.
ConsoleMethod<ZarnVec3()> sGetRendCameraPosition(
    aiMainCommands(), "getRendCameraPosition",
    []() -> ZarnVec3 { return AIConsole::m_instance->getRendCameraPosition(); }, kConsole);
ConsoleMethod<ZarnVec3()> sGetRendCameraRotation(
    aiMainCommands(), "getRendCameraRotation",
    []() -> ZarnVec3 { return AIConsole::m_instance->getRendCameraRotation(); }, kConsole);
ConsoleProperty<bool> sAttachCamera(
    aiMainCommands(), "attachCamera", [] { return aiMain().getAttachCamera(); },
    [](bool on) { aiMain().setAttachCamera(on); }, kMain);
ConsoleMethod<void()> sAttachCameraCycle(
    aiMainCommands(), "attachCameraCycle", [] { aiMain().attachCameraCycle(); }, kMain);
// From here the commands fill the query list. aiConsoleObjects() puts the path-finding rows
// between the two lists, so moving a command from one to the other changes its place in the
// registered order.
ConsoleMethod<std::string()> sGetAllBots(
    aiMainQueryCommands(), "getAllBots", [] { return queries().getAllBots(); }, kQueries);
// The queries on one bot: an id that is not a whole number is refused and answers nothing.
ConsoleMethod<zarn::Vec3(AIBotId)> sGetBotPosition(
    aiMainQueryCommands(), "getBotPosition", [](AIBotId id) { return queries().getBotPosition(id.value); }, kQueries);
ConsoleMethod<zarn::Vec3(AIBotId)> sGetBotGoalPosition(
    aiMainQueryCommands(), "getBotGoalPosition", [](AIBotId id) { return queries().getBotGoalPosition(id.value); },
    kQueries);
// The side is passed on as the container gives it. What an id without a bot answers is decided in
// the container, for this query and for the others that take an AIBotId.
ConsoleMethod<int(AIBotId)> sGetBotSide(
    aiMainQueryCommands(), "getBotSide", [](AIBotId id) { return queries().getBotSide(id.value); }, kQueries);
ConsoleMethod<bool(AIBotId)> sGetBotVitals(
    aiMainQueryCommands(), "getBotVitals", [](AIBotId id) { return queries().getBotVitals(id.value); }, kQueries);
ConsoleMethod<std::string(AIBotId)> sGetBotVehicle(
    aiMainQueryCommands(), "getBotVehicle", [](AIBotId id) { return queries().getBotVehicle(id.value); }, kQueries);
ConsoleMethod<KitType(AIBotId)> sGetBotKit(
    aiMainQueryCommands(), "getBotKit", [](AIBotId id) { return queries().getBotKit(id.value); }, kQueries);
// A negative number names no bot.
ConsoleMethod<std::string(zarn::WholeNumber)> sGetBotBehaviourList(
    aiMainQueryCommands(), "getBotBehaviourList",
    [](zarn::WholeNumber id) {
        // The sign is tested before the cast, because unsigned(-1) is the largest unsigned number
        // and would go to the container as if it were an id.
        return id.value < 0 ? std::string("NoBot") : queries().getBotBehaviourList(unsigned(id.value));
    },
    kQueries);
// The behaviour comes first and the bot second, the reverse of botGiveOrder. Both are numbers, so
// a swapped pair is not caught by its type.
ConsoleMethod<std::string(AIUint, AIBotId)> sGetBehaviourInfo(
    aiMainQueryCommands(), "getBehaviourInfo",
    [](AIUint behaviour, AIBotId id) { return queries().getBehaviourInfo(behaviour.value, id.value); }, kQueries);
ConsoleMethod<int(AIBotId)> sGetActiveBehaviour(
    aiMainQueryCommands(), "getActiveBehaviour", [](AIBotId id) { return queries().getActiveBehaviour(id.value); },
    kQueries);
ConsoleMethod<zarn::Vec2(AIUint, int)> sGetStrategyHeat(
    aiMainQueryCommands(), "getStrategyHeat",
    [](AIUint strategy, int side) { return queries().getStrategyHeat(strategy.value, side); }, kQueries);
ConsoleMethod<std::string(int)> sListSAIStrategies(
    aiMainQueryCommands(), "listSAIStrategies", [](int side) { return queries().listSAIStrategies(side); }, kQueries);
ConsoleMethod<std::string(int)> sGetActiveStrategy(
    aiMainQueryCommands(), "getActiveStrategy", [](int side) { return queries().getActiveStrategy(side); }, kQueries);
// The placements share the query list, but their target is another object. They carry kPlacements,
// and so do not depend on the query container being there.
ConsoleMethod<bool(const std::string&, ZarnPos3, ZarnVec3, const std::string&, int, const std::string&)> sAddPlacement(
    aiMainQueryCommands(), "addPlacement",
    [](const std::string& name, ZarnPos3 position, ZarnVec3 vector, const std::string& text1, int side,
       const std::string& text2) { return placements().addPlacement(name, position, vector, text1, side, text2); },
    kPlacements);
ConsoleMethod<bool(int)> sSpawnBot(
    aiMainQueryCommands(), "spawnBot", [](int side) { return placements().spawnBot(side); }, kPlacements);
#undef AI_MAIN_SWITCH

// ---- "AILandingZone" --------------------------------------------------------------------------
// The registry's commands always; the corner and beach properties while a zone is active.

AILandingZoneManager& zones() { return *AILandingZoneManager::getInstance(); }
// Asks getInstance() itself and not zones(), which follows the pointer and so needs this answer
// first.
bool hasZones() { return AILandingZoneManager::getInstance() != nullptr; }
// The order of the two tests matters: zones() may be called only once hasZones() has said yes, and
// the && stops before it otherwise.
bool hasActiveZone() { return hasZones() && zones().getActiveZone() != nullptr; }
// Needs both an existing registry and an active zone, which is what kZone tests. With kZones alone
// the second pointer could be null.
AILandingZone& activeLandingZone() { return *zones().getActiveZone(); }
zarn::SetConsoleClassDefaults sLandingZoneDefaults("AILandingZone", zarn::c_fullAccess);
constexpr zarn::ConsoleBindingOptions kZones{.active = &hasZones};
constexpr zarn::ConsoleBindingOptions kZone{.active = &hasActiveZone};
ConsoleMethod<std::string(const std::string&)> sActiveZone(aiLandingZoneCommands(), "activeZone",
                                                           [](const std::string& name) {
                                                               // One command both asks and sets. The number of
                                                               // arguments tells the two apart, not an empty name,
                                                               // so a call with an empty text still goes to the
                                                               // setting form.
                                                               if (zarn::ConsoleBindingBase::callArgCount() == 0)
                                                                   return zones().activeZone();
                                                               return zones().activeZone(name);
                                                           },
                                                           {.minArgs = 0, .active = &hasZones});
// Both corners and the beach direction are passed in the order typed; this lambda does not sort
// the corners into a lower and an upper one.
ConsoleMethod<void(const std::string&, zarn::Pos2, zarn::Pos2, LandingZoneDirection)> sCreateLandingZone(
    aiLandingZoneCommands(), "createLandingZone",
    [](const std::string& name, zarn::Pos2 a, zarn::Pos2 b, LandingZoneDirection beach) {
        zones().createLandingZone(name, a, b, beach);
    },
    {.active = &hasZones, .scriptSafeText = true});
// Needs only the registry, not an active zone, so the zones can be listed before one has been
// chosen.
ConsoleMethod<std::string()> sListZones(
    aiLandingZoneCommands(), "listZones", [] { return zones().listZones(); }, kZones);
// The corners show their type as "Pos2", where the other commands show "zarn::Pos2".
ConsoleProperty<PlainPos2> sMinCorner(
    aiLandingZoneCommands(), "minCorner", []() -> PlainPos2 { return activeLandingZone().getMinCorner(); },
    [](PlainPos2 corner) { activeLandingZone().setMinCorner(corner); }, kZone);
// Acts on whichever zone is active at the moment of the call. A script that edits several zones
// must give activeZone between them, or it goes on writing to the first.
ConsoleProperty<PlainPos2> sMaxCorner(
    aiLandingZoneCommands(), "maxCorner", []() -> PlainPos2 { return activeLandingZone().getMaxCorner(); },
    [](PlainPos2 corner) { activeLandingZone().setMaxCorner(corner); }, kZone);
ConsoleProperty<LandingZoneDirection> sBeachDirection(
    aiLandingZoneCommands(), "beachDirection", [] { return activeLandingZone().getBeachDirection(); },
    [](LandingZoneDirection beach) { activeLandingZone().setBeachDirection(beach); }, kZone);

// ---- "aiSettings" -----------------------------------------------------------------------------
// Setters act while the settings' write side exists, getters while their read side does.

bool hasSettingsModifier() { return IAISettingsModifier::instance != nullptr; }
// Reading and writing go through two interfaces with an instance pointer each, so each has its own
// test; one test for both would tie the getters to the write side.
bool hasSettings() { return IAISettings::instance != nullptr; }

// For bindings with kSet or kSetNamed only; their test covers this interface and not the read
// side.
IAISettingsModifier& modifier() { return *IAISettingsModifier::instance; }
IAISettings& settings() { return *IAISettings::instance; }

constexpr zarn::ConsoleBindingOptions kSet{.active = &hasSettingsModifier};
// Without scriptSafeText, unlike kSetNamed: getters such as getVehicle take numbers, so there is
// no script text to vet.
constexpr zarn::ConsoleBindingOptions kGet{.active = &hasSettings};
// The vehicle and group names go into the strategic areas script the AI saves.
constexpr zarn::ConsoleBindingOptions kSetNamed{.active = &hasSettingsModifier, .scriptSafeText = true};

// Each side's standard personality and moral administrator, by name through the console.
constexpr zarn::ConsoleBindingOptions kStandard{.active = &hasConsole, .objectName = "aiSettings"};

// Behaviour names, vehicle behaviours and behaviour-modifier sets: the console's handlers check
// what they need themselves.
AIConsole& console() { return *AIConsole::m_instance; }
// A command under these options reaches the settings by way of the console, so it is the console's
// existence that is tested here; the settings themselves are left to the handler.
constexpr zarn::ConsoleBindingOptions kHandler{.active = &hasConsole, .objectName = "aiSettings"};

// The urgency curves; the manager's answer is not shown.
bool hasBehaviourManager() { return BotBehaviourManager::getInstance() != nullptr; }
// Found through the manager's own getInstance() and not through aiBehaviourManager, so the test in
// kCurves and the call ask the same source.
BotBehaviourManager& curves() { return *BotBehaviourManager::getInstance(); }
constexpr zarn::ConsoleBindingOptions kCurves{.active = &hasBehaviourManager, .objectName = "aiSettings"};

bool hasLOD() { return AILODManager::m_instance != nullptr; }
// createLODManager is not bound with these options but with kHandler: it has to act while there is
// no manager yet, and under this test it never could.
constexpr zarn::ConsoleBindingOptions kLOD{.active = &hasLOD, .objectName = "aiSettings"};

// Starts the settings' own group of defaults; without it the commands below would stay under the
// "AILandingZone" of the section above.
zarn::SetConsoleClassDefaults sSettingsDefaults("aiSettings", zarn::c_fullAccess);
ConsoleMethod<void(int)> sSetNVehiclesTypes(
    aiSettingsCommands(), "setNVehiclesTypes", [](int n) { modifier().setNVehiclesTypes(n); }, kSet);
ConsoleMethod<void(int)> sSetMaxNBots(
    aiSettingsCommands(), "setMaxNBots", [](int n) { modifier().setMaxNBots(n); }, kSet);
ConsoleMethod<void(int)> sSetNBehaviours(
    aiSettingsCommands(), "setNBehaviours", [](int n) { modifier().setNBehaviours(n); }, kSet);
// The sizes are read as integers.
ConsoleMethod<void(int, int)> sSetWorldMapSize(
    aiSettingsCommands(), "setWorldMapSize", [](int x, int z) { modifier().setWorldMapSize(float(x), float(z)); },
    kSet);
ConsoleMethod<void(float)> sSetViewDistance(
    aiSettingsCommands(), "setViewDistance", [](float d) { modifier().setViewDistance(d); }, kSet);
ConsoleMethod<void(float)> sSetStatsViewDistance(
    aiSettingsCommands(), "setStatsViewDistance", [](float d) { modifier().setStatsViewDistance(d); }, kSet);
// The dimension is handed over as typed; this binding checks no range.
ConsoleMethod<void(int)> sSetInformationGridDimension(
    aiSettingsCommands(), "setInformationGridDimension", [](int n) { modifier().setInformationGridDimension(n); },
    kSet);
ConsoleMethod<int()> sGetInformationGridDimension(
    aiSettingsCommands(), "getInformationGridDimension", [] { return settings().getInformationGridDimension(); }, kGet);
ConsoleMethod<float()> sGetViewDistance(
    aiSettingsCommands(), "getViewDistance", [] { return settings().getViewDistance(); }, kGet);
ConsoleMethod<float()> sGetStatsViewDistance(
    aiSettingsCommands(), "getStatsViewDistance", [] { return settings().getStatsViewDistance(); }, kGet);
// The priority and the mask are numbers, while the other six arguments are texts. The lambda keeps
// the signature's order, and as most arguments share one type, two swapped names would compile
// without a complaint.
ConsoleMethod<void(const std::string&, const std::string&, const std::string&, const std::string&, int, int,
                   const std::string&, const std::string&)>
    sSetVehicleBehaviour(
        aiSettingsCommands(), "setVehicleBehaviour",
        [](const std::string& vehicle, const std::string& behaviour, const std::string& type,
           const std::string& pattern, int priority, int mask, const std::string& curve,
           const std::string& inhibitors) {
            console().setVehicleBehaviour(vehicle, behaviour, type, pattern, priority, mask, curve, inhibitors);
        },
        kHandler);
// Takes the same two names that open setVehicleBehaviour, the vehicle and then the behaviour, and
// leaves the rest to the handler.
ConsoleMethod<void(const std::string&, const std::string&)> sSetVehicleDefaultBehaviour(
    aiSettingsCommands(), "setVehicleDefaultBehaviour",
    [](const std::string& vehicle, const std::string& behaviour) {
        console().setVehicleDefaultBehaviour(vehicle, behaviour);
    },
    kHandler);
// The vehicle types' plan interpreters: entries of the console's table by name.
ConsoleMethod<void(const std::string&, const std::string&, BotLodLevel)> sAddInterpreterEntry(
    aiSettingsCommands(), "addInterpreterEntry",
    [](const std::string& vehicle, const std::string& entry, BotLodLevel lod) {
        // With two arguments the script has given no level, so the lod parameter says nothing. The
        // shorter call leaves the choice of level to the console; passing lod on would force a
        // value that nobody typed.
        if (zarn::ConsoleBindingBase::callArgCount() < 3)
            console().addInterpreterEntry(vehicle, entry);
        else
            console().addInterpreterEntry(vehicle, entry, lod);
    },
    {.minArgs = 2, .active = &hasConsole, .objectName = "aiSettings"});
// Unlike adding, this has no form without a level: lod is always passed on, so an entry is removed
// for the level that the script names.
ConsoleMethod<void(const std::string&, const std::string&, BotLodLevel)> sRemoveInterpreterEntry(
    aiSettingsCommands(), "removeInterpreterEntry",
    [](const std::string& vehicle, const std::string& entry, BotLodLevel lod) {
        console().removeInterpreterEntry(vehicle, entry, lod);
    },
    kHandler);
// The statement type and the level are enum types in the signature, so the console converts them
// before the lambda runs and the handler receives no raw text for them.
ConsoleMethod<void(const std::string&, BAPStatementType, BotLodLevel)> sActivateDefaultInterpreter(
    aiSettingsCommands(), "activateDefaultInterpreter",
    [](const std::string& vehicle, BAPStatementType type, BotLodLevel lod) {
        console().activateDefaultInterpreter(vehicle, type, lod);
    },
    kHandler);
ConsoleMethod<void(const std::string&)> sSetBasicBotWeights(
    aiSettingsCommands(), "setBasicBotWeights", [](const std::string& name) { console().setBasicBotWeights(name); },
    kHandler);
// Vehicle names go straight into the settings by number, with the script-safe check of kSetNamed.
ConsoleMethod<void(int, const std::string&)> sSetVehicle(
    aiSettingsCommands(), "setVehicle", [](int v, const std::string& name) { modifier().setVehicle(v, name); },
    kSetNamed);
// Behaviour names take another way than vehicle names: both this setter and getBehaviour ask the
// console, so the pair stays consistent. Sending one of them directly to the settings would pass
// by whatever the console's handler does.
ConsoleMethod<void(int, const std::string&)> sSetBehaviour(
    aiSettingsCommands(), "setBehaviour", [](int id, const std::string& name) { console().setBehaviour(id, name); },
    kHandler);
ConsoleMethod<std::string(int)> sGetVehicle(
    aiSettingsCommands(), "getVehicle", [](int v) { return settings().getVehicle(v); }, kGet);
ConsoleMethod<std::string(int)> sGetBehaviour(
    aiSettingsCommands(), "getBehaviour", [](int id) { return console().getBehaviour(id); }, kHandler);
ConsoleMethod<void(const std::string&)> sCreateBehaviourModifiers(
    aiSettingsCommands(), "createBehaviourModifiers",
    [](const std::string& name) { console().createBehaviourModifiers(name); }, kHandler);
// The one property of the settings: with a name it makes that set active; without one it gives the
// active set's name.
ConsoleProperty<std::string> sActiveBehaviourModifiers(
    aiSettingsCommands(), "activeBehaviourModifiers", [] { return console().getActiveBehaviourModifiers(); },
    [](std::string name) { console().setActiveBehaviourModifiers(name); }, kHandler);
// Neither this call nor the getter below names a set; activeBehaviourModifiers is the command that
// chooses one.
ConsoleMethod<void(const std::string&, float)> sSetBehaviourModifier(
    aiSettingsCommands(), "setBehaviourModifier",
    [](const std::string& behaviour, float value) { console().setBehaviourModifier(behaviour, value); }, kHandler);
ConsoleMethod<float(const std::string&)> sGetBehaviourModifier(
    aiSettingsCommands(), "getBehaviourModifier",
    [](const std::string& behaviour) { return console().getBehaviourModifier(behaviour); }, kHandler);
ConsoleMethod<std::string()> sListBehaviourModifiers(
    aiSettingsCommands(), "listBehaviourModifiers", [] { return console().listBehaviourModifiers(); }, kHandler);
ConsoleMethod<std::string()> sShowAISettings(
    aiSettingsCommands(), "showAISettings", [] { return console().showAISettings(); }, kHandler);
// The three curve commands differ only in how many numbers follow the name: one here, two for the
// linear curve and four for the inverse one.
ConsoleMethod<void(const std::string&, float)> sCreateUCConstant(
    aiSettingsCommands(), "createUCConstant",
    [](const std::string& name, float value) { curves().createUCConstant(name, value); }, kCurves);
ConsoleMethod<void(const std::string&, float, float)> sCreateUCLinear(
    aiSettingsCommands(), "createUCLinear",
    [](const std::string& name, float a, float b) { curves().createUCLinear(name, a, b); }, kCurves);
ConsoleMethod<void(const std::string&, float, float, float, float)> sCreateUCXInverse(
    aiSettingsCommands(), "createUCXInverse",
    [](const std::string& name, float a, float b, float c, float d) { curves().createUCXInverse(name, a, b, c, d); },
    kCurves);
// The level-of-detail manager: made once by script; its switches act while it exists.
ConsoleMethod<std::string(float, float)> sCreateLODManager(
    aiSettingsCommands(), "createLODManager",
    [](float basic, float speedFactor) { return console().createLODManager(basic, speedFactor); }, kHandler);
// Asks when called without an argument and sets when given one, with the answer of the manager
// returned in both cases.
ConsoleMethod<bool(bool)> sLodEnable(aiSettingsCommands(), "lodEnable",
                                     [](bool on) {
                                         // Without this test a bare lodEnable, meant as a
                                         // question, would pass on a switch value that the script
                                         // never gave and could change the setting.
                                         if (zarn::ConsoleBindingBase::callArgCount() == 0)
                                             return AILODManager::getInstance()->lodEnable();
                                         return AILODManager::getInstance()->lodEnable(on);
                                     },
                                     {.minArgs = 0, .active = &hasLOD, .objectName = "aiSettings"});
// The test in kLOD reads m_instance, so getInstance() is called here only when a manager is
// already there.
ConsoleMethod<void(float)> sSetBasicLODDistance(
    aiSettingsCommands(), "setBasicLODDistance", [](float d) { AILODManager::getInstance()->setBasicLODDistance(d); },
    kLOD);
ConsoleMethod<void(int)> sSetNSides(
    aiSettingsCommands(), "setNSides", [](int n) { modifier().setNSides(n); }, kSet);
ConsoleMethod<int()> sGetNSides(
    aiSettingsCommands(), "getNSides", [] { return settings().getNSides(); }, kGet);
ConsoleMethod<void(float)> sSetBotSkill(
    aiSettingsCommands(), "setBotSkill", [](float s) { modifier().setBotSkill(s); }, kSet);
ConsoleMethod<float()> sGetBotSkill(
    aiSettingsCommands(), "getBotSkill", [] { return settings().getBotSkill(); }, kGet);
ConsoleMethod<int()> sGetNumberOfVehicleGroups(
    aiSettingsCommands(), "getNumberOfVehicleGroups", [] { return settings().getNumberOfVehicleGroups(); }, kGet);
// The only getter of the settings with a check of its own: the rest hand back what the settings
// give without a comment.
ConsoleMethod<int(int)> sGetVehicleGroup(
    aiSettingsCommands(), "getVehicleGroup",
    [](int v) {
        // Every vehicle id of the table has a group of 0 or more.
        const int group = settings().getVehicleGroup(v);
        // The warning does not end the command. The negative number is still returned, so a script
        // can test for it: an id answered with -1 logs the line and gives -1.
        if (group < 0) zarn::streamWarning() << "Error: Illegal vehicle id";
        return group;
    },
    kGet);
ConsoleMethod<std::string(int)> sGetVehicleGroupName(
    aiSettingsCommands(), "getVehicleGroupName", [](int g) { return settings().getVehicleGroupName(g); }, kGet);
ConsoleMethod<void(const std::string&)> sCreateVehicleGroup(
    aiSettingsCommands(), "createVehicleGroup", [](const std::string& name) { modifier().createVehicleGroup(name); },
    kSetNamed);
// The vehicle goes by number and the group by name, whereas getVehicleGroup answers with the
// group's number; getVehicleGroupName leads from that number to the name.
ConsoleMethod<void(int, const std::string&)> sAddVehicleToVehicleGroup(
    aiSettingsCommands(), "addVehicleToVehicleGroup",
    [](int v, const std::string& group) { modifier().addVehicleToVehicleGroup(v, group); }, kSet);
ConsoleMethod<float()> sGetSAIUpdateFrequency(
    aiSettingsCommands(), "getSAIUpdateFrequency", [] { return settings().getSAIUpdateFrequency(); }, kGet);
// The value is passed through unchanged, so zero and negative numbers reach the settings as typed.
ConsoleMethod<void(float)> sSetSAIUpdateFrequency(
    aiSettingsCommands(), "setSAIUpdateFrequency", [](float f) { modifier().setSAIUpdateFrequency(f); }, kSet);
// The name comes first and the side second, the reverse of addSAIStrategy.
ConsoleMethod<void(const std::string&, int)> sSetStandardPersonality(
    aiSettingsCommands(), "setStandardPersonality",
    [](const std::string& name, int side) { AIConsole::m_instance->setStandardPersonality(name, side); }, kStandard);
ConsoleMethod<void(const std::string&, int)> sSetStandardMoralAdmin(
    aiSettingsCommands(), "setStandardMoralAdmin",
    [](const std::string& name, int side) { AIConsole::m_instance->setStandardMoralAdmin(name, side); }, kStandard);
ConsoleMethod<void(bool)> sSetRespawnAllowed(
    aiSettingsCommands(), "setRespawnAllowed", [](bool on) { modifier().setRespawnAllowed(on); }, kSet);
ConsoleMethod<bool()> sIsRespawnAllowed(
    aiSettingsCommands(), "isRespawnAllowed", [] { return settings().isRespawnAllowed(); }, kGet);

// ---- "AIBotManager" ---------------------------------------------------------------------------
// The bot manager's tuning, while the bot manager exists.

bool hasTuning() { return IBotManagerModifier::instance != nullptr; }
// The tuning calls have an interface apart from IBotManager with its own instance pointer, so
// bindings that use this need kTuning; kBots would test the wrong pointer.
IBotManagerModifier& tuning() { return *IBotManagerModifier::instance; }
constexpr zarn::ConsoleBindingOptions kTuning{.active = &hasTuning, .objectName = "aIBotManager"};

zarn::SetConsoleClassDefaults sBotManagerDefaults("AIBotManager", zarn::c_fullAccess);
// The three values go on in the order typed and are read back singly through getLodLevelFullTicks,
// getLodLevelMediumTicks and getLodLevelLightTicks.
ConsoleMethod<void(AIUint, AIUint, AIUint)> sSetLodLevelTicks(
    aiBotManagerCommands(), "setLodLevelTicks",
    [](AIUint f, AIUint m, AIUint l) { tuning().setLodLevelTicks(f.value, m.value, l.value); }, kTuning);
ConsoleMethod<void(AIUint, AIUint, AIUint)> sSetLodLevelPriority(
    aiBotManagerCommands(), "setLodLevelPriority",
    [](AIUint f, AIUint m, AIUint l) { tuning().setLodLevelPriority(f.value, m.value, l.value); }, kTuning);
// The thresholds are doubles, unlike the ticks and priorities above, so their getters are made
// with BOT_MANAGER_DOUBLE and not with BOT_MANAGER_UINT.
ConsoleMethod<void(double, double, double)> sSetPlannedThreshold(
    aiBotManagerCommands(), "setPlannedDecisionMakingThreshold",
    [](double f, double m, double l) { tuning().setPlannedDecisionMakingThreshold(f, m, l); }, kTuning);
ConsoleMethod<void(double, double, double)> sSetUnplannedThreshold(
    aiBotManagerCommands(), "setUnplannedDecisionMakingThreshold",
    [](double f, double m, double l) { tuning().setUnplannedDecisionMakingThreshold(f, m, l); }, kTuning);
// Sets the planned and the unplanned interleave in one call; a script that wants to change one of
// them has to repeat the other's current value.
ConsoleMethod<void(AIUint, AIUint)> sSetDecisionMakingInterleave(
    aiBotManagerCommands(), "setDecisionMakingInterleave",
    [](AIUint p, AIUint u) { tuning().setDecisionMakingInterleave(p.value, u.value); }, kTuning);
// Whole numbers go in, but getSensingQuotient and getMemoryUpdateQuotient give doubles, so what is
// read back need not look like what was typed.
ConsoleMethod<void(AIUint, AIUint)> sSetSensingQuotient(
    aiBotManagerCommands(), "setSensingQuotient",
    [](AIUint s, AIUint m) { tuning().setSensingQuotient(s.value, m.value); }, kTuning);
// Set as three whole numbers and read back as doubles, like the sensing quotient; the three
// getters whose names begin with getSystem belong to it.
ConsoleMethod<void(AIUint, AIUint, AIUint)> sSetSystemQuotient(
    aiBotManagerCommands(), "setSystemQuotient",
    [](AIUint d, AIUint p, AIUint s) { tuning().setSystemQuotient(d.value, p.value, s.value); }, kTuning);
// #name turns the method's name into the command's text, so one word serves as both:
// getLodLevelFullTicks becomes the command "getLodLevelFullTicks" that calls
// tuning().getLodLevelFullTicks(). Renaming the method in the interface therefore renames the
// script command too, and scripts that use the old name stop working.
#define BOT_MANAGER_UINT(var, name) \
    ConsoleMethod<AIUint()> var(    \
        aiBotManagerCommands(), #name, [] { return AIUint{tuning().name()}; }, kTuning)
// The same pattern for getters that give a double, which needs no wrapping in AIUint.
#define BOT_MANAGER_DOUBLE(var, name) \
    ConsoleMethod<double()> var(      \
        aiBotManagerCommands(), #name, [] { return tuning().name(); }, kTuning)
// Only the second word of each row reaches the console; the first is the name of the C++ variable
// and has to be unique in the namespace.
BOT_MANAGER_UINT(sGetLodLevelFullTicks, getLodLevelFullTicks);
BOT_MANAGER_UINT(sGetLodLevelMediumTicks, getLodLevelMediumTicks);
BOT_MANAGER_UINT(sGetLodLevelLightTicks, getLodLevelLightTicks);
BOT_MANAGER_UINT(sGetLodLevelFullPriority, getLodLevelFullPriority);
BOT_MANAGER_UINT(sGetLodLevelMediumPriority, getLodLevelMediumPriority);
BOT_MANAGER_UINT(sGetLodLevelLightPriority, getLodLevelLightPriority);
// Here the variable's name is shorter than the command's. Scripts see
// getPlannedDecisionMakingThresholdFull, the second word.
BOT_MANAGER_DOUBLE(sGetPlannedThresholdFull, getPlannedDecisionMakingThresholdFull);
BOT_MANAGER_DOUBLE(sGetPlannedThresholdMedium, getPlannedDecisionMakingThresholdMedium);
BOT_MANAGER_DOUBLE(sGetPlannedThresholdLight, getPlannedDecisionMakingThresholdLight);
BOT_MANAGER_DOUBLE(sGetUnplannedThresholdFull, getUnplannedDecisionMakingThresholdFull);
BOT_MANAGER_DOUBLE(sGetUnplannedThresholdMedium, getUnplannedDecisionMakingThresholdMedium);
BOT_MANAGER_DOUBLE(sGetUnplannedThresholdLight, getUnplannedDecisionMakingThresholdLight);
BOT_MANAGER_UINT(sGetPlannedInterleave, getPlannedDecisionMakingInterleave);
BOT_MANAGER_UINT(sGetUnplannedInterleave, getUnplannedDecisionMakingInterleave);
BOT_MANAGER_DOUBLE(sGetSensingQuotient, getSensingQuotient);
BOT_MANAGER_DOUBLE(sGetMemoryUpdateQuotient, getMemoryUpdateQuotient);
BOT_MANAGER_DOUBLE(sGetSystemDecisionMakingQuotient, getSystemDecisionMakingQuotient);
BOT_MANAGER_DOUBLE(sGetSystemPathfindingQuotient, getSystemPathfindingQuotient);
BOT_MANAGER_DOUBLE(sGetSystemSensingQuotient, getSystemSensingQuotient);
#undef BOT_MANAGER_UINT
#undef BOT_MANAGER_DOUBLE
// A switch without a getter, so it is written out; the two macros above make only commands that
// take no argument.
ConsoleMethod<void(bool)> sEnableBotScriptDebugger(
    aiBotManagerCommands(), "enableBotScriptDebugger", [](bool on) { tuning().enableBotScriptDebugger(on); }, kTuning);

// ---- "AIRadio" --------------------------------------------------------------------------------
// While the radio exists. The three forms share one name and the first answers every call: the
// fade time and gain forms are there for their argument counts only.

bool hasRadio() { return AIRadio::m_instance != nullptr; }
// The radio has its own test because it does not depend on the console or the main object; kill()
// does not touch it either.
constexpr zarn::ConsoleBindingOptions kRadio{.active = &hasRadio, .objectName = "aIRadio"};

zarn::SetConsoleClassDefaults sRadioDefaults("AIRadio", zarn::c_fullAccess);
// A message outside the radio's table is refused with a warning and subscribes nothing.
bool isRadioMessage(menu::RadioMessage message) {
    // The text is the command's name as a script writes it, for the warning to point to. The three
    // forms share this function, so the range is stated in one place.
    return isTableIndex("AIRadio.subscribeToMessage", message, menu::RMNumberOfRadioMessages);
}
ConsoleMethod<void(menu::RadioMessage)> sSubscribeToMessage(
    aiRadioCommands(), "subscribeToMessage",
    [](menu::RadioMessage message) {
        if (isRadioMessage(message)) AIRadio::m_instance->subscribeToMessage(message);
    },
    kRadio);
ConsoleMethod<void(menu::RadioMessage, float)> sSubscribeToMessageFading(
    aiRadioCommands(), "subscribeToMessage",
    [](menu::RadioMessage message, float fadeTime) {
        if (isRadioMessage(message)) AIRadio::m_instance->subscribeToMessage(message, fadeTime);
    },
    kRadio);
ConsoleMethod<void(menu::RadioMessage, float, float)> sSubscribeToMessageWithGain(
    aiRadioCommands(), "subscribeToMessage",
    [](menu::RadioMessage message, float fadeTime, float gain) {
        if (isRadioMessage(message)) AIRadio::m_instance->subscribeToMessage(message, fadeTime, gain);
    },
    kRadio);

// ---- "aiCheats" -------------------------------------------------------------------------------
// The developer's codes, at access 1, while the console plays a single-player AI level.

bool hasSinglePlayerConsole() { return AIConsole::getSinglePlayerInstance() != nullptr; }
// A stricter test than kConsole: it can be false while the console exists, so the code command may
// be inactive when the other console commands are not.
constexpr zarn::ConsoleBindingOptions kCheats{.active = &hasSinglePlayerConsole};

zarn::SetConsoleClassDefaults sCheatsDefaults("aiCheats", 1);
ConsoleMethod<std::string(const std::string&)> sCheatCode(
    aiCheatsCommands(), "code",
    [](const std::string& word) { return AIConsole::getSinglePlayerInstance()->code(word); }, kCheats);

}  // namespace

namespace {

// Makes an object for a null pointer and leaves any other alone, which lets create() and reset()
// list what should exist without asking what already does. The arguments are copied and handed to
// the constructor, and the pointer is changed in place through the reference.
template <class T, class... Args>
void makeOnce(const char* name, T*& made, Args... args) {
    // An object that is already there is kept, and the observer is not told of it a second time.
    // Without this return the pointer would be overwritten and the old object lost.
    if (made != nullptr) return;
    made = new (std::nothrow) T(args...);
    // The nothrow form gives null when memory runs out, so the failure is logged and the caller
    // goes on to the next object. An exception thrown by the constructor itself is not caught by
    // this.
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    // The observer is optional and hears of an object only after its pointer is set, so it can
    // already use the global that the name refers to.
    if (Module::madeObserver != nullptr) Module::madeObserver(name);
}

template <class T>
void destroy(T*& made) {
    // Deleting null does nothing, so kill() can run twice in a row, as it does when AI.reset
    // follows AI.kill.
    delete made;
    // makeOnce() takes any pointer that is not null for a living object, so without this line a
    // reset would keep using the deleted one.
    made = nullptr;
}

// The combat strength classes every weapon template has a strength for.
constexpr int kWeaponStrengths = 6;

// The managers made anew by a reset, in their order.
void makeManagers() {
    makeOnce("aiTemplateManager", aiTemplateManager);
    makeOnce("aiTemplatePlugInManager", aiTemplatePlugInManager);
    // The number of strengths goes to the manager's constructor, so it is fixed for as long as
    // this manager lives; a changed constant takes effect when the manager is made again.
    makeOnce("weaponTemplateManager", weaponTemplateManager, kWeaponStrengths);
    makeOnce("kitTemplateManager", kitTemplateManager);
    makeOnce("botBehaviourManager", aiBehaviourManager);
    // Comes last, so the template registries and the behaviour manager already exist when the
    // settings are constructed.
    makeOnce("aiSettings", aiSettings);
}

}  // namespace

// Construction alone makes the managers; the commands are registered later, in init(). A command
// thus normally finds its targets in place from its first use.
Module::Module() { create(); }

// Start-up order: the information table, the console, the template registries, the behaviour
// manager, the settings and the query container.
void Module::create() {
    makeOnce("informationManager", informationManager);
    makeOnce("aiConsole", aiConsole);
    makeManagers();
    // Has an effect only when there is no container yet, since kill() never deletes it: a second
    // Module would keep the first one's container.
    makeOnce("smartFunctionContainer", smartFunctionContainer);
}

// Each registry that exists is reset before any goes: an AI template lets go of its plug-ins
// before the plug-in registry forgets them. The console goes last: its destruction ends the AI
// main object it started. The strategy registry and the bot placements (level data like the
// rest) are only emptied: they stay for the program's run, as does the script manager.
std::string Module::kill() {
    // The scripts first: their variables and commands point at the bots that go below.
    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->clear();
    // Each reset has a null test of its own, because an earlier kill() may have deleted that
    // manager while the zones, strategies and placements are still there. The tests read the
    // classes' own instance pointers, not the globals above, and so also cover objects that this
    // module does not create.
    if (AILandingZoneManager::getInstance() != nullptr) AILandingZoneManager::getInstance()->reset();
    if (AILODManager::m_instance != nullptr) AILODManager::getInstance()->reset();
    if (IAISettings::instance != nullptr) IAISettings::instance->reset();
    if (AITemplateManager::m_instance != nullptr) AITemplateManager::m_instance->reset();
    if (AITemplatePlugInManager::m_instance != nullptr) AITemplatePlugInManager::m_instance->reset();
    if (BotBehaviourManager::getInstance() != nullptr) BotBehaviourManager::getInstance()->reset();
    if (KitTemplateManager::m_instance != nullptr) KitTemplateManager::m_instance->reset();
    if (StrategyManager::getInstance() != nullptr) StrategyManager::getInstance()->reset();
    if (BotPlacementManager::m_instance != nullptr) BotPlacementManager::m_instance->clear();
    if (WeaponTemplateManager::m_instance != nullptr) WeaponTemplateManager::m_instance->reset();
    if (AIStrategicObjectManager::m_instance != nullptr) AIStrategicObjectManager::m_instance->reset();
    // Deleting begins only when all the resets above are done. The template managers go in the
    // order in which makeManagers() makes them.
    destroy(aiTemplateManager);
    destroy(aiTemplatePlugInManager);
    destroy(weaponTemplateManager);
    destroy(kitTemplateManager);
    destroy(aiBehaviourManager);
    destroy(aiSettings);
    // The information table is the first thing create() makes and the last that destroy() removes
    // here, so the managers made after it never outlive it.
    destroy(informationManager);
    delete AIConsole::m_instance;
    // The console is deleted through its instance pointer and not through destroy(), so the global
    // has to be cleared by hand. Left as it was, makeOnce() in reset() would take the dangling
    // pointer for a living console and make no new one.
    aiConsole = nullptr;
    return "AI shut down.";
}

// Made anew in the order of a reset: the information table, the registries, the behaviour
// manager, the settings, then the console. The query container stays the one of the start-up.
// Scripts must mark the level as an AI level again before the AI acts on it.
std::string Module::reset() {
    // Must come first: it leaves the pointers null, and makeOnce() passes over those that are not,
    // so without it the calls below would change nothing.
    kill();
    makeOnce("informationManager", informationManager);
    makeManagers();
    // In create() the console comes before the managers, here after them. Its constructor must
    // therefore manage with and without the registries being there.
    makeOnce("aiConsole", aiConsole);
    // The game may not exist when a reset is asked for, hence the test; the managers are made anew
    // in either case.
    if (game != nullptr) game->setIsAiLevel(false);
    return "AI reseted.";
}

void Module::getClassList(std::vector<zarn::ClassRegInfo>& classes) {
    // Adds to the caller's list without clearing it, so entries of other modules stay. The entry
    // holds the address of the factory function, and no template is created here.
    classes.push_back({CID_DummyObjectTemplate, "vosk.qv.ai.DummyObject", &DummyObjectTemplate::create});
}

bool Module::init() {
    // Hands over pointers to the static command objects, not copies of them, so they must outlive
    // the registration.
    zarn::mainConsoleObjects.registerConsoleObjects(aiConsoleObjects());
    // Without a template manager the class is left unregistered and init() still succeeds, so the
    // AI's commands work in a program that has no object templates.
    if (zarn::world::objectTemplateManager != nullptr)
        zarn::world::objectTemplateManager->registerTemplateClass(CID_DummyObjectTemplate, "DummyObject");
    return true;
}

// The bindings leave the registry again, so that a restart's init registers them once.
bool Module::close() {
    // Removes the commands only. The managers stay alive until kill(), so closing and initialising
    // again finds them as they were.
    zarn::mainConsoleObjects.unregisterConsoleObjects(aiConsoleObjects());
    return true;
}

}  // namespace vosk::qv::ai
