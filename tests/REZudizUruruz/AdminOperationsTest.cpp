// Kicks, bans, map changes, the tagged player and the polls of the game server, with the server
// serving on the loopback address and transport clients connected to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/console/OldConsole.h"
#include "REZudizUruruz/StringManager.h"
#include "REZudizUruruz/TeamEvents.h"
#include "REZudizUruruz/Vote.h"
#include "ServedPeers.h"
#include "StringSection.h"

using namespace client_packets_test;
using korrintest::TextMessage;

namespace {

// A host with a map list that records the levels it is asked to run and the ban-list stores,
// each store with the ban list of that moment.
class MapHost final : public korrin_test::ServerHost {
public:
    std::vector<std::string> maps = {"Tiny", "Outpost"};
    std::vector<std::string> runs;
    std::vector<std::string> stores;
    GameServer* server = nullptr;
    size_t getMapListSize() const override { return maps.size(); }
    std::vector<std::string> getMapList() const override { return maps; }
    bool runLevel(const std::string& name) override {
        runs.push_back(name);
        return name != "Nowhere";
    }
    void storeBanList() override { stores.push_back(server->listBannedAddresses()); }
};

class AdminOperations : public ClientPackets {
protected:
    void SetUp() override {
        ClientPackets::SetUp();
        mapHost.server = &server;
        vosk::qv::gameServerHost = &mapHost;
    }
    void TearDown() override {
        vosk::qv::gameServerHost = &host;
        ClientPackets::TearDown();
    }
    // A connected client with a player of the id and name on its connection, told the database.
    void join(Peer& peer, int id, const std::string& name, int team = 1) {
        connect(peer);
        ASSERT_NE(server.getClient(id), nullptr);
        auto* player = new ClientPlayer(name, id, &fates[id]);
        player->setTeam(team);
        player->useCamera(world.make("camera" + std::to_string(id)));
        players->addPlayer(player);
        server.getClient(id)->setPlayer(player);
        server.acceptClient(id);
        server.getClient(id)->setDatabaseSent(true);
    }
    // The text lines queued for the client, as the client reads them.
    std::vector<TextMessage> lines(int id) {
        std::vector<TextMessage> got;
        vosk::qv::StringManager* out = server.getClient(id)->getStringManager();
        auto* in = new vosk::qv::StringManager();
        while (korrintest::passSection(*out, *in, got) > 0) {
        }
        in->release();
        return got;
    }
    static std::vector<std::string> texts(const std::vector<TextMessage>& messages) {
        std::vector<std::string> out;
        for (const TextMessage& m : messages) out.push_back(m.text);
        return out;
    }

