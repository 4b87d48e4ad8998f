#include "Engine/Core/Debug.h"
#include "QvMenu/SoundOptions.h"
#include "QvMenu/VideoOptions.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv::menu {

namespace {
// A sound setter: the name, ": " and the value on the debug stream, then the value stored.
template <class T>
void storeSoundSetting(const char* name, T& field, T value) {
    zarn::streamDebug() << name << ": " << value;
    field = value;
}
}  // namespace

void SoundOptions::setDisableSound(bool on) { storeSoundSetting("setDisableSound", mDisableSound, on); }
void SoundOptions::setChannels(int channels) { storeSoundSetting("setChannels", mChannels, channels); }
void SoundOptions::setLocalizedDialog(bool on) { storeSoundSetting("setLocalizedDialog", mLocalizedDialog, on); }
void SoundOptions::setMasterVolume(int percent) { storeSoundSetting("setMasterVolume", mMasterVolume, percent); }
void SoundOptions::setMenuMusicVolume(int percent) {
    storeSoundSetting("setMenuMusicVolume", mMenuMusicVolume, percent);
}
void SoundOptions::setMusicOnOff(int on) {
    zarn::streamDebug() << "setMusicOnOff: " << on;
    mMusicOn = on != 0;
}
void SoundOptions::setSoundDetail(int detail) { storeSoundSetting("setSoundDetail", mSoundDetail, detail); }
void SoundOptions::setQuality(int quality) { storeSoundSetting("setQuality", mQuality, quality); }
void SoundOptions::setHardware(bool on) { storeSoundSetting("setHardware", mHardware, on); }

void VideoOptions::setGameDisplayMode(int width, int height, int depth, int refreshRate) {
    const bool allRates = gameServerHost != nullptr && gameServerHost->getAllowAllRefreshRates();
    if (allRates && refreshRate == 0) refreshRate = 60;
    if (!allRates && refreshRate != 0) refreshRate = 0;
    mGameDisplayMode[0] = width;
    mGameDisplayMode[1] = height;
    mGameDisplayMode[2] = depth;
    mGameDisplayMode[3] = refreshRate;
}

}  // namespace vosk::qv::menu
