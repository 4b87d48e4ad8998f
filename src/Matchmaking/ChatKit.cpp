/*
 * Speaks the IRC line protocol over a non-blocking socket and turns the server's lines into
 * callbacks. chatConnect queues the registration, and chatThink must then be called repeatedly: it
 * runs queued events, finishes the connect, reads bytes through receive, take and handle, and ends
 * what went unanswered too long. Requests such as entering a channel put a record in the
 * connection and send a line; the server's answer is matched to that record by name. Callbacks run
 * from chatThink, from chatDisconnect and, for an entered channel, from chatEnumUsers. They may
 * call back in, so state is copied or looked up again around them.
 */
#include "Matchmaking/ChatKit.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/LineLimit.h"

namespace vosk::matchmaking::chat {

// What a connection keeps (named: the connection's own type holds it).
namespace chatstate {

// The most users a list keeps, the most bytes waiting to be sent, the most bytes read in one think.
constexpr size_t kMaxUsers = 4096;
// Output piles up while the connect is pending or the socket takes no more; past this size send
// drops new lines instead of growing the buffer.
constexpr size_t kMaxWaitingOutput = 65536;
// Keeps one think from reading forever when the server sends faster than the lines are handled;
// what is left stays in the socket for the next think.
constexpr size_t kReadPerThink = 65536;
// The most parameters of one line.
constexpr size_t kMaxParams = 15;
// Warnings about what one server sends: at most this many a second.
constexpr int kWarningsPerSecond = 4;

// Shared by all connections. Null means the monotonic clock; see chatGetClock.
const zarn::Clock* setClock = nullptr;

double now() { return chatGetClock().seconds(); }

// A user in a channel's list. The mode is a set of bits, so a user can be operator and voiced at
// once.
struct User {
    std::string nick;
    int mode = CHAT_NORMAL;
};
using Users = std::vector<User>;

// A channel that is entered or being entered. It is added when the JOIN is sent, so that the
// server's answers find it by name, and removed when the entry fails, the user leaves or is
// kicked, or the connection is lost. The callbacks record is not owned and is not null, since
// chatEnterChannel refuses a null one.
struct Channel {
    std::string name;
    bool entered = false;  // the names list of the entry has ended
    chatChannelCallbacks* callbacks = nullptr;
    chatEnterChannelCallback enterCallback = nullptr;
    void* enterParam = nullptr;
    Users users;
    Users incoming;  // a names list being received
    // Tells the first line of a names list from the following ones: the first clears incoming, the
    // others add to it. Until the list ends, users keeps the previous complete list.
    bool receivingNames = false;
    CHATChannelMode mode;
    double asked = 0.0;  // when the entry was sent
};

// A question about the users of a channel the connection is not in.
struct EnumRequest {
    std::string channel;
    // Not null: chatEnumUsers refuses a question without a callback, so the answering code calls
    // it unchecked.
    chatEnumUsersCallback callback = nullptr;
    void* param = nullptr;
    Users users;
    double asked = 0.0;  // when the question was sent
};

// One line from the server, split.
struct Line {
    std::string nick;  // of the prefix; empty without one
    std::string command;
    std::vector<std::string> params;

    // A parameter past the end reads as an empty text, so callers can ask for optional ones, such
    // as a reason, without checking the count first.
    const std::string& param(size_t i) const {
        static const std::string empty;
        return i < params.size() ? params[i] : empty;
    }
};

// Folds the ASCII letters only, whatever the locale; other bytes must match exactly.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Nicknames and channel names compare without regard to case.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool isChannelName(const std::string& text) {
    return !text.empty() && (text[0] == '#' || text[0] == '&' || text[0] == '+' || text[0] == '!');
}

// A text that can stand in a line: no line end.
bool fitsInLine(const char* text) { return std::strpbrk(text, "\r\n") == nullptr; }
// A word of a line: not empty, no blank, comma or line end, not beginning with a colon.
bool isWord(const char* text) { return text[0] != '\0' && text[0] != ':' && std::strpbrk(text, " ,\r\n\a") == nullptr; }

// Splits a line: an optional ":prefix", the command, up to 15 parameters, the last of which may
// be a ":trailing" text holding blanks. False for a line that is none.
bool parseLine(const std::string& text, Line& line) {
    size_t at = 0;
    // Skips blanks, then takes everything up to the next blank or the end, leaving the position
    // there. At the end of the text it gives an empty word.
    const auto word = [&](std::string& into) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        into.assign(text, start, at - start);
    };
    if (!text.empty() && text[0] == ':') {
        ++at;
        std::string prefix;
        word(prefix);
        // Keeps the nick alone: "ann!a@host" gives "ann". A prefix with neither mark, such as a
        // server's name, is kept whole.
        line.nick = prefix.substr(0, prefix.find_first_of("!@"));
        if (line.nick.empty()) return false;
    }
    word(line.command);
    if (line.command.empty()) return false;
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        // A sixteenth parameter refuses the whole line rather than being cut off.
        if (line.params.size() == kMaxParams) return false;
        // The rest of the line is one parameter, blanks included, and ends the parsing. ":ann!a@h
        // PRIVMSG #x :hi all" gives the nick "ann", the command "PRIVMSG" and the parameters "#x"
        // and "hi all".
        if (text[at] == ':') {
            line.params.push_back(text.substr(at + 1));
            break;
        }
        word(line.params.emplace_back());
    }
    return true;
}

// The nicks of a names list, each with its mode: "@" an operator, "+" a voiced user.
void addNames(const std::string& names, Users& users, bool& warned) {
    size_t at = 0;
    while (at < names.size()) {
        // Without a further blank, find gives npos and the end becomes the size of the text. For
        // "ann bob" the first nick ends at 3 and the next starts at 4; the second ends at 7, and
        // position 8 ends the loop.
        const size_t end = std::min(names.find(' ', at), names.size());
        std::string nick = names.substr(at, end - at);
        at = end + 1;
        int mode = CHAT_NORMAL;
        // A nick may carry several marks, and each adds its bit: "@+ann" is operator and voiced.
        // The other three marks count as operator too.
        while (!nick.empty() && std::strchr("@+%~&", nick[0]) != nullptr) {
            if (nick[0] == '+')
                mode |= CHAT_VOICE;
            else
                mode |= CHAT_OP;
            nick.erase(0, 1);
        }
        // Two blanks in a row, or a mark standing alone, leave no nick to add.
        if (nick.empty()) continue;
        // The names already added stay; the rest of the line is left out. The flag belongs to the
        // connection and is not cleared, so this is said once per connection.
        if (users.size() >= kMaxUsers) {
            if (!warned) zarn::formatWarning("Chat: a names list longer than %zu users is cut", kMaxUsers);
            warned = true;
            return;
        }
        users.push_back(User{std::move(nick), mode});
    }
}

