/*
 * Decodes control point records by hand, field by field in mask order, and notes a state with its
 * arrival time when it differs from the last one noted. Only ids registered through setPoints are
 * read.
 */
#include "PointReader.h"

#include <cstdio>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "engine/world-networkable/ControlPointNetworkable.h"

namespace korrin_test {

using vosk::zarn::world::ControlPointNetworkable;

void PointReader::read(uint16_t id, const unsigned char* state, uint32_t length, double at) {
    const auto it = mPoints.find(id);
    if (it == mPoints.end()) return;
    const std::vector<unsigned char> bytes(state, state + (length + 7) / 8);
    vosk::zarn::io::BitStream stream(static_cast<uint32_t>(bytes.size()));
    if (!stream.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    // Works on a copy, so a record that runs out of bits leaves the stored point as it was, and
    // fields not in the mask keep their values.
    Point point = it->second;
    const uint32_t mask = stream.readUInt(ControlPointNetworkable::kMaskBits);
    if (mask & ControlPointNetworkable::SMTeam) {
        // Sign first, then magnitude: a set sign bit and a magnitude of 2 give team -2.
        const bool negative = stream.readUInt(1) != 0;
        const int magnitude = static_cast<int>(stream.readUInt(ControlPointNetworkable::kTeamMagnitudeBits));
        point.team = negative ? -magnitude : magnitude;
    }
    if (mask & ControlPointNetworkable::SMEnabled) point.enabled = stream.readBool();
    if (stream.hasError()) return;
    it->second = point;
    const std::string noted =
        std::to_string(id) + ":t" + std::to_string(point.team) + "/e" + (point.enabled ? "1" : "0");
    // The time is left out of the comparison, since otherwise a repeated state would look new.
    if (noted == mLast) return;
    mLast = noted;
    char when[32];
    std::snprintf(when, sizeof when, "@%.2f", at);
    mStates.push_back(noted + when);
}

std::string PointReader::reportField() const {
    std::string field = " | points";
    for (const std::string& state : mStates) field += " " + state;
    return field;
}

}  // namespace korrin_test
