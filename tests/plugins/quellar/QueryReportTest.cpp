// The query and reporting code on loopback: replies to raw datagrams, the heartbeat schedule under an
// injected clock, the binding range, the reply budget through floods, and the challenge answer's two
// functions.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/ReplyBudget.h"
#include "plugins/quellar/QueryReport.h"
#include "support/SpreadQueries.h"

namespace {

// The time in milliseconds that the code under test sees. It moves only when a test changes it, so
// the schedules are checked without waiting.
uint32_t gNow = 1000;
uint32_t testClock() { return gNow; }

// The texts each section callback answers with, once; then the empty text.
struct Sections {
    std::string basic, info, rules, players;
    // One slot for each section, in the order basic, info, rules, players. A filled slot is the
    // text still to be given; an empty one means that the next call ends the section.
    std::vector<std::string> remaining[4];
};

// Two calls make one round: the first copies the text and empties the slot, the second gives the
// empty text and fills the slot again. A test that changes a section's text must therefore change
// its slot too, or the next query still gets the old text.
void answer(std::vector<std::string>& remaining, const std::string& text, char* buffer, int length) {
    if (remaining.empty()) {
        remaining.push_back(text);  // the next query answers again
        buffer[0] = '\0';
        return;
    }
    snprintf(buffer, static_cast<size_t>(length), "%s", remaining.back().c_str());
    remaining.clear();
}
// The last argument is the pointer given to qr_init, here the fixture's sections. The four
// callbacks differ only in the slot and the text they use.
void onBasic(char* b, int l, void* s) {
    auto* x = static_cast<Sections*>(s);
    answer(x->remaining[0], x->basic, b, l);
}
void onInfo(char* b, int l, void* s) {
    auto* x = static_cast<Sections*>(s);
    answer(x->remaining[1], x->info, b, l);
}
void onRules(char* b, int l, void* s) {
    auto* x = static_cast<Sections*>(s);
    answer(x->remaining[2], x->rules, b, l);
}
void onPlayers(char* b, int l, void* s) {
    auto* x = static_cast<Sections*>(s);
    answer(x->remaining[3], x->players, b, l);
}

int loopbackSocket(int& port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    return fd;
}

// The wait applies to the first datagram, and each later one gets 20 ms. Tests that expect nothing
// pass a short wait to stay quick.
std::vector<std::string> drain(int fd, int waitMs = 200) {
    std::vector<std::string> got;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, got.empty() ? waitMs : 20) > 0) {
        char buffer[2048];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0) break;
        got.emplace_back(buffer, static_cast<size_t>(n));
    }
    return got;
}

class QueryPort : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable is global, so the time a previous test left has to be set back.
        gNow = 1000;
        qr_set_clock(testClock);
        qr_set_master("127.0.0.1", 0);
        master = loopbackSocket(masterPort);
        qr_set_master("127.0.0.1", masterPort);
        sections = {"\\gamever\\v1.31\\gamename\\tessiq",
                    "\\hostname\\Korrin\\mapname\\Tiny",
                    "\\timelimit\\0",
                    "\\player_0\\a\\team_t0\\axis",
                    {}};
        for (auto* s : {&sections.basic, &sections.info, &sections.rules, &sections.players})
            sections.remaining[s - &sections.basic].push_back(*s);
        // Base port 0 lets the system choose the port, which the tests then read with
        // qr_bound_port. If this fails, the test body does not run.
        ASSERT_EQ(qr_init(nullptr, "127.0.0.1", 0, "tessiq", "Krn7qZ", onBasic, onInfo, onRules, onPlayers, &sections),
                  qr_ok);
        client = loopbackSocket(clientPort);
    }
    void TearDown() override {
        qr_shutdown(nullptr);
        // The clock and the master are set for the whole process, so both are put back for the
        // tests that follow.
        qr_set_clock(nullptr);
        qr_set_master("", 0);
        close(client);
        close(master);
    }
    void query(const std::string& text) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(qr_bound_port(nullptr)));
        sendto(client, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Sends, processes and collects in one thread: on loopback the query is already waiting when
    // sendto returns. No heartbeat is sent here, so the master's socket stays as the test left it.
    std::vector<std::string> ask(const std::string& text) {
        query(text);
        qr_process_queries_no_heartbeat(nullptr);
        return drain(client);
    }

    Sections sections;
    int master = -1, masterPort = 0, client = -1, clientPort = 0;
};

