// The game server on the loopback address with transport clients that read its text lines and
// events from the wire: who hears a chat line, a team line, an announcement and a radio message,
// and what a client's requests about its own player change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AI/IAIRadio.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/StringManager.h"
#include "REZudizUruruz/TeamEvents.h"
#include "ServedPeers.h"

using namespace client_packets_test;
using vosk::qv::GameEventType;
using vosk::qv::SayAll;
using vosk::qv::SayTeam;
using vosk::qv::StringManager;
using vosk::qv::StringManagerEvent;

namespace {

// The lines for the remote console's information service.
class InfoHost final : public korrin_test::ServerHost {
public:
    std::vector<std::string> infoLines;
    void addConsoleInfoMessage(const std::string& line) override { infoLines.push_back(line); }
};

// The bots' radio: what it was told.
class RecordingRadio final : public vosk::qv::ai::IAIRadio {
public:
    struct Call {
        int message, side, sender;
        float x, radius;
        bool broadcast;
    };
    std::vector<Call> calls;
    void sendMessage(vosk::qv::menu::RadioMessage message, int side, int sender, const vosk::zarn::Pos3& at,
                     float radius, bool broadcast) override {
        calls.push_back({message, side, sender, at.x, radius, broadcast});
    }
};

// Connected peers 0 .. n-1, each with a living player of the same id on its team, standing in a
// vehicle at x on the x axis; every connection has been sent the object database.
class Talk : public ClientPackets {
protected:
    struct Seat {
        int team;
        float x;
        bool player = true;
        bool databaseSent = true;
    };
    void seat(const std::vector<Seat>& seats) {
        peers.resize(seats.size());
        for (size_t i = 0; i < seats.size(); ++i) {
            connect(peers[i]);
            ClientConnection* connection = server.getClient(static_cast<int>(i));
            ASSERT_NE(connection, nullptr);
            connection->setDatabaseSent(seats[i].databaseSent);
            server.acceptClient(static_cast<int>(i));  // its challenge answered
            if (!seats[i].player) continue;
            auto* player = new ClientPlayer("p" + std::to_string(i), static_cast<int>(i), &fates.emplace_back());
            player->setTeam(seats[i].team);
            auto* vehicle = world.make("v" + std::to_string(i), probe_world::kVehicle, true);
            vehicle->setAbsolutePosition(vosk::zarn::Pos3(seats[i].x, 0.0f, 0.0f));
            player->drive(vehicle);
            players->addPlayer(player);
            connection->setPlayer(player);
            records.push_back(player);
        }
    }
    // Frames until every peer has what the server queued for it (4 packets a second while
    // connecting).
    void deliver() {
        std::vector<Peer*> all;
        for (Peer& p : peers) all.push_back(&p);
        frames(120, all);
    }
    // The text lines peer i received.
    std::vector<std::string> textsOf(size_t i) {
        std::vector<std::string> out;
        for (const auto& t : peers[i].end.texts) out.emplace_back(t->getText(), t->getLength());
        return out;
    }
    // A text section from peer i with one line per entry.
    void say(size_t i, const std::vector<std::pair<std::string, vosk::qv::SayTarget>>& lines) {
        StringManager* writer = new StringManager();
        for (const auto& [text, target] : lines) writer->addStringMsg(text, target, 77, true, true);
        // The manager sends a few lines a packet.
        while (writer->getOutgoingCount() > 0) {
            vosk::qv::PacketStatus status;
            BitStream s(1400);
            s.writeUInt(1u << vosk::qv::SMStrings, 6);
            ASSERT_GT(writer->transmit(s, status, 1000), 0);
            send(peers[i], std::vector<unsigned char>(s.getData(), s.getData() + s.getByteSize()));
        }
        writer->release();
    }
    int radios(size_t i) { return peers[i].end.count(vosk::qv::GERadioMessage); }
    // One game-event block from peer i.
    void events(size_t i, const std::vector<vosk::qv::StreamableEvent*>& list) {
        BitStream s(1400);
        s.writeUInt(0x02, 6);
        s.writeUInt(static_cast<uint32_t>(list.size()), 8);
        s.writeUInt(mNextBlock[i]++ % 32, 5);
        s.writeBool(false);
        for (vosk::qv::StreamableEvent* e : list) ASSERT_TRUE(e->serialize(&s));
        send(peers[i], std::vector<unsigned char>(s.getData(), s.getData() + s.getByteSize()));
    }
    std::map<size_t, uint32_t> mNextBlock;

