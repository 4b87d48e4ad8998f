// About 1,000 replicated simple objects packed as one server frame packs them: each frame half of
// them move, every object is sampled and then written with the mask of what changed against the
// stream's reference position. The baseline takes the same state as raw records (memcpy) and writes
// the same fields as raw 32-bit values with writeBits. Prints the time per frame of each, the
// ratio and the bits per object.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/IPhysics.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"

using namespace simple_world;

namespace {

constexpr int kObjects = 1000;
constexpr uint32_t kStreamBytes = 1 << 20;

// The state of one object as the raw baseline keeps it.
struct RawRecord {
    float position[3];
    float rotation[4];
    float positionalSpeed[3], positionalAcceleration[3], rotationalSpeed[3], rotationalAcceleration[3];
    float positionalFriction[3], rotationalFriction[3];
    uint32_t hitPoints;
    uint32_t sleeping;
    uint32_t menu;
};

// The position and speed of object i in frame f; odd objects stand still.
Vec3 positionOf(int i, int frame) {
    const float moved = (i % 2 == 0) ? float(frame) * 0.05f : 0.0f;
    return Vec3(float(i % 40) * 5.0f + moved, 10.0f, float(i / 40) * 5.0f);
}
Vec3 speedOf(int i, int frame) { return (i % 2 == 0) ? Vec3(1.5f, 0.0f, float(frame % 7) * 0.1f) : Vec3(0, 0, 0); }

class Frame {
public:
    Frame() {
        mModule = new ObjTemplNetworkModule();
        classManager->registerServer(mModule);
        mModule->init();
        io::networkableInfoManager = mInfos;
        mInfos->createNewInfo("crateInfo")->setPredictionMode(io::PMLinear);
        auto* t = world.createTemplate<SimpleObjectTemplate>("SimpleObject", "crate");
        t->setHasMobilePhysics(true);
        t->setHasArmor(true);
        t->setMaxHitPoints(100.0f);
        t->setHitPoints(100.0f);
        t->setNetworkableInfo("crateInfo");
        for (int i = 0; i < kObjects; ++i) {
            auto* object = world.createObject<SimpleObject>(t);
            object->init();
            mObjects.push_back(object);
        }
        mRaw.assign(kObjects, RawRecord{});
        mSource.assign(kObjects, RawRecord{});
    }
    ~Frame() {
        world.manager->deleteAllRegisteredObjects();
        io::networkableInfoManager = nullptr;
        mInfos->release();
        mModule->close();
        mModule->release();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The world moves on: the engine's objects, and the raw states the baseline copies.
    void move(int frame) {
        for (int i = 0; i < kObjects; i += 2) {
            Mat4 m = Mat4::getIdentity();
            const Vec3 p = positionOf(i, frame);
            m(3, 0) = p.x, m(3, 1) = p.y, m(3, 2) = p.z;
            mObjects[size_t(i)]->setAbsoluteTransformation(m);
            mObjects[size_t(i)]->getPhysicsNode()->setPositionalSpeed(speedOf(i, frame));
            RawRecord& r = mSource[size_t(i)];
            r.position[0] = p.x, r.position[1] = p.y, r.position[2] = p.z;
            const Vec3 s = speedOf(i, frame);
            r.positionalSpeed[0] = s.x, r.positionalSpeed[1] = s.y, r.positionalSpeed[2] = s.z;
        }
    }

    // One frame of the engine: sampling, then each object's update with its mask; the bits written.
    uint32_t pack() {
        mStream.reset();
        mStream.setReference(100.0f, 10.0f, 60.0f);
        for (SimpleObject* object : mObjects) {
            auto* component = static_cast<SimpleObjectNetworkable*>(object->getNetworkable());
            unsigned mask = 0;
            component->updateStateMask(&mask);
            component->getNetUpdate(mStream, nullptr, mask, io::StatePrecisionGhost);
        }
        return mStream.getWritePos();
    }

    // One frame of the baseline: the raw records copied, then the changed fields as raw values.
    uint32_t packRaw() {
        mStream.reset();
        for (size_t i = 0; i < mSource.size(); ++i) {
            RawRecord previous = mRaw[i];
            std::memcpy(&mRaw[i], &mSource[i], sizeof(RawRecord));
            const RawRecord& r = mRaw[i];
            uint32_t mask = 0;
            if (std::memcmp(r.rotation, previous.rotation, sizeof(r.rotation)) != 0) mask |= 0x001;
            if (std::memcmp(r.position, previous.position, sizeof(r.position)) != 0) mask |= 0x002;
            if (std::memcmp(r.positionalSpeed, previous.positionalSpeed, sizeof(r.positionalSpeed)) != 0) mask |= 0x004;
            mStream.writeBits(&mask, 11);
            const auto raw = [this](const float* values, int count) {
                for (int k = 0; k < count; ++k) mStream.writeBits(&values[k], 32);
            };
            if (mask & 0x002) raw(r.position, 3);
            if (mask & 0x001) raw(r.rotation, 4);
            if (mask & 0x004) raw(r.positionalSpeed, 3);
        }
        return mStream.getWritePos();
    }

    SimpleWorld world;

private:
    ObjTemplNetworkModule* mModule = nullptr;
    NetworkableInfoManager* mInfos = new NetworkableInfoManager();
    std::vector<SimpleObject*> mObjects;
    std::vector<RawRecord> mRaw, mSource;
    io::BitStream mStream{kStreamBytes};
};

Frame& frame() {
    static Frame f;
    return f;
}

void BM_RawRecordsBaseline(benchmark::State& state) {
    Frame& f = frame();
    int n = 0;
    uint32_t bits = 0;
    for (auto _ : state) {
        f.move(++n);
        bits = f.packRaw();
        benchmark::DoNotOptimize(bits);
    }
    state.counters["bits/object"] = double(bits) / kObjects;
}
BENCHMARK(BM_RawRecordsBaseline)->Unit(benchmark::kMicrosecond);

void BM_SimpleObjectFrame(benchmark::State& state) {
    Frame& f = frame();
    int n = 0;
    uint32_t bits = 0;
    for (auto _ : state) {
        f.move(++n);
        bits = f.pack();
        benchmark::DoNotOptimize(bits);
    }
    state.counters["bits/object"] = double(bits) / kObjects;
}
BENCHMARK(BM_SimpleObjectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
