// The lobby's chat: the chat layer against a server the test plays over a socket pair, the chat
// client, the lobby's chat operations and handlers, and the whole of it against the stand-in chat
// server of the test tools on the loopback address.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "support/ControlledStandIn.h"
#include "Engine/Core/Clock.h"
#include "LobbyFixture.h"
#include "Matchmaking/Chat.h"
#include "Matchmaking/ChatKit.h"
#include "QvMenu/LobbyChat.h"
#include "support/ListRows.h"

namespace {

using korrin_test::CellColour;
using korrin_test::cellCount;
using korrin_test::cellOf;
using korrin_test::colourOf;

using namespace lobby_test;
using namespace vosk::matchmaking::chat;
using vosk::mosk::QvListBoxData;

// ---- The chat layer, with the test as the server ----

// Every callback the layer delivers, as one line each.
struct Recorder {
    Lines calls;
    chatGlobalCallbacks global;
    chatChannelCallbacks channel;
    // Run by the nick-error callback (to act from within a callback).
    std::function<void(CHAT)> onNickError;

    // The layer hands back the pointer it was given at registration as a void*. The cast is right
    // only because every param in these tests is the Recorder itself.
    static Recorder& of(void* param) { return *static_cast<Recorder*>(param); }
    // Building a std::string from null is undefined, so null is written as a word. An empty text
    // stays empty, so a line whose last part is empty ends in a space, as in "parted #k karl 0 bye
    // ".
    static std::string text(const char* value) { return value != nullptr ? value : "(null)"; }
    // The count comes first, then nick/mode pairs: ann with mode 2 and Bob with mode 1 give "2
    // ann/2 Bob/1". With a count of zero the arrays are not touched, so they may then be null.
    static std::string users(int count, const char** nicks, const int* modes) {
        std::string line = std::to_string(count);
        for (int i = 0; i < count; ++i) line += " " + text(nicks[i]) + "/" + std::to_string(modes[i]);
        return line;
    }

    // The lambdas capture nothing and so find their Recorder only through the last argument. Both
    // param fields must therefore be set before a connection uses these tables.
    Recorder() {
        global.disconnected = [](CHAT, const char* reason, void* p) {
            of(p).calls.push_back("disconnected " + text(reason));
        };
        global.privateMessage = [](CHAT, const char* user, const char* message, int type, void* p) {
            of(p).calls.push_back("private " + text(user) + " " + text(message) + " " + std::to_string(type));
        };
        global.invited = [](CHAT, const char* channel, const char* user, void* p) {
            of(p).calls.push_back("invited " + text(channel) + " " + text(user));
        };
        // This ties the tables to this object's address: a copied Recorder would carry the old
        // pointer and go on recording into the first one.
        global.param = this;
        channel.channelMessage = [](CHAT, const char* c, const char* user, const char* message, int type, void* p) {
            of(p).calls.push_back("message " + text(c) + " " + text(user) + " " + text(message) + " " +
                                  std::to_string(type));
        };
        channel.kicked = [](CHAT, const char* c, const char* user, const char* reason, void* p) {
            of(p).calls.push_back("kicked " + text(c) + " " + text(user) + " " + text(reason));
        };
        channel.userJoined = [](CHAT, const char* c, const char* user, int mode, void* p) {
            of(p).calls.push_back("joined " + text(c) + " " + text(user) + " " + std::to_string(mode));
        };
        // The line gives the reason as a number, then the text and the kicker. A PART comes out
        // with 0 and an empty kicker, a KICK of somebody else with 2 and the name of who kicked.
        channel.userParted = [](CHAT, const char* c, const char* user, int why, const char* reason, const char* kicker,
                                void* p) {
            of(p).calls.push_back("parted " + text(c) + " " + text(user) + " " + std::to_string(why) + " " +
                                  text(reason) + " " + text(kicker));
        };
        channel.userChangedNick = [](CHAT, const char* c, const char* oldNick, const char* newNick, void* p) {
            of(p).calls.push_back("nick " + text(c) + " " + text(oldNick) + " " + text(newNick));
        };
        channel.topicChanged = [](CHAT, const char* c, const char* topic, void* p) {
            of(p).calls.push_back("topic " + text(c) + " " + text(topic));
        };
        channel.channelModeChanged = [](CHAT, const char* c, CHATChannelMode* mode, void* p) {
            of(p).calls.push_back("mode " + text(c) + " i" + std::to_string(mode->inviteOnly) + " m" +
                                  std::to_string(mode->moderated) + " k" + std::to_string(mode->hasKey) + " l" +
                                  std::to_string(mode->limit));
        };
        channel.userModeChanged = [](CHAT, const char* c, const char* user, int mode, void* p) {
            of(p).calls.push_back("usermode " + text(c) + " " + text(user) + " " + std::to_string(mode));
        };
        channel.param = this;
    }

    static void connected(CHAT, CHATBool success, void* p) {
        of(p).calls.push_back("connect " + std::to_string(success));
    }
    // The line is recorded before the hook runs, because the hook may close the chat and cause
    // further callbacks. The order in calls then shows what led to what.
    static void nickError(CHAT chat, int type, const char* nick, void* p) {
        of(p).calls.push_back("nickerror " + std::to_string(type) + " " + text(nick));
        if (of(p).onNickError) of(p).onNickError(chat);
    }
    // The result is written as its number, so an expected line such as "enter 0 7 #slow" reads as
    // no success, result 7.
    static void entered(CHAT, CHATBool success, CHATEnterResult result, const char* c, void* p) {
        of(p).calls.push_back("enter " + std::to_string(success) + " " + std::to_string(result) + " " + text(c));
    }
    static void enumerated(CHAT, CHATBool success, const char* c, int count, const char** nicks, int* modes, void* p) {
        of(p).calls.push_back("users " + std::to_string(success) + " " + text(c) + " " + users(count, nicks, modes));
    }

