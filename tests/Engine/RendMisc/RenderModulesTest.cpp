// The render misc module's classes made through the class manager, and the math helpers that sit
// beside the modules.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"
#include "Engine/RendMisc/MiscModule.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/RendMisc/RenderView.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;

namespace {

// Creates the render misc module's three classes through a local class manager, by number and by
// name, and then checks two vector helpers. A created object arrives as an IBase with a reference
// the test must release, and the dynamic casts prove which class stands behind the requested
// interface. A class asked for an interface it lacks yields null.
TEST(RenderModules, ClassManagerMakesEachClassByItsIdAndName) {
    ClassManager manager;
    MiscModule module;
    manager.registerServer(&module);

    IBase* view = manager.createInstance(184730624u, IID_IRenderView, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<RenderView*>(view), nullptr);
    view->release();

    IBase* indexes = manager.createInstance(648317435u, IID_IIndexBlock, nullptr);
    ASSERT_NE(indexes, nullptr);
    EXPECT_NE(dynamic_cast<MemIndexBlock*>(indexes), nullptr);
    indexes->release();

    IBase* vertexes =
        manager.createInstance(std::string("vosk.zarn.rend.VertexBlock.Memory"), IID_IMemVertexBlock, nullptr);
    ASSERT_NE(vertexes, nullptr);
    EXPECT_NE(dynamic_cast<MemVertexBlock*>(vertexes), nullptr);
    vertexes->release();

    // The wrong interface for the class gives nothing.
    EXPECT_EQ(manager.createInstance(CID_MemVertexBlock, IID_IIndexBlock, nullptr), nullptr);
    EXPECT_TRUE(module.init());
    EXPECT_TRUE(module.close());
    // The module is declared after the manager and so destroyed before it; it has to be taken off
    // first, or the manager would be left with a dangling pointer.
    manager.unregisterServer(&module);
}

TEST(MathHelpers, Vec3CopiesAPositionAndNonFiniteVectorsAreReported) {
    const Pos3 p(1, 2, 3);
    Vec3 v(p);
    EXPECT_EQ(v, Vec3(1, 2, 3));
    Vec3 w(0, 0, 0);
    (w = Pos3(4, 5, 6)).x += 1;  // the assignment returns the vector itself
    EXPECT_EQ(w, Vec3(5, 5, 6));

    std::ostringstream out;
    setChannelStream(&out);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A finite vector answers false and writes nothing, so the warning can be tied to the bad
    // values below.
    EXPECT_FALSE(checkVec3ForNAN(Vec3(1, 2, 3)));
    EXPECT_EQ(out.str(), "");
    for (const Vec3& bad : {Vec3(1, inf, 3), Vec3(nan, 0, 0), Vec3(0, 0, -inf)}) {
        // Emptied per round, so the check sees exactly one warning and not those of earlier
        // rounds.
        out.str("");
        EXPECT_TRUE(checkVec3ForNAN(bad));
        EXPECT_EQ(out.str(), "\nSTREAM_WARNING: checkVec3ForNan");
    }
    // The stream is a local, so the channel must let go of it before the test returns.
    setChannelStream(nullptr);
}

}  // namespace
