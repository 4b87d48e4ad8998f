#pragma once
// A client's end of what the game server sends: each payload's section mask and size, the game
// events of its game-event section as a client's game-event stream reads them, and the text lines
// of payloads without a ghost section.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/StringManager.h"

namespace korrintest {

struct ClientEnd {
    vosk::qv::GameEventManager* reader = new vosk::qv::GameEventManager();
    vosk::qv::StringManager* textReader = new vosk::qv::StringManager();
    std::vector<uint32_t> masks, sizes;
    std::vector<std::chrono::steady_clock::time_point> times;  // of arrival
    std::vector<std::unique_ptr<vosk::qv::GameEvent>> events;
    std::vector<std::unique_ptr<vosk::qv::StringManagerEvent>> texts;
    bool disconnected = false;

    ClientEnd() = default;
    ClientEnd(const ClientEnd&) = delete;
    ClientEnd& operator=(const ClientEnd&) = delete;
    ~ClientEnd() {
        reader->release();
        textReader->release();
    }

    // One payload from the server. The server sends no player actions: a section before the game
    // events would fail the test.
    void take(const unsigned char* bytes, uint32_t length) {
        vosk::zarn::io::BitStream s(vosk::zarn::io::kMaxPacketSize);
        ASSERT_TRUE(s.loadReceived(bytes, length));
        const uint32_t mask = s.readUInt(6);
        masks.push_back(mask);
        times.push_back(std::chrono::steady_clock::now());
        sizes.push_back(length);
        EXPECT_EQ(mask & 1u, 0u);
        if ((mask & 2u) != 0) {
            ASSERT_TRUE(reader->processReceivedPacket(s));
            while (vosk::qv::GameEvent* e = reader->getNextRcvdEvent()) events.emplace_back(e);
        }
        if ((mask & 4u) != 0 || (mask & 8u) == 0) return;
        ASSERT_TRUE(textReader->processReceivedPacket(s));
        while (vosk::qv::GameEvent* e = textReader->getNextRcvdEvent())
            texts.emplace_back(static_cast<vosk::qv::StringManagerEvent*>(e));
    }
    // Everything the transport client holds.
    void pump(vosk::zarn::io::NetClient& net) {
        while (net.update() != vosk::zarn::io::PRNoPacket) {
        }
        unsigned char buffer[vosk::zarn::io::kMaxPacketSize];
        uint32_t length = sizeof buffer;
        for (vosk::zarn::io::PResult r; (r = net.receive(buffer, length)) != vosk::zarn::io::PRNoPacket;
             length = sizeof buffer) {
            if (r == vosk::zarn::io::PRDisconnect) disconnected = true;
            if (r == vosk::zarn::io::PROk && length > 0) take(buffer, length);
        }
    }
    int count(int type) const {
        int n = 0;
        for (const auto& e : events) n += e->getType() == type ? 1 : 0;
        return n;
    }
    const vosk::qv::GameEvent* first(int type) const {
        for (const auto& e : events)
            if (e->getType() == type) return e.get();
        return nullptr;
    }
};

}  // namespace korrintest
