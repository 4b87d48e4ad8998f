/*
 * Decides occupancy from one side's records: the handle leads to an object, a part is swapped for
 * its primary object, and the primary's unit is asked before those of the parts.
 */
#include "AIKnowledge/Knowledge/VehicleOccupied.h"

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

namespace {

// The side's record of the object, null for none.
Information* knownBy(AIObject* object, int side) {
    // Side 0 and below get no record here, so for them a part's handle gives false and the parts
    // of a primary never count.
    if (object == nullptr || informationManager == nullptr || side <= 0) return nullptr;
    return informationManager->getInformation(object->getInformation(side));
}

bool occupiedUnit(const Information* information) {
    const auto* unit = information != nullptr ? static_cast<const IPIUnit*>(information->getPlugIn(IPTUnit)) : nullptr;
    return unit != nullptr && unit->isOccupied();
}

}  // namespace

bool vehicleOccupied(uint32_t handle, int side) {
    Information* information = informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    if (object == nullptr) return false;
    if (!object->isPrimary()) {
        object = object->getPrimaryObject();
        information = knownBy(object, side);
        if (information == nullptr) return false;
    }
    // This tests the primary's record only, so units on the parts cannot make up for a missing
    // one.
    if (information->getPlugIn(IPTUnit) == nullptr) return false;
    if (occupiedUnit(information)) return true;
    int iterator = 0;
    for (AIObject* part = object->getFirstSecondaryObject(iterator); part != nullptr;
         part = object->getSecondaryObject(iterator))
        if (occupiedUnit(knownBy(part, side))) return true;
    return false;
}

}  // namespace vosk::qv::ai
