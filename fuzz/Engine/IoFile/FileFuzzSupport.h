#pragma once
// What the file fuzzers share: a file system that has no files and changes nothing, one that holds
// the bytes under test as its only file, a folder held in memory (which can take the files the
// server saves whole, too), and the file module registered with quiet channels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/FileSystem.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FileModule.h"

namespace korrin_fuzz {

using namespace vosk::zarn;
using namespace vosk::zarn::io;

// Finds nothing, opens nothing, changes nothing.
class NullFileSystem : public IFileSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileSystem ? const_cast<NullFileSystem*>(this) : nullptr;
    }
    IStream* open(const std::string&, FileMode, FileAccess, uint32_t) override { return nullptr; }
    bool fileExists(const std::string&) override { return false; }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string&, bool, std::list<FileInfo>&) override { return 0; }
    bool getFileInfo(const std::string&, FileInfo&) override { return false; }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}
};

// Every name is the one file: the bytes under test, opened as a memory stream.
class MemoryFileSystem : public NullFileSystem {
public:
    MemoryFileSystem(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    const uint8_t* data = nullptr;
    size_t size = 0;
    IStream* open(const std::string&, FileMode mode, FileAccess, uint32_t) override {
        if (mode != Open) return nullptr;
        auto* m = new MemStream();
        if (size != 0) m->write(data, static_cast<uint32_t>(size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string&) override { return true; }
};

// A folder of files held in memory: what is written under a name is read back under it, byte for
// byte. Names are taken with either separator, as the game's file layer takes them. A file opened
// for writing is the stored stream itself; one opened for reading is a copy; a move replaces what
// stood under the new name.
class MemoryFolder : public NullFileSystem {
public:
    ~MemoryFolder() override { clear(); }
    void clear() {
        for (auto& [name, stream] : mFiles) stream->release();
        mFiles.clear();
    }
    // The content under `name`, empty when there is none.
    std::string content(const std::string& name) const {
        auto it = mFiles.find(key(name));
        if (it == mFiles.end()) return std::string();
        return std::string(reinterpret_cast<const char*>(it->second->getPtr()), it->second->getSize());
    }
    void put(const std::string& name, const void* bytes, size_t length) {
        IMemStream* stream = create(name);
        if (length != 0) stream->write(bytes, static_cast<uint32_t>(length));
    }

    IStream* open(const std::string& name, FileMode mode, FileAccess, uint32_t) override {
        auto it = mFiles.find(key(name));
        if (mode == Open || (mode == OpenOrCreate && it != mFiles.end())) {
            if (it == mFiles.end()) return nullptr;
            if (mode == OpenOrCreate) {
                it->second->seek(Begin, 0);
                it->second->addRef();
                return it->second;
            }
            auto* copy = new MemStream();
            if (it->second->getSize() != 0) copy->write(it->second->getPtr(), it->second->getSize());
            copy->seek(Begin, 0);
            return static_cast<IMemStream*>(copy);
        }
        if (mode == CreateNew && it != mFiles.end()) return nullptr;
        IMemStream* stream = create(name);
        stream->addRef();
        return stream;
    }
    bool fileExists(const std::string& name) override { return mFiles.count(key(name)) != 0; }
    bool deleteFile(const std::string& name) override {
        auto it = mFiles.find(key(name));
        if (it == mFiles.end()) return false;
        it->second->release();
        mFiles.erase(it);
        return true;
    }
    bool moveFile(const std::string& from, const std::string& to) override {
        auto it = mFiles.find(key(from));
        if (it == mFiles.end()) return false;
        IMemStream* stream = it->second;
        mFiles.erase(it);
        store(to, stream);
        return true;
    }

private:
    static std::string key(std::string name) {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }
    // Puts `stream` under `name`, releasing what was there; the folder holds its reference.
    void store(const std::string& name, IMemStream* stream) {
        auto [it, added] = mFiles.emplace(key(name), stream);
        if (!added) {
            it->second->release();
            it->second = stream;
        }
    }
    // A new empty file under `name`, replacing what was there.
    IMemStream* create(const std::string& name) {
        IMemStream* stream = static_cast<IMemStream*>(new MemStream());
        store(name, stream);
        return stream;
    }

    std::map<std::string, IMemStream*> mFiles;
};

// The folder that takes whole-file replacements (the server's saving, which goes past the file
// layer to the disk) while saveWholeFilesInto has set one, and how many it has taken.
inline MemoryFolder* gWholeFileFolder = nullptr;
inline long gWholeFilesSaved = 0;

// Sends whole-file replacements into `folder`, under the name they were given, instead of to the
// disk; null sends them to the disk again. The folder must outlive its use here.
inline void saveWholeFilesInto(MemoryFolder* folder) {
    gWholeFileFolder = folder;
    setFileReplacer(folder == nullptr ? nullptr : [](const std::string& path, const std::string& text, FileAccessMode) {
        gWholeFileFolder->put(path, text.data(), text.size());
        ++gWholeFilesSaved;
        return true;
    });
}

// Takes values of fixed width from the input in order; past its end every value is 0.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    size_t left() const { return mSize - mPos; }
    template <class T>
    T take() {
        T value{};
        if (left() >= sizeof(T)) {
            std::memcpy(&value, mData + mPos, sizeof(T));
            mPos += sizeof(T);
        } else {
            mPos = mSize;
        }
        return value;
    }
    // The next count bytes (fewer at the end); the reader moves past them.
    const uint8_t* bytes(size_t count) {
        const uint8_t* at = mData + mPos;
        mPos += std::min(count, left());
        return at;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// Registers the file module and sends the channels to a sink, once per process; every call (one
// an input) empties the sink, so that what the inputs print does not pile up over a run (a sink
// of hundreds of megabytes took seconds to grow once more).
inline void setUpFileModule() {
    static std::ostringstream sink;
    static bool once = [] {
        auto* module = new FileModule();
        classManager->registerServer(module);
        module->release();
        setChannelStream(&sink);
        return true;
    }();
    (void)once;
    sink.str(std::string());
}

}  // namespace korrin_fuzz