    std::deque<Peer> peers;
    std::deque<Fate> fates;
    std::vector<ClientPlayer*> records;
};

}  // namespace

TEST_F(Talk, AClientsChatReachesTheOthersWithoutFlagsAndATeamLineOnlyItsTeam) {
    seat({{1, 0}, {1, 0}, {2, 0}, {1, 0, true, false}, {1, 0, false}});
    // A client's line stays one line: its control characters become "_", as in names.
    say(0, {{"hello all", SayAll},
            {"hello team", SayTeam},
            {"", SayAll},
            {"line1\nline2 [Server]: fake\r\t\x1b[2J\x7f \xc3\xa9", SayAll}});
    const std::string oneLine = "line1_line2 [Server]: fake___[2J_ \xc3\xa9";
    deliver();
    EXPECT_TRUE(textsOf(0).empty());  // never back to the sender
    EXPECT_EQ(textsOf(1), (std::vector<std::string>{"hello all", "hello team", oneLine}));
    EXPECT_EQ(textsOf(2), (std::vector<std::string>{"hello all", oneLine}));
    EXPECT_TRUE(textsOf(3).empty());  // not yet sent the database
    EXPECT_TRUE(textsOf(4).empty());  // a client line reaches no connection without a player
    for (const auto& t : peers[1].end.texts) {
        EXPECT_EQ(t->getSender(), 0);  // the connection, not what the client wrote
        EXPECT_FALSE(t->getServerFlag());
        EXPECT_FALSE(t->getExtraFlag());
    }
}

TEST_F(Talk, ServerMessagesReachEveryDatabaseSentClientCutTo63AndItsTeamLinesNobody) {
    InfoHost info;
    vosk::qv::gameServerHost = &info;
    seat({{1, 0}, {2, 0}, {1, 0, false}, {1, 0, true, false}});
    const std::string longText(100, 'x');
    server.serverMessage(longText);
    server.say(-1, "to a team", true, false);
    server.say(-1, "", false, false);
    server.say(1, "mine", false, false);  // player 1's line
    deliver();
    vosk::qv::gameServerHost = &host;
    for (size_t i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(peers[i].end.texts.empty());
        const StringManagerEvent& line = *peers[i].end.texts[0];
        EXPECT_EQ(std::string(line.getText(), line.getLength()), longText.substr(0, 63));
        EXPECT_TRUE(line.getServerFlag());
        EXPECT_TRUE(line.getExtraFlag());
        EXPECT_EQ(line.getSender(), -1);
    }
    // Player 1's own line: to the others with a player, without the server's flags.
    EXPECT_EQ(textsOf(0), (std::vector<std::string>{longText.substr(0, 63), "mine"}));
    EXPECT_EQ(peers[0].end.texts.back()->getSender(), 1);
    EXPECT_FALSE(peers[0].end.texts.back()->getServerFlag());
    EXPECT_EQ(textsOf(1).size(), 1u);
    EXPECT_EQ(textsOf(2).size(), 1u);
    EXPECT_TRUE(textsOf(3).empty());
    EXPECT_EQ(info.infoLines,
              (std::vector<std::string>{"Msg : " + longText, "Msg : to a team", "Msg : ", "Msg : p1 : mine"}));
}