    // Swapping empties the record, so each expectation covers just what came since the last take.
    // Comparing with an empty Lines proves that nothing was reported in between.
    Lines take() {
        Lines taken;
        taken.swap(calls);
        return taken;
    }
};

// A chat connection over a socket pair whose other end the test reads and writes as the server;
// the layer's time passes only when the test moves it.
class ChatLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream and the clock are put in place before the connection is made, so that its
        // time is counted from the manual clock from the start.
        vosk::zarn::setChannelStream(&out);
        chatSetClock(&clock);
        int pair[2];
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs. That
        // is why chat and server start out as null and -1.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        // The test keeps pair[1] and gives pair[0] to the layer, which closes it. The test's end
        // is made non-blocking so that reading it when nothing is waiting returns at once.
        server = pair[1];
        ::fcntl(server, F_SETFL, ::fcntl(server, F_GETFL, 0) | O_NONBLOCK);
        chat = chatConnectSocket(pair[0], "Bob", "bob", "Bob Full", &recorder.global, Recorder::nickError,
                                 Recorder::connected, &recorder);
        ASSERT_NE(chat, nullptr);
    }
    void TearDown() override {
        // The connection goes first, while the clock, the stream and the recorder it may use still
        // exist. Some tests have already closed it and left chat null, so this call relies on null
        // being accepted.
        chatDisconnect(chat);
        if (server >= 0) ::close(server);
        chatSetClock(nullptr);
        vosk::zarn::setChannelStream(nullptr);
    }

    // The server's lines, then one think.
    void serve(const std::string& lines) {
        // A short write would cut a line in the middle, so the whole length is required. A failure
        // returns from this helper alone: the think is skipped and the calling test goes on.
        ASSERT_EQ(::write(server, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        // One think has to take in everything written above, since the tests look at the result
        // straight afterwards. The largest batch, the long names list, is about 25 KB.
        chatThink(chat);
    }
    // What the connection sent since the last call.
    std::string heard() {
        std::string text;
        char buffer[4096];
        // The loop ends on -1, nothing waiting, as well as on 0, the other end closed. It does not
        // run the layer, so it sees only what has already been sent.
        for (ssize_t got; (got = ::read(server, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }
    void welcome() {
        // The registration lines and the "connect 1" that follow from this are thrown away, so a
        // test that starts here begins with nothing heard and nothing recorded.
        serve(":s 001 Bob :Welcome\r\n");
        heard();
        recorder.take();
    }
    // Welcomed and in "#k" with ann (operator), Bob (voiced) and carl.
    void enterK() {
        welcome();
        chatEnterChannel(chat, "#k", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
        EXPECT_EQ(heard(), "JOIN #k\r\n");
        // The signs before the names become the modes: @ is 2, + is 1 and none is 0. The entry is
        // reported once for the three lines, and Bob's own JOIN is not reported as a user joining.
        serve(":Bob!b@h JOIN #k\r\n:s 353 Bob = #k :@ann +Bob carl\r\n:s 366 Bob #k :End of /NAMES list.\r\n");
        EXPECT_EQ(recorder.take(), (Lines{"enter 1 0 #k"}));
    }

    std::ostringstream out;
    vosk::zarn::ManualClock clock;
    Recorder recorder;
    // A test that closes the connection itself must set this to null, or TearDown would pass on a
    // handle that is already gone.
    CHAT chat = nullptr;
    int server = -1;
};

// The registration is heard before any think, so connecting over a ready socket sends it at once.
TEST_F(ChatLayer, RegistersAndReportsTheWelcomeOrTheRefusedNickAndNothingCountsBeforeIt) {
    EXPECT_EQ(heard(), "NICK Bob\r\nUSER bob 0 * :Bob Full\r\n");
    EXPECT_EQ(chatIsConnected(chat), CHATFalse);
    // Before the welcome nothing is entered, enumerated or sent.
    chatEnterChannel(chat, "#k", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    chatSendChannelMessage(chat, "#k", "hi", CHAT_MESSAGE);
    chatSendUserMessage(chat, "ann", "hi", CHAT_MESSAGE);
    serve(
        ":ann!a@h PRIVMSG Bob :early\r\n:s 433 * Bob :Nickname is already in use\r\n"
        ":s 432 * Bob :Erroneous nickname\r\n:s 431 * :No nickname given\r\n");
    EXPECT_EQ(heard(), "");
    // The early private message is dropped. 433 is reported as type 0, 432 and 431 as type 1. The
    // 431 line names no nick, yet Bob is reported, so the nick comes from the connection and not
    // from the reply.
    EXPECT_EQ(recorder.take(), (Lines{"nickerror 0 Bob", "nickerror 1 Bob", "nickerror 1 Bob"}));

    serve(":s 001 Bob :Welcome\r\nPING :token 1\r\n:s 001 Bob :again\r\n:s 433 * Bob :late\r\n");
    // Only the first 001 counts. A second one, or a refused nick after it, reports nothing, so a
    // client is not told twice that it is connected or sent looking for a new name.
    EXPECT_EQ(recorder.take(), (Lines{"connect 1"}));
    EXPECT_EQ(heard(), "PONG :token 1\r\n");
    EXPECT_EQ(chatIsConnected(chat), CHATTrue);
    EXPECT_STREQ(chatGetNick(chat), "Bob");
}

TEST_F(ChatLayer, KeepsTheChannelsUsersAndDeliversItsEvents) {
    enterK();
    // The users of a channel the connection is in come at once.
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    EXPECT_EQ(recorder.take(), (Lines{"users 1 #k 3 ann/2 Bob/1 carl/0"}));
    // Of another channel, once the server has answered.
    chatEnumUsers(chat, "#other", Recorder::enumerated, &recorder, CHATFalse);
    EXPECT_EQ(heard(), "NAMES #other\r\n");
    serve(":s 353 Bob = #other :dan\r\n:s 353 Bob = #other :@eve\r\n:s 366 Bob #other :End\r\n");
    // Both 353 lines are gathered and delivered together when 366 ends the list, so a long list
    // split by the server still gives one callback.
    EXPECT_EQ(recorder.take(), (Lines{"users 1 #other 2 dan/0 eve/2"}));

    serve(
        ":dan!d@h JOIN #k\r\n"
        ":ann!a@h PRIVMSG #k :hi all\r\n"
        ":ann!a@h PRIVMSG #k :\1ACTION waves\1\r\n"
        ":ann!a@h PRIVMSG #k :\1VERSION\1\r\n"
        ":ann!a@h PRIVMSG Bob :psst\r\n"
        ":ann!a@h PRIVMSG #elsewhere :not ours\r\n"
        ":carl!c@h NICK karl\r\n"
        ":ann!a@h TOPIC #k :new topic\r\n"
        ":ann!a@h MODE #k +imlk-i 25 secret\r\n"
        ":ann!a@h MODE #k +o-v karl Bob\r\n"
        ":ann!a@h INVITE Bob #secret\r\n"
        ":karl!c@h PART #k :bye\r\n"
        ":ann!a@h KICK #k dan :rude\r\n"
        ":eve!e@h QUIT :gone\r\n");
    // The VERSION request, the line for #elsewhere and eve's QUIT leave no trace, as she was not
    // in #k. In "+imlk-i 25 secret" the l takes 25 and the k takes secret, and the final -i undoes
    // the i, which gives i0 m1 k1 l25 in one report. "+o-v karl Bob" gives one report per user.
    EXPECT_EQ(recorder.take(),
              (Lines{"joined #k dan 0", "message #k ann hi all 0", "message #k ann waves 1", "private ann psst 0",
                     "nick #k carl karl", "topic #k new topic", "mode #k i0 m1 k1 l25", "usermode #k karl 2",
                     "usermode #k Bob 0", "invited #secret ann", "parted #k karl 0 bye ", "parted #k dan 2 rude ann"}));
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    // The kept list has followed the events: karl and dan are gone, and Bob has dropped from 1 to
    // 0 with the -v.
    EXPECT_EQ(recorder.take(), (Lines{"users 1 #k 2 ann/2 Bob/0"}));

    // No line for an empty text; one's own channel line comes back in the next think.
    chatSendChannelMessage(chat, "#k", "", CHAT_MESSAGE);
    chatSendUserMessage(chat, "ann", "", CHAT_MESSAGE);
    EXPECT_EQ(heard(), "");
    chatSendChannelMessage(chat, "#k", "hello", CHAT_MESSAGE);
    chatSendUserMessage(chat, "ann", "just you", CHAT_MESSAGE);
    EXPECT_EQ(heard(), "PRIVMSG #k :hello\r\nPRIVMSG ann :just you\r\n");
    // The line has been sent, but its callback has not run: sending does not call back into the
    // caller, and the echo waits for the think below.
    EXPECT_EQ(recorder.take(), Lines{});
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"message #k Bob hello 0"}));
    // A line end in a message would be a second command: nothing is sent.
    chatSendChannelMessage(chat, "#k", "hi\r\nQUIT", CHAT_MESSAGE);
    EXPECT_EQ(heard(), "");
    // A message longer than a line leaves room for is cut, and comes back as it was sent.
    chatSendChannelMessage(chat, "#k", std::string(600, 'x').c_str(), CHAT_ACTION);
    // The frame takes 21 bytes: 12 for "PRIVMSG #k :", 7 for "ACTION " and one for each \1 mark.
    // With 2 for the line end, the text keeps kChatLineLimit - 23 bytes. The closing \1 must
    // survive the cut, or the line would no longer be an action.
    const std::string cut(kChatLineLimit - 2 - std::string("PRIVMSG #k :\1ACTION \1").size(), 'x');
    EXPECT_EQ(heard(), "PRIVMSG #k :\1ACTION " + cut + "\1\r\n");
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"message #k Bob " + cut + " 1"}));

    // Kicked: the channel is left.
    serve(":ann!a@h KICK #k Bob :out\r\n:ann!a@h PRIVMSG #k :after\r\n");
    // Only the kick is reported. The message after it arrives in the same batch and is already
    // treated as one for a channel the connection is not in.
    EXPECT_EQ(recorder.take(), (Lines{"kicked #k ann out"}));
}

