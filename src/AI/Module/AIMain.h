#pragma once
// The top object of the bot AI: the one object through which the game reaches the AI (IAIMain)
// and the AI's clock (IAITimer). It owns the AI's per-level parts (the collision handler, the
// path-finding service, the debug renderer, the bot manager and one strategic AI per side), adds
// and removes bots, and runs the AI's work of one simulation step within its share of the step's
// time, measured on a monotonic clock from the start of the step's action.
#include <list>
#include <string>

#include "AI/IAIMain.h"
#include "AI/IAITimer.h"
#include "AI/Module/SAI.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class AICollisionHandler;
class AIDebugRenderer;
class AIPathfinding;
class BotManager;
class BotMoralAdmin;
class QVEnvironment;

class AIMain : public IAITimer, public IAIMain {
public:
    // Seconds of processor time passing (the production clock); tests give their own.
    using Clock = double (*)();
    static void setClock(Clock clock);
    static double steadySeconds();

    AIMain();
    ~AIMain() override;
    AIMain(const AIMain&) = delete;
    AIMain& operator=(const AIMain&) = delete;

    // Marks the AI initialised and makes its environment; the argument is not used.
    std::string init(int);

    // The clock.
    float getGameTime() const override { return mGameTime; }
    float getTimeIncrease() const override { return mTimeIncrease; }
    double getUpdateTime() const override;

    // The game's side.
    void addNewPlayer(zarn::world::IPlayer* player) override;
    zarn::world::IPlayer* popPlayer() override;
    bool activateBot(zarn::world::IPlayer* player, int side, const std::string& name) override;
    bool deactivateBot(int& playerId, int side) override;
    bool deactivateBot(int playerId) override;
    bool isInitialised() const override { return mInitialised; }
    void resetGameTime() override;
    void tick(float dt) override;
    // The AI's work of one step; always true.
    bool action() override;
    bool getSAIEnable() const override { return mSAIEnabled; }
    // The side's commander itself (the face's concrete class).
    SAI* getSAI(int side) const override;
    void draw(zarn::rend::IRenderView*) override {}
    // Both request times keep the lowest float: never within a second of the game time.
    bool isDrawEnabled() const override { return mGameTime - mDrawRequestTime < 1.0f; }
    void renderStats(zarn::rend::IFont*, zarn::rend::IFont*) override {}
    bool isRenderStatsEnabled() const override { return mGameTime - mRenderStatsRequestTime < 1.0f; }
    void updateAIObject(IAIObject* object) override;
    // Back to the state after construction but for the lists and the display switches; the
    // strategic AIs are gone until createSAI runs again. True.
    bool reset() override;
    // A new round: the strategic areas and commanders start afresh and no projectile is followed.
    bool resetLevel() override;
    // The material table's effect of a shot's material (below 0 for none) striking the surface's,
    // played by the game as the projectiles' end effects are (a dedicated server makes no effect
    // object).
    void queueSoundEffect(const zarn::Pos3& at, int effect, int material) override;
    void playSoundEffects(const double&) override {}
    // Refused, with a warning, outside 0 to 1.
    void setAISystemQuotient(const double& quotient) override;
    double getAISystemQuotient() const override { return mAISystemQuotient; }
    void setPlayerExitedVehicle(IAIObject* object) override;

