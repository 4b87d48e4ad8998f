#pragma once
// Settings that scripts, menus and the game server read and change while the program runs: the
// text form of the game mode, the language table, the sound setup (kept, never played on the
// server) and the view and display values that Setup carries (RuntimeSettings, a base of Setup).
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Engine/Math/Vector.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::qv {

// The game mode and its text form ("GMSingle" ... "GMClientServer"; anything else is 4 and is
// written as "GMInvalid").
enum QVGameMode : int { GMSingle = 0, GMClient = 1, GMServer = 2, GMClientServer = 3, GMInvalid = 4 };
std::ostream& operator<<(std::ostream& out, QVGameMode mode);
std::istream& operator>>(std::istream& in, QVGameMode& mode);
const char* gameModeText(int mode);
QVGameMode gameModeFromText(const std::string& word);

// The language names in the order they are tried, with their locale ids; 9 means unresolved.
struct LanguageName {
    const char* name;
    int id;
};
inline constexpr LanguageName kLanguageNames[] = {{"English", 0}, {"French", 2},   {"Italian", 3}, {"German", 1},
                                                  {"Spanish", 4}, {"Japanese", 6}, {"Korean", 7},  {"Chinese", 8}};
inline constexpr int kLanguageUnresolved = 9;
// The name of a locale id, or empty for an id outside the table.
std::string languageName(int id);

// The view distance handed to the AI for a view distance, fog start and fog end.
float aiViewDistance(float viewDistance, float fogStart, float fogEnd);

// The sound settings: only kept on the server.
class SoundSetup {
public:
    bool initSound() { return true; }
    bool initSoundFormat() { return true; }
    bool shutdownSound() { return true; }
    void drawSoundInfo() {}
    void drawSoundObjects() {}
    void updateSound(float) {}
    void updateListenerPosition(float) {}

    // Stored as a period: 0 per second stores the largest float, f stores 1/f.
    void setSoundUpdateFrequency(float frequency);
    float getSoundUpdateFrequency() const;
    void setSoundStreamUpdateFrequency(int value) { mSoundStreamUpdateFrequency = value; }
    int getSoundStreamUpdateFrequency() const { return mSoundStreamUpdateFrequency; }
    void setSoundBufferCacheSize(int) {}  // the server keeps no sound buffers
    int getSoundBufferCacheSize() const { return mSoundBufferCacheSize; }
    void setReserve2dMonoChans(const zarn::Vec3& v) { mReserve2dMonoChans = v; }
    const zarn::Vec3& getReserve2dMonoChans() const { return mReserve2dMonoChans; }
    void setReserve2dStereoChans(const zarn::Vec3& v) { mReserve2dStereoChans = v; }
    const zarn::Vec3& getReserve2dStereoChans() const { return mReserve2dStereoChans; }
    void setRelaxHwReservations(const zarn::Vec3& v) { mRelaxHwReservations = v; }
    const zarn::Vec3& getRelaxHwReservations() const { return mRelaxHwReservations; }
    void setShowSoundInfo(bool on) { mShowSoundInfo = on; }
    bool getShowSoundInfo() const { return mShowSoundInfo; }
    void setDrawSoundObjects(bool on) { mDrawSoundObjects = on; }
    bool getDrawSoundObjects() const { return mDrawSoundObjects; }

private:
    float mSoundUpdatePeriod = 1.0f / 15.0f;
    int mSoundStreamUpdateFrequency = 20;
    int mSoundBufferCacheSize = 0;
    zarn::Vec3 mReserve2dMonoChans{0, 0, 0};
    zarn::Vec3 mReserve2dStereoChans{0, 0, 0};
    zarn::Vec3 mRelaxHwReservations{0, 0, 0};
    bool mShowSoundInfo = false;
    bool mDrawSoundObjects = false;
};

// The view, world and display values of Setup. Most are only kept: the server draws nothing.
class RuntimeSettings {
public:
    // The view distance; the video options page takes the first one, and on an AI level the bots'
    // view distance follows it.
    void setViewDistance(float distance);
    float getViewDistance() const { return mViewDistance; }
    // Setting it false applies the view distance again.
    void setWorldBorderFog(bool on);
    bool getWorldBorderFog() const { return mWorldBorderFog; }

    // The world's map size on both horizontal axes; read back truncated toward zero.
    void setWorldSize(int size);
    int getWorldSize() const;
    float getWorldMapSizeX() const;
    float getWorldMapSizeZ() const;

    void setFullScreen(bool v) { mFullScreen = v; }
    bool getFullScreen() const { return mFullScreen; }
    void setDiffuseColor(const zarn::Vec3& v) { mDiffuseColor = v; }
    const zarn::Vec3& getDiffuseColor() const { return mDiffuseColor; }
    void setSpecularColor(const zarn::Vec3& v) { mSpecularColor = v; }
    const zarn::Vec3& getSpecularColor() const { return mSpecularColor; }
    void setAmbientColor(const zarn::Vec3& v) { mAmbientColor = v; }
    const zarn::Vec3& getAmbientColor() const { return mAmbientColor; }
    void setGlobalAmbientColor(const zarn::Vec3& v) { mGlobalAmbientColor = v; }
    const zarn::Vec3& getGlobalAmbientColor() const { return mGlobalAmbientColor; }
    void setFogColorVec(const zarn::Vec3& v) { mFogColor = v; }
    const zarn::Vec3& getFogColorVec() const { return mFogColor; }
    void setVertexFogEnable(bool v) { mVertexFogEnable = v; }
    bool getVertexFogEnable() const { return mVertexFogEnable; }
    void setFogStart(float v) { mFogStart = v; }
    float getFogStart() const { return mFogStart; }
    void setFogEnd(float v) { mFogEnd = v; }
    float getFogEnd() const { return mFogEnd; }
    void setMipMapBias(float v) { mMipMapBias = v; }
    float getMipMapBias() const { return mMipMapBias; }
    void setConsoleOverlay(bool v) { mConsoleOverlay = v; }
    bool getConsoleOverlay() const { return mConsoleOverlay; }
    void setUseDynamicEnvmap(bool v) { mUseDynamicEnvmap = v; }
    bool getUseDynamicEnvmap() const { return mUseDynamicEnvmap; }
    void setEnvMap(bool v) { mEnvMap = v; }
    bool getEnvMap() const { return mEnvMap; }
    void setAllowAllRefreshRates(bool v) { mAllowAllRefreshRates = v; }
    bool getAllowAllRefreshRates() const { return mAllowAllRefreshRates; }
    void setCoverPlaneRemovalHeight(uint32_t v) { mCoverPlaneRemovalHeight = v; }
    uint32_t getCoverPlaneRemovalHeight() const { return mCoverPlaneRemovalHeight; }
    void setShowFPS(bool v) { mShowFPS = v; }
    bool getShowFPS() const { return mShowFPS; }
    void setShowStats(bool v) { mShowStats = v; }
    bool getShowStats() const { return mShowStats; }
    void setShowNetGraph(bool v) { mShowNetGraph = v; }
    bool getShowNetGraph() const { return mShowNetGraph; }

    void catchUp() {}
    void setPlayerControlMap(const std::string&, int) {}
    void enableTaskSwitching(bool) {}
    void getMemUsage(unsigned& a, unsigned& b, unsigned& c, unsigned& d, unsigned& e) const { a = b = c = d = e = 0; }
    void createBillboards();

    SoundSetup mSoundSetup;

protected:
    float mViewDistance = 1.0f;
    bool mWorldBorderFog = false;
    int mWorldMapIntSizeX = 4096, mWorldMapIntSizeZ = 4096;
    bool mFullScreen = false;
    zarn::Vec3 mDiffuseColor{0, 0, 0}, mSpecularColor{0, 0, 0}, mAmbientColor{0, 0, 0}, mGlobalAmbientColor{0, 0, 0},
        mFogColor{0, 0, 0};
    bool mVertexFogEnable = false;
    float mFogStart = 0.0f, mFogEnd = 1.0f, mMipMapBias = 1.0f;
    bool mConsoleOverlay = false, mUseDynamicEnvmap = false, mEnvMap = false, mAllowAllRefreshRates = false;
    uint32_t mCoverPlaneRemovalHeight = 0xffffffffu;
    bool mShowFPS = false, mShowStats = false, mShowNetGraph = false;
};

}  // namespace vosk::qv

namespace vosk::zarn {

// One word compared exactly; an unknown word is GMInvalid, which prints "GMInvalid".
template <>
struct ConsoleType<qv::QVGameMode> {
    static constexpr const char* name = "QVGameMode";
    static void parse(const std::string& text, qv::QVGameMode& value) {
        std::string word;
        ConsoleType<std::string>::parse(text, word);
        value = qv::gameModeFromText(word);
    }
    static std::string format(qv::QVGameMode value) { return qv::gameModeText(value); }
};

}  // namespace vosk::zarn
