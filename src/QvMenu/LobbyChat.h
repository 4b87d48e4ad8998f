#pragma once
// The lobby's chat handlers: what the chat layer reports becomes lines of the menu's
// "ServerChatList" and rows of its "UserOnlineList". Each handler takes the lobby as its last
// argument and first writes its own name as a debug line (within the lobby's limit on lines about
// the chat server, ReZudizururuzLobby::allowChatLine). LobbyChatClient attaches a chat client
// whose callbacks are these handlers; nothing in the dedicated server makes one.
#include "Matchmaking/Chat.h"
#include "Matchmaking/ChatKit.h"

namespace vosk::qv {

class ReZudizururuzLobby;

using matchmaking::chat::CHAT;
using matchmaking::chat::CHATBool;
using matchmaking::chat::CHATChannelMode;
using matchmaking::chat::CHATEnterResult;

// The most rows "ServerChatList" keeps: a line beyond them takes the place of the oldest, so that
// a chat server cannot grow the list without end.
inline constexpr int kMostChatLines = 1000;

// The chat client's own callbacks.
void qvChatConnectCallback(CHAT chat, CHATBool success, void* lobby);
void qvChatNickErrorCallback(CHAT chat, int type, const char* nick, void* lobby);
void qvChatEnterChannelCallback(CHAT chat, CHATBool success, CHATEnterResult result, const char* channel, void* lobby);
void qvChatEnumUsersCallback(CHAT chat, CHATBool success, const char* channel, int numUsers, const char** users,
                             int* modes, void* lobby);
// The global callbacks.
void qvChatRaw(CHAT chat, const char* raw, void* lobby);
void qvChatDisconnected(CHAT chat, const char* reason, void* lobby);
void qvChatPrivateMessage(CHAT chat, const char* user, const char* message, int type, void* lobby);
void qvChatInvited(CHAT chat, const char* channel, const char* user, void* lobby);
// The channel callbacks.
void qvChatChannelMessage(CHAT chat, const char* channel, const char* user, const char* message, int type, void* lobby);
void qvChatKicked(CHAT chat, const char* channel, const char* user, const char* reason, void* lobby);
void qvChatUserJoined(CHAT chat, const char* channel, const char* user, int mode, void* lobby);
void qvChatUserParted(CHAT chat, const char* channel, const char* user, int why, const char* reason, const char* kicker,
                      void* lobby);
void qvChatUserChangedNick(CHAT chat, const char* channel, const char* oldNick, const char* newNick, void* lobby);
void qvChatTopicChanged(CHAT chat, const char* channel, const char* topic, void* lobby);
void qvChatChannelModeChanged(CHAT chat, const char* channel, CHATChannelMode* mode, void* lobby);
void qvChatUserModeChanged(CHAT chat, const char* channel, const char* user, int mode, void* lobby);
void qvChatUserListUpdated(CHAT chat, const char* channel, void* lobby);
void qvChatNewUserList(CHAT chat, const char* channel, int num, const char** users, int* modes, void* lobby);
void qvChatBroadcastKeyChanged(CHAT chat, const char* channel, const char* user, const char* key, const char* value,
                               void* lobby);

// A chat client with the handlers above as its callbacks and the lobby as their user parameter,
// attached to the lobby while it lives. Its owner pumps it once a frame.
class LobbyChatClient {
public:
    explicit LobbyChatClient(ReZudizururuzLobby* lobby);
    // Detaches the client (when the lobby still holds it) and closes its connection.
    ~LobbyChatClient();
    LobbyChatClient(const LobbyChatClient&) = delete;
    LobbyChatClient& operator=(const LobbyChatClient&) = delete;

    void update() { mChat.update(); }
    matchmaking::chat::Chat& getChat() { return mChat; }

private:
    ReZudizururuzLobby* mLobby;
    matchmaking::chat::chatGlobalCallbacks mGlobalCallbacks;
    matchmaking::chat::chatChannelCallbacks mChannelCallbacks;
    matchmaking::chat::Chat mChat;  // after the records it points to
};

}  // namespace vosk::qv
