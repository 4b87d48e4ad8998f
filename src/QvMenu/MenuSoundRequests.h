#pragma once
// The menu controller's sound requests (MenuSounds.cpp): the menu, loading-menu, HUD and game-play
// sounds on their handles, and the music and sound set, which have nothing to do without a sound
// service. QvMenu holds them as its base, over its values.
#include "QvMenu/MenuSound.h"
#include "QvMenu/QvMenuValues.h"

namespace vosk::qv {

class MenuSoundRequests : public QvMenuValues {
public:
    // Each plays its numbered sound on channel 0 of its handle, when the handle is set, its
    // conditions hold and the channel exists: the menu sounds only while the menu sounds are not
    // blocked and the menu state is 0, the loading-menu and HUD sounds whenever they are not
    // blocked, the outside-world sound and the crackle once the HUD is set up. Those with a result
    // answer true. The two start-game sounds write a debug line as they play.
    bool playMenuOk();
    bool playMenuCancel();
    bool playMenuCheck();
    bool playMenuHighLight();
    bool playMenuInvalid();
    bool playMenuUnCheck();
    bool playMenuStartGame();
    bool playLoadMenuOk();
    bool playLoadMenuCancel();
    bool playLoadMenuHighLight();
    bool playLoadMenuStartGame();
    bool playHudToggleItem();
    bool playHudSelectItem();
    bool playHudMouseOver();
    bool playHudSelectKit();
    void playSoundOutsideWorld();
    // The radio crackle of a chat line.
    void playSoundRadioCrackle();
    // The game-play and the flag sound of the number, whatever the state.
    void playGamePlaySoundDebug(int number);
    void playCTFSoundDebug(int number);
    // A radio message's sound, once the HUD is set up.
    void playRadio(int number);
    // Without a sound service these have nothing to do: no sound set is made, no music chosen
    // or faded, and the language has no sound folder to check.
    void initSound() {}
    void playSoundAxisHoldAll() {}
    void playSoundAlliedHoldAll() {}
    void initMusic() {}
    void playMusic(MenuMusic) {}
    void stopMusic() {}
    void stopAllMusicExcept(MenuMusic) {}
    void updateMusic(float) {}
    void checkLanguageSoundDir() {}
    void reloadAllSoldierSoundScript() {}
    // The handles, empty unless a sound service is placed behind them.
    void setSoundHandle(MenuSoundKind kind, MenuSoundHandle* handle) { mSoundHandles[kind] = handle; }
    MenuSoundHandle* getSoundHandle(MenuSoundKind kind) const { return mSoundHandles[kind]; }
    // The menu state (0 while the menus are in use, 3 while a game starts, is joined or debriefed)
    // and the main menu's block of the menu sounds.
    void setMenuState(int state) { mMenuState = state; }
    int getMenuState() const { return mMenuState; }
    void setMenuSoundBlocked(bool on) { mMenuSoundBlocked = on; }
    bool getMenuSoundBlocked() const { return mMenuSoundBlocked; }

protected:
    MenuSoundRequests() = default;
    ~MenuSoundRequests() = default;

    // Plays the number on channel 0 of the handle, when there is one; whether a channel played it.
    bool playOnChannel0(MenuSoundKind kind, int number, const char* debugLine = nullptr);
    // A menu-handle sound unless the menu sounds are blocked or (inMenusOnly) the menu state is not
    // 0; true.
    bool playMenuSound(int number, bool inMenusOnly, const char* debugLine = nullptr);
};

}  // namespace vosk::qv
