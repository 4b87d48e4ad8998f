// The running game as the HUD's radio output and score display see it.
#include "QvMenu/HudGame.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::qv {

namespace {

// The cast gives null both for a null object and for an object that is no QVSoldier, so playVoice
// and speakLine test the result and do nothing in either case.
zarn::world::QVSoldier* radioSoldier(zarn::world::IObject* object) {
    return dynamic_cast<zarn::world::QVSoldier*>(object);
}

// Keeps no state of its own: each call reads the global game afresh, so a game that starts, ends
// or is replaced needs no update here. The mode, status, ticket and skin getters use game without
// a test, so they may be called only while hasGame is true.
class HudGameView final : public menu::HudGame {
public:
    bool hasGame() override { return game != nullptr; }
    int getGamePlayMode() override { return static_cast<int>(game->getGamePlayMode()); }
    int getGameStatus() override { return static_cast<int>(game->getGameStatus()); }
    int getNumberOfTickets(unsigned team) override { return game->getNumberOfTickets(team); }
    std::string getTeamSkin(int team) override { return game->getTeamSkin(team); }
    void setCallForMedic(zarn::world::IPlayer* player, bool on) override {
        // A player without a record is passed over silently.
        if (QVPlayer* record = getQVPlayer(player)) record->setCallForMedic(on);
    }
    void setCallForEngineer(zarn::world::IPlayer* player, bool on) override {
        if (QVPlayer* record = getQVPlayer(player)) record->setCallForEngineer(on);
    }
    void playVoice(zarn::world::IObject* soldier, int voice) override {
        if (zarn::world::QVSoldier* s = radioSoldier(soldier)) s->playVoice(voice);
    }
    void speakLine(zarn::world::IObject* soldier, int handSign, const std::string& lipSync) override {
        if (zarn::world::QVSoldier* s = radioSoldier(soldier)) s->speakLine(handSign, lipSync);
    }
    bool isNetworked() override { return getGameNetworked() != nullptr; }
    void setTeam(int team) override {
        if (IGameNetworked* networked = getGameNetworked()) networked->setTeam(team);
    }
    void suicide(int playerId) override {
        if (IGameNetworked* networked = getGameNetworked()) networked->suicide(playerId);
    }
    // The client interface is asked for first, so a game that offers both changes the kit through
    // the client. True means the request was handed on, not that the kit has changed. The kit is
    // cast to eight bits and must lie in 0 to 255: 256 would arrive as 0.
    bool changeKit(zarn::world::IPlayer* player, int kit) override {
        if (game == nullptr) return false;
        QVPlayer* record = getQVPlayer(player);
        if (auto* client = static_cast<IGameClient*>(game->queryInterface(IID_IGameClient))) {
            client->changeKit(record, static_cast<uint8_t>(kit));
            return true;
        }
        if (auto* server = static_cast<IGameServer*>(game->queryInterface(IID_IGameServer))) {
            server->changeKit(record, static_cast<uint8_t>(kit));
            return true;
        }
        return false;
    }
};

// Static storage keeps the pointer that installHudGame hands out valid until the program ends.
HudGameView sHudGameView;

}  // namespace

void installHudGame() { menu::hudGame = &sHudGameView; }

}  // namespace vosk::qv
