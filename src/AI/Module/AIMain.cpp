#include "AI/Module/AIMain.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/Module/AICollisionHandler.h"
#include "AI/Module/AIDebugRenderer.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/BotManager.h"
#include "AI/IAISettings.h"
#include "Engine/Core/Clock.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/IAIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIPathFinding/MapPos.h"
#include "AIScripting/IAIScriptManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "RERiruVodOrez/IGame.h"
#include "REZudizUruruz/IGameServer.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QVSpawnSystem/Module/QVSpawnPoint.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kMainPath = "AI/AIMain";

AIMain::Clock sClock = &AIMain::steadySeconds;

// The environment of the running game: what the knowledge base's environment cannot reach from
// below the game layer, the score records, the spawn groups, the game server's damage and
// re-spawning.
class GameEnvironment final : public QVEnvironment {
public:
    void giveDamage(Information* target, Bot* attacker, float damage) override {
        AIObject* object = target != nullptr ? target->getAIObject() : nullptr;
        IGameServer* server = gameServer();
        if (object == nullptr || object->getObject() == nullptr || server == nullptr) return;
        server->giveDamage(object->getObject(), damage, attacker != nullptr ? attacker->getPlayerId() : -1,
                           attacker != nullptr ? attacker->getSide() : 0, -1, zarn::Pos3(0.0f, 0.0f, 0.0f), -1, false,
                           true);
    }

    void teleportBot(AIPlayer* player) override {
        IGameServer* server = gameServer();
        QVPlayer* record = player != nullptr ? getQVPlayer(player->getPlayer()) : nullptr;
        if (server != nullptr && record != nullptr) server->reSpawnPlayer(record);
    }

    // The team's score record (the score manager reports a team other than 1 and 2: 0 then).
    float getTickets(int team) const override {
        if (zarn::world::scoreManager == nullptr) return 0.0f;
        const zarn::world::TeamScore* score = zarn::world::scoreManager->getTeamScore(unsigned(team));
        return score != nullptr ? float(score->tickets) : 0.0f;
    }

    // The spawn groups of the spawn-point manager; group 0 is none and asks nothing further.
    const std::vector<int>& getSpawnPointList(int team) override {
        QVSpawnPointManager* spawns = spawnPoints();
        return spawns != nullptr ? spawns->getGroupsForTeam(team) : kNoGroups;
    }
    zarn::Pos3 getSpawnPointPosition(int group) const override {
        QVSpawnGroup* found = spawnGroup(group);
        return found != nullptr ? found->getPos() : zarn::Pos3(0.0f, 0.0f, 0.0f);
    }
    bool isEligibleSpawnpoint(int side, int group) const override {
        const QVSpawnGroup* found = spawnGroup(group);
        return found != nullptr && found->getTeam() == side && !found->getOnlyForHuman() && found->getActive(true);
    }
    bool isEnterOnSpawnSpawnpoint(int group) const override {
        const QVSpawnPoint* point = botSpawnPoint(group);
        const QVSpawnPointTemplate* kind = point != nullptr ? point->getSpawnTemplate() : nullptr;
        return kind != nullptr && (kind->getEnterOnSpawn() || kind->getAIEnterOnSpawn());
    }
    // The handle, as the side knows it, of the object the group's bot spawn point puts a
    // spawning player into; all bits set when there is no such object or it has no AI.
    unsigned int getEnterOnSpawnSpawnpointObject(int group, int side) override {
        if (group == 0 || spawnGroup(group) == nullptr) return 0;
        const QVSpawnPoint* point = botSpawnPoint(group);
        zarn::world::IObject* entered = point != nullptr ? point->getObjectToEnter(true, side) : nullptr;
        auto* object = entered != nullptr ? dynamic_cast<AIObject*>(entered->getAIObject()) : nullptr;
        return object != nullptr ? object->getInformation(side) : 0xFFFFFFFFu;
    }

private:
    static QVSpawnPointManager* spawnPoints() {
        return dynamic_cast<QVSpawnPointManager*>(zarn::world::spawnPointManager);
    }
    static QVSpawnGroup* spawnGroup(int group) {
        QVSpawnPointManager* spawns = group != 0 ? spawnPoints() : nullptr;
        return spawns != nullptr ? spawns->getSpawnGroup(group) : nullptr;
    }
    static const QVSpawnPoint* botSpawnPoint(int group) {
        const QVSpawnGroup* found = spawnGroup(group);
        return found != nullptr ? dynamic_cast<const QVSpawnPoint*>(found->getSpawnPoint(true)) : nullptr;
    }
    static IGameServer* gameServer() {
        return game != nullptr ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
    }
};

