// Feeds arbitrary bytes to a client's ghost-stream reader as a sequence of received sections: each
// is a length byte and that many bytes. The client's network manager holds a few stand-in
// networkables (one and three state groups) under ids 520 to 522; a failed section ends the
// connection, as it would the client's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "engine/world-networkable/NetworkableBase.h"
#include "FuzzPackets.h"

using namespace vosk::qv;
using vosk::zarn::io::BaseLineData;
using vosk::zarn::io::BitStream;

namespace {

// A state group of a presence bit and, when it is set, a 16-bit value.
class StandIn final : public vosk::zarn::world::NetworkableBase {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::IID_IBase || iid == vosk::zarn::io::IID_INetworkable) return const_cast<StandIn*>(this);
        return nullptr;
    }
    bool init(void*) override { return true; }
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned int mask, int) override {
        s.writeBool(mask & 1u);
        if (mask & 1u) s.writeUInt(value, 16);
        return !s.hasError();
    }
    void setNetUpdate(BitStream& s, float, bool, BaseLineData*) override {
        if (s.readBool()) value = s.readUInt(16);
        if (s.hasError()) s.clearError();  // as the components do: the size check refuses the record
    }
    bool getBaseLine(BaseLineData& b) override {
        b.fill = static_cast<uint16_t>(b.fill + 1);
        return true;
    }
    uint32_t value = 0;
};

struct ClientWorld {
    ClientWorld() {
        GhostManager::initMemoryPools();
        const int groups[] = {1, 1, 3};
        for (int i = 0; i < 3; ++i) {
            auto* d = new vosk::zarn::io::NetworkableDescriptor();
            for (int g = 0; g < groups[i]; ++g) {
                parts.push_back(std::make_unique<StandIn>());
                d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts.back().get()}});
            }
            manager.addDescriptor(d, static_cast<uint16_t>(520 + i));
        }
    }
    std::vector<std::unique_ptr<StandIn>> parts;
    vosk::zarn::io::NetworkManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    static ClientWorld* world = new ClientWorld();
    for (auto& p : world->parts) p->setGhosted(false);
    auto* reader = new GhostManager(GhostManager::ClientSide);
    reader->setNetworkManager(&world->manager);
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const uint32_t start = in.getReadPos();
        const bool ok = reader->processReceivedPacket(in);
        if (in.hasError()) __builtin_trap();  // the reader clears what it reports
        if (ok && static_cast<uint32_t>(reader->getBitsRead()) != in.getReadPos() - start) __builtin_trap();
        if (!ok && reader->getError() != SMErrBadSection) __builtin_trap();
        return ok;
    });
    reader->release();
    return 0;
}