TEST_F(QueryPort, AnswersEachQueryWithItsNumberAndTheSectionsInTableOrder) {
    // The number before the dot goes up with each query replied to, and the first one here gets 2.
    // The number after the dot counts the datagrams of the reply.
    EXPECT_EQ(ask("\\basic\\"), std::vector<std::string>{"\\gamever\\v1.31\\gamename\\tessiq\\final\\\\queryid\\2.1"});
    EXPECT_EQ(ask("\\echo\\abc"), std::vector<std::string>{"\\echoresponse\\abc\\final\\\\queryid\\3.1"});
    // Rules are asked for first, yet basic leads the reply: the order is fixed and not taken from
    // the query.
    EXPECT_EQ(ask("\\rules\\\\basic\\"),
              std::vector<std::string>{"\\gamever\\v1.31\\gamename\\tessiq\\timelimit\\0\\final\\\\queryid\\4.1"});
    // A packets query sends each section in a datagram of its own, numbered 5.1 to 5.4, and only
    // the last carries the final mark. The status query below puts the same sections into one.
    std::vector<std::string> packets = ask("\\packets\\");
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0], "\\gamever\\v1.31\\gamename\\tessiq\\queryid\\5.1");
    EXPECT_EQ(packets[3], "\\player_0\\a\\team_t0\\axis\\final\\\\queryid\\5.4");
    std::vector<std::string> status = ask("\\status\\");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0],
              "\\gamever\\v1.31\\gamename\\tessiq\\hostname\\Korrin\\mapname\\Tiny\\timelimit\\0"
              "\\player_0\\a\\team_t0\\axis\\final\\\\queryid\\6.1");
    // An echo text of 51 characters is not repeated, but the query is still answered and takes a
    // number.
    EXPECT_EQ(ask("\\echo\\" + std::string(51, 'e')), std::vector<std::string>{"\\final\\\\queryid\\7.1"});
    // Text that does not begin with a backslash gets no reply and uses up no number: the reply
    // before is 7 and the next is 8. An unknown key does get a reply, with the final mark alone.
    EXPECT_TRUE(ask(";x").empty());
    EXPECT_EQ(ask("\\nothing\\"), std::vector<std::string>{"\\final\\\\queryid\\8.1"});
}

TEST_F(QueryPort, ChallengesAreAnsweredWithTheEncodedCipherAndLongOnesEndTheReply) {
    // A challenge without text adds nothing to the reply, and the basic section is answered as
    // usual.
    EXPECT_EQ(ask("\\basic\\\\secure\\"),
              std::vector<std::string>{"\\gamever\\v1.31\\gamename\\tessiq\\final\\\\queryid\\2.1"});
    unsigned char data[] = {'A', 'B', 'C', 'D', 'E', 'F'};
    // The expected answer is made as the reply has to be: encrypt the challenge in place with the
    // key given to qr_init, then encode the result. The six bytes become eight characters.
    gs_encrypt(reinterpret_cast<const unsigned char*>("Krn7qZ"), 6, data, 6);
    char encoded[16];
    gs_encode(data, 6, encoded);
    EXPECT_EQ(ask("\\secure\\ABCDEF"),
              std::vector<std::string>{std::string("\\validate\\") + encoded + "\\final\\\\queryid\\3.1"});
    // With 129 characters no datagram is sent at all, not even the final mark; 128 are still
    // answered.
    EXPECT_TRUE(ask("\\secure\\" + std::string(129, 'c')).empty());
    EXPECT_EQ(ask("\\secure\\" + std::string(128, 'c')).size(), 1u);
}

