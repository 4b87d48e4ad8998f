#pragma once
// The AI's path-finding service. So far it keeps what the AI main object sets up: how many A*
// searches bots may hold at once, which of them are held, and its debug level; the maps and
// searches come with it later.
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"

#include <vector>

namespace vosk::qv::ai {

class AIPathfinding : public IAIPathfinding, public IAIPathfindingSetup {
public:
    AIPathfinding() = default;
    ~AIPathfinding() override = default;

    // Back to its state after loading: every search resource free; true.
    bool reset() override;
    bool requireAStar(int& handle) override;
    void releaseAStar(int& handle) override;
    // The count of resources; those held beyond a smaller count stay held until given back.
    void setNAStarResources(unsigned int count) override;
    unsigned int getNAStarResources() const override { return mAStarResources; }
    void setDebugLevel(unsigned int level) { mDebugLevel = level; }
    unsigned int getDebugLevel() const { return mDebugLevel; }

private:
    unsigned int mAStarResources = 0;
    std::vector<bool> mHeld;  // by resource index
    unsigned int mDebugLevel = 0;
};

}  // namespace vosk::qv::ai
