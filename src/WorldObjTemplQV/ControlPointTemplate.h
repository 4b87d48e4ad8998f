#pragma once
// Control-point templates: so far the spawn group that a control point of the template owns.
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ControlPointTemplate = 38053;

class ControlPointTemplate : public SimpleObjectTemplate {
public:
    uint32_t getClassID() const override { return CID_ControlPointTemplate; }
    void* queryImplementation(uint32_t classId) override {
        return classId == CID_ControlPointTemplate ? this : SimpleObjectTemplate::queryImplementation(classId);
    }
    // The spawn group the control point owns, -1 for none.
    void setSpawnGroupId(int id) { mSpawnGroupId = id; }
    int getSpawnGroupId() const { return mSpawnGroupId; }

private:
    int mSpawnGroupId = -1;
};

}  // namespace vosk::zarn::world
