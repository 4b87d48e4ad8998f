#include "Engine/Core/Debug.h"
#include "QvMenu/SoundOptions.h"
#include "QvMenu/VideoOptions.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv::menu {

namespace {
// The sound setters' debug line: the name, ": " and the value.
template <class T>
void soundDebug(const char* name, T value) {
    zarn::streamDebug() << name << ": " << value;
}
}  // namespace

void SoundOptions::setDisableSound(bool on) {
    soundDebug("setDisableSound", on);
    mDisableSound = on;
}
void SoundOptions::setChannels(int channels) {
    soundDebug("setChannels", channels);
    mChannels = channels;
}
void SoundOptions::setLocalizedDialog(bool on) {
    soundDebug("setLocalizedDialog", on);
    mLocalizedDialog = on;
}
void SoundOptions::setMasterVolume(int percent) {
    soundDebug("setMasterVolume", percent);
    mMasterVolume = percent;
}
void SoundOptions::setMenuMusicVolume(int percent) {
    soundDebug("setMenuMusicVolume", percent);
    mMenuMusicVolume = percent;
}
void SoundOptions::setMusicOnOff(int on) {
    soundDebug("setMusicOnOff", on);
    mMusicOn = on != 0;
}
void SoundOptions::setSoundDetail(int detail) {
    soundDebug("setSoundDetail", detail);
    mSoundDetail = detail;
}
void SoundOptions::setQuality(int quality) {
    soundDebug("setQuality", quality);
    mQuality = quality;
}
void SoundOptions::setHardware(bool on) {
    soundDebug("setHardware", on);
    mHardware = on;
}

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