// The grid's bit count of a world extent: the integer part of log2(size) + 0.1; 0 for a size
// that is not a finite number above 0.
int mapBits(float size) {
    if (!(std::isfinite(size) && size > 0.0f)) return 0;
    return int(std::log(double(size)) / std::log(2.0) + 0.1);
}

template <class T>
T* make() {
    T* made = new (std::nothrow) T();
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

template <class T>
void drop(T*& owned) {
    delete owned;
    owned = nullptr;
}

// The A* resources of a bot count: the count below 8 bots, the halved count from then on.
unsigned int resourcesAfterAddBot(int bots) { return unsigned(bots < 8 ? bots : bots / 2); }
unsigned int resourcesAfterAddUnspawnedBot(int bots) { return unsigned(bots < 8 ? bots : int((bots + 1) * 0.5)); }

}  // namespace

void AIMain::queueSoundEffect(const zarn::Pos3& at, int effect, int material) {
    if (effect < 0 || material < 0 || zarn::world::materialManager == nullptr || game == nullptr) return;
    const zarn::world::IObjectTemplate* shown =
        zarn::world::materialManager->getEffectTemplate(uint32_t(effect), uint32_t(material), 1.0f);
    if (shown != nullptr) game->playEffect(at, shown, zarn::Vec3(0.0f, 1.0f, 0.0f));
}

void AIMain::setClock(Clock clock) { sClock = clock != nullptr ? clock : &AIMain::steadySeconds; }

// The AI's budgets are processor time really spent in a frame, so they read the production clock
// whatever clock start-up handed down (a clock that stands still would give the AI a frame without
// end).
double AIMain::steadySeconds() { return zarn::monotonicClock().seconds(); }

// ---- Construction -----------------------------------------------------------------------------

AIMain::AIMain() {
    BotSpawner::sChooser = &BotSpawner::chooseSpawnGroup;
    SCurve::init();
    JCurve::init();
    DecleiningSlopeCurve::init();
    prepareFromSettings();
    createParts();
    tellRadioTheGameTime();
}

AIMain::~AIMain() {
    if (BotSpawner::sChooser == &BotSpawner::chooseSpawnGroup) BotSpawner::sChooser = nullptr;
    deleteSAIs();
    deleteParts();
    drop(mEnvironment);
    mNewPlayers.clear();
}

void AIMain::prepareFromSettings() {
    const IAISettings* settings = IAISettings::instance;
    const int vehicleCount = settings != nullptr ? settings->getNVehiclesTypes() : -1;
    const int behaviourCount = settings != nullptr ? settings->getNBehaviours() : -1;
    const float worldMapSizeX = settings != nullptr ? settings->getWorldMapSizeX() : 0.0f;
    const float worldMapSizeZ = settings != nullptr ? settings->getWorldMapSizeZ() : 0.0f;
    if (!(vehicleCount >= 0))
        zarn::Debug::constdebug(zarn::DTAssert, kMainPath, __LINE__, "vehicleCount >= 0")
            << "Vehicle types count has not been initialized, can't initialize AIMain!";
    if (!(behaviourCount >= 0))
        zarn::Debug::constdebug(zarn::DTAssert, kMainPath, __LINE__, "behaviourCount >= 0")
            << "Behaviour count has not been initialized, can't initialize AIMain!";
    if (!(worldMapSizeX > 0))
        zarn::Debug::constdebug(zarn::DTAssert, kMainPath, __LINE__, "worldMapSizeX > 0")
            << "World map size X has not been correctly set before AI init!";
    if (!(worldMapSizeZ > 0))
        zarn::Debug::constdebug(zarn::DTAssert, kMainPath, __LINE__, "worldMapSizeZ > 0")
            << "World map size Z has not been correctly set before AI init!";
    mGameTime = 0.0f;
    mTimeIncrease = 0.0f;
    MapPos::setSizeInBits(mapBits(worldMapSizeX), 32, mapBits(worldMapSizeZ));
    MapPos::setScale(1.0f, 1.0f, 1.0f);
}

