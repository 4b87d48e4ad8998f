// The debriefing of a round: its heading and text by the outcome, the statistics of a
// single-player round, a campaign round's outcome code, the players list, the round-end screen's
// frame, and the statistics tally and pictures the campaign's end screen shares.
#include <cstdio>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QvMenu/CampaignGame.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv {

namespace menu {

// The order of the tests matters: a tank type counts as a tank whatever its category, then the air
// category wins over the type, and only the rest are sorted by type. A type that no case names
// gives VCNone, which tallyStatistics leaves out of its counts.
VehicleClass vehicleClassOf(int type, int category) {
    if (type == zarn::world::VTHeavyTank || type == zarn::world::VTLightTank) return VCTanks;
    if (category == zarn::world::VCAir) return VCAirplanes;
    switch (type) {
        case zarn::world::VTArtillery:
        case zarn::world::VTApc:
        case zarn::world::VTScoutCar:
        case zarn::world::VTLcvp: return VCSupportVehicles;
        case zarn::world::VTAAGun:
        case zarn::world::VTStationaryMG:
        case zarn::world::VTDefGun: return VCStationaryWeapons;
        case zarn::world::VTCarrier: return VCCarriers;
        case zarn::world::VTDestroyer: return VCDestroyers;
        case zarn::world::VTBattleship: return VCBattleships;
        case zarn::world::VTSubmarine: return VCSubmarines;
        default: return VCNone;
    }
}

namespace {

const zarn::world::IObjectTemplate* knownTemplate(uint32_t id) {
    return zarn::world::objectTemplateManager != nullptr ? zarn::world::objectTemplateManager->getTemplate(id)
                                                         : nullptr;
}

// The counts of the templates the manager knows, the knives left out.
int shotsWithoutKnives(const PlayerStatistics::CountMap& counts) {
    int sum = 0;
    for (const auto& [id, count] : counts) {
        // Without a template manager every id is unknown, so the sum is 0.
        const zarn::world::IObjectTemplate* t = knownTemplate(id);
        // The same filter runs over the shots fired and the shots that gave damage, so a knife
        // affects neither side of the hit ratio.
        if (t == nullptr || t->getName() == "KnifeAllies" || t->getName() == "KnifeAxis") continue;
        sum += count;
    }
    return sum;
}

}  // namespace

// Zero shots gives 0 and avoids the division. The casts keep the fraction that an integer division
// would drop: 1 hit in 4 shots is 0.25, so 25.
int hitRatioOf(int hits, int shots) {
    return shots == 0 ? 0 : zarn::wholeNumberOf(static_cast<float>(hits) / static_cast<float>(shots) * 100.0f);
}

std::string percentText(int percent) {
    char text[24];
    // The sign goes in as a %c argument, so the format needs no escaped percent. The longest int
    // takes 11 characters, so with the sign and the terminator the text fits the buffer.
    std::snprintf(text, sizeof text, "%d%c", percent, '%');
    return text;
}

StatisticsTally tallyStatistics(const PlayerStatistics& statistics) {
    StatisticsTally tally;
    tally.bulletsFired = shotsWithoutKnives(statistics.bulletsFired);
    tally.bulletsHit = shotsWithoutKnives(statistics.bulletsGivingDamage);
    tally.hitRatio = hitRatioOf(tally.bulletsHit, tally.bulletsFired);
    for (const auto& [id, count] : statistics.vehicleDestroyed) {
        const zarn::world::IObjectTemplate* t = knownTemplate(id);
        // Only templates that offer the player control interface have a vehicle type and category
        // to class; any other destroyed object is skipped.
        auto* vehicle = t != nullptr ? static_cast<zarn::world::IPlayerControlObjectTemplate*>(
                                           t->queryInterface(zarn::world::IID_IPlayerControlObjectTemplate))
                                     : nullptr;
        if (vehicle == nullptr) continue;
        const VehicleClass kind = vehicleClassOf(vehicle->getVehicleType(), vehicle->getVehicleCategory());
        // VCNone has to be dropped before the array is indexed. As it is also left out of the
        // total, the overall figure stays the sum of the class rows.
        if (kind == VCNone) continue;
        tally.vehicles[kind] += count;
        tally.vehiclesTotal += count;
    }
    return tally;
}

}  // namespace menu

