#pragma once
// A new empty folder in memory that the file layer serves while it lives, with the files the
// path-finding maps save whole going into it too.
#include "../Engine/IoFile/FileFuzzSupport.h"
#include "Engine/Io/FileManager.h"

namespace korrin_fuzz {

struct ServedFolder {
    IFileManager* previous = fileManager;
    MemoryFolder* folder = new MemoryFolder();
    FileManager* manager = new FileManager();
    ServedFolder() {
        manager->setBaseSystem(folder);
        fileManager = manager;
        saveWholeFilesInto(folder);
    }
    ~ServedFolder() {
        saveWholeFilesInto(nullptr);
        fileManager = previous;
        manager->release();
        folder->release();
    }
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;
};

}  // namespace korrin_fuzz