// Copies of a list's nicks and modes as the callbacks take them.
struct UserArrays {
    // Copies rather than references, because a callback may change or remove the channel whose
    // list is being shown.
    explicit UserArrays(const Users& users) {
        for (const User& user : users) {
            nicks.push_back(user.nick);
            modes.push_back(user.mode);
        }
        // Done only after nicks is complete: while that vector grows its strings move, and
        // pointers taken earlier would dangle.
        for (const std::string& nick : nicks) pointers.push_back(nick.c_str());
    }
    int count() const { return static_cast<int>(pointers.size()); }
    // An empty list is handed out as null together with a count of 0.
    const char** users() { return pointers.empty() ? nullptr : pointers.data(); }
    int* modeArray() { return modes.empty() ? nullptr : modes.data(); }

    std::vector<std::string> nicks;
    std::vector<const char*> pointers;
    std::vector<int> modes;
};

}  // namespace chatstate

using namespace chatstate;

// The state behind a CHAT handle. A socket below zero means the connection is gone although the
// handle still exists; freed means that the handle itself has been given up. The memory is
// released when freed is set and depth is back at 0, whichever of chatDisconnect and guarded gets
// there last.
struct ChatConnection {
    int socket = -1;
    bool connecting = false;  // the non-blocking connect has not completed
    bool welcomed = false;    // the server accepted the nick
    bool reported = false;    // the disconnection was reported
    bool freed = false;       // chatDisconnect ran; freed once the outermost think returns
    int depth = 0;            // thinks running on the stack
    double started = 0.0;     // when the connection was opened
    std::string nick;
    chatGlobalCallbacks* callbacks = nullptr;
    chatNickErrorCallback nickErrorCallback = nullptr;
    chatConnectCallback connectCallback = nullptr;
    void* param = nullptr;

    // Bytes not yet taken by the socket, each line with its line end.
    std::string output;
    // The beginning of a line whose end has not arrived; it is carried over from one read to the
    // next.
    std::string input;
    bool skippingLongLine = false;
    bool warnedNames = false;
    zarn::LineLimit warnings;
    std::vector<Channel> channels;
    std::vector<EnumRequest> enums;
    // Events to run at the start of the next think, so that a request's refusal or the echo of a
    // message does not call back from inside the request itself.
    std::vector<std::function<void()>> deferred;

    // To be asked again after every callback that may have disconnected, before more work is done.
    bool alive() const { return !freed && socket >= 0; }

    // Finds a channel whether entered or still being entered. The pointer holds only until
    // channels gains or loses an element, and a callback may cause either.
    Channel* channel(const std::string& name) {
        for (Channel& c : channels)
            if (sameName(c.name, name)) return &c;
        return nullptr;
    }
    // As channel, but null while the entry is still waiting for its names list.
    Channel* enteredChannel(const std::string& name) {
        Channel* c = channel(name);
        return c != nullptr && c->entered ? c : nullptr;
    }
    // Invalidates pointers into channels, so callers first copy out the name, callback and
    // parameter they still need. An unknown name changes nothing.
    void removeChannel(const std::string& name) {
        for (size_t i = 0; i < channels.size(); ++i)
            if (sameName(channels[i].name, name)) {
                channels.erase(channels.begin() + static_cast<long>(i));
                return;
            }
    }

    // A warning about what the server sent, within the rate.
    void warn(const std::string& text) {
        if (warnings.allow(now(), kWarningsPerSecond)) zarn::formatWarning("Chat: %s", text.c_str());
    }

    // Queues one line; a line that does not fit, or more than the waiting output may hold, is
    // dropped with a warning.
    void send(std::string text) {
        // The two bytes kept back are for the line end; a longer text is cut to leave room for
        // them.
        if (text.size() + 2 > kChatLineLimit) text.resize(kChatLineLimit - 2);
        if (output.size() + text.size() + 2 > kMaxWaitingOutput) {
            warn("the server reads nothing; a line to it is dropped");
            return;
        }
        output += text;
        output += "\r\n";
        // Tries at once. While connecting this does nothing, and the line leaves with the first
        // flush after the connect completes.
        flush();
    }

    void flush() {
        if (connecting || socket < 0) return;
        while (!output.empty()) {
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, which would end the process
            // by default. A partial send removes only the bytes taken, so the next flush goes on
            // in the middle of the line.
            const ssize_t sent = ::send(socket, output.data(), output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent <= 0) return;  // a full buffer waits; a failure shows when reading
            output.erase(0, static_cast<size_t>(sent));
        }
    }

    // The connection is gone: before the welcome, the connect fails; then the disconnection is
    // reported once.
    void lose(const char* reason) {
        // The state is cleared before any callback runs: a callback that sends or enters a channel
        // then finds the connection not alive and is turned away.
        if (socket >= 0) ::close(socket);
        socket = -1;
        const bool wasWelcomed = welcomed;
        welcomed = false;
        channels.clear();
        enums.clear();
        // Runs while a think holds depth up, so the connection still exists afterwards even if the
        // callback disconnects. In that case chatDisconnect has made the report, hence the test of
        // freed.
        if (!wasWelcomed && connectCallback != nullptr) connectCallback(this, CHATFalse, param);
        if (freed) return;
        report(reason);
    }

    void report(const char* reason) {
        if (reported) return;
        // Set before the callback, so that a chatDisconnect called from inside it does not report
        // a second time.
        reported = true;
        if (callbacks != nullptr && callbacks->disconnected != nullptr)
            callbacks->disconnected(this, reason, callbacks->param);
    }

