#pragma once
// The video options page: the settings its script sets, their values before an edit, the display
// mode chosen for playing, and the view distance the game set first. The server draws nothing:
// the values are kept and the fonts never change.
#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class VideoOptions final : public MenuPage {
public:
    // The per-frame update counts the frames it saw.
    void update(void*) override { ++mUpdates; }
    int getUpdateCount() const { return mUpdates; }
    // The fonts follow the screen resolution: the server paints none, so only the count rises.
    void updateFontsResolution() { ++mFontUpdates; }
    int getFontUpdateCount() const { return mFontUpdates; }

    // -1 while none was given.
    static float getViewDistance() { return viewDistance(); }
    static void setViewDistance(float distance) { viewDistance() = distance; }

    void setShadows(bool on) { mShadows = on; }
    bool getShadows() const { return mShadows; }
    void setEnvironmentMapping(bool on) { mEnvironmentMapping = on; }
    bool getEnvironmentMapping() const { return mEnvironmentMapping; }
    void setDetailTexture(int detail) { mDetailTexture = detail; }
    int getDetailTexture() const { return mDetailTexture; }
    void setOldDetailTexture(int detail) { mOldDetailTexture = detail; }
    int getOldDetailTexture() const { return mOldDetailTexture; }
    void setGraphicsQuality(int quality) { mGraphicsQuality = quality; }
    int getGraphicsQuality() const { return mGraphicsQuality; }
    // Percent of the level's view distance, at most 100.
    void setMenuViewdistance(int percent) { mMenuViewdistance = percent > 100 ? 100 : percent; }
    int getMenuViewdistance() const { return mMenuViewdistance; }
    void setMaxViewdistance(float distance) { mMaxViewdistance = distance; }
    float getMaxViewdistance() const { return mMaxViewdistance; }
    void setLightmaps(bool on) { mLightmaps = on; }
    bool getLightmaps() const { return mLightmaps; }
    void setOldLightmaps(bool on) { mOldLightmaps = on; }
    bool getOldLightmaps() const { return mOldLightmaps; }
    void setEffectsQuality(int quality) { mEffectsQuality = quality; }
    int getEffectsQuality() const { return mEffectsQuality; }
    // 0 custom, 1 low, 2 medium, 3 high.
    void setPerformance(int preset) { mPerformance = preset; }
    int getPerformance() const { return mPerformance; }
    void setRenderWhenSpawnMenu(bool on) { mRenderWhenSpawnMenu = on; }
    bool getRenderWhenSpawnMenu() const { return mRenderWhenSpawnMenu; }
    float getGammaFactor() const { return mGammaFactor; }
    // The mode chosen for playing. Unless every refresh rate may be chosen (the start-up's
    // setting, off while there is none) a refresh rate other than 0 becomes 0; when they may, 0
    // becomes 60.
    void setGameDisplayMode(int width, int height, int depth, int refreshRate);
    const int* getGameDisplayMode() const { return mGameDisplayMode; }
    // True while the countdown of applying the options runs.
    bool isApplyingVideoOptions() const { return mApplyCountdown > 0; }
    void setApplyCountdown(int frames) { mApplyCountdown = frames; }
    // The page keeps no font ratio: it reads 1 and setting it changes nothing.
    float getFontRatio() const { return 1.0f; }
    void setFontRatio(float) {}

private:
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
    float mMaxViewdistance = 0.0f;
    int mEffectsQuality = 2;
    int mPerformance = 0;
    bool mRenderWhenSpawnMenu = true;
    float mGammaFactor = 1.0f;
    int mGameDisplayMode[4] = {800, 600, 32, 0};
    int mApplyCountdown = 0;
    static float& viewDistance() {
        static float distance = -1.0f;
        return distance;
    }
};

}  // namespace vosk::qv::menu
