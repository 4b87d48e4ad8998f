/*
 * Runs a single bot from its choice of behaviour down to the input values it sends to its player.
 * decisionMaking rates the behaviours within a time budget, takes the one the selector chose and
 * asks it for a plan. planExecution then runs one step of that plan, or of the default behaviour's
 * plan when there is none. The two meet in m_plan and m_planInvalid, and a plan the bot holds
 * between calls is owned by the bot itself. A change of the controlled object interrupts decisions
 * until updateBot has filled the behaviour slots for the new equipment. Orders, moral and basic
 * weights reach the ratings through one table of combined factors, and the shot events maintain
 * the fire correction record.
 */
#include "AIBot/Main/BotMain.h"

#include <new>

#include "AI/IAICollisionHandler.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotHearing.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/BotVisionMemory.h"
#include "AIBot/UrgencyGenerator.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BAPDebugger.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIStrategic/ISAI.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Random.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kBotPath = "AIBot/BotMain";
// Stands for no equipment and no requested object wherever an information handle is stored.
constexpr unsigned int kNone = 0xFFFFFFFFu;

// What every bot shares: the number of behaviour slots and their basic weights (not owned).
unsigned char sBehaviourCount = 0;
float* sBasicWeights = nullptr;

// The bot module's own generator (hearing draws from it).
[[maybe_unused]] zarn::Random gRandomGenerator(1973272912u);

// The inputs a bot drives: yaw, pitch, roll, throttle, the two mouse looks, fire, use, the nine
// menu selections, alternative fire, reload, lie and crouch.
constexpr uint64_t kDrivenInputs = 0x31FFC53Full;

void allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// Reports a failed allocation and returns null instead of throwing, so a member filled through
// this can be null for the bot's whole life.
template <class T, class... Args>
T* make(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) allocationFailed();
    return made;
}

// A count of 0 still allocates one element, so a null result means only that the allocation
// failed. The caller owns the array and must release it with delete[].
float* makeFloats(size_t count, float value) {
    float* values = new (std::nothrow) float[count == 0 ? 1 : count];
    if (values == nullptr) {
        allocationFailed();
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) values[i] = value;
    return values;
}

float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

Information* lookUp(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// A missing factor table is neutral: it counts as 1 for every behaviour and leaves the product
// unchanged.
float factorAt(const float* factors, unsigned i) { return factors != nullptr ? factors[i] : 1.0f; }
}  // namespace

AI_POOL_DEFINE(BotMain::PotentialObstacle, 64, MemoryPool::kNoLimit);

// Set this before bots are created. The constructor sizes a bot's slots and factor arrays by the
// count at that moment, while calculateMods loops to the current count, so raising it later would
// run past the arrays of existing bots.
void BotMain::setNBehaviours(unsigned char count) { sBehaviourCount = count; }
unsigned char BotMain::getNBehaviours() { return sBehaviourCount; }
// The pointer is kept and the array is not copied, so it must stay alive and hold one weight per
// behaviour for as long as bots compute their factors.
void BotMain::setBasicWeights(float* weights) { sBasicWeights = weights; }
float* BotMain::getBasicWeights() { return sBasicWeights; }

BotMain::BotMain(AIPlayer* player, unsigned int botId, float* basicBehaviourMods, float moralMod, float marksmanship,
                 int harmlessThrsh, float presentMoral, BotOrder* order, BotMoralAdmin* moralAdmin, BotMemory* memory,
                 PlanInterpreter* planInterpreter, int side, UrgencyGenerator* selector,
                 UrgencyGenerator** behaviourUrgencyGenerators)
    : m_botId(botId), m_basicBehaviourMods(basicBehaviourMods), m_moralMod(moralMod), m_marksmanship(marksmanship),
      m_harmlessThrsh(harmlessThrsh), m_side(side), m_presentMoral(presentMoral), m_memory(memory),
      m_moralAdmin(moralAdmin), m_selector(selector), m_behaviourUrgencyGenerators(behaviourUrgencyGenerators),
      m_player(player) {
    const unsigned n = sBehaviourCount;
    // The records the bot owns from the start, and room for the containers refilled often.
    mPlanInterpreter = planInterpreter;
    for (Path*& path : mPaths) path = make<Path>();
    mActiveCachePath = mPaths[0];
    m_fireCorrectionData = make<FireCorrectionData>();
    m_obstructionDetection = make<ObstructionDetection>();
    m_visionFrustum = make<zarn::Frustum>();
    m_bandFrustum = make<zarn::Frustum>();
    mScriptContext = make<BAPContext>();
    m_memoryResume = m_visionMemory.end();
    m_sensingCandidates.reserve(40);
    m_frustumObjects.reserve(256);
    // The default orders, the combined factors and the behaviour slots.
    m_defaultOrders = makeFloats(n, 1.0f);
    // The current orders start as an alias of the neutral defaults. recieveOrder points them at an
    // order's own factors, which is why the destructor frees m_defaultOrders and not this pointer.
    m_currentOrders = m_defaultOrders;
    m_currentBehaviourMods = makeFloats(n, 1.0f);
    m_behaviours.assign(n, nullptr);
    m_mode = 255;
    // No behaviour chosen yet.
    if (m_memory != nullptr) {
        // With -1 as the last behaviour, getActiveBehaviour returns null and no inhibitors apply
        // to the first decision.
        m_memory->setLastBehaviour(-1);
        m_memory->setTime(0.0);
    }
    // The combined factors are known from the start, whatever comes below.
    calculateMods();
    // A moral administrator always applies a mode now, since the band starts at none.
    if (m_moralAdmin != nullptr) m_moralAdmin->moralUpdate(this);
    // The order counts only when that mode takes orders.
    if (order != nullptr) recieveOrder(order);
    // No scouting or waypoints yet; the factors follow the order.
    m_lastScout = 0.0f;
    m_waypoints = nullptr;
    if (m_moralAdmin != nullptr && order != nullptr) calculateMods();
    // The input record: every value 0, exactly the driven inputs marked.
    mPlayerInput = make<zarn::io::PlayerInput>();
    // drive and resetAllControls test these bits before they write a value, so a control left out
    // of the mask keeps its 0 whatever a plan asks for.
    if (mPlayerInput != nullptr) mPlayerInput->mMappedSet = kDrivenInputs;
}

