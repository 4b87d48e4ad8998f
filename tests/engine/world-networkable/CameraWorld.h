#pragma once
// Free cameras of a small world that replicate through the networkable module: a server camera and
// a client camera made from one template that names a networkable info, each with its free-camera
// component, and one network manager per side.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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

}  // namespace camera_world
