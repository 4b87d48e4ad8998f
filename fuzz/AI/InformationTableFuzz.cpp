// Arbitrary sequences of registrations, releases, re-pointings and look-ups on one information
// table, checked after every step against a plain model: the live handles with their records, and
// the free slots in the order they are issued again (first in, first out) with each slot's
// generation. A handle that the model does not hold live (a released one, a free slot's, any value)
// resolves to nothing, its release changes nothing, a re-pointing of it is reported and changes
// nothing, and a full table answers 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

using namespace vosk;

namespace {

int sReports = 0;

void countReport(zarn::DebugType, const std::string&, const std::string&, int, const std::string&, const std::string&,
                 const std::string&) {
    ++sReports;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// The bytes of the input, read one field at a time; zeros once they run out.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint32_t byte() { return at < size ? data[at++] : 0; }
    uint32_t word() { return byte() | byte() << 8 | byte() << 16 | byte() << 24; }
};

// The table as it must be: per slot whether it is issued, its generation and its record; the live
// handles in a list to pick from; the free slots in issuing order.
struct Model {
    Model() {
        for (uint32_t slot = 1; slot <= qv::ai::InformationManager::kSlots; ++slot) free.push_back(uint16_t(slot));
    }
    uint32_t next() const { return free.empty() ? 0 : free.front() | uint32_t(generation[free.front()]) << 16; }
    bool isLive(uint32_t handle) const {
        const uint32_t slot = handle & 0xFFFFu;
        return slot != 0 && issued[slot] && generation[slot] == handle >> 16;
    }
    qv::ai::Information* resolved(uint32_t handle) const { return isLive(handle) ? record[handle & 0xFFFFu] : nullptr; }
    void issue(uint32_t handle, qv::ai::Information* to) {
        const uint32_t slot = handle & 0xFFFFu;
        issued[slot] = 1;
        record[slot] = to;
        at[slot] = uint32_t(live.size());
        live.push_back(handle);
        free.pop_front();
    }
    void release(uint32_t handle) {
        const uint32_t slot = handle & 0xFFFFu;
        issued[slot] = 0;
        record[slot] = nullptr;
        ++generation[slot];
        free.push_back(uint16_t(slot));
        const uint32_t last = live.back();
        live[at[slot]] = last;
        at[last & 0xFFFFu] = at[slot];
        live.pop_back();
        if (stale.size() < 256) stale.push_back(handle);
    }
    std::vector<uint8_t> issued = std::vector<uint8_t>(65536, 0);
    std::vector<uint16_t> generation = std::vector<uint16_t>(65536, 0);
    std::vector<qv::ai::Information*> record = std::vector<qv::ai::Information*>(65536, nullptr);
    std::vector<uint32_t> at = std::vector<uint32_t>(65536, 0);  // a live slot's place in `live`
    std::vector<uint32_t> live;                                  // the live handles
    std::vector<uint32_t> stale;                                 // handles released
    std::deque<uint16_t> free;                                   // slot numbers in issuing order
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        zarn::setDebugCallback(zarn::DTAssert, &countReport);
        return true;
    }();
    (void)setUp;
    if (size > 4096) return 0;
    // A few distinct records stand for every record; the table only keeps their addresses.
    static qv::ai::InformationDummy records[4] = {{zarn::Pos3(0, 0, 0), 0, 0},
                                                  {zarn::Pos3(1, 0, 0), 1, 0},
                                                  {zarn::Pos3(2, 0, 0), 2, 0},
                                                  {zarn::Pos3(3, 0, 0), 0, 1}};
    auto table = std::make_unique<qv::ai::InformationManager>();
    Model model;
    Reader in{data, size};
    while (in.more()) {
        const uint32_t op = in.byte();
        // A handle: a live one, a released one, or any value.
        auto pick = [&]() -> uint32_t {
            const uint32_t how = in.byte() % 3;
            if (how == 0 && !model.live.empty()) return model.live[in.word() % model.live.size()];
            if (how == 1 && !model.stale.empty()) return model.stale[in.byte() % model.stale.size()];
            return in.word();
        };
        switch (op % 5) {
            case 0: {  // register, often many at once so that the table fills
                const uint32_t count = (op & 0x80) != 0 ? 65535u : 1u + (op >> 3) % 8;
                for (uint32_t i = 0; i < count; ++i) {
                    qv::ai::Information* record = &records[(op + i) % 4];
                    const uint32_t expected = model.next();
                    const uint32_t got = table->registerInformation(record);
                    check(got == expected);
                    if (got == 0) break;
                    model.issue(got, record);
                }
                break;
            }
            case 1: {  // release
                const uint32_t handle = pick();
                table->unregisterInformation(handle);
                if (model.isLive(handle)) model.release(handle);
                break;
            }
            case 2: {  // re-point a handle, live or not (0 among them)
                const uint32_t handle = (op & 0x40) != 0 ? pick() : 0;
                qv::ai::Information* record = (op & 0x20) != 0 ? nullptr : &records[op % 4];
                const bool live = model.isLive(handle);
                const int before = sReports;
                table->setInformation(handle, record);
                zarn::Debug::flushPending();
                if (live) {
                    model.record[handle & 0xFFFFu] = record;
                    check(sReports == before);
                } else {
                    check(sReports == before + 1);
                }
                break;
            }
            default: {  // resolve
                const uint32_t handle = pick();
                check(table->getInformation(handle) == model.resolved(handle));
                break;
            }
        }
        check(table->getFirstFree() == (model.free.empty() ? 0u : model.free.front()));
        check(table->getLastFree() == (model.free.empty() ? 0u : model.free.back()));
    }
    // Every live handle still resolves to its record; every released one to nothing.
    for (uint32_t handle : model.live) check(table->getInformation(handle) == model.resolved(handle));
    for (uint32_t handle : model.stale) check(table->getInformation(handle) == nullptr);
    zarn::Debug::flushPending();
    return 0;
}
