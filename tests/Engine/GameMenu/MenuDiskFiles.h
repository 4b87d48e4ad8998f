#pragma once
// The engine's menu system over menu files on disk: the classes it makes registered, a file
// manager over a fresh folder while a DiskFiles lives, and standard output kept while a
// CapturedOutput lives.
#include <iostream>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/RendMisc/MiscModule.h"
#include "tests/Engine/IoFile/IoTestSupport.h"

namespace menutest {

// The classes the menu system makes (memory streams, render views), registered once.
inline void registerMenuClasses() {
    static bool done = [] {
        korrin_test::registerFileModule();
        auto* misc = new vosk::zarn::rend::MiscModule();
        vosk::zarn::classManager->registerServer(misc);
        misc->release();
        return true;
    }();
    (void)done;
}

// A file manager over the disk in a fresh folder.
class DiskFiles {
public:
    DiskFiles() : mPrevious(vosk::zarn::io::fileManager) {
        registerMenuClasses();
        auto* files = new vosk::zarn::io::FileManager();
        auto* disk = new vosk::zarn::io::UnixFileSystem();
        files->setBaseSystem(disk);
        disk->release();
        vosk::zarn::io::fileManager = files;
    }
    ~DiskFiles() {
        vosk::zarn::io::fileManager->release();
        vosk::zarn::io::fileManager = mPrevious;
    }
    korrin_test::TempDir dir;

private:
    vosk::zarn::io::IFileManager* mPrevious;
};

// Standard output while it lives.
class CapturedOutput {
public:
    CapturedOutput() : mPrevious(std::cout.rdbuf(mText.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(mPrevious); }
    std::string text() const { return mText.str(); }

private:
    std::ostringstream mText;
    std::streambuf* mPrevious;
};

}  // namespace menutest