namespace {

// addStatisticsRows indexes this table by the VehicleClass value, so the keys must stay in the
// order of that enum, one for each class below VCCount.
const char* const kVehicleClassKeys[menu::VCCount] = {
    "DEBRIEFING_TANKS_DESTROYED",
    "DEBRIEFING_AIRPLANES_DESTROYED",
    "DEBRIEFING_SUPPORT_VEHICLES_DESTROYED",
    "DEBRIEFING_STATIONARY_WEAPONS_DESTROYED",
    "DEBRIEFING_CARRIERS_DESTROYED",
    "DEBRIEFING_DESTROYERS_DESTROYED",
    "DEBRIEFING_BATTLESHIPS_DESTROYED",
    "DEBRIEFING_SUBMARINES_DESTROYED",
};

std::string numberText(int value) { return std::to_string(value); }

// The local player's team as the game's record keeps it; 0 without one.
int recordTeam(zarn::world::IPlayer* player) {
    const zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(player);
    return record != nullptr ? record->getTeam() : 0;
}

// The totals flag is passed on to the campaign game. Without a campaign game, only the name is
// filled in.
menu::PlayerStatistics statisticsOf(zarn::world::IPlayer* player, bool totals) {
    menu::PlayerStatistics statistics;
    if (player != nullptr) statistics.name = player->getName();
    if (menu::campaignGame != nullptr) menu::campaignGame->getStatistics(player, totals, statistics);
    return statistics;
}

// The campaign outcome code of a score for the side, and the band's text key.
int campaignBand(int score) {
    // The result is an index from 0 to 5 into the two code tables in debriefing, which turn it
    // into the outcome code. Upper bounds are inclusive: -4 gives 0, -3 to 3 give 1, 9 gives 2, 10
    // gives 3, 23 gives 4 and 24 gives 5.
    if (score < -3) return 0;
    if (score <= 3) return 1;
    if (score <= 9) return 2;
    if (score <= 18) return 3;
    if (score <= 23) return 4;
    return 5;
}

}  // namespace

void QvMenu::setDebriefingHeading(const std::u16string& text) {
    setMenuText("Debriefing/DebriefingHeading", mDebriefingHeading, text);
}

void QvMenu::setDebriefingText(const std::u16string& text) {
    setMenuText("Debriefing/DebriefingText", mDebriefingText, text);
}

void QvMenu::setBriefing(const std::u16string& briefing, const std::u16string& objectives,
                         const std::u16string& hints) {
    setMenuText("Briefing/BriefingText", mBriefingText, briefing);
    setMenuText("Briefing/ObjectivesText", mObjectivesText, objectives);
    setMenuText("Briefing/HintsText", mHintsText, hints);
}

void QvMenu::setBriefingPicture(const std::string& picture) {
    setMenuText("Briefing/BriefingPicture", mBriefingPicture, picture);
}

void QvMenu::setLevelNameText(const std::u16string& text) { setMenuText("Load/LevelName", mLevelName, text); }

