#pragma once
// Port numbers for servers under test.
//
// A port that was free a moment ago is not enough when many test programs run at once: the kernel
// hands the same number to the next socket that binds port 0 or sends unbound. The ports given
// here lie below the kernel's ephemeral range, are free for UDP and TCP on every address when
// handed out, and are held by this process (a lock that ends with it) so that no other test
// program is given the same one, whichever user runs it.

namespace korrin_test {

// A port no other test program holds; -1 when none could be found.
int reservedPort();

// A port held as reservedPort holds it whose port + `offset` is held too (a game port and a query
// port the server derives from it); -1 when none could be found.
int reservedPortWithOffset(int offset);

// The same with the `count` ports from port + `offset` on held (a query port that moves up from the
// one derived when that is taken).
int reservedPortWithRange(int offset, int count);

// The folder of the lock files the functions above hold ports by, one for every user's tests.
extern const char* const kPortLockFolder;

// Holds `port` by its lock file in `folder` when no program holds that file and the port is free for
// UDP and TCP; the functions above call it with kPortLockFolder, tests of it with folders of their own.
bool reservePortIn(const char* folder, int port);

}  // namespace korrin_test
