/*
 * Wraps one connection of the chat layer, held in mConnection, which is null before connecting and
 * after disconnect. connectToChat opens it with the callbacks given at construction, update must
 * then run regularly to move data and deliver answers, and the channel and message methods forward
 * their strings to it. Results come back through the callbacks, not as return values.
 */
#include "Matchmaking/Chat.h"

namespace vosk::matchmaking::chat {

// Only stores what it is given; nothing is opened until connectToChat.
Chat::Chat(chatConnectCallback connectCallback, chatNickErrorCallback nickErrorCallback,
           chatGlobalCallbacks* globalCallbacks, chatChannelCallbacks* channelCallbacks,
           chatEnterChannelCallback enterChannelCallback, chatEnumUsersCallback enumUsersCallback, void* param)
    : mParam(param), mConnectCallback(connectCallback), mNickErrorCallback(nickErrorCallback),
      mEnterChannelCallback(enterChannelCallback), mGlobalCallbacks(globalCallbacks),
      mChannelCallbacks(channelCallbacks), mEnumUsersCallback(enumUsersCallback) {}

Chat::~Chat() { disconnect(); }

void Chat::connectToChat(const std::string& server, int port, const std::string& nick, const std::string& user,
                         const std::string& name) {
    disconnect();
    // chatConnect answers null for arguments or a server it cannot use. No callback runs in that
    // case, and the later calls do nothing.
    mConnection = chatConnect(server.c_str(), port, nick.c_str(), user.c_str(), name.c_str(), mGlobalCallbacks,
                              mNickErrorCallback, mConnectCallback, mParam, CHATFalse);
}

void Chat::disconnect() {
    if (mConnection == nullptr) return;
    // Null first: the disconnection's report may reach this client again.
    CHAT connection = mConnection;
    mConnection = nullptr;
    chatDisconnect(connection);
}

void Chat::update() {
    // When the server closes the connection, the handle stays set here until disconnect or the
    // next connectToChat gives it up.
    if (mConnection != nullptr) chatThink(mConnection);
}

void Chat::enterChannel(const std::string& channel, const std::string& password) {
    if (mConnection != nullptr)
        chatEnterChannel(mConnection, channel.c_str(), password.c_str(), mChannelCallbacks, mEnterChannelCallback,
                         mParam, CHATFalse);
}

void Chat::leaveChannel(const std::string& channel, const std::string& reason) {
    if (mConnection != nullptr) chatLeaveChannel(mConnection, channel.c_str(), reason.c_str());
}

void Chat::sendChatMessage(const std::string& channel, const std::string& message) {
    if (mConnection != nullptr) chatSendChannelMessage(mConnection, channel.c_str(), message.c_str(), CHAT_MESSAGE);
}

void Chat::sendUserChatMessage(const std::string& user, const std::string& message) {
    if (mConnection != nullptr) chatSendUserMessage(mConnection, user.c_str(), message.c_str(), CHAT_MESSAGE);
}

void Chat::getUsers(const std::string& channel) {
    if (mConnection != nullptr) chatEnumUsers(mConnection, channel.c_str(), mEnumUsersCallback, mParam, CHATFalse);
}

}  // namespace vosk::matchmaking::chat
