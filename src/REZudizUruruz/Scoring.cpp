// The score rule: every event that earns or costs points is booked, announced to the ready clients,
// written as a kill line, and may end a capture-the-flag or team-deathmatch round.
#include <string>

#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QvMenu/IGameMenu.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "engine/console/RemoteConsoleServices.h"

namespace vosk::qv {

namespace {

using zarn::world::ScoreMsg;

// The null test matters when there is no local human either: two null pointers would otherwise
// compare equal.
bool isLocalHuman(const QVPlayer* player) { return player != nullptr && player == rules::localHuman(); }

// The localisation key of the weapon: the name of the template with the id, else the default text.
std::string killTextKey(int templateId) {
    const zarn::world::IObjectTemplate* weapon = nullptr;
    // The sign is tested before the cast, which would turn -1 into the id 4294967295.
    if (templateId >= 0 && zarn::world::objectTemplateManager != nullptr)
        weapon = zarn::world::objectTemplateManager->getTemplate(uint32_t(templateId));
    return weapon != nullptr ? weapon->getName() : std::string("DEFAULT_KILL_TEXT");
}

// The kill line of the message, in its wide and its 8-bit form; false for messages without one.
bool killLine(ScoreMsg msg, QVPlayer& player, QVPlayer* other, int templateId, std::u16string& wide,
              std::string& narrow) {
    const std::string& name = player.getName();
    switch (msg) {
        case zarn::world::SMKill: {
            const std::string key = killTextKey(templateId);
            // An unknown victim leaves the end of the line empty, as in "Name [weapon] ".
            const std::string victim = other != nullptr ? other->getName() : std::string();
            wide = IGameMenu::stringToWideString(name) + u" [" + zarn::locale.getWideLocale(key) + u"] " +
                   IGameMenu::stringToWideString(victim);
            narrow = name + " [" + zarn::locale.getAnsiLocale(key) + "] " + victim;
            return true;
        }
        case zarn::world::SMTeamKill:
        case zarn::world::SMDeath: {
            // These lines name only the player, even for a team kill with a known victim.
            const std::string key = msg == zarn::world::SMTeamKill ? "TEAM_KILL" : "DEATH";
            wide = IGameMenu::stringToWideString(name) + u" " + zarn::locale.getWideLocale(key);
            narrow = name + " " + zarn::locale.getAnsiLocale(key);
            return true;
        }
        // Captures and defences end up here; handleScore() announces them through the menu
        // instead.
        default: return false;
    }
}

}  // namespace

void GameServer::handleScore(QVPlayer* player, ScoreMsg msg, QVPlayer* other, int templateId, int extra) {
    if (player == nullptr) return;  // every caller names the player; nothing can be told without one
    // Booked before anything else, so the limit check at the end sees totals that include this
    // event.
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->scoreEvent(player, msg);
    // A player who is also the other party is scored, but no event, kill line or limit check
    // follows. A null other passes on.
    if (other == player) return;

    ScoreMsgEvent event;
    event.scoreMsg = msg;
    event.playerId = uint8_t(player->getId());
    // With no known victim, otherPlayerId stays 0 and still travels with a kill message.
    if (event.hasVictim() || msg == zarn::world::SMDefence)
        if (other != nullptr) event.otherPlayerId = uint8_t(other->getId());
    if (event.hasVictim()) {
        event.templateId = templateId;
        event.extra = extra;
    }
    sendGameEventToAll(event, true);

    // Without a host or a menu only the texts are skipped; the score limit is still checked.
    if (IGameMenu* menu = gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr) {
        std::u16string wide;
        std::string narrow;
        if (killLine(msg, *player, other, templateId, wide, narrow)) {
            menu->outputKillMessage(wide, msg == zarn::world::SMKill ? player->getTeam() : 0);
            // A death is shown to the player who died, a kill or team kill to the victim. A null
            // victim is never the local human.
            const QVPlayer* shownTo = msg == zarn::world::SMDeath ? player : other;
            if (isLocalHuman(shownTo)) menu->outputLocalKillMessage(wide);
            zarn::io::ConsoleInfoServer* info = gameServerHost->getConsoleInfoServer();
            if (info != nullptr && info->isActive()) info->addMessageToSend(narrow);
        } else if (msg == zarn::world::SMCapture) {
            menu->captureTheFlag(player->getTeam() == 1 ? CTFMAxisCaptured : CTFMAlliedCaptured, player);
        } else if (msg == zarn::world::SMDefence) {
            menu->captureTheFlag(player->getTeam() == 1 ? CTFMAxisReturned : CTFMAlliedReturned, player);
        }
    }

    // A limit of 0 means the round does not end by score.
    if (mScoreLimit == 0 || zarn::world::scoreManager == nullptr) return;
    if (m_gamePlayMode != GPM_CTF && m_gamePlayMode != GPM_TDM) return;
    // Compared as signed 64-bit numbers, a team score of -3 stays below a limit of 10.
    const int64_t limit = mScoreLimit;
    // Team 1 is looked at first and the first team at the limit ends the search, so team 1 wins if
    // both have reached it.
    for (unsigned team = 1; team <= 2; ++team) {
        const zarn::world::TeamScore* score = zarn::world::scoreManager->getTeamScore(team);
        if (score == nullptr) continue;
        // With a limit of 3, capture-the-flag goes on at 2 captures and ends at 3; team deathmatch
        // compares the team's points instead.
        const int32_t reached = m_gamePlayMode == GPM_CTF ? score->captures : score->score;
        if (reached < limit) continue;
        // Winner and victory type are in place before the status changes to GSEndGame.
        zarn::world::scoreManager->setWinner(uint8_t(team));
        zarn::world::scoreManager->setVictoryType(1);
        setGameStatus(GSEndGame);
        return;
    }
}

}  // namespace vosk::qv
