#pragma once
// Control-point templates: so far the spawn group that a control point of the template owns, the
// team its points start with and whether their team may change.
#include <cstdint>

#include "Engine/WorldObjTemplBase/BundleTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ControlPointTemplate = 38053;

class ControlPointTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_ControlPointTemplate; }
    void* queryImplementation(uint32_t classId) override {
        return classId == CID_ControlPointTemplate ? this : BundleTemplate::queryImplementation(classId);
    }
    // A new control point of this template.
    IObject* createObject() const override;
    // The spawn group the control point owns, -1 for none.
    void setSpawnGroupId(int id) { mSpawnGroupId = id; }
    int getSpawnGroupId() const { return mSpawnGroupId; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setUnableToChangeTeam(bool on) { mUnableToChangeTeam = on; }
    bool getUnableToChangeTeam() const { return mUnableToChangeTeam; }

private:
    int mSpawnGroupId = -1;
    int mTeam = 0;
    bool mUnableToChangeTeam = false;
};

}  // namespace vosk::zarn::world
