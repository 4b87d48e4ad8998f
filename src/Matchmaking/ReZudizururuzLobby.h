#pragma once
// The game's owner of the server-browser front ends. The menu makes one lobby for its whole life,
// pumps it every frame and has it host when the game server runs: hosting creates the host front
// end with the game's five query callbacks and loads the reporting services "gamespy" and "lan"
// from "Quellar.so" and "ase" from "Ostrel.so", stopped, from the plug-in folder beside the
// program (see pluginFolder).
#include <string>

#include "Engine/Core/LineLimit.h"

namespace vosk::matchmaking {
class HostMatchmaking;
class JoinMatchmaking;
class ServerData;
namespace chat {
class Chat;
}
}  // namespace vosk::matchmaking

namespace vosk::mosk {
class QvListBoxData;
}

namespace vosk::qv {

class QvMenu;

class ReZudizururuzLobby {
public:
    // Keeps the menu (not owned) and becomes multiplayerLobby.
    explicit ReZudizururuzLobby(QvMenu* menu);
    // Deletes the join front end, then the host front end: their services are released and their
    // files unloaded.
    ~ReZudizururuzLobby();
    ReZudizururuzLobby(const ReZudizururuzLobby&) = delete;
    ReZudizururuzLobby& operator=(const ReZudizururuzLobby&) = delete;

    // Updates the join front end, then the host front end, when there are.
    void update();
    // Creates the host front end and adds the three reporting services at the address, none
    // started; does nothing when the host front end exists.
    void host(std::string address);

    // ---- Browsing ----
    // The join side is built with the menu, whose browser pages and lists it writes; a dedicated
    // server never browses, so nothing of it runs there.
    // The first call creates the join front end (its limit of concurrent updates from the
    // connection setting) and loads the join services "gamespy" ("Quedrin.so") and "lan"
    // ("Quedrinlan.so") from the plug-in folder; later calls do nothing.
    void join();
    // Adds or rewrites the reported server's row of the list being browsed and, for the selected
    // server, refreshes the server-information page.
    void updateServer(matchmaking::ServerData* record);

    // ---- Server-list rows and filters ----
    // The menu's flag: the internet page is the one browsing.
    bool isInternetJoin() const;
    // The list has a row whose columns 9 and 10 hold the address and game port.
    bool checkIfExists(mosk::QvListBoxData* list, const std::string& hostip, const std::string& hostport) const;
    bool applyPingFilter(std::string ping) const;
    // The custom game, open-servers and dedicated filters; the status is not looked at.
    bool applyFilter(std::string gameName, std::string dedicated, std::string password, std::string status) const;
    // A row for the server in the LAN list (`lan`) or, when it passes the filters and has a name,
    // the internet list; nothing when the list has a row for its address and port.
    void outputNewServer(bool lan, std::string hostname, std::string hostip, std::string hostport, std::string mapname,
                         std::string numPlayers, std::string maxPlayers, std::string gameType, std::string ping,
                         std::string password, std::string dedicated, std::string status, std::string version,
                         std::string gameName, std::string mapId);
    // The same cells written over the existing row `row`.
    void outputUpdatedServer(int row, bool lan, std::string hostname, std::string hostip, std::string hostport,
                             std::string mapname, std::string numPlayers, std::string maxPlayers, std::string gameType,
                             std::string ping, std::string password, std::string dedicated, std::string status,
                             std::string version, std::string gameName, std::string mapId);

    // ---- Chat ----
    // The lobby makes no chat client and its update does not pump one: a dedicated server never
    // chats. Whoever attaches a client owns it and pumps it; every operation that needs the client
    // does nothing beyond storing its texts and writing its line without one.
    void startChat() {}
    void stopChat() {}
    // Keeps the nick and the channel; with a client, connects to the chat server that
    // KORRIN_CHAT_SERVER names ("host" or "host:port", port 6667 when left out; unset: no
    // connection).
    void connectToChat(std::string nick, std::string userName, std::string fullName, std::string channel);
    // Writes "enterChannel: " and the kept channel; with a client, enters it without password.
    void enterChannel();
    // The nick to try after the server refused `name`: blanks become underscores, and the number
    // behind the last underscore of the name (1 when it has none) is counted on by one.
    std::string getNewNickname(std::string name);
    void setChatClient(matchmaking::chat::Chat* chat) { mChat = chat; }
    matchmaking::chat::Chat* getChatClient() const { return mChat; }
    const std::string& getNickname() const { return mNickname; }
    const std::string& getChannel() const { return mChannel; }
    // The chat handlers' lines are about what the chat server sent: at most kChatLinesPerSecond
    // of them a second (read from the chat layer's clock) are written, the rest are counted and,
    // once the second is over, summed up in one line. True when a line may be written now.
    static constexpr int kChatLinesPerSecond = 40;
    bool allowChatLine();

    QvMenu* getMenu() const { return mMenu; }
    matchmaking::JoinMatchmaking* getJoinMatchmaking() const { return mJoinMatchmaking; }
    matchmaking::HostMatchmaking* getHostMatchmaking() const { return mHostMatchmaking; }
    // The text colour of the server-list rows: red, green, blue, alpha.
    const float* getListTextColour() const { return mListTextColour; }

    // The folder the reporting plug-ins are loaded from, ending in "/": "MultiplayerServers/" in
    // the folder of the running program's file, never the working directory (the game folder,
    // which remote administrators can write into). Empty, with an error line, when the program's
    // folder is unknown, or when the plug-in folder lies inside the game folder or every user may
    // write into it.
    static std::string pluginFolder();

private:
    QvMenu* mMenu;
    matchmaking::JoinMatchmaking* mJoinMatchmaking = nullptr;
    matchmaking::HostMatchmaking* mHostMatchmaking = nullptr;
    float mListTextColour[4] = {0.6796f, 0.7109f, 0.5195f, 1.0f};
    matchmaking::chat::Chat* mChat = nullptr;  // not owned
    std::string mNickname;
    std::string mChannel;
    zarn::LineLimit mChatLines{1.0};
};

// The lobby last made and still alive; null when there is none.
inline ReZudizururuzLobby* multiplayerLobby = nullptr;

// The game's answers to the plug-ins' data requests (user data: the lobby; the argument is not
// used). Each refills one list of the lobby's host front end from the hosted game, and does
// nothing without a game (info and rules: without its game server).
void qvBasicCallback(void* lobby, void* argument);
void qvInfoCallback(void* lobby, void* argument);
void qvPlayersCallback(void* lobby, void* argument);
void qvTeamsCallback(void* lobby, void* argument);
void qvRulesCallback(void* lobby, void* argument);

// The join front end's callbacks (user data: the lobby). A report becomes a new or rewritten row;
// state changes are ignored.
void qvNewServerData(matchmaking::ServerData* record, unsigned int progress, bool newServer, void* lobby);
void qvServerStateChanged(unsigned int state, void* lobby);

}  // namespace vosk::qv
