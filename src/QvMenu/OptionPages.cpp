// The option pages' settings files (the pointer scripts of "Settings/" and the profile's files),
// the sound options page and the video options page.
#include <cstdio>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/OptionFiles.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SoundOptions.h"
#include "QvMenu/VideoOptions.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ISettingsFolders.h"

namespace vosk::qv::menu {

// ---- The settings files ----

std::string currentOptionsProfile() { return menuManager != nullptr ? menuManager->getProfile() : "Custom"; }

void leaveDefaultProfile() {
    if (menuManager != nullptr && menuManager->getProfile() == "Default") menuManager->setProfile("Custom");
}

std::string profileSettingsName(const std::string& profile, const std::string& file) {
    // Only a name that passes this check becomes part of a path; callers take the empty result as
    // a failed save and write nothing.
    if (zarn::isSettingsName(profile)) return "Settings/Profiles/" + profile + "/" + file;
    // The refused name can hold unusual characters, so it is escaped before it goes into the log
    // line.
    zarn::streamWarning() << file << " not kept: the profile \"" << zarn::escapeForLog(profile)
                          << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength << " characters";
    return std::string();
}

bool writeSettingsFile(const std::string& relativeName, const std::string& text) {
    // Without a start-up object there is no settings folder to write into.
    if (settingsFolders == nullptr) return false;
    // The save folder can give no path for the name; the empty path then counts as a failed write,
    // just like a failed replacement of the file.
    const std::string path = settingsFolders->getValidSaveSettingsDir(relativeName);
    return !path.empty() && zarn::io::replaceFileContents(path, text);
}

bool writePointerScript(const std::string& profile, const std::string& file) {
    // The check is repeated here because the default-options methods call this without going
    // through profileSettingsName first.
    if (!zarn::isSettingsName(profile)) return false;
    const std::string relative = "Profiles/" + profile + "/" + file;
    // For the profile "Custom" and the file "Sound.con", "Settings/Sound.con" gets the lines "rem
    // ** Custom **" and "run Profiles/Custom/Sound.con"; the run path leaves out "Settings/",
    // while the name of the script itself has it.
    if (!writeSettingsFile("Settings/" + file, "rem ** " + profile + " **\nrun " + relative + "\n")) return false;
    zarn::streamDebug() << "Setting: " << relative << " in Settings/" << file;
    return true;
}

bool readSettingsFile(const std::string& relativeName, std::string& text) {
    const std::string path = settingsLoadPath(relativeName);
    zarn::io::File file;
    // On failure the caller's text is left as it was.
    if (path.empty() || !file.open(path, zarn::io::FileMode::Open, zarn::io::FileAccess::Read, 0)) return false;
    const int32_t size = file.getSize();
    // The buffer is sized first and then cut to the number of bytes read, so a short read leaves
    // no trailing zeros. An empty file, or a size below zero, gives an empty text and still counts
    // as read.
    text.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (!text.empty()) text.resize(file.read(text.data(), static_cast<uint32_t>(text.size())));
    return true;
}

bool runSettingsFile(const std::string& relativeName) { return runOnMainConsole(settingsLoadPath(relativeName)); }

// A bool argument converts to int on the way in, so true is written as 1: "game.setMusicOnOff"
// with true gives "game.setMusicOnOff 1" and a line end.
std::string optionLine(const char* command, int value) {
    return std::string(command) + " " + std::to_string(value) + "\n";
}

void setOptionsConfirmation(int value) {
    if (qvMenu != nullptr) qvMenu->setShowConfirmText(value);
}

void showOptionsConfirmation(int value) {
    // One profile page on show is enough to keep the text unchanged; without a page manager the
    // value always goes through.
    if (menuManager != nullptr && (menuManager->getShowProfile() != 0 || menuManager->getShowMainProfile() != 0))
        return;
    setOptionsConfirmation(value);
}

namespace {

// A sound setter: the name, ": " and the value on the debug stream, then the value stored.
template <class T>
void storeSoundSetting(const char* name, T& field, T value) {
    // The value arrives as a copy, so a save can hand a field to its own setter: the field keeps
    // its value and the debug line is still written.
    zarn::streamDebug() << name << ": " << value;
    field = value;
}

// Indexed by mPerformance, so the order matters: 0 custom, 1 low, 2 medium, 3 high. Entry 0 is
// used by updateVideoPerformance alone; changeVideoPerformance takes the custom preset from the
// current profile instead.
const char* const kVideoPresets[] = {"Settings/Default/VideoCustom.con", "Settings/Default/VideoLow.con",
                                     "Settings/Default/VideoMedium.con", "Settings/Default/VideoHigh.con"};

}  // namespace

// ---- The sound options page ----

bool SoundOptions::registerMenuData() {
    if (mSystem == nullptr) return true;
    // The registrar gets the addresses of the fields, so a value can change without its setter
    // being called. That is why the save compares some fields with their old copies and then
    // passes each one through its setter.
    HudDataRegistrar sound(mSystem, "Options/Sound");
    sound.add(&mDisableSound, "DisableSound");
    sound.add(&mChannels, "Channel");
    sound.add(&mLocalizedDialog, "LocalizedDialog");
    sound.add(&mMasterVolume, "MasterVolume");
    sound.add(&mMenuMusicVolume, "MusicVolume");
    sound.add(&mMusicOn, "MusicOnOff");
    sound.add(&mSoundDetail, "SoundDetail");
    sound.add(&mQuality, "Quality");
    sound.add(&mHardwareChannels, "HardwareChannel");
    sound.add(&mHardwareSupport, "HardwareSupport");
    sound.add(&mHardware, "Hardware");
    return true;
}

bool SoundOptions::registerMenuFunctions() {
    static const PageFunction<SoundOptions> kFunctions[] = {
        {"Options/Sound", "LoadSoundOptions", &SoundOptions::loadSoundOptions},
        {"Options/Sound", "SaveSoundOptions", &SoundOptions::saveSoundOptions},
        {"Options/Sound", "DefaultSoundOptions", &SoundOptions::defaultSoundOptions},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void SoundOptions::setDisableSound(bool on) { storeSoundSetting("setDisableSound", mDisableSound, on); }
// The old copy moves along with the value, so a number set through here does not count as a change
// at the next save; only a field altered directly does. setSoundDetail and setQuality work the
// same way.
void SoundOptions::setChannels(int channels) {
    storeSoundSetting("setChannels", mChannels, channels);
    mOldChannels = channels;
}
void SoundOptions::setLocalizedDialog(bool on) { storeSoundSetting("setLocalizedDialog", mLocalizedDialog, on); }
void SoundOptions::setMasterVolume(int percent) { storeSoundSetting("setMasterVolume", mMasterVolume, percent); }
void SoundOptions::setMenuMusicVolume(int percent) {
    storeSoundSetting("setMenuMusicVolume", mMenuMusicVolume, percent);
}
// Takes a number where the field is a bool: any value but 0 turns the music on, and the debug line
// shows the number as given.
void SoundOptions::setMusicOnOff(int on) {
    zarn::streamDebug() << "setMusicOnOff: " << on;
    mMusicOn = on != 0;
}
void SoundOptions::setSoundDetail(int detail) {
    storeSoundSetting("setSoundDetail", mSoundDetail, detail);
    mOldSoundDetail = detail;
}
void SoundOptions::setQuality(int quality) {
    storeSoundSetting("setQuality", mQuality, quality);
    mOldQuality = quality;
}
void SoundOptions::setHardware(bool on) { storeSoundSetting("setHardware", mHardware, on); }

std::string SoundOptions::getDefaultLanguage() const {
    // Without a host the language is empty and falls through to "UsEnglish", as does every
    // language other than the two named below.
    const std::string language = gameServerHost != nullptr ? gameServerHost->getLanguageStr() : std::string();
    if (language == "Japanese" || language == "German") return language;
    return "UsEnglish";
}

// Carries out what saveSoundOptions left pending. The save only sets flags and puts up the waiting
// dialog; a later call here applies the options, takes that dialog down and asks for a restart
// where one is needed.
void SoundOptions::update(void*) {
    ++mUpdates;
    if ((mPending & kApplyPending) == 0) return;
    applySoundOptions();
    if (qvMenu != nullptr) qvMenu->hideInfoDialogNoOk();
    auto restartDialog = [] {
        if (qvMenu != nullptr) qvMenu->showInfoDialog("CONFIRMATION_SAVE_RESTART_GAME");
    };
    // The flag is set below and stays set after this call, so later applies repeat the restart
    // message even when they change neither quality nor detail.
    if (mRestartNeeded) restartDialog();
    if (mPending & kQualityChanged) {
        restartDialog();
        mRestartNeeded = true;
    }
    if (mPending & kDetailChanged) {
        restartDialog();
        mRestartNeeded = true;
    }
    // Drops the apply and change flags together and leaves the page ready, which the next save
    // needs before it can ask for another apply.
    mPending = kReady;
}

bool SoundOptions::resetSoundOptions() {
    zarn::streamDebug() << "resetSoundOptions";
    // This is the pointer script, so what runs is the file of the profile that writePointerScript
    // last named.
    runSettingsFile("Settings/Sound.con");
    return true;
}

// Writes the pointer script, then the profile's own file, then loads the options again. The return
// value is true even when a step fails; the outcome shows in the confirmation value, 3 for saved
// and 4 for not saved.
bool SoundOptions::saveSoundOptions() {
    zarn::streamDebug() << "saveSoundOptions";
    // Has to come before the profile is read, or the name below could still be "Default" and the
    // save would overwrite the default files.
    leaveDefaultProfile();
    const std::string profile = currentOptionsProfile();
    const std::string name = profileSettingsName(profile, "Sound.con");
    if (name.empty() || !writePointerScript(profile, "Sound.con")) {
        showOptionsConfirmation(4);
        return true;
    }
    zarn::streamDebug() << "Opening: " << name;
    // The file is replaced whole, so these fixed lines must be written again at each save or they
    // would be lost from it.
    std::string text =
        "rem *** 3D settings ***\nSound.setDopplerFactor 1\nSound.setRolloffFactor 1\nSound.setDistanceFactor 1\n\n"
        "rem *** Performance settings ***\nSound.setPitchChangeRate 15\n\n"
        "rem *** Sound info settings ***\nSound.showSoundInfo 0\nSound.drawSoundObjects 0\n\n"
        "rem *** Generated ***\n\n";
    setDisableSound(mDisableSound);
    text += optionLine("game.setDisableSound", mDisableSound);
    // Must be compared before setChannels, which overwrites the old copy. With 32 in the field and
    // 16 as the old value the flag is set here; after the setter both are 32 and the change could
    // no longer be seen.
    if (mChannels != mOldChannels) mPending |= kChannelsChanged;
    setChannels(mChannels);
    text += optionLine("game.setChannels", mChannels);
    setMasterVolume(mMasterVolume);
    text += optionLine("game.setMasterVolume", mMasterVolume);
    setMenuMusicVolume(mMenuMusicVolume);
    text += optionLine("game.setMenuMusicVolume", mMenuMusicVolume);
    setMusicOnOff(mMusicOn);
    text += optionLine("game.setMusicOnOff", mMusicOn);
    setLocalizedDialog(mLocalizedDialog);
    text += optionLine("game.setLocalizedDialog", mLocalizedDialog);
    // Both comparisons come before either setter for the same reason; update turns these two flags
    // into the restart message.
    if (mQuality != mOldQuality) mPending |= kQualityChanged;
    if (mSoundDetail != mOldSoundDetail) mPending |= kDetailChanged;
    setQuality(mQuality);
    text += optionLine("game.setQuality", mQuality);
    setSoundDetail(mSoundDetail);
    text += optionLine("game.setSoundDetail", mSoundDetail);
    setHardware(mHardware);
    text += optionLine("game.setHardware", mHardware);
    if (!writeSettingsFile(name, text)) {
        showOptionsConfirmation(4);
        return true;
    }
    loadSoundOptions();
    showOptionsConfirmation(3);
    // An apply is requested only when the page is ready. Otherwise the change flags simply stay in
    // mPending, and the waiting dialog is not shown unless an apply was already pending.
    if (mPending & kReady) mPending |= kApplyPending;
    if ((mPending & kApplyPending) && qvMenu != nullptr) qvMenu->showInfoDialogNoOk("INFO_MESSAGE_PLEASE_WAIT");
    return true;
}

bool SoundOptions::saveSoundOptionsFromCode() {
    const bool saved = saveSoundOptions();
    // The save may have set 3 or 4; a save made from code clears that again, whatever page is
    // shown.
    setOptionsConfirmation(0);
    return saved;
}

bool SoundOptions::defaultSoundOptions() {
    zarn::streamDebug() << "defaultSoundOptions";
    // Points "Settings/Sound.con" at the default profile just for the load. The save that follows
    // moves to a profile other than "Default" if needed and points the script at that one, so the
    // default values end up in the player's own profile.
    if (!writePointerScript("Default", "Sound.con")) return true;
    loadSoundOptions();
    saveSoundOptions();
    return true;
}

// ---- The video options page ----

VideoOptions::~VideoOptions() {
    // The list is a member of this page and was registered by address, so the system has to let go
    // of it before it is destroyed. Nothing is removed if the registration never succeeded.
    if (mListRegistered && mSystem != nullptr) mSystem->removeNamedObject(&mDisplayModeList);
}

// The page manager's page comes first. The fallback is a separate object, made at the first call
// that needs it and kept until the program ends, so values stored in it do not carry over to the
// manager's page.
VideoOptions& VideoOptions::current() {
    if (menuManager != nullptr && menuManager->getVideoOptions() != nullptr) return *menuManager->getVideoOptions();
    static VideoOptions processPage;
    return processPage;
}

bool VideoOptions::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar video(mSystem, "Options/Video");
    video.add(&mDetailTexture, "DetailTexture");
    video.add(&mShadows, "Shadows");
    video.add(&mEnvironmentMapping, "EnvironmentMapping");
    video.add(&mGraphicsQuality, "GraphicsQuality");
    video.add(&mLightmaps, "Lightmaps");
    video.add(&mMenuViewdistance, "Viewdistance");
    video.add(&mEffectsQuality, "EffectsQuality");
    video.add(&mPerformance, "Performance");
    video.add(&mRenderWhenSpawnMenu, "RenderWhenSpawnMenu");
    // Keeps a repeated call from registering the list twice. A refused registration leaves the
    // flag false, so the next call tries again.
    if (!mListRegistered) {
        // One column 200 wide.
        mDisplayModeList.setActiveCol(0);
        mDisplayModeList.setMaxStringWidth(200);
        mListRegistered = mSystem->registerData(&mDisplayModeList, "Options/Video") != nullptr;
        if (!mListRegistered) video.reportFailure("DisplayModeList");
    }
    return true;
}

bool VideoOptions::registerMenuFunctions() {
    using V = VideoOptions;
    static const PageFunction<V> kFunctions[] = {
        {"Options/Video", "LoadVideoOptions", &V::loadVideoOptions},
        {"Options/Video", "SaveVideoOptions", &V::saveVideoOptions},
        {"Options/Video", "ResetVideoOptions", &V::resetVideoOptions},
        {"Options/Video", "DefaultVideoOptions", &V::defaultVideoOptions},
        {"Options/Video", "ChangeVideoPerformance", &V::changeVideoPerformance},
        {"Options/Video", "SelectDisplayModeList", &V::selectDisplayMode},
        {"Options/Video", "ScrollUpDisplayModeList", &V::scrollUpDisplayModeList},
        {"Options/Video", "ScrollDownDisplayModeList", &V::scrollDownDisplayModeList},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void VideoOptions::setGameDisplayMode(int width, int height, int depth, int refreshRate) {
    // Without a host the rates count as restricted. With all rates allowed, a rate of 0 is stored
    // as 60; with restricted rates, 75 is stored as 0. The other three values are kept as given.
    const bool allRates = gameServerHost != nullptr && gameServerHost->getAllowAllRefreshRates();
    if (allRates && refreshRate == 0) refreshRate = 60;
    if (!allRates && refreshRate != 0) refreshRate = 0;
    mGameDisplayMode[0] = width;
    mGameDisplayMode[1] = height;
    mGameDisplayMode[2] = depth;
    mGameDisplayMode[3] = refreshRate;
}

void VideoOptions::setDisplayMode(int width, int height, int depth, int refreshRate) {
    mDisplayMode[0] = width;
    mDisplayMode[1] = height;
    mDisplayMode[2] = depth;
    mDisplayMode[3] = refreshRate;
}

void VideoOptions::setMenuDisplayMode() {
    // Only mDisplayMode changes here. The game's mode stays in mGameDisplayMode, from which
    // restoreGameDisplayMode brings it back.
    setDisplayMode(800, 600, 32, 0);
    applyVideoOptions();
}

void VideoOptions::restoreGameDisplayMode() {
    setDisplayMode(mGameDisplayMode[0], mGameDisplayMode[1], mGameDisplayMode[2], mGameDisplayMode[3]);
    applyVideoOptions();
}

bool VideoOptions::selectDisplayMode() {
    // Selecting a row only plays the sound; the row itself is read from the list when the options
    // are saved.
    if (qvMenu != nullptr) qvMenu->playMenuHighLight();
    return true;
}

// Reads the active row into width, height, depth and refresh rate. The defaults go in first
// because sscanf leaves the numbers it cannot match untouched: an empty cell gives 800, 600, 32
// and 0. The cell "1024x768x32 @ 75" gives a rate of 75 when all rates are allowed, and otherwise
// a rate of 0.
void VideoOptions::selectedDisplayMode(int mode[4]) const {
    mode[0] = 800;
    mode[1] = 600;
    mode[2] = 32;
    mode[3] = 0;
    const std::string cell = mDisplayModeList.getActiveCellData(0);
    zarn::streamDebug() << "ActiveCellData: " << cell;
    if (gameServerHost != nullptr && gameServerHost->getAllowAllRefreshRates())
        std::sscanf(cell.c_str(), "%dx%dx%d @ %d", &mode[0], &mode[1], &mode[2], &mode[3]);
    else
        std::sscanf(cell.c_str(), "%dx%dx%d", &mode[0], &mode[1], &mode[2]);
}

bool VideoOptions::resetVideoOptions() {
    runSettingsFile("Settings/Video.con");
    return true;
}

// Follows the order of the sound page's save: leave "Default", write the pointer script, collect
// the lines, replace the file, load. It also applies the options at the end and, for the custom
// performance level, writes a second file.
bool VideoOptions::saveVideoOptions() {
    zarn::streamDebug() << "saveVideoOptions";
    leaveDefaultProfile();
    const std::string profile = currentOptionsProfile();
    const std::string name = profileSettingsName(profile, "Video.con");
    if (name.empty() || !writePointerScript(profile, "Video.con")) {
        showOptionsConfirmation(4);
        return true;
    }
    zarn::streamDebug() << "Opening: " << name;
    // Starts empty so that the mask holds the changes of this save alone.
    mReApplyMask = 0;
    int mode[4];
    selectedDisplayMode(mode);
    // The setter may adjust the rate it stores, while the line written below keeps the rate read
    // from the row: with all rates allowed, a row without a rate is stored as 60 and written as 0.
    setGameDisplayMode(mode[0], mode[1], mode[2], mode[3]);
    std::string text = "rem *** Generated ***\n\n" +
                       zarn::formatString("game.setGameDisplayMode %d %d %d %d\n", mode[0], mode[1], mode[2], mode[3]);
    // The lines the custom preset shares with the file.
    std::string shared;
    // The change is noted before the setter is called, as on the sound page; the lightmaps below
    // follow the same order.
    if (mDetailTexture != mOldDetailTexture) mReApplyMask |= kDetailTextureChanged;
    setDetailTexture(mDetailTexture);
    shared += optionLine("game.setDetailTexture", mDetailTexture);
    setShadows(mShadows);
    shared += optionLine("game.setShadows", mShadows);
    setEnvironmentMapping(mEnvironmentMapping);
    shared += optionLine("game.setEnvironmentMapping", mEnvironmentMapping);
    setGraphicsQuality(mGraphicsQuality);
    shared += optionLine("game.setGraphicsQuality", mGraphicsQuality);
    if (mLightmaps != mOldLightmaps) mReApplyMask |= kLightmapsChanged;
    setLightmaps(mLightmaps);
    shared += optionLine("game.setLightmaps", mLightmaps);
    text += shared;
    setRenderWhenSpawnMenu(mRenderWhenSpawnMenu);
    text += optionLine("game.setRenderWhenSpawnMenu", mRenderWhenSpawnMenu);
    setMenuViewdistance(mMenuViewdistance);
    // A share that is not above 0 would hand the game no view at all: its distance stays.
    if (mLevelViewDistance != -1.0f && gameServerHost != nullptr) {
        // The setting is a percentage of mLevelViewDistance: 400 with a setting of 75 gives 300. A
        // level distance of -1 skips the step altogether.
        const float distance = mLevelViewDistance * (static_cast<float>(mMenuViewdistance) / 100.0f);
        if (distance > 0.0f) gameServerHost->setViewDistance(distance);
    }
    // Collected apart from the text because the custom preset repeats these two lines; the spawn
    // menu and performance lines go into "Video.con" only.
    std::string distanceAndEffects = optionLine("game.setMenuViewdistance", mMenuViewdistance);
    setEffectsQuality(mEffectsQuality);
    distanceAndEffects += optionLine("game.setEffectsQuality", mEffectsQuality);
    text += distanceAndEffects;
    setPerformance(mPerformance);
    text += optionLine("game.setPerformance", mPerformance);
    if (!writeSettingsFile(name, text)) {
        showOptionsConfirmation(4);
        return true;
    }
    loadVideoOptions();
    if (mPerformance == 0) {
        // The display mode read from the selected row again.
        selectedDisplayMode(mode);
        // The profile passed the name check above, so this name is not empty. The preset holds the
        // same values as "Video.con", which lets changeVideoPerformance bring them back when level
        // 0 is chosen again.
        writeSettingsFile(
            profileSettingsName(profile, "VideoCustom.con"),
            "rem *** Video Performance Custom ***\n\n" +
                zarn::formatString("game.setGameDisplayMode %d %d %d %d\n", mode[0], mode[1], mode[2], mode[3]) +
                shared + distanceAndEffects);
    }
    showOptionsConfirmation(3);
    applyVideoOptions();
    return true;
}

bool VideoOptions::saveVideoOptionsFromCode() {
    const bool saved = saveVideoOptions();
    setOptionsConfirmation(0);
    return saved;
}

bool VideoOptions::defaultVideoOptions() {
    zarn::streamDebug() << "defaultVideoOptions";
    // Works like defaultSoundOptions, with the loaded values applied before they are saved into
    // the player's profile.
    if (writePointerScript("Default", "Video.con")) {
        loadVideoOptions();
        applyVideoOptions();
        saveVideoOptions();
    }
    return true;
}

bool VideoOptions::changeVideoPerformance() {
    // Running a preset may move the old detail value along with the new one. Putting it back
    // afterwards lets the next save still see the difference: with 1 applied and a preset that
    // sets 2, the old value stays 1 and the save marks the texture as changed.
    const int applied = mOldDetailTexture;
    if (mPerformance == 0) {
        const std::string name = profileSettingsName(currentOptionsProfile(), "VideoCustom.con");
        if (!name.empty()) runSettingsFile(name);
    } else if (mPerformance >= 1 && mPerformance <= 3) {
        // A level outside 0 to 3 runs nothing.
        runSettingsFile(kVideoPresets[mPerformance]);
    }
    mOldDetailTexture = applied;
    return true;
}

// Checks whether the settings still match their performance level. It runs the level's preset over
// the live fields, compares the result with the values kept beforehand, puts those back, and falls
// to level 0 (custom) on a difference. With level 2, for example, one shadow setting unlike the
// medium preset is enough.
bool VideoOptions::updateVideoPerformance() {
    if (mPerformance < 0 || mPerformance > 3) return true;
    struct Kept {
        int detail, appliedDetail;
        bool lightmaps, shadows, environment;
        int graphics, viewDistance, effects;
        bool render;
        int mode[4];
    };
    // Must be taken before the preset runs, since the script overwrites the fields themselves.
    const Kept kept{
        mDetailTexture,       mOldDetailTexture,
        mLightmaps,           mShadows,
        mEnvironmentMapping,  mGraphicsQuality,
        mMenuViewdistance,    mEffectsQuality,
        mRenderWhenSpawnMenu, {mGameDisplayMode[0], mGameDisplayMode[1], mGameDisplayMode[2], mGameDisplayMode[3]}};
    runSettingsFile(kVideoPresets[mPerformance]);
    // The display mode is left out of the comparison, so a different resolution alone does not
    // make the level custom; it is still restored below, as is the old detail value.
    const bool differs = mDetailTexture != kept.detail || mLightmaps != kept.lightmaps || mShadows != kept.shadows ||
                         mEnvironmentMapping != kept.environment || mGraphicsQuality != kept.graphics ||
                         mMenuViewdistance != kept.viewDistance || mEffectsQuality != kept.effects ||
                         mRenderWhenSpawnMenu != kept.render;
    mDetailTexture = kept.detail;
    mOldDetailTexture = kept.appliedDetail;
    mLightmaps = kept.lightmaps;
    mShadows = kept.shadows;
    mEnvironmentMapping = kept.environment;
    mGraphicsQuality = kept.graphics;
    mMenuViewdistance = kept.viewDistance;
    mEffectsQuality = kept.effects;
    mRenderWhenSpawnMenu = kept.render;
    for (int i = 0; i < 4; ++i) mGameDisplayMode[i] = kept.mode[i];
    if (differs) mPerformance = 0;
    return true;
}

}  // namespace vosk::qv::menu