// Settles the end of a round in one pass: heading and text, music, statistics, campaign outcome,
// then the HUD. It does nothing without a current level, a local player or a decided victory type.
void QvMenu::debriefing(int winningTeam) {
    zarn::world::IPlayer* local = getLocalPlayer();
    if (menu::levelManager == nullptr || menu::levelManager->mCurrentLevel == nullptr || local == nullptr) return;
    // A missing score manager yields 4, the value for which the next line leaves.
    const int victoryType = zarn::world::scoreManager != nullptr ? zarn::world::scoreManager->getVictoryType() : 4;
    if (victoryType == 4) return;
    // State 0 becomes 1 here, and 3 leaves before any text or HUD change. State 2, set below once
    // a campaign has its outcome, passes through but skips the campaign part, so the outcome is
    // settled only once.
    if (mShowDebriefing == 0) mShowDebriefing = 1;
    if (mShowDebriefing == 3) return;

    const menu::Level& level = *menu::levelManager->mCurrentLevel;
    const int team = recordTeam(local);
    const bool musicRound = mStartingGame == 0 || mStartingGame == 2 || mStartingGame == 3;
    // A draw sets the heading alone. It leaves the debriefing text as it was and does not use up
    // mRoundMusic, so the campaign part below may still start its own music.
    if (victoryType == 0) {
        setDebriefingHeading(zarn::locale.getWideLocale("DEBRIEFING_DRAW"));
    } else {
        const bool victory = winningTeam == team;
        // Both branches come out as the local player's team, so the texts are always told from
        // that player's side. With team 1 and winner 2 it is a defeat told with the axis texts.
        const int side = victory ? winningTeam : team;
        const menu::Debriefing& texts = side == 2 ? level.mAlliedDebriefing : level.mAxisDebriefing;
        const char* heading;
        const std::string* text;
        if (victory) {
            heading = victoryType == 3   ? "DEBRIEFING_TOTAL_VICTORY"
                      : victoryType == 2 ? "DEBRIEFING_MAJOR_VICTORY"
                                         : "DEBRIEFING_MINOR_VICTORY";
            // There are three grades of heading but two texts: type 3 takes the major one, the
            // others the minor one.
            text = victoryType == 3 ? &texts.mMajorVictory : &texts.mMinorVictory;
        } else {
            heading = victoryType == 3   ? "DEBRIEFING_TOTAL_DEFEAT"
                      : victoryType == 2 ? "DEBRIEFING_MAJOR_DEFEAT"
                                         : "DEBRIEFING_MINOR_DEFEAT";
            text = victoryType == 3 ? &texts.mMajorDefeat : &texts.mMinorDefeat;
        }
        setDebriefingText(zarn::locale.getWideLocale(*text));
        setDebriefingHeading(zarn::locale.getWideLocale(heading));
        // mRoundMusic allows one piece per round. Clearing it keeps a repeated call, or the
        // campaign part further down, from starting another over this one.
        if (musicRound && mRoundMusic) {
            playMusic(victory ? MMMissionLate : MMDebriefing);
            mRoundMusic = false;
        }
    }

    if (mStartingGame == 0 || startingCampaign()) {
        // The figures are those of this round, not the totals, and every vehicle class gets a row,
        // even at zero.
        addStatisticsRows(menu::tallyStatistics(statisticsOf(local, false)), false);
    }

    menu::CampaignGame* server = menu::campaignGameServer();
    menu::SingleplayerMenu& page = getSingleplayerMenu();
    if (startingCampaign() && mShowDebriefing == 1 && server != nullptr) {
        const int score = server->getCampaignScores();
        // Progress is turned into a whole number out of 100, so 0.5 is shown as 50.
        mCampaignScore = zarn::wholeNumberOf(server->getCampaignProgress() * 100.0f);
        mMaxCampaignScore = 100;
        const std::string next = gameServerHost != nullptr ? gameServerHost->nextLevelInMaplist(false) : std::string();
        // No further level means the campaign is over and the score decides the outcome. Without a
        // game server host the name is empty too, so that case also ends here.
        if (next.empty()) {
            static const int kAlliedCodes[6] = {7, 8, 9, 3, 2, 1};
            static const int kAxisCodes[6] = {10, 11, 12, 6, 5, 4};
            // The band picks a code from the table of the player's side. A score of 12 is band 3,
            // which gives code 3 for team 2 and code 6 for any other team.
            const int band = campaignBand(score);
            const int code = team == 2 ? kAlliedCodes[band] : kAxisCodes[band];
            page.setCampaignVictory(code);
            // This replaces the round's own text set above, while the heading stays.
            setDebriefingText(zarn::locale.getWideLocale(menu::CampaignMenu::outcomeTextKey(code)));
            mShowDebriefing = 2;
        } else if (server->getEndCampaign()) {
            // A campaign ended with levels still to come ignores the score and takes the codes of
            // the lowest band, 7 or 10.
            const int code = team == 2 ? 7 : 10;
            page.setCampaignVictory(code);
            setDebriefingText(zarn::locale.getWideLocale(menu::CampaignMenu::outcomeTextKey(code)));
            mShowDebriefing = 2;
        } else if (mRoundMusic) {
            playMusic(MMCampaignGoesOn);
            mRoundMusic = false;
        }
    }

    // A finished skirmish or campaign page needs no debriefing screen, so the state goes to 0.
    // handleDebriefing works the state out again on each call.
    mMenuState = page.getDoneSkirmish() || page.getDoneCampaign() ? 0 : 3;
    if (menu::hudManager != nullptr) {
        if (menu::hudManager->getSoldier() != nullptr) menu::hudManager->getSoldier()->hide();
        if (menu::hudManager->getVehicle() != nullptr) menu::hudManager->getVehicle()->hide();
        if (menu::hudManager->getWeapon() != nullptr) menu::hudManager->getWeapon()->hide();
    }
    mShowMap = false;
    if (menu::hudManager != nullptr && menu::hudManager->getSpawnInterface() != nullptr) {
        menu::hudManager->getSpawnInterface()->setShowKit(0);
        menu::hudManager->getSpawnInterface()->activateSpawnMenu(false);
    }
}