BotMain::~BotMain() {
    // A handle of -1 means that no path search is held.
    if (mAStarHandle != -1 && IAIPathfinding::instance != nullptr) IAIPathfinding::instance->releaseAStar(mAStarHandle);
    delete m_waypoints;
    // The slots are emptied without deleting anything, because the behaviours come from the
    // settings and are not the bot's own.
    m_behaviours.clear();
    delete[] m_currentBehaviourMods;
    delete m_visionFrustum;
    delete m_bandFrustum;
    delete m_memory;
    delete mPlayerInput;
    for (Path*& path : mPaths) {
        delete path;
        path = nullptr;
    }
    delete m_debugger;
    delete mScriptContext;
    // The plan is released by naming its owner, which works because decisionMaking, planExecution
    // and installWaitingPlan all leave the bot as owner of the plan they store.
    if (m_plan != nullptr) m_plan->destroyByOwner(this);
    delete m_fireCorrectionData;
    dropIncomingFire();
    for (auto& [handle, obstacle] : m_potentialObstacles) delete obstacle;
    m_potentialObstacles.clear();
    delete[] m_defaultOrders;
    // The player leaves the game before it is deleted.
    if (m_player != nullptr) m_player->removePlayerFromGame();
    delete m_player;
    delete m_obstructionDetection;
    clearVisionMemory();
    for (auto& [fire, attacker] : m_incommingFire) delete fire;
    // The queue owns the hearing records. The helper map holds iterators into it and the heard
    // list holds copies of the pointers, so the records are deleted here alone.
    for (auto& [time, record] : m_hearingMemCheckQueue) delete record;
}

Information* BotMain::equipmentInformation() const { return lookUp(m_currentEquipment); }

void BotMain::noteLeftVehicle(const Information* old) {
    // A soldier is not a vehicle, so a bot that was on foot keeps its earlier note of the last
    // vehicle left.
    if (old == nullptr || old->isOfType(ITSoldier)) return;
    AIObject* object = old->getAIObject();
    AIObject* primary = object != nullptr ? object->getPrimaryObject() : nullptr;
    // For a part of a larger object the primary object's handle is noted. The fallback relies on
    // m_currentEquipment still naming the old equipment, so this method has to run before that
    // member changes.
    m_lastLeftVehicle = primary != nullptr ? primary->getInformation(m_side) : m_currentEquipment;
    m_lastLeftVehicleTime = gameTime();
}

// ---- side, name and life ----

bool BotMain::setSide(int side) {
    if (Information* info = equipmentInformation())
        if (AIObject* object = info->getAIObject()) object->setSide(side);
    // Information handles are looked up per side. If the vehicle has another handle for the new
    // side, the next decisionMaking sees a mismatch with m_currentEquipment and starts an
    // equipment change.
    m_side = side;
    if (m_player != nullptr) m_player->setSide(side);
    return true;
}

void BotMain::setName(const std::string& name) {
    if (m_player != nullptr) m_player->setName(name);
}

std::string BotMain::getName() const { return m_player != nullptr ? m_player->getName() : std::string(); }
zarn::Mat4 BotMain::getCameraTransformation() {
    return m_player != nullptr ? m_player->getCameraTransformation() : zarn::Mat4::getIdentity();
}

// Without a player the ids are -1.
int BotMain::getPlayerId() { return m_player != nullptr ? m_player->getId() : -1; }
int BotMain::getInputId() { return m_player != nullptr ? m_player->getInputId() : -1; }

bool BotMain::isDead() {
    // A deactivated bot counts as dead even while its player is alive, and so does a bot without a
    // player.
    if (m_deactivated) return true;
    return m_player == nullptr || !m_player->getIsAlive();
}

void BotMain::setWaypoints(WaypointList* waypoints) {
    // The bot owns its waypoint list. The old one is deleted first, so the argument must not be
    // the list already held; null just clears it.
    delete m_waypoints;
    m_waypoints = waypoints;
}

// ---- behaviours and orders ----

void BotMain::calculateMods() {
    if (m_currentBehaviourMods == nullptr) return;
    for (unsigned i = 0; i < sBehaviourCount; ++i) {
        float b = factorAt(m_basicBehaviourMods, i);
        // Orders weigh in only while the moral mode takes them; otherwise the remaining three
        // factors decide.
        if (m_takingOrders) b *= factorAt(m_currentOrders, i);
        // The factors multiply, so a single 0 switches a behaviour off. For example, basic 0.5,
        // order 2, moral 1 and weight 1.5 give 1.5.
        m_currentBehaviourMods[i] = b * factorAt(m_currentMoralMods, i) * factorAt(sBasicWeights, i);
        // The decisions no longer ask a behaviour the bot now weighs 0: what it rated before
        // would stand, and win, for good.
        if (!(m_currentBehaviourMods[i] > 0.0f) && i < m_behaviours.size() && m_behaviours[i] != nullptr &&
            m_behaviours[i]->getUrgency(this) > 0.0f)
            m_behaviours[i]->reset(this);
    }
}

bool BotMain::recieveOrder(BotOrder* order) {
    std::list<unsigned int> none;
    // An order without objects still changes the factors, but isOrderedObject then answers false
    // for every handle.
    return recieveOrder(order, none);
}

bool BotMain::recieveOrder(BotOrder* order, std::list<unsigned int>& objects) {
    // A refused order returns false and leaves the earlier order in force.
    if (!m_takingOrders || order == nullptr) return false;
    // Only the pointer to the order's factors is stored, so the order must live as long as it is
    // the current one. The object handles below are copied.
    m_currentOrders = order->factors;
    m_orderedBehaviour = order->behaviour;
    m_orderedObjects.assign(objects.begin(), objects.end());
    // The combined factors are a stored product, so they have to be computed again before the new
    // order has an effect on decisions.
    calculateMods();
    zarn::streamDebug() << "Bot " << m_botId << " recieved new order for behaviour " << int(m_orderedBehaviour) << ".";
    return true;
}

bool BotMain::isOrderedObject(unsigned int handle, BotBehaviour* behaviour) {
    if (behaviour == nullptr) {
        reportAIAssertion(kBotPath, __LINE__, "behaviour", "");
        return false;
    }
    // An object counts as ordered only for the behaviour the order named, and only while the bot
    // takes orders.
    if (!m_takingOrders || m_orderedObjects.empty() || m_orderedBehaviour != behaviour->getId()) return false;
    for (unsigned int ordered : m_orderedObjects)
        if (ordered == handle) return true;
    return false;
}

