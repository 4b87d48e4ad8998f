#pragma once
// The game's menu object as the game rules use it on the server: the kill-message and game-info
// lists, the local player's own kill display, the capture-the-flag notices and the hit-direction
// indicator. The server draws nothing: the menu keeps the newest lines of each list, which the remote console's
// information service and the tests read. It owns the multiplayer lobby and starts and stops the
// server-browser services through it, with its copy of the hosting settings.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "QvMenu/SingleplayerMenu.h"

namespace vosk::qv {

class QVPlayer;
class ReZudizururuzLobby;

// The flag notices of the in-game message list; team 1 is the Axis side, team 2 the Allied side.
enum CTFMessage : int {
    CTFMAxisStole = 0,
    CTFMAlliedStole = 1,
    CTFMAxisCaptured = 2,
    CTFMAlliedCaptured = 3,
    CTFMAxisReturned = 4,
    CTFMAlliedReturned = 5,
    CTFMAxisDropped = 6,
    CTFMAlliedDropped = 7,
};

class QvMenu {
public:
    // Lines kept per list: the oldest goes when a newer one arrives.
    static constexpr size_t kKeptLines = 32;

    struct KillLine {
        std::u16string text;
        int team = 0;
    };
    struct FlagNotice {
        CTFMessage message = CTFMAxisStole;
        const QVPlayer* player = nullptr;
    };
    struct HitIndication {
        unsigned char sector = 0;  // 1 to 8
        float strength = 0.0f;     // 0 to 0.75
    };

    // Makes the lobby, which lives as long as the menu.
    QvMenu();
    // Stops hosting, then deletes the lobby.
    virtual ~QvMenu();
    QvMenu(const QvMenu&) = delete;
    QvMenu& operator=(const QvMenu&) = delete;

    // Each byte widened to 16 bits.
    static std::u16string stringToWideString(const std::string& text) {
        std::u16string wide;
        wide.reserve(text.size());
        for (char c : text) wide.push_back(char16_t(static_cast<unsigned char>(c)));
        return wide;
    }

    // ---- Hosting ----
    // Updates the lobby first (which pumps the server-browser services), every frame.
    void update();
    // Has the lobby host at the address, gives the host front end the game port, then starts the
    // internet services ("gamespy", "ase") or the LAN service ("lan") and stops the others.
    void startHost(const std::string& address, int port, bool internet);
    // Stops every service of the host front end, when the lobby has one.
    void stopHost();
    // Copies the hosting fields from the start-up's loaded server settings.
    void loadServerSettings(const std::string& serverName, int maxPlayers) {
        mServerName = serverName;
        mMaxPlayers = maxPlayers;
    }
    const std::string& getServerName() const { return mServerName; }
    int getMaxPlayers() const { return mMaxPlayers; }
    // The level being hosted.
    void setCurrentMap(const std::string& map) { mCurrentMap = map; }
    const std::string& getCurrentMap() const { return mCurrentMap; }
    ReZudizururuzLobby* getLobby() const { return mLobby; }

    // A line of the kill-message list with its team (0 for none).
    virtual void outputKillMessage(const std::u16string& line, int team) { keep(mKillLines, KillLine{line, team}); }
    // A line of the local player's own kill display.
    virtual void outputLocalKillMessage(const std::u16string& line) { keep(mLocalKillLines, line); }
    virtual void captureTheFlag(CTFMessage message, QVPlayer* player) { keep(mFlagNotices, FlagNotice{message, player}); }
    virtual void hitFromPos(unsigned char sector, float strength) { keep(mHits, HitIndication{sector, strength}); }
    // Shows or hides the score board.
    virtual void scoreBoard(bool show) { mScoreBoardShown = show; }
    bool getScoreBoardShown() const { return mScoreBoardShown; }

    // A game-info line (joins and the like) in the team's colour.
    virtual void outputGameInfoMessage(const std::u16string& line, int team) {
        keep(mGameInfoLines, KillLine{line, team});
    }

    // Switches the menu's selecting off (the scout view ends).
    virtual void disableSelecting() { mSelecting = false; }
    bool getSelecting() const { return mSelecting; }
    void setSelecting(bool on) { mSelecting = on; }
    // The single-player page with the campaign's settings.
    menu::SingleplayerMenu& getSingleplayerMenu() { return mSingleplayerMenu; }

    const std::deque<KillLine>& getKillLines() const { return mKillLines; }
    const std::deque<KillLine>& getGameInfoLines() const { return mGameInfoLines; }
    const std::deque<std::u16string>& getLocalKillLines() const { return mLocalKillLines; }
    const std::deque<FlagNotice>& getFlagNotices() const { return mFlagNotices; }
    const std::deque<HitIndication>& getHits() const { return mHits; }

private:
    template <class T>
    static void keep(std::deque<T>& list, T entry) {
        list.push_back(std::move(entry));
        if (list.size() > kKeptLines) list.pop_front();
    }

    std::deque<KillLine> mKillLines;
    std::deque<KillLine> mGameInfoLines;
    std::deque<std::u16string> mLocalKillLines;
    std::deque<FlagNotice> mFlagNotices;
    std::deque<HitIndication> mHits;
    bool mSelecting = false;
    menu::SingleplayerMenu mSingleplayerMenu;
    bool mScoreBoardShown = false;
    ReZudizururuzLobby* mLobby;
    std::string mServerName;
    int mMaxPlayers = 0;
    std::string mCurrentMap;
};

}  // namespace vosk::qv
