// The menu controller's sound requests: which handle each uses, its conditions and its number.
#include "Engine/Core/Debug.h"
#include "QvMenu/MenuSoundRequests.h"

namespace vosk::qv {

bool MenuSoundRequests::playOnChannel0(MenuSoundKind kind, int number, const char* debugLine) {
    MenuSoundHandle* handle = mSoundHandles[kind];
    if (handle == nullptr) return false;
    MenuSoundChannel* channel = handle->channel(0);
    if (channel == nullptr) return false;
    if (debugLine != nullptr) zarn::streamDebug() << debugLine;
    channel->play(number);
    return true;
}

namespace {

// The menu sounds, each with its number; the loading-menu and HUD sounds ignore the menu state.
enum MenuSoundNumber : int {
    MSNHudToggleItem = 1,
    MSNHudSelectItem = 2,
    MSNHudMouseOver = 3,
    MSNHudSelectKit = 4,
    MSNOk = 5,
    MSNCancel = 6,
    MSNCheck = 7,
    MSNHighLight = 8,
    MSNInvalid = 9,
    MSNUnCheck = 10,
    MSNStartGame = 11,
};
// The game-play sounds of the menu itself.
constexpr int kOutsideWorldSound = 4;
constexpr int kRadioCrackleSound = 5;
constexpr const char* kStartGameLine = "playMenuStartGame";

}  // namespace

// A menu sound plays only while the menus are in use; a loading-menu or HUD sound whenever the
// menu sounds are not blocked.
bool MenuSoundRequests::playMenuSound(int number, bool inMenusOnly, const char* debugLine) {
    if (!mMenuSoundBlocked && (!inMenusOnly || mMenuState == 0)) playOnChannel0(MSKMenu, number, debugLine);
    return true;
}

bool MenuSoundRequests::playMenuOk() { return playMenuSound(MSNOk, true); }
bool MenuSoundRequests::playMenuCancel() { return playMenuSound(MSNCancel, true); }
bool MenuSoundRequests::playMenuCheck() { return playMenuSound(MSNCheck, true); }
bool MenuSoundRequests::playMenuHighLight() { return playMenuSound(MSNHighLight, true); }
bool MenuSoundRequests::playMenuInvalid() { return playMenuSound(MSNInvalid, true); }
bool MenuSoundRequests::playMenuUnCheck() { return playMenuSound(MSNUnCheck, true); }
bool MenuSoundRequests::playMenuStartGame() { return playMenuSound(MSNStartGame, true, kStartGameLine); }
bool MenuSoundRequests::playLoadMenuOk() { return playMenuSound(MSNOk, false); }
bool MenuSoundRequests::playLoadMenuCancel() { return playMenuSound(MSNCancel, false); }
bool MenuSoundRequests::playLoadMenuHighLight() { return playMenuSound(MSNHighLight, false); }
bool MenuSoundRequests::playLoadMenuStartGame() { return playMenuSound(MSNStartGame, false, kStartGameLine); }
bool MenuSoundRequests::playHudToggleItem() { return playMenuSound(MSNHudToggleItem, false); }
bool MenuSoundRequests::playHudSelectItem() { return playMenuSound(MSNHudSelectItem, false); }
bool MenuSoundRequests::playHudMouseOver() { return playMenuSound(MSNHudMouseOver, false); }
bool MenuSoundRequests::playHudSelectKit() { return playMenuSound(MSNHudSelectKit, false); }

void MenuSoundRequests::playSoundOutsideWorld() {
    if (mHudInitialised) playOnChannel0(MSKGamePlay, kOutsideWorldSound);
}

void MenuSoundRequests::playSoundRadioCrackle() {
    if (mHudInitialised) playOnChannel0(MSKGamePlay, kRadioCrackleSound);
}

void MenuSoundRequests::playGamePlaySoundDebug(int number) { playOnChannel0(MSKGamePlay, number); }

void MenuSoundRequests::playCTFSoundDebug(int number) { playOnChannel0(MSKFlag, number); }

void MenuSoundRequests::playRadio(int number) {
    if (mHudInitialised) playOnChannel0(MSKRadio, number);
}

}  // namespace vosk::qv