// Puts a behaviour into a slot and queues its id for decisions. A null behaviour empties the slot,
// and a slot out of range is ignored.
void BotMain::addBehaviour(BotBehaviour* behaviour, int slot) {
    if (slot < 0 || size_t(slot) >= m_behaviours.size()) return;
    if (behaviour != nullptr) {
        const unsigned priority = behaviour->getPriority();
        // The priority is the index of the list, so the lists grow on demand: priority 3 with two
        // lists present makes four.
        if (m_priorityLists.size() <= priority) m_priorityLists.resize(priority + 1);
        const unsigned id = behaviour->getId();
        // The id is queued only while its own slot is still empty, so replacing a behaviour does
        // not queue it twice. The test must come before the slot is filled below, or a new
        // behaviour would never be queued.
        if (id >= m_behaviours.size() || m_behaviours[id] == nullptr) m_priorityLists[priority].push_back(uint16_t(id));
    }
    m_behaviours[size_t(slot)] = behaviour;
    if (m_behaviourUrgencyGenerators != nullptr) m_behaviourUrgencyGenerators[slot] = behaviour;
}

// The behaviour is not deleted, and its id stays in the priority lists. decisionMaking drops an id
// whose slot turns out to be null.
void BotMain::removeBehaviour(BotBehaviour* behaviour) {
    if (behaviour == nullptr) return;
    const unsigned id = behaviour->getId();
    if (id >= m_behaviours.size()) return;
    m_behaviours[id] = nullptr;
    if (m_behaviourUrgencyGenerators != nullptr) m_behaviourUrgencyGenerators[id] = nullptr;
}

BotBehaviour* BotMain::getActiveBehaviour() {
    // The active behaviour is stored as an id in the memory, so one removed since then comes back
    // as null instead of a stale pointer.
    const int id = m_memory != nullptr ? m_memory->getLastBehaviour() : -1;
    if (id < 0 || size_t(id) >= m_behaviours.size()) return nullptr;
    return m_behaviours[size_t(id)];
}

void BotMain::uninitAllBehaviours() {
    for (BotBehaviour* behaviour : m_behaviours)
        if (behaviour != nullptr)
            if (PlanGenerator* pattern = behaviour->getPlanGenerator()) pattern->unInit(this);
}

void BotMain::moralUpdate(float delta) {
    // The moral drifts by its rate times the elapsed time, so a rate of 0.5 over 2 units adds 1.
    // It changes before the administrator is asked, so that the mode is judged on the new value.
    m_presentMoral += m_moralMod * delta;
    if (m_moralAdmin != nullptr) m_moralAdmin->moralUpdate(this);
}

// ---- reset and re-equipping ----

void BotMain::reset() {
    m_isScouting = false;
    if (m_plan != nullptr) {
        m_plan->destroyByOwner(this);
        m_plan = nullptr;
        // An invalid plan makes the next decision forget the last behaviour and rate the others
        // without its inhibitors.
        m_planInvalid = true;
    }
    m_orderedObjects.clear();
    // The value 255 names no ordered behaviour. The order's factors are not touched here and go on
    // weighing the behaviours.
    m_orderedBehaviour = 255;
    uninitAllBehaviours();
    resetPathfinding();
    // Perception: the vision memory and its lists, the fire at the bot with the attackers that
    // point into it, and the strange sounds.
    clearVisionMemory();
    // This also clears the attackers, whose entries point into the fire records deleted here.
    dropIncomingFire();
    m_nearbyStrangeSounds.clear();
    m_incommingFireTotalStrength = 0.0f;
    m_incommingFireTotalStrengthAgainstSelf = 0.0f;
    m_attackerStrength = 0.0f;
    m_sensingCandidates.clear();
    m_sweepState = 0;
    m_nextCandidate = 0;
}

// Compares the player's vehicle with the equipment the bot believes it has. False means they
// already match; true means that the equipment changed or that there is no vehicle.
bool BotMain::updateBotVehicle(bool* noVehicle) {
    IAIObject* vehicle = m_player != nullptr ? m_player->getCurrentVehicle() : nullptr;
    zarn::streamDebug() << m_botId << " " << getName() << " has changed equipment.";
    if (m_plan != nullptr) zarn::streamDebug() << "And has plan.";
    // These flags are set even when the equipment turns out to be the same, so a call always leads
    // to a new decision.
    m_redecide = true;
    m_planInvalid = true;
    m_hasDefaultPlan = false;
    if (vehicle == nullptr) {
        resetPathfinding();
        m_currentEquipment = kNone;
        if (noVehicle != nullptr) *noVehicle = true;
        return true;
    }
    if (noVehicle != nullptr) *noVehicle = false;
    unsigned int handle = vehicle->getInformation(m_side);
    if (handle != kNone && handle == m_currentEquipment) return false;
    mMaxPathPosRemovalDistance = 0.0f;
    m_airBorn = false;
    // The old information must be fetched before m_currentEquipment is overwritten, as it is
    // needed for the physics, the last vehicle left and the temperature.
    Information* old = equipmentInformation();
    // Leaving a naval transport switches its physics off.
    if (m_player != nullptr && m_player->getIsAlive() && old != nullptr && old->getAIObject() != nullptr &&
        old->getAIObject()->isPrimary() && old->isOfType(ITNaval) && old->isOfType(ITTransportation)) {
        AIObject* object = old->getAIObject();
        if (AIObjectPlugIn* physical = object->getPlugIn(AOKPhysical))
            if (physical->hasPhysicsEnabled()) physical->disablePhysics(object->getSide());
    }
    m_lastChangeTime = gameTime();
    noteLeftVehicle(old);
    handle = vehicle->getInformation(m_side);
    Information* info = lookUp(handle);
    resetPathfinding();
    // The factor here and the one for the new equipment below multiply to about 1 (0.75 x
    // 1.3333334), so leaving an object and taking it again nearly cancel out.
    if (old != nullptr) old->multiplyTemperature(0.75f);
    const auto* physical = info != nullptr ? static_cast<const IPIPhysical*>(info->getPlugIn(IPTPhysical)) : nullptr;
    // Equipment without a physical plug-in counts as having had health 1 when taken.
    m_healthWhenTaken = physical != nullptr ? physical->getHealth() : 1.0f;
    if (info == nullptr) {
        m_currentEquipment = kNone;
    } else {
        info->multiplyTemperature(1.3333334f);
        if (AIObject* object = info->getAIObject())
            if (AIObjectPlugIn* physical = object->getPlugIn(AOKPhysical))
                if (physical->hasPhysicsEnabled()) physical->enablePhysics(m_side);
        m_currentEquipment = handle;
        setPlanLock(false);
        m_isScouting = false;
        // Keys held for the old equipment would otherwise carry over to the new one.
        resetAllControls(true, true, true);
    }
    return true;
}

