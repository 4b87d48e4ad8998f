// The game-event manager's sender operations: each builds one event, fills it and queues it.
#include "REZudizUruruz/EventFields.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/LevelEvents.h"

namespace vosk::qv {

using eventfields::setText;

bool GameEventManager::sendLevelPath(const std::string& levelPath, const std::string& startup, std::string sessionId,
                                     uint8_t timeAllowedOutSideWorld, uint8_t maxNameTagDistance,
                                     uint16_t maxNameTagDistanceScoop, uint8_t templateCheckSum, uint16_t ticketsTeam1,
                                     uint16_t ticketsTeam2, uint8_t minNrOfPlayers, GamePlayMode gamePlayMode,
                                     uint32_t timeLimit) {
    auto* level = new SetLevelEvent();
    if (level != nullptr) {
        setText(level->levelPath, SetLevelEvent::kTextSize, levelPath);
        setText(level->Startup, SetLevelEvent::kTextSize, startup);
        level->timeAllowedOutSideWorld = timeAllowedOutSideWorld;
        level->maxNameTagDistance = maxNameTagDistance;
        level->maxNameTagDistanceScoop = maxNameTagDistanceScoop;
        level->templateCheckSum = templateCheckSum;
        level->ticketsTeam1 = ticketsTeam1;
        level->ticketsTeam2 = ticketsTeam2;
        level->minNrOfPlayers = minNrOfPlayers;
        level->GamePlayMode = gamePlayMode;
        level->timeLimit = timeLimit;
    }
    bool queued = addEventToSendQueue(level);
    auto* session = new SessionIdEvent();
    if (session != nullptr) setText(session->sessionId, SessionIdEvent::kTextSize, sessionId);
    return addEventToSendQueue(session) && queued;
}

bool GameEventManager::execRemoteCommand(const std::string& password, const std::string& command) {
    if (command.size() > RemoteCommandEvent::kCommandSize - 1) return false;
    auto* event = new RemoteCommandEvent();
    if (event != nullptr) {
        setText(event->password, RemoteCommandEvent::kPasswordSize,
                std::string_view(password).substr(0, RemoteCommandEvent::kMaxPassword));
        setText(event->Command, RemoteCommandEvent::kCommandSize, command);
    }
    return addEventToSendQueue(event);
}

}  // namespace vosk::qv
