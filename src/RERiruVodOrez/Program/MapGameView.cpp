// The running game as the in-game map sees it: the player records and the game's rules.
#include "Engine/RendMisc/IRenderView.h"
#include "QvMenu/MapGame.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

namespace {

// The player queries look the QVPlayer record up afresh on each call and keep no pointer to it. A
// player without a record gets a neutral answer (null, false or 0) and the setters then do
// nothing, so the map needs no test of its own.
class MapGameView final : public menu::MapGame {
public:
    zarn::world::IObject* getDefaultVehicle(zarn::world::IPlayer* player) override {
        QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getDefaultVehicle() : nullptr;
    }
    bool getFlagHolder(zarn::world::IPlayer* player) override {
        QVPlayer* record = getQVPlayer(player);
        return record != nullptr && record->getFlagHolder();
    }
    // The flag picks one of two independent calls, engineer or medic. The time is written only
    // when that call is active; on false the caller's variable keeps its old value.
    bool getCall(zarn::world::IPlayer* player, bool engineer, double& time) override {
        QVPlayer* record = getQVPlayer(player);
        if (record == nullptr || !(engineer ? record->getCallForEngineer() : record->getCallForMedic())) return false;
        time = engineer ? record->getCallForEngineerTime() : record->getCallForMedicTime();
        return true;
    }
    // Clears only the chosen call: ending the engineer call leaves a medic call of the same player
    // standing.
    void endCall(zarn::world::IPlayer* player, bool engineer) override {
        QVPlayer* record = getQVPlayer(player);
        if (record == nullptr) return;
        if (engineer)
            record->setCallForEngineer(false);
        else
            record->setCallForMedic(false);
    }
    float getTimeOutSideWorld(zarn::world::IPlayer* player) override {
        QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getTimeOutSideWorld() : 0.0f;
    }
    // Either a missing record or a record without a render view gives 0.
    float getViewDistance(zarn::world::IPlayer* player) override {
        QVPlayer* record = getQVPlayer(player);
        zarn::rend::IRenderView* view = record != nullptr ? record->getRenderView() : nullptr;
        return view != nullptr ? view->getViewDistance() : 0.0f;
    }
    bool isCaptureTheFlag() override { return game != nullptr && game->getGamePlayMode() == GPM_CTF; }
    uint8_t getTimeAllowedOutSideWorld() override { return game != nullptr ? game->getTimeAllowedOutSideWorld() : 0; }
    void setKit(zarn::world::IPlayer* player, int kit) override {
        if (QVPlayer* record = getQVPlayer(player)) record->setKit(kit);
    }
    // Unlike the kit, which is written straight to the record, the spawn group goes through the
    // game, so without a running game the choice is dropped.
    void setSpawnGroup(zarn::world::IPlayer* player, int group) override {
        QVPlayer* record = getQVPlayer(player);
        if (record != nullptr && game != nullptr) game->setSpawnGroup(record, group);
    }
    int getSpawnGroup(zarn::world::IPlayer* player) override {
        QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getSpawnGroup() : 0;
    }
};

// Static storage keeps the address handed out below valid until the program ends.
MapGameView sMapGameView;

}  // namespace

void installMapGame() { menu::mapGame = &sMapGameView; }

}  // namespace vosk::qv
