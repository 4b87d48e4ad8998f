// The patch check and the server's own HTTP layer under it against a small HTTP server on loopback
// (and the program's patch options against the test tools' stand-in HTTP server):
// a patch, no patch, malformed and missing answers, a server that never answers; requests that
// advance only when thought, posts, saves, streams and heads; reply and URL parsing; the program's
// patch options and the menu's version update.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ControlledStandIn.h"
#include "Engine/Core/Debug.h"
#include "Matchmaking/HttpClient.h"
#include "Matchmaking/HttpPatchWrappers.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/PatchCheck.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"

namespace {

// Answers every connection on 127.0.0.1 with one fixed reply, or holds it without a word.
class LocalHttpServer {
public:
    // The socket is bound and listening before the thread starts, so url() is valid once the
    // constructor returns. A client may connect before serve() first polls, because the kernel
    // queues it in the backlog of 8. The thread starts last, with each member it reads already
    // set.
    explicit LocalHttpServer(std::string reply, bool silent = false, bool announce = false)
        : mReply(std::move(reply)), mSilent(silent), mAnnounce(announce) {
        mListen = korrin::test::bindLoopback(SOCK_STREAM, mPort);
        listen(mListen, 8);
        mThread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // The flag is set before the join, since serve() returns only once it sees it. The
        // listening socket is closed only after the join, so the thread never polls a closed
        // descriptor.
        mStop = true;
        mThread.join();
        close(mListen);
    }
    std::string url(const std::string& path = "/patch") const {
        // An empty path gives just scheme, host and port, the form the patch service settings take
        // here: the check adds its own "/motd/vercheck.asp?..." to it.
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    std::string request() {
        // Returns a copy made under the lock, because the server's thread overwrites mRequest with
        // each connection. Only the latest request is kept.
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequest;
    }
    int requests() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    // Connections are served one after another: read one request, record it, answer, close. A
    // client that connects meanwhile waits in the backlog.
    void serve() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            // The wait is cut into 50 ms pieces so that mStop is looked at regularly. A poll
            // without a limit would leave the destructor stuck in its join.
            if (poll(&p, 1, 50) != 1) continue;
            int c = accept(mListen, nullptr, nullptr);
            if (c < 0) continue;
            // The head, then as many bytes as its Content-Length names.
            std::string got;
            char buffer[2048];
            // The size of the whole request, unknown (npos) until the blank line after the head
            // has arrived. Until then the loop reads on, whatever the size of got.
            size_t whole = std::string::npos;
            while ((whole == std::string::npos || got.size() < whole) && !mStop) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 50) != 1) continue;
                ssize_t n = recv(c, buffer, sizeof buffer, 0);
                // The client closed or the read failed. What came so far, perhaps nothing, is
                // still recorded and counted below, so a connection dropped halfway also adds to
                // requests().
                if (n <= 0) break;
                got.append(buffer, static_cast<size_t>(n));
                const size_t end = got.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                const size_t length = got.find("\r\nContent-Length: ");
                // With the blank line at 100 and "Content-Length: 9", whole is 100 + 4 + 9 = 113.
                // The 18 skips "\r\nContent-Length: ", and stoul stops at the line's end. A
                // request without the header gives npos, which is not below end, so the body
                // counts as 0 bytes; the same test ignores such text inside a body.
                whole = end + 4 + (length < end ? std::stoul(got.substr(length + 18)) : 0);
            }
            {
                // Recorded before the reply is sent, so a test that already has its answer is sure
                // to find the request and the raised count.
                std::lock_guard<std::mutex> lock(mMutex);
                mRequest = got;
                ++mRequests;
            }
            // For a process that ends before it can be asked: the request line goes to standard error.
            if (mAnnounce) std::fprintf(stderr, "served %s\n", got.substr(0, got.find("\r\n")).c_str());
            // The connection stays open without a byte until the destructor sets mStop. The client
            // sees neither data nor a close, so only its own time-out can end the request.
            if (mSilent) {
                while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else {
                // MSG_NOSIGNAL matters because a client may be gone by now, for example after a
                // cancelled request. A plain send could then raise SIGPIPE and end the whole test
                // program.
                send(c, mReply.data(), mReply.size(), MSG_NOSIGNAL);
            }
            // The close is part of the answer: a reply with neither a length nor chunks has its
            // body ended by it, and one cut short is recognised by it.
            close(c);
        }
    }

    std::string mReply;
    bool mSilent;
    bool mAnnounce;
    int mListen = -1;
    int mPort = 0;
    // Written by the destructor and read by the server's thread without the mutex, hence atomic.
    std::atomic<bool> mStop{false};
    // Guards mRequest and mRequests, which the server's thread writes and the test reads.
    std::mutex mMutex;
    std::string mRequest;
    int mRequests = 0;
    std::thread mThread;
};

