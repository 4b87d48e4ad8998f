#pragma once
// The game's owner of the server-browser front ends. The menu makes one lobby for its whole life,
// pumps it every frame and has it host when the game server runs: hosting creates the host front
// end with the game's five query callbacks and loads the reporting services "gamespy" and "lan"
// from "Quellar.so" and "ase" from "Ostrel.so", stopped, from the plug-in folder beside the
// program (see pluginFolder).
#include <string>

namespace vosk::matchmaking {
class HostMatchmaking;
class JoinMatchmaking;
}  // namespace vosk::matchmaking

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

    // Updates the host front end, when there is one.
    void update();
    // Creates the host front end and adds the three reporting services at the address, none
    // started; does nothing when the host front end exists.
    void host(std::string address);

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

}  // namespace vosk::qv
