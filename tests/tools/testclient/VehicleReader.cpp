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

void VehicleGhosts::created(uint16_t firstId, uint32_t templateId, int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        const auto id = static_cast<uint16_t>(firstId + i);
        GhostCopies<Vehicle>::Copy* copy = mVehicles->find(id);
        if (copy == nullptr || copy->record.changes.empty()) continue;
        copy->record.note(seconds, Vehicle::kOut);
        mEnded.emplace_back(id, std::move(copy->record));
    }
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

std::string VehicleGhosts::Vehicle::text(uint16_t id) const {
    std::string out = " " + std::to_string(id) + " max" + std::to_string(maxHitPoints);
    for (size_t i = 0; i < changes.size(); ++i) {
        char item[48];
        if (changes[i].hitPoints == kOut)
            std::snprintf(item, sizeof item, "%s%.2f:out", i == 0 ? " " : ",", changes[i].seconds);
        else
            std::snprintf(item, sizeof item, "%s%.2f:%ld", i == 0 ? " " : ",", changes[i].seconds,
                          changes[i].hitPoints);
        out += item;
    }
    if (leftOut > 0) out += ",+" + std::to_string(leftOut);
    return out;
}

std::string VehicleGhosts::reportField() const {
    std::string field = " | vehicles";
    for (const auto& [id, vehicle] : mEnded) field += vehicle.text(id);
    for (const auto& [id, copy] : mVehicles->copies())
        if (!copy.record.changes.empty()) field += copy.record.text(id);
    return field;
}

}  // namespace korrin_test
