// The standard mesh's companions: the renderer object and its listener face, the light sampler's
// identity, the sway matrix and the vertex hash table.
#include <gtest/gtest.h>

#include <cmath>

#include "../Io/AssertCapture.h"
#include "Engine/GeomBase/StandardMeshLightSampling.h"
#include "Engine/GeomBase/StandardMeshRenderer.h"
#include "Engine/GeomBase/Swayer.h"
#include "Engine/GeomBase/VertexHashTable.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;
using korrin_test::AssertCapture;

namespace {

// Counts destructions of the objects it is mixed into.
int gDestroyed = 0;

// Adds one to gDestroyed when its destructor runs, so a test can see that the last release
// destroyed the object, and did so only once.
class CountedRenderer : public StandardMeshRenderer {
public:
    ~CountedRenderer() override { ++gDestroyed; }
};

class CountedSampler : public StandardMeshLightSampling {
public:
    ~CountedSampler() override { ++gDestroyed; }
};

TEST(StandardMeshRendererObject, ListenerFaceSharesTheOneCount) {
    // The counter is shared by the tests here, so a test that reads it starts by clearing it.
    gDestroyed = 0;
    auto* renderer = new CountedRenderer();
    auto* face = static_cast<io::IFileChangeListener*>(renderer->queryInterface(io::IID_IFileChangeListener));
    ASSERT_NE(face, nullptr);
    // The listener face is a base subobject at another address than the renderer, so a pointer to
    // one can't be reinterpreted as the other; queryInterface has to do the conversion.
    EXPECT_NE(static_cast<void*>(face), static_cast<void*>(renderer));
    EXPECT_EQ(face->queryInterface(IID_IStandardMeshRenderer), static_cast<IStandardMeshRenderer*>(renderer));
    EXPECT_EQ(renderer->queryInterface(IID_IBase), static_cast<IStandardMeshRenderer*>(renderer));
    EXPECT_EQ(renderer->queryInterface(0x12345678), nullptr);
    // The count starts at 1 and the successful queryInterface calls above have not raised it, so
    // addRef through the face gives 2. The release through the renderer then gives 1, and the last
    // one, through the face again, gives 0 and destroys the whole object.
    EXPECT_EQ(face->addRef(), 2);
    EXPECT_EQ(renderer->release(), 1);
    face->onFileChange("Levels/x.sm", 0);
    EXPECT_EQ(face->release(), 0);
    EXPECT_EQ(gDestroyed, 1);
}

TEST(StandardMeshRendererObject, FactoryDefaultsTimeAndMeshList) {
    // The address 8 stands for a non-null second argument and is no real object, so create must
    // return null without reading through it.
    EXPECT_EQ(StandardMeshRenderer::create(io::IID_IFileChangeListener, reinterpret_cast<IBase*>(8)), nullptr);
    EXPECT_EQ(StandardMeshRenderer::create(0x12345678, nullptr), nullptr);
    // The cast goes through the interface first, so that the compiler can adjust the address on
    // the way down to the class.
    auto* r = static_cast<StandardMeshRenderer*>(
        static_cast<IStandardMeshRenderer*>(StandardMeshRenderer::create(IID_IStandardMeshRenderer, nullptr)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getTime(), 0.0f);
    // Each update adds its step to the time. 0.5 and 1.0 are exact in a float, so the sum can be
    // compared with EXPECT_EQ.
    r->update(0.5f);
    r->update(0.5f);
    EXPECT_EQ(r->getTime(), 1.0f);
    EXPECT_EQ(r->getFogRange().x, 8000.0f);
    EXPECT_EQ(r->getFogRange().y, 10000.0f);
    EXPECT_EQ(r->getSwayLodDistance(), 40.0f);
    EXPECT_EQ(r->getLodDistanceScale(), 1.0f);
    EXPECT_TRUE(r->getEnable() && r->getSwayEnable() && r->getCollisionSwayEnable());

    // These addresses point at no mesh. The list may store and compare them but never read through
    // them, and that includes the final release, when a and c are still listed.
    auto* a = reinterpret_cast<IStandardMesh*>(0x10);
    auto* b = reinterpret_cast<IStandardMesh*>(0x20);
    auto* c = reinterpret_cast<IStandardMesh*>(0x30);
    r->addMesh(a);
    r->addMesh(b);
    r->addMesh(c);
    r->removeMesh(b);
    EXPECT_EQ(r->meshes(), (std::vector<IStandardMesh*>{a, c}));
    {
        AssertCapture capture;
        // b has already been removed, so this call only writes the error text. The null mesh trips
        // the assertion instead, which is why the text and the expression each hold one entry.
        r->removeMesh(b);
        r->addMesh(nullptr);
        EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Couldn't find StandardMesh in list");
        EXPECT_EQ(capture.expressions(), "mesh != __null|;");
    }
    EXPECT_EQ(r->meshes().size(), 2u);  // a null mesh is not listed
    EXPECT_EQ(r->release(), 0);
}

TEST(MeshLightSampler, IdentityAndSingleDestruction) {
    gDestroyed = 0;
    auto* sampler = new CountedSampler();
    EXPECT_EQ(sampler->queryInterface(IID_ILightSampling2), static_cast<IBase*>(sampler));
    // The sampler answers the id 1 with itself as well, and an interface it lacks with null. None
    // of these queries changes the count, so the addRef below gives 2.
    EXPECT_EQ(sampler->queryInterface(1), static_cast<IBase*>(sampler));
    EXPECT_EQ(sampler->queryInterface(IID_ILightSampleable2), nullptr);
    EXPECT_EQ(sampler->addRef(), 2);
    EXPECT_EQ(sampler->release(), 1);
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(sampler->release(), 0);
    EXPECT_EQ(gDestroyed, 1);
}

// Checks the rotation part within a tolerance, because the cosine of 90 degrees in floats is not
// exactly 0. The rest must match the identity exactly. Elements are numbered row by row: m[6] is
// row 1, column 2.
void expectRows(const Mat4& m, const float rows[3][3]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m(r, c), rows[r][c], 1e-6f) << r << "," << c;
    for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(SwayMatrix, RotationsAndClamp) {
    Swayer::m_angleDegreesX = Swayer::m_angleDegreesZ = 0.0f;
    EXPECT_EQ(Swayer::getSwayMatrix(), Mat4::getIdentity());

    Swayer::m_angleDegreesX = 90.0f;
    const float aboutX[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    expectRows(Swayer::getSwayMatrix(), aboutX);
    // Copied before the next call, so two separate results are compared. A matrix that turned
    // further on each call would differ here.
    const Mat4 first = Swayer::getSwayMatrix();
    EXPECT_EQ(Swayer::getSwayMatrix(), first);

    Swayer::m_angleDegreesX = 0.0f;
    Swayer::m_angleDegreesZ = 90.0f;
    const float aboutZ[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    expectRows(Swayer::getSwayMatrix(), aboutZ);

    Swayer::m_angleDegreesZ = 0.0f;
    Swayer::m_angleDegreesX = 100000.0f;  // 1745.3 radians: taken as 1000
    const Mat4& clamped = Swayer::getSwayMatrix();
    EXPECT_FLOAT_EQ(clamped[5], std::cos(1000.0f));
    EXPECT_FLOAT_EQ(clamped[6], std::sin(1000.0f));
    // The limit holds on the negative side too. The sine is compared because it changes sign with
    // the angle, while the cosine would be the same for 1000 and -1000.
    Swayer::m_angleDegreesX = -100000.0f;
    EXPECT_FLOAT_EQ(Swayer::getSwayMatrix()[6], std::sin(-1000.0f));
    // The angles are static and outlive the test, so they are left at 0.
    Swayer::m_angleDegreesX = 0.0f;
}

TEST(VertexHashTableTest, FourThousandNinetySixEmptyBuckets) {
    VertexHashTable table;
    for (uint32_t i = 0; i < VertexHashTable::NumBuckets; ++i) EXPECT_TRUE(table.bucket(i).empty());
    // 4095 is the last valid index. The entry must show up there and not in bucket 0.
    table.bucket(4095).push_back({{1, 2, 3}, 7});
    EXPECT_EQ(table.bucket(4095).size(), 1u);
    EXPECT_TRUE(table.bucket(0).empty());
}

}  // namespace
