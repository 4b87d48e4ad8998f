#pragma once
// The base of the networkable components: the fields every kind shares (its network id, its
// networkable info and its priority) and the default answers a kind may keep.
#include <cstdint>

#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

class NetworkableBase : public io::INetworkable {
public:
    // No state bits of its own to raise.
    void updateStateMask(unsigned int*) override {}
    // Every state bit.
    uint32_t getGhostStateMask() override { return 0xFFFFFFFFu; }
    // Nothing to fill; the baseline holds.
    bool getBaseLine(io::BaseLineData&) override { return true; }

    uint16_t getNetworkId() const override { return mNetworkId; }
    void setNetworkId(uint16_t id) override { mNetworkId = id; }
    float getBasePriority() const override { return mPriority; }
    void setBasePriority(float priority) override { mPriority = priority; }
    const io::INetworkableInfo* getNetworkableInfo() const override { return mNetworkableInfo; }
    void setNetworkableInfo(const io::INetworkableInfo* info) override { mNetworkableInfo = info; }

    // Set when the component is made for an object.
    const io::INetworkableInfo* mNetworkableInfo = nullptr;
    float mPriority = 1.0f;

protected:
    ~NetworkableBase() = default;

    uint16_t mNetworkId = 0;
};

}  // namespace vosk::zarn::world
