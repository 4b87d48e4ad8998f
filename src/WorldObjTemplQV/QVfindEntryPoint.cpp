/*
 * Finds the free vehicle position nearest to a point, and checks a single entry point against the
 * same kind of limits. Both public functions go from the entry object to its control object and
 * then through usableVehicle, which drops destroyed vehicles and those out of reach. That reach is
 * measured to the vehicle itself; the distance to the entry point counts only in the optional test
 * against the entry point's own radius. Nothing is kept between calls.
 */
#include "WorldObjTemplQV/QVfindEntryPoint.h"

#include <cmath>
#include <limits>
#include <vector>

#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"

namespace vosk::zarn::world {

namespace {

float distanceBetween(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An object that is no SimpleObject counts as intact; otherwise either its own destroyed state or
// that of its armor is enough.
bool isDestroyed(IObject* vehicle) {
    const auto* simple = dynamic_cast<SimpleObject*>(vehicle);
    if (simple == nullptr) return false;
    if (simple->getDestroyedState()) return true;
    const IArmor* armor = simple->findArmor();
    return armor != nullptr && armor->isDestroyed();
}

// The vehicle behind the control object when it is not destroyed and its distance from the position,
// cut to whole centimetres, is within the radius; else null.
IObject* usableVehicle(IPlayerControlObject* control, const Pos3& position, float radius, float* distanceOut) {
    auto* vehicle = static_cast<IObject*>(control->queryInterface(IID_IObject));
    if (vehicle == nullptr || isDestroyed(vehicle)) return nullptr;
    // Cutting down favours the player at the edge: a vehicle 5.009 away counts as 5.00 and passes
    // a radius of 5.
    const float distance = std::floor(distanceBetween(position, vehicle->getAbsolutePosition()) * 100.0f) / 100.0f;
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!(distance <= radius)) return nullptr;
    if (distanceOut != nullptr) *distanceOut = distance;
    return vehicle;
}

// Outside the entry point's own radius (an object of another class has none).
bool beyondEntryRadius(IObject* entry, const Pos3& position) {
    IObjectTemplate* entryTemplate = entry->getTemplate();
    const auto* kind = entryTemplate != nullptr ? static_cast<const EntryPointTemplate*>(
                                                      entryTemplate->queryImplementation(CID_EntryPointTemplate))
                                                : nullptr;
    // This distance is not cut, so 5.009 is beyond an entry radius of 5.
    return kind == nullptr || distanceBetween(position, entry->getAbsolutePosition()) > kind->getEntryRadius();
}

}  // namespace

IObject* validateQVEntryPoint(IObject* entry, const Pos3& position, float radius, bool useEntryRadius) {
    IPlayerControlObject* control = entry != nullptr ? findPlayerControlObject(entry) : nullptr;
    if (control == nullptr || control->isOccupied() || usableVehicle(control, position, radius, nullptr) == nullptr)
        return nullptr;
    // The class is tested first because beyondEntryRadius answers true for other classes, which
    // would refuse each of them here.
    if (useEntryRadius && entry->getTemplate() != nullptr &&
        entry->getTemplate()->getClassID() == CID_EntryPointTemplate && beyondEntryRadius(entry, position))
        return nullptr;
    return entry;
}

IPlayerControlObject* QVfindEntryPoint(const Pos3& position, float radius, int team, bool useEntryRadius,
                                       IPlayerControlObject** occupied, bool) {
    // Cleared before the early return, so the caller never reads a stale position.
    if (occupied != nullptr) *occupied = nullptr;
    if (objectManager == nullptr) return nullptr;
    std::vector<IObject*> near;
    objectManager->getObjectsFromGrid(position, radius, near, nullptr);
    IPlayerControlObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (IObject* entry : near) {
        const IObjectTemplate* entryTemplate = entry->getTemplate();
        if (entryTemplate == nullptr || entryTemplate->getClassID() != CID_EntryPointTemplate) continue;
        IPlayerControlObject* control = findPlayerControlObject(entry);
        if (control == nullptr) continue;
        // Team 0 positions are open to every team.
        if (control->getTeam() != team && control->getTeam() != 0) continue;
        float distance = 0.0f;
        if (usableVehicle(control, position, radius, &distance) == nullptr) continue;
        if (useEntryRadius && beyondEntryRadius(entry, position)) continue;
        // Tested last, so a reported occupied position has already passed the team, vehicle and
        // radius tests.
        if (control->isOccupied()) {
            if (occupied != nullptr && *occupied == nullptr) *occupied = control;
            continue;
        }
        // Strictly nearer: vehicles at 3.204 and 3.201 both count as 3.20, and the first one met
        // stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = control;
        }
    }
    return best;
}

}  // namespace vosk::zarn::world