// Fits the bot out for its current equipment: the plan interpreter for that type, a behaviour per
// slot, an empty memory and new waypoints. It returns false and changes nothing when the equipment
// is unknown or has no unit plug-in.
bool BotMain::updateBot() {
    Information* info = equipmentInformation();
    if (info == nullptr || info->getPlugIn(IPTUnit) == nullptr) return false;
    const int type = static_cast<IPIUnit*>(info->getPlugIn(IPTUnit))->getEquipmentType();
    IAISettings* settings = IAISettings::instance;
    if (settings != nullptr) setPlanInterpreter(settings->getPlanInterpreter(type));
    const int count = settings != nullptr ? settings->getNBehaviours() : 0;
    for (int i = 0; i < count; ++i) {
        BotBehaviour* behaviour = settings->getBehaviour(type, i);
        // A behaviour that does not apply to this equipment leaves its slot null, which takes it
        // out of decisions.
        if (behaviour != nullptr && !behaviour->isAplicable(info)) behaviour = nullptr;
        if (behaviour != nullptr) behaviour->reset(this);
        addBehaviour(behaviour, i);
        if (m_behaviourUrgencyGenerators != nullptr && size_t(i) < m_behaviours.size())
            m_behaviourUrgencyGenerators[i] = behaviour;
        if (behaviour != nullptr)
            if (PlanGenerator* pattern = behaviour->getPlanGenerator()) pattern->unInit(this);
    }
    // The selector is refreshed only after all slots are filled, so it does not choose among the
    // behaviours of the old equipment.
    if (m_selector != nullptr) m_selector->updateActiveUrgency(this);
    if (m_memory != nullptr) m_memory->reset();
    const zarn::Pos3& position = info->getPosition();
    if (!info->isOfType(ITAir)) {
        setWaypoints(make<WPEmpty>(position));
    } else {
        // An aircraft first gets a point 100 above its present position, for example y 120 when it
        // stands at y 20. Other equipment starts with an empty list at its own place.
        const std::list<zarn::Pos3> route{zarn::Pos3(position.x, position.y + 100.0f, position.z)};
        setWaypoints(make<WPAltitudeMoveTo>(1.0f, 1.0f, 25.0f, 1u, route));
    }
    return true;
}

// ---- controls ----

void BotMain::resetAllControls(bool movement, bool aim, bool actions) {
    if (mPlayerInput == nullptr) return;
    zarn::io::PlayerInput& input = *mPlayerInput;
    auto release = [&input](int control) {
        // The shift binds tighter than the mask, so this tests the control's own bit. Inputs the
        // bot does not drive are left alone.
        if (input.mMappedSet >> control & 1u) input.mValues[control] = 0.0f;
    };
    Information* e = equipmentInformation();
    if (movement) {
        release(zarn::io::PIYaw);
        release(zarn::io::PIPitch);
        release(zarn::io::PIRoll);
        // An aircraft keeps its throttle, so a change of plan does not cut its engine power in
        // flight.
        if (e == nullptr || !e->isOfType(ITAir)) release(zarn::io::PIThrottle);
    }
    if (aim) {
        release(zarn::io::PIMouseLookX);
        release(zarn::io::PIMouseLookY);
    }
    if (actions) {
        release(zarn::io::PIFire);
        release(zarn::io::PIAltFire);
        // The ninth menu selection is not released here, since planExecution drives it for the
        // parachute.
        for (int control = zarn::io::PIMenuSelect1; control <= zarn::io::PIMenuSelect6; ++control) release(control);
        // A living soldier keeps its crouch and lie keys, because pollRequestedSoldierPose manages
        // them and a crouch lasts only while its key is held.
        if (isDead() || e == nullptr || !e->isOfType(ITSoldier)) {
            release(zarn::io::PICrouch);
            release(zarn::io::PILie);
        }
        release(zarn::io::PIUse);
        release(zarn::io::PIReload);
    }
}

void BotMain::updatePlayerAction(bool outOfTime) {
    if (mPlayerInput == nullptr) return;
    // A bot that got no time would otherwise repeat the shot, reload or lie key of an earlier
    // pass. Steering and throttle keep their last values, and the input is sent in either case.
    if (outOfTime)
        for (int control : {zarn::io::PILie, zarn::io::PIFire, zarn::io::PIAltFire, zarn::io::PIReload})
            if (mPlayerInput->mMappedSet >> control & 1u) mPlayerInput->mValues[control] = 0.0f;
    if (m_player != nullptr) m_player->addInput(mPlayerInput);
}

void BotMain::requestSoldierPose(SoldierPose pose) {
    // A pose change in progress is finished first; requests made meanwhile are dropped, not
    // queued.
    if (!m_posePending) m_requestedPose = pose;
}

void BotMain::setFiringTarget(unsigned int handle) {
    // Naming the same target again must not restart its time or discard the corrections gathered
    // for it.
    if (handle == m_firingTarget) return;
    m_firingTarget = handle;
    m_firingTargetTime = gameTime();
    if (m_fireCorrectionData != nullptr) {
        m_fireCorrectionData->newTarget(handle);
        // A miss against the old target must not hold up the tracking of shots at the new one, as
        // event_firing tracks nothing while a miss is pending.
        m_fireCorrectionData->missPending = false;
    }
    // The projectile still being followed was meant for the old target, so its result is no longer
    // wanted.
    if (IAICollisionHandler::instance != nullptr) IAICollisionHandler::instance->removeBotProjectile(int(m_botId));
}

