#pragma once
// A temporary folder for a benchmark's generated scripts, served by the file manager from the
// local disk while it lives: the file module registered with the class manager, the local file
// system as the manager's base. Removed with everything in it at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

class BenchScriptFolder {
public:
    explicit BenchScriptFolder(const std::string& prefix) {
        using namespace vosk::zarn;
        auto* files = static_cast<IModule*>(io::FileModule::create(IID_IModule, nullptr));
        classManager->registerServer(files);
        files->release();
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        mRoot = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
        mBase = static_cast<io::IFileSystem*>(
            classManager->createInstance(io::CID_UnixFileSystem, io::IID_IFileSystem, nullptr));
        mManager = new io::FileManager();
        mManager->setBaseSystem(mBase);
        io::fileManager = mManager;
    }
    ~BenchScriptFolder() {
        vosk::zarn::io::fileManager = nullptr;
        mManager->release();
        mBase->release();
        if (mRoot != "/tmp") std::filesystem::remove_all(mRoot);
    }
    BenchScriptFolder(const BenchScriptFolder&) = delete;
    BenchScriptFolder& operator=(const BenchScriptFolder&) = delete;

    std::string path(const std::string& name) const { return mRoot + "/" + name; }

private:
    std::string mRoot;
    vosk::zarn::io::IFileSystem* mBase = nullptr;
    vosk::zarn::io::FileManager* mManager = nullptr;
};