TEST_F(Talk, RadioReachesTheTeamOnBroadcastElseThePlayersWithin70Units) {
    // The sender at 0, an enemy at 70 and one at 70.5, a mate far away.
    seat({{1, 0}, {2, 70.0f}, {2, 70.5f}, {1, 1000.0f}, {1, 0, true, false}});
    RecordingRadio radio;
    ASSERT_EQ(vosk::qv::ai::IAIRadio::instance, &radio);
    server.setIsAiLevel(true);
    server.radioMessage(0, 12, false);
    server.radioMessage(0, 13, true);
    server.radioMessage(0, vosk::qv::ai::IAIRadio::kMessageCount, true);  // unknown to the bots
    records[0]->setIsAlive(false);
    server.radioMessage(0, 14, true);  // the dead are silent
    deliver();

    EXPECT_EQ(radios(0), 0);
    EXPECT_EQ(radios(1), 1);  // exactly 70 units away
    EXPECT_EQ(radios(2), 0);
    EXPECT_EQ(radios(3), 2);  // the broadcasts to the team
    EXPECT_EQ(radios(4), 0);
    const auto* near = static_cast<const vosk::qv::RadioMessageEvent*>(peers[1].end.first(vosk::qv::GERadioMessage));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->MessageType, 12);
    EXPECT_EQ(near->PlayerID, 0);
    EXPECT_FALSE(near->broadcast);
    ASSERT_EQ(radio.calls.size(), 2u);
    EXPECT_EQ(radio.calls[0].message, 12);
    EXPECT_EQ(radio.calls[0].side, 1);
    EXPECT_EQ(radio.calls[0].sender, 0);
    EXPECT_EQ(radio.calls[0].radius, 70.0f);
    EXPECT_FALSE(radio.calls[0].broadcast);
    EXPECT_TRUE(radio.calls[1].broadcast);
}

TEST(CloseToPos, TheBoundaryCountsAndAPlayerWithoutAnObjectIsNowhere) {
    probe_world::ProbeWorld world;
    Fate fate;
    ClientPlayer player("p", 1, &fate);
    EXPECT_FALSE(GameServer::closeToPos(&player, vosk::zarn::Pos3(0, 0, 0), 1000.0f));
    auto* vehicle = world.make("v", probe_world::kVehicle, true);
    player.drive(vehicle);
    vehicle->setAbsolutePosition(vosk::zarn::Pos3(3, 4, 0));
    struct Case {
        float x, y, z, radius;
        bool close;
    };
    for (const Case& c : {Case{0, 0, 0, 5, true}, Case{0, 0, 0, 4.99f, false}, Case{3, 4, 70, 70, true},
                          Case{3, 4, 70.5f, 70, false}, Case{3, 4, 0, 0, true}}) {
        EXPECT_EQ(GameServer::closeToPos(&player, vosk::zarn::Pos3(c.x, c.y, c.z), c.radius), c.close)
            << c.x << " " << c.y << " " << c.z << " " << c.radius;
    }
    player.drive(nullptr);
}

namespace {

vosk::qv::SetTeamEvent teamEvent(uint8_t player, uint8_t team) {
    vosk::qv::SetTeamEvent e;
    e.playerId = player;
    e.team = team;
    return e;
}

vosk::qv::SpawnRequestEvent spawnEvent(uint8_t group, uint8_t kit) {
    vosk::qv::SpawnRequestEvent e;
    e.spawngroup = group;
    e.kit = kit;
    return e;
}

}  // namespace

// A rename or team change naming another player's id changes the sender's player; a spawn choice
// of group 0 keeps the kit.
TEST_F(Talk, RequestsNamingAnotherPlayerChangeTheSendersOwn) {
    seat({{1, 0}, {2, 0}, {1, 0, false}});
    vosk::qv::SetPlayerNameEvent rename(1, "Renamed");
    auto team = teamEvent(1, 2);
    events(0, {&rename, &team});
    EXPECT_EQ(records[0]->getName(), "Renamed");
    EXPECT_EQ(records[1]->getName(), "p1");
    EXPECT_EQ(records[0]->getTeam(), 2);
    EXPECT_EQ(records[1]->getTeam(), 2);
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: setting team for player Renamed team 2"), std::string::npos);

    auto choose = spawnEvent(3, 2), keep = spawnEvent(0, 5);
    events(1, {&choose});
    EXPECT_EQ(records[1]->getSpawnGroup(), 3);
    EXPECT_EQ(records[1]->getKit(), 2);
    events(1, {&keep});
    EXPECT_EQ(records[1]->getSpawnGroup(), 0);
    EXPECT_EQ(records[1]->getKit(), 2);
    const std::string text = capture.text();
    EXPECT_NE(text.find("\nSTREAM_DEBUG: player p1 will spawn on team 2 sg 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSTREAM_DEBUG: player p1 must select a spawngroup"), std::string::npos) << text;

    // Every database-sent client hears the new name under the sender's id, and the announcement.
    deliver();
    for (size_t i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        const auto* named =
            static_cast<const vosk::qv::SetPlayerNameEvent*>(peers[i].end.first(vosk::qv::GESetPlayerName));
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->playerId, 0);
        EXPECT_EQ(named->getName(), "Renamed");
        EXPECT_EQ(textsOf(i), std::vector<std::string>{"p0 = Renamed"});
    }
}