    void checkConnect() {
        // A timeout of 0 only looks. The socket becomes writable when the connect ends, well or
        // badly, and SO_ERROR then tells which. Until then each think asks again and expire bounds
        // the wait.
        pollfd poller{socket, POLLOUT, 0};
        if (::poll(&poller, 1, 0) <= 0) return;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
            const std::string reason = std::string("Could not connect to the chat server: ") + std::strerror(error);
            lose(reason.c_str());
            return;
        }
        connecting = false;
    }

    void receive() {
        char buffer[4096];
        size_t total = 0;
        // The total is tested before each read, so the last read may pass the limit by a little.
        // At 4096 bytes a read, 65536 is reached after 16 full reads. A callback run by take may
        // disconnect, hence the test of alive in every round.
        while (alive() && total < kReadPerThink) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            // Zero bytes from a stream socket mean that the other side has closed it in order.
            if (got == 0) {
                lose("The chat server closed the connection");
                return;
            }
            if (got < 0) {
                // Nothing more to read for now, or an interrupted call: neither is a failure, and
                // the next think reads on.
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
                const std::string reason = std::string("The chat connection failed: ") + std::strerror(errno);
                lose(reason.c_str());
                return;
            }
            total += static_cast<size_t>(got);
            take(buffer, static_cast<size_t>(got));
        }
    }

    // Bytes from the server into lines; a line longer than the limit is refused up to its end.
    void take(const char* data, size_t size) {
        // Stops as soon as a handled line disconnects; the rest of the buffer is then dropped.
        for (size_t i = 0; i < size && alive(); ++i) {
            const char c = data[i];
            if (c == '\n') {
                if (skippingLongLine)
                    skippingLongLine = false;
                else {
                    // Lines end in "\r\n", but a bare "\n" is taken as well.
                    if (!input.empty() && input.back() == '\r') input.pop_back();
                    std::string text;
                    // Empties input before the callbacks run, so that the next line starts fresh.
                    text.swap(input);
                    if (!text.empty()) handle(text);
                }
                continue;
            }
            if (skippingLongLine) continue;
            // The limit counts the line end's two bytes, as it does in send. What has been
            // gathered is thrown away, and the rest is skipped up to the next "\n", so that the
            // tail is not read as a line of its own.
            if (input.size() + 2 > kChatLineLimit) {
                warn("a line from the server longer than " + std::to_string(kChatLineLimit) + " bytes is refused");
                input.clear();
                skippingLongLine = true;
                continue;
            }
            input.push_back(c);
        }
    }

    // The questions about the users of a channel, taken out of the waiting ones.
    std::vector<EnumRequest> takeRequests(const std::string& name) {
        std::vector<EnumRequest> taken;
        // The index stays where it is after an erase, because the next element has moved into that
        // place. The questions leave enums before their callbacks run, since a callback may ask
        // again and so change the vector being walked.
        for (size_t i = 0; i < enums.size();)
            if (sameName(enums[i].channel, name)) {
                taken.push_back(std::move(enums[i]));
                enums.erase(enums.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        return taken;
    }

    void handle(const std::string& text);
    // Ends the welcome, the entries and the questions that the server left unanswered too long.
    void expire();
    void names(const Line& line);
    void endOfNames(const Line& line);
    void enterFailed(const Line& line, CHATEnterResult result);
    void mode(const Line& line);
    void message(const Line& line);
    // The user leaves every entered channel that has them (a quit).
    void quit(const std::string& nick, const std::string& reason);
};

// Acts on one whole line. The branches above the test of welcomed cover the registration and PING;
// the others count only once the server has accepted the nick.
void ChatConnection::handle(const std::string& text) {
    // The callbacks take C strings, which would end at the NUL and show less than what was
    // received.
    if (text.find('\0') != std::string::npos) {
        warn("a line from the server holding a NUL byte is refused");
        return;
    }
    // The raw callback sees the line before it is parsed, including lines that are refused or
    // ignored below.
    if (callbacks != nullptr && callbacks->raw != nullptr) {
        callbacks->raw(this, text.c_str(), callbacks->param);
        if (!alive()) return;
    }
    Line line;
    if (!parseLine(text, line)) {
        warn("a line from the server that is no command is ignored");
        return;
    }
    const std::string& command = line.command;
    // Without a prefix the nick is empty and matches only an empty nick, which registrationFits
    // does not admit.
    const bool fromUs = sameName(line.nick, nick);
    if (command == "PING") {
        // The last parameter is sent back: "PING :abc" is answered "PONG :abc". This stands before
        // the test of welcomed, so that a PING during the registration is answered too.
        send("PONG :" + line.param(line.params.empty() ? 0 : line.params.size() - 1));
    } else if (command == "001") {
        // A repeated welcome must not report the connection a second time.
        if (welcomed) return;
        welcomed = true;
        // The server names the nick it registered, which may differ from the one asked for. It is
        // taken over, because own lines are recognised by comparing with it.
        if (!line.param(0).empty() && isWord(line.param(0).c_str())) nick = line.param(0);
        if (connectCallback != nullptr) connectCallback(this, CHATTrue, param);
    } else if (command == "431" || command == "432" || command == "433") {
        if (welcomed) return;  // no nick change is asked for once welcomed
        // The connection stays open and unwelcomed after this; the nick error callback decides
        // whether to connect again under another nick.
        const std::string refused = nick;
        if (nickErrorCallback != nullptr)
            nickErrorCallback(this, command == "433" ? CHAT_IN_USE : CHAT_INVALID, refused.c_str(), param);
    } else if (!welcomed) {
        return;  // nothing else counts before the welcome
    } else if (command == "JOIN") {
        Channel* c = channel(line.param(0));
        if (c == nullptr || line.nick.empty()) return;
        // The server confirms the own entry, but it is not reported yet: the names list follows,
        // and endOfNames reports it with the users known. Any half-received list is dropped first.
        if (fromUs) {
            c->receivingNames = false;
            c->incoming.clear();
            return;
        }
        // A user added before the list has ended would be lost, since endOfNames replaces users as
        // a whole.
        if (!c->entered) return;
        // The names list may already hold a user whose JOIN arrives after it; the user is neither
        // added nor reported twice.
        for (const User& user : c->users)
            if (sameName(user.nick, line.nick)) return;
        if (c->users.size() >= kMaxUsers) return warn("a channel of more than " + std::to_string(kMaxUsers) + " users");
        c->users.push_back(User{line.nick, CHAT_NORMAL});
        // A copy, because the callback may leave the channel and so destroy the string while it is
        // still reading it.
        const std::string name = c->name;
        if (c->callbacks->userJoined != nullptr)
            c->callbacks->userJoined(this, name.c_str(), line.nick.c_str(), CHAT_NORMAL, c->callbacks->param);
    } else if (command == "353") {
        names(line);
    } else if (command == "366") {
        endOfNames(line);
    } else if (command == "403" || command == "479") {
        enterFailed(line, CHATBadChannelName);
    } else if (command == "405") {
        enterFailed(line, CHATTooManyChannels);
    } else if (command == "471") {
        enterFailed(line, CHATChannelIsFull);
    } else if (command == "473") {
        enterFailed(line, CHATInviteOnlyChannel);
    } else if (command == "474") {
        enterFailed(line, CHATBannedFromChannel);
    } else if (command == "475") {
        enterFailed(line, CHATBadChannelPassword);
    } else if (command == "PART" || command == "KICK") {
        if (line.nick.empty()) return;
        // The parameters differ: "PART #x :bye" has the reason second and the leaver in the
        // prefix, while "KICK #x bob :bye" names bob second, gives the reason third and has the
        // kicker in the prefix.
        const bool kick = command == "KICK";
        const std::string name = line.param(0);
        const std::string who = kick ? line.param(1) : line.nick;
        const std::string reason = line.param(kick ? 2 : 1);
        Channel* c = enteredChannel(name);
        if (c == nullptr || who.empty()) return;
        // Copied out, because c points nowhere once removeChannel has run.
        chatChannelCallbacks* channelCallbacks = c->callbacks;
        // The user's own departure ends the channel here. Only a kick is reported, as leaving was
        // the user's own request.
        if (sameName(who, nick)) {
            const std::string kept = c->name;
            removeChannel(name);
            if (kick && channelCallbacks->kicked != nullptr)
                channelCallbacks->kicked(this, kept.c_str(), line.nick.c_str(), reason.c_str(),
                                         channelCallbacks->param);
            return;
        }
        // The callbacks get the name as it was spelled on entering, not as the server spelled it
        // in this line.
        const std::string kept = c->name;
        for (size_t i = 0; i < c->users.size(); ++i)
            if (sameName(c->users[i].nick, who)) {
                c->users.erase(c->users.begin() + static_cast<long>(i));
                if (channelCallbacks->userParted != nullptr)
                    channelCallbacks->userParted(this, kept.c_str(), who.c_str(), kick ? CHAT_KICKED : CHAT_LEFT,
                                                 reason.c_str(), kick ? line.nick.c_str() : "",
                                                 channelCallbacks->param);
                return;
            }
    } else if (command == "QUIT") {
        if (!line.nick.empty()) quit(line.nick, line.param(0));
    } else if (command == "NICK") {
        const std::string& renamed = line.param(0);
        if (line.nick.empty() || !isWord(renamed.c_str())) return;
        const std::string old = line.nick;
        // Changed before the callbacks, so that chatGetNick already answers the new nick inside
        // them.
        if (fromUs) nick = renamed;
        // The names are gathered first and each channel is looked up again, because a callback may
        // leave or enter channels and upset a walk over the vector itself.
        std::vector<std::string> names;
        for (const Channel& c : channels)
            if (c.entered) names.push_back(c.name);
        for (const std::string& name : names) {
            Channel* c = enteredChannel(name);
            if (c == nullptr) continue;
            for (User& user : c->users)
                if (sameName(user.nick, old)) {
                    user.nick = renamed;
                    if (c->callbacks->userChangedNick != nullptr)
                        c->callbacks->userChangedNick(this, name.c_str(), old.c_str(), renamed.c_str(),
                                                      c->callbacks->param);
                    break;
                }
            if (!alive()) return;
        }
    } else if (command == "TOPIC" || command == "332") {
        // The numeric reply starts with the own nick, which shifts the rest by one: "TOPIC #x :hi"
        // has the channel at 0 and the topic at 1, "332 me #x :hi" at 1 and 2. A channel still
        // being entered counts too, so a topic sent before the names list is not lost.
        const size_t first = command == "TOPIC" ? 0 : 1;
        Channel* c = channel(line.param(first));
        const std::string name = c != nullptr ? c->name : std::string();
        if (c != nullptr && line.params.size() > first + 1 && c->callbacks->topicChanged != nullptr)
            c->callbacks->topicChanged(this, name.c_str(), line.param(first + 1).c_str(), c->callbacks->param);
    } else if (command == "MODE") {
        mode(line);
    } else if (command == "PRIVMSG") {
        message(line);
    } else if (command == "INVITE") {
        // The first parameter is the invited nick and the second the channel. A channel name that
        // is no word is ignored, since it could not be sent back in a JOIN.
        if (line.nick.empty() || line.params.size() < 2 || !isWord(line.param(1).c_str())) return;
        if (callbacks != nullptr && callbacks->invited != nullptr)
            callbacks->invited(this, line.param(1).c_str(), line.nick.c_str(), callbacks->param);
    }
}

void ChatConnection::names(const Line& line) {
    // "353 me = #channel :names", or without the kind of channel.
    if (line.params.size() < 3) return;
    // Counting from the end fits both forms: with four parameters the channel is at 2 and the list
    // at 3, with three it is at 1 and 2.
    const std::string& name = line.params[line.params.size() - 2];
    const std::string& list = line.params.back();
    // A channel held by the connection takes the list itself; only otherwise does it go to the
    // waiting questions, each of which gets its own copy.
    if (Channel* c = channel(name)) {
        if (!c->receivingNames) {
            c->receivingNames = true;
            c->incoming.clear();
        }
        addNames(list, c->incoming, warnedNames);
        return;
    }
    for (EnumRequest& request : enums)
        if (sameName(request.channel, name)) addNames(list, request.users, warnedNames);
}

// Closes a names list. The same line can end an entry, refresh the list of an entered channel or
// answer the questions about a channel the connection does not hold.
void ChatConnection::endOfNames(const Line& line) {
    const std::string name = line.param(1);
    if (Channel* c = channel(name)) {
        // No names line came before this end, so whatever incoming holds is left over from
        // earlier.
        if (!c->receivingNames) c->incoming.clear();  // an empty channel
        c->receivingNames = false;
        // The complete list takes the old one's place in one step; users missing from the new list
        // are gone.
        c->users.swap(c->incoming);
        c->incoming.clear();
        // The first complete list is what makes the channel entered; from here on joins, parts and
        // messages for it are reported.
        if (!c->entered) {
            c->entered = true;
            // A copy: the callback may leave the channel or enter others.
            const std::string entered = c->name;
            if (c->enterCallback != nullptr)
                c->enterCallback(this, CHATTrue, CHATEnterSuccess, entered.c_str(), c->enterParam);
            return;
        }
        // All that the two callbacks need is copied out, since the first may leave the channel and
        // leave c pointing nowhere.
        chatChannelCallbacks* channelCallbacks = c->callbacks;
        const std::string kept = c->name;
        UserArrays arrays(c->users);
        if (channelCallbacks->newUserList != nullptr)
            channelCallbacks->newUserList(this, kept.c_str(), arrays.count(), arrays.users(), arrays.modeArray(),
                                          channelCallbacks->param);
        if (alive() && channelCallbacks->userListUpdated != nullptr)
            channelCallbacks->userListUpdated(this, kept.c_str(), channelCallbacks->param);
        return;
    }
    // When one callback disconnects, the remaining questions are dropped without an answer.
    for (EnumRequest& request : takeRequests(name)) {
        if (!alive()) return;
        UserArrays arrays(request.users);
        request.callback(this, CHATTrue, request.channel.c_str(), arrays.count(), arrays.users(), arrays.modeArray(),
                         request.param);
    }
}

void ChatConnection::expire() {
    const double at = now();
    // Covers both a connect that does not complete and a server that stays silent after it. The
    // time counts from opening, not from the last line received.
    if (!welcomed) {
        if (at - started >= kChatAnswerSeconds) lose("The chat server did not answer in time");
        return;
    }
    // Names are gathered instead of pointers, because the loop below removes channels and runs
    // callbacks that may add some.
    std::vector<std::string> late;
    for (const Channel& c : channels)
        if (!c.entered && at - c.asked >= kChatAnswerSeconds) late.push_back(c.name);
    for (const std::string& name : late) {
        if (!alive()) return;
        Channel* c = channel(name);
        // An earlier callback in this loop may have left the channel already.
        if (c == nullptr || c->entered) continue;
        const chatEnterChannelCallback callback = c->enterCallback;
        void* enterParam = c->enterParam;
        // Removed before the callback, so that the callback can enter the same channel again at
        // once.
        removeChannel(name);
        send("PART " + name);  // should the server still let the connection in
        if (callback != nullptr) callback(this, CHATFalse, CHATEnterTimedOut, name.c_str(), enterParam);
    }
    // Moved out before any callback runs, as in takeRequests: a new question asked from a callback
    // must not disturb this walk.
    std::vector<EnumRequest> unanswered;
    for (size_t i = 0; i < enums.size();)
        if (at - enums[i].asked >= kChatAnswerSeconds) {
            unanswered.push_back(std::move(enums[i]));
            enums.erase(enums.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    for (EnumRequest& request : unanswered)
        if (alive()) request.callback(this, CHATFalse, request.channel.c_str(), 0, nullptr, nullptr, request.param);
}

// The server refused an entry. The channel is dropped before the callback, which gets the mapped
// result and may try again. An already entered channel is left as it is.
void ChatConnection::enterFailed(const Line& line, CHATEnterResult result) {
    const std::string name = line.param(1);
    Channel* c = channel(name);
    if (c != nullptr && !c->entered) {
        const std::string kept = c->name;
        const chatEnterChannelCallback callback = c->enterCallback;
        void* enterParam = c->enterParam;
        removeChannel(name);
        if (callback != nullptr) callback(this, CHATFalse, result, kept.c_str(), enterParam);
        return;
    }
    // The other results concern entering only; a question about users is failed just when the
    // channel does not exist.
    if (result != CHATBadChannelName) return;
    // No such channel: its users cannot be listed.
    for (EnumRequest& request : takeRequests(name))
        if (alive()) request.callback(this, CHATFalse, request.channel.c_str(), 0, nullptr, nullptr, request.param);
}

// Applies a line such as "MODE #x +ov ann bob". The flags are read one by one, those that need a
// parameter take the next one, and the callbacks run only after the whole line is applied.
void ChatConnection::mode(const Line& line) {
    Channel* c = enteredChannel(line.param(0));
    if (c == nullptr || line.params.size() < 2) return;
    const std::string name = c->name;
    const std::string& flags = line.params[1];
    // Parameter 0 is the channel and 1 the flags, so the arguments start at 2. In "+ov ann bob",
    // "o" takes ann from 2 and "v" takes bob from 3. Each flag that has an argument must step this
    // on even when it is ignored, or the later flags would read the wrong one.
    size_t argument = 2;
    bool adding = true, channelChanged = false;
    struct UserChange {
        std::string nick;
        int mode;
    };
    // Each entry keeps the mode as it stood after its own flag, so two changes to one user are
    // reported as two steps.
    std::vector<UserChange> userChanges;
    for (char flag : flags) {
        CHATBool* setting = nullptr;
        switch (flag) {
            case '+': adding = true; continue;
            case '-': adding = false; continue;
            case 'i': setting = &c->mode.inviteOnly; break;
            case 'p': setting = &c->mode.privateChannel; break;
            case 's': setting = &c->mode.secret; break;
            case 'm': setting = &c->mode.moderated; break;
            case 'n': setting = &c->mode.noExternalMessages; break;
            case 't': setting = &c->mode.onlyOpsChangeTopic; break;
            case 'k':
                ++argument;  // the key, also when it is taken away
                setting = &c->mode.hasKey;
                break;
            case 'l': {
                // Taking the limit away carries no argument, so the position stays. A limit of 0
                // stands for none.
                if (!adding) {
                    c->mode.limit = 0;
                    channelChanged = true;
                    continue;
                }
                const std::string& value = line.param(argument++);
                char* end = nullptr;
                const long limit = std::strtol(value.c_str(), &end, 10);
                // Checked before the cast to int: the argument must be a number to its last
                // character, not negative and within the range of int. It is used up even when
                // refused.
                if (value.empty() || *end != '\0' || limit < 0 || limit > INT_MAX) {
                    warn("a channel limit that is no number is ignored");
                    continue;
                }
                c->mode.limit = static_cast<int>(limit);
                channelChanged = true;
                continue;
            }
            case 'o':
            case 'v': {
                // A missing argument reads as an empty text, which matches no nick in the list.
                const std::string& who = line.param(argument++);
                // Only this bit changes: taking the operator mode from a voiced operator leaves
                // the voice.
                const int bit = flag == 'o' ? CHAT_OP : CHAT_VOICE;
                for (User& user : c->users)
                    if (sameName(user.nick, who)) {
                        user.mode = adding ? (user.mode | bit) : (user.mode & ~bit);
                        userChanges.push_back(UserChange{user.nick, user.mode});
                    }
                continue;
            }
            case 'b':
            case 'e':
            case 'I': ++argument; continue;  // lists of masks, not kept
            default: continue;
        }
        *setting = adding ? CHATTrue : CHATFalse;
        // Set by the switch-like flags above; one report after the loop covers all of them.
        channelChanged = true;
    }
    chatChannelCallbacks* channelCallbacks = c->callbacks;
    if (channelChanged && channelCallbacks->channelModeChanged != nullptr) {
        // The callback gets a copy, because it may leave the channel and so destroy the original
        // while it still reads it.
        CHATChannelMode copy = c->mode;
        channelCallbacks->channelModeChanged(this, name.c_str(), &copy, channelCallbacks->param);
    }
    for (const UserChange& change : userChanges) {
        // Looked up before every report: once a callback has disconnected or left the channel, the
        // remaining changes are not reported.
        if (!alive() || enteredChannel(name) == nullptr) return;
        if (channelCallbacks->userModeChanged != nullptr)
            channelCallbacks->userModeChanged(this, name.c_str(), change.nick.c_str(), change.mode,
                                              channelCallbacks->param);
    }
}

// Reports a message to a channel or to the user. One without a sender or a text is ignored, as is
// one to a channel that is not entered.
void ChatConnection::message(const Line& line) {
    if (line.nick.empty() || line.params.size() < 2) return;
    const std::string& target = line.params[0];
    std::string text = line.params[1];
    int type = CHAT_MESSAGE;
    if (!text.empty() && text[0] == '\1') {
        // Of the embedded requests only the action is a line to show.
        static const std::string action = "\1ACTION ";
        // "\1ACTION waves\1" becomes the text "waves" with the type CHAT_ACTION. The closing mark
        // is removed only when present, so an action that was cut short is still shown.
        if (text.compare(0, action.size(), action) != 0) return;
        text.erase(0, action.size());
        if (!text.empty() && text.back() == '\1') text.pop_back();
        type = CHAT_ACTION;
    }
    if (isChannelName(target)) {
        Channel* c = enteredChannel(target);
        const std::string name = c != nullptr ? c->name : std::string();
        if (c != nullptr && c->callbacks->channelMessage != nullptr)
            c->callbacks->channelMessage(this, name.c_str(), line.nick.c_str(), text.c_str(), type,
                                         c->callbacks->param);
        return;
    }
    // A target that is no channel name is taken as the user's own nick; it is not compared with
    // it.
    if (callbacks != nullptr && callbacks->privateMessage != nullptr)
        callbacks->privateMessage(this, line.nick.c_str(), text.c_str(), type, callbacks->param);
}

// A QUIT names no channel, so each entered channel is searched. As with NICK, names are gathered
// first because the callbacks may change channels.
void ChatConnection::quit(const std::string& who, const std::string& reason) {
    std::vector<std::string> names;
    for (const Channel& c : channels)
        if (c.entered) names.push_back(c.name);
    for (const std::string& name : names) {
        if (!alive()) return;
        Channel* c = enteredChannel(name);
        if (c == nullptr) continue;
        for (size_t i = 0; i < c->users.size(); ++i)
            if (sameName(c->users[i].nick, who)) {
                c->users.erase(c->users.begin() + static_cast<long>(i));
                if (c->callbacks->userParted != nullptr)
                    c->callbacks->userParted(this, name.c_str(), who.c_str(), CHAT_QUIT, reason.c_str(), "",
                                             c->callbacks->param);
                // Needed right after the erase and the callback: c may point nowhere by now, so
                // the inner walk must not go on.
                break;
            }
    }
}

namespace {

// Adds the flag to those already set instead of replacing them. False when either call fails.
bool setNonBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Nick and user name must be single words, since blanks separate the parameters. The full name is
// sent last behind a colon and may hold blanks, but no line end, which would start a second
// command.
bool registrationFits(const char* nick, const char* user, const char* name) {
    return nick != nullptr && user != nullptr && name != nullptr && isWord(nick) && isWord(user) && fitsInLine(name);
}

// Takes over the socket and queues the registration. No callback runs from here, so the caller has
// the handle before the first result, which a later think brings.
CHAT openConnection(int socket, bool connecting, const char* nick, const char* user, const char* name,
                    chatGlobalCallbacks* callbacks, chatNickErrorCallback nickErrorCallback,
                    chatConnectCallback connectCallback, void* param) {
    auto* chat = new ChatConnection;
    chat->socket = socket;
    chat->connecting = connecting;
    chat->nick = nick;
    chat->callbacks = callbacks;
    chat->nickErrorCallback = nickErrorCallback;
    chat->connectCallback = connectCallback;
    chat->param = param;
    chat->started = now();
    chat->send(std::string("NICK ") + nick);
    // An empty full name is replaced by the user name, so the last parameter has a text.
    chat->send(std::string("USER ") + user + " 0 * :" + (name[0] != '\0' ? name : user));
    return chat;
}

// Runs a think's work with the connection kept alive across its callbacks; frees it afterwards
// when one of them disconnected it.
template <class Work>
void guarded(CHAT chat, Work work) {
    // Raised during the work, so that a chatDisconnect called from a callback only marks the
    // connection as freed. With nested thinks, the outermost one deletes it.
    ++chat->depth;
    work();
    if (--chat->depth == 0 && chat->freed) delete chat;
}

}  // namespace

// Null means that nothing was opened and no callback will come. A handle means only that the
// attempt has begun: success or failure is reported from chatThink. The name lookup itself is done
// here and waits for its answer.
CHAT chatConnect(const char* server, int port, const char* nick, const char* user, const char* name,
                 chatGlobalCallbacks* callbacks, chatNickErrorCallback nickErrorCallback,
                 chatConnectCallback connectCallback, void* param, CHATBool) {
    if (server == nullptr || server[0] == '\0' || port < 1 || port > 65535) return nullptr;
    if (!registrationFits(nick, user, name)) {
        zarn::formatWarning("Chat: a nickname, user name or full name that cannot be sent is refused");
        return nullptr;
    }
    // Lets the lookup give an address of either IP version; the first one found is used.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(server, service.c_str(), &hints, &found) != 0 || found == nullptr) {
        zarn::formatWarning("Chat: the chat server %s is unknown", server);
        return nullptr;
    }
    const int socket = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    bool connecting = false;
    bool opened = socket >= 0 && setNonBlocking(socket);
    if (opened && ::connect(socket, found->ai_addr, found->ai_addrlen) != 0) {
        // EINPROGRESS is the usual answer of a non-blocking connect and no failure: checkConnect
        // finishes it later. A connect that completes at once leaves connecting false.
        connecting = errno == EINPROGRESS;
        opened = connecting;
    }
    ::freeaddrinfo(found);
    // The socket may exist although a later step failed, so it is closed here.
    if (!opened) {
        if (socket >= 0) ::close(socket);
        return nullptr;
    }
    return openConnection(socket, connecting, nick, user, name, callbacks, nickErrorCallback, connectCallback, param);
}

// Runs the chat over a socket that is already connected. The socket belongs to this function from
// the call on: it is closed on refusal as well, so the caller must not close it.
CHAT chatConnectSocket(int socket, const char* nick, const char* user, const char* name, chatGlobalCallbacks* callbacks,
                       chatNickErrorCallback nickErrorCallback, chatConnectCallback connectCallback, void* param) {
    if (socket < 0 || !registrationFits(nick, user, name) || !setNonBlocking(socket)) {
        if (socket >= 0) ::close(socket);
        return nullptr;
    }
    return openConnection(socket, false, nick, user, name, callbacks, nickErrorCallback, connectCallback, param);
}

// Gives up the handle, which must not be used afterwards. A null handle is ignored, and so is a
// second call while a think or an outer disconnect still keeps the connection in memory.
void chatDisconnect(CHAT chat) {
    if (chat == nullptr || chat->freed) return;
    // Holds the connection through the report: a disconnect called again from that callback then
    // closes and marks it, but leaves the deletion to this call.
    ++chat->depth;
    chat->report("Disconnected");
    if (chat->socket >= 0) {
        // A last try to say goodbye; lines the socket does not take now are lost when it is
        // closed.
        if (chat->welcomed && !chat->connecting) chat->send("QUIT :Later!");
        ::close(chat->socket);
        chat->socket = -1;
    }
    chat->freed = true;
    // Inside a think depth is still above 0, and the deletion is left to guarded.
    if (--chat->depth == 0) delete chat;
}

// Does one round of work without waiting. The order matters: queued events first, then the
// connect, then input and output, and the time limits last, so that an answer just received is
// counted before its request is given up.
void chatThink(CHAT chat) {
    if (chat == nullptr || chat->freed) return;
    guarded(chat, [chat] {
        std::vector<std::function<void()>> waiting;
        // Takes the whole list out, so that events queued by these callbacks wait for the next
        // think instead of growing the list being walked.
        waiting.swap(chat->deferred);
        for (const auto& event : waiting) {
            // Tests freed and not alive: a refusal queued before the connection was lost is still
            // delivered, but nothing is after chatDisconnect.
            if (chat->freed) return;
            event();
        }
        if (!chat->alive()) return;
        if (chat->connecting) chat->checkConnect();
        if (chat->alive() && !chat->connecting) {
            // Sends what was queued during the connect, or left over from a full socket, before
            // reading.
            chat->flush();
            chat->receive();
            if (chat->alive()) chat->flush();
        }
        if (chat->alive()) chat->expire();
    });
}

void chatEnterChannel(CHAT chat, const char* channel, const char* password, chatChannelCallbacks* callbacks,
                      chatEnterChannelCallback callback, void* param, CHATBool) {
    // Before the welcome, or without a connection, the request is dropped and the callback does
    // not run.
    if (chat == nullptr || !chat->alive() || !chat->welcomed || channel == nullptr || callbacks == nullptr) return;
    const std::string name = channel;
    // An empty password is the same as none; any other must be a single word, because it follows
    // the channel name in the JOIN line.
    if (!isWord(channel) || (password != nullptr && password[0] != '\0' && !isWord(password)) ||
        chat->channel(name) != nullptr) {
        // A name that cannot be sent, or a channel entered or being entered already.
        const CHATEnterResult result = chat->channel(name) != nullptr ? CHATTooManyChannels : CHATBadChannelName;
        // Queued so that the caller gets its refusal from a later think, as it would get one from
        // the server. The queue belongs to the connection, so the captured handle exists when the
        // event runs.
        if (callback != nullptr)
            chat->deferred.push_back(
                [chat, callback, result, name, param] { callback(chat, CHATFalse, result, name.c_str(), param); });
        return;
    }
    Channel entry;
    entry.name = name;
    entry.callbacks = callbacks;
    entry.enterCallback = callback;
    entry.enterParam = param;
    entry.asked = now();
    // The record is in place before the line goes out; an answer without it would be ignored.
    chat->channels.push_back(std::move(entry));
    chat->send("JOIN " + name + (password != nullptr && password[0] != '\0' ? std::string(" ") + password : ""));
}

// Takes effect here at once and without a callback: the server's own PART line then finds no
// channel and is ignored. An entry still waiting is given up the same way.
void chatLeaveChannel(CHAT chat, const char* channel, const char* reason) {
    if (chat == nullptr || !chat->alive() || channel == nullptr || chat->channel(channel) == nullptr) return;
    // The stored spelling is copied, since removing the channel destroys it and the PART line
    // still needs it.
    const std::string name = chat->channel(channel)->name;
    chat->removeChannel(name);
    // A reason that cannot stand in a line is left out, and the channel is left all the same.
    if (reason != nullptr && reason[0] != '\0' && fitsInLine(reason))
        chat->send("PART " + name + " :" + reason);
    else
        chat->send("PART " + name);
}

namespace {

// The line's parts around the message.
struct MessageLine {
    MessageLine(const char* target, int type)
        : command(std::string(type == CHAT_NOTICE ? "NOTICE " : "PRIVMSG ") + target + " :"),
          before(type == CHAT_ACTION ? "\1ACTION " : ""), after(type == CHAT_ACTION ? "\1" : "") {}
    // The room left for the message in one line, its line end included; 0 when there is none.
    size_t room() const {
        // For a plain message to "#x" the command is "PRIVMSG #x :", 12 bytes, and with the line
        // end 14 are used. An action adds 8 bytes before and 1 after, making 23.
        const size_t used = command.size() + before.size() + after.size() + 2;
        return used < kChatLineLimit ? kChatLineLimit - used : 0;
    }
    std::string command, before, after;
};

// Sends the message, cut to the room one line leaves it; answers the text sent.
std::string sendMessage(CHAT chat, const MessageLine& line, const char* message) {
    // Cut here and not in send, which would cut from the end of the whole line and take the
    // closing mark of an action with it.
    std::string text = message;
    if (text.size() > line.room()) text.resize(line.room());
    chat->send(line.command + line.before + text + line.after);
    return text;
}

// Decides whether a message can go out. Without a welcomed connection or with an empty message it
// refuses silently; a text or target that cannot stand in a line gets a warning.
bool canSend(CHAT chat, const char* target, const char* message, int type) {
    if (chat == nullptr || !chat->alive() || !chat->welcomed || target == nullptr || message == nullptr ||
        message[0] == '\0')
        return false;
    if (!isWord(target) || !fitsInLine(message) || MessageLine(target, type).room() == 0) {
        zarn::formatWarning("Chat: a message holding a line end, or to a name that cannot be sent, is not sent");
        return false;
    }
    return true;
}

}  // namespace

void chatSendChannelMessage(CHAT chat, const char* channel, const char* message, int type) {
    if (!canSend(chat, channel, message, type)) return;
    std::string sent = sendMessage(chat, MessageLine(channel, type), message);
    // Outside an entered channel the message is still sent, but there is no list of callbacks to
    // echo it to.
    Channel* c = chat->enteredChannel(channel);
    if (c == nullptr) return;
    // The sender sees its own line as the others do: as it was sent.
    chat->deferred.push_back([chat, name = c->name, text = std::move(sent), type] {
        // Looked up again when the event runs, because the channel may have been left in the
        // meantime; then no echo is shown.
        Channel* entered = chat->enteredChannel(name);
        if (entered != nullptr && entered->callbacks->channelMessage != nullptr)
            entered->callbacks->channelMessage(chat, name.c_str(), chat->nick.c_str(), text.c_str(), type,
                                               entered->callbacks->param);
    });
}

// Unlike a channel message this has no echo; the caller shows its own line if it wants to.
void chatSendUserMessage(CHAT chat, const char* user, const char* message, int type) {
    if (canSend(chat, user, message, type)) sendMessage(chat, MessageLine(user, type), message);
}

// Answers at once from the kept list when the channel is entered. Otherwise the server is asked,
// and the answer comes from a later think, or a failure after the time limit.
void chatEnumUsers(CHAT chat, const char* channel, chatEnumUsersCallback callback, void* param, CHATBool) {
    if (chat == nullptr || !chat->alive() || !chat->welcomed || channel == nullptr || callback == nullptr) return;
    if (Channel* c = chat->enteredChannel(channel)) {
        const std::string name = c->name;
        UserArrays arrays(c->users);
        // The callback runs outside any think here, so guarded keeps the connection in memory if
        // the callback disconnects.
        guarded(chat, [&] {
            callback(chat, CHATTrue, name.c_str(), arrays.count(), arrays.users(), arrays.modeArray(), param);
        });
        return;
    }
    const std::string name = channel;
    // The name cannot be sent, so the failure is queued for the next think.
    if (!isWord(channel)) {
        chat->deferred.push_back(
            [chat, callback, name, param] { callback(chat, CHATFalse, name.c_str(), 0, nullptr, nullptr, param); });
        return;
    }
    EnumRequest request;
    request.channel = name;
    request.callback = callback;
    request.param = param;
    request.asked = now();
    chat->enums.push_back(std::move(request));
    chat->send("NAMES " + name);
}

// The clock is not owned and must outlive its use; null goes back to the monotonic clock. Start
// times already taken are compared with the clock in force, so a change while requests wait shifts
// their time limits.
void chatSetClock(const zarn::Clock* clock) { setClock = clock; }

const zarn::Clock& chatGetClock() {
    if (setClock != nullptr) return *setClock;
    return zarn::monotonicClock();
}

// The text belongs to the connection: it holds until the nick changes or the connection is freed.
// A null handle gives an empty text.
const char* chatGetNick(CHAT chat) { return chat != nullptr ? chat->nick.c_str() : ""; }

// True only between the server's welcome and the loss of the connection, not while the connect or
// the registration is under way.
CHATBool chatIsConnected(CHAT chat) {
    return chat != nullptr && chat->alive() && chat->welcomed ? CHATTrue : CHATFalse;
}

}  // namespace vosk::matchmaking::chat
