#pragma once
// What the radio's message output and the score display ask of the running game, which lies above
// the menu: its play mode, status and starting tickets, the teams' skins, the players' calls for
// help, and the soldiers' radio voices and spoken lines. The game layer installs its view at
// start-up; without one (or without a game) there is no game to ask.
#include <string>

namespace vosk::zarn::world {
class IObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::qv::menu {

class HudGame {
public:
    // Whether a game runs; the other questions are asked only then.
    virtual bool hasGame() = 0;
    // The game play mode (1 capture the flag, 2 conquest, 3 team death match, 4 co-op) and the
    // game status (1 while a round is played).
    virtual int getGamePlayMode() = 0;
    virtual int getGameStatus() = 0;
    // A team's starting tickets.
    virtual int getNumberOfTickets(unsigned team) = 0;
    // A team's skin, which is also the language of its voices.
    virtual std::string getTeamSkin(int team) = 0;
    // The player's record calls for a medic or an engineer.
    virtual void setCallForMedic(zarn::world::IPlayer* player, bool on) = 0;
    virtual void setCallForEngineer(zarn::world::IPlayer* player, bool on) = 0;
    // The soldier plays the radio voice; speaks the line of lip-sync symbols with the hand sign
    // (0 to 6; -1 none). Objects that are no soldiers do neither.
    virtual void playVoice(zarn::world::IObject* soldier, int voice) = 0;
    virtual void speakLine(zarn::world::IObject* soldier, int handSign, const std::string& lipSync) = 0;
    // The game's network side for the local player: whether the game has one, and through it the
    // team request and the suicide (-1: the local player). A kit request goes through the game
    // client, else the game server; false when the game is neither (nothing is sent).
    virtual bool isNetworked() { return false; }
    virtual void setTeam(int /*team*/) {}
    virtual void suicide(int /*playerId*/) {}
    virtual bool changeKit(zarn::world::IPlayer* /*player*/, int /*kit*/) { return false; }

protected:
    ~HudGame() = default;
};

// The installed view, or null.
inline HudGame* hudGame = nullptr;

// The view when a game runs, else null.
inline HudGame* runningHudGame() { return hudGame != nullptr && hudGame->hasGame() ? hudGame : nullptr; }

}  // namespace vosk::qv::menu
