#pragma once
// Mounts a test makes without root: the process moves into a mount namespace of its own, where what
// it mounts is seen by itself and by the programs it starts afterwards, and by nothing else on the
// machine (the namespace and its mounts end with the last of them). A process that may not mount
// (an ordinary user) first makes a user namespace of its own, where its user and group stay what
// they are; it keeps the mount privilege that namespace gives only for the mount calls themselves,
// so that permissions still stop it everywhere else. A user namespace takes a process of one thread.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace korrin_test {

namespace own_mounts {

inline bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && written;
}

struct State {
    bool tried = false;
    bool ownUsers = false;  // in a user namespace made here, the mount privilege off between calls
    std::string reason;     // why the process may not mount; empty: it may
};

inline State& state() {
    static State s;
    return s;
}

// Turns the effective mount privilege (CAP_SYS_ADMIN in the process's user namespace) on or off.
inline bool setMountPrivilege(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    if (on) {
        data[0].effective |= 1u << CAP_SYS_ADMIN;
    } else {
        data[0].effective = 0;
        data[1].effective = 0;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

inline std::string failure(const char* what, const char* hint = "") {
    return std::string(what) + ": " + std::strerror(errno) + hint;
}

inline std::string enter() {
    if (::unshare(CLONE_NEWNS) != 0) {
        if (errno != EPERM) return failure("cannot make a mount namespace");
        // No mount privilege here: a user namespace of the process's own gives it one.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failure("cannot make a user namespace",
                           " (the machine allows ordinary users none, or the process runs threads)");
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return failure("cannot map the user into its namespace");
        state().ownUsers = true;
        if (!setMountPrivilege(false)) return failure("cannot set the namespace's privileges");
    }
    // Nothing mounted here reaches the namespace it came from.
    if (state().ownUsers && !setMountPrivilege(true)) return failure("cannot take the mount privilege");
    const int privateMounts = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    std::string reason = privateMounts == 0 ? "" : failure("cannot make the mounts private");
    if (state().ownUsers) setMountPrivilege(false);
    return reason;
}

}  // namespace own_mounts

// Puts the process into a mount namespace of its own once; empty when it may mount there, else why
// it may not. Programs started afterwards share the namespace, and see what is mounted later.
inline const std::string& enterOwnMountNamespace() {
    own_mounts::State& s = own_mounts::state();
    if (!s.tried) {
        s.tried = true;
        s.reason = own_mounts::enter();
    }
    return s.reason;
}

// A call of the mount table (mount, umount2) made with the privilege it needs, once the process is in
// its own namespace: the call's result, with its errno.
template <class Call>
int withMountPrivilege(Call call) {
    const bool raise = own_mounts::state().ownUsers;
    if (raise && !own_mounts::setMountPrivilege(true)) return -1;
    const int result = call();
    const int error = errno;
    if (raise) own_mounts::setMountPrivilege(false);
    errno = error;
    return result;
}

}  // namespace korrin_test
