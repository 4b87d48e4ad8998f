#pragma once
// The game menu as the game rules reach it: the capture-the-flag notices of the in-game message
// list. A dedicated server has no menu: `instance` stays null there.
namespace vosk::qv {

class QVPlayer;

// The flag notices; team 1 is the Axis side, team 2 the Allied side.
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
    // Shows the notice of the message for the player and plays its sound.
    virtual void captureTheFlag(CTFMessage /*message*/, QVPlayer* /*player*/) {}

    // The game's menu object, or null.
    inline static QvMenu* instance = nullptr;

protected:
    ~QvMenu() = default;
};

}  // namespace vosk::qv
