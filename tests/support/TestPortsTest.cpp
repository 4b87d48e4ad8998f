// The port locks of TestPorts.h between two users on one machine: a lock file the first user's tests
// left behind, also one made under a umask that lets no one else read it, is readable by every user
// and holds the port for the second user's reservation; while the first user's program holds the
// lock, the second user's reservation is refused. Run as root, the first user is root and the second
// nobody (65534), each a process of its own. An ordinary user cannot become another, nor can root of
// a user namespace that maps no other user (unshare -r): there the first user's file is made
// unwritable to its owner, which stands for another user's file (a reservation that opened the file
// for writing failed on it), and the namespace's root reserves without the capabilities that would
// let it write the file all the same.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestPorts.h"

namespace {

const uid_t kNobody = 65534;

// A lock folder of the test's own, writable by every user as the real one is.
class LockFolder {
public:
    LockFolder() {
        char name[] = "/tmp/korrin-port-locks-XXXXXX";
        if (mkdtemp(name) != nullptr) {
            mPath = name;
            chmod(name, 01777);
        }
    }
    ~LockFolder() {
        std::error_code ignored;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// The exit status of a child process that runs `body`: its result, 0 for a reservation held.
template <typename Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Makes this process nobody; false where it cannot (an ordinary user, a user namespace's root).
bool becomeNobody() {
    return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

// Whether this process can start processes of another user: root that can become nobody.
bool switchesUsers() {
    return geteuid() == 0 && inChild([] { return becomeNobody() ? 0 : 1; }) == 0;
}

// Leaves this process no effective capability, so that its files' modes hold for it too.
bool dropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective = data[1].effective = 0;
    return syscall(SYS_capset, &header, data) == 0;
}

// Run as the second user: 0 when it holds `port`, 1 when refused, 2 when it could not become nobody
// (or, not switching users, could not drop its capabilities).
int reserveAsSecondUser(const std::string& folder, int port, bool switching) {
    return inChild([&] {
        if (switching ? !becomeNobody() : !dropCapabilities()) return 2;
        return korrin_test::reservePortIn(folder.c_str(), port) ? 0 : 1;
    });
}

struct LockCase {
    const char* what;
    mode_t firstUsersUmask;
    bool firstStillHolds;
    int secondUsersStatus;
};

TEST(TestPorts, LockFilesHoldPortsForEveryUser) {
    const LockCase cases[] = {
        {"a lock file the first user's tests left behind", 022, false, 0},
        {"one made under a umask that lets no other user read", 077, false, 0},
        {"a lock the first user's program still holds", 022, true, 1},
    };
    const bool switching = switchesUsers();
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        LockFolder folder;
        ASSERT_FALSE(folder.path().empty());
        // A port no other test program holds, so that it is free for both users here.
        const int port = korrin_test::reservedPort();
        ASSERT_GT(port, 0);
        const std::string file = folder.path() + "/" + std::to_string(port);
        int release[2];
        int held[2];
        ASSERT_EQ(pipe(release), 0);
        ASSERT_EQ(pipe(held), 0);
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            close(release[1]);
            umask(c.firstUsersUmask);
            const char answer = korrin_test::reservePortIn(folder.path().c_str(), port) ? 'y' : 'n';
            if (write(held[1], &answer, 1) != 1) _exit(1);
            // A held lock lasts until the test closes the pipe.
            char ignored;
            if (c.firstStillHolds) (void)!read(release[0], &ignored, 1);
            _exit(0);
        }
        close(held[1]);
        close(release[0]);
        char answer = 0;
        EXPECT_EQ(read(held[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y');
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0444, 0444u)
            << "every user can read the lock file, mode " << std::oct << status.st_mode;
        if (!switching) chmod(file.c_str(), status.st_mode & 0444);
        if (!c.firstStillHolds) waitpid(first, nullptr, 0);
        EXPECT_EQ(reserveAsSecondUser(folder.path(), port, switching), c.secondUsersStatus);
        close(release[1]);
        close(held[0]);
        if (c.firstStillHolds) waitpid(first, nullptr, 0);
    }
}

}  // namespace
