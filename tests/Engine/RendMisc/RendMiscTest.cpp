// The render-side identities: render view, memory blocks and the modules without classes of their
// own; and the plane transformation the frustum uses.
#include <gtest/gtest.h>

#include "Engine/Math/Frustum.h"
#include "engine/console/MathModule.h"
#include "Engine/RendMisc/MiscModule.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObjTemplFx/FxModule.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;

namespace {

// Each factory answers its own ids with the object and refuses anything else without leaking.
TEST(RenderIdentities, FactoriesAnswerTheirIdsOnly) {
    const struct {
        CreateFunc create;
        uint32_t ids[3];
        uint32_t refused;
    } cases[] = {
        {&RenderView::create, {1, IID_IRenderView, IID_IRenderView}, IID_IVertexBlock},
        {&MemIndexBlock::create, {1, IID_IIndexBlock, IID_IMemIndexBlock}, IID_IVertexBlock},
        {&MemVertexBlock::create, {1, IID_IVertexBlock, IID_IMemVertexBlock}, IID_IIndexBlock},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.create(c.refused, nullptr), nullptr);
        IBase* object = c.create(c.ids[1], nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(c.create(c.ids[1], object), nullptr);  // an outer object is refused
        for (uint32_t id : c.ids) EXPECT_EQ(object->queryInterface(id), object);
        EXPECT_EQ(object->queryInterface(c.refused), nullptr);
        EXPECT_EQ(object->addRef(), 2);
        EXPECT_EQ(object->release(), 1);
        EXPECT_EQ(object->release(), 0);
    }
}

TEST(RenderIdentities, ModulesAnswerModuleAndClassServer) {
    MiscModule misc;
    fx::Module effects;
    MathModule math;
    for (IModule* m : {static_cast<IModule*>(&misc), static_cast<IModule*>(&effects), static_cast<IModule*>(&math)}) {
        EXPECT_NE(m->queryInterface(IID_IBase), nullptr);
        EXPECT_NE(m->queryInterface(IID_IModule), nullptr);
        EXPECT_NE(m->queryInterface(IID_IClassServer), nullptr);
        EXPECT_EQ(m->queryInterface(IID_IRenderView), nullptr);
    }
    std::vector<ClassRegInfo> classes;
    misc.getClassList(classes);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].className, "vosk.zarn.rend.RenderView.Standard");
    EXPECT_EQ(classes[0].classId, 184730624u);
    EXPECT_EQ(classes[1].className, "vosk.zarn.rend.IndexBlock.Memory");
    EXPECT_EQ(classes[2].className, "vosk.zarn.rend.VertexBlock.Memory");
}

TEST(PlaneTransform, MovesThePlaneWithTheMatrix) {
    Mat4 shift = Mat4::getIdentity();
    shift[13] = 3.0f;
    Plane moved;
    moved.transform(Plane(0, 1, 0, -5), shift);  // the plane y = 5
    EXPECT_FLOAT_EQ(moved.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(moved.normal.y, 1.0f);
    EXPECT_FLOAT_EQ(moved.d, -8.0f);

    // A quarter turn about z (x goes to y) and a shift by (1, 0, 0): the plane x = 2 becomes y = 2.
    Mat4 turn = Mat4::getIdentity();
    turn[0] = 0.0f;
    turn[1] = 1.0f;
    turn[4] = -1.0f;
    turn[5] = 0.0f;
    turn[12] = 1.0f;
    moved.transform(Plane(1, 0, 0, -2), turn);
    EXPECT_NEAR(moved.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(moved.d, -2.0f, 1e-6f);
}

}  // namespace
