// The game server's frame and its fixed simulation step: input in, the steps, output once, then
// the per-frame upkeep of the players' input and of the players queued for removal.
#include <iterator>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/System.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/ObjectHelpers.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

namespace {

using zarn::world::IPlayer;
using zarn::world::IPlayerObject;

// The clock reading of the previous frame's output, for the whole process.
double sPreviousOutputTime = 0.0;

// The timer of one stage of the step, run only while the profiler is on; each call site keeps its
// own timer id.
#define VOSK_STEP_TIMER(label)                                         \
    static unsigned int stepTimerId_##label = zarn::Profiler::NoTimer; \
    zarn::ScopedProfilerTimer stepTimer_##label(stepTimerId_##label, #label)

// The player's vehicle as a player object, through the object's own face (no interface query).
IPlayerObject* vehicleOf(QVPlayer* player) {
    IPlayer* engine = enginePlayer(player);
    // Null when the player has no engine player.
    return engine != nullptr ? rules::asPlayerObject(engine->getVehicle()) : nullptr;
}

// Every control an action carries: the six axes, the 26 buttons and the communication key.
constexpr uint64_t kActionControlMask = 0x3Full | (((uint64_t(1) << 26) - 1) << 8) | (uint64_t(1) << 48);

}  // namespace

double GameServer::getPreviousOutputTime() { return sPreviousOutputTime; }

void GameServer::update(int steps, float stepTime) {
    // Too many steps are cut to a single one, not to the maximum, so the remaining simulation time
    // is dropped.
    if (steps > kMaxStepsPerFrame) steps = 1;
    processLocalPlayersInputs(steps);
    processReceivedPackets();
    IGame& self = *this;
    for (int i = 0; i < steps; ++i) self.simulateFrame(stepTime);
    // Sampled once after the last step and before sending, so the packets are built from the state
    // the steps left behind.
    updateStateMasks();
    updateVoteSystem(stepTime);

    // One clock reading closes this frame's interval and opens the next: readings of 10.00 and
    // 10.05 give a frame time of 0.05. The time spent sending therefore counts toward the
    // following frame.
    const double now = zarn::io::System::getExactTime();
    mFrameTime = static_cast<float>(now - sPreviousOutputTime);
    // Counts down the send timers that the next call tests. In the other order, a connection
    // falling due now would wait another frame for its packet.
    updateConnections(mFrameTime);
    processGameStateAndSendPackets(mFrameTime);
    sPreviousOutputTime = now;

    clearPlayerActions();
    // The map owns these inputs. They are deleted only after the steps, and the emptied lists stay
    // under their ids for the next frame.
    for (auto& [id, inputs] : m_playerInputs) {
        for (zarn::io::PlayerInput* input : inputs) delete input;
        inputs.clear();
    }
    // Last in the frame, when the steps and the send pass have finished with the players.
    removePendingPlayers();
}

void GameServer::removePendingPlayers() {
    std::list<QVPlayer*> pending;
    // The loop works on a detached list because living players are put back into mPendingRemovals.
    // Looping over the member itself would never end while one of them is alive.
    pending.swap(mPendingRemovals);
    while (!pending.empty()) {
        QVPlayer* player = pending.front();
        pending.pop_front();
        if (player->getIsAlive()) {
            IPlayer* engine = enginePlayer(player);
            zarn::streamWarning() << "Player " << (engine ? engine->getName() : std::string())
                                  << " is alive and is to be removed.";
            mPendingRemovals.push_back(player);
            continue;
        }
        // Must precede destroyPlayer(): a second copy of the pointer would otherwise be used by
        // getIsAlive() after the player is gone.
        pending.remove(player);  // queued twice: destroyed once
        destroyPlayer(player);
    }
}

// Trims each client's buffer from the front, the end the steps consume from, so the newest actions
// survive. A step takes at most one action per player, and without the trim a surplus would delay
// that player's input more and more.
void GameServer::clearPlayerActions() {
    for (auto& [id, client] : mClients) {
        QVPlayer* player = client.connection ? client.connection->getPlayer() : nullptr;
        ActionBuffer* buffer = player != nullptr ? player->getActionBuffer() : nullptr;
        if (buffer == nullptr) continue;
        while (buffer->size() > kMaxBufferedActions) buffer->consumeFront();
    }
}

