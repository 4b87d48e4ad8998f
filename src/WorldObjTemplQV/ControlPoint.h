#pragma once
// Control points: animated bundles that teams capture. Every frame on the game server, while the
// round is playing, a point looks at the living players within its radius: a neutral point is taken
// by one team after it has stood there for the template's time, an owned point is lost after
// enemies have stood there for theirs. The owner's spawn group and object spawners serve it while
// the point is enabled, the game rules count its area value for the owner, and its first child
// shows the owner's team geometry. Each point registers in the object manager's control point
// list at init; its index there is its id.
#include <cstdint>

#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"

namespace vosk::zarn::world {

class ControlPoint final : public AnimatedBundle {
public:
    enum Status { NoControl = 1, LosingControl = 2, GettingControl = 3, InControl = 4 };

    // The template's team and times, status 1, not enabled. On the game server the point is in
    // the update and frame-update lists; it is never drawn.
    explicit ControlPoint(const ControlPointTemplate* objectTemplate);
    // The simple object's init, the registration as a control point, the team geometry, and for
    // an owned point control(0).
    void init() override;
    // The capture step (server, playing status only).
    void handleFrameUpdate(float frameTime) override;
    // A component of class CID_ControlPointNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    float getRadius() const;
    int getTeam() const { return mTeam; }
    int getCPId() const { return mCPId; }
    // Nothing when the template forbids team changes; else the team (and its team geometry).
    void setTeam(unsigned team);
    bool getEnabled() const { return mEnabled; }
    // The flag alone, as the networkable sets it on clients.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    // Switch the spawn group and the object spawners to the point's team (enable) or away from it
    // (disable); the hooks CPEnabled and CPDisabled run when the switch is already so.
    void CPEnable();
    void CPDisable();
    void CPEnabled() {}
    void CPDisabled() {}
    // The first child, when it is an animated bundle, shows the team's geometry (the empty name
    // for a team without one).
    void setTeamGeometry();

    // The template's area value for the team while the point is enabled, else 0.
    uint32_t getAreaValueTeam1() const;
    uint32_t getAreaValueTeam2() const;
    int getStatus() const { return mStatus; }
    int getGettingControlTeam() const { return mGettingControlTeam; }
    // The time left to get and to lose control.
    float getTimeToGetControl() const { return mTimeToGetControl; }
    float getTimeToLoseControl() const { return mTimeToLoseControl; }
    // Back to the start state: full timers, the template's team (even when the template forbids
    // team changes); an owned point is in control and enabled, a neutral one has no control and
    // is disabled.
    void reset();
    // A warning naming team and status when that pair differs from the pair printed last by any
    // point.
    void debug() const;

    const ControlPointTemplate* getControlPointTemplate() const;

    // The point behind an object of the control-point template class, or null.
    static ControlPoint* of(IObject* object);

protected:
    // Leaves an empty entry in the object manager's control point list, so that no reader of the
    // list meets a point that is gone and the other points keep their ids.
    ~ControlPoint() override;

private:
    // The state-change steps of the capture step; those that take a team are refused (false,
    // nothing changed) when the team may not take the point.
    void faildGettingControl();
    bool gettingControl(int team, float frameTime);
    bool gotControl(int team);
    void control(int team);
    bool losingControl(int team, float frameTime);
    bool lostControl(int team);
    void resetTimers();
    // The spawn group's team and the spawners' team and activity for the switch.
    void switchServed(bool enabled);
    // The players within the radius: whether the own team is there, the one attacking team and
    // how many of it; false when two attacking teams are.
    bool countPresence(const ControlPointTemplate& t, bool& ownPresent, int& attackers, int& attackerCount) const;
    void creditCapturers(const ControlPointTemplate& t, int team) const;

    const ControlPointTemplate* mControlPointTemplate = nullptr;
    float mTimeToLoseControl = 5.0f;
    float mTimeToGetControl = 5.0f;
    int mGettingControlTeam = 0;
    int mTeam = 0;
    bool mEnabled = false;
    int mStatus = NoControl;
    int mCPId = -1;
};

}  // namespace vosk::zarn::world
