/*
 * Tests the remote file system client against a real server process, and the socket class on its
 * own. Server starts the tool and learns its port, a client connects to it, and the first test
 * compares the client's results with the served folder and, once the server has ended, with the
 * server's log. The second test starts servers that report other versions or send bad replies and
 * checks that the client drops the connection. A client is released before its Server goes out of
 * scope, because closing the pipe waits for the process to end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "Engine/IoFile/RemoteFileSystem.h"
#include "IoTestSupport.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

// The test file server (a Python tool written from the protocol) on 127.0.0.1.
class Server {
public:
    // fgets blocks until the tool prints its first line, the port number, so the port is known
    // when the constructor returns. If the tool cannot start or prints no number, port stays 0.
    Server(const std::string& root, const std::string& options) {
        mPipe = popen(("/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/remote_fs_server.py " + root +
                       " " + options)
                          .c_str(),
                      "r");
        char line[64] = {};
        if (mPipe && fgets(line, sizeof line, mPipe)) port = std::atoi(line);
    }
    ~Server() {
        if (mPipe) pclose(mPipe);
    }
    int port = 0;

private:
    FILE* mPipe = nullptr;
};

// Records each notification as folder/recursive/flags, so a call for Data, not recursive, with
// flags 16 becomes "Data/0/16". The reference count lets the test see whether the file system
// still holds the listener.
class DirListener : public IDirectoryChangeListener, public RefCounted {
public:
    std::vector<std::string> calls;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IDirectoryChangeListener) return const_cast<DirListener*>(this);
        return nullptr;
    }
    void onDirectoryChange(const std::string& folder, bool recursive, uint32_t flags) override {
        calls.push_back(folder + "/" + std::to_string(recursive) + "/" + std::to_string(flags));
    }
};

// Returns the lines that begin with the prefix, in file order. A last line without a newline is
// kept too: substr stops at the end of the text and pos is then set there to end the loop.
std::vector<std::string> logLines(const std::string& path, const std::string& prefix) {
    std::vector<std::string> out;
    std::string text = readText(path);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl - pos);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

TEST(RemoteFileSystem, ServesFilesListsAndWatchesFolders) {
    TempDir dir;
    registerFileModule();
    writeText(dir / "served/Data/a.txt", std::string(100000, 'a'));
    writeText(dir / "served/Data/b.txt", "bee");
    writeText(dir / "served/Data/Sub/c.txt", "sea");
    std::string log = dir / "server.log";
    {
        Server server(dir / "served", "--log " + log);
        ASSERT_GT(server.port, 0);
        auto* fs = new RemoteFileSystem();
        EXPECT_FALSE(fs->fileExists("Data/a.txt"));  // not connected: fails at once
        ASSERT_TRUE(fs->connect("127.0.0.1", server.port));
        EXPECT_TRUE(fs->isConnected());

        EXPECT_TRUE(fs->fileExists("Data/b.txt"));
        EXPECT_FALSE(fs->fileExists("Data/none.txt"));
        FileInfo info;
        EXPECT_TRUE(fs->getFileInfo("Data/a.txt", info));
        EXPECT_EQ(info.size, 100000u);
        // A failed lookup must leave the caller's structure as it was, which the preset name
        // shows.
        FileInfo untouched{"keep"};
        EXPECT_FALSE(fs->getFileInfo("Data/none.txt", untouched));
        EXPECT_EQ(untouched.name, "keep");

        // findFiles adds to the list and returns its whole length: 2 entries already there plus
        // a.txt, b.txt and Sub make 5. The new ones start at index 2, with the folder after the
        // files.
        std::list<FileInfo> list = {FileInfo{"x"}, FileInfo{"y"}};
        EXPECT_EQ(fs->findFiles("Data", false, list), 5);
        EXPECT_EQ(std::next(list.begin(), 2)->name, "a.txt");
        EXPECT_EQ(std::next(list.begin(), 4)->name, "Sub");
        EXPECT_TRUE(std::next(list.begin(), 4)->isDirectory);

        char buf[16] = {};
        uint32_t got = 77;
        EXPECT_TRUE(fs->readFile("Data/b.txt", buf, sizeof buf, got));
        EXPECT_EQ(std::string(buf, got), "bee");
        EXPECT_TRUE(fs->writeFile("Out/w.txt", "written", 7, true));
        EXPECT_EQ(readText(dir / "served/Out/w.txt"), "written");
        EXPECT_TRUE(fs->copyFile("Out/w.txt", "Out/copy.txt", true));
        // With the last argument true an existing target is not replaced, so the same copy fails
        // the second time.
        EXPECT_FALSE(fs->copyFile("Out/w.txt", "Out/copy.txt", true));
        EXPECT_TRUE(fs->moveFile("Out/copy.txt", "Out/moved.txt"));
        EXPECT_TRUE(fs->deleteFile("Out/moved.txt"));
        std::string full = "Data/b.txt";
        EXPECT_TRUE(fs->getFullFileName(full));
        EXPECT_NE(full.find("served/Data/b.txt"), std::string::npos);

        // A read-only stream is buffered: a 10-byte read asks the server for a whole block.
        IStream* s = fs->open("Data/a.txt", Open, Read, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->queryInterface(IID_IBufferedStream), nullptr);
        EXPECT_EQ(s->read(buf, 10), 10u);
        s->release();
        auto* rw = static_cast<INonlinearStream*>(fs->open("Data/a.txt", Open, ReadWrite, 0));
        ASSERT_NE(rw, nullptr);
        EXPECT_EQ(rw->queryInterface(IID_IBufferedStream), nullptr);
        EXPECT_EQ(rw->read(buf, 10), 10u);
        // Three bytes before the end of 100000 is position 99997, which leaves 3 bytes available.
        // The end itself is the limit for a seek, so 100001 is refused.
        EXPECT_TRUE(rw->seek(End, -3));
        EXPECT_EQ(rw->getPosition(), 99997u);
        EXPECT_EQ(rw->getSize(), 100000u);
        EXPECT_EQ(rw->getAvailableBytes(), 3u);
        EXPECT_FALSE(rw->seek(Begin, 100001));
        EXPECT_TRUE(rw->canRead() && rw->canWrite());
        EXPECT_EQ(rw->clone(), nullptr);
        rw->release();
        EXPECT_EQ(fs->open("Data/none.txt", Open, Read, 0), nullptr);

        auto* listener = new DirListener();
        EXPECT_TRUE(fs->addListener(listener, "Data", false, 16));
        // Notifications arrive only inside update, so a call made before anything changed must
        // report nothing.
        fs->update();
        EXPECT_TRUE(listener->calls.empty());
        writeText(dir / "served/Data/new.txt", "n");
        fs->update();  // the server also reports an id nobody registered
        EXPECT_EQ(listener->calls, std::vector<std::string>{"Data/0/16"});
        fs->removeListener(listener);
        // Only the test's own reference is left, which shows that removeListener gave up the one
        // the file system held.
        EXPECT_EQ(listener->refCount(), 1);
        listener->release();
        fs->release();
    }
    // The log is read after the block above has ended the server, so it is complete. The buffered
    // stream turned its 10-byte read into one of 65536, while the read-write stream asked for
    // exactly 10. Two close lines match the two streams that were opened.
    EXPECT_EQ(logLines(log, "read "), (std::vector<std::string>{"read 65536", "read 10"}));
    EXPECT_EQ(logLines(log, "close ").size(), 2u);
    EXPECT_EQ(logLines(log, "unlisten ").size(), 1u);
    EXPECT_EQ(logLines(log, "connect "), std::vector<std::string>{"connect 4.0"});
}

TEST(RemoteFileSystem, VersionAndMisbehavingServersAreRefused) {
    TempDir dir;
    registerFileModule();
    writeText(dir / "served/a.txt", "hello");
    struct Case {
        const char* options;
        bool connects;
        std::string message;
    };
    // Only the major number has to match the client's 4.0: a 4.7 server is accepted, 3.0 and 5.0
    // are refused.
    const Case versions[] = {
        {"--version 4.7", true, ""},
        {"--version 3.0", false, "Invalid FileServer version detected! Client version is 4.0, server version is 3.0"},
        {"--version 5.0", false, "server version is 5.0"},
    };
    for (const Case& c : versions) {
        Server server(dir / "served", c.options);
        AssertCapture capture;
        auto* fs = new RemoteFileSystem();
        EXPECT_EQ(fs->connect("127.0.0.1", server.port), c.connects) << c.options;
        EXPECT_EQ(fs->isConnected(), c.connects) << c.options;
        EXPECT_NE(capture.output().find(c.message), std::string::npos) << capture.output();
        fs->release();
    }

    // Each bad reply drops the connection with an error; the client goes on, refusing at once.
    const char* misbehaving[] = {"garbage", "oversize", "hangup", "bigcount"};
    for (const char* mode : misbehaving) {
        Server server(dir / "served", std::string("--misbehave ") + mode);
        AssertCapture capture;
        auto* fs = new RemoteFileSystem();
        ASSERT_TRUE(fs->connect("127.0.0.1", server.port)) << mode;
        char buf[8];
        uint32_t got = 0;
        std::list<FileInfo> list;
        // The oversized count belongs to a folder listing, so this mode is reached through
        // findFiles; the other modes show on a plain file read.
        if (std::string(mode) == "bigcount") {
            EXPECT_EQ(fs->findFiles("", true, list), 0);
        } else {
            EXPECT_FALSE(fs->readFile("a.txt", buf, 5, got)) << mode;
        }
        EXPECT_FALSE(fs->isConnected()) << mode;
        EXPECT_NE(capture.output().find("Remote file server dropped after request"), std::string::npos)
            << mode << ": " << capture.output();
        // After the drop the client object stays usable: calls fail without a connection and do
        // not crash or hang.
        EXPECT_FALSE(fs->fileExists("a.txt"));
        EXPECT_EQ(fs->open("a.txt", Open, Read, 0), nullptr);
        fs->release();
    }
}

TEST(RemoteFileSystem, WaitingSocketAcceptsOneConnection) {
    NewSocket waiting;
    ASSERT_TRUE(waiting.connect("", 0));  // returns before anyone connects
    // The socket was opened with port 0, so the system picks a free one and the peer has to be
    // told which. It is checked before the thread starts, because leaving the test with an
    // unjoined thread would end the process.
    int port = waiting.getLocalPort();
    ASSERT_GT(port, 0);
    std::thread peer([port] {
        NewSocket out;
        if (out.connect("127.0.0.1", port)) out.write("hi!", 3);
    });
    // The fourth byte stays zero and ends the string after the 3 bytes that are read.
    char buf[4] = {};
    EXPECT_EQ(waiting.read(buf, 3, false), 3u);
    EXPECT_STREQ(buf, "hi!");
    peer.join();
}

}  // namespace
