#pragma once
// A small tmpfs mounted on a fresh folder, for tests that need a disk that fills up. It is mounted
// in the process's own mount namespace (OwnMounts.h), so root is not needed, and the programs the
// test starts after it see it. Where the machine allows no such namespace, reason() says why and the
// test skips.
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Io/OwnMounts.h"

namespace korrin_test {

class SmallDisk {
public:
    // On a fresh temporary folder, removed again afterwards.
    explicit SmallDisk(const char* size = "size=64k") {
        char pattern[] = "/tmp/korrin-small-disk-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            mReason = std::string("no folder: ") + std::strerror(errno);
            return;
        }
        mPath = pattern;
        mOwnsFolder = true;
        mount(size);
    }
    // Over an existing folder, whose files are copied onto the small disk.
    SmallDisk(const std::filesystem::path& folder, const char* size) : mPath(folder) {
        char pattern[] = "/tmp/korrin-small-disk-save-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        const std::filesystem::path saved = pattern;
        std::error_code ec;
        std::filesystem::copy(folder, saved, std::filesystem::copy_options::recursive, ec);
        mount(size);
        if (mMounted) std::filesystem::copy(saved, folder, std::filesystem::copy_options::recursive, ec);
        std::filesystem::remove_all(saved, ec);
    }
    ~SmallDisk() {
        if (mMounted) withMountPrivilege([&] { return ::umount2(mPath.c_str(), MNT_DETACH); });
        std::error_code ec;
        if (mOwnsFolder) std::filesystem::remove_all(mPath, ec);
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
    void mount(const char* size) {
        if (const std::string& why = enterOwnMountNamespace(); !why.empty())
            mReason = "cannot mount a small tmpfs: " + why;
        else if (withMountPrivilege([&] { return ::mount("tmpfs", mPath.c_str(), "tmpfs", 0, size); }) != 0)
            mReason = std::string("cannot mount a small tmpfs (") + std::strerror(errno) + ")";
        else
            mMounted = true;
    }

    std::filesystem::path mPath;
    bool mOwnsFolder = false;
    std::string mReason;
    bool mMounted = false;
};

}  // namespace korrin_test