void AIMain::createParts() {
    mFrameStart = sClock();
    mCollisionHandler = make<AICollisionHandler>();
    mPathfinding = make<AIPathfinding>();
    mDebugRenderer = make<AIDebugRenderer>();
    mBotManager = make<BotManager>();
}

void AIMain::deleteParts() {
    drop(mCollisionHandler);
    drop(mDebugRenderer);
    drop(mBotManager);
    drop(mPathfinding);
}

// Only sides 1 and 2 have slots: every slot that holds a commander goes, whatever the number of
// sides says now.
void AIMain::deleteSAIs() {
    for (int side = 1; side <= kSideSlots; ++side) drop(mSAI[side]);
}

// Without a radio (no maximum number of bots yet) there is nothing to tell.
void AIMain::tellRadioTheGameTime() {
    if (AIRadio::m_instance != nullptr) AIRadio::m_instance->setLastUpdateTime(0.0f);
}

std::string AIMain::init(int) {
    mInitialised = true;
    if (mEnvironment == nullptr) mEnvironment = make<GameEnvironment>();
    return "AIMain initiated.";
}

// ---- Clock -----------------------------------------------------------------------------------

double AIMain::getUpdateTime() const { return sClock() - mFrameStart; }

void AIMain::resetGameTime() {
    mGameTime = 0.0f;
    tellRadioTheGameTime();
}

void AIMain::tick(float dt) {
    mTimeIncrease = dt;
    mGameTime += dt;
}

// ---- The frame -------------------------------------------------------------------------------

bool AIMain::action() {
    checkpointPassed("AI Begin");
    const double budget = double(getTimeIncrease()) * mAISystemQuotient;
    mFrameStart = sClock();

    if (mSAIEnabled) {
        checkpointPassed("SAI::updateBegin");
        // No side, no turn; a side without a commander (or without a slot) lets its turn pass.
        const int sides = IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : 0;
        if (sides >= 1) {
            if (SAI* sai = getSAI(mSAITurn + 1)) sai->update(float(budget * 0.95 * mSAIQuotient));
            mSAITurn = (mSAITurn + 1) % sides;
        }
        checkpointPassed("SAI::updateEnd");
    }

    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->updateRunningScripts();
    if (mCollisionHandler != nullptr) mCollisionHandler->updateBotProjectiles();

    checkpointPassed("BotManager::actionBegin");
    double botBudget = budget * 0.95;
    if (mSAIEnabled) botBudget *= mBotManagerQuotient;
    if (mBotManager != nullptr) mBotManager->action(botBudget);
    checkpointPassed("BotManager::actionEnd");

    AILODManager* lod = AILODManager::getInstance();
    checkpointPassed("AILODManager::updatePlayersBegin");
    if (lod != nullptr) lod->updatePlayers();
    checkpointPassed("AILODManager::updatePlayersEnd");
    checkpointPassed("AILODManager::updateBotsBegin");
    if (lod != nullptr) lod->updateBots();
    checkpointPassed("AILODManager::updateBotsEnd");

    checkpointPassed("AIRadio::updateRadioBegin");
    if (AIRadio::m_instance != nullptr) AIRadio::m_instance->update();
    checkpointPassed("AIRadio::updateRadioEnd");

    if (getUpdateTime() > budget) return true;
    playSoundEffects(budget - getUpdateTime());

    if (mDebugRenderer != nullptr) {
        mDebugRenderer->setEnable(isRenderStatsEnabled());
        checkpointPassed("AIDebugRenderer::updateBegin");
        mDebugRenderer->update();
        checkpointPassed("AIDebugRenderer::updateEnd");
    }
    updateAttachedCamera();
    checkpointPassed("AI End");
    return true;
}

// The camera follows the equipment of the bot at the index, found through the AI's information
// of it. Bots hold no equipment yet (the handle of none), and no information table exists to
// resolve a handle, so the update ends before the camera is touched.
void AIMain::updateAttachedCamera() {
    if (!mAttachCamera || IBotManager::instance == nullptr) return;
    if (mAttachedCameraBot < 0 || unsigned(mAttachedCameraBot) >= IBotManager::instance->getBotCount()) return;
    Bot* bot = IBotManager::instance->getBot(unsigned(mAttachedCameraBot));
    if (bot == nullptr || bot->getCurrentEquipment() == 0xFFFFFFFFu) return;
}

// ---- Bots ------------------------------------------------------------------------------------