// Checks that the vision memory and its index agree in both directions and stops at the first
// mismatch. Each index entry searches the whole queue, so the cost grows with the square of the
// number of records.
bool BotMain::validateDataStructures() {
    auto warn = [](const char* text) {
        zarn::streamWarning() << text;
        return false;
    };
    if (m_visionMemoryIndex.size() != m_visionMemory.size()) return warn("Helper map and queue size mismatch");
    for (const auto& [handle, place] : m_visionMemoryIndex) {
        bool found = false;
        // The stored iterator is compared with each place in the queue before it is dereferenced,
        // so an iterator that is not in the queue is reported and not followed.
        for (auto it = m_visionMemory.begin(); it != m_visionMemory.end(); ++it)
            if (it == place) {
                found = true;
                break;
            }
        if (!found) return warn("Help iterator not found in queue");
        const SpottedObject* record = place->second != nullptr ? place->second->getRecord() : nullptr;
        if (record == nullptr || record->getHandle() != handle) return warn("Help iter infohandle mismatch");
    }
    float previous = -1e10f;
    for (auto it = m_visionMemory.begin(); it != m_visionMemory.end(); ++it) {
        // The queue runs from the oldest time to the newest, and equal times are allowed.
        if (it->first < previous) return warn("Queue elements not sorted.");
        previous = it->first;
        const SpottedObject* record = it->second != nullptr ? it->second->getRecord() : nullptr;
        // An entry without a record ends up at the index's end and is reported like one that the
        // index lacks.
        auto entry = record != nullptr ? m_visionMemoryIndex.find(record->getHandle()) : m_visionMemoryIndex.end();
        if (entry == m_visionMemoryIndex.end() || entry->second != it) return warn("Help iterator missing");
    }
    return true;
}

// ---- work that perception and path finding do ----
// These run on the bot's state above; each answers as a bot that has nothing to do yet.

// ---- decision making and plan execution ----

float BotMain::urgencyFactor(unsigned i, int a, float now) {
    // The index must name a behaviour that is present, which both passes of decisionMaking check
    // first. With a combined factor of 1.5, a memory factor of 0.8 and an inhibitor of 0.5 the
    // result is 0.6; with an invalid plan it stays 1.5.
    float u = factorAt(m_currentBehaviourMods, i);
    if (!m_planInvalid) {
        if (m_memory != nullptr) u *= m_memory->modifyBehaviourUrgency(m_behaviours[i], now);
        // A behaviour removed since it was chosen inhibits nothing.
        BotBehaviour* last = a >= 0 && size_t(a) < m_behaviours.size() ? m_behaviours[size_t(a)] : nullptr;
        if (last != nullptr && last->getInhibitors() != nullptr) u *= last->getInhibitors()[i];
    }
    return u;
}

// Gives the bot something to hold while its equipment changes. It overwrites m_plan, so the caller
// must have destroyed the old plan before.
void BotMain::installWaitingPlan() {
    auto* run = new (std::nothrow) BAPConTrue;
    auto* stop = new (std::nothrow) BAPConFalse;
    BAPATrigger* trigger = run != nullptr && stop != nullptr
                               ? new (std::nothrow) BAPATrigger(zarn::io::PIMenuSelect1, run, stop, 0x4000u, -1)
                               : nullptr;
    if (trigger == nullptr) {
        // The conditions belong to no trigger at this point, so they are deleted here; deleting a
        // null one does nothing. The plan then stays as it was.
        allocationFailed();
        delete run;
        delete stop;
        return;
    }
    // Without this owner the later destroyByOwner calls of the bot would not match the plan.
    trigger->setOwner(this);
    m_plan = trigger;
}

