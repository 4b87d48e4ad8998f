// The HUD notices the in-game map raises while it paints: the calls for help that expire, the
// close-to tool tips of vehicles, flags, control points and supply depots with the controller's HUD
// flags, the ticket sums and the outside-world warning.
#include <cmath>
#include <string>

#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/Controls.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuMapPaintFrame.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/Flag.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::qv {

namespace {

using zarn::world::IObject;
using zarn::world::IPlayer;

// A flag template that no script gave a radius is near within this many units.
constexpr float kDefaultFlagRadius = 10.0f;
// A call for help shows this many seconds.
constexpr double kCallSeconds = 25.0;

// The numbers are the indexes the tool tip manager's enable and disable calls take. Their heal,
// repair, reload order differs from the order of the supply services, so supplyDepotNotices maps
// one to the other through a table.
enum MapToolTip : int {
    MTTVehicle = 23,
    MTTFlag = 24,
    MTTControlPoint = 25,
    MTTHeal = 26,
    MTTRepair = 27,
    MTTReload = 28
};

// Asked anew at each call, so a changed option takes effect on the next paint. While it is off the
// notices neither raise nor hide a tip and leave the latches as they were; the HUD's flag and
// supply icons are still updated.
bool toolTipsOn() { return menu::GeneralOptions::current().getToolTip(); }

void raiseToolTip(int index, const char* key, float seconds, int count) {
    if (menu::toolTipManager != nullptr)
        menu::toolTipManager->enableToolTip(index, key, seconds, false, count, 1, false);
}

void hideToolTip(int index) {
    if (menu::toolTipManager != nullptr) menu::toolTipManager->disableToolTip(index);
}

}  // namespace

void MenuMapNode::expireCalls(IPlayer* player) {
    if (menu::mapGame == nullptr) return;
    // The two kinds of call run out separately. The comparison is strict: a call made at world
    // time 100 still stands at 125.0 and is ended by the first check after that.
    for (bool engineer : {false, true}) {
        double time = 0;
        if (menu::mapGame->getCall(player, engineer, time) && zarn::WorldPref::mWorldTime - time > kCallSeconds)
            menu::mapGame->endCall(player, engineer);
    }
}

void MenuMapNode::vehicleNotice(PaintFrame& frame, IObject* vehicle, bool& found) {
    if (!toolTipsOn() || frame.controlled == nullptr || map_node::distanceOf(frame.controlled, vehicle) > 5.0f) return;
    if (zarn::world::QVfindEntryPoint(vehicle->getAbsolutePosition(), 5.0f, frame.team, true, nullptr, false) ==
        nullptr)
        return;
    // Set before the latch is looked at: vehicleNoticesDone must hear of a near vehicle on each
    // paint, even when its tip is already up, or it would hide the tip and free the latch, and the
    // tip would come and go from paint to paint.
    found = true;
    if (mVehicleToolTipShown) return;
    mVehicleToolTipShown = true;
    if (menu::toolTipManager != nullptr && menu::menuManager != nullptr && menu::menuManager->getControls() != nullptr)
        menu::toolTipManager->addToolTipKeyString(MTTVehicle, 0,
                                                  menu::menuManager->getControls()->getKeyStringFromIndex(0));
    raiseToolTip(MTTVehicle, "TOOLTIP_CLOSE_TO_VEHICLE", 10.0f, 1);
}

void MenuMapNode::vehicleNoticesDone(bool found) {
    // The latch is freed only when the whole list brought no vehicle in reach, so stepping from
    // one vehicle to the next beside it does not raise the tip again.
    if (found || !toolTipsOn()) return;
    mVehicleToolTipShown = false;
    hideToolTip(MTTVehicle);
}

void MenuMapNode::flagNotice(PaintFrame& frame, IObject* flag, const zarn::world::ItemTemplate& item, bool& examined,
                             bool& near) {
    if (item.getTeam() == frame.team || !frame.alive || frame.controlled == nullptr) return;
    const auto* flagTemplate = dynamic_cast<const zarn::world::FlagTemplate*>(&item);
    const float radius =
        flagTemplate != nullptr && flagTemplate->getRadius() > 0.0f ? flagTemplate->getRadius() : kDefaultFlagRadius;
    examined = true;
    near = map_node::distanceOf(frame.controlled, flag) <= radius;
    if (!near) return;
    mNearEnemyFlag = true;
    if (mOwner != nullptr) mOwner->setShowFlagIcon(true);
    if (toolTipsOn() && !mFlagToolTipShown) {
        mFlagToolTipShown = true;
        raiseToolTip(MTTFlag, "TOOLTIP_CLOSE_TO_FLAG", 10.0f, 0);
    }
}

void MenuMapNode::flagNoticesDone(bool near) {
    if (near) return;
    mNearEnemyFlag = false;
    // Flags and control points share this icon, so leaving a flag falls back on the control
    // point's state rather than on false. That state is still the last paint's, because queueFlags
    // runs before queueControlPoints; the control point calls then settle the icon with this
    // paint's values.
    if (mOwner != nullptr) mOwner->setShowFlagIcon(mNearEnemyControlPoint);
    if (toolTipsOn()) {
        mFlagToolTipShown = false;
        hideToolTip(MTTFlag);
    }
}

