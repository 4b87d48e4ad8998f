/*
 * Decodes the ghost records of kits with the kit networkable's own field reader and keeps the
 * latest values per network id. An id has to pass through created before read takes any notice of
 * it.
 */
#include "KitReader.h"

#include <cstdio>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "engine/world-networkable/ItemNetworkable.h"

namespace korrin_test {

using vosk::zarn::world::KitNetworkable;

void KitReader::created(uint16_t firstId, uint32_t templateId, int count) {
    const bool kit = mTemplates.count(templateId) != 0;
    for (int i = 0; i < count; ++i) {
        // The cast keeps ids within 16 bits, so 65535 is followed by 0.
        const auto id = static_cast<uint16_t>(firstId + i);
        if (kit)
            mKits[id] = Kit{};
        else
            mKits.erase(id);  // a network id used again for another object
    }
}

void KitReader::read(uint16_t id, const unsigned char* state, uint32_t length) {
    const auto found = mKits.find(id);
    if (found == mKits.end()) return;
    Kit& kit = found->second;
    const std::vector<unsigned char> bytes(state, state + (length + 7) / 8);
    vosk::zarn::io::BitStream stream(static_cast<uint32_t>(bytes.size()));
    if (!stream.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    KitNetworkable::UPDATE record;
    // The record starts from the kit's known values, so fields missing from the mask are written
    // back unchanged below.
    record.position = vosk::zarn::Vec3(kit.position[0], kit.position[1], kit.position[2]);
    record.enabled = kit.enabled;
    record.ownerId = kit.owner;
    unsigned mask = vosk::zarn::world::readStateMask(stream, KitNetworkable::kMaskBits);
    // Only the component's field layout is used: it is bound to no object.
    static const KitNetworkable fields;
    fields.readFields(stream, record, mask);
    // The stream holds whole bytes, so it raises no error for a read into the padding: with a
    // length of 13 it has 16 bits, and reading 15 is caught only by the position. The kit is
    // untouched until this test passes.
    if (stream.hasError() || stream.getReadPos() > length) return;
    kit.position[0] = record.position.x;
    kit.position[1] = record.position.y;
    kit.position[2] = record.position.z;
    kit.enabled = record.enabled;
    kit.owner = record.ownerId;
    ++kit.records;
}

std::string KitReader::reportField() const {
    std::string field = " | kits";
    for (const auto& [id, kit] : mKits) {
        char text[96];
        std::snprintf(text, sizeof text, " %u@%.3f/%.3f/%.3f:e%d:o%d:r%d", unsigned(id), double(kit.position[0]),
                      double(kit.position[1]), double(kit.position[2]), kit.enabled ? 1 : 0, kit.owner, kit.records);
        field += text;
    }
    return field;
}

}  // namespace korrin_test
