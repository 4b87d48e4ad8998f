// The campaign save: the campaign's progress and the local player's running totals as a script
// that restores them when it is run.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/IGameMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

namespace {

std::string line(const char* command, int value) { return std::string(command) + " " + std::to_string(value) + "\n"; }

// One line per entry whose template still exists, in ascending template id.
void appendTemplateLines(std::string& text, const char* command, const QVPlayer::StatMap& counts) {
    for (const auto& [id, count] : counts) {
        const zarn::world::IObjectTemplate* t = zarn::world::objectTemplateManager != nullptr
                                                    ? zarn::world::objectTemplateManager->getTemplate(id)
                                                    : nullptr;
        if (t != nullptr) text += std::string(command) + " " + t->getName() + " " + std::to_string(count) + "\n";
    }
}

}  // namespace

void GameServer::saveCampaign(const std::string& profile) {
    IGameMenu* menu = gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr;
    QVPlayer* local = rules::localHuman();
    if (menu == nullptr || local == nullptr) return;
    // The profile names a folder of the save path: it must not lead the file elsewhere.
    if (!zarn::isSettingsName(profile)) {
        zarn::streamWarning() << "Campaign not saved: the profile \"" << zarn::escapeForLog(profile)
                              << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength
                              << " characters";
        return;
    }
    const int campaign = static_cast<int32_t>(mCampaignNr);
    local->saveStats(profile, campaign, gameServerHost->getCurrentLevel());

    const std::string path =
        gameServerHost->getValidSaveSettingsDir("save/" + profile + "/" + std::to_string(campaign) + "/campaign.con");
    std::string next = gameServerHost->nextLevelInMaplist(false);
    // A name the script could not read back as it was is left out.
    if (!zarn::isScriptSafeValue(next, true)) next.clear();
    const menu::SingleplayerMenu& page = menu->getSingleplayerMenu();
    std::string text = "game.setCurrentLevel \"" + next + "\"\n";
    text += line("game.setCampaignScores", mCampaignScores);
    text += line("game.setCampaignAiSkill", page.getCampaignAiSkill());
    text += line("game.setCampaignBotRatio", page.getCampaignBotRatio());
    text += line("game.setCampaignNrOfLives", page.getCampaignNrOfLives());
    text += line("game.setCampaignDifficulty", page.getCampaignDifficultyLevel());
    text += line("game.setCampaignPercentageOfBots", menu::GeneralOptions::current().getCampaignPercentageOfBots());
    text += line("game.setCampaignPercentageOfCpu", menu::GeneralOptions::current().getCampaignPercentageOfCpu());
    text += line("game.setMissionNr", static_cast<int32_t>(mMissionNr + 1));  // the mission that comes next
    text += line("playerStats.setFirstPlace", local->getFirstPlace());
    text += line("playerStats.setSecondPlace", local->getSecondPlace());
    text += line("playerStats.setThirdPlace", local->getThirdPlace());
    text += line("playerStats.setTotAttacks", local->getTotAttacks());
    text += line("playerStats.setTotCaptures", local->getTotCaptures());
    text += line("playerStats.setTotDeaths", local->getTotDeaths());
    text += line("playerStats.setTotDefences", local->getTotDefences());
    text += line("playerStats.setTotKills", local->getTotKills());
    text += line("playerStats.setTotScore", local->getTotScore());
    text += line("playerStats.setTotTKs", local->getTotTKs());
    appendTemplateLines(text, "playerStats.setTotVehicleDestroyed", local->getTotVehicleDestroyed());
    appendTemplateLines(text, "playerStats.setTotBulletsFired", local->getTotBulletsFired());
    appendTemplateLines(text, "playerStats.setTotBulletsGivingDamage", local->getTotBulletsGivingDamage());
    // Written beside the old save and renamed over it: a full disk keeps the previous save.
    zarn::io::replaceFileContents(path, text);
}

}  // namespace vosk::qv
