#pragma once
// The sound options page: the settings its script sets (each setter writes its name, ": " and the
// value on the debug stream and stores the value unclamped), their values before an edit, the
// voice language, the language of the soldiers' sounds and whether the dialogue follows the
// menu's language. Its per-frame update counts the frames it saw; the server plays no sound.
#include <string>
#include <utility>

#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class SoundOptions final : public MenuPage {
public:
    const std::string& getDefaultLanguage() const { return mDefaultLanguage; }
    void setDefaultLanguage(const std::string& language) { mDefaultLanguage = language; }
    void update(void*) override { ++mUpdates; }
    int getUpdateCount() const { return mUpdates; }

    void setDisableSound(bool on);
    void setChannels(int channels);
    void setLocalizedDialog(bool on);
    void setMasterVolume(int percent);
    void setMenuMusicVolume(int percent);
    // Any value but 0 turns the music on.
    void setMusicOnOff(int on);
    void setSoundDetail(int detail);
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
    bool getHardware() const { return mHardware; }
    void setVoiceLanguage(std::string language) { mVoiceLanguage = std::move(language); }
    const std::string& getVoiceLanguage() const { return mVoiceLanguage; }

private:
    int mUpdates = 0;
    std::string mDefaultLanguage = "English";
    bool mDisableSound = false;
    int mChannels = 0;
    bool mLocalizedDialog = false;
    int mMasterVolume = 0;
    int mMenuMusicVolume = -1;
    bool mMusicOn = false;
    int mSoundDetail = 0;
    int mOldSoundDetail = 0;
    int mQuality = 0;
    int mOldQuality = 0;
    bool mHardware = false;
    std::string mVoiceLanguage;
};

}  // namespace vosk::qv::menu
