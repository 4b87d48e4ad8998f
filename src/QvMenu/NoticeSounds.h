#pragma once
// The sound sets of the notices: a set gives its player of an index (the notices ask for 0), and a
// player plays a sound by number. The menu controller holds a game-play set (0 a control point
// won, 1 lost) and a capture-the-flag set (0 to 5, one per flag event up to the returns); this
// program makes neither, so no notice plays a sound.

namespace vosk::qv::menu {

class INoticeSoundPlayer {
public:
    virtual void playSound(int number) = 0;

protected:
    ~INoticeSoundPlayer() = default;
};

class INoticeSoundSet {
public:
    // The player of the index, or null.
    virtual INoticeSoundPlayer* getPlayer(int index) = 0;

protected:
    ~INoticeSoundSet() = default;
};

}  // namespace vosk::qv::menu