    MapHost mapHost;
    Fate fates[4];
};

// Two kicks of one id give one announcement and one disconnect with reason 21; ids without a
// connection are not marked, a connection without a player is closed without an announcement; a
// kick by name marks the id.
TEST_F(AdminOperations, KicksAreCarriedOutOnceAtTheEndOfTheRulesStep) {
    Peer a, b, c;
    join(a, 0, "ann");
    join(b, 1, "bob");
    connect(c);  // connection 2, no player
    server.kickPlayer(1);
    server.kickPlayer("bob");
    server.kickPlayer(2);
    server.kickPlayer(7);
    server.kickPlayer("nobody");
    EXPECT_EQ(server.getPendingKicks(), (std::list<int>{1, 1, 2}));
    capture.clear();
    server.updateGameLogic(0.0f);  // the rules step ends with the kicks
    EXPECT_TRUE(server.getPendingKicks().empty());
    // An announcement of the server: both flags set.
    EXPECT_EQ(
        lines(0),
        (std::vector<TextMessage>{{"Player bob was kicked from the server.\n", vosk::qv::SayAll, -1, true, true}}));
    EXPECT_TRUE(fates[1].deleted);
    EXPECT_FALSE(fates[1].aliveAtEnd);
    EXPECT_EQ(players->getPlayerFromId(1), nullptr);
    EXPECT_EQ(server.getClient(1), nullptr);
    EXPECT_EQ(server.getClient(2), nullptr);
    EXPECT_EQ(count(capture.text(), "Erasing connection 1 "), 1) << capture.text();
    frames(5, {&a, &b, &c});
    for (Peer* p : {&b, &c}) {
        EXPECT_TRUE(p->closed);
        EXPECT_EQ(p->reason, static_cast<PResult>(21));
    }
    EXPECT_FALSE(a.closed);
}

// A ban stores the address before the kick closes the client; a new connect from it is refused as
// banned; the list, the ban time and clearing.
TEST_F(AdminOperations, ABanStoresTheAddressBeforeTheKick) {
    Peer a;
    join(a, 0, "ann");
    server.banPlayer(0);
    // The ban holds for the whole address: the port the client was seen on is left out.
    ASSERT_EQ(mapHost.stores.size(), 1u);
    EXPECT_EQ(mapHost.stores[0], "127.0.0.1:0\n") << "stored before the connection closed";
    EXPECT_NE(server.getClient(0), nullptr);
    EXPECT_EQ(server.listBannedAddresses(), "127.0.0.1:0\n");
    server.kickPlayers();
    EXPECT_EQ(server.getClient(0), nullptr);

    Peer late;
    late.net.setVersion(GameServer::kProtocolVersion);
    ASSERT_EQ(late.net.init(false), PROk);
    PResult r = PRConnecting;
    for (auto end = SteadyClock::now() + std::chrono::seconds(10); r == PRConnecting && SteadyClock::now() < end;) {
        r = late.net.connect("127.0.0.1", static_cast<uint32_t>(port), false, "", 3000, "");
        server.serverSingleThreadedTick(0.005f);
    }
    EXPECT_EQ(r, static_cast<PResult>(22));

    server.setBanTime(30.0f);
    EXPECT_EQ(server.getBanTime(), 30.0f);
    server.clearBanList();
    EXPECT_EQ(server.listBannedAddresses(), "");
    EXPECT_EQ(mapHost.stores.back(), "");
    server.banPlayer(5);  // no connection: nothing
    EXPECT_EQ(mapHost.stores.size(), 2u);

    GameServer idle;  // not hosting
    EXPECT_EQ(idle.listBannedAddresses(), "");
    EXPECT_EQ(idle.getBanTime(), -1.0f);
    EXPECT_EQ(idle.getPassword(), "");
}

// The ban list takes four dotted decimal numbers, with or without a port, and holds each address
// once, without its port, so that the stored script reads back to the same list. Any other text
// (a shorter form the resolver would read as another address, a host name) is refused with a
// warning and changes nothing; so is a removal by such a text.
TEST_F(AdminOperations, TheBanListTakesFourDottedNumbersAndEachAddressOnce) {
    struct Case {
        const char* text;
        const char* listed;  // null: refused
    };
    const Case cases[] = {
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"256.1.1.1", nullptr},
        {"1.2.3.4:65536", nullptr},
        {"1.2.3.4:", nullptr},
        {"localhost", nullptr},
        {"0x7f.0.0.1", nullptr},
        {" 1.2.3.4", nullptr},
        {"1..3.4", nullptr},
        {"", nullptr},
        {"1.2.3.4:80x", nullptr},
        {"1.2.3.4\n", nullptr},
        {"1.2.3.4", "1.2.3.4:0\n"},
        {"1.2.3.4:80", "1.2.3.4:0\n"},
        {"5.6.7.8:65535", "5.6.7.8:0\n"},
        {"010.000.0.1", "10.0.0.1:0\n"},  // decimal numbers, written as the list writes them
    };
    for (const Case& c : cases) {
        server.clearBanList();
        capture.clear();
        server.addAddressToBanList(c.text);
        EXPECT_EQ(server.listBannedAddresses(), c.listed != nullptr ? c.listed : "") << c.text;
        EXPECT_EQ(count(capture.text(), "refused for the ban list"), c.listed == nullptr ? 1 : 0) << c.text;
    }

    server.clearBanList();
    const size_t stores = mapHost.stores.size();
    capture.clear();
    for (const char* text : {"1.2.0.3", "1.2.3.4:80", "1.2.3.4:81", "1.2.3.4"}) server.addAddressToBanList(text);
    EXPECT_EQ(server.listBannedAddresses(), "1.2.0.3:0\n1.2.3.4:0\n");
    EXPECT_EQ(mapHost.stores.size(), stores + 2);  // stored at each address added
    EXPECT_EQ(count(capture.text(), "Address 1.2.3.4 is already in banList"), 2) << capture.text();
    server.removeAddressFromBanList("1.2.3");
    EXPECT_EQ(count(capture.text(), "refused for removal from the ban list"), 1) << capture.text();
    EXPECT_EQ(server.listBannedAddresses(), "1.2.0.3:0\n1.2.3.4:0\n");
    server.removeAddressFromBanList("1.2.3.4:99");
    EXPECT_EQ(server.listBannedAddresses(), "1.2.0.3:0\n");
}

