#include "ShotReader.h"

#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "engine/world-networkable/ProjectileNetworkable.h"

namespace korrin_test {

using vosk::zarn::world::ProjectileNetworkable;

void ShotReader::created(uint16_t firstId, uint32_t templateId, int count) {
    const bool projectile = mTemplates.count(templateId) != 0;
    if (projectile) mShots.emplace(templateId, 0);
    for (int i = 0; i < count; ++i) {
        const auto id = static_cast<uint16_t>(firstId + i);
        if (projectile)
            mProjectiles[id] = Projectile{templateId};
        else
            mProjectiles.erase(id);  // a network id used again for another object
    }
}

void ShotReader::read(uint16_t id, const unsigned char* state, uint32_t length) {
    const auto found = mProjectiles.find(id);
    if (found == mProjectiles.end()) return;
    Projectile& p = found->second;
    const std::vector<unsigned char> bytes(state, state + (length + 7) / 8);
    vosk::zarn::io::BitStream stream(static_cast<uint32_t>(bytes.size()));
    if (!stream.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    // The fields a record leaves out keep what the last one said, as on a real client.
    ProjectileNetworkable::UPDATE record;
    record.activationCount = p.counter;
    record.inactive = p.inactive;
    const unsigned mask = vosk::zarn::world::readStateMask(stream, ProjectileNetworkable::kMaskBits);
    // Only the component's field layout is used: it is bound to no object.
    static const ProjectileNetworkable fields;
    fields.readFields(stream, record, mask);
    if (stream.hasError() || stream.getReadPos() > length) return;
    mShots[p.templateId] += (record.activationCount - p.counter) & 0xF;
    p.counter = record.activationCount;
    p.inactive = record.inactive;
}

int ShotReader::shots(uint32_t templateId) const {
    const auto found = mShots.find(templateId);
    return found != mShots.end() ? found->second : 0;
}

std::string ShotReader::reportField() const {
    std::string field = " | shots";
    for (const auto& [templateId, n] : mShots) field += " " + std::to_string(templateId) + ":" + std::to_string(n);
    return field;
}

}  // namespace korrin_test
