// The control-object state of a soldier as the server's ghost stream writes it (full records into
// the baseline slots, deltas against the slot the client confirmed) and as korrin_testclient reads
// it with the real soldier component, in the test client's soldier world made from the sample's
// content. Some packets are lost, and the server hears of each only three packets later: the
// deltas are then against an older slot while newer full records fill others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "GhostParts.h"
#include "QVMaterialSystem/IArmor.h"
#include "REZudizUruruz/GhostManager.h"
#include "support/TestPaths.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"
#include "tools/testclient/GhostReader.h"
#include "tools/testclient/SoldierReader.h"

namespace fs = std::filesystem;
using vosk::qv::GhostManager;
using vosk::qv::PacketStatus;
using vosk::zarn::io::BitStream;
using vosk::zarn::world::IObject;

namespace {

// The sample's content the soldier world reads, copied to a folder of its own.
fs::path sampleContent() {
    const fs::path to = fs::temp_directory_path() / ("korrin-soldier-content-" + std::to_string(::getpid()));
    fs::remove_all(to);
    for (const char* part : {"Animations", "objects/Common", "objects/Soldiers"}) {
        fs::create_directories(to / part);
        fs::copy(fs::path(korrin_test::sourceDir()) / "sample" / part, to / part, fs::copy_options::recursive);
    }
    return to;
}

struct Reported {
    unsigned id = 0;
    float x = 0, y = 0, z = 0;
    int hitPoints = -1, full = 0, deltas = 0, records = 0, failed = -1, others = -1;
    char life[8] = {};
};

Reported parse(const std::string& field) {
    Reported r;
    int item = 0, lower = 0, upper = 0;
    const int n = std::sscanf(
        field.c_str(), " | soldier %u %f/%f/%f hp%d %7s item%d body%d/%d full%d delta%d records%d failed%d others%d",
        &r.id, &r.x, &r.y, &r.z, &r.hitPoints, r.life, &item, &lower, &upper, &r.full, &r.deltas, &r.records, &r.failed,
        &r.others);
    EXPECT_EQ(n, 14) << field;
    return r;
}

}  // namespace

TEST(SoldierControlState, TheTestClientReadsFullRecordsAndDeltasAgainstTheConfirmedSlot) {
    const fs::path content = sampleContent();
    const fs::path startFolder = fs::current_path();
    std::string error;
    std::unique_ptr<korrin_test::SoldierWorld> world = korrin_test::SoldierWorld::make(content.string(), error);
    ASSERT_NE(world, nullptr) << error;
    {
        IObject* soldier = world->makeSoldier("NorthUniform");
        ASSERT_NE(soldier, nullptr);
        soldier->getNetworkable()->setAuthority(true);  // the server's soldier
        auto* armor = static_cast<vosk::zarn::world::IArmor*>(
            soldier->queryComponent(vosk::zarn::world::IID_IArmor, vosk::zarn::world::IID_IArmor));
        ASSERT_NE(armor, nullptr);
        vosk::zarn::io::NetworkManager manager;
        const uint16_t id = manager.addObject(soldier);
        ASSERT_NE(id, 0);
        GhostManager::initMemoryPools();
        GhostManager server(GhostManager::ServerSide);
        server.setNetworkManager(&manager);
        server.addGhostable(id);
        korrintest::ControlPlayer player;
        player.drive(soldier);
        korrin_test::SoldierReader reader(*world, "NorthUniform");
        ASSERT_TRUE(reader.ready());

        korrin_test::GhostTally tally;
        BitStream out(1400);
        int lost = 0;
        std::deque<bool> outcomes;
        for (uint32_t tick = 1; tick <= 60; ++tick) {
            const float t = static_cast<float>(tick);
            soldier->setAbsolutePosition(vosk::zarn::Pos3(100.0f + t, 5.0f + 0.25f * t, 200.0f - 2.0f * t));
            if (tick % 10 == 0) armor->setHitPoints(armor->getHitPoints() - 7.0f);
            vosk::zarn::io::NetworkableStateMask masks;
            manager.updateStateMask(manager.getDescriptor(id), &masks);
            player.buffer.clear(static_cast<int>(tick));
            server.updatePlayerControlObject(&player, 1);
            server.update(tick);
            out.reset();
            PacketStatus status;
            server.transmit(out, status, 0);
            // Every third packet is lost on the way: the client never reads it, the server hears so.
            bool delivered = tick % 3 != 0;
            if (delivered) {
                out.setMode(BitStream::ReadMode);
                ASSERT_TRUE(korrin_test::readGhostSection(
                    out, tally, {},
                    [&](uint16_t object, const float(&position)[3], uint32_t at, const unsigned char* state,
                        uint32_t bits) { reader.read(object, position, at, state, bits); }));
                const Reported r = parse(reader.reportField());
                SCOPED_TRACE(tick);
                EXPECT_EQ(r.id, id);
                EXPECT_NEAR(r.x, 100.0f + t, 0.051f);  // the report has one decimal
                EXPECT_NEAR(r.y, 5.0f + 0.25f * t, 0.051f);
                EXPECT_NEAR(r.z, 200.0f - 2.0f * t, 0.051f);
                EXPECT_EQ(r.hitPoints, static_cast<int>(std::ceil(armor->getHitPoints()))) << reader.reportField();
                EXPECT_EQ(r.failed, 0);
            } else {
                ++lost;
            }
            // The server hears of each packet three packets later.
            outcomes.push_back(delivered);
            if (outcomes.size() > 3) {
                bool heard = outcomes.front();
                outcomes.pop_front();
                server.handlePacketStatus(status, heard);
            }
        }
        const Reported r = parse(reader.reportField());
        EXPECT_EQ(r.hitPoints, 100 - 5 * 7);  // tick 59 the last read, after five hits
        EXPECT_STREQ(r.life, "alive");
        EXPECT_GT(r.full, 2);
        EXPECT_GT(r.deltas, 10);
        EXPECT_EQ(r.others, 0);
        EXPECT_EQ(lost, 20);
        soldier->destroy();
    }
    world.reset();
    fs::current_path(startFolder);
    fs::remove_all(content);
}
