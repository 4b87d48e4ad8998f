// The score manager: score events, winners and resets, its replication to a client's copy, and the
// module's class and "ScoreManager" commands.
#include <gtest/gtest.h>

#include <sstream>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "QVScoreSystem/ScoreManager.h"
#include "QVScoreSystem/ScoreSystemModule.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "support/TestGame.h"
#include "support/TestPlayerRecord.h"

using namespace vosk::zarn;
using vosk::zarn::io::BitStream;
using vosk::zarn::world::ScoreManager;
using vosk::zarn::world::TeamScore;

namespace {

// Every Player hands the same 1 to its base, so two of them differ in their team alone. The team
// is set after the base is built and may be -1, which stands for no side in these tests.
class Player final : public korrin_test::PlayerRecord {
public:
    explicit Player(int team) : PlayerRecord(1) { m_team = team; }
};

// The game whose status the rules read.
class StatusGame final : public korrin_test::TestGame {
public:
    // The game is a plain member of the fixture, so the reference calls count nothing and cannot
    // delete it.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
};

// create is asked for the IScoreManager interface, so its result is first taken as that type and
// then cast down to the class. Neither cast checks anything at run time. The caller owns the
// manager and gives it back with release.
ScoreManager* makeManager() {
    return static_cast<ScoreManager*>(
        static_cast<world::IScoreManager*>(ScoreManager::create(world::IID_IScoreManager, nullptr)));
}

// A server's score manager and a client's copy, with a game whose status the test sets.
struct Scores : ::testing::Test {
    // The members are built before this body runs, so both managers are created before the global
    // game is set. The status must be GSPlaying here, because events and winners are ignored once
    // the round has ended.
    Scores() {
        vosk::qv::game = &game;
        game.setGameStatus(vosk::qv::GSPlaying);
        setChannelStream(&channels);
    }
    // The channel stream and the game are members that die after this body, so the globals
    // pointing at them are cleared first.
    ~Scores() override {
        setChannelStream(nullptr);
        vosk::qv::game = nullptr;
        server->release();
        client->release();
    }
    // One replication pass: the server's changes since the last pass into a packet, read by the client.
    unsigned sendUpdate(uint32_t packetBytes = 64) {
        // updateStateMask also makes the current values the new baseline, so a second call without
        // a change gives 0. A mask must therefore be kept until it has been sent.
        unsigned mask = 0;
        server->updateStateMask(&mask);
        BitStream packet(packetBytes);
        EXPECT_TRUE(server->getNetUpdate(packet, nullptr, mask, 0));
        // The client reads from a second stream holding just the written bytes, as it would after
        // a real transfer.
        BitStream in(packetBytes);
        in.loadReceived(packet.getData(), packet.getByteSize());
        client->setNetUpdate(in, 0.0f, false, nullptr);
        return mask;
    }
    StatusGame game;
    std::ostringstream channels;
    ScoreManager* server = makeManager();
    ScoreManager* client = makeManager();
};

// One event is booked four times: in the player's round and total and in the team's round and
// total. The points used here are the manager's defaults, which the command test at the end prints
// as well.
TEST_F(Scores, EventsBookPlayerAndTeamRoundAndTotal) {
    Player blue(2);
    server->scoreEvent(&blue, world::SMKill);
    EXPECT_EQ(blue.getScore(), 3);
    EXPECT_EQ(blue.getTotScore(), 3);
    EXPECT_EQ(blue.getKills(), 1);
    EXPECT_EQ(blue.getTotKills(), 1);
    const TeamScore& team2 = *server->getTeamScore(2);
    EXPECT_EQ(team2.kills, 1);
    EXPECT_EQ(team2.totalKills, 1);
    EXPECT_EQ(team2.score, 3);
    EXPECT_EQ(team2.totalScore, 3);
    EXPECT_EQ(server->getTeamScore(1)->score, 0);

    // Each kind of event: its counter and its points.
    const struct {
        world::ScoreMsg msg;
        // A pointer to member names the counter, so one loop can check every kind. Both death
        // events point at the same counter.
        int32_t TeamScore::*counter;
        int points;
    } kinds[] = {{world::SMCapture, &TeamScore::captures, 20},    {world::SMAttack, &TeamScore::attacks, 5},
                 {world::SMDefence, &TeamScore::defences, 5},     {world::SMDeath, &TeamScore::deaths, -1},
                 {world::SMDeathByEnemy, &TeamScore::deaths, -1}, {world::SMTeamKill, &TeamScore::TKs, -3}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(int(kind.msg));
        // A new player starts at 0, so his score is exactly the points of this event. The team
        // keeps adding up and is compared by difference.
        Player red(1);
        // This has to be a copy: getTeamScore returns the live record, and a reference would
        // change together with the event.
        TeamScore before = *server->getTeamScore(1);
        server->scoreEvent(&red, kind.msg);
        const TeamScore& after = *server->getTeamScore(1);
        EXPECT_EQ(after.*kind.counter, before.*kind.counter + 1);
        EXPECT_EQ(after.score, before.score + kind.points);
        EXPECT_EQ(red.getScore(), kind.points);
    }
    // SMDeath and SMDeathByEnemy each added one. By now the score of team 1 is 20 + 5 + 5 - 1 - 1
    // - 3 = 25.
    EXPECT_EQ(server->getTeamScore(1)->deaths, 2);

    // Ignored: no player, no side, an unknown kind, the end of the round and the restart.
    Player sideless(-1), red(1);
    // The round is still being played for the first three calls, so they are refused for their
    // arguments and not for the status.
    const TeamScore team1 = *server->getTeamScore(1);
    server->scoreEvent(nullptr, world::SMKill);
    server->scoreEvent(&sideless, world::SMKill);
    server->scoreEvent(&red, world::SMAlive);
    for (int status : {vosk::qv::GSEndGame, vosk::qv::GSRestartServer}) {
        game.setGameStatus(status);
        server->scoreEvent(&red, world::SMKill);
    }
    EXPECT_EQ(sideless.getScore() + red.getScore() + red.getKills(), 0);
    EXPECT_EQ(server->getTeamScore(1)->kills, team1.kills);
    EXPECT_EQ(server->getTeamScore(1)->score, team1.score);
}

// A winner counts only while the round runs, so setWinner has to come before the change to
// GSEndGame. After it the call leaves both the winner and the wins as they were.
TEST_F(Scores, WinnersResetsTicketsAndTeamNumbers) {
    server->setWinner(1);
    EXPECT_EQ(server->getTeamScore(1)->wins, 1);
    server->setWinner(0);  // a draw raises nothing
    EXPECT_EQ(server->getWinner(), 0);
    EXPECT_EQ(server->getTeamScore(1)->wins + server->getTeamScore(2)->wins, 1);
    game.setGameStatus(vosk::qv::GSEndGame);
    server->setWinner(2);
    EXPECT_EQ(server->getWinner(), 0);
    EXPECT_EQ(server->getTeamScore(2)->wins, 0);
    server->setVictoryType(2);  // at any time
    EXPECT_EQ(server->getVictoryType(), 2);

    // The reference is used again after reset, which clears the values in place and does not
    // replace the record.
    TeamScore& team = *server->getTeamScore(1);
    team.setTickets(3);
    // Tickets stop at zero: 3 - 5 gives 0, and setting -4 gives 0 too. Subtracting a negative
    // number adds, so 10 - (-5) gives 15.
    team.subTicket(5);
    EXPECT_EQ(team.tickets, 0);
    team.setTickets(-4);
    EXPECT_EQ(team.tickets, 0);
    team.setTickets(10);
    team.subTicket(-5);
    EXPECT_EQ(team.tickets, 15);

    // Without this the capture below would be ignored, as the status is still GSEndGame, and the
    // totals would stay at 0.
    game.setGameStatus(vosk::qv::GSPlaying);
    Player red(1);
    server->scoreEvent(&red, world::SMCapture);
    // reset clears the round's values and keeps the totals and the wins. The victory type goes
    // back to its default 4, not to 0 and not to the 2 set above.
    server->reset();
    EXPECT_EQ(team.captures, 0);
    EXPECT_EQ(team.score, 0);
    EXPECT_EQ(team.tickets, 0);
    EXPECT_EQ(team.totalCaptures, 1);
    EXPECT_EQ(team.totalScore, 20);
    EXPECT_EQ(team.wins, 1);
    EXPECT_EQ(server->getVictoryType(), 4);

    // Older channel text is dropped, so the comparison sees the one error. A wrong team number
    // gives a null pointer as well as the message, so callers must check the result.
    channels.str("");
    EXPECT_EQ(server->getTeamScore(3), nullptr);
    EXPECT_EQ(korrin_test::takeChannelText(channels), "\nSTREAM_ERROR: Incorrect team number 3");
}

TEST_F(Scores, ChangesTravelAsMaskedSixteenBitValues) {
    ASSERT_TRUE(server->init(nullptr));
    ASSERT_TRUE(client->init(nullptr));
    // Nothing changed: 20 zero bits.
    unsigned mask = 0;
    // The first call compares with a baseline of zeros, so the default victory type shows up as a
    // change although nobody set it. The second call compares with the values just taken and finds
    // none.
    server->updateStateMask(&mask);
    EXPECT_EQ(mask, 1u << ScoreManager::kVictoryTypeBit);  // 4 against the zeroed first entry
    mask = 0;
    server->updateStateMask(&mask);
    EXPECT_EQ(mask, 0u);
    BitStream empty(16);
    EXPECT_TRUE(server->getNetUpdate(empty, nullptr, 0, 0));
    EXPECT_EQ(empty.getWritePos(), 20u);
    // 20 bits are two whole bytes and the low four bits of the third; the rest of that byte is not
    // part of the update.
    EXPECT_EQ(empty.getData()[0] | empty.getData()[1] | (empty.getData()[2] & 0x0F), 0);
    // Reading the counter also clears it. It is shared by all managers, so the exact 20 needs that
    // no earlier write is still waiting in it.
    EXPECT_EQ(ScoreManager::getBitsWrittenThisFrame(), 20);
    EXPECT_EQ(ScoreManager::getBitsWrittenThisFrame(), 0);

    // -7 for team 2, tickets for team 1, a winner: sign and magnitude, and the bytes in 3 bits.
    server->getTeamScore(2)->score = -7;
    // 40000 - 32768 = 7232 is what the client gets.
    server->getTeamScore(1)->setTickets(40000);  // only the low 15 bits travel
    server->setWinner(2);
    mask = sendUpdate();
    // Three statements set four bits, because setWinner(2) changes both the winner and the wins of
    // team 2.
    EXPECT_EQ(mask, (1u << 15) | (1u << 7) | (1u << 17) | (1u << ScoreManager::kWinnerBit));
    EXPECT_EQ(client->getTeamScore(2)->score, -7);
    EXPECT_EQ(client->getTeamScore(2)->wins, 1);
    EXPECT_EQ(client->getTeamScore(1)->tickets, 40000 & 0x7FFF);
    EXPECT_EQ(client->getWinner(), 2);
    // The 20-bit mask, three values of 16 bits (score, tickets, wins) and the winner in 3 bits
    // make 71.
    EXPECT_EQ(ScoreManager::getBitsReadThisFrame(), 20 + 3 * 16 + 3);

    // After a reset the victory type 4 arrives as 0.
    client->setVictoryType(3);
    server->reset();
    // The server's type was 4 all along, so nothing is sent for it and the client's own 3 is not
    // overwritten by this pass.
    EXPECT_EQ(sendUpdate() & (1u << ScoreManager::kVictoryTypeBit), 0u);  // 4 before and after
    server->setVictoryType(1);
    sendUpdate();
    EXPECT_EQ(client->getVictoryType(), 1);
    server->reset();
    sendUpdate();
    EXPECT_EQ(client->getVictoryType(), 0);
    EXPECT_EQ(client->getWinner(), 0);
}

TEST_F(Scores, UpdatesThatDoNotFitOrArriveCutAreRefused) {
    ASSERT_TRUE(server->init(nullptr));
    ASSERT_TRUE(client->init(nullptr));
    // 40 bits of room, two values: 52 bits needed, nothing written.
    BitStream small(5);
    small.writeUInt(0, 0);
    // The check covers the whole update before the first bit is written. Mask and one value, 20 +
    // 16 = 36 bits, would have fitted into the 40, yet not even those are written.
    EXPECT_FALSE(server->getNetUpdate(small, nullptr, 0x3, 0));
    EXPECT_EQ(small.getWritePos(), 0u);
    BitStream limited(64);
    // The stream has 64 bytes, but the limit of 5 counts, which gives the same 40 bits as above.
    limited.setByteLimit(5);
    EXPECT_FALSE(server->getNetUpdate(limited, nullptr, 0x3, 0));
    EXPECT_EQ(limited.getWritePos(), 0u);
    EXPECT_TRUE(server->getNetUpdate(limited, nullptr, 0x1, 0));  // 36 bits fit
    ScoreManager::getBitsWrittenThisFrame();

    // A first good update, then a cut one and one without a whole mask: the client keeps what it had.
    server->getTeamScore(1)->setTickets(300);
    sendUpdate();
    ASSERT_EQ(client->getTeamScore(1)->tickets, 300);
    EXPECT_EQ(client->getHistoryCount(), 1u);
    channels.str("");
    // The mask is read from the lowest bit up, so 0x80 sets bit 7. After the 20 mask bits only 4
    // of the 24 are left where 16 are needed.
    unsigned char cut[3] = {0x80, 0x00, 0x00};  // team 1 tickets announced, no value behind
    BitStream in(sizeof cut);
    in.loadReceived(cut, sizeof cut);
    client->setNetUpdate(in, 0.0f, false, nullptr);
    // The client takes the error off the stream after a failed read; the failure shows in the
    // channel text alone.
    EXPECT_FALSE(in.hasError());
    EXPECT_EQ(client->getTeamScore(1)->tickets, 300);
    EXPECT_EQ(client->getHistoryCount(), 1u);
    // 16 bits cannot hold the 20-bit mask, so this update fails one step earlier than the one
    // before.
    BitStream none(2);
    none.loadReceived(cut, 2);
    client->setNetUpdate(none, 0.0f, false, nullptr);
    EXPECT_FALSE(none.hasError());
    EXPECT_EQ(client->getHistoryCount(), 1u);
    const std::string text = korrin_test::takeChannelText(channels);
    EXPECT_NE(text.find("Buffer underrun numBits 16"), std::string::npos) << text;
    EXPECT_NE(text.find("read error"), std::string::npos) << text;
    EXPECT_NE(text.find("Failed to read mask"), std::string::npos) << text;

    // The history holds 16 entries at most, and a reset starts it again.
    for (int i = 0; i < 20; ++i) sendUpdate();
    EXPECT_EQ(client->getHistoryCount(), 16u);
    // A hand-made update of 20 zero bits: it announces no change and is valid.
    BitStream again(16);
    again.writeUInt(0, 20);
    BitStream in2(16);
    in2.loadReceived(again.getData(), again.getByteSize());
    // The third argument asks for the restart. The old entries go and this update becomes the
    // first new one, while the client's current values, such as the 300 tickets, remain.
    client->setNetUpdate(in2, 0.0f, true, nullptr);
    EXPECT_EQ(client->getHistoryCount(), 1u);
    EXPECT_EQ(client->getTeamScore(1)->tickets, 300);
}

// The module's class, the global made from it, and the six point commands.
struct Module : ::testing::Test {
    Module() {
        module->init();
        classManager->registerServer(module);
    }
    ~Module() override {
        // The manager goes before the class it was made from is unregistered and the module
        // closed. The pointer may already be null, as the test ends with an unknown class.
        if (world::scoreManager != nullptr) world::scoreManager->release();
        world::scoreManager = nullptr;
        classManager->unregisterServer(module);
        module->close();
        module->release();
    }
    world::ScoreSystemModule* module = new world::ScoreSystemModule();
};

TEST_F(Module, MakesTheGlobalManagerAndItsCommandsWork) {
    // The commands need the global manager, and it does not exist until setScoreManager has been
    // called.
    EXPECT_EQ(korrin_test::runLine("ScoreManager.capture"), "Unknown object or method!");
    world::setScoreManager(world::CID_ScoreManager);
    world::IScoreManager* first = world::scoreManager;
    ASSERT_NE(first, nullptr);
    // A second call must again leave a usable manager. The pointer in first is not used from here
    // on, since the call may have replaced that object.
    world::setScoreManager(world::CID_ScoreManager);
    ASSERT_NE(world::scoreManager, nullptr);
    EXPECT_EQ(world::scoreManager->queryInterface(io::IID_INetworkable) != nullptr, true);

    const struct {
        const char* command;
        const char* fresh;
        int (world::IScoreManager::*get)() const;
    } points[] = {
        {"death", "-1", &world::IScoreManager::getDeath},    {"kill", "3", &world::IScoreManager::getKill},
        {"TK", "-3", &world::IScoreManager::getTK},          {"attack", "5", &world::IScoreManager::getAttack},
        {"defence", "5", &world::IScoreManager::getDefence}, {"capture", "20", &world::IScoreManager::getCapture}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.command);
        // Without an argument a command prints its value, with one it sets it. Each default is
        // read before its own change but after the changes of the earlier rows, so a command
        // writing to the wrong value would show up here.
        EXPECT_EQ(korrin_test::runLine(std::string("ScoreManager.") + point.command), point.fresh);
        korrin_test::runLine(std::string("ScoreManager.") + point.command + " 10");
        EXPECT_EQ((world::scoreManager->*point.get)(), 10);
    }
    // An unknown class leaves no manager, and the commands are refused again.
    world::setScoreManager(12345);
    EXPECT_EQ(world::scoreManager, nullptr);
    EXPECT_EQ(korrin_test::runLine("ScoreManager.kill"), "Unknown object or method!");
}

}  // namespace
