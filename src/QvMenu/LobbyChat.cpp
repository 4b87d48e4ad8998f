// The lobby's chat handlers and the client that carries them. Built with the menu, whose chat
// lists they write.
#include "QvMenu/LobbyChat.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/QvMenu.h"

namespace vosk::qv {

namespace {

// The cast holds only because LobbyChatClient hands over the lobby as a plain ReZudizururuzLobby
// pointer; a pointer to another type passed as the parameter would break every handler.
ReZudizururuzLobby* lobbyOf(void* param) { return static_cast<ReZudizururuzLobby*>(param); }

// Folds two cases into one null: no lobby, or a lobby without a menu. Handlers therefore need a
// single test before they touch the lists.
QvMenu* menuOf(void* param) { return param != nullptr ? lobbyOf(param)->getMenu() : nullptr; }

matchmaking::chat::Chat* chatOf(void* param) { return param != nullptr ? lobbyOf(param)->getChatClient() : nullptr; }

// A handler's lines are written while the lobby's limit allows (always without a lobby).
bool mayWrite(void* lobby) { return lobby == nullptr || lobbyOf(lobby)->allowChatLine(); }

void debugLine(void* lobby, const char* name) {
    if (mayWrite(lobby)) zarn::streamDebug() << name;
}

// A line added to "ServerChatList", the oldest given up beyond its most rows.
void keepWithinBound(mosk::QvListBoxData& list) {
    while (list.getNumberOfRows() > kMostChatLines) list.removeRow(0);
}

// A std::string must not be built from a null pointer, so a missing C string becomes the empty
// string here.
std::string text(const char* value) { return value != nullptr ? std::string(value) : std::string(); }

}  // namespace

// The channel can be entered only over a connection, so this step is started from here and leads
// on to qvChatEnterChannelCallback.
void qvChatConnectCallback(CHAT, CHATBool, void* lobby) {
    debugLine(lobby, "qvChatConnectCallback");
    if (lobby != nullptr) lobbyOf(lobby)->enterChannel();
}

// Derives another nickname from the current one and connects again to the same channel, using it
// for all three name arguments. If that name is refused too, the handler runs again and tries the
// next.
void qvChatNickErrorCallback(CHAT, int, const char*, void* lobby) {
    debugLine(lobby, "qvChatNickErrorCallback");
    if (lobby == nullptr) return;
    ReZudizururuzLobby& owner = *lobbyOf(lobby);
    const std::string nick = owner.getNewNickname(owner.getNickname());
    owner.connectToChat(nick, nick, nick, owner.getChannel());
}

// Asks for the users of the channel just entered; qvChatEnumUsersCallback receives them.
void qvChatEnterChannelCallback(CHAT, CHATBool, CHATEnterResult, const char* channel, void* lobby) {
    debugLine(lobby, "qvChatEnterChannelCallback");
    if (matchmaking::chat::Chat* chat = chatOf(lobby)) chat->getUsers(text(channel));
}

// Passes each user through qvChatUserJoined, so users already present and users who join later get
// the same kind of row. Without a modes array each mode counts as 0.
void qvChatEnumUsersCallback(CHAT chat, CHATBool, const char* channel, int numUsers, const char** users, int* modes,
                             void* lobby) {
    debugLine(lobby, "qvChatEnumUsersCallback");
    if (users == nullptr) return;
    for (int i = 0; i < numUsers; ++i)
        qvChatUserJoined(chat, channel, users[i], modes != nullptr ? modes[i] : 0, lobby);
}

void qvChatRaw(CHAT, const char* raw, void* lobby) {
    if (mayWrite(lobby)) zarn::streamDebug() << "qvChatRaw: " << text(raw);
}

// The online list is emptied along with the chat lines, since nothing reports departures once the
// connection is gone.
void qvChatDisconnected(CHAT, const char*, void* lobby) {
    debugLine(lobby, "qvChatDisconnected");
    if (QvMenu* menu = menuOf(lobby)) {
        menu->getServerChatList()->clearAll();
        menu->getUserOnlineList()->clearAll();
    }
}

void qvChatPrivateMessage(CHAT, const char* user, const char* message, int, void* lobby) {
    debugLine(lobby, "qvChatPrivateMessage");
    QvMenu* menu = menuOf(lobby);
    if (menu == nullptr) return;
    // The localized tag is UTF-16, so the user and message are converted to match. The line reads
    // as the tag and then the user, each in angle brackets, followed by the message.
    const std::u16string line = u"<" + zarn::locale.getWideLocale("CHAT_PRIVATE") + u"><" +
                                QvMenu::stringToWideString(text(user)) + u"> " +
                                QvMenu::stringToWideString(text(message));
    menu->getServerChatList()->addCellData(0, line, 1.0f, 1.0f, 1.0f, 1.0f);
    // Trimmed after the line is added, so the newest line stays and the oldest at row 0 goes.
    keepWithinBound(*menu->getServerChatList());
}

void qvChatInvited(CHAT, const char*, const char*, void* lobby) { debugLine(lobby, "qvChatInvited"); }

void qvChatChannelMessage(CHAT, const char*, const char* user, const char* message, int, void* lobby) {
    debugLine(lobby, "qvChatChannelMessage");
    // User "Player" with message "hello" gives "<Player> hello".
    const std::string line = "<" + text(user) + "> " + text(message);
    // The limit governs only the debug output; the message reaches the chat list below even when
    // the limit is used up.
    if (mayWrite(lobby))
        zarn::streamDebug() << "user: " << text(user) << " message: " << text(message) << "msg: " << line;
    if (QvMenu* menu = menuOf(lobby)) {
        menu->getServerChatList()->addCellData(0, line, 1.0f, 1.0f, 1.0f, 1.0f);
        keepWithinBound(*menu->getServerChatList());
    }
}

void qvChatKicked(CHAT, const char*, const char*, const char*, void* lobby) { debugLine(lobby, "qvChatKicked"); }

// Adds a row without looking for an existing one, so whoever lists all users again must clear the
// list first, as qvChatUserParted does.
void qvChatUserJoined(CHAT, const char*, const char* user, int, void* lobby) {
    debugLine(lobby, "qvChatUserJoined");
    QvMenu* menu = menuOf(lobby);
    if (menu == nullptr) return;
    const std::string nick = text(user);
    // The lobby can be used without a test here because menuOf gives a menu only when there is a
    // lobby. The player's own name is shown in blue, the others in white.
    const bool own = nick == lobbyOf(lobby)->getNickname();
    menu->getUserOnlineList()->addCellData(0, "<" + nick + "> ", own ? 0.2f : 1.0f, own ? 0.2f : 1.0f, 1.0f, 1.0f);
}

void qvChatUserParted(CHAT, const char* channel, const char*, int, const char*, const char*, void* lobby) {
    debugLine(lobby, "qvChatUserParted");
    // The clearing must come before the new enumeration, which only appends; the other way round
    // each remaining user would be listed twice.
    if (QvMenu* menu = menuOf(lobby)) menu->getUserOnlineList()->clearAll();
    // Rebuilt from the users the chat layer knows after the departure.
    if (matchmaking::chat::Chat* chat = chatOf(lobby)) chat->getUsers(text(channel));
}

void qvChatUserChangedNick(CHAT, const char*, const char*, const char*, void* lobby) {
    debugLine(lobby, "qvChatUserChangedNick");
}

void qvChatTopicChanged(CHAT, const char*, const char*, void* lobby) { debugLine(lobby, "qvChatTopicChanged"); }

void qvChatChannelModeChanged(CHAT, const char*, CHATChannelMode*, void* lobby) {
    debugLine(lobby, "qvChatChannelModeChanged");
}

void qvChatUserModeChanged(CHAT, const char*, const char*, int, void* lobby) {
    debugLine(lobby, "qvChatUserModeChanged");
}

void qvChatUserListUpdated(CHAT, const char*, void* lobby) { debugLine(lobby, "qvChatUserListUpdated"); }

// The names passed here are not used: the online list is filled only by qvChatUserJoined, directly
// or through the enumeration.
void qvChatNewUserList(CHAT, const char*, int, const char**, int*, void* lobby) {
    debugLine(lobby, "qvChatNewUserList");
}

void qvChatBroadcastKeyChanged(CHAT, const char*, const char*, const char*, const char*, void* lobby) {
    debugLine(lobby, "qvChatBroadcastKeyChanged");
}

// Wires the handlers to the chat. The chat receives the addresses of the two callback tables held
// in this object, and the lobby travels as the parameter of both tables and of the chat itself.
LobbyChatClient::LobbyChatClient(ReZudizururuzLobby* lobby)
    : mLobby(lobby), mGlobalCallbacks{.raw = qvChatRaw,
                                      .disconnected = qvChatDisconnected,
                                      .privateMessage = qvChatPrivateMessage,
                                      .invited = qvChatInvited,
                                      .param = lobby},
      mChannelCallbacks{.channelMessage = qvChatChannelMessage,
                        .kicked = qvChatKicked,
                        .userJoined = qvChatUserJoined,
                        .userParted = qvChatUserParted,
                        .userChangedNick = qvChatUserChangedNick,
                        .topicChanged = qvChatTopicChanged,
                        .channelModeChanged = qvChatChannelModeChanged,
                        .userModeChanged = qvChatUserModeChanged,
                        .userListUpdated = qvChatUserListUpdated,
                        .newUserList = qvChatNewUserList,
                        .broadcastKeyChanged = qvChatBroadcastKeyChanged,
                        .param = lobby},
      mChat(qvChatConnectCallback, qvChatNickErrorCallback, &mGlobalCallbacks, &mChannelCallbacks,
            qvChatEnterChannelCallback, qvChatEnumUsersCallback, lobby) {
    // The lobby now points into this object, so the pointer must be withdrawn before the object
    // goes, and the lobby must outlive it.
    mLobby->setChatClient(&mChat);
}

LobbyChatClient::~LobbyChatClient() {
    // Withdrawn only if it is still this chat, so a client registered later is not lost. As this
    // precedes the disconnect, a handler run during it no longer reaches this chat through chatOf.
    if (mLobby->getChatClient() == &mChat) mLobby->setChatClient(nullptr);
    mChat.disconnect();
}

}  // namespace vosk::qv
