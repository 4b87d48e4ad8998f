// The default answers of the networkable components' base.
#include <gtest/gtest.h>

#include <new>

#include "engine/world-networkable/NetworkableBase.h"
#include "Engine/IoNetwork/NetworkManager.h"

using namespace vosk::zarn;

namespace {

// Checks the answers a component inherits from NetworkableBase and that RememberedCast agrees with
// dynamic_cast. Component overrides just enough to be created, so the values tested come from the
// base. The small Shape hierarchy supplies a matching, a derived and an unrelated class for the
// casts.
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
    // Set and clear bits are mixed, so a default that cleared the mask or filled it would be
    // noticed.
    unsigned int mask = 0x5;
    component->updateStateMask(&mask);
    EXPECT_EQ(mask, 0x5u);
    EXPECT_EQ(component->getGhostStateMask(), 0xFFFFFFFFu);
    io::BaseLineData baseline;
    EXPECT_TRUE(component->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 0);
    EXPECT_EQ(component->getMinimumBitSize(), 0u);
    EXPECT_EQ(component->getNetworkId(), 0);
    // 513 does not fit in 8 bits; an id cut to one byte would come back as 1.
    component->setNetworkId(513);
    EXPECT_EQ(component->getNetworkId(), 513);
    EXPECT_EQ(component->getBasePriority(), 1.0f);
    component->setBasePriority(2.5f);
    EXPECT_EQ(component->getBasePriority(), 2.5f);
    EXPECT_EQ(component->getNetworkableInfo(), nullptr);
    EXPECT_TRUE(component->getEnabled());
    EXPECT_TRUE(component->getAuthority());
    EXPECT_TRUE(component->mFirstUpdatePending);
    // The test holds the only reference, so the count drops to 0 and the component must not be
    // used afterwards.
    EXPECT_EQ(component->release(), 0);
}

struct Shape {
    // The virtual destructor makes Shape polymorphic, which dynamic_cast needs, and lets the test
    // destroy objects through a Shape pointer.
    virtual ~Shape() = default;
};
struct Round : Shape {};
struct Square : Shape {};
struct Ball : Round {};

// The remembered cast answers as dynamic_cast does: for a new pointer, for another class found at
// the same address, and for a const source.
TEST(RememberedCast, AnswersAsDynamicCastWhenThePointerOrTheClassChanges) {
    // One cast object serves all the calls below, so each call meets whatever the previous one
    // left remembered.
    world::RememberedCast<Round> round;
    EXPECT_EQ(round(static_cast<Shape*>(nullptr)), nullptr);

    Round r;
    Ball b;
    Square s;
    EXPECT_EQ(round(static_cast<Shape*>(&r)), &r);
    EXPECT_EQ(round(static_cast<Shape*>(&r)), &r);
    EXPECT_EQ(round(static_cast<Shape*>(&b)), static_cast<Round*>(&b));
    EXPECT_EQ(round(static_cast<Shape*>(&s)), nullptr);
    EXPECT_EQ(round(static_cast<Shape*>(&r)), &r);

    // Sized for the larger class, so a Ball and a Square can occupy the same address in turn.
    alignas(Ball) unsigned char place[sizeof(Ball) > sizeof(Square) ? sizeof(Ball) : sizeof(Square)];
    Shape* there = new (place) Ball();
    EXPECT_EQ(round(there), static_cast<Round*>(static_cast<Ball*>(there)));
    // Placement new took no memory, so only the destructor runs and the storage can be reused.
    there->~Shape();
    there = new (place) Square();
    EXPECT_EQ(round(there), nullptr);  // the same address, another class
    there->~Shape();
    // A remembered failure must not stick to the address either.
    there = new (place) Ball();
    EXPECT_NE(round(there), nullptr);
    there->~Shape();

    world::RememberedCast<const Square> square;
    const Shape* constant = &s;
    EXPECT_EQ(square(constant), &s);
    EXPECT_EQ(square(static_cast<const Shape*>(&r)), nullptr);
}

}  // namespace
