#pragma once
// What the height map tests share: a temporary folder served by the file manager, the channel
// output and maps made from sample lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "TestBrush.h"

namespace korrin_test {

using vosk::zarn::geom::HeightMap;
using vosk::zarn::geom::IHeightMap;

// Writes bytes to a file of the temporary folder.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeText(path, std::string(bytes.begin(), bytes.end()));
}

// The samples as a 16-bit height-map file: low byte first.
inline std::vector<uint8_t> file16(const std::vector<uint16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (uint16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>(s >> 8));
    }
    return bytes;
}

// The samples of a map, row by row.
inline std::vector<uint16_t> samplesOf(const IHeightMap& map) {
    std::vector<uint16_t> out;
    for (int z = 0; z < map.getSizeZ(); ++z)
        for (int x = 0; x < map.getSizeX(); ++x) out.push_back(static_cast<uint16_t>(map.getHeight(x, z)));
    return out;
}

class HeightMapFixture : public ::testing::Test {
protected:
    HeightMapFixture() {
        registerFileModule();
        mFiles->setBaseSystem(mUnix);
        vosk::zarn::io::fileManager = mFiles;
        vosk::zarn::setChannelStream(&mChannels);
    }
    ~HeightMapFixture() override {
        vosk::zarn::Debug::flushPending();
        vosk::zarn::setChannelStream(nullptr);
        for (HeightMap* map : mMaps) map->release();
        vosk::zarn::io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }

    // A map loaded from a 16-bit file of the given samples (side² of them).
    HeightMap* make(const std::vector<uint16_t>& samples, const std::string& stem = "made") {
        writeBytes(mDir / (stem + ".raw"), file16(samples));
        HeightMap* map = fresh();
        EXPECT_TRUE(map->load(stem));
        return map;
    }
    HeightMap* flat(int side, uint16_t height) { return make(std::vector<uint16_t>(side * side, height)); }
    // An empty map released with the fixture.
    HeightMap* fresh() {
        mMaps.push_back(new HeightMap());
        return mMaps.back();
    }

    std::string channels() {
        vosk::zarn::Debug::flushPending();
        return mChannels.str();
    }
    void clearChannels() { mChannels.str(""); }

    TempDir mDir;
    std::ostringstream mChannels;
    vosk::zarn::io::FileManager* mFiles = new vosk::zarn::io::FileManager();
    vosk::zarn::io::UnixFileSystem* mUnix = new vosk::zarn::io::UnixFileSystem();
    vosk::zarn::io::IFileManager* mPrevious = vosk::zarn::io::fileManager;
    std::vector<HeightMap*> mMaps;
};

}  // namespace korrin_test
