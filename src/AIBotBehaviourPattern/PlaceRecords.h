#pragma once
// What the change behaviours and their plans read of a place (a vehicle, a seat of one, a
// soldier) through the record its side holds: a null record, or one without an AI object, reads
// as nothing (no name, no plug-in, not occupied, its own vehicle).
#include <cstdint>
#include <string>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai::place {

inline Information* recordOf(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// The name of the place's object template (for messages).
inline std::string typeNameOf(const Information* record) {
    const AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    return object != nullptr ? object->getObjectTypeName() : std::string();
}

inline bool hasPlugIn(const Information* record, int type) {
    return record != nullptr && (record->getPlugInFlags() & (1u << unsigned(type))) != 0;
}

inline bool isPrimary(const Information* record) {
    const AIObject* object = record->getAIObject();
    return object == nullptr || object->isPrimary();
}

inline const AIObjectUnit* unitObjectOf(const Information* record) {
    const AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
}

// A player or a bot sits in it.
inline bool occupied(const Information* record) {
    const AIObjectUnit* unit = unitObjectOf(record);
    return unit != nullptr && unit->isOccupied();
}

// The handle, as the side knows it, of the vehicle the place belongs to (its own for a vehicle);
// none when the object has no primary.
inline uint32_t primaryHandleOf(const Information* record, int side) {
    AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    AIObject* primary = object != nullptr ? object->getPrimaryObject() : nullptr;
    return primary != nullptr ? primary->getInformation(side) : kNoInformation;
}

// The path-finding map the place moves on; -1 without a mobile plug-in.
inline int vehicleNumberOf(const Information* record) {
    const auto* mobile = record != nullptr ? static_cast<const IPIMobile*>(record->getPlugIn(IPTMobile)) : nullptr;
    return mobile != nullptr ? mobile->getVehicleNumber() : -1;
}

}  // namespace vosk::qv::ai::place
