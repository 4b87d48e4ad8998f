/*
 * Turns game modes and language ids into text and applies the settings whose change has to reach
 * other objects. A new view distance goes on to the video options and, through aiViewDistance, to
 * the bots; a world size goes to the world preferences and the object grid. Receivers such as the
 * menu, the name tags and the object manager may be absent and are tested before use. Pausing
 * takes two calls: the first records a request, a later one switches the game status.
 */
#include "RERiruVodOrez/Program/RuntimeSettings.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

#include "AI/BotServices.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "AI/IAISettingsModifier.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/VideoOptions.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/EngineHooks.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {
// Indexed by the QVGameMode value, so the order has to match the enum.
const char* const kGameModeNames[] = {"GMSingle", "GMClient", "GMServer", "GMClientServer"};
}

const char* gameModeText(int mode) { return mode >= 0 && mode < 4 ? kGameModeNames[mode] : "GMInvalid"; }

// Compares whole words, case included.
QVGameMode gameModeFromText(const std::string& word) {
    for (int i = 0; i < 4; ++i)
        if (word == kGameModeNames[i]) return static_cast<QVGameMode>(i);
    return GMInvalid;
}

std::ostream& operator<<(std::ostream& out, QVGameMode mode) { return out << gameModeText(mode); }

// When no word can be read, the word stays empty and the mode becomes GMInvalid.
std::istream& operator>>(std::istream& in, QVGameMode& mode) {
    std::string word;
    in >> word;
    mode = gameModeFromText(word);
    return in;
}

std::string languageName(int id) {
    for (const LanguageName& l : kLanguageNames)
        if (l.id == id) return l.name;
    return std::string();
}

float aiViewDistance(float d, float fogStart, float fogEnd) {
    // Keeps e - d from going negative when the fog ends before the view does.
    float e = std::max(d, fogEnd);
    // Takes off 33% of the stretch up to e, measured from d or from a nearer fog start. For d
    // 1000, fog 500 to 900: e is 1000 and c is 835.
    float c = fogStart > d ? d - 0.33f * (e - d) : d - 0.33f * (e - fogStart);
    // At least half the view remains: d 300 with fog 400 to 1500 gives c -96, so 150 is returned.
    return std::max(0.5f * d, c);
}

void SoundSetup::setSoundUpdateFrequency(float frequency) {
    // Zero would divide by zero, so it gets the longest period; 50 gives 0.02.
    mSoundUpdatePeriod = frequency == 0.0f ? std::numeric_limits<float>::max() : 1.0f / frequency;
}

float SoundSetup::getSoundUpdateFrequency() const {
    return mSoundUpdatePeriod == 0.0f ? 0.0f : 1.0f / mSoundUpdatePeriod;
}

void RuntimeSettings::setViewDistance(float distance) {
    // -1 marks an option not yet set, so later distances leave it alone.
    if (menu::VideoOptions::getViewDistance() == -1.0f) menu::VideoOptions::setViewDistance(distance);
    mViewDistance = distance;
    // The bots take their share of the view on AI levels.
    if (game != nullptr && game->getIsAiLevel() && ai::IAISettingsModifier::getInstance() != nullptr)
        ai::IAISettingsModifier::getInstance()->setViewDistance(aiViewDistance(distance, mFogStart, mFogEnd));
}

void RuntimeSettings::setWorldBorderFog(bool on) {
    mWorldBorderFog = on;
    // Only switching off passes the distance on again, bots included.
    if (!on) setViewDistance(getViewDistance());
}

// The world's extent lives in the world's preferences, where the AI reads it too.
int RuntimeSettings::getWorldSize() const { return zarn::wholeNumberOf(zarn::WorldPref::mWorldMapSizeX); }
float RuntimeSettings::getWorldMapSizeX() const { return zarn::WorldPref::mWorldMapSizeX; }
float RuntimeSettings::getWorldMapSizeZ() const { return zarn::WorldPref::mWorldMapSizeZ; }

void RuntimeSettings::setWorldSize(int size) {
    zarn::WorldPref::mWorldMapSizeX = zarn::WorldPref::mWorldMapSizeZ = static_cast<float>(size);
    mWorldMapIntSizeX = mWorldMapIntSizeZ = size;
    // Without an object manager the size is still stored, but no grid is built.
    if (zarn::world::objectManager != nullptr)
        zarn::world::objectManager->initGrid(zarn::Vec2(0, 0), zarn::Vec2(float(size), float(size)), 7,
                                             zarn::Vec3(0, 200.0f, 2000.0f));
}

void RuntimeSettings::createBillboards() { zarn::printStub("Setup::createBillboards", "RERiruVodOrez/Setup", 6280); }

// ---- Setup's run-time settings that reach its other state ----

// Limited by the game server's maxima; the name-tag object takes the values when it exists.
void Setup::setNameTagDistance(float nearDistance, float farDistance) {
    if (game == nullptr) return;
    if (game->queryInterface(IID_IGameServer) != nullptr) {
        float maxNear = game->getMaxNameTagDistance(), maxFar = game->getMaxNameTagDistanceScoop();
        // A negative maximum means no limit; with 50, a requested 80 becomes 50.
        if (maxNear >= 0 && maxNear < nearDistance) nearDistance = maxNear;
        if (maxFar >= 0 && maxFar < farDistance) farDistance = maxFar;
    }
    mNameTagDistance = nearDistance;
    mNameTagDistanceScope = farDistance;
    if (mNametags) mNametags->setNameTagDistance(nearDistance, farDistance);
}

// Applies the stored distances again, so that they meet the current maxima.
void Setup::setNameTagDistance() { setNameTagDistance(mNameTagDistance, mNameTagDistanceScope); }

void Setup::getNameTagDistance() {
    zarn::streamWarning() << "getNameTagDistance : " << mNameTagDistance << " : " << mNameTagDistanceScope;
}

namespace {
// The game status when the pause began, given back when it ends.
int sStatusBeforePause = 1;
}  // namespace

// Recorded now, carried out at the end of a frame: the main loop calls again while a request is
// pending. There is no menu controller on the server to show the pause message.
void Setup::toggleGamePause(bool showMessage) {
    if (game == nullptr || game->queryInterface(IID_IGameServer) == nullptr) return;
    int status = game->getGameStatus();
    if (status == GSEndGame) return;
    // The first call stops here, whatever the status, except after the end of the game.
    if (!mPauseRequested) {
        mPauseRequested = true;
        mPauseValue = showMessage;
        return;
    }
    // Returns before the request is cleared, so it stays pending until the pre-game is over.
    if (status == GSPreGame) return;
    mPauseRequested = false;
    if (status == GSPaused) {
        if (mMenu) mMenu->clearPauseMessage();
        game->setGameStatus(sStatusBeforePause);
    } else {
        if (mMenu) showMessage ? mMenu->outputPauseMessage() : mMenu->clearPauseMessage();
        // Has to be saved before the status changes, or the pause would end in GSPaused.
        sStatusBeforePause = status;
        game->setGameStatus(GSPaused);
    }
}

void Setup::setLanguageId(int id) {
    mLanguageId = id;
    setGlobalLocale(id);
}

std::string Setup::getLanguageStr() { return languageName(getLanguageId()); }

}  // namespace vosk::qv
