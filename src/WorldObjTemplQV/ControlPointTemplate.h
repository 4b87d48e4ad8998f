#pragma once
// Control-point templates: so far the spawn group that a control point of the template owns, the
// team its points start with and whether their team may change, the times to take and to lose a
// point and what a point is worth to each team.
#include <cstdint>

#include "WorldObjTemplQV/AnimatedBundleTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ControlPointTemplate = 38053;

// An animated bundle template: answers its own class id, the animated bundle's and the bundle's.
class ControlPointTemplate final
    : public GameTemplateKind<ControlPointTemplate, AnimatedBundleTemplate, CID_ControlPointTemplate> {
public:
    // A new control point of this template.
    IObject* createObject() const override;
    // The spawn group the control point owns, -1 for none.
    void setSpawnGroupId(int id) { mSpawnGroupId = id; }
    int getSpawnGroupId() const { return mSpawnGroupId; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setUnableToChangeTeam(bool on) { mUnableToChangeTeam = on; }
    bool getUnableToChangeTeam() const { return mUnableToChangeTeam; }
    void setTimeToGetControl(float seconds) { mTimeToGetControl = seconds; }
    float getTimeToGetControl() const { return mTimeToGetControl; }
    void setTimeToLoseControl(float seconds) { mTimeToLoseControl = seconds; }
    float getTimeToLoseControl() const { return mTimeToLoseControl; }
    void setAreaValueTeam1(uint32_t value) { mAreaValueTeam1 = value; }
    uint32_t getAreaValueTeam1() const { return mAreaValueTeam1; }
    void setAreaValueTeam2(uint32_t value) { mAreaValueTeam2 = value; }
    uint32_t getAreaValueTeam2() const { return mAreaValueTeam2; }

private:
    int mSpawnGroupId = -1;
    int mTeam = 0;
    bool mUnableToChangeTeam = false;
    float mTimeToGetControl = 5.0f;
    float mTimeToLoseControl = 5.0f;
    uint32_t mAreaValueTeam1 = 0;
    uint32_t mAreaValueTeam2 = 0;
};

}  // namespace vosk::zarn::world
