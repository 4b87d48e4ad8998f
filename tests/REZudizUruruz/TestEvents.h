#pragma once
// Game events for the tests, under type numbers that the catalogue leaves free.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventMaker.h"

namespace korrintest {

inline constexpr auto kNumberType = static_cast<vosk::qv::GameEventType>(14);
inline constexpr auto kRangedType = static_cast<vosk::qv::GameEventType>(27);
inline constexpr auto kUnregisteredType = static_cast<vosk::qv::GameEventType>(28);

// The values of the number events confirmed by the peer, in the order of confirmation.
inline std::vector<uint32_t>& confirmedNumbers() {
    static std::vector<uint32_t> values;
    return values;
}

// A 32-bit number.
class NumberEvent : public vosk::qv::StreamableEvent {
public:
    uint32_t value = 0;
    vosk::qv::GameEventType getType() const override { return kNumberType; }
    bool serialize(vosk::zarn::io::BitStream* s) override {
        s->writeUInt(kNumberType, vosk::qv::kGameEventTypeBits);
        s->writeUInt(value, 32);
        return endStreaming(s);
    }
    bool deSerialize(vosk::zarn::io::BitStream* s) override {
        value = s->readUInt(32);
        return endStreaming(s);
    }
    void eventReceivedByRemote(void*) override { confirmedNumbers().push_back(value); }
};

// A value that must lie in 0 to 10 (written in 4 bits); anything else fails with the
// out-of-range kind.
class RangedEvent : public vosk::qv::StreamableEvent {
public:
    uint32_t value = 0;
    vosk::qv::GameEventType getType() const override { return kRangedType; }
    bool serialize(vosk::zarn::io::BitStream* s) override {
        s->writeUInt(kRangedType, vosk::qv::kGameEventTypeBits);
        s->writeRanged(value, 0, 10);
        return endStreaming(s);
    }
    bool deSerialize(vosk::zarn::io::BitStream* s) override {
        value = s->readRanged(0, 10);
        return endStreaming(s);
    }
};

// Makes the pool and registers the test types once per process.
inline void setUpTestEvents() {
    static bool done = false;
    if (done) return;
    done = true;
    std::ostringstream quiet;
    std::ostream* previous = &vosk::zarn::channelStream();  // a test's capture stays in place
    vosk::zarn::setChannelStream(&quiet);
    vosk::qv::GameEvent::initEvents();
    vosk::qv::GameEvent::registerEventMaker(kNumberType, &vosk::qv::GameEventMakerMaker<NumberEvent>::m_registerThis);
    vosk::qv::GameEvent::registerEventMaker(kRangedType, &vosk::qv::GameEventMakerMaker<RangedEvent>::m_registerThis);
    vosk::zarn::setChannelStream(previous);
}

inline NumberEvent* makeNumber(uint32_t value) {
    auto* e = static_cast<NumberEvent*>(vosk::qv::GameEvent::getEventMaker(kNumberType)->createEvent());
    e->value = value;
    return e;
}

// A stream manager owned by a test: released (destroyed at its last reference) at the end.
struct ReleaseManager {
    template <class M>
    void operator()(M* manager) const {
        manager->release();
    }
};
template <class M>
using ManagerPtr = std::unique_ptr<M, ReleaseManager>;

// The bits of a written event, ready to be read.
struct Written {
    bool ok = false;
    uint32_t bits = 0;
    std::vector<unsigned char> bytes;
    std::unique_ptr<vosk::zarn::io::BitStream> reader() const {
        auto s = std::make_unique<vosk::zarn::io::BitStream>(512);
        s->loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return s;
    }
};

inline Written write(vosk::qv::StreamableEvent& event) {
    vosk::zarn::io::BitStream s(512);
    Written w;
    w.ok = event.serialize(&s);
    w.bits = s.getBitSize();
    w.bytes.assign(s.getData(), s.getData() + s.getByteSize());
    EXPECT_FALSE(s.hasError());  // cleared whatever the outcome
    return w;
}

// Reads an event back through the catalogue, as the game-event stream does.
inline std::unique_ptr<vosk::qv::StreamableEvent> readBack(const Written& w, bool* ok = nullptr) {
    auto s = w.reader();
    auto type = static_cast<vosk::qv::GameEventType>(s->readUInt(vosk::qv::kGameEventTypeBits));
    vosk::qv::GameEventMaker* maker = vosk::qv::GameEvent::getEventMaker(type);
    if (maker == nullptr) return nullptr;
    std::unique_ptr<vosk::qv::StreamableEvent> e(maker->createEvent());
    bool done = e->deSerialize(s.get());
    if (ok) *ok = done;
    EXPECT_FALSE(s->hasError());
    return e;
}

// One event of a round-trip table: built with non-trivial values, written in `bits` bits.
struct RoundTrip {
    const char* name;
    std::function<vosk::qv::StreamableEvent*()> build;
    uint32_t bits;
};

// Writes each event, checks its size and type bits, reads it back through the catalogue and
// compares every field as `describe` gives them.
inline void expectRoundTrips(const std::vector<RoundTrip>& table,
                             const std::function<std::string(const vosk::qv::StreamableEvent&)>& describe) {
    for (const RoundTrip& c : table) {
        std::unique_ptr<vosk::qv::StreamableEvent> sent(c.build());
        ASSERT_NE(sent, nullptr) << c.name;
        Written w = write(*sent);
        EXPECT_TRUE(w.ok) << c.name;
        EXPECT_EQ(w.bits, c.bits) << c.name;
        EXPECT_EQ(w.reader()->readUInt(vosk::qv::kGameEventTypeBits), static_cast<uint32_t>(sent->getType())) << c.name;
        bool ok = false;
        auto received = readBack(w, &ok);
        ASSERT_NE(received, nullptr) << c.name << ": not registered";
        EXPECT_TRUE(ok) << c.name;
        const vosk::qv::StreamableEvent &r = *received, &original = *sent;
        EXPECT_EQ(typeid(r), typeid(original)) << c.name;
        EXPECT_EQ(describe(*received), describe(*sent)) << c.name;
    }
}

struct Capture {
    std::ostringstream out;
    Capture() { vosk::zarn::setChannelStream(&out); }
    ~Capture() { vosk::zarn::setChannelStream(nullptr); }
    std::string text() const { return out.str(); }
    void clear() { out.str(""); }
};

}  // namespace korrintest
