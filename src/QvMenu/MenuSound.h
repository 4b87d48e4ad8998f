#pragma once
// What the menu's sound requests ask of a sound service: a handle gives its channels, a channel
// plays a numbered sound; the ticket warning's handle starts and stops its loop and sets the level
// of a channel. The program has no sound service, so the menu's handles stay empty.
#include <cstdint>

namespace vosk::qv {

class MenuSoundChannel {
public:
    virtual void play(int soundNumber) = 0;

protected:
    ~MenuSoundChannel() = default;
};

class MenuSoundHandle {
public:
    // The channel of the index; null when the handle has none.
    virtual MenuSoundChannel* channel(int index) = 0;
    // The ticket warning's loop and the level of one of its channels.
    virtual void start() {}
    virtual void stop() {}
    virtual void setLevel(int /*channel*/, float /*level*/) {}

protected:
    ~MenuSoundHandle() = default;
};

// The menu controller's five handles.
enum MenuSoundKind : int {
    MSKMenu = 0,      // menu, loading-menu and HUD sounds
    MSKRadio = 1,     // radio messages
    MSKGamePlay = 2,  // game-play announcements, the ticket announcement and the blink sound
    MSKFlag = 3,      // the flag sounds
    MSKTicketWarning = 4,
    MSKCount = 5
};

// The music a caller asks for: 1 the menus, 2 a campaign started, 3 and 4 a mission done (late or
// early in the campaign), 5 the debriefing, 6 a campaign round done with the campaign going on.
enum MenuMusic : int32_t {
    MMNone = 0,
    MMMenu = 1,
    MMCampaign = 2,
    MMMissionLate = 3,
    MMMissionEarly = 4,
    MMDebriefing = 5,
    MMCampaignGoesOn = 6
};

}  // namespace vosk::qv
