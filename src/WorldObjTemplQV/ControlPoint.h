#pragma once
// Control points: places that teams capture. So far what their replication and the round rules
// need: the owning team (the template's at construction), whether the point serves its team, with
// the team change the template may forbid, what the point is worth while it serves, and the return
// to its start state when the map restarts.
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"

namespace vosk::zarn::world {

class ControlPoint final : public Bundle {
public:
    // The template's team; not enabled.
    explicit ControlPoint(const ControlPointTemplate* objectTemplate);
    // A component of class CID_ControlPointNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    int getTeam() const { return mTeam; }
    // Nothing when the template forbids team changes; else the team (and its team geometry).
    void setTeam(unsigned team);
    bool getEnabled() const { return mEnabled; }
    // The flag alone, as the networkable sets it.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    // Set or clear the flag; nothing when it has that value already.
    void CPEnable();
    void CPDisable();

    // The template's area value for the team while the point is enabled, else 0.
    uint32_t getAreaValueTeam1() const;
    uint32_t getAreaValueTeam2() const;
    // 1 no control, 2 losing control, 3 getting control, 4 in control.
    int getStatus() const { return mStatus; }
    int getGettingControlTeam() const { return mGettingControlTeam; }
    float getTimeToGetControl() const { return mTimeToGetControl; }
    float getTimeToLoseControl() const { return mTimeToLoseControl; }
    // Back to the start state: full timers, the template's team (even when the template forbids
    // team changes); an owned point is in control and enabled, a neutral one has no control and
    // is disabled.
    void reset();

    const ControlPointTemplate* getControlPointTemplate() const;

    // The point behind an object of the control-point template class, or null.
    static ControlPoint* of(IObject* object);

protected:
    ~ControlPoint() override = default;

private:
    void setTeamGeometry() {}
    void resetTimers();

    float mTimeToLoseControl = 5.0f;
    float mTimeToGetControl = 5.0f;
    int mGettingControlTeam = 0;
    int mTeam = 0;
    bool mEnabled = false;
    int mStatus = 1;
};

}  // namespace vosk::zarn::world
