#pragma once
// Stand-in networkables for the ghost stream's tests: each state group writes a presence bit and,
// when bit 0 of its mask is set, its value in `width` bits (plus `padding` zero bits); it records
// how it was written and read. A part with an owner object replicates that world object.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "support/TestPlayerRecord.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/GhostManager.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace korrintest {

class GhostPart : public vosk::zarn::world::NetworkableBase,
                  public vosk::zarn::io::INetworkableObject,
                  public vosk::zarn::RefCounted {
public:
    using BitStream = vosk::zarn::io::BitStream;
    using BaseLineData = vosk::zarn::io::BaseLineData;

    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<GhostPart*>(this);
        if (iid == vosk::zarn::IID_IBase || iid == vosk::zarn::io::IID_INetworkable)
            return static_cast<vosk::zarn::io::INetworkable*>(self);
        if (iid == vosk::zarn::io::IID_INetworkableObject && owner != nullptr)
            return static_cast<vosk::zarn::io::INetworkableObject*>(self);
        return nullptr;
    }
    vosk::zarn::world::IObject* getObject() const override { return owner; }
    void predict(float) override {}
    bool init(void*) override { return true; }
    bool getNetUpdate(BitStream& s, BaseLineData* baseline, unsigned int mask, int precision) override {
        ++writes;
        lastMask = mask;
        lastPrecision = precision;
        lastWriteAgainstBaseLine = baseline != nullptr;
        s.writeBool(mask & 1u);
        if (mask & 1u) {
            s.writeUInt(value, width);
            s.skipBits(padding);
        }
        if (s.hasError()) {
            s.clearError();
            return false;
        }
        return true;
    }
    void setNetUpdate(BitStream& s, float time, bool first, BaseLineData* baseline) override {
        ++reads;
        lastTime = time;
        lastFirst = first;
        lastReadAgainstBaseLine = baseline != nullptr;
        if (s.readBool()) {
            value = s.readUInt(width);
            s.skipBits(padding);
        }
    }
    bool getBaseLine(BaseLineData& b) override {
        ++baseLines;
        b.fill += 1;
        return true;
    }
    unsigned getMinimumBitSize() const override { return 1; }

    vosk::zarn::world::IObject* owner = nullptr;
    uint32_t value = 0;
    uint32_t width = 16;
    uint32_t padding = 0;
    int writes = 0, reads = 0, baseLines = 0;
    unsigned lastMask = 0;
    int lastPrecision = -1;
    bool lastWriteAgainstBaseLine = false, lastReadAgainstBaseLine = false;
    float lastTime = -1.0f;
    bool lastFirst = false;
};

class GhostObjectStandIn : public standin::ObjectStandIn, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IObject) return const_cast<IObject*>(static_cast<const IObject*>(this));
        return nullptr;
    }
    void setNetworkable(vosk::zarn::io::INetworkable* n) { mNetworkableComp = n; }
};

// A player whose vehicle the test chooses, with the action buffer the server processed from.
class ControlPlayer : public korrin_test::PlayerRecord {
public:
    ControlPlayer() : PlayerRecord(1) {}
    void drive(vosk::zarn::world::IObject* vehicle) { m_vehicle = vehicle; }
    vosk::qv::ActionBuffer& buffer = *getActionBuffer();
};

// One replicated thing on both sides: a descriptor of `groups` state groups of stand-in parts in
// each side's network manager under the same id, and, with an object, a world object per side.
struct GhostPair {
    std::vector<std::unique_ptr<GhostPart>> server, client;
    std::unique_ptr<GhostObjectStandIn> serverObject, clientObject;
    vosk::zarn::io::NetworkableDescriptor* serverDescriptor = nullptr;
};

inline vosk::zarn::io::NetworkableDescriptor* registerParts(vosk::zarn::io::NetworkManager& manager, uint16_t id,
                                                            std::vector<std::unique_ptr<GhostPart>>& parts, int groups,
                                                            vosk::zarn::world::IObject* owner) {
    auto* d = new vosk::zarn::io::NetworkableDescriptor();
    for (int g = 0; g < groups; ++g) {
        parts.push_back(std::make_unique<GhostPart>());
        parts.back()->owner = owner;
        d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts.back().get()}});
    }
    manager.addDescriptor(d, id);
    return d;
}

// A server-side and a client-side ghost manager, each over its own network manager.
struct GhostSides {
    GhostSides() {
        vosk::qv::GhostManager::initMemoryPools();
        server.setNetworkManager(&serverNet);
        client.setNetworkManager(&clientNet);
        server.setConnectionId(3);
        client.setConnectionId(3);
    }
    GhostPair& add(uint16_t id, int groups = 1, bool withObject = false) {
        pairs.push_back(std::make_unique<GhostPair>());
        GhostPair& p = *pairs.back();
        if (withObject) {
            p.serverObject = std::make_unique<GhostObjectStandIn>();
            p.clientObject = std::make_unique<GhostObjectStandIn>();
        }
        p.serverDescriptor = registerParts(serverNet, id, p.server, groups, p.serverObject.get());
        registerParts(clientNet, id, p.client, groups, p.clientObject.get());
        return p;
    }

    std::vector<std::unique_ptr<GhostPair>> pairs;  // outlive the managers' descriptors
    vosk::zarn::io::NetworkManager serverNet, clientNet;
    vosk::qv::GhostManager server{vosk::qv::GhostManager::ServerSide};
    vosk::qv::GhostManager client{vosk::qv::GhostManager::ClientSide};
};

// The server's manager sending to the client's, a packet at a time.
struct GhostStream : ::testing::Test, GhostSides {
    // One packet of the server's manager into `out` with the byte limit; the section's bits.
    uint32_t transmit(uint32_t limitBytes = 1400) {
        out.reset();
        out.setByteLimit(limitBytes);
        vosk::qv::PacketStatus status;
        server.transmit(out, status, 0);
        ghostCount = static_cast<int>(status.ghostCount);
        return out.getBitSize();
    }
    // The last packet into the client's manager.
    bool deliver() { return readSection(out); }
    bool readSection(const vosk::zarn::io::BitStream& section) {
        vosk::zarn::io::BitStream in(1400);
        in.loadReceived(section.getData(), section.getByteSize());
        in.setByteSize(section.getByteSize());
        return client.processReceivedPacket(in);
    }
    void outcome(bool delivered) {
        vosk::qv::PacketStatus status;
        server.handlePacketStatus(status, delivered);
    }
    // Every ghost in scope with its changes, one update, one packet.
    uint32_t frame(uint32_t tick = 1) {
        server.update(tick);
        return transmit();
    }
    vosk::qv::GhostManager::StateMaskList changed(const GhostPair& p, uint32_t mask) {
        vosk::zarn::io::NetworkableStateMask m;
        m.masks[0] = mask;
        m.count = 1;
        return {{p.serverDescriptor, m}};
    }
    // The fields of the section in `out` from its start: header, then `widths` in order.
    std::vector<uint32_t> fields(const std::vector<uint32_t>& widths) {
        vosk::zarn::io::BitStream in(1400);
        in.loadReceived(out.getData(), out.getByteSize());
        std::vector<uint32_t> v;
        v.reserve(widths.size());
        for (uint32_t w : widths) v.push_back(in.readUInt(w));
        return v;
    }

    vosk::zarn::io::BitStream out{1400};
    int ghostCount = -1;
};

}  // namespace korrintest
