// One frame of the ghost stream for 100, 1,000 and 5,000 objects in scope: the changes gathered,
// `update` and `transmit` of a 1400-byte packet and its delivery, beside a baseline in the same run
// that pushes the same keys through a std::priority_queue and writes the same records' bits with
// writeBits; prints the ratio of their times. A connection holds at most 1,023 ghosts, so of
// 5,000 objects in scope 1,023 are ghosted (the rest are refused, as they would be).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <queue>
#include <utility>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "engine/world-networkable/NetworkableBase.h"

using namespace vosk::qv;
using vosk::zarn::io::BaseLineData;
using vosk::zarn::io::BitStream;
using vosk::zarn::io::NetworkableDescriptor;
using vosk::zarn::io::NetworkableStateMask;

namespace {

constexpr uint32_t kValueBits = 16;
constexpr int kRecordsPerPacket = 40;

// A presence bit and a 16-bit value.
class StandIn final : public vosk::zarn::world::NetworkableBase {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::io::IID_INetworkable ? const_cast<StandIn*>(this) : nullptr;
    }
    bool init(void*) override { return true; }
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned int mask, int) override {
        s.writeBool(mask & 1u);
        if (mask & 1u) s.writeUInt(value, kValueBits);
        return !s.hasError();
    }
    void setNetUpdate(BitStream&, float, bool, BaseLineData*) override {}
    uint32_t value = 0;
};

struct Scope {
    explicit Scope(int objects) {
        for (int i = 0; i < objects; ++i) {
            parts.push_back(std::make_unique<StandIn>());
            parts.back()->value = static_cast<uint32_t>(i);
            auto* d = new NetworkableDescriptor();
            d->mProperties.push_back(vosk::zarn::io::UniqueNetProperty{{parts.back().get()}});
            manager.addDescriptor(d, static_cast<uint16_t>(1000 + i));
            descriptors.push_back(d);
            NetworkableStateMask m;
            m.masks[0] = 1;
            m.count = 1;
            changes.emplace_back(d, m);
            // Priorities spread so that the heap has work to do.
            priorities.push_back(0.1f + static_cast<float>((i * 7919) % 1000) / 100.0f);
        }
    }
    std::vector<std::unique_ptr<StandIn>> parts;
    vosk::zarn::io::NetworkManager manager;
    std::vector<NetworkableDescriptor*> descriptors;
    GhostManager::StateMaskList changes;
    std::vector<float> priorities;
};

void BM_GhostFrame(benchmark::State& state) {
    Scope scope(static_cast<int>(state.range(0)));
    GhostManager ghosts(GhostManager::ServerSide);
    ghosts.setNetworkManager(&scope.manager);
    for (size_t i = 0; i < scope.descriptors.size(); ++i) ghosts.ghostObject(scope.descriptors[i], 1.0f, false);
    for (size_t i = 0; i < scope.descriptors.size(); ++i)
        ghosts.ghostObject(scope.descriptors[i], scope.priorities[i], false);
    BitStream out(1400);
    uint32_t tick = 0;
    uint64_t bits = 0;
    for (auto _ : state) {
        ghosts.updateStateMasks(scope.changes);
        ghosts.update(++tick);
        out.reset();
        out.setByteLimit(1400);
        PacketStatus status;
        ghosts.transmit(out, status, 0);
        bool delivered = true;
        ghosts.handlePacketStatus(status, delivered);
        bits += out.getBitSize();
    }
    benchmark::DoNotOptimize(bits);
    state.counters["ghosts"] = double(ghosts.getGhostCount());
}

void BM_PriorityQueueBaseline(benchmark::State& state) {
    Scope scope(static_cast<int>(state.range(0)));
    const size_t ghosts = std::min<size_t>(scope.descriptors.size(), GhostManager::kMaxGhostIds);
    std::vector<float> keys(ghosts, 0.0f);
    BitStream out(1400);
    uint64_t bits = 0;
    for (auto _ : state) {
        std::priority_queue<std::pair<float, uint32_t>> queue;
        for (size_t i = 0; i < ghosts; ++i) {
            keys[i] += scope.priorities[i];
            queue.emplace(keys[i], static_cast<uint32_t>(i));
        }
        out.reset();
        uint32_t header[2] = {0, 0};
        out.writeBits(header, 41);
        for (int n = 0; n < kRecordsPerPacket && !queue.empty(); ++n) {
            const uint32_t i = queue.top().second;
            queue.pop();
            keys[i] = 0.0f;
            uint32_t action = GAUpdate, id = 1000 + i, flag = 0, length = 1 + kValueBits, present = 1,
                     value = scope.parts[i]->value;
            out.writeBits(&action, 2);
            out.writeBits(&id, 16);
            out.writeBits(&flag, 1);
            out.writeBits(&length, 11);
            out.writeBits(&present, 1);
            out.writeBits(&value, kValueBits);
        }
        bits += out.getBitSize();
    }
    benchmark::DoNotOptimize(bits);
}

BENCHMARK(BM_PriorityQueueBaseline)->Arg(100)->UseRealTime();
BENCHMARK(BM_GhostFrame)->Arg(100)->UseRealTime();
BENCHMARK(BM_PriorityQueueBaseline)->Arg(1000)->UseRealTime();
BENCHMARK(BM_GhostFrame)->Arg(1000)->UseRealTime();
BENCHMARK(BM_PriorityQueueBaseline)->Arg(5000)->UseRealTime();
BENCHMARK(BM_GhostFrame)->Arg(5000)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;  // "Out of ghost ids" and the like go nowhere
    GhostManager::initMemoryPools();
    return runBenchmarksWithRatios(argc, argv);
}
