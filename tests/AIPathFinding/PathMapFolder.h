#pragma once
// A temporary game folder served by the file layer while a test runs, with its "Pathfinding/"
// folder, where the path-finding maps keep their files.
#include <filesystem>
#include <string>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace korrin_test {

class PathMapFolder {
public:
    PathMapFolder() {
        registerFileModule();
        mFiles->setBaseSystem(mUnix);
        vosk::zarn::io::fileManager = mFiles;
        std::filesystem::create_directories(kFolder);
    }
    ~PathMapFolder() {
        vosk::zarn::io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }
    PathMapFolder(const PathMapFolder&) = delete;
    PathMapFolder& operator=(const PathMapFolder&) = delete;

    const std::string kFolder = "Pathfinding/";

private:
    TempDir mDir;
    vosk::zarn::io::IFileManager* mPrevious = vosk::zarn::io::fileManager;
    vosk::zarn::io::FileManager* mFiles = new vosk::zarn::io::FileManager();
    vosk::zarn::io::UnixFileSystem* mUnix = new vosk::zarn::io::UnixFileSystem();
};

}  // namespace korrin_test