TEST_F(ChatLayer, RefusedEntriesReportTheirReason) {
    welcome();
    struct Case {
        const char* reply;
        int result;
    } cases[] = {{"403", CHATBadChannelName},    {"471", CHATChannelIsFull},      {"473", CHATInviteOnlyChannel},
                 {"474", CHATBannedFromChannel}, {"475", CHATBadChannelPassword}, {"405", CHATTooManyChannels}};
    // All rounds use the same channel, so a refusal must also clear the pending entry, or the next
    // JOIN of #x would not go out.
    for (const Case& c : cases) {
        chatEnterChannel(chat, "#x", "pw", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
        EXPECT_EQ(heard(), "JOIN #x pw\r\n");
        serve(std::string(":s ") + c.reply + " Bob #x :refused\r\n");
        EXPECT_EQ(recorder.take(), (Lines{"enter 0 " + std::to_string(c.result) + " #x"})) << c.reply;
    }
    // A name that cannot be sent is refused by the layer, in the next think.
    chatEnterChannel(chat, "#a b", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
    // The space in the first name would make the server read channel #a with the password b, and
    // the line end in this one would start a command of its own. Nothing may be sent for either.
    chatEnterChannel(chat, "#a\r\nQUIT", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
    EXPECT_EQ(heard(), "");
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"enter 0 1 #a b", "enter 0 1 #a\r\nQUIT"}));
}