// Clearing first lets the list be refilled on every call without doubled rows. With
// countedClassesOnly set, classes with a count of zero get no row.
void QvMenu::addStatisticsRows(const menu::StatisticsTally& tally, bool countedClassesOnly) {
    mDebriefingStatisticsList.clearAll();
    auto row = [this](const char* key, const std::string& value) {
        // The spacer rows pass an empty key, which must not go through the locale lookup.
        mDebriefingStatisticsList.addCellData(0, *key == 0 ? std::u16string() : zarn::locale.getWideLocale(key), 1, 1,
                                              1, 1);
        mDebriefingStatisticsList.addCellData(1, value, 1, 1, 1, 1);
    };
    row("DEBRIEFING_BULLETS_FIRED", numberText(tally.bulletsFired));
    row("DEBRIEFING_BULLETS_HIT", numberText(tally.bulletsHit));
    row("DEBRIEFING_HIT_RATIO", menu::percentText(tally.hitRatio));
    row("", "");
    row("DEBRIEFING_OVERALL_VEHICLES_DESTROYED", numberText(tally.vehiclesTotal));
    row("", "");
    for (int kind = 0; kind < menu::VCCount; ++kind)
        if (!countedClassesOnly || tally.vehicles[kind] > 0)
            row(kVehicleClassKeys[kind], numberText(tally.vehicles[kind]));
}

// Runs the round-end screen for one frame: it chooses between player info and score board, then
// clears what the running game would still show.
void QvMenu::handleDebriefing(float frameTime, float timeScale) {
    if (isMultiplayerGame() && !mDebriefingToggled) {
        // The time is tested before it is added to, so the switch comes on the call after the
        // timer passes 6. From 0 with a frame time of 0.5, the timer reaches 6.5 on call 13 and
        // call 14 switches. Once the player has toggled by hand, this automatic switch stays off.
        if (mDebriefingTimer > 6.0f)
            mScoreBoardSwitch = true;
        else if (!mScoreBoardSwitch)
            mDebriefingTimer += frameTime;
    }
    menu::SpawnInterface* spawn = menu::hudManager != nullptr ? menu::hudManager->getSpawnInterface() : nullptr;
    if (spawn != nullptr) spawn->activateSpawnMenu(false);
    const menu::SingleplayerMenu& page = getSingleplayerMenu();
    const bool menuReturn = gameServerHost != nullptr && gameServerHost->getMenuReturn();
    // A finished page or a requested return to the menu takes precedence over both screens.
    if (page.getDoneSkirmish() || page.getDoneCampaign() || menuReturn) {
        // A single-player round stays on the player info whatever mScoreBoardSwitch says.
        mMenuState = 0;
    } else if (!mScoreBoardSwitch || isSingleplayerGame()) {
        mMenuState = 3;
        drawPlayerInfoDebriefing();
    } else {
        mMenuState = 1;
    }
    // Music runs on scaled time, while the timer above counts the plain frame time.
    updateMusic(frameTime * timeScale);
    outputScore();
    mShowMap = false;
    clearStatusMessage();
    mCountdowns[CTimer].value = 0;
    if (spawn != nullptr) spawn->setShowSpawnText(false);
    if (mMenuState == 1) scoreBoard(true);
}

// Flips between player info and score board in multiplayer; in other games it only sets the flag.
// As mDebriefingToggled is set in every case, handleDebriefing stops its timed switch and the
// player's choice holds.
bool QvMenu::toggleDebriefing() {
    if (isMultiplayerGame()) {
        if (mScoreBoardSwitch) {
            mDebriefingTimer = 0.0f;
            mScoreBoardSwitch = false;
        } else {
            mScoreBoardSwitch = true;
        }
    }
    mDebriefingToggled = true;
    return true;
}

