#pragma once
// The video options page ("Options/Video"): the settings its script sets, their values as last
// set, the display modes, the performance level that stands for one of four preset files, and the
// view distance the game set first; kept in the current profile's "Video.con" with its custom
// preset "VideoCustom.con". The server draws nothing: applying the values and the fonts do nothing.
#include "QvMenu/MenuPage.h"
#include "QvMenu/QvListBoxData.h"

namespace vosk::qv::menu {

class VideoOptions final : public MenuPage {
public:
    // The bits of the re-apply mask.
    enum ReApplyBits : int { kDetailTextureChanged = 2, kLightmapsChanged = 4 };

    // Gives the display-mode list back to the menu system's name tree.
    ~VideoOptions();
    VideoOptions() = default;
    VideoOptions(const VideoOptions&) = delete;
    VideoOptions& operator=(const VideoOptions&) = delete;

    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // Clears the re-apply mask; counts the frames it saw.
    void update(void*) override {
        mReApplyMask = 0;
        ++mUpdates;
    }
    int getUpdateCount() const { return mUpdates; }
    // The fonts follow the screen resolution: the server paints none, so only the count rises.
    void updateFontsResolution() { ++mFontUpdates; }
    int getFontUpdateCount() const { return mFontUpdates; }

    // The level view distance: the first view distance the game set; -1 while none was.
    static float getViewDistance() { return current().mLevelViewDistance; }
    static void setViewDistance(float distance) { current().mLevelViewDistance = distance; }
    // The page manager's page; a page of the process while there is no page manager.
    static VideoOptions& current();

    void setShadows(bool on) { mShadows = on; }
    bool getShadows() const { return mShadows; }
    void setEnvironmentMapping(bool on) { mEnvironmentMapping = on; }
    bool getEnvironmentMapping() const { return mEnvironmentMapping; }
    // Also the applied detail texture.
    void setDetailTexture(int detail) { mDetailTexture = mOldDetailTexture = detail; }
    int getDetailTexture() const { return mDetailTexture; }
    void setOldDetailTexture(int detail) { mOldDetailTexture = detail; }
    int getOldDetailTexture() const { return mOldDetailTexture; }
    void setGraphicsQuality(int quality) { mGraphicsQuality = quality; }
    int getGraphicsQuality() const { return mGraphicsQuality; }
    // Percent of the level's view distance, at most 100 (no lower bound).
    void setMenuViewdistance(int percent) { mMenuViewdistance = percent > 100 ? 100 : percent; }
    int getMenuViewdistance() const { return mMenuViewdistance; }
    void setLightmaps(bool on) { mLightmaps = on; }
    bool getLightmaps() const { return mLightmaps; }
    void setOldLightmaps(bool on) { mOldLightmaps = on; }
    bool getOldLightmaps() const { return mOldLightmaps; }
    void setEffectsQuality(int quality) { mEffectsQuality = quality; }
    int getEffectsQuality() const { return mEffectsQuality; }
    // 0 custom, 1 low, 2 medium, 3 high; unclamped.
    void setPerformance(int preset) { mPerformance = preset; }
    int getPerformance() const { return mPerformance; }
    void setRenderWhenSpawnMenu(bool on) { mRenderWhenSpawnMenu = on; }
    bool getRenderWhenSpawnMenu() const { return mRenderWhenSpawnMenu; }
    void setGammaFactor(float factor) { mGammaFactor = factor; }
    float getGammaFactor() const { return mGammaFactor; }
    // The mode chosen for playing. Unless every refresh rate may be chosen (the start-up's
    // setting, off while there is none) a refresh rate other than 0 becomes 0; when they may, 0
    // becomes 60.
    void setGameDisplayMode(int width, int height, int depth, int refreshRate);
    const int* getGameDisplayMode() const { return mGameDisplayMode; }
    // The mode in use.
    void setDisplayMode(int width, int height, int depth, int refreshRate);
    const int* getDisplayMode() const { return mDisplayMode; }
    void setMenuDisplayMode();
    void restoreGameDisplayMode();
    mosk::QvListBoxData* getDisplayModeList() { return &mDisplayModeList; }
    int getReApplyMask() const { return mReApplyMask; }
    // True while the countdown of applying the options runs.
    bool isApplyingVideoOptions() const { return mApplyCountdown > 0; }
    void setApplyCountdown(int frames) { mApplyCountdown = frames; }
    // The page keeps no font ratio: it reads 1 and setting it changes nothing.
    float getFontRatio() const { return 1.0f; }
    void setFontRatio(float) {}

    // ---- The settings files and the presets ----
    bool loadVideoOptions() { return true; }
    void applyVideoOptions() {}
    void reApplyAllVideoOptions() {
        applyVideoOptions();
        mReApplyMask = kDetailTextureChanged | kLightmapsChanged;
    }
    // "Settings/Video.con" run.
    bool resetVideoOptions();
    // Both files rewritten (and the custom preset while performance is 0), each value through its
    // setter again; the game's view distance follows the menu's share of the level's.
    bool saveVideoOptions();
    bool saveVideoOptionsFromCode();
    bool defaultVideoOptions();
    // The preset of the performance picked run (the profile's own for 0), the applied detail
    // texture kept.
    bool changeVideoPerformance();
    // The preset of the performance run and every value put back: performance falls to 0 when the
    // values differ from it.
    bool updateVideoPerformance();
    bool selectDisplayMode();
    bool scrollUpDisplayModeList() { return mDisplayModeList.scrollUp(), true; }
    bool scrollDownDisplayModeList() { return mDisplayModeList.scrollDown(), true; }

private:
    // The selected row's mode: "%dx%dx%d", with " @ %d" when every refresh rate may be chosen;
    // 800 600 32 0 for what the text does not give.
    void selectedDisplayMode(int mode[4]) const;

    int mUpdates = 0;
    int mFontUpdates = 0;
    int mDetailTexture = 1;
    int mOldDetailTexture = -1;
    bool mLightmaps = false;
    bool mOldLightmaps = false;
    bool mShadows = true;
    bool mEnvironmentMapping = false;
    int mGraphicsQuality = 0;
    int mMenuViewdistance = 50;
    float mLevelViewDistance = -1.0f;
    int mEffectsQuality = 2;
    int mPerformance = 0;
    bool mRenderWhenSpawnMenu = true;
    float mGammaFactor = 1.0f;
    int mDisplayMode[4] = {800, 600, 32, 0};
    int mGameDisplayMode[4] = {800, 600, 32, 0};
    mosk::QvListBoxData mDisplayModeList{"DisplayModeList"};
    bool mListRegistered = false;
    int mReApplyMask = 0;
    int mApplyCountdown = 0;
};

// The builder of the standard meshes' shaders, a renderer's: this program draws nothing, so none.
inline const void* getStandardMeshShaderBuilder() { return nullptr; }

}  // namespace vosk::qv::menu
