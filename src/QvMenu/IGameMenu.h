#pragma once
// The menu's face to the game server and the game layer: the lines the game rules give the menu
// (game info, kills, flags, hits), the score board, the scout view, the hosting services, a player
// who left, the single-player page the campaign save reads, and the menu's text helpers. QvMenu
// is the one menu behind it; a file that needs no more of the menu includes only this face.
#include <string>

#include "QvMenu/MenuRecords.h"

namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv {

class QvMenu;
namespace menu {
class SingleplayerMenu;
}

class IGameMenu {
public:
    // A game-info line and a kill line in their lists, each with its type (QvMenu's message lists).
    virtual void outputGameInfoMessage(const std::u16string& text, int type) = 0;
    virtual void outputKillMessage(const std::u16string& text, int type) = 0;
    // The local player's own kill display.
    virtual void outputLocalKillMessage(const std::u16string& line) = 0;
    // A flag event of the acting player.
    virtual void captureTheFlag(CTFMessage message, zarn::world::IPlayer* player) = 0;
    // The hit-direction indicator: the sector (1 to 8, 0 none) and the strength.
    virtual void hitFromPos(unsigned char direction, float strength) = 0;
    // Shows or hides the score board.
    virtual void scoreBoard(bool show) = 0;
    // The scout view ends.
    virtual void disableSelecting() = 0;
    // Stops every service of the host front end.
    virtual void stopHost() = 0;
    // A player left.
    virtual void userDisconnected(int playerId) = 0;
    // The single-player page with the campaign's settings.
    virtual menu::SingleplayerMenu& getSingleplayerMenu() = 0;

    // The low byte of each unit, up to the first unit whose low byte is 0; the inverse of
    // stringToWideString for 8-bit text, whichever way a byte above 0x7F was widened.
    static std::string wideStringToString(const std::u16string& text) {
        std::string narrow;
        narrow.reserve(text.size());
        for (char16_t c : text) {
            if ((c & 0xFF) == 0) break;
            narrow.push_back(static_cast<char>(c & 0xFF));
        }
        return narrow;
    }
    // Each byte up to the first zero byte widened to 16 bits without sign, so an accented letter
    // keeps its code point.
    static std::u16string stringToWideString(const std::string& text) {
        std::u16string wide;
        wide.reserve(text.size());
        for (char c : text) {
            if (c == 0) break;
            wide.push_back(char16_t(static_cast<unsigned char>(c)));
        }
        return wide;
    }

    // Writes the text as one line to the main console's output. This program shows that output
    // nowhere, so the line is also printed on standard output, and given to the remote console's
    // output when that console runs the command (its key-stroke service returns it).
    static void outputToConsole(const std::string& text);

protected:
    IGameMenu() = default;
    ~IGameMenu() = default;
};

// The face of the menu (null for none).
IGameMenu* gameMenuOf(QvMenu* menu);

}  // namespace vosk::qv
