// The patch check and its HTTP client against a small HTTP server on loopback: a patch, no patch,
// malformed and missing answers, a server that never answers; reply and URL parsing.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/HttpClient.h"
#include "RERiruVodOrez/PatchCheck.h"
#include "ServerProcess.h"

namespace {

// Answers every connection on 127.0.0.1 with one fixed reply, or holds it without a word.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string reply, bool silent = false) : mReply(std::move(reply)), mSilent(silent) {
        mListen = korrin::test::bindLoopback(SOCK_STREAM, mPort);
        listen(mListen, 8);
        mThread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        mStop = true;
        mThread.join();
        close(mListen);
    }
    std::string url(const std::string& path = "/patch") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    std::string request() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequest;
    }
    int requests() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    void serve() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            int c = accept(mListen, nullptr, nullptr);
            if (c < 0) continue;
            std::string got;
            char buffer[2048];
            while (got.find("\r\n\r\n") == std::string::npos && !mStop) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 50) != 1) continue;
                ssize_t n = recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mRequest = got;
                ++mRequests;
            }
            if (mSilent) {
                while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else {
                send(c, mReply.data(), mReply.size(), MSG_NOSIGNAL);
            }
            close(c);
        }
    }

    std::string mReply;
    bool mSilent;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::string mRequest;
    int mRequests = 0;
    std::thread mThread;
};

std::string okReply(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

struct Answer {
    int calls = 0;
    int available = -1, mandatory = -1, fileId = -1;
    std::string version, url;
};

void record(int available, int mandatory, const char* version, int fileId, const char* url, void* context) {
    auto* a = static_cast<Answer*>(context);
    ++a->calls;
    a->available = available;
    a->mandatory = mandatory;
    a->version = version;
    a->fileId = fileId;
    a->url = url;
}

struct PatchServiceSettings {
    ~PatchServiceSettings() {
        vosk::qv::setPatchServiceUrl("");
        vosk::qv::setPatchServiceTimeout(10);
    }
};

}  // namespace

TEST(PatchCheck, ReportsTheServiceAnswer) {
    PatchServiceSettings restore;
    const std::string name300(300, 'n'), address150 = "http://127.0.0.1/" + std::string(133, 'a');
    struct Case {
        const char* name;
        std::string reply;
        int available, mandatory, fileId;
        std::string version, url;
    };
    const Case cases[] = {
        {"a newer version", okReply("\\newver\\1\\lockout\\1\\fpfileid\\42\\newvername\\2.0\\dlurl\\http://127.0.0.1/p"),
         1, 1, 42, "2.0", "http://127.0.0.1/p"},
        {"nothing newer", okReply("\\newver\\0\\lockout\\1\\fpfileid\\42\\newvername\\2.0\\dlurl\\x"), 0, 0, 0, "", ""},
        {"only the newer flag", okReply("\\newver\\1"), 1, 0, 0, "", ""},
        {"long texts are cut", okReply("\\newver\\1\\newvername\\" + name300 + "\\dlurl\\" + address150), 1, 0, 0,
         name300.substr(0, 255), address150.substr(0, 100)},
        {"each key at its first place", okReply("\\lockout\\0\\newver\\7\\lockout\\1"), 1, 0, 0, "", ""},
        {"in chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n\\newv\r\n7;x=1\r\ner\\1\\fp\r\n"
                      "b\r\nfileid\\9\\ab\r\n0\r\n\r\n", 1, 0, 9, "", ""},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\n\\newver\\1", 1, 0, 0, "", ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n\\newver\\1\\", 0, 0, 0, "", ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n\\newver\\1", 0, 0, 0, "", ""},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n\\newver\\1\r\n", 0, 0, 0, "",
         ""},
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.reply);
        vosk::qv::setPatchServiceUrl(server.url(""));
        Answer answer;
        EXPECT_EQ(vosk::qv::checkForPatch(vosk::qv::QVGameProductID, "KORRIN v1.0", vosk::qv::QVGameDistributionID,
                                          &record, 1, &answer),
                  1);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.available, c.available);
        EXPECT_EQ(answer.mandatory, c.mandatory);
        EXPECT_EQ(answer.fileId, c.fileId);
        EXPECT_EQ(answer.version, c.version);
        EXPECT_EQ(answer.url, c.url);
        const std::string request = server.request();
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
    vosk::qv::setPatchServiceUrl(server.url(""));
    vosk::qv::setPatchServiceTimeout(0.5);
    Answer answer;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "v", 690, &record, 1, &answer), 1);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.available, 0);
    // Generous: the point is that it comes back at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    vosk::qv::HttpReply reply;
    EXPECT_EQ(vosk::qv::httpGet(server.url(), 0.3, reply), vosk::qv::HttpResult::TimedOut);

    // A port nobody listens on: the connection is refused at once.
    int port = 0;
    int fd = korrin::test::bindLoopback(SOCK_STREAM, port);
    ASSERT_GE(fd, 0);
    vosk::qv::setPatchServiceUrl("http://127.0.0.1:" + std::to_string(port));
    Answer refused;
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "v", 690, &record, 1, &refused), 1);
    close(fd);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.available, 0);
}