    // Bots.
    bool addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                zarn::world::IObject* object);
    bool addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality);
    // The highest id a bot can have.
    static constexpr unsigned kHighestBotId = 255;

    // The strategic AI of sides 1 and 2.
    void createSAI();
    void setSAIEnable(bool on) { mSAIEnabled = on; }
    void setSAIMapXDimension(int cells);
    void setSAIMapYDimension(int cells);
    int getSAIMapXDimension() const { return mSAIMapX; }
    int getSAIMapYDimension() const { return mSAIMapY; }

    // The split of the AI's share between the bot manager (a) and the strategic AI (b).
    void setAISystemComponentsQuotient(unsigned int a, unsigned int b);
    double getBotManagerQuotient() const { return mBotManagerQuotient; }
    double getSAIQuotient() const { return mSAIQuotient; }
    void setBotStatisticUpdateSpeed(const double& speed);
    double getBotStatisticUpdateSpeed() const { return mBotStatisticUpdateSpeed; }

    // Debug switches: stored and returned; they steer only debug drawing.
    void setRenderSide(int side) { mRenderSide = side; }
    int getRenderSide() const { return mRenderSide; }
    void setSnoopBot(int id) { mSnoopBot = id; }
    int getSnoopBot() const { return mSnoopBot; }
    void setValidateDataStructuresEnabled(bool on) { mValidateDataStructures = on; }
    bool getValidateDataStructuresEnabled() const { return mValidateDataStructures; }
    void setShowBotUrgencies(bool on) { mShowBotUrgencies = on; }
    bool getShowBotUrgencies() const { return mShowBotUrgencies; }
    void setShowStrategies(bool on) { mShowStrategies = on; }
    bool getShowStrategies() const { return mShowStrategies; }
    void setShowSAIStats(bool on) { mShowSAIStats = on; }
    bool getShowSAIStats() const { return mShowSAIStats; }
    void setShowBotStats(bool on) { mShowBotStats = on; }
    bool getShowBotStats() const { return mShowBotStats; }
    void setShowStrategicAreas(bool on) { mShowStrategicAreas = on; }
    bool getShowStrategicAreas() const { return mShowStrategicAreas; }
    void setShowBotSpawnCoord(bool on) { mShowBotSpawnCoord = on; }
    bool getShowBotSpawnCoord() const { return mShowBotSpawnCoord; }
    void showAll(bool on);
    void showStrategic(bool on);
    void showBot(bool on);

    // The camera that follows a bot: attaching needs a bot; the cycle moves on to the next one.
    void setAttachCamera(bool on);
    bool getAttachCamera() const { return mAttachCamera; }
    void attachCameraCycle();
    int getAttachedCameraBot() const { return mAttachedCameraBot; }

    // The parts it owns.
    BotManager* getBotManager() const { return mBotManager; }
    AICollisionHandler* getCollisionHandler() const { return mCollisionHandler; }
    AIPathfinding* getPathfinding() const { return mPathfinding; }
    AIDebugRenderer* getDebugRenderer() const { return mDebugRenderer; }
    QVEnvironment* getEnvironment() const { return mEnvironment; }
    // The 0-based turn of the side whose commander runs next.
    int getSAITurn() const { return mSAITurn; }

    // The number of sides that have a slot for their strategic AI.
    static constexpr int kSideSlots = 2;

private:
    // Another bot may be added: below the set maximum and within the ids.
    bool roomForBot() const;
    // The settings checks, the game time and the grid of map positions, as construction and
    // reset() share them.
    void prepareFromSettings();
    void createParts();
    void deleteParts();
    void deleteSAIs();
    void tellRadioTheGameTime();
    void updateAttachedCamera();
    void registerWithSAI(int side);
    void setAStarResources(unsigned int count);

    float mGameTime = 0.0f;
    float mTimeIncrease = 0.0f;
    double mAISystemQuotient = 0.2;
    double mBotManagerQuotient = 0.875;
    double mSAIQuotient = 0.125;
    double mBotStatisticUpdateSpeed = 3.0;
    std::list<zarn::world::IPlayer*> mNewPlayers;
    bool mInitialised = false;
    bool mSAIEnabled = false;
    QVEnvironment* mEnvironment = nullptr;
    int mRenderSide = 1;
    int mSnoopBot = 0;
    bool mShowBotUrgencies = false;
    bool mShowStrategies = true;
    bool mShowSAIStats = false;
    bool mShowBotStats = true;
    bool mShowStrategicAreas = true;
    bool mShowBotSpawnCoord = false;
    int mAttachedCameraBot = 0;
    bool mAttachCamera = false;
    SAI* mSAI[kSideSlots + 1] = {nullptr, nullptr, nullptr};
    int mSAITurn = 0;
    int mSAIMapX = 32;
    int mSAIMapY = 32;
    // The frame timer: when the current action began, on the clock.
    double mFrameStart = 0.0;
    AICollisionHandler* mCollisionHandler = nullptr;
    AIPathfinding* mPathfinding = nullptr;
    AIDebugRenderer* mDebugRenderer = nullptr;
    float mDrawRequestTime = -3.4028235e38f;
    float mRenderStatsRequestTime = -3.4028235e38f;
    BotManager* mBotManager = nullptr;
    bool mValidateDataStructures = false;
};

}  // namespace vosk::qv::ai