// The length is taken from the body itself, so the reply is complete without waiting for the
// close.
std::string okReply(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// What the patch callback reported. The numbers start at -1, so a reported 0 can be told from a
// callback that never ran.
struct Answer {
    int calls = 0;
    int available = -1, mandatory = -1, fileId = -1;
    std::string version, url;
};

// Matches the patch callback's signature; context must point to an Answer that outlives the check.
// The texts are copied into strings, so nothing depends on how long the caller's pointers live.
// Counting the calls shows a callback that ran twice as well as one that never ran.
void record(int available, int mandatory, const char* version, int fileId, const char* url, void* context) {
    auto* a = static_cast<Answer*>(context);
    ++a->calls;
    a->available = available;
    a->mandatory = mandatory;
    a->version = version;
    a->fileId = fileId;
    a->url = url;
}

// The service address and time-out are shared by the whole process. Declared first in a test, this
// puts them back on every way out, including an early return from an ASSERT, so the next test
// starts without a service.
struct PatchServiceSettings {
    ~PatchServiceSettings() {
        vosk::gamespy::setPatchServiceUrl("");
        vosk::gamespy::setPatchServiceTimeout(10);
    }
};

vosk::gamespy::PTBool checkForPatch(const char* version, vosk::gamespy::PatchCallback callback, int blocking,
                                    void* context) {
    // The product and distribution are fixed here; they appear in the request line as
    // productid=10075 and distid=690. Only the version, callback, mode and context vary between
    // tests.
    return vosk::gamespy::GPatch().checkForPatch(vosk::qv::QVGameProductID, version, vosk::qv::QVGameDistributionID,
                                                 callback, blocking, context);
}

}  // namespace

TEST(PatchCheck, ReportsTheServiceAnswer) {
    PatchServiceSettings restore;
    // The address is 17 characters plus 133, so 150. Both texts are longer than what the check
    // passes on: the version is cut to 255 characters and the address to 100.
    const std::string name300(300, 'n'), address150 = "http://127.0.0.1/" + std::string(133, 'a');
    struct Case {
        const char* name;
        std::string reply;
        int available, mandatory, fileId;
        std::string version, url;
    };
    // An answer without a newer version reports zeros and empty texts even when it names a file
    // and a version. A newver of 7 is reported as 1. The chunks of 5, 7 and 0xb = 11 bytes join to
    // "\newver\1\fpfileid\9\ab", with keys split across their borders. The 404 and the cut replies
    // do carry "\newver\1", yet count as nothing newer, because the reply as a whole failed.
    const Case cases[] = {
        {"a newer version",
         okReply("\\newver\\1\\lockout\\1\\fpfileid\\42\\newvername\\2.0\\dlurl\\http://127.0.0.1/p"), 1, 1, 42, "2.0",
         "http://127.0.0.1/p"},
        {"nothing newer", okReply("\\newver\\0\\lockout\\1\\fpfileid\\42\\newvername\\2.0\\dlurl\\x"), 0, 0, 0, "", ""},
        {"only the newer flag", okReply("\\newver\\1"), 1, 0, 0, "", ""},
        {"long texts are cut", okReply("\\newver\\1\\newvername\\" + name300 + "\\dlurl\\" + address150), 1, 0, 0,
         name300.substr(0, 255), address150.substr(0, 100)},
        {"each key at its first place", okReply("\\lockout\\0\\newver\\7\\lockout\\1"), 1, 0, 0, "", ""},
        {"in chunks",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n\\newv\r\n7;x=1\r\ner\\1\\fp\r\n"
         "b\r\nfileid\\9\\ab\r\n0\r\n\r\n",
         1, 0, 9, "", ""},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\n\\newver\\1", 1, 0, 0, "", ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n\\newver\\1\\", 0, 0, 0, "", ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n\\newver\\1", 0, 0, 0, "", ""},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n\\newver\\1\r\n", 0, 0, 0, "",
         ""},
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, since a server knows one reply only. Its count therefore
        // starts at 0 and must be exactly 1 at the end of the case.
        LocalHttpServer server(c.reply);
        vosk::gamespy::setPatchServiceUrl(server.url(""));
        Answer answer;
        // Blocking, so the callback has run by the time this returns. The return value is PTTrue
        // for the failed replies too: it does not tell whether the service answered properly.
        EXPECT_EQ(checkForPatch("KORRIN v1.0", &record, 1, &answer), vosk::gamespy::PTTrue);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.available, c.available);
        EXPECT_EQ(answer.mandatory, c.mandatory);
        EXPECT_EQ(answer.fileId, c.fileId);
        EXPECT_EQ(answer.version, c.version);
        EXPECT_EQ(answer.url, c.url);
        const std::string request = server.request();
        // rfind with position 0 can match only at the very start, so it tests for a prefix. The
        // space in the version has to arrive as %20, or it would split the request line.
        EXPECT_EQ(request.rfind("GET /motd/vercheck.asp?productid=10075&versionuniqueid=KORRIN%20v1.0&distid=690 "
                                "HTTP/1.1\r\n",
                                0),
                  0u)
            << request;
        EXPECT_NE(request.find("\r\nHost: 127.0.0.1:"), std::string::npos) << request;
        EXPECT_NE(request.find("\r\nUser-Agent: GameSpyHTTP/1.0\r\n"), std::string::npos) << request;
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST(PatchCheck, AServiceThatFailsAnswersNothingNewer) {
    PatchServiceSettings restore;
    LocalHttpServer server("", true);
    vosk::gamespy::setPatchServiceUrl(server.url(""));
    // Half a second instead of the usual 10, as the silent server forces the check to wait the
    // whole time.
    vosk::gamespy::setPatchServiceTimeout(0.5);
    Answer answer;
    auto start = std::chrono::steady_clock::now();
    // A time-out still counts as answered: the callback runs once and reports nothing newer.
    EXPECT_EQ(checkForPatch("v", &record, 1, &answer), 1);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.available, 0);
    // Generous: the point is that it comes back at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    // Any request of the layer ends at its time-out.
    vosk::gamespy::GHTTPRequestSpec order;
    const std::string url = server.url();
    order.url = url.c_str();
    order.blocking = true;
    order.timeoutSeconds = 0.3;
    // Starts at a value that is no result, so a callback that never ran cannot pass for a
    // time-out.
    int ended = -1;
    order.param = &ended;
    // A lambda without captures converts to the plain function pointer the layer takes, so the
    // result has to travel through param.
    order.completed = [](int, vosk::gamespy::GHTTPResult result, char*, int, void* context) {
        *static_cast<int*>(context) = result;
        return vosk::gamespy::GHTTPTrue;
    };
    // The start itself succeeds and gives a request number; the failure is told only through the
    // completed callback.
    EXPECT_GE(vosk::gamespy::ghttpStartRequest(order), 0);
    EXPECT_EQ(ended, vosk::gamespy::GHTTPTimedOut);

    // A port nobody listens on: the connection is refused at once.
    int port = 0;
    // Bound but never set to listen. Holding the port keeps other programs from taking it, and
    // connections to it are refused. The descriptor must stay open until the check is over.
    int fd = korrin::test::bindLoopback(SOCK_STREAM, port);
    ASSERT_GE(fd, 0);
    vosk::gamespy::setPatchServiceUrl("http://127.0.0.1:" + std::to_string(port));
    Answer refused;
    EXPECT_EQ(checkForPatch("v", &record, 1, &refused), 1);
    close(fd);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.available, 0);
}