TEST_F(AdminOperations, MapChangesAndTheTaggedPlayer) {
    vosk::zarn::io::OldConsole console;
    vosk::zarn::io::Console* saved = vosk::zarn::io::mainConsole;
    vosk::zarn::io::mainConsole = &console;
    server.changeMap(1);
    server.changeMap(-1);
    server.changeMap(2);
    server.changeMap("Nowhere");
    server.changeMap("Tiny");
    EXPECT_EQ(mapHost.runs, (std::vector<std::string>{"Outpost", "Nowhere", "Tiny"}));
    std::vector<std::string> shown;
    console.getLines(100, shown);
    int errors = 0;
    for (const std::string& line : shown) errors += line == "Error: This map does not support the current game type!";
    EXPECT_EQ(errors, 1);
    vosk::zarn::io::mainConsole = saved;

    Peer a, b;
    join(a, 0, "ann");
    join(b, 1, "bob");
    QVPlayer* ann = server.getClient(0)->getPlayer();
    QVPlayer* bob = server.getClient(1)->getPlayer();
    server.setTagPlayerId(0);
    EXPECT_TRUE(ann->getFlagHolder());
    server.setTagPlayerId(1);
    EXPECT_FALSE(ann->getFlagHolder());
    EXPECT_TRUE(bob->getFlagHolder());
    server.setTagPlayerId(9);  // stored, nobody marked
    EXPECT_FALSE(bob->getFlagHolder());
    EXPECT_EQ(server.getTagPlayerId(), 9);
    server.setTagPlayerId(0);
    server.setTagPlayerId(-1);
    EXPECT_FALSE(ann->getFlagHolder());
    EXPECT_EQ(server.getTagPlayerId(), -1);
}

// A client's vote event: the sender's connection is the voter; types 0, 1, 2 reach the map, kick
// and team-kick polls, type 3 nothing, and an item outside the poll is not counted.
TEST_F(AdminOperations, VoteEventsOfClientsReachThePolls) {
    Peer a, b;
    join(a, 0, "ann");
    join(b, 1, "bob");
    server.setVotingTime(2.0f);
    auto vote = [&](int client, int type, int item) {
        vosk::qv::VoteEvent e;
        e.VoteType = static_cast<decltype(e.VoteType)>(type);
        e.voteItem = static_cast<uint8_t>(item);
        server.handleGameEventManagerEvent(client, &e);
    };
    vote(0, 3, 1);
    vote(0, 0, 5);  // starts the map poll, no such map
    vote(0, 0, 1);
    vote(1, 0, 1);
    vote(1, 1, 0);
    vote(0, 2, 1);
    server.updateVoteSystem(2.0f);
    // The team poll's announcement is a team line of the voter: his teammate hears it, he does not.
    EXPECT_EQ(texts(lines(0)),
              (std::vector<std::string>{
                  "New map Poll issued", "New kickPlayer Poll issued.", "Map-Poll Result 2 Players voted for map #1",
                  "KickPlayer-Poll was non-conclusive.", "KickTeamPlayer-Poll was non-conclusive."}));
    const std::vector<std::string> heard = texts(lines(1));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "New kickTeamPlayer Poll issued."), heard.end());
    EXPECT_EQ(mapHost.runs, (std::vector<std::string>{"Outpost"}));
}

TEST(Vote, RangesFirstVotesTiesAndTime) {
    korrintest::Capture capture;
    vosk::qv::Vote vote;
    EXPECT_FALSE(vote.layVote(1, 0)) << "no poll issued";
    vote.issueVote(10.0f, 0, 4);
    EXPECT_TRUE(vote.voteInProgress());
    EXPECT_TRUE(vote.layVote(1, 3));
    EXPECT_FALSE(vote.layVote(2, 4));
    EXPECT_FALSE(vote.layVote(2, -1));
    EXPECT_TRUE(vote.layVote(1, 2)) << "accepted, but the first vote stands";
    int winner = -1, votes = 0;
    EXPECT_FALSE(vote.getResult(&winner, &votes)) << "time is left";
    EXPECT_TRUE(vote.getInProgress());
    vote.update(10.0f);
    EXPECT_FALSE(vote.voteInProgress());
    ASSERT_TRUE(vote.getResult(&winner, &votes));
    EXPECT_EQ(winner, 3);
    EXPECT_EQ(votes, 1);
    EXPECT_FALSE(vote.getInProgress());

    vote.issueVote(0.0f, 0, 2);
    for (int voter : {1, 2}) vote.layVote(voter, 0);
    for (int voter : {3, 4}) vote.layVote(voter, 1);
    EXPECT_FALSE(vote.getResult(&winner, &votes));
    EXPECT_NE(capture.text().find("Vote was inconclusive"), std::string::npos);
    vote.issueVote(0.0f, 0, 2);
    EXPECT_FALSE(vote.getResult(&winner, &votes)) << "no votes";
    vote.issueVote(5.0f, 0, 2);
    vote.cancelVote();
    EXPECT_FALSE(vote.getInProgress());
    EXPECT_FALSE(vote.voteInProgress());
}

