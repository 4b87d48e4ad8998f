#pragma once
// A small tmpfs mounted on a fresh folder, for tests that need a disk that fills up. Mounting
// needs privileges: when it is refused, reason() says why and the test skips.
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace korrin_test {

class SmallDisk {
public:
    explicit SmallDisk(const char* size = "size=64k") {
        char pattern[] = "/tmp/korrin-small-disk-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            mReason = std::string("no folder: ") + std::strerror(errno);
            return;
        }
        mPath = pattern;
        if (::mount("tmpfs", pattern, "tmpfs", 0, size) != 0)
            mReason = std::string("cannot mount a small tmpfs (") + std::strerror(errno) +
                      "): the full-disk case needs mount privileges";
        else
            mMounted = true;
    }
    ~SmallDisk() {
        if (mMounted) ::umount2(mPath.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mMounted; }
    const std::string& reason() const { return mReason; }
    const std::filesystem::path& path() const { return mPath; }

    // Writes a filler file until the disk takes no more.
    void fill() const {
        std::ofstream out(mPath / ".filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
        }
    }

private:
    std::filesystem::path mPath;
    std::string mReason;
    bool mMounted = false;
};

}  // namespace korrin_test