TEST_F(QueryPort, LongSectionsAreCutAtKeyBoundaries) {
    // Answers of whole pairs just short of the callback's buffer, from two sections.
    std::string big;
    // The loop stops at 1390 characters, after the pairs 0 to 160, because one more pair of ten
    // would reach 1400.
    for (int i = 0;; ++i) {
        std::string pair = "\\k" + std::to_string(i) + "\\v" + std::to_string(i);
        if (big.size() + pair.size() >= 1400) break;
        big += pair;
    }
    sections.basic = sections.rules = big;
    // The slots were filled with the short texts in SetUp, so they are replaced together with the
    // texts.
    sections.remaining[0] = sections.remaining[2] = {big};
    std::vector<std::string> got = ask("\\basic\\\\rules\\");
    // A body holds at most 1350 characters, so a section of 1390 needs two datagrams and the two
    // sections need four.
    ASSERT_EQ(got.size(), 4u);  // each answer in two, the short rest of the first sent alone
    std::string joined;
    for (size_t i = 0; i < got.size(); ++i) {
        std::string suffix = "\\queryid\\2." + std::to_string(i + 1);
        // Each datagram ends with the same query number and its own part number, counted from 1.
        ASSERT_EQ(got[i].substr(got[i].size() - suffix.size()), suffix);
        std::string body = got[i].substr(0, got[i].size() - suffix.size());
        EXPECT_LE(body.size(), 1350u);
        EXPECT_EQ(body[0], '\\');
        joined += body;
    }
    // Put together without their suffixes, the parts give both sections in full, so the cutting
    // loses and repeats nothing.
    EXPECT_EQ(joined, big + big + "\\final\\");
}

TEST_F(QueryPort, HeartbeatsFollowTheScheduleAndAQueryEndsTheQuickPhase) {
    const std::string beat = "\\heartbeat\\" + std::to_string(qr_bound_port(nullptr)) + "\\gamename\\tessiq";
    // The first call sends a beat at once, at time 1000.
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master), std::vector<std::string>{beat});
    // Ten quick beats follow, each 30001 ms after the one before, which brings the clock to
    // 301010.
    for (int i = 0; i < 10; ++i) {
        gNow += 30000;
        qr_process_queries(nullptr);
        EXPECT_TRUE(drain(master, 5).empty()) << i;  // not more than 30 s yet
        gNow += 1;
        qr_process_queries(nullptr);
        EXPECT_EQ(drain(master).size(), 1u) << i;
    }
    // The quick beats are used up, so another 30001 ms bring none. The next is due only when more
    // than 300000 ms have passed: the sum of the next two steps is exactly 300000, and the last
    // millisecond sets it off.
    gNow += 30001;
    qr_process_queries(nullptr);
    EXPECT_TRUE(drain(master, 5).empty());
    gNow += 300000 - 30001;
    qr_process_queries(nullptr);
    EXPECT_TRUE(drain(master, 5).empty());
    gNow += 1;
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master).size(), 1u);
    qr_send_statechanged(nullptr);
    // The beat of a state change carries state 1 and is sent at once, whatever the schedule says.
    EXPECT_EQ(drain(master), std::vector<std::string>{beat + "\\statechanged\\1"});
    // Time running backwards causes a beat at once, so a clock that was set back cannot hold the
    // beats up.
    gNow -= 5000;  // a clock behind the last beat
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master).size(), 1u);
    qr_send_exiting(nullptr);
    EXPECT_EQ(drain(master), std::vector<std::string>{beat + "\\statechanged\\2"});
}

TEST_F(QueryPort, AQueryInTheQuickPhaseEndsIt) {
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master).size(), 1u);
    // One answered query shows that the port can be reached, and the quick beats stop.
    ask("\\basic\\");
    gNow += 30001;
    qr_process_queries(nullptr);
    EXPECT_TRUE(drain(master, 5).empty());
    // Together with the 30001 ms above this makes 300001 ms since the first beat, just over the
    // long interval.
    gNow += 270000;
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master).size(), 1u);
}

