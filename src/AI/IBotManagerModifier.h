#pragma once
// The tuning side of the bot manager: how much time and priority the bots of each level of detail
// get, when a bot becomes a decision candidate, how many decide per step, how the manager's time
// is split between its kinds of work, and the per-bot statistics of the work done.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IBotManagerModifier {
public:
    IBotManagerModifier() {
        registerSingleton(instance, this, "AI/IBotManagerModifier", __LINE__, "instance == 0",
                          "IBotManagerModifier is singleton");
    }
    virtual ~IBotManagerModifier() { instance = nullptr; }
    IBotManagerModifier(const IBotManagerModifier&) = delete;
    IBotManagerModifier& operator=(const IBotManagerModifier&) = delete;

    // Stored unchecked.
    virtual void setLodLevelTicks(unsigned int full, unsigned int medium, unsigned int light) = 0;
    virtual void setLodLevelPriority(unsigned int full, unsigned int medium, unsigned int light) = 0;
    // Seconds; each stored as its absolute value.
    virtual void setPlannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) = 0;
    virtual void setUnplannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) = 0;
    virtual void setDecisionMakingInterleave(unsigned int planned, unsigned int unplanned) = 0;
    // Shares of a total; a total of 0 is warned of and changes nothing.
    virtual void setSensingQuotient(unsigned int sensing, unsigned int memory) = 0;
    virtual void setSystemQuotient(unsigned int decisionMaking, unsigned int pathfinding, unsigned int sensing) = 0;
    virtual unsigned int getLodLevelFullTicks() const = 0;
    virtual unsigned int getLodLevelMediumTicks() const = 0;
    virtual unsigned int getLodLevelLightTicks() const = 0;
    virtual unsigned int getLodLevelFullPriority() const = 0;
    virtual unsigned int getLodLevelMediumPriority() const = 0;
    virtual unsigned int getLodLevelLightPriority() const = 0;
    virtual double getPlannedDecisionMakingThresholdFull() const = 0;
    virtual double getPlannedDecisionMakingThresholdMedium() const = 0;
    virtual double getPlannedDecisionMakingThresholdLight() const = 0;
    virtual double getUnplannedDecisionMakingThresholdFull() const = 0;
    virtual double getUnplannedDecisionMakingThresholdMedium() const = 0;
    virtual double getUnplannedDecisionMakingThresholdLight() const = 0;
    virtual unsigned int getPlannedDecisionMakingInterleave() const = 0;
    virtual unsigned int getUnplannedDecisionMakingInterleave() const = 0;
    virtual double getSensingQuotient() const = 0;
    virtual double getMemoryUpdateQuotient() const = 0;
    virtual double getSystemDecisionMakingQuotient() const = 0;
    virtual double getSystemPathfindingQuotient() const = 0;
    // What is left of the manager's time after decision making and path finding.
    virtual double getSystemSensingQuotient() const = 0;
    virtual unsigned int getBotCount() const = 0;
    // The counts and run times of every bot, or of one; the path-finding state stays.
    virtual void resetStatistics() = 0;
    virtual void resetStatistics(unsigned int botIndex) const = 0;
    // An index outside the bot list is reported and answers 0 (false).
    virtual unsigned int getPlanExecutionUpdateCount(unsigned int botIndex) const = 0;
    virtual unsigned int getDecisionMakingUpdateCount(unsigned int botIndex) const = 0;
    virtual unsigned int getSensingUpdateCount(unsigned int botIndex) const = 0;
    virtual double getPlanExecutionRunTime(unsigned int botIndex) const = 0;
    virtual double getDecisionMakingRunTime(unsigned int botIndex) const = 0;
    virtual double getSensingRunTime(unsigned int botIndex) const = 0;
    virtual bool isPathfinding(unsigned int botIndex) const = 0;
    virtual bool getLastPathfindingSucceeded(unsigned int botIndex) const = 0;
    virtual bool getPathfindingStall(unsigned int botIndex) const = 0;
    virtual double getLastPathfindingRunTime(unsigned int botIndex) const = 0;
    virtual bool reset() = 0;
    // On every registered bot; bots added later are not switched.
    virtual void enableBotScriptDebugger(bool on) = 0;

    static IBotManagerModifier* getInstance() { return instance; }
    // The implementing object's IBotManagerModifier part; null while none exists.
    inline static IBotManagerModifier* instance = nullptr;
};

}  // namespace vosk::qv::ai
