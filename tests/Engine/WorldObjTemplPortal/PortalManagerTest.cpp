// The portal manager's two registries.
#include <gtest/gtest.h>

#include "Engine/WorldObjTemplPortal/PortalManager.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

TEST(PortalManager, KeepsEachObjectOnceInEachList) {
    auto* manager = new PortalManager();
    auto* a = reinterpret_cast<IObject*>(0x1000);
    auto* b = reinterpret_cast<IObject*>(0x2000);
    manager->registerPortalPassingObject(a, Vec3(1, 2, 3));
    manager->registerPortalPassingObject(b, Vec3(0, 0, 0));
    manager->registerPortalPassingObject(a, Vec3(4, 5, 6));  // moves, stays once
    ASSERT_EQ(manager->getPortalPassingObjects().size(), 2u);
    EXPECT_EQ(manager->getPortalPassingObjects()[0].second, Vec3(4, 5, 6));
    manager->unRegisterPortalPassingObject(a);
    EXPECT_EQ(manager->getPortalPassingObjects()[0].first, b);
    manager->registerSectorObject(a);
    manager->registerSectorObject(a);
    EXPECT_EQ(manager->getSectorObjects().size(), 1u);
    manager->unRegisterSectorObject(a);
    manager->unRegisterSectorObject(b);
    EXPECT_TRUE(manager->getSectorObjects().empty());
    EXPECT_EQ(manager->release(), 0);
}

}  // namespace
