#pragma once
// Temporary folders, file helpers and the class registrations the file tests need.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../Io/AssertCapture.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/IoFile/FileModule.h"

namespace korrin_test {

// A fresh folder under the system's temporary folder, removed afterwards. The process's
// working folder is moved into it while it lives, so relative names resolve there.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/korrin-io-XXXXXX";
        mPath = mkdtemp(tmpl);
        mOld = std::filesystem::current_path();
        std::filesystem::current_path(mPath);
    }
    ~TempDir() {
        std::filesystem::current_path(mOld);
        std::filesystem::remove_all(mPath);
    }
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& rel) const { return mPath + "/" + rel; }

private:
    std::string mPath;
    std::filesystem::path mOld;
};

// n bytes of the seed's sequence, in which runs of repeated bytes make the data compressible and
// the rest keeps it varied.
inline std::string compressibleBytes(size_t n, int seed) {
    std::string s(n, '\0');
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>((i / 7) % 3 == 0 ? 'a' : (x >> 16));
    }
    return s;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline unsigned modeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Registers the file module with the class manager once per process.
inline void registerFileModule() {
    static bool done = [] {
        auto* module = new vosk::zarn::io::FileModule();
        vosk::zarn::classManager->registerServer(module);
        module->release();
        return true;
    }();
    (void)done;
}

}  // namespace korrin_test