TEST(PatchCheck, NothingIsSentWithoutAServiceAVersionOrACallback) {
    PatchServiceSettings restore;
    LocalHttpServer server(okReply("\\newver\\1"));
    Answer answer;
    vosk::gamespy::setPatchServiceUrl("");
    // Without a service the return value depends on the mode: 1 when blocking, 0 when not. The
    // callback runs in neither case, so a 1 here does not mean that an answer was given.
    EXPECT_EQ(checkForPatch("v", &record, 1, &answer), 1);
    EXPECT_EQ(checkForPatch("v", &record, 0, &answer), 0);
    // From here on a service is set that would report a newer version, so the calls below are
    // turned down for their arguments alone.
    vosk::gamespy::setPatchServiceUrl(server.url(""));
    EXPECT_EQ(checkForPatch("", &record, 1, &answer), 0);
    EXPECT_EQ(checkForPatch(nullptr, &record, 1, &answer), 0);
    EXPECT_EQ(checkForPatch("v", nullptr, 1, &answer), 0);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_EQ(server.requests(), 0);
}

TEST(HttpClient, ReplyParsing) {
    using vosk::gamespy::HttpResult;
    struct Case {
        const char* name;
        std::string bytes;
        // Whether the connection has ended, so that no more bytes can follow. It decides what
        // missing bytes mean: a body without a length is whole only when this is true.
        bool complete;
        HttpResult result;
        const char* body;
    };
    // A reply with a length or a last chunk is whole before the close. The two huge sizes are
    // refused on the number alone, before any body arrives: 0xfffffff is 268435455 bytes. The
    // endless head is 70000 bytes without a blank line. In "chunk without its end" two bytes are
    // announced, so "xx" stands where the line end must be.
    const Case cases[] = {
        {"whole", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi", false, HttpResult::Ok, "hi"},
        {"extra bytes ignored", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi there", false, HttpResult::Ok, "hi"},
        {"bare line feeds", "HTTP/1.1 204 No Content\nX: y\n\n", true, HttpResult::Ok, ""},
        {"head unfinished", "HTTP/1.0 200 OK\r\nContent-Le", false, HttpResult::Incomplete, ""},
        {"body unfinished", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhi", false, HttpResult::Incomplete, ""},
        {"body to the close", "HTTP/1.0 200 OK\r\n\r\nabc", true, HttpResult::Ok, "abc"},
        {"nothing at all", "", true, HttpResult::Incomplete, ""},
        {"bad status line", "HTTP/2 200 OK\r\n\r\n", true, HttpResult::BadReply, ""},
        {"status not a number", "HTTP/1.0 2x0 OK\r\n\r\n", true, HttpResult::BadReply, ""},
        {"header without colon", "HTTP/1.0 200 OK\r\nbroken\r\n\r\n", true, HttpResult::BadReply, ""},
        {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", true, HttpResult::BadReply, ""},
        {"huge length", "HTTP/1.0 200 OK\r\nContent-Length: 999999999\r\n\r\n", false, HttpResult::TooLarge, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n1\r\n!\r\n0\r\nX: y\r\n\r\n",
         false, HttpResult::Ok, "hi!"},
        {"chunks unfinished", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n", false,
         HttpResult::Incomplete, ""},
        {"chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhi\r\n", true,
         HttpResult::BadReply, ""},
        {"chunk without its end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhixx0\r\n\r\n", true,
         HttpResult::BadReply, ""},
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffff\r\n", false, HttpResult::TooLarge,
         ""},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", true, HttpResult::BadReply, ""},
        {"endless head", "HTTP/1.0 200 OK\r\n" + std::string(70000, 'a'), false, HttpResult::TooLarge, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vosk::gamespy::HttpReply reply;
        EXPECT_EQ(vosk::gamespy::parseHttpReply(c.bytes, c.complete, reply), c.result);
        // The body is compared only for a reply that parsed; the empty bodies listed with the
        // failures are not checked.
        if (c.result == HttpResult::Ok) {
            EXPECT_EQ(reply.body, c.body);
        }
    }
    vosk::gamespy::HttpReply reply;
    // A redirect parses like any other reply. The header was sent as "location" with blanks around
    // its value, so finding "/x" under "Location" shows that case is ignored and both ends are
    // trimmed.
    ASSERT_EQ(vosk::gamespy::parseHttpReply("HTTP/1.0 301 Moved\r\nlocation:  /x \r\n\r\n", true, reply),
              HttpResult::Ok);
    EXPECT_EQ(reply.status, 301);
    EXPECT_EQ(reply.reason, "Moved");
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(reply.header("Location"), nullptr);
    EXPECT_EQ(*reply.header("Location"), "/x");
}

TEST(HttpClient, UrlParsing) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    // Without a port it is 80, and without a path it is "/"; a query straight after the host gets
    // the "/" put before it. Ports 0 and 65536 lie just outside the valid range 1 to 65535. User
    // names, spaces and an underscore in the host are refused.
    const Case cases[] = {
        {"http://127.0.0.1:8080/a/b?c=d", true, "127.0.0.1", 8080, "/a/b?c=d"},
        {"HTTP://example.test", true, "example.test", 80, "/"},
        {"http://host?q=1", true, "host", 80, "/?q=1"},
        {"https://host/", false, "", 0, ""},
        {"http://:80/", false, "", 0, ""},
        {"http://host:0/", false, "", 0, ""},
        {"http://host:65536/", false, "", 0, ""},
        {"http://user@host/", false, "", 0, ""},
        {"http://host/with space", false, "", 0, ""},
        {"http://ho_st/", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        vosk::gamespy::HttpUrl url;
        ASSERT_EQ(vosk::gamespy::parseHttpUrl(c.url, url), c.ok);
        // A refused address is judged by the return value alone; its parts are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.path, c.path);
    }
}

// The program's own patch options against the stand-in HTTP server of the test tools, whose
// request parsing is Python's own: one request each, with the check's request line and both
// headers, and the run ends with 0 whatever the answer; without a service nothing is sent.
TEST(PatchCheck, ProgramOptionsEndTheRunWhateverTheAnswer) {
    korrin::test::ServerProcess game;
    korrin_test::ControlledStandIn silent("http_server.py", "--silent");
    korrin_test::ControlledStandIn patch("http_server.py", "--body '\\newver\\1\\newvername\\2'");
    ASSERT_NE(silent.port, 0);
    ASSERT_NE(patch.port, 0);
    // The settings reach the program through the environment, which a started process inherits.
    // The last argument replaces a value that was already set.
    setenv("KORRIN_PATCH_TIMEOUT", "1", 1);

    setenv("KORRIN_PATCH_URL", ("http://127.0.0.1:" + std::to_string(silent.port)).c_str(), 1);
    korrin::test::RunResult r = game.run("'+checkForAvailablePatch 1'", "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nSTREAM_WARNING: Patch service: timed out"), std::string::npos) << r.out;
    // The request did arrive whole and well formed, so the time-out comes from the missing answer
    // and not from a failed connection.
    EXPECT_EQ(silent.ask("count"), "requests 1 bad 0");

    const std::string host = "127.0.0.1:" + std::to_string(patch.port);
    setenv("KORRIN_PATCH_URL", ("http://" + host).c_str(), 1);
    const std::string requestLine = "GET /motd/vercheck.asp?productid=10075&versionuniqueid=" +
                                    vosk::gamespy::urlEncode(vosk::qv::Game::getFullVersion()) +
                                    "&distid=690 HTTP/1.1|";
    int asked = 0;
    for (const char* option : {"'+checkForPatch 1'", "'+checkForAvailablePatch 1'"}) {
        SCOPED_TRACE(option);
        r = game.run(option, "");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("Error while checking for new patch!"), std::string::npos) << r.out;
        EXPECT_EQ(patch.ask("count"), "requests " + std::to_string(++asked) + " bad 0");
        const std::string request = patch.ask("last");
        EXPECT_EQ(request.rfind(requestLine, 0), 0u) << request;
        EXPECT_NE(request.find("|Host: " + host + "|"), std::string::npos) << request;
        EXPECT_NE(request.find("|User-Agent: GameSpyHTTP/1.0|"), std::string::npos) << request;
    }

    unsetenv("KORRIN_PATCH_URL");
    r = game.run("'+checkForPatch 1'", "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(patch.ask("count"), "requests 2 bad 0");
    // The environment belongs to the whole test process, so both variables are removed before
    // other tests run.
    unsetenv("KORRIN_PATCH_TIMEOUT");
}

namespace {

using namespace vosk::gamespy;

// What a request's callbacks saw.
struct Seen {
    int completed = 0;
    // Copied from the thinking flag when the callback runs; it stays false if the callback came
    // from anywhere but thinkUntilCompleted.
    bool completedInsideThink = false;
    int result = -1;
    std::string body;
    bool buffer = false;  // the completed callback got a buffer
    int status = 0;
    std::string headers;
    std::string progressBody;  // the blocks a save or a stream was handed
    int largestBlock = 0;
    int lastReceived = 0;
    // Starts at -2 because -1 is a real value here: it stands for a body whose length is not
    // known.
    int totalSize = -2;
    // One entry for each report of a post: bytes sent, bytes in all, objects sent, objects in all.
    std::vector<std::vector<int>> posted;
};

// True only while thinkUntilCompleted is inside think(). A plain bool is enough, since the
// callbacks run on the thread that thinks.
bool thinking = false;

// Copies everything at once, because the request and what can be asked about it are gone after it
// completes. param must point to a Seen: the pointer is used unchecked. The body is taken by
// length, so zero bytes in it survive.
GHTTPBool seenCompleted(GHTTPRequest request, GHTTPResult result, char* buffer, int length, void* param) {
    auto* seen = static_cast<Seen*>(param);
    ++seen->completed;
    seen->completedInsideThink = thinking;
    seen->result = result;
    seen->buffer = buffer != nullptr;
    if (buffer != nullptr) seen->body.assign(buffer, static_cast<size_t>(length));
    GHTTP().getResponseStatus(request, &seen->status);
    if (const char* headers = GHTTP().getHeaders(request)) seen->headers = headers;
    return GHTTPTrue;
}

void seenProgress(GHTTPRequest, GHTTPState state, const char* buffer, int length, int received, int total,
                  void* param) {
    auto* seen = static_cast<Seen*>(param);
    // Progress is also reported in other states, and then without body bytes. Only real blocks of
    // the body are joined; the received and total counts are taken from each report, so the last
    // one stands.
    if (state == GHTTPReceivingFile && buffer != nullptr) {
        seen->progressBody.append(buffer, static_cast<size_t>(length));
        seen->largestBlock = std::max(seen->largestBlock, length);
    }
    seen->lastReceived = received;
    seen->totalSize = total;
}

void seenPosted(GHTTPRequest, int posted, int total, int objects, int totalObjects, void* param) {
    static_cast<Seen*>(param)->posted.push_back({posted, total, objects, totalObjects});
}

// Thinks until the request's completed callback ran (at most five seconds).
void thinkUntilCompleted(const Seen& seen) {
    // Running out of time is not reported here; the caller sees it by completed still being 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.completed == 0 && std::chrono::steady_clock::now() < deadline) {
        thinking = true;
        GHTTP().think();
        thinking = false;
        // The short sleep leaves the server's thread time to work instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string tempFolder() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. On failure
    // the returned path does not exist, and later file steps fail visibly.
    char pattern[] = "/tmp/korrin-http-XXXXXX";
    return mkdtemp(pattern) != nullptr ? pattern : "/nonexistent";
}

std::string readWhole(const std::string& path) {
    // Binary, so the bytes come back unchanged. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(HttpClient, ANonBlockingGetAdvancesOnlyInThink) {
    LocalHttpServer server(okReply("hello"));
    const std::string url = server.url("/file.txt");
    Seen seen;
    const GHTTPRequest request = GHTTP().get(url.c_str(), GHTTPFalse, &seenCompleted, &seen);
    ASSERT_GE(request, 0);
    // Starting only registers the request: the state is still the first one, and there is no
    // response status yet.
    EXPECT_EQ(GHTTP().getState(request), GHTTPSocketInit);
    EXPECT_STREQ(GHTTP().getURL(request), url.c_str());
    int status = 0;
    EXPECT_EQ(GHTTP().getResponseStatus(request, &status), GHTTPFalse);
    // Left alone, the request does nothing: no connection reaches the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(seen.completed, 0);

    // Its own think moves it on too; the callback runs only from within a think.
    EXPECT_EQ(GHTTP().requestThink(request), GHTTPTrue);
    // A single step is enough to leave the first state. The rest is driven by the general think,
    // which moves all open requests.
    EXPECT_NE(GHTTP().getState(request), GHTTPSocketInit);
    thinkUntilCompleted(seen);
    EXPECT_EQ(seen.completed, 1);
    EXPECT_TRUE(seen.completedInsideThink);
    EXPECT_EQ(seen.result, GHTTPSuccess);
    EXPECT_EQ(seen.body, "hello");
    EXPECT_EQ(seen.status, 200);
    EXPECT_NE(seen.headers.find("Content-Length: 5\r\n"), std::string::npos) << seen.headers;
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(server.request().rfind("GET /file.txt HTTP/1.1\r\n", 0), 0u) << server.request();
    // Once answered, the request is gone.
    EXPECT_EQ(GHTTP().getURL(request), nullptr);
    // A finished request's number is no longer known, so a late call with it is refused instead of
    // reaching some other request.
    EXPECT_EQ(GHTTP().requestThink(request), GHTTPFalse);

    // A cancelled request calls nothing.
    Seen cancelled;
    const GHTTPRequest second = GHTTP().get(url.c_str(), GHTTPFalse, &seenCompleted, &cancelled);
    // One step first, so that a request already under way is cancelled and not merely one that
    // never started.
    GHTTP().requestThink(second);
    GHTTP().cancelRequest(second);
    // Twenty rounds would give a request that was still registered the chance to run its callback.
    for (int i = 0; i < 20; ++i) GHTTP().think();
    EXPECT_EQ(cancelled.completed, 0);
    EXPECT_EQ(GHTTP().getURL(second), nullptr);
}

TEST(HttpClient, APostReachesTheServerAsSent) {
    LocalHttpServer server(okReply("stored"));
    const std::string url = server.url("/upload");
    // A file with a zero byte, line ends and a boundary-like line; the buffer changes after it was
    // added, and the post sends what it held then.
    std::string file("line one\r\n--\0x\r\n", 16);
    GHIPost* post = newPost();
    ASSERT_EQ(GHTTP().postAddString(post, "name", "KORRIN v1.0"), GHTTPTrue);
    ASSERT_EQ(GHTTP().postAddFileFromMemory(post, "log", file.data(), static_cast<int>(file.size()), "server.log",
                                            "text/plain"),
              GHTTPTrue);
    // Keeps the original 16 bytes for the comparison. The buffer is then filled with 'x' at the
    // same size, so a post that had kept only the pointer would send the wrong bytes.
    const std::string sent = file;
    file.assign(file.size(), 'x');
    // A quote would end the name early in the part's header, so the field is refused. Refused
    // entries leave nothing behind: the body below has exactly two parts.
    EXPECT_EQ(GHTTP().postAddString(post, "bad\"name", "v"), GHTTPFalse);
    EXPECT_EQ(GHTTP().postAddFileFromDisk(post, "missing", "/nonexistent/file", nullptr, nullptr), GHTTPFalse);
    GHTTP().postSetAutoFree(post, GHTTPTrue);  // no effect: the post stays the caller's
    Seen seen;
    GHTTP().postSetCallback(post, &seenPosted, &seen);
    ASSERT_GE(GHTTP().post(url.c_str(), post, GHTTPTrue, &seenCompleted, &seen), 0);
    EXPECT_EQ(seen.completed, 1);
    EXPECT_EQ(seen.result, GHTTPSuccess);
    EXPECT_EQ(seen.body, "stored");

    const std::string request = server.request();
    ASSERT_EQ(request.rfind("POST /upload HTTP/1.1\r\n", 0), 0u) << request;
    const std::string marker = "\r\nContent-Type: multipart/form-data; boundary=";
    const size_t at = request.find(marker);
    ASSERT_NE(at, std::string::npos) << request;
    // The marker begins with a line end itself, so the search for the end of this line starts two
    // characters later. Taking off the marker's start and size leaves just the boundary.
    const std::string boundary = request.substr(at + marker.size(), request.find("\r\n", at + 2) - at - marker.size());
    // Each part begins with "--" and the boundary, and the last one is closed by a further "--".
    // The whole body is compared, so an extra or missing line end would show.
    const std::string body = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nKORRIN v1.0\r\n--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"server.log\"\r\n"
                             "Content-Type: text/plain\r\n\r\n" +
                             sent + "\r\n--" + boundary + "--\r\n";
    const size_t head = request.find("\r\n\r\n");
    EXPECT_EQ(request.substr(head + 4), body);
    EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    ASSERT_FALSE(seen.posted.empty());
    // The last report must have every byte sent and both objects done, 2 of 2.
    EXPECT_EQ(seen.posted.back(),
              (std::vector<int>{static_cast<int>(body.size()), static_cast<int>(body.size()), 2, 2}));

    // Fields alone go as a form; a file from disk is read when the request starts.
    const std::string folder = tempFolder();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // post reads it.
    std::ofstream(folder + "/report.txt") << "from disk";
    GHIPost* form = newPost();
    GHTTP().postAddString(form, "a b", "c&d=e");
    GHTTP().postAddString(form, "empty", "");
    Seen formSeen;
    ASSERT_GE(GHTTP().post(url.c_str(), form, GHTTPTrue, &seenCompleted, &formSeen), 0);
    EXPECT_NE(server.request().find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    // The form's own separators must be encoded inside names and values: "c&d=e" becomes
    // "c%26d%3De". A field with an empty value keeps its "=".
    EXPECT_EQ(server.request().substr(server.request().find("\r\n\r\n") + 4), "a%20b=c%26d%3De&empty=");
    // A post can be sent again and extended in between. With a file in it the same fields now go
    // as multipart, and the missing type becomes application/octet-stream.
    ASSERT_EQ(GHTTP().postAddFileFromDisk(form, "f", (folder + "/report.txt").c_str(), "r.txt", nullptr), GHTTPTrue);
    ASSERT_GE(GHTTP().post(url.c_str(), form, GHTTPTrue, &seenCompleted, &formSeen), 0);
    EXPECT_NE(
        server.request().find("filename=\"r.txt\"\r\nContent-Type: application/octet-stream\r\n\r\nfrom disk\r\n"),
        std::string::npos)
        << server.request();
    EXPECT_EQ(formSeen.completed, 2);
    // Sending did not take over either post, so both are freed here, after their last use.
    GHTTP().freePost(form);
    GHTTP().freePost(post);
    std::filesystem::remove_all(folder);
}

TEST(HttpClient, SavesStreamsAndHeads) {
    // 3000 + 9 + 5000 = 8009 bytes. The first chunk is 4096, written 1000 in hexadecimal, and the
    // second is the remaining 3913, written f49.
    const std::string body = std::string(3000, 'a') + "\\newver\\1" + std::string(5000, 'z');
    // In chunks of 4096 and the rest, with an extension and a trailer.
    auto hex = [](size_t n) {
        char text[16];
        std::snprintf(text, sizeof text, "%zx", n);
        return std::string(text);
    };
    LocalHttpServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + hex(4096) + ";x=y\r\n" +
                           body.substr(0, 4096) + "\r\n" + hex(body.size() - 4096) + "\r\n" + body.substr(4096) +
                           "\r\n0\r\nX-End: 1\r\n\r\n");
    const std::string folder = tempFolder();
    const std::string path = folder + "/saved.bin";
    const std::string url = server.url("/big");

    Seen saved;
    ASSERT_GE(GHTTP().saveEx(url.c_str(), path.c_str(), "X-Asked: yes\r\n", nullptr, GHTTPFalse, GHTTPTrue,
                             &seenProgress, &seenCompleted, &saved),
              0);
    EXPECT_EQ(saved.result, GHTTPSuccess);
    // The body went to the file and through the progress callback, so the completed callback gets
    // no buffer.
    EXPECT_FALSE(saved.buffer);
    EXPECT_EQ(readWhole(path), body);
    EXPECT_EQ(saved.progressBody, body);
    // Counts the body alone, 8009 bytes; chunk sizes, line ends and the trailer are not included.
    EXPECT_EQ(saved.lastReceived, static_cast<int>(body.size()));
    EXPECT_EQ(saved.totalSize, -1);  // chunked: no length known
    EXPECT_NE(server.request().find("\r\nX-Asked: yes\r\n"), std::string::npos);

    // Not blocking, a save too waits for think.
    std::filesystem::remove(path);
    Seen later;
    ASSERT_GE(GHTTP().save(url.c_str(), path.c_str(), GHTTPFalse, &seenCompleted, &later), 0);
    thinkUntilCompleted(later);
    EXPECT_TRUE(later.completedInsideThink);
    // The first save's file was removed above, so this content can only come from the second save.
    EXPECT_EQ(readWhole(path), body);

    // A stream hands the body over block by block and keeps none; throttled, in blocks of 700 at most.
    int bufferSize = 0, delay = 0;
    // The throttle is shared by all requests, so its values are kept here and put back after the
    // stream.
    ghttpGetThrottleSettings(bufferSize, delay);
    GHTTP().throttleSettings(700, 0);
    GHTTP().throttleSettings(0, -1);  // neither value taken
    int kept = 0, keptDelay = 0;
    ghttpGetThrottleSettings(kept, keptDelay);
    EXPECT_EQ(kept, 700);
    EXPECT_EQ(keptDelay, 0);
    Seen streamed;
    ASSERT_GE(
        GHTTP().streamEx(url.c_str(), nullptr, nullptr, GHTTPTrue, GHTTPTrue, &seenProgress, &seenCompleted, &streamed),
        0);
    GHTTP().throttleSettings(bufferSize, delay);
    EXPECT_EQ(streamed.result, GHTTPSuccess);
    EXPECT_FALSE(streamed.buffer);
    EXPECT_EQ(streamed.progressBody, body);
    EXPECT_LE(streamed.largestBlock, 700);
    // The unthrottled save had larger blocks from the same server, so the limit of 700 above comes
    // from the throttle and not from how the bytes happened to arrive.
    EXPECT_GT(saved.largestBlock, 700);

    // A stream that its own progress callback cancels at the body's first block: nothing further
    // is reported, neither a block nor its completion.
    struct Cancelling {
        int blocks = 0;
        Seen seen;
    } cancelling;
    const GHTTPProgressCallback cancelAtFirstBlock = [](GHTTPRequest request, GHTTPState state, const char* buffer, int,
                                                        int, int, void* param) {
        // Earlier reports carry no body and must not cancel, or the test would not reach the first
        // block.
        if (state != GHTTPReceivingFile || buffer == nullptr) return;
        // Counted before the cancel, so that any block handed over afterwards would raise it to 2.
        ++static_cast<Cancelling*>(param)->blocks;
        GHTTP().cancelRequest(request);
    };
    const GHTTPCompletedCallback completedAnyway = [](GHTTPRequest, GHTTPResult, char*, int, void* param) {
        ++static_cast<Cancelling*>(param)->seen.completed;
        return GHTTPTrue;
    };
    // The blocking call still returns the request's number although the request was cancelled
    // inside it. Afterwards the number is unknown, as for a completed one.
    const GHTTPRequest cancelled =
        GHTTP().stream(url.c_str(), GHTTPTrue, cancelAtFirstBlock, completedAnyway, &cancelling);
    ASSERT_GE(cancelled, 0);
    EXPECT_EQ(cancelling.blocks, 1);
    EXPECT_EQ(cancelling.seen.completed, 0);
    EXPECT_EQ(GHTTP().getURL(cancelled), nullptr);

    // A head gets the head alone.
    Seen head;
    ASSERT_GE(GHTTP().head(url.c_str(), GHTTPTrue, &seenCompleted, &head), 0);
    // The server sends its chunked body here too; a head request succeeds on the head alone and
    // does not wait for the rest.
    EXPECT_EQ(head.result, GHTTPSuccess);
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(head.headers.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    EXPECT_EQ(server.request().rfind("HEAD /big HTTP/1.1\r\n", 0), 0u);

    // A get into a buffer too small for the body.
    char small[16];
    Seen overflow;
    ASSERT_GE(GHTTP().getEx(url.c_str(), nullptr, small, sizeof small, nullptr, GHTTPFalse, GHTTPTrue, nullptr,
                            &seenCompleted, &overflow),
              0);
    // 8009 bytes do not fit into 16. The request still starts and completes, and the overflow is
    // its result.
    EXPECT_EQ(overflow.result, GHTTPBufferOverflow);
    std::filesystem::remove_all(folder);
}

TEST(HttpClient, RequestsThatCannotStartAndRepliesThatFail) {
    LocalHttpServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
    const std::string url = missing.url("/x");
    struct Refused {
        const char* name;
        GHTTPRequest request;
        GHTTPRequest error;
    };
    // These fail at the start: the error is the returned number and the callback is not run. That
    // is why a null param is possible here, which seenCompleted could not take. The bare "\r" in
    // the fourth case would let one header line carry a second request line, so it is refused.
    const Refused refused[] = {
        {"not http", GHTTP().get("ftp://127.0.0.1/x", GHTTPTrue, &seenCompleted, nullptr), GHTTPInvalidURL},
        {"no file", GHTTP().save(url.c_str(), "/nonexistent/folder/file", GHTTPTrue, &seenCompleted, nullptr),
         GHTTPInvalidFileName},
        {"header without colon",
         GHTTP().headEx(url.c_str(), "Broken header", GHTTPFalse, GHTTPTrue, nullptr, &seenCompleted, nullptr),
         GHTTPInvalidHeaders},
        {"header line injected",
         GHTTP().headEx(url.c_str(), "A: b\rGET / HTTP/1.1", GHTTPFalse, GHTTPTrue, nullptr, &seenCompleted, nullptr),
         GHTTPInvalidHeaders},
        {"no post", GHTTP().post(url.c_str(), nullptr, GHTTPTrue, &seenCompleted, nullptr), GHTTPInvalidPost},
    };
    for (const Refused& r : refused) EXPECT_EQ(r.request, r.error) << r.name;
    EXPECT_EQ(missing.requests(), 0);

    Seen notFound;
    ASSERT_GE(GHTTP().get(url.c_str(), GHTTPTrue, &seenCompleted, &notFound), 0);
    // An HTTP error is a completed request, not a failed start: the status, the headers and the
    // error page's body are all still handed over.
    EXPECT_EQ(notFound.result, GHTTPFileNotFound);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.body, "gone");

    int port = 0;
    const int fd = korrin::test::bindLoopback(SOCK_STREAM, port);
    Seen unreachable;
    const std::string closed = "http://127.0.0.1:" + std::to_string(port) + "/";
    // Being unreachable is also told through the callback, so the start still returns a valid
    // number.
    ASSERT_GE(GHTTP().get(closed.c_str(), GHTTPTrue, &seenCompleted, &unreachable), 0);
    close(fd);
    EXPECT_EQ(unreachable.result, GHTTPConnectFailed);
}

// Not blocking, the patch check starts its request and answers when thought.
TEST(PatchCheck, NotBlockingItAnswersFromWithinThink) {
    PatchServiceSettings restore;
    LocalHttpServer server(okReply("\\newver\\1\\lockout\\0\\fpfileid\\7"));
    setPatchServiceUrl(server.url(""));
    Answer answer;
    EXPECT_EQ(checkForPatch("KORRIN v1.0", &record, 0, &answer), PTTrue);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Nothing is connected yet, although the check has already returned PTTrue: in this mode that
    // means started, not answered.
    EXPECT_EQ(server.requests(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answer.calls == 0 && std::chrono::steady_clock::now() < deadline) {
        // The check's request lives in the same layer, so the general think drives it and runs
        // record from inside.
        GHTTP().think();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.available, 1);
    EXPECT_EQ(answer.fileId, 7);
    EXPECT_EQ(server.requests(), 1);

    // Usage is tracked only with a usage service.
    EXPECT_EQ(GPatch().trackUsage(1, 10075, "KORRIN v1.0", 690, 1), PTFalse);
    // Without a usage service this makes only the patch request, so the count goes from 1 to 2 and
    // not to 3. It still returns PTTrue and calls back.
    EXPECT_EQ(GPatch().checkForPatchAndTrackUsage(1, 10075, "KORRIN v1.0", 690, &record, 1, &answer), PTTrue);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(answer.calls, 2);
    setUsageServiceUrl(server.url(""));
    EXPECT_EQ(GPatch().trackUsage(3, 10075, "KORRIN v1.0", 690, 1), PTTrue);
    // PatchServiceSettings restores only the patch service's values, so the usage address is
    // cleared by hand.
    setUsageServiceUrl("");
    EXPECT_EQ(server.requests(), 3);
    EXPECT_EQ(
        server.request().rfind("GET /usage?userid=3&productid=10075&versionuniqueid=KORRIN%20v1.0&distid=690 ", 0), 0u)
        << server.request();
}

// The menu's version update runs the start-up's check, which ends the process once answered.
// The server's thread is running, so the ending process is started afresh rather than forked from
// this one (a forked copy of a threaded process may hang), and it runs a server of its own that
// names the request it answered.
TEST(PatchCheck, TheMenusVersionUpdateRunsTheStartUpsCheck) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the test program is started again and runs this test from its beginning, so
    // the lines before the exit check are carried out in both processes. The old style is put back
    // at the end, as the flag holds for all tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        PatchServiceSettings restore;
        // Announcing is on because the ending process cannot be asked for its count. Its server
        // writes the request line before it sends the reply, so the line is on standard error by
        // the time the answer ends the process.
        LocalHttpServer server(okReply("\\newver\\0"), false, true);
        vosk::qv::Setup setup;
        vosk::qv::QvMenu menu;
        EXPECT_TRUE(menu.updateVersion());  // no service: nothing asked
        EXPECT_EQ(server.requests(), 0);
        setPatchServiceUrl(server.url(""));
        // The update runs only in the new process, which must end with 0 and have named the
        // request on standard error. The pattern is a regular expression, so the dot and the
        // question mark are escaped.
        EXPECT_EXIT(menu.updateVersion(), ::testing::ExitedWithCode(0), "served GET /motd/vercheck\\.asp\\?productid=");
    }
    GTEST_FLAG_SET(death_test_style, style);
}
