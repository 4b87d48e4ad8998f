#pragma once
// The read-only queries of the running AI for the console: the bots by id and what they are
// doing, and the state of each side's strategic AI. The AI module makes the container once, at
// start-up; neither "AI.kill" nor "AI.reset" touches it.
#include <list>
#include <string>

#include "Engine/Math/Vector.h"
#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv::ai {

class Information;

class SmartFunctionContainer {
public:
    SmartFunctionContainer() { m_instance = this; }
    ~SmartFunctionContainer() {
        if (m_instance == this) m_instance = nullptr;
    }
    SmartFunctionContainer(const SmartFunctionContainer&) = delete;
    SmartFunctionContainer& operator=(const SmartFunctionContainer&) = delete;

    static SmartFunctionContainer* getInstance() { return m_instance; }
    // The one container; null before the AI module made it.
    inline static SmartFunctionContainer* m_instance = nullptr;

    // One line "id name" per bot.
    std::string getAllBots();
    // (0, 0, 0) without a bot, or where nothing is known.
    zarn::Vec3 getBotPosition(unsigned int id);
    zarn::Vec3 getBotGoalPosition(unsigned int id);
    // 0 without a bot.
    int getBotSide(unsigned int id);
    // Whether the bot is dead; false without a bot.
    bool getBotVitals(unsigned int id);
    // "NoBot", "NoVehicle" on foot, or the vehicle's object type.
    std::string getBotVehicle(unsigned int id);
    KitType getBotKit(unsigned int id);
    // One line "number name" per behaviour; "NoBot" without a bot.
    std::string getBotBehaviourList(unsigned int id);
    // "urgency modifier" of one behaviour; "NoBot" without a bot.
    std::string getBehaviourInfo(unsigned int behaviour, unsigned int id);
    // 0 without a bot, -1 while it has no active behaviour.
    int getActiveBehaviour(unsigned int id);
    // A side without a strategic AI warns; then (0, 0) and "0".
    zarn::Vec2 getStrategyHeat(unsigned int strategy, int side);
    std::string listSAIStrategies(int side);
    std::string getActiveStrategy(int side);
};

// The world as one side knows it: the information it has of every object with an AI part.
class IStrategicWorldState {
public:
    virtual ~IStrategicWorldState() = default;
    virtual void update() = 0;
    virtual void getObjects(int side, std::list<Information*>& out) = 0;
    virtual bool reset() = 0;
};

class StrategicWorldState : public IStrategicWorldState {
public:
    // Empties out, then appends the side's information of each object of the grid, in its order.
    void getObjects(int side, std::list<Information*>& out) override;
    bool reset() override { return true; }
};

}  // namespace vosk::qv::ai
