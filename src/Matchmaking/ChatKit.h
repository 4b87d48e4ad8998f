#pragma once
// The chat layer under the lobby's chat: one connection to a chat server speaking IRC lines over
// TCP. It never blocks (the connect is non-blocking, the host name aside) and delivers every
// callback from within chatThink, except chatEnumUsers for a channel the connection is in, which
// answers at once. Every line from the server is bounded (512 bytes with its line end) and every
// part of it checked before use; a line it cannot use is passed to the raw callback only.
#include <cstddef>

namespace vosk::zarn {
class Clock;
}

namespace vosk::matchmaking::chat {

struct ChatConnection;
// One connection; null when none could be opened.
using CHAT = ChatConnection*;

enum CHATBool : int { CHATFalse = 0, CHATTrue = 1 };

// Why an entry into a channel ended.
enum CHATEnterResult : int {
    CHATEnterSuccess = 0,
    CHATBadChannelName = 1,
    CHATChannelIsFull = 2,
    CHATInviteOnlyChannel = 3,
    CHATBannedFromChannel = 4,
    CHATBadChannelPassword = 5,
    CHATTooManyChannels = 6,
    CHATEnterTimedOut = 7,
};

// A user's mode in a channel: bits.
enum CHATUserMode : int { CHAT_NORMAL = 0, CHAT_VOICE = 1, CHAT_OP = 2 };
// Why a user left a channel.
enum CHATPartWhy : int { CHAT_LEFT = 0, CHAT_QUIT = 1, CHAT_KICKED = 2 };
// The kinds of message: a plain line, an action ("/me"), a notice.
enum CHATMessageType : int { CHAT_MESSAGE = 0, CHAT_ACTION = 1, CHAT_NOTICE = 2 };
// The kinds of refused nickname.
enum CHATNickError : int { CHAT_IN_USE = 0, CHAT_INVALID = 1 };

// A channel's modes as the server last set them.
struct CHATChannelMode {
    CHATBool inviteOnly = CHATFalse;
    CHATBool privateChannel = CHATFalse;
    CHATBool secret = CHATFalse;
    CHATBool moderated = CHATFalse;
    CHATBool noExternalMessages = CHATFalse;
    CHATBool onlyOpsChangeTopic = CHATFalse;
    CHATBool hasKey = CHATFalse;
    int limit = 0;  // users; 0 for none
};

using chatConnectCallback = void (*)(CHAT chat, CHATBool success, void* param);
using chatNickErrorCallback = void (*)(CHAT chat, int type, const char* nick, void* param);
using chatEnterChannelCallback = void (*)(CHAT chat, CHATBool success, CHATEnterResult result, const char* channel,
                                          void* param);
using chatEnumUsersCallback = void (*)(CHAT chat, CHATBool success, const char* channel, int numUsers,
                                       const char** users, int* modes, void* param);

// What happens on the connection; a null member is not called.
struct chatGlobalCallbacks {
    void (*raw)(CHAT chat, const char* raw, void* param) = nullptr;
    void (*disconnected)(CHAT chat, const char* reason, void* param) = nullptr;
    void (*privateMessage)(CHAT chat, const char* user, const char* message, int type, void* param) = nullptr;
    void (*invited)(CHAT chat, const char* channel, const char* user, void* param) = nullptr;
    void* param = nullptr;
};

// What happens in one channel; a null member is not called. `kicked` names the user who kicked.
struct chatChannelCallbacks {
    void (*channelMessage)(CHAT chat, const char* channel, const char* user, const char* message, int type,
                           void* param) = nullptr;
    void (*kicked)(CHAT chat, const char* channel, const char* user, const char* reason, void* param) = nullptr;
    void (*userJoined)(CHAT chat, const char* channel, const char* user, int mode, void* param) = nullptr;
    void (*userParted)(CHAT chat, const char* channel, const char* user, int why, const char* reason,
                       const char* kicker, void* param) = nullptr;
    void (*userChangedNick)(CHAT chat, const char* channel, const char* oldNick, const char* newNick,
                            void* param) = nullptr;
    void (*topicChanged)(CHAT chat, const char* channel, const char* topic, void* param) = nullptr;
    void (*channelModeChanged)(CHAT chat, const char* channel, CHATChannelMode* mode, void* param) = nullptr;
    void (*userModeChanged)(CHAT chat, const char* channel, const char* user, int mode, void* param) = nullptr;
    void (*userListUpdated)(CHAT chat, const char* channel, void* param) = nullptr;
    void (*newUserList)(CHAT chat, const char* channel, int num, const char** users, int* modes, void* param) = nullptr;
    void (*broadcastKeyChanged)(CHAT chat, const char* channel, const char* user, const char* key, const char* value,
                                void* param) = nullptr;
    void* param = nullptr;
};

// The longest line either side sends, its line end included.
inline constexpr size_t kChatLineLimit = 512;
// How long the server has to welcome a connection, or to answer an entry or a question about a
// channel's users (seconds): a connection not welcomed by then is lost (the connect callback
// reports failure, then the disconnection follows), an entry ends with CHATEnterTimedOut and a
// question with failure and no users.
inline constexpr double kChatAnswerSeconds = 60.0;

// The clock the layer's time-outs and the pace of its warnings are read from: the monotonic clock
// unless another is set (null sets it back). Tests hand in a clock they move.
void chatSetClock(const zarn::Clock* clock);
const zarn::Clock& chatGetClock();

// Opens a connection to the server ("host" or a numeric address) and sends the nickname, the user
// name and the full name. Null when the server is empty or unknown, a text cannot be sent in a line
// or the socket cannot be opened. The welcome (connect callback, success) or the refusal of the nick
// (nick-error callback: CHAT_IN_USE or CHAT_INVALID, with the nick) follows in chatThink; a
// connection lost before the welcome reports the connect callback with failure, then the
// disconnection. The callback records must outlive the connection. This layer never blocks:
// `blocking` is taken as false.
CHAT chatConnect(const char* server, int port, const char* nick, const char* user, const char* name,
                 chatGlobalCallbacks* callbacks, chatNickErrorCallback nickErrorCallback,
                 chatConnectCallback connectCallback, void* param, CHATBool blocking);
// The same over a connected stream socket, which the connection then owns.
CHAT chatConnectSocket(int socket, const char* nick, const char* user, const char* name, chatGlobalCallbacks* callbacks,
                       chatNickErrorCallback nickErrorCallback, chatConnectCallback connectCallback, void* param);
// Reports the disconnection unless it was reported, sends a quit while connected, closes the
// socket and frees the connection (within one of its own callbacks: once that returns). Null is
// ignored.
void chatDisconnect(CHAT chat);
// Sends what waits, reads what the server sent and delivers the callbacks; ends what the server
// left unanswered for kChatAnswerSeconds.
void chatThink(CHAT chat);
// Only once welcomed: joins the channel with the password (empty for none); the enter callback
// follows. A channel name that cannot be sent is refused through the callback (bad name).
void chatEnterChannel(CHAT chat, const char* channel, const char* password, chatChannelCallbacks* callbacks,
                      chatEnterChannelCallback callback, void* param, CHATBool blocking);
void chatLeaveChannel(CHAT chat, const char* channel, const char* reason);
// Nothing for an empty message or before the welcome. A channel message is also delivered back
// through the channel's own callbacks, in the next chatThink.
void chatSendChannelMessage(CHAT chat, const char* channel, const char* message, int type);
void chatSendUserMessage(CHAT chat, const char* user, const char* message, int type);
// Only once welcomed: the users of a channel the connection is in, at once; of another channel,
// when the server has answered.
void chatEnumUsers(CHAT chat, const char* channel, chatEnumUsersCallback callback, void* param, CHATBool blocking);

// The nickname the server knows the connection by; empty for null.
const char* chatGetNick(CHAT chat);
// Welcomed and not disconnected.
CHATBool chatIsConnected(CHAT chat);

}  // namespace vosk::matchmaking::chat
