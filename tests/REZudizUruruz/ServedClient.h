#pragma once
// A game server serving on a free loopback port with one client connected through the transport.
#include <gtest/gtest.h>

#include <chrono>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "LoopbackPort.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"

namespace korrintest {

// Starts the server and connects the client; the server's connection of the client, or null after
// a failed assertion.
inline vosk::qv::ClientConnection* serveOneClient(vosk::qv::GameServer& server, vosk::zarn::io::NetClient& client) {
    auto* module = new vosk::zarn::io::ProtocolModule();
    vosk::zarn::classManager->registerServer(module);
    module->release();
    if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    const int port = freeLoopbackPort();
    EXPECT_TRUE(server.init());
    EXPECT_TRUE(server.startServer("127.0.0.1", port, "", 0));
    client.setVersion(vosk::qv::GameServer::kProtocolVersion);
    EXPECT_EQ(client.init(false), vosk::zarn::io::PROk);
    vosk::zarn::io::PResult r = vosk::zarn::io::PRConnecting;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         r == vosk::zarn::io::PRConnecting && std::chrono::steady_clock::now() < end;) {
        r = client.connect("127.0.0.1", static_cast<uint32_t>(port), false, "", 3000, "");
        server.serverSingleThreadedTick(0.005f);
    }
    EXPECT_EQ(r, vosk::zarn::io::PROk);
    // The client echoes the transport's probes as they come; once it has proved that it reads, the
    // frame's receive loop makes the connection (a few tenths of a second on).
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         server.getClient(0) == nullptr && std::chrono::steady_clock::now() < end;) {
        server.serverSingleThreadedTick(0.01f);
        while (client.update() != vosk::zarn::io::PRNoPacket) {
        }
        server.processReceivedPackets();
    }
    return server.getClient(0);
}

}  // namespace korrintest
