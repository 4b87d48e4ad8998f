#pragma once
// A flat local map of levels 0 to 3 whose level 0 a test paints (free where a predicate says so),
// the higher levels the OR of the level below as generation makes them, with the strategic map of
// its vehicle, an AI clock for the searches and the reports captured.
#include <functional>
#include <memory>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "Engine/Io/AssertCapture.h"
#include "LocalSearchFixture.h"
#include "SearchFixtures.h"

namespace korrin_test {

class StrategicFixture {
public:
    using Free = std::function<bool(int x, int z)>;

    StrategicFixture(int bits, const Free& free) : mBits(bits), mFlat(bits, 3, 0) {
        paint(free);
        mMap = std::make_unique<vosk::qv::ai::StrategicMap>("Search", &mFlat.vehicle(), bits, bits);
        mFlat.vehicle().setStrategicMap(mMap.get());
    }
    ~StrategicFixture() { mFlat.vehicle().setStrategicMap(nullptr); }

    // Level 0 free where `free` says so, then each level the OR of the four pixels below.
    void paint(const Free& free) {
        const int side = 1 << mBits;
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) mFlat.block(0, x, z, free(x, z) ? 0u : 1u);
        for (int level = 1; level <= 3; ++level) {
            const int step = 1 << level, half = step / 2;
            for (int z = 0; z < side; z += step)
                for (int x = 0; x < side; x += step) {
                    const vosk::qv::ai::CellMap* below = mFlat.map().getLevelMap(level - 1);
                    const unsigned any = below->getPixel(x, z) | below->getPixel(x + half, z) |
                                         below->getPixel(x, z + half) | below->getPixel(x + half, z + half);
                    mFlat.block(level, x, z, any);
                }
        }
    }
    void update() { mMap->update(vosk::qv::ai::MapPos(0, 0, 0), vosk::qv::ai::MapPos(0, 0, 0)); }

    vosk::qv::ai::StrategicMap& map() { return *mMap; }
    vosk::qv::ai::Vehicle& vehicle() { return mFlat.vehicle(); }
    FlatLocalMap& flat() { return mFlat; }
    AssertCapture& capture() { return mCapture; }

private:
    int mBits;
    SteppingAITimer mTimer;
    AssertCapture mCapture;
    FlatLocalMap mFlat;
    std::unique_ptr<vosk::qv::ai::StrategicMap> mMap;
};

}  // namespace korrin_test