// Five players at majority 0.6: three votes fail, four pass; the announcements and what a passed
// poll does; a disabled kind starts nothing; a kick poll refuses 255; a team poll is decided by
// the team's count.
TEST_F(AdminOperations, PollsAreDecidedByTheirMajorityOfThePlayers) {
    Peer a;
    join(a, 0, "ann");
    for (int id = 1; id < 5; ++id) {
        auto* extra = new ClientPlayer("p" + std::to_string(id), id, &fates[id % 4]);
        extra->setTeam(id < 3 ? 1 : 2);
        players->addPlayer(extra);
    }
    ASSERT_EQ(players->getNumberOfPlayers(), 5);
    server.setVotingTime(2.0f);
    struct Case {
        int votes;
        const char* result;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {3, "Map-Poll was non-conclusive.", {}},
        {4, "Map-Poll Result 4 Players voted for map #1", {"Outpost"}},
    };
    for (const Case& c : cases) {
        mapHost.runs.clear();
        lines(0);
        for (int voter = 0; voter < c.votes; ++voter) EXPECT_TRUE(server.voteMap(voter, 1));
        EXPECT_FALSE(server.voteMap(0, 2)) << "out of the map list";
        server.updateVoteSystem(1.0f);
        EXPECT_EQ(texts(lines(0)), (std::vector<std::string>{"New map Poll issued"}));
        server.updateVoteSystem(1.0f);
        EXPECT_EQ(texts(lines(0)), (std::vector<std::string>{c.result}));
        EXPECT_EQ(mapHost.runs, c.runs);
    }

    server.setEnableMapVote(false);
    EXPECT_FALSE(server.voteMap(0, 1));
    server.updateVoteSystem(5.0f);
    EXPECT_TRUE(lines(0).empty()) << "a disabled kind starts no poll";

    EXPECT_FALSE(server.voteKickPlayer(0, 255)) << "starts the poll, is not counted";
    for (int voter = 1; voter < 5; ++voter) EXPECT_TRUE(server.voteKickPlayer(voter, 0));
    server.updateVoteSystem(2.0f);
    EXPECT_EQ(texts(lines(0)), (std::vector<std::string>{"New kickPlayer Poll issued.",
                                                         "KickPlayer-Poll Result 4 Players voted to kick player #0"}));
    EXPECT_EQ(server.getPendingKicks(), (std::list<int>{0}));

    // Voting time 0: each vote issues a poll that is over at once (the one before is lost) and
    // the frame decides the last.
    server.setVotingTime(0.0f);
    server.voteKickPlayer(1, 2);
    server.voteKickPlayer(2, 2);
    server.updateVoteSystem(0.0f);
    EXPECT_EQ(texts(lines(0)), (std::vector<std::string>{"New kickPlayer Poll issued.", "New kickPlayer Poll issued.",
                                                         "KickPlayer-Poll was non-conclusive."}));

    // Team 2 has two players: two of its votes are all of it.
    server.setVotingTime(2.0f);
    server.voteKickTeamPlayer(3, 4);
    server.voteKickTeamPlayer(4, 4);
    server.voteKickTeamPlayer(0, 9);
    server.updateVoteSystem(2.0f);
    const std::vector<std::string> team = texts(lines(0));
    ASSERT_FALSE(team.empty());
    EXPECT_EQ(team.back(), "KickTeamPlayer-Poll Result 2 Players voted to kick player #4");
    // A winner who has left: a warning and no result line.
    server.voteKickTeamPlayer(1, 9);
    capture.clear();
    server.updateVoteSystem(2.0f);
    EXPECT_NE(capture.text().find("player not found"), std::string::npos);
    for (const std::string& line : texts(lines(0))) EXPECT_EQ(line.find("Result"), std::string::npos) << line;
    EXPECT_FALSE(server.voteMap(1)) << "no local human player on a dedicated server";
}

}  // namespace
