#include "TestPorts.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

namespace korrin_test {

namespace {

// The lowest port the kernel picks by itself; the test ports lie below it.
int ephemeralLow() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    if (!(range >> low) || low <= 12000) return 32768;
    return low;
}

bool freeOnAnyAddress(int type, int port) {
    int fd = socket(AF_INET, type, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

const int kLowestPort = 10000;

std::mutex& reservationLock() {
    static std::mutex lock;
    return lock;
}

// Opens the lock file of a port for reading: a lock needs no more, and every user may read the file
// whoever made it. An existing file is opened without O_CREAT, which the kernel may refuse on
// another user's file in a sticky folder (fs.protected_regular); a new one is made readable by all
// whatever the umask of the program that makes it.
int openLockFile(const std::string& file) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
    int fd = open(file.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = open(file.c_str(), flags | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        fchmod(fd, 0644);
        return fd;
    }
    // Another program made it in the meantime.
    return errno == EEXIST ? open(file.c_str(), flags) : -1;
}

}  // namespace

const char* const kPortLockFolder = "/tmp/korrin-test-ports";

// One folder for every user's test programs, writable by all and sticky as /tmp is: a port is
// the machine's, not a user's, so a folder per user would let two users' tests hold the same port
// at once. A file that cannot be opened (another user's, made unreadable by an older program)
// leaves its port held.
bool reservePortIn(const char* folder, int port) {
    mkdir(folder, 01777);
    chmod(folder, 01777);
    const std::string file = std::string(folder) + "/" + std::to_string(port);
    int fd = openLockFile(file);
    if (fd < 0) return false;
    // The lock belongs to this open file, so a second reservation in this process fails too;
    // it is never released before the process ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    if (freeOnAnyAddress(SOCK_DGRAM, port) && freeOnAnyAddress(SOCK_STREAM, port)) return true;
    close(fd);
    return false;
}

namespace {

// A held port below `high`, with the `count` further ports from `offset` on held too when
// `offset` is not 0.
int reserveRandom(int high, int offset, int count = 1) {
    std::lock_guard<std::mutex> hold(reservationLock());
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 4000; ++attempt) {
        const int port = kLowestPort + static_cast<int>(random() % static_cast<unsigned>(high - kLowestPort));
        // A port held without its partners stays held: no other program is given it either.
        if (!reservePortIn(kPortLockFolder, port)) continue;
        bool all = true;
        for (int i = 0; offset != 0 && all && i < count; ++i) all = reservePortIn(kPortLockFolder, port + offset + i);
        if (all) return port;
    }
    return -1;
}

}  // namespace

int reservedPort() { return reserveRandom(ephemeralLow(), 0); }

int reservedPortWithOffset(int offset) { return reserveRandom(ephemeralLow() - offset, offset); }

int reservedPortWithRange(int offset, int count) {
    return reserveRandom(ephemeralLow() - offset - count, offset, count);
}

}  // namespace korrin_test