// Returns how many behaviours got a full rating, or 0 when an equipment change stopped the
// decision. The bot can leave here without a valid plan, and planExecution then falls back to the
// default behaviour.
int BotMain::decisionMaking(const double& budget) {
    // Prepare.
    std::list<uint16_t> done;
    int count = 0;
    const int a = m_memory != nullptr ? m_memory->getLastBehaviour() : -1;
    stepMoveInclination();
    stepFireInclination();
    // A change of the controlled object.
    if (!m_updateCurrentEquipment) {
        IAIObject* vehicle = m_player != nullptr ? m_player->getCurrentVehicle() : nullptr;
        if (vehicle == nullptr) {
            m_currentEquipment = kNone;
            // Losing the vehicle and holding another one are both treated as a change of
            // equipment.
            m_updateCurrentEquipment = true;
        } else if (vehicle->getInformation(m_side) != m_currentEquipment) {
            m_updateCurrentEquipment = true;
        }
    }
    if (m_updateCurrentEquipment) {
        bool noVehicle = false;
        if (!updateBotVehicle(&noVehicle)) {
            // The change the game reported is complete: re-equip and tell the commander.
            if (m_equipmentUpdatePending) {
                // The behaviours are exchanged only in a pass that finds the equipment settled,
                // after an earlier pass had marked the change as pending.
                updateBot();
                m_equipmentUpdatePending = false;
                if (IAIMain::instance != nullptr)
                    if (ISAI* sai = IAIMain::instance->getSAI(m_side)) sai->setBotHasChangedEquipment(int(m_botId));
            }
            m_updateCurrentEquipment = false;
        } else {
            // A change the game did not report: wait for it.
            if (m_plan != nullptr) {
                m_plan->destroyByOwner(this);
                m_plan = nullptr;
                m_planInvalid = true;
            }
            installWaitingPlan();
            m_equipmentUpdatePending = true;
            // updateBotVehicle answers false only when this handle equals the vehicle's. While
            // m_updateCurrentEquipment stays set, a pass that starts with the handle still cleared
            // takes this branch again and returns 0.
            m_currentEquipment = kNone;
            return 0;
        }
    }
    // This update's clock and game time.
    IAITimer* timer = IAITimer::instance;
    const double start = timer != nullptr ? timer->getUpdateTime() : 0.0;
    const float now = gameTime();
    if (m_redecide) {
        m_planInvalid = true;
        m_redecide = false;
    }
    if (m_planInvalid && m_memory != nullptr) {
        // Forgetting the last behaviour lets all behaviours compete afresh, with none favoured or
        // inhibited for what the bot did before.
        m_memory->setTime(now);
        m_memory->setLastBehaviour(-1);
    }
    // Without a timer both sides start from 0, so any budget above 0 never runs out and the full
    // pass covers every list.
    auto spent = [&]() { return (timer != nullptr ? timer->getUpdateTime() : 0.0) >= start + budget; };
    auto behaviourAt = [this](unsigned id) { return id < m_behaviours.size() ? m_behaviours[id] : nullptr; };
    // The full pass, priority by priority, while the time lasts.
    size_t p = 0;
    bool outOfTime = false;
    for (; p < m_priorityLists.size() && !outOfTime; ++p) {
        std::list<uint16_t>& list = m_priorityLists[p];
        while (!list.empty()) {
            const uint16_t i = list.front();
            if (BotBehaviour* behaviour = behaviourAt(i)) {
                const float u = urgencyFactor(i, a, now);
                // A behaviour weighed 0 is not rated but still counts as handled, so it moves on
                // with the others and cannot block the front of its list.
                if (u > 0.0f) {
                    ++count;
                    behaviour->calculateUrgency(this, true, u);
                }
                // The node itself moves: a decision allocates nothing.
                done.splice(done.end(), list, list.begin());
            } else {
                list.pop_front();
            }
            // The time is checked after an entry and not before it, so even a budget of 0 handles
            // one entry per call and the lists keep moving.
            if (spent()) {
                outOfTime = true;
                break;
            }
        }
        // Leaving here skips the increment, so p still names the list in which the time ran out.
        if (outOfTime) break;
    }
    // The short pass: the rest gets a cheap update and moves one priority forward.
    if (outOfTime) {
        // The first list has none ahead of it to move into. What is left there gets no update in
        // this pass and stays in front for the next one.
        if (p == 0) p = 1;
        for (size_t q = p; q < m_priorityLists.size(); ++q) {
            std::list<uint16_t>& list = m_priorityLists[q];
            for (auto it = list.begin(); it != list.end();) {
                BotBehaviour* behaviour = behaviourAt(*it);
                if (behaviour == nullptr) {
                    it = list.erase(it);
                    continue;
                }
                const float u = urgencyFactor(*it, a, now);
                if (u > 0.0f) behaviour->calculateUrgency(this, false, u);
                ++it;
            }
            // Running out in list 2 moves the rest of it to list 1, then list 3 to list 2, and so
            // on. The ascending order matters, since each list must be emptied before the next one
            // moves in. A behaviour that keeps missing its turn thus climbs until it gets a full
            // rating.
            m_priorityLists[q - 1].splice(m_priorityLists[q - 1].end(), list);
        }
    }
    // The choice.
    BotBehaviour* chosen = nullptr;
    if (m_selector != nullptr) {
        // While the plan is valid the selector keeps its choice unless it reports a large enough
        // change, which stops the bot from flitting between behaviours of similar urgency.
        if (m_planInvalid || m_selector->hasChanged(this, 0.87f, 1.15f)) m_selector->updateActiveUrgency(this);
        // The result is null when nothing is chosen or when the chosen generator is not a
        // behaviour. The current plan is then left as it is.
        chosen = dynamic_cast<BotBehaviour*>(m_selector->getChosenGenerator());
    }
    if (chosen != nullptr) {
        if (m_memory != nullptr) {
            m_memory->setLastBehaviour(chosen->getId());
            m_memory->setTime(now);
        }
        // The chosen behaviour's plan.
        if (m_plan != nullptr) {
            if (m_planInvalid) {
                m_plan->destroyByOwner(this);
                m_plan = nullptr;
            } else {
                // A valid plan is lent to the chosen behaviour, which may return the same plan to
                // continue it or build another. An invalid one is destroyed first and cannot be
                // continued.
                m_plan->switchOwner(this, chosen);
            }
        }
        BotScript* newPlan = chosen->generatePlan(this);
        // The same pointer means that the plan goes on with its controls as they are. For a
        // different plan the bot takes the old one back from the behaviour, destroys it and
        // releases the keys it held.
        if (newPlan != m_plan) {
            if (m_plan != nullptr) {
                m_plan->switchOwner(chosen, this);
                m_plan->destroyByOwner(this);
            }
            resetAllControls(true, true, true);
        }
        m_plan = newPlan;
        if (newPlan == nullptr) {
            m_planInvalid = true;
        } else {
            m_planInvalid = false;
            m_hasDefaultPlan = false;
            // Takes ownership back from the behaviour, so that the bot can destroy the plan under
            // its own name later.
            newPlan->switchOwner(chosen, this);
        }
    }
    // The behaviours updated in full queue up again behind their priority.
    while (!done.empty()) {
        BotBehaviour* behaviour = behaviourAt(done.front());
        if (behaviour == nullptr) {
            done.pop_front();
            continue;
        }
        const unsigned priority = behaviour->getPriority();
        if (m_priorityLists.size() <= priority) m_priorityLists.resize(priority + 1);
        // A behaviour that had climbed to an earlier list returns to the end of its own priority
        // once it has had its full rating.
        m_priorityLists[priority].splice(m_priorityLists[priority].end(), done, done.begin());
    }
    return count;
}

void BotMain::drive(int control, float value) {
    if (mPlayerInput != nullptr && (mPlayerInput->mMappedSet >> control & 1u) != 0)
        mPlayerInput->mValues[control] = value;
}