void AIMain::setAStarResources(unsigned int count) {
    if (mPathfinding != nullptr) mPathfinding->setNAStarResources(count);
}

void AIMain::registerWithSAI(int side) {
    if (mBotManager == nullptr || mBotManager->getBotCount() == 0) return;
    if (SAI* sai = getSAI(side)) sai->addBot(mBotManager->getBot(mBotManager->getBotCount() - 1));
}

// Behaviours keep per-bot state under 8-bit ids: no bot gets an id above 255, whatever the
// maximum. An unset maximum (-1) lets no bot in: the tables the settings size from it would have
// no room.
bool AIMain::roomForBot() const {
    if (mBotManager == nullptr) return false;
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : -1;
    const unsigned count = mBotManager->getBotCount();
    return most >= 0 && count < unsigned(most) && count <= kHighestBotId;
}

bool AIMain::addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                    zarn::world::IObject* object) {
    if (!roomForBot() || !mBotManager->addBot(player, side, moralAdmin, personality, object)) return false;
    registerWithSAI(side);
    setAStarResources(resourcesAfterAddBot(mBotManager->getBotCount()));
    return true;
}

bool AIMain::addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality) {
    if (!roomForBot() || !mBotManager->addUnspawnedBot(player, side, moralAdmin, personality)) return false;
    registerWithSAI(side);
    setAStarResources(resourcesAfterAddUnspawnedBot(mBotManager->getBotCount()));
    return true;
}

bool AIMain::activateBot(zarn::world::IPlayer* player, int side, const std::string& name) {
    if (player == nullptr || mBotManager == nullptr) return false;
    if (mBotManager->reactivateBot(player, side, name)) return true;
    const IAISettings* settings = IAISettings::instance;
    if (settings == nullptr) return false;
    return addUnspawnedBot(player, side, settings->getStandardMoralAdmin(side), settings->getStandardPersonality(side));
}

bool AIMain::deactivateBot(int& playerId, int side) {
    const int id = mBotManager != nullptr ? mBotManager->deactivateBot(side) : -1;
    Bot* bot = id != -1 ? mBotManager->getBotFromId(unsigned(id)) : nullptr;
    if (bot == nullptr) {
        playerId = -1;
        return false;
    }
    if (SAI* sai = getSAI(side)) sai->removeBot(bot);
    playerId = bot->getPlayerId();
    return true;
}

bool AIMain::deactivateBot(int playerId) {
    const int id = mBotManager != nullptr ? mBotManager->deactivateBotFromPlayerId(playerId) : -1;
    Bot* bot = id != -1 ? mBotManager->getBotFromId(unsigned(id)) : nullptr;
    if (bot == nullptr) return false;
    if (SAI* sai = getSAI(bot->getSide())) sai->removeBot(bot);
    return true;
}

void AIMain::addNewPlayer(zarn::world::IPlayer* player) { mNewPlayers.push_back(player); }

zarn::world::IPlayer* AIMain::popPlayer() {
    if (mNewPlayers.empty()) return nullptr;
    zarn::world::IPlayer* player = mNewPlayers.front();
    mNewPlayers.pop_front();
    return player;
}

void AIMain::updateAIObject(IAIObject* object) {
    if (object != nullptr) object->positionChanged();
}

// The vehicle's unit record takes the game time as its last possession; AI objects carry no unit
// record yet, so nothing is stamped.
void AIMain::setPlayerExitedVehicle(IAIObject* object) {
    auto* known = dynamic_cast<AIObject*>(object);
    if (auto* unit = known != nullptr ? dynamic_cast<AIObjectUnit*>(known->getPlugIn(AOKUnit)) : nullptr)
        unit->setLastPlayerPossesionTime(getGameTime());
}

// ---- Strategic AI ----------------------------------------------------------------------------

SAI* AIMain::getSAI(int side) const { return side >= 1 && side <= kSideSlots ? mSAI[side] : nullptr; }

// A commander made again replaces (and deletes) the one before.
void AIMain::createSAI() {
    const int sides = IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : 0;
    const zarn::Vec2 maximum(zarn::WorldPref::mWorldMapSizeX, zarn::WorldPref::mWorldMapSizeZ);
    for (int side = 1; side <= sides && side <= kSideSlots; ++side) {
        drop(mSAI[side]);
        mSAI[side] = ISAI::create(side, mSAIMapX, mSAIMapY, zarn::Vec2(0.0f, 0.0f), maximum);
    }
}

