#include "VehicleReader.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "GhostCopies.h"
#include "QVMaterialSystem/IArmor.h"
#include "SoldierReader.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"

namespace korrin_test {

namespace zarn = vosk::zarn;
using zarn::world::IObject;
using zarn::world::SimpleObjectNetworkable;

namespace {

SimpleObjectNetworkable* rootComponentOf(IObject* vehicle) {
    return vehicle != nullptr ? dynamic_cast<SimpleObjectNetworkable*>(vehicle->getNetworkable()) : nullptr;
}

}  // namespace

void VehicleGhosts::Vehicle::note(double seconds, long hitPoints) {
    if (!changes.empty() && changes.back().hitPoints == hitPoints) return;
    if (changes.size() < kChanges)
        changes.push_back({seconds, hitPoints});
    else
        ++leftOut;
}

VehicleGhosts::VehicleGhosts(const SoldierWorld& world, std::map<uint32_t, std::string> vehicleTemplates)
    : mVehicles(std::make_unique<GhostCopies<Vehicle>>(
          std::move(vehicleTemplates), [&world](const std::string& name) { return world.makeVehicle(name); })) {}

VehicleGhosts::~VehicleGhosts() = default;

void VehicleGhosts::created(uint16_t firstId, uint32_t templateId, int count) {
    mVehicles->created(firstId, templateId, count);
}

// The record's first part is the root's state; the parts after it are passed over.
void VehicleGhosts::read(uint16_t id, const unsigned char* state, uint32_t length, const float* reference,
                         double seconds) {
    GhostCopies<Vehicle>::Copy* copy = mVehicles->find(id);
    SimpleObjectNetworkable* component = copy != nullptr ? rootComponentOf(copy->object) : nullptr;
    if (component == nullptr || !readUpdateRecord(*component, state, length, reference, 0.0f)) return;
    auto* armour = static_cast<zarn::world::IArmor*>(
        copy->object->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor));
    if (armour != nullptr) copy->record.maxHitPoints = std::lround(armour->getMaxHitPoints());
    copy->record.note(seconds, static_cast<long>(component->ring()[component->mNewestIndex].hitPoints));
}

void VehicleGhosts::removed(uint16_t id, double seconds) {
    GhostCopies<Vehicle>::Copy* copy = mVehicles->find(id);
    if (copy != nullptr && !copy->record.changes.empty()) copy->record.note(seconds, Vehicle::kOut);
}

std::string VehicleGhosts::reportField() const {
    std::string field = " | vehicles";
    for (const auto& [id, copy] : mVehicles->copies()) {
        const Vehicle& vehicle = copy.record;
        if (vehicle.changes.empty()) continue;
        field += " " + std::to_string(id) + " max" + std::to_string(vehicle.maxHitPoints);
        for (size_t i = 0; i < vehicle.changes.size(); ++i) {
            const Vehicle::Change& change = vehicle.changes[i];
            char text[48];
            if (change.hitPoints == Vehicle::kOut)
                std::snprintf(text, sizeof text, "%s%.2f:out", i == 0 ? " " : ",", change.seconds);
            else
                std::snprintf(text, sizeof text, "%s%.2f:%ld", i == 0 ? " " : ",", change.seconds, change.hitPoints);
            field += text;
        }
        if (vehicle.leftOut > 0) field += ",+" + std::to_string(vehicle.leftOut);
    }
    return field;
}

}  // namespace korrin_test