TEST_F(ChatLayer, BoundsEveryLineAndChecksItsPartsBeforeUse) {
    enterK();
    // Earlier output is dropped so that the warning found below can only come from the long line.
    out.str("");
    // The part before the text is 21 bytes, so with 600 x and the line end this comes to 623. The
    // layer must skip all of it up to its line end, or the rest would be read as the start of the
    // next line.
    const std::string longLine = ":ann!a@h PRIVMSG #k :" + std::string(600, 'x') + "\r\n";
    serve(longLine + ":ann!a@h PRIVMSG #k :after\r\n");
    EXPECT_EQ(recorder.take(), (Lines{"message #k ann after 0"}));
    EXPECT_NE(out.str().find("WARNING: Chat: a line from the server longer than 512 bytes is refused"),
              std::string::npos)
        << out.str();
    // Lines that lack parts, or hold parts that are no use, change nothing and report nothing.
    serve(
        ":ann!a@h PRIVMSG\r\n:ann!a@h PRIVMSG #k\r\n:s 353 Bob\r\n:s 366\r\nKICK #k Bob\r\n"
        ":ann!a@h MODE #k +l lots\r\n:ann!a@h MODE #k +o\r\n:ann!a@h NICK\r\n:ann!a@h NICK :a b\r\n"
        ": PRIVMSG #k :x\r\n:ann!a@h\r\n:ann!a@h JOIN\r\n:ann!a@h TOPIC #k\r\n"
        ":ann!a@h PRIVMSG #k :" +
        std::string("x", 1) + std::string(1, '\0') +
        "y\r\n"
        ":ann!a@h PRIVMSG #k 1 2 3 4 5 6 7 8 9 10 11 12 13 14 :15\r\n"
        ":s 353 Bob = #k :@ +\r\n:s 366 Bob #k :End\r\n");
    // The batch also holds a zero byte inside a message, built from its own string because a
    // literal would end there, and a line with 16 parameters, one more than an IRC message may
    // have.
    EXPECT_EQ(recorder.take(), Lines{});
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    // The last two lines of the batch are a complete names answer whose entries are bare signs
    // with no nick behind them. It replaces ann, Bob and carl with an empty list.
    EXPECT_EQ(recorder.take(), (Lines{"users 1 #k 0"}));
    // A names list is kept within its bound.
    std::string names;
    // 52 lines of 80 names make 4160, which is 64 more than the 4096 kept. A name takes at most
    // six bytes with its space, so a line is at most 17 + 480 + 2 = 499 bytes and is not refused
    // for its length.
    for (int line = 0; line < 52; ++line) {
        names += ":s 353 Bob = #k :";
        for (int i = 0; i < 80; ++i) names += "u" + std::to_string(line * 80 + i) + " ";
        names += "\r\n";
    }
    serve(names + ":s 366 Bob #k :End\r\n");
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    const Lines calls = recorder.take();
    ASSERT_EQ(calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line: the count at the bound, and the first name sent still in first place.
    EXPECT_EQ(calls[0].rfind("users 1 #k 4096 u0/0 ", 0), 0u);
}

TEST_F(ChatLayer, AServerThatNeverWelcomesLosesTheConnectionInTime) {
    // The two steps test both sides of the limit: one second short of it nothing happens, and
    // exactly on it the connection is given up.
    clock.advanceSeconds(kChatAnswerSeconds - 1);
    chatThink(chat);
    EXPECT_EQ(recorder.take(), Lines{});
    clock.advanceSeconds(1);
    chatThink(chat);
    // The second think shows that the failure is not reported again.
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"connect 0", "disconnected The chat server did not answer in time"}));
    EXPECT_EQ(chatIsConnected(chat), CHATFalse);
    // Only the registration was ever sent. A connection that was not welcomed closes without a
    // QUIT.
    EXPECT_EQ(heard(), "NICK Bob\r\nUSER bob 0 * :Bob Full\r\n");
    char byte;
    // On this non-blocking end 0 means that the layer has closed its socket. With the socket still
    // open and nothing waiting, read would return -1.
    EXPECT_EQ(::read(server, &byte, 1), 0);  // closed
}

TEST_F(ChatLayer, EntriesAndQuestionsLeftUnansweredEndInTime) {
    welcome();
    chatEnterChannel(chat, "#slow", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
    chatEnumUsers(chat, "#other", Recorder::enumerated, &recorder, CHATFalse);
    EXPECT_EQ(heard(), "JOIN #slow\r\nNAMES #other\r\n");
    clock.advanceSeconds(kChatAnswerSeconds - 1);
    chatThink(chat);
    EXPECT_EQ(recorder.take(), Lines{});
    clock.advanceSeconds(1);
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"enter 0 7 #slow", "users 0 #other 0"}));
    // The server may still grant the entry after the layer has given up, so the layer leaves the
    // channel to keep both sides agreed that it is not in it.
    EXPECT_EQ(heard(), "PART #slow\r\n");
    // Answers that come too late change nothing; the connection stays.
    serve(
        ":Bob!b@h JOIN #slow\r\n:s 353 Bob = #slow :Bob\r\n:s 366 Bob #slow :End\r\n"
        ":s 353 Bob = #other :dan\r\n:s 366 Bob #other :End\r\n");
    // The late JOIN and names answers find neither a pending entry nor an open question, so they
    // neither enter #slow nor call back a second time.
    EXPECT_EQ(recorder.take(), Lines{});
    EXPECT_EQ(chatIsConnected(chat), CHATTrue);
    // Entered in time, a channel stays entered however long it is kept.
    chatEnterChannel(chat, "#k", "", &recorder.channel, Recorder::entered, &recorder, CHATFalse);
    serve(":Bob!b@h JOIN #k\r\n:s 353 Bob = #k :Bob\r\n:s 366 Bob #k :End\r\n");
    // The limit belongs to the wait for an answer, so ten times that span must do nothing to a
    // channel whose names list has arrived.
    clock.advanceSeconds(10 * kChatAnswerSeconds);
    chatThink(chat);
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    EXPECT_EQ(recorder.take(), (Lines{"enter 1 0 #k", "users 1 #k 1 Bob/0"}));
}

TEST_F(ChatLayer, ReportsTheDisconnectionOnce) {
    enterK();
    ::close(server);
    // Without this TearDown would close the same number again, which could by then belong to
    // another descriptor.
    server = -1;
    chatThink(chat);
    chatThink(chat);
    EXPECT_EQ(recorder.take(), (Lines{"disconnected The chat server closed the connection"}));
    EXPECT_EQ(chatIsConnected(chat), CHATFalse);
    // On a lost connection the question is dropped without a callback, not even a failed one, and
    // the disconnect after it does not repeat the report. The empty take below checks both.
    chatEnumUsers(chat, "#k", Recorder::enumerated, &recorder, CHATFalse);
    chatDisconnect(chat);
    chat = nullptr;
    EXPECT_EQ(recorder.take(), Lines{});
}

