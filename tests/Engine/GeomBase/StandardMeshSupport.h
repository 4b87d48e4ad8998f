#pragma once
// What the mesh tests share: a temporary folder served by the file manager, a standard mesh
// renderer installed as the singleton, the instance pools, the channel output and the mesh file
// tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../../support/CommandOutput.h"
#include "../../support/TestPaths.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "Engine/GeomBase/StandardMeshRenderer.h"
#include "Engine/GeomCollision/CollisionModule.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace korrin_test {

// Runs the mesh file tool with the arguments; its standard output.
inline std::string meshTool(const std::string& arguments) {
    int status = 0;
    const std::string out =
        commandOutput("/usr/bin/python3 " + sourceDir() + "/tools/testtools/mesh_files.py " + arguments, &status);
    EXPECT_EQ(status, 0) << arguments;
    return out;
}

// Registers the collision module's classes with the class manager once per test program, so that
// mesh templates can build their collision meshes.
inline void registerCollisionClasses() {
    static bool done = [] {
        auto* module = new vosk::zarn::geom::CollisionModule();
        vosk::zarn::classManager->registerServer(module);
        module->release();
        return true;
    }();
    (void)done;
}

// The bytes of a file.
inline std::string fileBytes(const std::string& path) { return readText(path); }

// A memory stream over bytes, positioned at the start.
inline vosk::zarn::io::IMemStream* streamOver(const std::string& bytes) {
    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (!bytes.empty()) stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(vosk::zarn::io::Begin, 0);
    return stream;
}

class MeshFixture : public ::testing::Test {
protected:
    MeshFixture() {
        registerFileModule();
        mFiles->setBaseSystem(mUnix);
        vosk::zarn::io::fileManager = mFiles;
        vosk::zarn::geom::standardMeshRenderer = mRenderer;
        vosk::zarn::geom::StandardMesh::initMemory();
        vosk::zarn::geom::AnimatedMesh::initMemory();
        vosk::zarn::setChannelStream(&mChannels);
    }
    ~MeshFixture() override {
        vosk::zarn::Debug::flushPending();
        vosk::zarn::setChannelStream(nullptr);
        vosk::zarn::geom::StandardMesh::closeMemory();
        vosk::zarn::geom::AnimatedMesh::closeMemory();
        vosk::zarn::geom::standardMeshRenderer = nullptr;
        mRenderer->release();
        vosk::zarn::io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }

    std::string channels() {
        vosk::zarn::Debug::flushPending();
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }

    TempDir mDir;
    std::ostringstream mChannels;
    vosk::zarn::geom::StandardMeshRenderer* mRenderer = new vosk::zarn::geom::StandardMeshRenderer();
    vosk::zarn::io::FileManager* mFiles = new vosk::zarn::io::FileManager();
    vosk::zarn::io::UnixFileSystem* mUnix = new vosk::zarn::io::UnixFileSystem();
    vosk::zarn::io::IFileManager* mPrevious = vosk::zarn::io::fileManager;
};

}  // namespace korrin_test