// Adds one row of eight columns: place, side flag, name, score, kills, deaths, ping and medal. The
// player must not be null, since the name is read from it directly. Ping is left blank outside
// multiplayer.
void QvMenu::addDebriefingRow(int place, zarn::world::IPlayer* player, bool multiplayer) {
    const menu::PlayerStatistics statistics = statisticsOf(player, false);
    const int team = recordTeam(player);
    std::string placePicture;
    if (place >= 1 && place <= 3)
        placePicture = "ToolTip/" + std::to_string(place) + "_16x16.tga";
    else if (!multiplayer)
        placePicture = "Debriefing/medals/empty_8x8.tga";
    const std::string side = team == 2 ? mAlliedTicketFlag : team == 1 ? mAxisTicketFlag : std::string();
    mosk::QvListBoxData& list = mDebriefingList;
    list.addCellData(0, mosk::QvListBoxData::getPictureHandle(mSystem, placePicture), 16, 16, 0, 11);
    list.addCellData(1, mosk::QvListBoxData::getPictureHandle(mSystem, side), 16, 16, 16, 11);
    list.addCellData(2, player->getName(), 1, 1, 1, 1);
    list.addCellData(3, numberText(statistics.score), 1, 1, 1, 1);
    list.addCellData(4, numberText(statistics.kills), 1, 1, 1, 1);
    list.addCellData(5, numberText(statistics.deaths), 1, 1, 1, 1);
    list.addCellData(6, multiplayer ? numberText(statistics.ping) : std::string(), 1, 1, 1, 1);
    list.addCellData(7, mosk::QvListBoxData::getPictureHandle(mSystem, getPlacePicture(place, team)), 32, 32, 420, 11);
}

// State 3 or a missing local player leaves the list as it stands, while a missing player manager
// leaves it empty, because the clearing comes in between.
void QvMenu::drawPlayerInfoDebriefing() {
    zarn::world::IPlayer* local = getLocalPlayer();
    if (local == nullptr || mShowDebriefing == 3) return;
    mDebriefingList.clearAll();
    if (zarn::world::playerManager == nullptr) return;
    std::list<zarn::world::IPlayer*>& sorted = zarn::world::playerManager->getPlayersSortedByScore();
    if (isMultiplayerGame()) {
        int place = 1;
        for (zarn::world::IPlayer* player : sorted) {
            // Multiplayer lists at most the first three players by score.
            if (place > 3) break;
            addDebriefingRow(place++, player, true);
        }
    } else if (isSingleplayerGame()) {
        int place = 1;
        for (zarn::world::IPlayer* player : sorted) {
            // Counts the players ahead of the local one and stops at 4, as no lower place has a
            // picture. A local player in second place gets 2; one in fifth place gets 4 and so the
            // empty pictures.
            if (player == local || place > 3) break;
            ++place;
        }
        addDebriefingRow(place, local, false);
    }
}

// The range check must come before kMedals is indexed with place - 1. Place 2 for team 1 gives
// "Debriefing/medals/axis_XL_silver_32x32.tga".
std::string QvMenu::getPlacePicture(int place, int team) {
    static const char* const kMedals[3] = {"gold", "silver", "bronze"};
    if ((team != 1 && team != 2) || place < 1 || place > 3) return "Debriefing/medals/empty_8x8.tga";
    return std::string("Debriefing/medals/") + (team == 1 ? "axis" : "allied") + "_XL_" + kMedals[place - 1] +
           "_32x32.tga";
}

std::string QvMenu::getKitPicture(int kit) {
    static const char* const kKits[12] = {
        "class_scout_16x16",     "class_assault_16x16",      "class_at_16x16",
        "class_medic_16x16",     "class_engineer_16x16",     "dead_16x16",
        "class_bot_scout_16x16", "class_bot_assault_16x16",  "class_bot_at_16x16",
        "class_bot_medic_16x16", "class_bot_engineer_16x16", "bot_dead_16x16",
    };
    // Kits 0 to 11 index the class table. From 12 to 21 the picture is a number from 1 to 10, so
    // kit 14 gives "ToolTip/3_16x16.tga". Any other value falls through to the empty picture.
    if (kit >= 0 && kit <= 11) return std::string("Debriefing/classes/") + kKits[kit] + ".tga";
    if (kit >= 12 && kit <= 21) return "ToolTip/" + std::to_string(kit - 11) + "_16x16.tga";
    return "Debriefing/medals/empty_8x8.tga";
}

std::string QvMenu::getMedalPicture(int needed, int team, int first, int second, int third) {
    if (team != 1 && team != 2) return "Debriefing/medals/empty_8x8.tga";
    // Each lower medal adds the next count to the ones before it. With 3 needed and counts of 1, 1
    // and 1, the first gives 1 and the first two give 2, so only all three together reach it,
    // which is bronze.
    const char* medal = first >= needed                    ? "gold"
                        : first + second >= needed         ? "silver"
                        : first + second + third >= needed ? "bronze"
                                                           : nullptr;
    // Too few even with all three counts added gives the empty picture, as does a team other than
    // 1 or 2.
    if (medal == nullptr) return "Debriefing/medals/empty_8x8.tga";
    return std::string("Debriefing/medals/") + (team == 1 ? "axis" : "allied") + "_" + medal + "_8x8.tga";
}

}  // namespace vosk::qv