TEST_F(ChatLayer, DisconnectingSaysGoodbyeAndMayHappenWithinACallback) {
    enterK();
    chatDisconnect(chat);
    chat = nullptr;
    // No think is needed here: the callback has run by the time chatDisconnect returns. A param
    // given to the layer must therefore still be alive during that call.
    EXPECT_EQ(recorder.take(), (Lines{"disconnected Disconnected"}));
    // The bytes written before the layer closed its end can still be read from this one, so the
    // goodbye can be checked afterwards.
    EXPECT_EQ(heard(), "QUIT :Later!\r\n");
    char byte;
    EXPECT_EQ(::read(server, &byte, 1), 0);  // closed

    // A connection closed by its own nick-error callback stops reading at once.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    CHAT second = chatConnectSocket(pair[0], "Ann", "ann", "", &recorder.global, Recorder::nickError,
                                    Recorder::connected, &recorder);
    // The hook is set after connecting but before the first think. That is early enough, because
    // the callback looks it up when it runs.
    recorder.onNickError = [](CHAT refused) { chatDisconnect(refused); };
    // Both lines are written at once, so the welcome is already waiting when the first line closes
    // the connection. If reading went on, "connect 1" would be recorded too.
    const std::string lines = ":s 433 * Ann :in use\r\n:s 001 Ann :Welcome\r\n";
    ASSERT_EQ(::write(pair[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    // This is the last use of second: its handle is gone once the callback has closed it, so there
    // is no disconnect after it.
    chatThink(second);
    EXPECT_EQ(recorder.take(), (Lines{"nickerror 0 Ann", "disconnected Disconnected"}));
    ::close(pair[1]);
}

TEST(ChatConnect, AnswersNullWhenItCannotConnect) {
    Recorder recorder;
    // A port nobody listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is left at 0, so the system picks a free one and getsockname reads it back. The
    // probe never listens, and once it is closed a connection to that port is refused.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int closedPort = ntohs(address.sin_port);
    ::close(probe);

    struct Case {
        const char* server;
        int port;
        const char* nick;
    } cases[] = {{"", 6667, "Bob"},
                 {nullptr, 6667, "Bob"},
                 {"127.0.0.1", 0, "Bob"},
                 {"127.0.0.1", 70000, "Bob"},
                 {"127.0.0.1", closedPort, "Big Bob"},
                 {"127.0.0.1", closedPort, "Bob\r\nQUIT"}};
    // The cases are an empty or null server, ports outside 1 to 65535, and nicks that could not go
    // into a NICK line because of a space or a line end.
    for (const Case& c : cases)
        EXPECT_EQ(chatConnect(c.server, c.port, c.nick, "bob", "Bob", &recorder.global, Recorder::nickError,
                              Recorder::connected, &recorder, CHATFalse),
                  nullptr)
            << (c.server ? c.server : "null") << ":" << c.port << " " << c.nick;

    // Refused on the loopback address: null at once, or a failed connect and one disconnection.
    CHAT refused = chatConnect("127.0.0.1", closedPort, "Bob", "bob", "Bob", &recorder.global, Recorder::nickError,
                               Recorder::connected, &recorder, CHATFalse);
    // Both outcomes are allowed because a refusal may be known during the call or only in a later
    // think.
    if (refused != nullptr) {
        // This test does not replace the clock and waits in real time, up to 200 rounds of 5 ms,
        // about one second. The sleep is skipped once something has been recorded.
        for (int i = 0; i < 200 && recorder.calls.empty(); ++i) {
            chatThink(refused);
            if (recorder.calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The loop stops at the first sign of a callback, so finding two lines means that the same
        // think delivered both.
        EXPECT_EQ(recorder.calls.size(), 2u);
        if (recorder.calls.size() == 2) {
            EXPECT_EQ(recorder.calls[0], "connect 0");
            EXPECT_EQ(recorder.calls[1].rfind("disconnected Could not connect", 0), 0u);
        }
        chatDisconnect(refused);
    }
}

TEST(ChatClient, DoesNothingWithoutAConnectionAndClosesOnce) {
    Recorder recorder;
    {
        // The inner block makes the destructor run before the record is checked, so a callback
        // from there would be seen as well.
        Chat client(Recorder::connected, Recorder::nickError, &recorder.global, &recorder.channel, Recorder::entered,
                    Recorder::enumerated, &recorder);
        client.update();
        client.enterChannel("#k", "");
        client.leaveChannel("#k", "bye");
        client.sendChatMessage("#k", "hi");
        client.sendUserChatMessage("ann", "hi");
        client.getUsers("#k");
        client.disconnect();
        client.connectToChat("", 6667, "Bob", "Bob", "Bob");  // no server named: no connection
        EXPECT_EQ(client.getConnection(), nullptr);
    }
    EXPECT_EQ(recorder.calls, Lines{});

    // With a connection: disconnecting twice, then destroying the client, closes it once.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog the system completes the connection on its own, so the client can connect in
    // this same thread before accept is called.
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // Declared outside the block because it is read after the client has been destroyed, to see
    // the end of the connection.
    int accepted = -1;
    {
        Chat client(Recorder::connected, Recorder::nickError, &recorder.global, &recorder.channel, Recorder::entered,
                    Recorder::enumerated, &recorder);
        client.connectToChat("127.0.0.1", ntohs(address.sin_port), "Bob", "bob", "Bob");
        ASSERT_NE(client.getConnection(), nullptr);
        accepted = ::accept(listener, nullptr, nullptr);
        client.disconnect();
        client.disconnect();
        EXPECT_EQ(client.getConnection(), nullptr);
    }
    // The connection was never welcomed, yet closing it on purpose gives only the disconnection
    // and no "connect 0".
    EXPECT_EQ(recorder.calls, (Lines{"disconnected Disconnected"}));
    char buffer[256];
    ssize_t got = 0;
    // The registration lines are read past until the end. This socket blocks, so the loop also
    // waits for the client's side to close.
    while ((got = ::read(accepted, buffer, sizeof buffer)) > 0) {
    }
    EXPECT_EQ(got, 0);  // closed, with no quit before a welcome
    ::close(accepted);
    ::close(listener);
}

// ---- The lobby's chat operations and handlers ----

// The chat layer's time (and so the lobby's limit on chat lines) passes only when the test moves it.
class LobbyChat : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        // The manual clock goes in after the base fixture is up and comes out before it is taken
        // down. It must not stay installed past the test, since it is a member of this fixture.
        chatSetClock(&clock);
    }
    void TearDown() override {
        chatSetClock(nullptr);
        Lobby::TearDown();
    }
    ReZudizururuzLobby& lobby() { return *menu->getLobby(); }
    QvListBoxData& chatList() { return *menu->getServerChatList(); }
    QvListBoxData& userList() { return *menu->getUserOnlineList(); }

    // The cell is used without a null check, which holds because the rows run only up to the
    // list's own count. The list takes the column first and the row second.
    static Lines rows(const QvListBoxData& list) {
        Lines texts;
        // A wide line's text is its wide text, narrowed.
        for (int row = 0; row < list.getNumberOfRows(); ++row)
            texts.push_back(cellOf(list, 0, row)->isWide ? QvMenu::wideStringToString(list.getWCellData(0, row))
                                                         : list.getCellData(0, row));
        return texts;
    }
    // A missing cell gives an empty vector, so a comparison with a colour fails as a test and does
    // not follow a null pointer.
    static std::vector<float> colour(const QvListBoxData& list, int row) {
        const QvListBoxData::CellData* cell = cellOf(list, 0, row);
        if (cell == nullptr) return {};
        return {cell->red, cell->green, cell->blue, cell->alpha};
    }

    vosk::zarn::ManualClock clock;
};

const std::vector<float> kWhite{1, 1, 1, 1};
// The colour of the user's own row in the user list. Lines in the chat list are white, one's own
// included.
const std::vector<float> kOwn{0.2f, 0.2f, 1, 1};

TEST_F(LobbyChat, NewNicknameCountsOnBehindTheLastUnderscoreOfTheRefusedName) {
    // The part behind the last underscore, 4, is read as a number and raised to 5, and the space
    // in the rest becomes an underscore.
    EXPECT_EQ(lobby().getNewNickname("Big Bob_4"), "Big_Bob_5");
    EXPECT_EQ(taken(),
              "\nSTREAM_DEBUG: Getting newName: Big Bob_4\nSTREAM_DEBUG: id: 4\nSTREAM_DEBUG: iId: 5"
              "\nSTREAM_DEBUG: Returning newName: Big_Bob_5");
    // The number is read as far as it goes: "41x" counts as 41, " 7" as 7 and "007" as 7. A part
    // with no number counts as 0, so John_Smith loses Smith and becomes John_1. 2147483646 can
    // still be raised, but 2147483647 cannot, and like numbers too large or too small for an int
    // it starts again at 1.
    const std::pair<const char*, const char*> cases[] = {{"Bob", "Bob_1"},
                                                         {"Bob_1", "Bob_2"},
                                                         {"Bob_9", "Bob_10"},
                                                         {"Big Bob", "Big_Bob_1"},
                                                         {"", "_1"},
                                                         {"_", "_1"},
                                                         {"John_Smith", "John_1"},
                                                         {"Bob_007", "Bob_8"},
                                                         {"Bob_", "Bob_1"},
                                                         {"Bob_-3", "Bob_-2"},
                                                         {"Bob_41x", "Bob_42"},
                                                         {"Bob_ 7", "Bob_8"},
                                                         {"Bob_2147483646", "Bob_2147483647"},
                                                         {"Bob_2147483647", "Bob_1"},
                                                         {"Bob_99999999999999999999", "Bob_1"},
                                                         {"Bob_-99999999999", "Bob_1"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(lobby().getNewNickname(name), expected) << name;
    // A name without an underscore has no id lines.
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: Getting newName: Bob\nSTREAM_DEBUG: Returning newName: Bob_1\n"),
              std::string::npos);
}

TEST_F(LobbyChat, WithoutAChatClientTheTextsAreKeptAndOnlyTheLineIsWritten) {
    EXPECT_EQ(lobby().getChatClient(), nullptr);
    lobby().startChat();
    // Without a client this only stores the nickname and the channel and writes nothing.
    // enterChannel below then logs the stored channel, while stopChat adds no line.
    lobby().connectToChat("Bob", "bob", "Bob Full", "#korrin");
    EXPECT_EQ(lobby().getNickname(), "Bob");
    EXPECT_EQ(lobby().getChannel(), "#korrin");
    EXPECT_EQ(taken(), "");
    lobby().enterChannel();
    lobby().stopChat();
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: enterChannel: #korrin");
    EXPECT_EQ(rows(chatList()), Lines{});
    EXPECT_EQ(rows(userList()), Lines{});
}

TEST_F(LobbyChat, HandlersWriteTheirLinesAndRowsIntoTheMenusChatLists) {
    EXPECT_EQ(menu->findListBoxData("Chat", "ServerChatList"), &chatList());
    EXPECT_EQ(menu->findListBoxData("Chat", "UserOnlineList"), &userList());
    EXPECT_EQ(menu->findListBoxData("Chat", "ChatMessages"), nullptr);
    EXPECT_EQ(menu->findListBoxData("Other", "UserOnlineList"), nullptr);
    EXPECT_EQ(chatList().getNumberOfCols(), 1);
    // getMaxStringWidth takes no column, so the column is made the active one first.
    chatList().setActiveCol(0);
    EXPECT_EQ(chatList().getMaxStringWidth(), 100);
    EXPECT_EQ(userList().getNumberOfCols(), 1);
    userList().setActiveCol(0);
    EXPECT_EQ(userList().getMaxStringWidth(), 200);

    // This sets the nickname that the handlers compare user names with when they choose a row's
    // colour.
    lobby().connectToChat("Bob", "Bob", "Bob", "#korrin");
    // The handlers take their owner as a void* and need the lobby behind it, so this is the
    // pointer to pass. The chat handle may be null here because they do not depend on it.
    void* owner = menu->getLobby();
    qvChatChannelMessage(nullptr, "#korrin", "ann", "hi", 0, owner);
    qvChatPrivateMessage(nullptr, "ann", "hi", 0, owner);
    EXPECT_EQ(taken(),
              "\nSTREAM_DEBUG: qvChatChannelMessage\nSTREAM_DEBUG: user: ann message: himsg: <ann> hi"
              "\nSTREAM_DEBUG: qvChatPrivateMessage");
    EXPECT_EQ(rows(chatList()), (Lines{"<ann> hi", "<CHAT_PRIVATE><ann> hi"}));
    // The private line is stored as wide text and the channel line as narrow text, which is why
    // rows() asks each cell which one it holds.
    EXPECT_EQ(chatList().getWCellData(0, 1), u"<CHAT_PRIVATE><ann> hi");
    EXPECT_EQ(colour(chatList(), 0), kWhite);
    EXPECT_EQ(colour(chatList(), 1), kWhite);

    const char* users[] = {"Bob", "bob", "ann"};
    int modes[] = {0, 2, 1};
    // Each user listed goes through the joined handler, hence one qvChatUserJoined line per name.
    // Names are compared with their case, so bob is not taken for Bob and stays white. The modes
    // do not show in the rows.
    qvChatEnumUsersCallback(nullptr, CHATTrue, "#korrin", 3, users, modes, owner);
    EXPECT_EQ(rows(userList()), (Lines{"<Bob> ", "<bob> ", "<ann> "}));
    EXPECT_EQ(colour(userList(), 0), kOwn);
    EXPECT_EQ(colour(userList(), 1), kWhite);
    EXPECT_EQ(colour(userList(), 2), kWhite);
    EXPECT_EQ(taken(),
              "\nSTREAM_DEBUG: qvChatEnumUsersCallback\nSTREAM_DEBUG: qvChatUserJoined"
              "\nSTREAM_DEBUG: qvChatUserJoined\nSTREAM_DEBUG: qvChatUserJoined");

    // The handlers that only say their name.
    CHATChannelMode mode;
    qvChatRaw(nullptr, ":s 001 Bob :hi", owner);
    qvChatInvited(nullptr, "#x", "ann", owner);
    qvChatKicked(nullptr, "#korrin", "ann", "out", owner);
    qvChatUserChangedNick(nullptr, "#korrin", "ann", "anne", owner);
    qvChatTopicChanged(nullptr, "#korrin", "topic", owner);
    qvChatChannelModeChanged(nullptr, "#korrin", &mode, owner);
    qvChatUserModeChanged(nullptr, "#korrin", "ann", 2, owner);
    qvChatUserListUpdated(nullptr, "#korrin", owner);
    qvChatNewUserList(nullptr, "#korrin", 3, users, modes, owner);
    qvChatBroadcastKeyChanged(nullptr, "#korrin", "ann", "b_key", "value", owner);
    // The owner is null here, so the handler must stop after its log line and not ask a lobby for
    // a new nickname.
    qvChatNickErrorCallback(nullptr, 0, "Bob", nullptr);
    EXPECT_EQ(taken(),
              "\nSTREAM_DEBUG: qvChatRaw: :s 001 Bob :hi\nSTREAM_DEBUG: qvChatInvited"
              "\nSTREAM_DEBUG: qvChatKicked\nSTREAM_DEBUG: qvChatUserChangedNick"
              "\nSTREAM_DEBUG: qvChatTopicChanged\nSTREAM_DEBUG: qvChatChannelModeChanged"
              "\nSTREAM_DEBUG: qvChatUserModeChanged\nSTREAM_DEBUG: qvChatUserListUpdated"
              "\nSTREAM_DEBUG: qvChatNewUserList\nSTREAM_DEBUG: qvChatBroadcastKeyChanged"
              "\nSTREAM_DEBUG: qvChatNickErrorCallback");
    // None of the handlers above touches a list, not even qvChatNewUserList, which is given three
    // users.
    EXPECT_EQ(rows(chatList()).size(), 2u);
    EXPECT_EQ(rows(userList()).size(), 3u);

    // Without a client the departure empties the list and asks nobody; the disconnection empties both.
    qvChatUserParted(nullptr, "#korrin", "ann", 0, "bye", "", owner);
    EXPECT_EQ(rows(userList()), Lines{});
    qvChatDisconnected(nullptr, "gone", owner);
    EXPECT_EQ(rows(chatList()), Lines{});
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: qvChatUserParted\nSTREAM_DEBUG: qvChatDisconnected");
}

TEST_F(LobbyChat, AFloodOfLinesIsLoggedWithinTheLimitAndTheChatListKeepsTheLatest) {
    lobby().connectToChat("Bob", "Bob", "Bob", "#korrin");
    void* owner = menu->getLobby();
    // Five more than the list holds, so messages 0 to 4 must fall out and "<ann> 5" becomes the
    // first row. The clock stands still, so all of them count towards the same second.
    const int sent = kMostChatLines + 5;
    for (int i = 0; i < sent; ++i) qvChatChannelMessage(nullptr, "#korrin", "ann", std::to_string(i).c_str(), 0, owner);
    // Two lines a message: those of the first 20 messages are written this second.
    const std::string said = taken();
    size_t lines = 0;
    // Each log line begins with this marker, so counting the marker counts the lines. Going on
    // from at + 1 keeps the same one from being found again.
    for (size_t at = said.find("\nSTREAM_DEBUG: "); at != std::string::npos; at = said.find("\nSTREAM_DEBUG: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(ReZudizururuzLobby::kChatLinesPerSecond));
    EXPECT_NE(said.find("msg: <ann> 19"), std::string::npos);
    EXPECT_EQ(said.find("<ann> 20"), std::string::npos);
    // The list keeps its latest lines.
    ASSERT_EQ(chatList().getNumberOfRows(), kMostChatLines);
    EXPECT_EQ(chatList().getCellData(0, 0), "<ann> 5");
    EXPECT_EQ(chatList().getCellData(0, kMostChatLines - 1), "<ann> " + std::to_string(sent - 1));
    // On a full list a private line pushes out the oldest row like any other line. Its log line is
    // held back too, which is the extra 1 in the count below.
    qvChatPrivateMessage(nullptr, "ann", "psst", 0, owner);
    EXPECT_EQ(chatList().getNumberOfRows(), kMostChatLines);
    EXPECT_EQ(rows(chatList()).back(), "<CHAT_PRIVATE><ann> psst");

    // The next second begins with the count of the lines held back.
    clock.advanceSeconds(1);
    qvChatRaw(nullptr, "PING :x", owner);
    // Of the 2 * sent lines of the messages and the one private line, kChatLinesPerSecond were
    // written and the rest are counted here. The notice appears only when a line comes in the new
    // second, and ahead of that line.
    EXPECT_EQ(taken(), "\nSTREAM_LOG: Chat: " + std::to_string(2 * sent + 1 - ReZudizururuzLobby::kChatLinesPerSecond) +
                           " more lines about the chat server not logged\nSTREAM_DEBUG: qvChatRaw: PING :x");
}

// ---- The whole chat against the stand-in chat server ----

// tools/testtools/chat_server.py on 127.0.0.1, driven through its control port.
class ChatStandIn : public korrin_test::ControlledStandIn {
public:
    explicit ChatStandIn(const std::string& options) : ControlledStandIn("chat_server.py", options) {}
};

class LobbyChatServer : public LobbyChat {
protected:
    void TearDown() override {
        // The client was given the menu's lobby and runs on the manual clock, so it must go before
        // the base class takes those down.
        client.reset();
        ::unsetenv("KORRIN_CHAT_SERVER");
        LobbyChat::TearDown();
    }
    // Pumps the chat client until the condition holds (at most five seconds).
    bool pumpUntil(const std::function<bool()>& condition) {
        // The server is another process and answers in real time, so this limit uses the system's
        // clock and not the fixture's manual one.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Callbacks arrive only through update, so waiting without it would never change a
            // list. The condition is tested again afterwards to save the sleep, so it may run
            // twice in a round and has to bear repetition.
            client->update();
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The command is sent again on every test of the condition, so only questions belong here.
    // Commands that change something, such as join or say, go through ask once.
    bool askUntil(ChatStandIn& server, const std::string& command, const std::string& answer) {
        return pumpUntil([&] { return server.ask(command) == answer; });
    }

    std::unique_ptr<LobbyChatClient> client;
};

TEST_F(LobbyChatServer, ConnectsUnderAFreeNickEntersItsChannelAndKeepsItsLists) {
    ChatStandIn server("--member '#korrin=Bob' --seconds 30");
    ASSERT_NE(server.port, 0);
    ::setenv("KORRIN_CHAT_SERVER", ("127.0.0.1:" + std::to_string(server.port)).c_str(), 1);
    client = std::make_unique<LobbyChatClient>(menu->getLobby());
    // Creating the client is enough to make it known to the lobby; no further call links the two.
    ASSERT_EQ(lobby().getChatClient(), &client->getChat());

    // Bob is taken: the refused connection is closed and Bob_1 enters the channel.
    lobby().connectToChat("Bob", "Bob", "Bob", "#korrin");
    // Two rows mean that the whole chain has run: Bob refused, a second connection as Bob_1, the
    // welcome, the entry into the stored channel and the list of its users.
    ASSERT_TRUE(pumpUntil([&] { return userList().getNumberOfRows() == 2; })) << taken();
    EXPECT_EQ(lobby().getNickname(), "Bob_1");
    EXPECT_EQ(rows(userList()), (Lines{"<Bob> ", "<Bob_1> "}));
    EXPECT_EQ(colour(userList(), 0), kWhite);
    EXPECT_EQ(colour(userList(), 1), kOwn);
    // Two connections were opened, one for each nick, and the refused one has been closed. It is
    // asked repeatedly because the server may notice the close a little later.
    EXPECT_TRUE(askUntil(server, "clients", "open 2 closed 1"));
    const std::string said = taken();
    // Each text is a run of lines that must follow one another directly, so it checks the order
    // within a step. The order of the three steps is not compared.
    for (const char* line : {"\nSTREAM_DEBUG: qvChatNickErrorCallback\nSTREAM_DEBUG: Getting newName: Bob"
                             "\nSTREAM_DEBUG: Returning newName: Bob_1",
                             "\nSTREAM_DEBUG: qvChatConnectCallback\nSTREAM_DEBUG: enterChannel: #korrin",
                             "\nSTREAM_DEBUG: qvChatEnterChannelCallback\nSTREAM_DEBUG: qvChatEnumUsersCallback"
                             "\nSTREAM_DEBUG: qvChatUserJoined\nSTREAM_DEBUG: qvChatUserJoined"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " in " << said;

    // Lines of others, in the channel and in private, and one's own line coming back.
    EXPECT_EQ(server.ask("join ann #korrin"), "ok");
    EXPECT_EQ(server.ask("say ann #korrin hi"), "ok");
    EXPECT_EQ(server.ask("say ann Bob_1 hi"), "ok");
    ASSERT_TRUE(pumpUntil([&] { return chatList().getNumberOfRows() == 2; }));
    // The empty line sends nothing and adds no row, so the third row waited for below must be
    // hello.
    client->getChat().sendChatMessage("#korrin", "");
    client->getChat().sendChatMessage("#korrin", "hello");
    ASSERT_TRUE(pumpUntil([&] { return chatList().getNumberOfRows() == 3; }));
    EXPECT_EQ(rows(chatList()), (Lines{"<ann> hi", "<CHAT_PRIVATE><ann> hi", "<Bob_1> hello"}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(colour(chatList(), row), kWhite) << row;
    EXPECT_TRUE(askUntil(server, "heard", "PRIVMSG #korrin :hello"));
    EXPECT_EQ(rows(userList()), (Lines{"<Bob> ", "<Bob_1> ", "<ann> "}));

    // A departure leaves one row per remaining user.
    clock.advanceSeconds(1);  // a new second for the chat's lines
    EXPECT_EQ(server.ask("part ann #korrin"), "ok");
    // The departure empties the list and asks the server for the users again, so it passes through
    // shorter states. The wait is therefore for the exact rows and not for a count.
    ASSERT_TRUE(pumpUntil([&] { return rows(userList()) == Lines{"<Bob> ", "<Bob_1> "}; })) << taken();

    // The disconnection empties both lists.
    clock.advanceSeconds(1);
    EXPECT_EQ(server.ask("drop"), "ok");
    ASSERT_TRUE(pumpUntil([&] { return userList().getNumberOfRows() == 0 && chatList().getNumberOfRows() == 0; }));
    // The new second begun above leaves room for this line, which might otherwise be held back by
    // the limit.
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: qvChatDisconnected"), std::string::npos);
}

TEST_F(LobbyChatServer, WithoutAChatServerNamedTheClientStaysUnconnected) {
    ::unsetenv("KORRIN_CHAT_SERVER");
    client = std::make_unique<LobbyChatClient>(menu->getLobby());
    lobby().connectToChat("Bob", "Bob", "Bob", "#korrin");
    EXPECT_EQ(client->getChat().getConnection(), nullptr);
    // The nickname is stored even though no connection could be made.
    EXPECT_EQ(lobby().getNickname(), "Bob");
    ::setenv("KORRIN_CHAT_SERVER", "127.0.0.1:notaport", 1);
    // A server is named this time, but its port is not a number, so the attempt ends without a
    // connection as well.
    lobby().connectToChat("Bob", "Bob", "Bob", "#korrin");
    EXPECT_EQ(client->getChat().getConnection(), nullptr);
}

}  // namespace
