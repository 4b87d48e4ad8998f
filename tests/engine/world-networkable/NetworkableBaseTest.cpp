// The default answers of the networkable components' base.
#include <gtest/gtest.h>

#include "engine/world-networkable/NetworkableBase.h"

using namespace vosk::zarn;

namespace {

class Component final : public world::NetworkableBase, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool init(void*) override { return true; }
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned int, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}
};

TEST(NetworkableBase, DefaultsAskForEveryStateBitAndKeepTheBaseline) {
    auto* component = new Component();
    unsigned int mask = 0x5;
    component->updateStateMask(&mask);
    EXPECT_EQ(mask, 0x5u);
    EXPECT_EQ(component->getGhostStateMask(), 0xFFFFFFFFu);
    io::BaseLineData baseline;
    EXPECT_TRUE(component->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 0);
    EXPECT_EQ(component->getMinimumBitSize(), 0u);
    EXPECT_EQ(component->getNetworkId(), 0);
    component->setNetworkId(513);
    EXPECT_EQ(component->getNetworkId(), 513);
    EXPECT_EQ(component->getBasePriority(), 1.0f);
    component->setBasePriority(2.5f);
    EXPECT_EQ(component->getBasePriority(), 2.5f);
    EXPECT_EQ(component->getNetworkableInfo(), nullptr);
    EXPECT_TRUE(component->getEnabled());
    EXPECT_TRUE(component->getAuthority());
    EXPECT_TRUE(component->mFirstUpdatePending);
    EXPECT_EQ(component->release(), 0);
}

}  // namespace