void AIMain::setSAIMapXDimension(int cells) {
    mSAIMapX = cells;
    for (int side = 1; side <= kSideSlots; ++side)
        if (mSAI[side] != nullptr) mSAI[side]->setMapXDimension(cells);
}

void AIMain::setSAIMapYDimension(int cells) {
    mSAIMapY = cells;
    for (int side = 1; side <= kSideSlots; ++side)
        if (mSAI[side] != nullptr) mSAI[side]->setMapYDimension(cells);
}

// ---- Quotients -------------------------------------------------------------------------------

void AIMain::setAISystemQuotient(const double& quotient) {
    if (!(quotient >= 0.0 && quotient <= 1.0)) {
        zarn::streamWarning() << "System quotient must be in [0,1]";
        return;
    }
    mAISystemQuotient = quotient;
}

// The sum is taken in 64 bits, so that two large parts cannot wrap to a small total and give
// quotients above 1.
void AIMain::setAISystemComponentsQuotient(unsigned int a, unsigned int b) {
    const uint64_t total = uint64_t(a) + uint64_t(b);
    if (total == 0) {
        zarn::streamWarning() << "Total cant be zero";
        return;
    }
    mBotManagerQuotient = double(a) / double(total);
    mSAIQuotient = double(b) / double(total);
}

void AIMain::setBotStatisticUpdateSpeed(const double& speed) { mBotStatisticUpdateSpeed = std::fabs(speed); }

// ---- Debug switches and the camera -------------------------------------------------------------

void AIMain::showAll(bool on) {
    mShowBotUrgencies = mShowStrategies = mShowSAIStats = mShowBotStats = mShowStrategicAreas = on;
}

void AIMain::showStrategic(bool on) { mShowStrategies = mShowSAIStats = mShowStrategicAreas = on; }

void AIMain::showBot(bool on) { mShowBotUrgencies = mShowBotStats = on; }

void AIMain::setAttachCamera(bool on) {
    if (!mAttachCamera && on) {
        const int bots = mBotManager != nullptr ? int(mBotManager->getBotCount()) : 0;
        if (bots == 0) {
            zarn::streamWarning() << "Can't attach camera without any bots.";
            return;
        }
        if (mAttachedCameraBot >= bots) mAttachedCameraBot = 0;
    }
    mAttachCamera = on;
}

void AIMain::attachCameraCycle() {
    if (!mAttachCamera) return;
    const int bots = mBotManager != nullptr ? int(mBotManager->getBotCount()) : 0;
    if (++mAttachedCameraBot >= bots) mAttachedCameraBot = 0;
}

// ---- Resets ----------------------------------------------------------------------------------

bool AIMain::reset() {
    deleteSAIs();
    deleteParts();
    mAISystemQuotient = 0.2;
    mBotManagerQuotient = 0.75;
    mSAIQuotient = 0.25;
    mBotStatisticUpdateSpeed = 3.0;
    mInitialised = false;
    mSAIEnabled = false;
    mRenderSide = 1;
    mSnoopBot = 0;
    mShowBotUrgencies = false;
    mAttachedCameraBot = 0;
    mAttachCamera = false;
    mSAIMapX = mSAIMapY = 32;
    mValidateDataStructures = false;
    prepareFromSettings();
    createParts();
    // The game time is back at 0: the radio counts its fading from there.
    tellRadioTheGameTime();
    if (IAIDebugRenderer::instance != nullptr) IAIDebugRenderer::instance->reset();
    if (IAIPathfinding::instance != nullptr) IAIPathfinding::instance->reset();
    if (IBotManager::instance != nullptr) IBotManager::instance->reset();
    return true;
}

bool AIMain::resetLevel() {
    bool done = true;
    if (AIStrategicObjectManager* areas = AIStrategicObjectManager::getInstance()) done = areas->resetAreas();
    const int sides = IAISettings::instance != nullptr ? IAISettings::instance->getNSides() : 0;
    for (int side = 1; side <= sides && side <= kSideSlots && done; ++side)
        if (mSAI[side] != nullptr) done = mSAI[side]->reset();
    const bool removed = mCollisionHandler != nullptr ? mCollisionHandler->removeAllProjectiles() : true;
    return done && removed;
}

}  // namespace vosk::qv::ai
