// Blocks of 255 small game events written and read back through the game-event manager, beside
// the same bits written and read with plain writeBits/readBits in the same run (the baseline);
// prints the ratio of their times.
#include <benchmark/benchmark.h>

#include <ostream>

#include "../BaselineRatioReporter.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "REZudizUruruz/GameEventManager.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

namespace {

// Times the same 255 events per iteration along two paths: through a sending and a receiving
// manager, and as bare bit writes and reads. Both paths reuse one pair of streams for the whole
// run and add up the values they read. main registers the event's maker before either benchmark
// runs.
constexpr auto kSmallType = static_cast<GameEventType>(14);
constexpr int kEvents = 255;
constexpr uint32_t kValueBits = 16;

// A type and a 16-bit value.
class SmallEvent : public StreamableEvent {
public:
    uint32_t value = 0;
    GameEventType getType() const override { return kSmallType; }
    bool serialize(BitStream* s) override {
        // The type goes first but deSerialize reads only the value, so the type must already be
        // consumed when deSerialize is called. Moving or widening a field here needs the same
        // change there and in the baseline.
        s->writeUInt(kSmallType, kGameEventTypeBits);
        s->writeUInt(value, kValueBits);
        return endStreaming(s);
    }
    bool deSerialize(BitStream* s) override {
        value = s->readUInt(kValueBits);
        return endStreaming(s);
    }
};

void BM_ManagerBlocks(benchmark::State& state) {
    GameEventManager* sender = new GameEventManager();
    GameEventManager* receiver = new GameEventManager();
    GameEventMaker* maker = &GameEventMakerMaker<SmallEvent>::m_registerThis;
    BitStream out(1400), in(1400);
    uint64_t events = 0, checksum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            auto* e = static_cast<SmallEvent*>(maker->createEvent());
            e->value = static_cast<uint32_t>(i);
            sender->addEventToSendQueue(e);
        }
        out.reset();
        PacketStatus status;
        sender->transmit(out, status, 0);
        bool delivered = true;
        // Reports the packet as delivered within the same iteration, so each block's status is
        // settled before the next block is queued.
        sender->handlePacketStatus(status, delivered);
        in.loadReceived(out.getData(), out.getByteSize());
        receiver->processReceivedPacket(in);
        // Drains the receiver until it returns null, so no events pile up between iterations. The
        // caller deletes each one, and the cast holds because only SmallEvent objects are sent.
        while (GameEvent* e = receiver->getNextRcvdEvent()) {
            checksum += static_cast<SmallEvent*>(e)->value;
            delete e;
        }
        events += kEvents;
    }
    // Keeps the sum in use so the compiler can't discard the reads; each full block adds 0 + 1 +
    // ... + 254 = 32,385.
    benchmark::DoNotOptimize(checksum);
    state.counters["events/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
    sender->release();
    receiver->release();
}

void BM_PlainBitsBaseline(benchmark::State& state) {
    BitStream out(1400), in(1400);
    uint64_t events = 0, checksum = 0;
    for (auto _ : state) {
        out.reset();
        uint32_t header = kEvents;
        // One 14-bit count per block, then a type and a value per event, in the order SmallEvent
        // writes them.
        out.writeBits(&header, 14);
        for (int i = 0; i < kEvents; ++i) {
            uint32_t type = kSmallType, value = static_cast<uint32_t>(i);
            out.writeBits(&type, kGameEventTypeBits);
            out.writeBits(&value, kValueBits);
        }
        in.loadReceived(out.getData(), out.getByteSize());
        in.readBits(&header, 14);
        for (int i = 0; i < kEvents; ++i) {
            uint32_t type = 0, value = 0;
            in.readBits(&type, kGameEventTypeBits);
            in.readBits(&value, kValueBits);
            checksum += value;
        }
        events += kEvents;
    }
    benchmark::DoNotOptimize(checksum);
    // kIsRate divides the total by elapsed time, which is wall time here because of UseRealTime:
    // 1,000 iterations in one second would show 255,000.
    state.counters["events/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlainBitsBaseline)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ManagerBlocks)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;  // the managers' log lines go nowhere
    GameEvent::initEvents();
    // Ties the type to the same maker the benchmark creates its events with.
    GameEvent::registerEventMaker(kSmallType, &GameEventMakerMaker<SmallEvent>::m_registerThis);
    return runBenchmarksWithRatios(argc, argv);
}
