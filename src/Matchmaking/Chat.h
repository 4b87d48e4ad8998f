#pragma once
// The lobby's chat client: one connection of the chat layer and the callbacks it hands it. Every
// operation but connecting does nothing while there is no connection.
#include <string>

#include "Matchmaking/ChatKit.h"

namespace vosk::matchmaking::chat {

class Chat {
public:
    // The callback records and the user parameter are not owned; they must outlive the client.
    Chat(chatConnectCallback connectCallback, chatNickErrorCallback nickErrorCallback,
         chatGlobalCallbacks* globalCallbacks, chatChannelCallbacks* channelCallbacks,
         chatEnterChannelCallback enterChannelCallback, chatEnumUsersCallback enumUsersCallback, void* param);
    ~Chat();
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    // Opens a connection under the nick. A connection that exists is closed first: each refused
    // nick is followed by a new connection, and the refused one must not stay open.
    void connectToChat(const std::string& server, int port, const std::string& nick, const std::string& user,
                       const std::string& name);
    // Closes the connection; a second call does nothing.
    void disconnect();
    // Delivers what happened on the connection through the callbacks; once a frame.
    void update();
    void enterChannel(const std::string& channel, const std::string& password);
    void leaveChannel(const std::string& channel, const std::string& reason);
    void sendChatMessage(const std::string& channel, const std::string& message);
    void sendUserChatMessage(const std::string& user, const std::string& message);
    void getUsers(const std::string& channel);

    CHAT getConnection() const { return mConnection; }

private:
    CHAT mConnection = nullptr;
    void* mParam;
    chatConnectCallback mConnectCallback;
    chatNickErrorCallback mNickErrorCallback;
    chatEnterChannelCallback mEnterChannelCallback;
    chatGlobalCallbacks* mGlobalCallbacks;
    chatChannelCallbacks* mChannelCallbacks;
    chatEnumUsersCallback mEnumUsersCallback;
};

}  // namespace vosk::matchmaking::chat
