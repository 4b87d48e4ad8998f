#pragma once
// Control points: places that teams capture. So far what their replication needs: the owning team
// (the template's at construction) and whether the point serves its team, with the team change the
// template may forbid.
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

    const ControlPointTemplate* getControlPointTemplate() const;

protected:
    ~ControlPoint() override = default;

private:
    void setTeamGeometry() {}

    int mTeam = 0;
    bool mEnabled = false;
};

}  // namespace vosk::zarn::world
