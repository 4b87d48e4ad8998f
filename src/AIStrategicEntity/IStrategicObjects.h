#pragma once
// The face through which the knowledge and the strategies' conditions, which the strategic objects
// are built on, read those objects by id: the strategic object manager in use
// (AIStrategicObjectManager.h) is it.
#include <string>

#include "AIStrategicMap/StatusMap.h"

namespace vosk::qv::ai {

class IStrategicObjects {
public:
    virtual ~IStrategicObjects() = default;

    // What a side measures in a strategic object (the object's readers of the same names).
    enum class Measure { Temperature, Security, Control, FriendlyForce, HostileForce };
    // The side's measure of the object of the id; `none` for a negative or unknown id.
    virtual float getMeasure(int id, int side, Measure measure, float none) const = 0;
    // The side's status of the strategic area of the id into `status`; false, with `status` as it
    // was, for an id of no object or of an object that is no area.
    virtual bool getAreaStatus(int id, int side, StatusMap::Status& status) const = 0;
    // Makes the area of the name the active one, as the manager's setActive does, and gives the
    // active area's id afterwards; -1 while there is none.
    virtual int selectArea(const std::string& name) = 0;

    // The manager in use, null while there is none.
    inline static IStrategicObjects* instance = nullptr;
};

}  // namespace vosk::qv::ai