bool GameServer::simulateFrame(float stepTime) {
    if (m_gameStatus == GSPlaying) {
        VOSK_STEP_TIMER(AI);
        updateAI(stepTime);
    }
    {
        VOSK_STEP_TIMER(Players);
        // Comes before physics and collision because it sets the simulated-frame mark that both of
        // them test.
        simulatePlayersUpdate(stepTime);
    }
    auto* objects = zarn::world::objectManager;
    // A paused game still handles player input above, calls destroyObjects() and counts the step,
    // but skips object updates, physics, collision, game logic and portals.
    if (m_gameStatus == GSPaused) {
        if (objects != nullptr) objects->destroyObjects();
        ++mFrameCount;
        return true;
    }
    {
        VOSK_STEP_TIMER(Objects);
        if (objects != nullptr) {
            objects->updateTweakingObjects();
            objects->updateObjects(stepTime, 0, 3);
        }
    }
    {
        VOSK_STEP_TIMER(Physics);
        simulatePlayersPhysics(stepTime);
        if (zarn::world::physicsNodeManager != nullptr) zarn::world::physicsNodeManager->update(stepTime, 0, nullptr);
    }
    {
        VOSK_STEP_TIMER(Collision);
        auto* responses = zarn::world::responsePhysicsManager;
        {
            VOSK_STEP_TIMER(updateWorldCollision);
            if (responses != nullptr) responses->resetCachedCollisionObjects();
            updateWorldCollision(stepTime);
        }
        {
            VOSK_STEP_TIMER(simulatePlayersCollisions);
            // Reset again so that the players' pass does not start with objects cached by the
            // world pass.
            if (responses != nullptr) responses->resetCachedCollisionObjects();
            simulatePlayersCollisions(stepTime);
        }
    }
    rules::forEachPlayer([](IPlayer& engine, QVPlayer& player) {
        // Only dead human players go on to the death camera, and only if their default camera is a
        // free camera.
        if (player.getIsAlive() || engine.getIsAIPlayer()) return;
        if (zarn::world::FreeCamera* camera = rules::asFreeCamera(player.getDefaultCamera()))
            camera->updateDeathCamera();
    });
    {
        VOSK_STEP_TIMER(GameLogic);
        updateGameLogic(stepTime);
    }
    {
        VOSK_STEP_TIMER(Portals);
        updatePortals(stepTime);
    }
    // Counts simulation steps, paused ones included, so one call of update() can raise it by
    // several.
    ++mFrameCount;
    return true;
}

void GameServer::simulatePlayersUpdate(float stepTime) {
    rules::forEachPlayer([this, stepTime](IPlayer& engine, QVPlayer& player) {
        const ClientConnection* connection = getClient(engine.getId());
        // A player with a client connection waits until that connection is ready; one without a
        // connection is simulated right away.
        if (connection == nullptr || connection->getReady()) simulatePlayerUpdate(&player, stepTime);
    });
}

bool GameServer::simulatePlayerUpdate(QVPlayer* player, float stepTime) {
    IPlayer* engine = enginePlayer(player);
    if (player == nullptr || engine == nullptr) return true;
    // Stays false until this update is complete.
    player->setHasSimulatedFrame(false);
    zarn::io::PlayerInput input;
    ActionBuffer* buffer = player->getActionBuffer();
    if (buffer != nullptr && buffer->size() > 0) {
        const PlayerAction& front = buffer->getActions().front().action;
        front.toInput(input);
        m_currentInputIndex = front.tick;
        // front refers to an entry inside the buffer, so its controls and tick are taken out
        // before the entry is dropped.
        buffer->consumeFront();
    } else {
        // No fresh input: neutral controls, and the index still moves on by one.
        if (buffer != nullptr) {
            const int32_t last = buffer->getLastConsumedIndex();
            // A last index of 41 gives 42, and -1 gives 0. A player without a buffer leaves
            // m_currentInputIndex as it was.
            m_currentInputIndex = last == -1 ? 0 : last + 1;
        }
        // Covers bits 0 to 5 for the axes, 8 to 33 for the buttons and 48 for the communication
        // key.
        input.mMappedSet = kActionControlMask;
    }
    // Before the round only AI players drive. In every other case outside GSPlaying the input goes
    // to the default camera, if there is one.
    const bool drivesVehicle = m_gameStatus == GSPlaying || (m_gameStatus == GSPreGame && engine->getIsAIPlayer());
    if (drivesVehicle) {
        {
            VOSK_STEP_TIMER(playerInput);
            checkPlayerTriggers(player, input);
            engine->handleInput(input, stepTime);
        }
        VOSK_STEP_TIMER(performHandleUpdate);
        performHandleUpdate(stepTime, vehicleOf(player), 0, false);
    } else if (zarn::world::IObject* camera = player->getDefaultCamera()) {
        camera->handlePlayerInput(engine, input, stepTime);
    }
    player->setHasSimulatedFrame(true);
    // For remote humans the camera's transformation is requested and the matrix thrown away, so
    // the call matters only for what the camera does while answering.
    if (engine->getIsRemote() && !engine->getIsAIPlayer()) {
        if (zarn::world::ICameraObject* camera = engine->getCamera()) {
            zarn::Mat4 unused;
            camera->getTransformation(stepTime, unused);
        }
    }
    return true;
}

void GameServer::simulatePlayersPhysics(float stepTime) {
    rules::forEachPlayer([this, stepTime](IPlayer&, QVPlayer& player) { simulatePlayerPhysics(&player, stepTime); });
}

void GameServer::simulatePlayerPhysics(QVPlayer* player, float stepTime) {
    // Leaves the mark set, since the collision stage of the same step still needs it.
    if (player != nullptr && player->getHasSimulatedFrame())
        performMobilePhysicsUpdate(stepTime, vehicleOf(player), false);
}

void GameServer::simulatePlayersCollisions(float stepTime) {
    rules::forEachPlayer([this, stepTime](IPlayer&, QVPlayer& player) { simulatePlayerCollisions(&player, stepTime); });
}

void GameServer::simulatePlayerCollisions(QVPlayer* player, float stepTime) {
    if (player == nullptr || !player->getHasSimulatedFrame()) return;
    // Uses up the mark, so a player left out of the next step's update is not moved by that step's
    // physics or collision on an old one.
    player->setHasSimulatedFrame(false);
    performMobileCollisionUpdate(stepTime, vehicleOf(player), false);
}

}  // namespace vosk::qv