void MenuMapNode::controlPointNotice(PaintFrame& frame, zarn::world::ControlPoint& point, bool base, bool& near) {
    const int team = point.getTeam();
    // The sums come before the tests of distance and life, so each point must pass through here,
    // bases included. Every value is cut to a whole number first: three points of 33.5 add up to
    // 99, short of the 100 at which onPaint makes tickets blink.
    if (team == 1) frame.axisSum += static_cast<int>(point.getAreaValueTeam1());
    if (team == 2) frame.alliedSum += static_cast<int>(point.getAreaValueTeam2());
    // A point that belongs to neither side differs from the player's team too and raises the
    // notice like an enemy one; a base does not.
    if (team == frame.team || base || !frame.alive || frame.controlled == nullptr ||
        map_node::distanceOf(frame.controlled, &point) > point.getRadius())
        return;
    near = true;
    mNearEnemyControlPoint = true;
    if (mOwner != nullptr) mOwner->setShowFlagIcon(true);
    if (toolTipsOn() && !mControlPointToolTipShown) {
        mControlPointToolTipShown = true;
        raiseToolTip(MTTControlPoint, "TOOLTIP_CLOSE_TO_CONTROLPOINT", 15.0f, 0);
    }
}

void MenuMapNode::controlPointNoticesDone(bool near) {
    if (near) return;
    mNearEnemyControlPoint = false;
    if (mOwner != nullptr) {
        mOwner->setShowFlagIcon(mNearEnemyFlag);
        mOwner->setShowNonTakeableFlagIcon(false);
    }
    if (toolTipsOn()) {
        mControlPointToolTipShown = false;
        hideToolTip(MTTControlPoint);
    }
}

void MenuMapNode::supplyDepotNotices(PaintFrame& frame) {
    // Repair, reload, heal: the HUD flag's service number, the latch, the tool tip.
    struct Service {
        bool* latch;
        int toolTip;
        const char* key;
    };
    const Service services[3] = {{&mRepairToolTipShown, MTTRepair, "TOOLTIP_CLOSE_TO_REPAIR"},
                                 {&mReloadToolTipShown, MTTReload, "TOOLTIP_CLOSE_TO_RELOAD"},
                                 {&mHealToolTipShown, MTTHeal, "TOOLTIP_CLOSE_TO_HEAL"}};
    bool found[3] = {false, false, false};
    if (zarn::world::objectManager != nullptr) {
        for (const auto& entry : zarn::world::objectManager->getSupplyDepotMap()) {
            auto* depot = dynamic_cast<zarn::world::SupplyDepot*>(entry.second);
            if (depot == nullptr) continue;
            const bool serves[3] = {depot->isRepairing() && depot->showRepairIconInMenu(frame.local),
                                    depot->isReloading() && depot->showAmmoIconInMenu(frame.local),
                                    depot->isHealing() && depot->showHealIconInMenu(frame.local)};
            // The index s ties together serves, found, services and the number given to
            // setShowSupplyIcon, so a service must hold the same place in each. A dead player
            // counts as served by none, and the loop further down then clears icons and tips.
            for (int s = 0; s < 3; ++s) {
                if (!serves[s] || !frame.alive) continue;
                found[s] = true;
                if (mOwner != nullptr) mOwner->setShowSupplyIcon(s, true);
                if (toolTipsOn() && !*services[s].latch) {
                    *services[s].latch = true;
                    raiseToolTip(services[s].toolTip, services[s].key, 10.0f, 0);
                }
            }
        }
    }
    for (int s = 0; s < 3; ++s) {
        if (found[s]) continue;
        if (mOwner != nullptr) mOwner->setShowSupplyIcon(s, false);
        if (toolTipsOn()) {
            *services[s].latch = false;
            hideToolTip(services[s].toolTip);
        }
    }
}

void MenuMapNode::outsideWorldNotice(PaintFrame& frame, bool& outside) {
    const float seconds = menu::mapGame != nullptr ? menu::mapGame->getTimeOutSideWorld(frame.local) : 0.0f;
    const int s = static_cast<int>(seconds);
    // Cut to whole seconds: 0.9 is still inside, 1.0 is outside. The result is set before the
    // owner test because onPaint blinks the own ring by it.
    outside = s >= 1;
    if (mOwner == nullptr) return;
    if (!outside) {
        mOwner->updateOutsideTime(0);
        mOutsideSoundArmed = true;
        return;
    }
    // The sound plays once for each stay outside; only a paint back inside arms it again.
    if (mOutsideSoundArmed) {
        mOwner->playSoundOutsideWorld();
        mOutsideSoundArmed = false;
    }
    const int allowed = menu::mapGame != nullptr ? menu::mapGame->getTimeAllowedOutSideWorld() : 0;
    mOwner->setOutsideText(zarn::locale.getWideLocale("DESSERTION_MESSAGE"), allowed - s);
}

}  // namespace vosk::qv
