#pragma once
// The sound options page ("Options/Sound"): the settings its script sets (each setter writes its
// name, ": " and the value on the debug stream and stores the value unclamped), kept in the
// current profile's "Sound.con", and the language folder of the soldiers' voices. The server
// plays no sound: loading and applying the settings do nothing, and a save that would apply them
// shows its dialogs only.
#include <string>
#include <utility>

#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class SoundOptions final : public MenuPage {
public:
    // The bits of the pending mask.
    enum PendingBits : int {
        kReady = 1,
        kApplyPending = 2,
        kQualityChanged = 4,
        kDetailChanged = 8,
        kChannelsChanged = 16,
        kStart = 32,
    };

    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // A pending apply: the dialogs of a change that needs a restart, then the mask back to ready.
    void update(void*) override;
    // How often update ran.
    int getUpdateCount() const { return mUpdates; }

    // "Japanese" or "German" when the start-up's language is exactly that, else "UsEnglish".
    std::string getDefaultLanguage() const;

    void setDisableSound(bool on);
    // Also the applied channels.
    void setChannels(int channels);
    void setLocalizedDialog(bool on);
    void setMasterVolume(int percent);
    void setMenuMusicVolume(int percent);
    // Any value but 0 turns the music on.
    void setMusicOnOff(int on);
    // Also the applied detail.
    void setSoundDetail(int detail);
    // Also the applied quality.
    void setQuality(int quality);
    void setHardware(bool on);

    bool getDisableSound() const { return mDisableSound; }
    int getChannels() const { return mChannels; }
    // The two volumes are kept as percentages and read as fractions.
    float getMasterVolume() const { return static_cast<float>(mMasterVolume / 100.0); }
    float getMenuMusicVolume() const { return static_cast<float>(mMenuMusicVolume / 100.0); }
    int getMusicOnOff() const { return mMusicOn ? 1 : 0; }
    bool getLocalizedDialog() const { return mLocalizedDialog; }
    int getSoundDetail() const { return mSoundDetail; }
    void setOldSoundDetail(int detail) { mOldSoundDetail = detail; }
    int getOldSoundDetail() const { return mOldSoundDetail; }
    int getQuality() const { return mQuality; }
    void setOldQuality(int quality) { mOldQuality = quality; }
    int getOldQuality() const { return mOldQuality; }
    int getOldChannels() const { return mOldChannels; }
    bool getHardware() const { return mHardware; }
    int getPendingMask() const { return mPending; }
    void setPendingMask(int mask) { mPending = mask; }
    bool getRestartNeeded() const { return mRestartNeeded; }
    void setVoiceLanguage(std::string language) { mVoiceLanguage = std::move(language); }
    const std::string& getVoiceLanguage() const { return mVoiceLanguage; }

    // ---- The settings file ----
    // Nothing to load into: false. Nothing to apply to.
    bool loadSoundOptions() { return false; }
    void applySoundOptions() {}
    // "Settings/Sound.con" run.
    bool resetSoundOptions();
    // Both files rewritten, each value through its setter again; a value the menu changed since
    // its setter ran marks the change that needs a restart.
    bool saveSoundOptions();
    bool saveSoundOptionsFromCode();
    bool defaultSoundOptions();

private:
    int mUpdates = 0;
    bool mDisableSound = false;
    int mChannels = 0;
    int mOldChannels = -1;
    int mMasterVolume = 0;
    int mMenuMusicVolume = -1;
    bool mMusicOn = false;
    bool mLocalizedDialog = false;
    int mSoundDetail = 0;
    int mOldSoundDetail = 0;
    int mQuality = 0;
    int mOldQuality = -1;
    int mHardwareChannels = 0;
    bool mHardwareSupport = false;
    bool mHardware = false;
    int mPending = kStart;
    bool mRestartNeeded = false;
    std::string mVoiceLanguage;
};

}  // namespace vosk::qv::menu
