#pragma once
// Free cameras of a small world that replicate through the networkable module: a server camera and
// a client camera made from one template that names a networkable info, each with its free-camera
// component, and one network manager per side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"

namespace camera_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// A unit quaternion of the rotation by `degrees` about the unit axis.
inline Quat axisRotation(float ax, float ay, float az, float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    const float s = std::sin(half);
    return Quat(ax * s, ay * s, az * s, std::cos(half));
}

inline Mat4 transformation(const Quat& rotation, const Vec3& position) {
    Mat4 m;
    rotation.toMat(m);
    m(3, 0) = position.x, m(3, 1) = position.y, m(3, 2) = position.z;
    return m;
}

// Equal within float precision, with the sign of w kept.
inline void expectRotation(const Quat& got, const Quat& want) {
    EXPECT_NEAR(got.x, want.x, 1e-6f);
    EXPECT_NEAR(got.y, want.y, 1e-6f);
    EXPECT_NEAR(got.z, want.z, 1e-6f);
    EXPECT_NEAR(got.w, want.w, 1e-6f);
    EXPECT_EQ(std::signbit(got.w), std::signbit(want.w));
}

class CameraWorld {
public:
    CameraWorld() {
        mModule = new ObjTemplNetworkModule();
        classManager->registerServer(mModule);
        mModule->init();
        io::networkableInfoManager = infos;
        infos->createNewInfo("cameraInfo");
        cameraTemplate = world.createTemplate<FreeCameraTemplate>("FreeCamera", "cam");
        cameraTemplate->setNetworkableInfo("cameraInfo");
        server = makeCamera();
        client = makeCamera();
        io::networkManager = &clientManager;
        world.channel.str("");
    }
    ~CameraWorld() {
        io::networkManager = nullptr;
        io::networkableInfoManager = nullptr;
        infos->release();
        mModule->close();
        mModule->release();
    }
    CameraWorld(const CameraWorld&) = delete;
    CameraWorld& operator=(const CameraWorld&) = delete;

    FreeCamera* makeCamera() {
        auto* camera = world.createObject<FreeCamera>(cameraTemplate);
        camera->init();
        return camera;
    }
    static FreeCameraNetworkable* componentOf(IObject* camera) {
        return static_cast<FreeCameraNetworkable*>(camera->getNetworkable());
    }
    FreeCameraNetworkable* serverComponent() const { return componentOf(server); }
    FreeCameraNetworkable* clientComponent() const { return componentOf(client); }

    simple_world::SimpleWorld world;  // first: it makes the class manager the module registers with
    NetworkableInfoManager* infos = new NetworkableInfoManager();
    FreeCameraTemplate* cameraTemplate = nullptr;
    FreeCamera* server = nullptr;
    FreeCamera* client = nullptr;
    io::NetworkManager serverManager;
    io::NetworkManager clientManager;

private:
    ObjTemplNetworkModule* mModule = nullptr;
};

// What a record's write leaves beside its stream: the answer, the bits counted, a baseline's
// cursor and the lines printed.
struct WriteOutcome {
    bool written = false;
    int counted = 0;
    int cursor = -1;
    std::string lines;
    bool operator==(const WriteOutcome&) const = default;
};

// `write(stream)` writes the same record twice over the same bytes of other bits, at bit `offset`,
// with the reference and a gap list where asked: into a stream that takes a whole record at once
// where it has the room for the largest, and into the same stream redirected, which takes every
// write's checks. Both leave the same bytes, write position, error, gaps and outcome.
template <class Write>
void expectWrittenAlike(uint32_t offset, const Vec3* reference, bool gaps, Write&& write) {
    constexpr uint32_t kBytes = 160;
    unsigned char bytes[2][kBytes];
    for (uint32_t i = 0; i < kBytes; ++i) bytes[0][i] = bytes[1][i] = static_cast<unsigned char>(0x69 ^ (i * 41));
    io::BitStream atOnce(bytes[0], kBytes), oneByOne(bytes[1], kBytes);
    std::vector<io::BitStream::Gap> gapLists[2];
    WriteOutcome outcomes[2];
    for (int one = 0; one < 2; ++one) {
        io::BitStream& s = one ? oneByOne : atOnce;
        s.skipBits(offset);
        if (reference) s.setReference(reference->x, reference->y, reference->z);
        if (gaps) s.setGaps(&gapLists[one]);
        io::BSPosition here;
        s.getPosition(here);
        if (one) s.setWritePosition(here);
        outcomes[one] = write(s);
    }
    ASSERT_EQ(std::memcmp(bytes[0], bytes[1], kBytes), 0);
    ASSERT_EQ(atOnce.getWritePos(), oneByOne.getWritePos());
    ASSERT_EQ(atOnce.getErrorCode(), oneByOne.getErrorCode());
    ASSERT_TRUE(outcomes[0] == outcomes[1]) << outcomes[0].lines << " / " << outcomes[1].lines;
    ASSERT_EQ(gapLists[0].size(), gapLists[1].size());
    for (size_t g = 0; g < gapLists[0].size(); ++g) {
        const io::BitStream::Gap &a = gapLists[0][g], &b = gapLists[1][g];
        ASSERT_EQ(a.at, b.at);
        ASSERT_EQ(std::memcmp(a.v, b.v, sizeof a.v), 0);
        ASSERT_EQ(a.precision, b.precision);
        ASSERT_EQ(a.room, b.room);
        ASSERT_EQ(a.check, b.check);
    }
}

}  // namespace camera_world
