#pragma once
// A main console of the test's own that reads its scripts through a file manager on the local
// disk; the console and file manager it replaced come back when it goes.
#include <gtest/gtest.h>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/OldConsole.h"

namespace korrin_test {

class DiskConsole {
public:
    DiskConsole() {
        namespace io = vosk::zarn::io;
        mSavedConsole = io::mainConsole;
        io::mainConsole = &mConsole;
        mBase = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        EXPECT_NE(mBase, nullptr);
        mFiles = new io::FileManager();
        mFiles->setBaseSystem(mBase);
        mSavedFiles = io::fileManager;
        io::fileManager = mFiles;
    }
    ~DiskConsole() {
        namespace io = vosk::zarn::io;
        io::fileManager = mSavedFiles;
        mFiles->release();
        if (mBase != nullptr) mBase->release();
        io::mainConsole = mSavedConsole;
    }
    DiskConsole(const DiskConsole&) = delete;
    DiskConsole& operator=(const DiskConsole&) = delete;

private:
    vosk::zarn::io::OldConsole mConsole;
    vosk::zarn::io::Console* mSavedConsole = nullptr;
    vosk::zarn::io::IFileSystem* mBase = nullptr;
    vosk::zarn::io::FileManager* mFiles = nullptr;
    vosk::zarn::io::IFileManager* mSavedFiles = nullptr;
};

}  // namespace korrin_test
