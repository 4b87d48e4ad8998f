// The running game as the debriefing and the campaign's round end see it: the players' records and
// the game server's campaign.
#include "QvMenu/CampaignGame.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

namespace {

// Keeps no data of its own: each call looks up the player's record or the running server afresh,
// so a single object can serve one game after another.
class CampaignGameView final : public menu::CampaignGame {
public:
    // Returns false for a player without a record and leaves out as it was. With totals set, the
    // score and the counters come from the getTot getters, otherwise from the plain ones; name,
    // team and ping are the same either way.
    bool getStatistics(zarn::world::IPlayer* player, bool totals, menu::PlayerStatistics& out) override {
        QVPlayer* record = getQVPlayer(player);
        if (record == nullptr) return false;
        out.name = record->getName();
        out.team = record->getTeam();
        out.ping = static_cast<int>(record->getPing());
        out.score = totals ? record->getTotScore() : record->getScore();
        out.kills = totals ? record->getTotKills() : record->getKills();
        out.deaths = totals ? record->getTotDeaths() : record->getDeaths();
        out.bulletsFired = totals ? record->getTotBulletsFired() : record->getBulletsFired();
        out.bulletsGivingDamage = totals ? record->getTotBulletsGivingDamage() : record->getBulletsGivingDamage();
        out.vehicleDestroyed = totals ? record->getTotVehicleDestroyed() : record->getVehicleDestroyed();
        return true;
    }
    bool isGameServer() override { return runningGameServer() != nullptr; }
    // This getter and the two below dereference the server directly, so call them only while
    // isGameServer() returns true.
    int getCampaignScores() override { return runningGameServer()->getCampaignScores(); }
    float getCampaignProgress() override { return runningGameServer()->getCampaignProgress(); }
    bool getEndCampaign() override { return runningGameServer()->getEndCampaign(); }
    void saveCampaign(const std::string& profile) override {
        if (IGameServer* server = runningGameServer()) server->saveCampaign(profile);
    }
};

// Static storage keeps the pointer handed to the menu valid until the program ends.
CampaignGameView sCampaignGameView;

}  // namespace

void installCampaignGame() { menu::campaignGame = &sCampaignGameView; }

}  // namespace vosk::qv