bool BotMain::planExecution(const double&) {
    // A new execution pass starts with no target change and no scouting.
    resetChangeTarget();
    m_isScouting = false;
    // A shot that passed its target completes its miss.
    IAICollisionHandler* handler = IAICollisionHandler::instance;
    const int botId = int(m_botId);
    if (handler != nullptr && handler->botProjectilePassedPoint(botId)) {
        if (FireCorrectionData* record = m_fireCorrectionData) {
            // The points are read before the projectile is removed below, and the removal keeps
            // the same shot from being counted again in the next pass.
            record->pointBefore = handler->botProjectilePrePoint(botId);
            record->pointAfter = handler->botProjectilePostPoint(botId);
            record->targetPoint = handler->botProjectileTargetPoint(botId);
            record->maxHeight = handler->botProjectileMaxHeight(botId);
            record->mayFire = true;
            // event_firing tracks no new shot until this pending miss has been dealt with.
            record->missPending = true;
            record->passedPoint = true;
        }
        handler->removeBotProjectile(botId);
    }
    // A missing or ended plan gives way to the default behaviour's plan.
    if (m_planInvalid || m_plan == nullptr) {
        if (m_plan != nullptr) {
            m_plan->destroyByOwner(this);
            m_plan = nullptr;
        }
        Information* info = equipmentInformation();
        InformationPlugIn* unitPlugIn = info != nullptr ? info->getPlugIn(IPTUnit) : nullptr;
        if (unitPlugIn != nullptr) {
            auto* unit = static_cast<IPIUnit*>(unitPlugIn);
            const int type = unit->getEquipmentType();
            unit->setTime(gameTime());
            // The default behaviour depends on the equipment type alone and takes no part in the
            // ratings. The memory's last behaviour does not change for it.
            BotBehaviour* fallback =
                IAISettings::instance != nullptr ? IAISettings::instance->getDefaultBehaviour(type) : nullptr;
            if (fallback == nullptr) {
                reportAIAssertion(kBotPath, __LINE__, "defaultBehaviour", "");
            } else {
                // The pattern must be initiated before it is asked for a plan, as this path
                // bypasses the selection in decisionMaking.
                if (PlanGenerator* pattern = fallback->getPlanGenerator()) pattern->forceInitiated(this);
                if (BotScript* plan = fallback->generatePlan(this)) {
                    plan->switchOwner(fallback, this);
                    m_plan = plan;
                    m_hasDefaultPlan = true;
                    m_planInvalid = false;
                }
            }
        }
        // Without a plan there is nothing to run.
        if (m_plan == nullptr) m_planInvalid = true;
    }
    // One step of the plan.
    if (!m_planInvalid) {
        bool first = true;
        bool second = false;
        if (mPlanInterpreter != nullptr) {
            mPlanInterpreter->execute(m_plan, this, first, second);
        } else {
            // Without an interpreter the plan counts as ended after this step.
            first = false;
            second = true;
        }
        // The plan goes on only when the first flag is true and the second false; any other pair
        // ends it. An ended plan stays in m_plan until the next decision or execution destroys it.
        m_planInvalid = second || !first;
        if (m_planInvalid) {
            setPlanLock(false);
            resetAllControls(true, true, true);
        }
    }
    // A soldier high above the ground opens its parachute.
    if (Information* info = equipmentInformation()) {
        if (info->isOfType(ITSoldier)) {
            if (IAIEnvironment::instance != nullptr &&
                IAIEnvironment::instance->getAltitude(info->getPosition()) > 5.0f)
                drive(zarn::io::PIMenuSelect9, 1.0f);
        } else {
            drive(zarn::io::PIMenuSelect9, 0.0f);
        }
    } else {
        reportAIAssertion(kBotPath, __LINE__, "botEquipment", "Equipment missing");
    }
    // The pose the plan asked for.
    pollRequestedSoldierPose();
    return !m_planInvalid;
}

void BotMain::cheatExecution() {}

// ---- the pose keys ----

void BotMain::pollRequestedSoldierPose() {
    using namespace zarn::io;
    const float now = gameTime();
    // Once a pose is reached, further requests wait: after a command at time 100, a new pose is
    // taken up from 110 on. Lying down is exempt and acts at once. The crouch key is left alone
    // here, so a crouching soldier stays down.
    if (m_requestedPose != SPLying && !m_posePending && now < m_lastPoseCommandTime + 10.0f) {
        drive(PILie, 0.0f);
        return;
    }
    Information* e = equipmentInformation();
    if (e == nullptr) return;
    AIObject* object = e->getAIObject();
    const int current = object != nullptr ? object->getSoldierPose() : SPNone;
    // Equipment that has no pose drops the request, so no pending change is left to block later
    // ones.
    if (current < SPStanding || current > SPLying) {
        m_requestedPose = SPStanding;
        m_posePending = false;
        return;
    }
    const int requested = m_requestedPose;
    if (requested < SPStanding || requested > SPLying) {
        if (current == SPStanding)
            reportAIAssertion(kBotPath, __LINE__, "false", "Internal error, unknown pose.");
        else
            zarn::streamError() << "Internal error, unknown pose.";
        return;
    }
    // The crouch key works by being held and the lie key by being pressed, which is why the table
    // presses lie both to lie down and to stand up again.
    enum Keys { Release, HoldCrouch, PressLie };
    // By current pose (rows) and requested pose (columns), standing, crouching, lying.
    static constexpr Keys kKeys[3][3] = {
        {Release, HoldCrouch, PressLie}, {Release, HoldCrouch, PressLie}, {PressLie, HoldCrouch, Release}};
    // The subtraction relies on standing, crouching and lying being 1, 2 and 3. From lying to
    // standing this reads row 2, column 0, and presses lie; from lying to lying it reads row 2,
    // column 2, and releases the keys.
    const Keys keys = kKeys[current - 1][requested - 1];
    drive(PICrouch, keys == HoldCrouch ? 1.0f : 0.0f);
    drive(PILie, keys == PressLie ? 1.0f : 0.0f);
    const bool reached = current == requested;
    if (reached) {
        m_posePending = false;
    } else {
        // The time is renewed on each poll that still finds the wrong pose, so the ten seconds
        // count from the last of these polls and not from the request.
        m_lastPoseCommandTime = now;
        m_posePending = true;
    }
}

// ---- shots, fire and attackers ----

zarn::Vec3& BotMain::event_firing(bool& tracked, int shotId, const zarn::Vec3& position) {
    // Hearing depends on this time too: soundPerceptionCalculation hears nothing for 3 seconds
    // after it.
    m_timeOfLastFire = gameTime();
    FireCorrectionData& record = *m_fireCorrectionData;
    // One shot is followed at a time. A new one is tracked only when the last has ended in a hit
    // or a miss and that miss is no longer pending.
    tracked = record.mayFire && !record.missPending;
    if (tracked) {
        record.mayFire = false;
        // A negative time marks that no miss is known for this shot.
        record.missTime = -1.0f;
        record.lastProjectile = uint32_t(shotId);
        record.shotFired = true;
        record.firingPosition = position;
    } else {
        record.shotFired = false;
    }
    // The caller gets a reference into the bot's own record, so what it writes there becomes the
    // aimed point. It must not be kept beyond the life of the bot.
    return record.aimedAt;
}

