#pragma once
// Skeleton files for tests, made by the skeleton file tool, and skeletons loaded from their bytes
// with the skeleton pools in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "support/CommandOutput.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "support/TestPaths.h"

namespace korrin_test {

// The command that runs the skeleton file tool.
inline std::string skeletonToolCommand() {
    return "/usr/bin/python3 " + sourceDir() + "/tools/testtools/skeleton_files.py";
}

// The bytes the tool writes for `before` PATH `after` (for example "bad version2" and "", or
// "bones" and a quoted bone table).
inline std::string skeletonBytes(const std::string& before, const std::string& after = "") {
    char path[] = "/tmp/korrin-ske-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file";
        return std::string();
    }
    close(fd);
    int status = 0;
    commandOutput(skeletonToolCommand() + " " + before + " " + path + " " + after, &status);
    EXPECT_EQ(status, 0) << before << " " << after;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return bytes;
}

// The bytes of the files the tool's `command` FOLDER KIND... writes as FOLDER/KIND`extension`, in
// the order of the kinds given, made by one run of the tool.
inline std::vector<std::string> toolFileSet(const std::string& command, const std::string& extension,
                                            const std::vector<std::string>& kinds) {
    char folder[] = "/tmp/korrin-ske-XXXXXX";
    std::vector<std::string> files;
    if (mkdtemp(folder) == nullptr) {
        ADD_FAILURE() << "no temporary folder";
        return files;
    }
    std::string line = skeletonToolCommand() + " " + command + " " + folder;
    for (const std::string& kind : kinds) line += " " + kind;
    int status = 0;
    commandOutput(line, &status);
    EXPECT_EQ(status, 0) << line;
    for (const std::string& kind : kinds) {
        const std::string path = std::string(folder) + "/" + kind + extension;
        std::ifstream in(path, std::ios::binary);
        files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
    }
    rmdir(folder);
    return files;
}

// The bytes of the tool's damaged files of these kinds ("bad" KIND, or with `animations` "anim-bad"
// KIND), in the order given, made by one run of the tool.
inline std::vector<std::string> damagedSkeletonBytes(const std::vector<std::string>& kinds, bool animations = false) {
    return animations ? toolFileSet("anim-badset", ".anim", kinds) : toolFileSet("badset", ".ske", kinds);
}

// A memory stream over bytes, positioned at the start; the caller releases it.
inline vosk::zarn::io::IMemStream* skeletonStream(const std::string& bytes) {
    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (!bytes.empty()) stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(vosk::zarn::io::Begin, 0);
    return stream;
}

// Loads the skeleton of these bytes under `name`; *ok receives the success flag.
inline void loadSkeleton(std::optional<vosk::anim::Skeleton>& into, const std::string& bytes, bool* ok,
                         const std::string& name = "test.ske") {
    vosk::zarn::io::IMemStream* stream = skeletonStream(bytes);
    into.emplace(name, ok, stream);
    stream->release();
}

// The engine's file layer over the local disk (relative names from the working folder) while it
// lives; the file module must be registered.
struct DiskFiles {
    DiskFiles() : previous(vosk::zarn::io::fileManager) {
        files->setBaseSystem(disk);
        vosk::zarn::io::fileManager = files;
    }
    ~DiskFiles() {
        vosk::zarn::io::fileManager = previous;
        files->release();
        disk->release();
    }
    DiskFiles(const DiskFiles&) = delete;
    DiskFiles& operator=(const DiskFiles&) = delete;

    vosk::zarn::io::IFileManager* previous;
    vosk::zarn::io::FileManager* files = new vosk::zarn::io::FileManager();
    vosk::zarn::io::UnixFileSystem* disk = new vosk::zarn::io::UnixFileSystem();
};

// Channel output collected while it lives.
class ChannelLog {
public:
    ChannelLog() { vosk::zarn::setChannelStream(&mText); }
    ~ChannelLog() {
        vosk::zarn::Debug::flushPending();
        vosk::zarn::setChannelStream(nullptr);
    }
    ChannelLog(const ChannelLog&) = delete;
    ChannelLog& operator=(const ChannelLog&) = delete;
    // What was written since the last call.
    std::string take() {
        vosk::zarn::Debug::flushPending();
        std::string text = mText.str();
        mText.str("");
        return text;
    }

private:
    std::ostringstream mText;
};

// The skeleton pools for a test's lifetime.
struct SkeletonPools {
    SkeletonPools() { vosk::anim::Skeleton::initMemory(); }
    ~SkeletonPools() { vosk::anim::Skeleton::closeMemory(); }
};

}  // namespace korrin_test