TEST(PatchCheck, NothingIsSentWithoutAServiceAVersionOrACallback) {
    PatchServiceSettings restore;
    LocalHttpServer server(okReply("\\newver\\1"));
    Answer answer;
    vosk::qv::setPatchServiceUrl("");
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "v", 690, &record, 1, &answer), 1);
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "v", 690, &record, 0, &answer), 0);
    vosk::qv::setPatchServiceUrl(server.url(""));
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "", 690, &record, 1, &answer), 0);
    EXPECT_EQ(vosk::qv::checkForPatch(10075, "v", 690, nullptr, 1, &answer), 0);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_EQ(server.requests(), 0);
}

TEST(HttpClient, ReplyParsing) {
    using vosk::qv::HttpResult;
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
        HttpResult result;
        const char* body;
    };
    const Case cases[] = {
        {"whole", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi", false, HttpResult::Ok, "hi"},
        {"extra bytes ignored", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi there", false, HttpResult::Ok, "hi"},
        {"bare line feeds", "HTTP/1.1 204 No Content\nX: y\n\n", true, HttpResult::Ok, ""},
        {"head unfinished", "HTTP/1.0 200 OK\r\nContent-Le", false, HttpResult::Closed, ""},
        {"body unfinished", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhi", false, HttpResult::Closed, ""},
        {"body to the close", "HTTP/1.0 200 OK\r\n\r\nabc", true, HttpResult::Ok, "abc"},
        {"nothing at all", "", true, HttpResult::Closed, ""},
        {"bad status line", "HTTP/2 200 OK\r\n\r\n", true, HttpResult::BadReply, ""},
        {"status not a number", "HTTP/1.0 2x0 OK\r\n\r\n", true, HttpResult::BadReply, ""},
        {"header without colon", "HTTP/1.0 200 OK\r\nbroken\r\n\r\n", true, HttpResult::BadReply, ""},
        {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", true, HttpResult::BadReply, ""},
        {"huge length", "HTTP/1.0 200 OK\r\nContent-Length: 999999999\r\n\r\n", false, HttpResult::TooLarge, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n1\r\n!\r\n0\r\nX: y\r\n\r\n",
         false, HttpResult::Ok, "hi!"},
        {"chunks unfinished", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n", false,
         HttpResult::Closed, ""},
        {"chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhi\r\n", true,
         HttpResult::BadReply, ""},
        {"chunk without its end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhixx0\r\n\r\n", true,
         HttpResult::BadReply, ""},
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffff\r\n", false,
         HttpResult::TooLarge, ""},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", true, HttpResult::BadReply, ""},
        {"endless head", "HTTP/1.0 200 OK\r\n" + std::string(70000, 'a'), false, HttpResult::TooLarge, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vosk::qv::HttpReply reply;
        EXPECT_EQ(vosk::qv::parseHttpReply(c.bytes, c.complete, reply), c.result);
        if (c.result == HttpResult::Ok) { EXPECT_EQ(reply.body, c.body); }
    }
    vosk::qv::HttpReply reply;
    ASSERT_EQ(vosk::qv::parseHttpReply("HTTP/1.0 301 Moved\r\nlocation:  /x \r\n\r\n", true, reply), HttpResult::Ok);
    EXPECT_EQ(reply.status, 301);
    EXPECT_EQ(reply.reason, "Moved");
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
        vosk::qv::HttpUrl url;
        ASSERT_EQ(vosk::qv::parseHttpUrl(c.url, url), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.path, c.path);
    }
}

// The program's own patch options: one request each, and the run ends with 0 whatever the answer;
// without a service nothing is sent.
TEST(PatchCheck, ProgramOptionsEndTheRunWhateverTheAnswer) {
    korrin::test::ServerProcess game;
    LocalHttpServer silent("", true);
    LocalHttpServer patch(okReply("\\newver\\1\\newvername\\2"));
    setenv("KORRIN_PATCH_TIMEOUT", "1", 1);

    setenv("KORRIN_PATCH_URL", silent.url("").c_str(), 1);
    korrin::test::RunResult r = game.run("'+checkForAvailablePatch 1'", "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nSTREAM_WARNING: Patch service: timed out"), std::string::npos) << r.out;
    EXPECT_EQ(silent.requests(), 1);

    setenv("KORRIN_PATCH_URL", patch.url("").c_str(), 1);
    for (const char* option : {"'+checkForPatch 1'", "'+checkForAvailablePatch 1'"}) {
        r = game.run(option, "");
        EXPECT_EQ(r.status, 0) << option << r.out << r.err;
        EXPECT_EQ(r.out.find("Error while checking for new patch!"), std::string::npos) << r.out;
    }
    EXPECT_EQ(patch.requests(), 2);
    EXPECT_NE(patch.request().find("productid=10075&versionuniqueid=KORRIN%20v"), std::string::npos)
        << patch.request();

    unsetenv("KORRIN_PATCH_URL");
    r = game.run("'+checkForPatch 1'", "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(patch.requests(), 2);
    unsetenv("KORRIN_PATCH_TIMEOUT");
}