void BotMain::event_shotHit(int shotId, zarn::world::IObject* hit, const zarn::Vec3& position) {
    FireCorrectionData& record = *m_fireCorrectionData;
    // Only the object aimed at counts as a hit. Striking anything else, or nothing, is handled as
    // a miss at that position.
    if (hit != nullptr && hit == record.target) {
        record.hit = true;
        record.mayFire = true;
        record.missPending = false;
        return;
    }
    event_shotMissed(shotId, position);
}

void BotMain::event_shotMissed(int shotId, const zarn::Vec3& position) {
    FireCorrectionData& record = *m_fireCorrectionData;
    // Shots that were not tracked must not overwrite the result of the one that was.
    if (uint32_t(shotId) != record.lastProjectile) return;
    record.missPosition = position;
    record.missTime = gameTime();
    record.hit = false;
    record.mayFire = true;
    const int botId = int(m_botId);
    if (IAICollisionHandler* handler = IAICollisionHandler::instance) {
        // The handler's data are read before removeBotProjectile ends the tracking. Without a
        // handler the miss is still recorded, but without these points.
        record.pointBefore = handler->botProjectilePrePoint(botId);
        record.pointAfter = handler->botProjectilePostPoint(botId);
        record.targetPoint = handler->botProjectileTargetPoint(botId);
        record.maxHeight = handler->botProjectileMaxHeight(botId);
        record.missPending = true;
        record.passedPoint = handler->botProjectilePassedPoint(botId);
        handler->removeBotProjectile(botId);
    } else {
        record.missPending = true;
        record.passedPoint = false;
    }
}

void BotMain::event_shotTimeOut(int shotId) {
    if (uint32_t(shotId) != m_fireCorrectionData->lastProjectile) return;
    // A shot that timed out has no place of impact, so no miss is recorded; the handler just stops
    // following it.
    if (IAICollisionHandler::instance != nullptr) IAICollisionHandler::instance->removeBotProjectile(int(m_botId));
}

// The bot takes over the record, and dropIncomingFire deletes it.
void BotMain::event_projectile(FireObject* fire, unsigned int shooter) { m_incommingFire.emplace_back(fire, shooter); }

// The bot owns the fire records it was told of; the attackers' entries point into them.
void BotMain::dropIncomingFire() {
    // The attackers go first, because their entries point into the records deleted next.
    m_attackers.clear();
    for (auto& [fire, shooter] : m_incommingFire) delete fire;
    m_incommingFire.clear();
}

bool BotMain::isAttacking(unsigned int handle, float& time) const {
    auto found = m_attackers.find(handle);
    if (found == m_attackers.end() || found->second == nullptr) {
        // The time given for a handle that is not attacking lies far in the past, so a caller
        // comparing ages sees no recent attack.
        time = -1000.0f;
        return false;
    }
    time = found->second->getTime();
    return true;
}

// ---- inclinations, airborne, requests, spawning, debugger ----

void BotMain::stepMoveInclination() {
    // A running average over decisions: with an old value of 0.5 and a sum of 1, the result is
    // 0.6. The sum starts again from 0, so contributions count for one decision only.
    m_moveInclination = 0.8f * m_moveInclination + 0.2f * m_moveInclinationSum;
    m_moveInclinationSum = 0.0f;
}

void BotMain::stepFireInclination() {
    // With nothing added the value fades by a fifth per decision, from 1 to 0.8 and then to 0.64.
    m_fireInclination = 0.8f * m_fireInclination + 0.2f * m_fireInclinationSum;
    m_fireInclinationSum = 0.0f;
}

void BotMain::event_airborn() {
    Information* info = equipmentInformation();
    // Only equipment of the air type can be airborne; the event clears the flag for anything else.
    m_airBorn = info != nullptr && info->isOfType(ITAir);
}

void BotMain::playerRequestPlayerControlObject(zarn::world::IPlayer* player) {
    // The class test must come first, as the cast below is valid only for a player of this class.
    if (player == nullptr || player->getClassID() != zarn::world::CID_QVPlayer) return;
    if (static_cast<QVPlayer*>(player)->getTeam() != m_side) return;
    IAIObject* vehicle = m_player != nullptr ? m_player->getCurrentVehicle() : nullptr;
    if (vehicle == nullptr) return;
    const unsigned int handle = vehicle->getInformation(m_side);
    Information* info = lookUp(handle);
    // A request makes sense only for a vehicle. A bot on foot has nothing to hand over, and an
    // earlier request is kept.
    if (info == nullptr || info->isOfType(ITSoldier)) return;
    m_playerRequestedPlayerControlObject = handle;
    m_playerRequestedPlayerControlObjectTime = gameTime();
}

void BotMain::resetPlayerControlObject() {
    m_playerRequestedPlayerControlObject = kNone;
    // The time is set far back, so that the cleared request does not look recent.
    m_playerRequestedPlayerControlObjectTime = -1000.0f;
}

int BotMain::getSpawnPoint() const { return m_player != nullptr ? m_player->getSpawnGroup() : 0; }
int BotMain::getSpawnKit() const { return m_player != nullptr ? m_player->getSpawnKit() : 0; }
void BotMain::getSpawnTarget(int& spawnGroup, int& kit) const {
    spawnGroup = getSpawnPoint();
    kit = getSpawnKit();
}
void BotMain::setSpawnTarget(int spawnGroup, int kit) {
    if (m_player == nullptr) return;
    m_player->setSpawnGroup(spawnGroup);
    m_player->setSpawnKit(kit);
}

bool BotMain::isJustSpawned() {
    // Answers true all the time the bot is dead and once more on the first call after it comes
    // alive. Calls made dead, dead, alive, alive give true, true, true, false, so that one answer
    // is used up by whoever asks first.
    if (m_player == nullptr || !m_player->getIsAlive()) {
        m_justSpawned = true;
        return true;
    }
    if (!m_justSpawned) return false;
    m_justSpawned = false;
    return true;
}

// All bots draw from this one generator, so the numbers a bot gets depend on the order in which
// the bots evaluate what they hear.
zarn::Random& hearing::randomGenerator() { return gRandomGenerator; }

void BotMain::enableBotScriptDebugger(bool on) {
    // Switching on twice keeps the existing debugger, and switching off without one does nothing.
    if (on && m_debugger == nullptr) m_debugger = make<BAPDebugger>();
    if (!on) {
        delete m_debugger;
        m_debugger = nullptr;
    }
}

}  // namespace vosk::qv::ai