TEST_F(QueryPort, AFloodFromOneAddressIsAnsweredOnlyWithinItsBudget) {
    std::string big;
    // The text ends at 602 characters, so each status reply is many times longer than its query.
    for (int i = 0; big.size() < 600; ++i) big += "\\key" + std::to_string(i) + "\\value";
    sections.info = big;
    sections.remaining[1] = {big};
    // All queries wait in the socket before the first is processed, and the clock stands still
    // meanwhile, so one call has to deal with them within a single budget.
    for (int i = 0; i < 100; ++i) query("\\status\\");
    testing::internal::CaptureStderr();
    qr_process_queries_no_heartbeat(nullptr);
    std::string warning = testing::internal::GetCapturedStderr();
    size_t answers = drain(client).size();
    // The bounds leave room for the exact size of the budget: some queries must be answered, but
    // far fewer than the hundred sent.
    EXPECT_GE(answers, 10u);
    EXPECT_LE(answers, 25u);
    EXPECT_NE(warning.find("queries refused"), std::string::npos) << warning;
    // The budget fills again with time, so after 3 s the same address is answered.
    gNow += 3000;
    EXPECT_EQ(ask("\\status\\").size(), 1u);
}

// A browser answered while the port was calm keeps its answers through status queries from 600 new
// addresses a second, each second of the flood, and the strangers are sent no more than their bytes
// of the second (and one reply): the budget of the game port's server-info replies, with the bytes
// of the query ports.
TEST_F(QueryPort, ABrowserAnsweredWhileCalmKeepsItsAnswersThroughQueriesFromNewAddresses) {
    std::string big;
    for (int i = 0; big.size() < 600; ++i) big += "\\key" + std::to_string(i) + "\\value";
    sections.info = big;
    sections.remaining[1] = {big};
    // This answer, given before the flood, is what makes the client a known address and not one of
    // the strangers.
    ASSERT_EQ(ask("\\status\\").size(), 1u);
    korrin_test::SpreadQueries strangers;
    testing::internal::CaptureStderr();
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(testing::Message() << "second " << second << " of the flood");
        gNow += 1000;
        const size_t bytes =
            strangers.ask("\\status\\", qr_bound_port(nullptr), 600, [] { qr_process_queries_no_heartbeat(nullptr); });
        // Asked after the strangers' 600 queries with the clock unmoved, so the answer comes
        // although they have already drawn on this second's budget.
        EXPECT_EQ(ask("\\status\\").size(), 1u);
        EXPECT_GT(bytes, 0u);
        // The 1400 bytes on top allow for one reply that goes past the limit.
        EXPECT_LE(bytes, vosk::zarn::ReplyBudget::kQueryPort.strangerBytes + 1400u);
    }
    EXPECT_EQ(strangers.unsent(), 0);
    // One line for the refusals of the whole flood (a line a minute at most).
    const std::string warnings = testing::internal::GetCapturedStderr();
    // The first warning stands at the very start of the output and there is no second, so three
    // seconds of refusals give a single line.
    EXPECT_EQ(warnings.find("Quellar: "), 0u) << warnings;
    EXPECT_EQ(warnings.find("Quellar: ", 1), std::string::npos) << warnings;
}

