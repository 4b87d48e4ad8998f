// The chat layer reading what a chat server sends: the input arrives on the connection's socket
// as the server's bytes; then the time for answers passes (ending what the server left
// unanswered) and the server hangs up. Once welcomed the connection enters a
// channel and lists users, so the channel's lines reach their callbacks. Checks that every list
// handed to a callback stays within its bound and that the disconnection is reported once.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Matchmaking/ChatKit.h"

using namespace vosk::matchmaking::chat;

namespace {

int disconnections = 0;
const vosk::zarn::ManualClock answerClock;

void checkUsers(int count, const char** users, const int* modes) {
    if (count < 0 || count > 4096) std::abort();
    for (int i = 0; i < count; ++i)
        if (users[i] == nullptr || users[i][0] == '\0' || modes[i] < 0 || modes[i] > 3) std::abort();
}

void enumerated(CHAT, CHATBool, const char* channel, int count, const char** users, int* modes, void*) {
    if (channel == nullptr) std::abort();
    checkUsers(count, users, modes);
}

void entered(CHAT chat, CHATBool, CHATEnterResult, const char* channel, void*) {
    chatEnumUsers(chat, channel, enumerated, nullptr, CHATFalse);
    chatEnumUsers(chat, "#other", enumerated, nullptr, CHATFalse);
}

chatChannelCallbacks channelCallbacks() {
    chatChannelCallbacks callbacks;
    callbacks.channelMessage = [](CHAT chat, const char* channel, const char*, const char* message, int, void*) {
        if (std::strlen(message) > kChatLineLimit) std::abort();
        if (message[0] == '!') chatLeaveChannel(chat, channel, "bye");
    };
    callbacks.userParted = [](CHAT chat, const char* channel, const char*, int, const char*, const char*, void*) {
        chatEnumUsers(chat, channel, enumerated, nullptr, CHATFalse);
    };
    callbacks.newUserList = [](CHAT, const char*, int count, const char** users, int* modes, void*) {
        checkUsers(count, users, modes);
    };
    return callbacks;
}

chatChannelCallbacks channel = channelCallbacks();

void connected(CHAT chat, CHATBool success, void*) {
    if (success) chatEnterChannel(chat, "#korrin", "", &channel, entered, nullptr, CHATFalse);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 60000) return 0;  // within one socket buffer
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
    chatGlobalCallbacks global;
    global.disconnected = [](CHAT, const char*, void*) { ++disconnections; };
    global.privateMessage = [](CHAT chat, const char* user, const char*, int, void*) {
        chatSendUserMessage(chat, user, "hello", CHAT_MESSAGE);
    };
    disconnections = 0;
    chatSetClock(&answerClock);
    CHAT chat = chatConnectSocket(pair[0], "Korrin", "korrin", "Korrin Server", &global, nullptr, connected, nullptr);
    if (chat == nullptr) std::abort();
    if (size > 0 && ::write(pair[1], data, size) != static_cast<ssize_t>(size)) std::abort();
    chatThink(chat);
    answerClock.advanceSeconds(kChatAnswerSeconds);
    chatThink(chat);
    ::shutdown(pair[1], SHUT_WR);
    for (int i = 0; i < 4 && disconnections == 0; ++i) chatThink(chat);
    chatDisconnect(chat);
    if (disconnections != 1) std::abort();
    ::close(pair[1]);
    return 0;
}
