// The HUD's score items and the ticket-low warning of the menu controller.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudGame.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "menuframework/Data.h"

namespace vosk::qv {

namespace {

// Turns the two teams' scores into the HUD's texts, control-point strip and low-ticket alarm.
// outputScore reads the score manager, lets the running game's mode decide what the two ticket
// texts show, and in the ticket modes hands the local player's own team to checkTicketLow. That
// method picks sound, warning level and tooltip from the share of tickets left, and switches both
// blinks off at zero. The announced flags carry over between calls, so a sound that has played is
// not repeated until its state has reset.
enum ScoreGamePlayMode : int { SGPMCtf = 1, SGPMConquest = 2, SGPMTdm = 3, SGPMCoop = 4 };
// The radio's game modes: control points, flags, and control points in co-op or alone.
constexpr int kRadioControlPointMode = 1;
constexpr int kRadioFlagMode = 2;
constexpr int kRadioCoopMode = 3;
constexpr int kStripEntries = 7;
constexpr int kPlaying = 1;
// The game-play sounds of the ticket display.
constexpr int kTicketLowSound = 3;
constexpr int kBlinkSound = 2;
constexpr int kTicketLowToolTip = 29;
constexpr int kTicketLowToolTipPriority = 2;

bool ticketMode(int mode) { return mode == SGPMConquest || mode == SGPMCoop; }

// Gives 0 without a host or a player, which matches neither team 1 nor team 2, so callers need no
// separate test.
int teamOf(zarn::world::IPlayer* player) {
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    return host != nullptr && player != nullptr ? host->getTeam(player) : 0;
}

// The warning's level by the share of tickets left (above 0 and at most 0.05); -1 for none.
float ticketWarningLevel(float r) {
    if (r >= 0.04f && r < 0.05f) return 0.4f;
    if (r >= 0.03f && r < 0.04f) return 0.6f;
    if (r >= 0.02f && r < 0.03f) return 0.7f;
    if (r >= 0.01f && r < 0.02f) return 0.8f;
    if (r > 0.0f && r < 0.01f) return 1.0f;
    return -1.0f;
}

}  // namespace

// The member string is written first and so stays current even without a menu system or a named
// object. The cast relies on the name belonging to a data object. Sixteen characters hold the
// longest int, "-2147483648", with its end mark.
void QvMenu::setTicketText(const char* name, std::string& text, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    text = number;
    if (mSystem == nullptr) return;
    if (auto* data = static_cast<mosk::Data*>(mSystem->findNamedObject(name))) data->set(*mSystem, text.c_str());
}

// Both team records must exist before anything changes, so the HUD never shows one side's new
// numbers beside the other's old ones.
void QvMenu::outputScore() {
    if (zarn::world::scoreManager == nullptr) return;
    const zarn::world::TeamScore* allied = zarn::world::scoreManager->getTeamScore(2);
    const zarn::world::TeamScore* axis = zarn::world::scoreManager->getTeamScore(1);
    if (allied == nullptr || axis == nullptr) return;
    zarn::world::IPlayer* local = getLocalPlayer();
    menu::HudGame* game = menu::runningHudGame();
    menu::Radio* radio = mHudManager != nullptr ? mHudManager->getRadio() : nullptr;
    // Mode 0 stands for no running game. It matches no branch below and ends in the warning, yet
    // the round wins and map flags are still updated.
    const int mode = game != nullptr ? game->getGamePlayMode() : 0;
    if (ticketMode(mode)) {
        mShowControlPoints = true;
        if (radio != nullptr)
            radio->setRadioGameMode(mode == SGPMCoop || isSingleplayerGame() ? kRadioCoopMode : kRadioControlPointMode);
        const int localTeam = local != nullptr ? teamOf(local) : 0;
        // Negative tickets are shown as 0, and the same clamped number goes into the warning's
        // share.
        const int alliedTickets = allied->tickets < 0 ? 0 : allied->tickets;
        setTicketText("AlliedTicket", mAlliedTicket, alliedTickets);
        // The game pointer needs no test here, because a ticket mode can only have come from a
        // running game.
        if (local != nullptr && localTeam == 2)
            checkTicketLow(static_cast<float>(alliedTickets), static_cast<float>(game->getNumberOfTickets(2)));
        const int axisTickets = axis->tickets < 0 ? 0 : axis->tickets;
        setTicketText("AxisTicket", mAxisTicket, axisTickets);
        if (local != nullptr && localTeam == 1)
            checkTicketLow(static_cast<float>(axisTickets), static_cast<float>(game->getNumberOfTickets(1)));

        // Team 2's points fill the strip from the left, team 1's from the right; bases never count.
        int axisPoints = 0, alliedPoints = 0;
        if (zarn::world::objectManager != nullptr)
            for (zarn::world::IObject* object : zarn::world::objectManager->getControlPointVector()) {
                const zarn::world::ControlPoint* point = zarn::world::ControlPoint::of(object);
                const zarn::world::ControlPointTemplate* t =
                    point != nullptr ? point->getControlPointTemplate() : nullptr;
                // A null template covers both an object that is no control point and a point
                // without a template.
                if (t == nullptr || t->getUnableToChangeTeam()) continue;
                if (point->getTeam() == 1) ++axisPoints;
                if (point->getTeam() == 2) ++alliedPoints;
            }
        const int named = radio != nullptr ? radio->getNrOfControlPoints() : -1;
        // Entries outside the strip are dropped here, so the loops below may count past either
        // end.
        auto set = [this](int entry, int team) {
            if (entry >= 0 && entry < kStripEntries) mControlPoint[entry] = team;
        };
        // The named entries are reset to neutral before the teams are written. With 5 named
        // points, 2 of team 2 and 1 of team 1, the strip reads 2, 2, 0, 0, 1. Team 1 is written
        // last and would win an entry both sides reach.
        for (int i = 0; i < named; ++i) set(i, 0);
        for (int i = 0; i < alliedPoints; ++i) set(i, 2);
        // Before the radio named its points (-1) every team-1 entry falls outside the strip.
        for (int i = 0; i < axisPoints; ++i) set(named - 1 - i, 1);
    } else if (mode == SGPMCtf) {
        if (radio != nullptr) radio->setRadioGameMode(kRadioFlagMode);
        mShowControlPoints = false;
        setTicketText("AlliedTicket", mAlliedTicket, allied->captures);
        setTicketText("AxisTicket", mAxisTicket, axis->captures);
    } else if (mode == SGPMTdm) {
        if (radio != nullptr) radio->setRadioGameMode(kRadioControlPointMode);
        mShowControlPoints = false;
        setTicketText("AlliedTicket", mAlliedTicket, allied->score);
        setTicketText("AxisTicket", mAxisTicket, axis->score);
    } else {
        zarn::streamWarning() << "Unknwon GamePlayMode: " << mode;
    }
    mAlliedRoundWon = allied->wins;
    mAxisRoundWon = axis->wins;
    // This must follow the mode branches: a fullscreen map hides the strip that a ticket mode has
    // just switched on.
    if (mMapNode.getFullscreen()) {
        mShowControlPoints = false;
        mShowMapCoordinates = false;
    } else {
        mShowMapCoordinates = true;
    }
}

// Works on the share tickets / startTickets. Above 0.2 the announcement is armed again, from there
// down to 0.05 it is played once, and below that the continuous warning gets louder as the share
// shrinks. With 35 of 1000 left the share is 0.035 and the level 0.6.
void QvMenu::checkTicketLow(float tickets, float startTickets) {
    MenuSoundHandle* warning = mSoundHandles[MSKTicketWarning];
    auto stopWarning = [warning] {
        if (warning != nullptr) warning->stop();
    };
    if (mShowLoadingText || mMenuState == 3) {
        stopWarning();
        return;
    }
    menu::HudGame* game = menu::runningHudGame();
    if (game == nullptr || game->getGameStatus() != kPlaying) return;
    const float r = tickets / startTickets;
    // No starting tickets leave no share to warn of.
    const bool plenty = !std::isfinite(r) || r > 0.2f;
    if (plenty) {
        mTicketLowAnnounced = false;
        stopWarning();
    } else if (r > 0.05f) {
        // The flag is set only when the sound really started, so a busy channel or an unready HUD
        // leads to another try on the next call.
        if (!mTicketLowAnnounced && mHudInitialised && playOnChannel0(MSKGamePlay, kTicketLowSound))
            mTicketLowAnnounced = true;
        stopWarning();
    } else if (r <= 0.0f) {
        // With no tickets left there is nothing more to warn of. The early return also keeps the
        // tooltip below from being enabled.
        stopWarning();
        setAlliedTicketBlink(false);
        setAxisTicketBlink(false);
        return;
    } else if (const float level = ticketWarningLevel(r); level > 0.0f && warning != nullptr) {
        warning->start();
        warning->setLevel(0, level);
        warning->setLevel(1, level);
    }
    if (r < 0.2f && menu::GeneralOptions::current().getToolTip() && menu::toolTipManager != nullptr)
        menu::toolTipManager->enableToolTip(kTicketLowToolTip, "TOOLTIP_TICKETLOW", 15.0f, false, 0,
                                            kTicketLowToolTipPriority, true);
}

// Sets the blink flag of either team, but plays the sound for the local player's team alone. A
// loading screen or menu state 3 forces the flag off before any player or game is looked up.
void QvMenu::setTicketBlink(int team, bool blink) {
    bool& item = team == 2 ? mShowAlliedTicketBlink : mShowAxisTicketBlink;
    if (mShowLoadingText || mMenuState == 3) {
        item = false;
        return;
    }
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    if (local == nullptr) return;
    menu::HudGame* game = menu::runningHudGame();
    if (game == nullptr || !ticketMode(game->getGamePlayMode())) return;
    item = blink;
    // The announced flag is shared by both teams, so the other team's blink must leave before it
    // can change it.
    if (teamOf(local) != team) return;
    // Ending the blink arms the sound for the next one. While blinking, the flag waits for a sound
    // that was really played.
    if (!blink)
        mBlinkAnnounced = false;
    else if (!mBlinkAnnounced && mHudInitialised && playOnChannel0(MSKGamePlay, kBlinkSound))
        mBlinkAnnounced = true;
}

void QvMenu::setAlliedTicketBlink(bool blink) { setTicketBlink(2, blink); }

void QvMenu::setAxisTicketBlink(bool blink) { setTicketBlink(1, blink); }

}  // namespace vosk::qv