TEST(QueryPortBinding, TakenPortsAreSkippedAndTheBoundPortIsInTheHeartbeat) {
    int master = -1, masterPort = 0;
    master = loopbackSocket(masterPort);
    int first = -1, base = 0;
    // Binding and closing a socket is a way to learn of a port that is free at the moment; the
    // range under test starts there.
    first = loopbackSocket(base);
    close(first);
    // Take the base port and the next one on every interface.
    int taken[2];
    for (int i = 0; i < 2; ++i) {
        // The address stays zero, which means every interface, so the loopback address is taken on
        // these ports as well.
        taken[i] = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(base + i));
        ASSERT_EQ(bind(taken[i], reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    qr_set_master("127.0.0.1", masterPort);
    // The section callbacks may all be null here, as this test sends no queries and looks only at
    // the port and the heartbeat.
    ASSERT_EQ(qr_init(nullptr, "127.0.0.1", base, "tessiq", "Krn7qZ", nullptr, nullptr, nullptr, nullptr, nullptr),
              qr_ok);
    // The base port and the next one are taken, so the third is bound, and the heartbeat has to
    // name that one and not the port asked for.
    EXPECT_EQ(qr_bound_port(nullptr), base + 2);
    qr_process_queries(nullptr);
    EXPECT_EQ(drain(master),
              std::vector<std::string>{"\\heartbeat\\" + std::to_string(base + 2) + "\\gamename\\tessiq"});
    qr_shutdown(nullptr);
    qr_set_master("", 0);
    // When the address itself cannot be bound, trying further ports does not help, and the call
    // reports the error.
    EXPECT_EQ(qr_init(nullptr, "192.0.2.1", base, "g", "s", nullptr, nullptr, nullptr, nullptr, nullptr),
              qr_bind_error);
    for (int fd : taken) close(fd);
    close(master);
}

std::string hex(const unsigned char* data, size_t length) {
    std::string out;
    // Two digits and the terminating zero that snprintf writes.
    char two[3];
    for (size_t i = 0; i < length; ++i) {
        snprintf(two, sizeof two, "%02x", data[i]);
        out += two;
    }
    return out;
}

TEST(ChallengeAnswer, TheKeyScheduleMeetsRc4AndTheOutputStepMeetsWorkedVectors) {
    struct Case {
        std::string key;
        std::string data;
        bool rc4;
        const char* expected;
    };
    // The cases marked rc4 run through plain RC4, and the others through gs_encrypt, whose output
    // differs. Keys and data are strings with a length, so they can hold zero bytes; data of zeros
    // gives the bare key stream as output.
    const Case cases[] = {
        {"Key", "Plaintext", true, "bbf316e8d940af0ad3"},
        {"Secret", "Attack at dawn", true, "4543cb48deea40ac797757fb1333"},
        {std::string("\x01\x02\x03\x04\x05"), std::string(16, '\0'), true, "b2396305f03dc027ccc3524a0a1118a8"},
        {"Krn7qZ", "ABCDEF", false, "70e00b3c2b39"},
        {"abcdef", std::string(3, '\0'), false, "bb9568"},
        {"k", "challenge-123", false, "b08391bd057f3a458cc1292b03"},
    };
    for (const Case& c : cases) {
        // Both functions overwrite their input, so each case works on a copy.
        std::vector<unsigned char> data(c.data.begin(), c.data.end());
        auto* key = reinterpret_cast<const unsigned char*>(c.key.data());
        (c.rc4 ? gs_rc4 : gs_encrypt)(key, static_cast<int>(c.key.size()), data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(hex(data.data(), data.size()), c.expected) << c.key;
    }
}

TEST(ChallengeAnswer, EncodingIsBase64WithAForPadding) {
    // One byte, "a", would be "YQ==" in plain base64 and becomes "YQAA" here. Three bytes need no
    // padding, and empty input gives empty text. The last case has bytes above 127 and shows that
    // '/' is part of the alphabet.
    const std::pair<std::string, const char*> cases[] = {{"", ""},        {"a", "YQAA"},        {"ab", "YWIA"},
                                                         {"abc", "YWJj"}, {"abcd", "YWJjZAAA"}, {"\xff\xfe", "//4A"}};
    for (const auto& [data, expected] : cases) {
        // The longest result, for four bytes, has eight characters and a terminating zero.
        char out[16];
        gs_encode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()), out);
        EXPECT_STREQ(out, expected) << data;
    }
}

}  // namespace