// Kinds 0 and 1 resynchronise even a client without a player; the verdicts need the victim's
// player and the right mode, and a punishment that reaches the limit kicks the killer.
TEST_F(Talk, SpecialEventsResynchroniseAndSettleTeamKills) {
    seat({{1, 0}, {1, 0}, {1, 0, false}});
    vosk::qv::SpecialGameEvent refill(vosk::qv::SGEAmmoRefill), hit(vosk::qv::SGEHitIndication),
        forgive(vosk::qv::SGETeamKillForgiven), punish(vosk::qv::SGETeamKillPunished);
    events(2, {&refill, &hit, &forgive, &punish});
    deliver();
    EXPECT_EQ(peers[2].end.count(vosk::qv::GESimulation), 2);

    // Player 1 killed player 0 and still counts it.
    records[0]->setTKPlayerId(1 + vosk::qv::TeamKillRules::kCountedMark);
    records[1]->setTKPunishTaken(2);
    records[1]->setTKPending(1);
    events(0, {&punish});  // not in punish mode
    EXPECT_EQ(records[1]->getTKPunishTaken(), 2);
    events(0, {&forgive});
    EXPECT_EQ(records[0]->getTKPlayerId(), -1);
    EXPECT_EQ(records[1]->getTKPunishTaken(), 1);
    EXPECT_EQ(records[1]->getTKPending(), 0);

    server.setTKPunishMode(true);
    server.getTeamKillRules()->setNrOfTKToKick(2);
    records[0]->setTKPlayerId(1);
    events(0, {&forgive});  // not in normal mode
    EXPECT_EQ(records[0]->getTKPlayerId(), 1);
    events(0, {&punish});  // the killer's second counted team kill: he is to be kicked
    EXPECT_EQ(records[0]->getTKPlayerId(), -1);
    EXPECT_EQ(records[1]->getTKPunishTaken(), 2);
    EXPECT_EQ(records[1]->getTKPending(), 1);
    EXPECT_EQ(server.getPendingKicks(), std::list<int>{1});
}

TEST_F(Talk, DebugNumbersMayRiseByOneOrFallButNotJump) {
    struct Case {
        std::vector<int32_t> numbers;
        bool reported;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4, 6}, true}, {{0, 1, 2, 3, 4, 5, 2}, false}, {{0, 2}, true}, {{0, 0, -7}, false}};
    seat({{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    for (size_t i = 0; i < cases.size(); ++i) {
        capture.clear();
        std::vector<vosk::qv::DebugEvent> list(cases[i].numbers.size());
        std::vector<vosk::qv::StreamableEvent*> pointers;
        for (size_t k = 0; k < list.size(); ++k) {
            list[k].number = cases[i].numbers[k];
            pointers.push_back(&list[k]);
        }
        events(i, pointers);
        const std::string line = "\nSTREAM_ERROR: Debug Number for client " + std::to_string(i) + " out of range!!!!!";
        EXPECT_EQ(count(capture.text(), line), cases[i].reported ? 1 : 0) << i << capture.text();
    }
}

TEST_F(Talk, ASuicideCountsOnlyWhilePlaying) {
    seat({{1, 0}, {1, 0, false}});
    vosk::qv::SuicideEvent suicide;
    events(0, {&suicide});
    EXPECT_TRUE(records[0]->getIsAlive());
    server.Game::setGameStatus(1);
    events(1, {&suicide});  // no player: nothing
    events(0, {&suicide});
    EXPECT_FALSE(records[0]->getIsAlive());
}
