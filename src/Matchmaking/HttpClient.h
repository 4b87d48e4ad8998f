#pragma once
// The HTTP pieces under the server's own HTTP layer (GameSpyHttp.h): URLs, query escaping and a
// reply reader that takes the bytes as they arrive and reads the body by its length, in chunks or
// to the close, within a size limit when it keeps the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vosk::gamespy {

struct HttpUrl {
    std::string host;
    uint16_t port = 80;
    std::string path = "/";  // with its query, if any
};

struct HttpReply {
    int status = 0;
    std::string reason;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;

    // The first header of that name (case ignored), or null.
    const std::string* header(std::string_view name) const;
};

// Ok: the reply is whole; Incomplete: more bytes are needed (and may come); BadReply and TooLarge:
// it can never become valid.
enum class HttpResult { Ok, Incomplete, BadReply, TooLarge };

// The largest reply kept in memory, head and body together; also the largest head of any reply.
inline constexpr size_t kHttpMaxReply = 64 * 1024;

// "http://host[:port][/path]"; false for any other scheme, an empty host or a bad port.
bool parseHttpUrl(const std::string& url, HttpUrl& out);

// A header line "Name: value": the name a token, the value (blanks around it cut) without control
// characters but the tab.
bool splitHeaderLine(std::string_view line, std::string_view& name, std::string_view& value);

// Escapes a query value (RFC 3986 unreserved characters stay).
std::string urlEncode(std::string_view text);

// Reads one reply from the bytes of a connection as they arrive. Interim (1xx) replies are
// skipped. A reply to HEAD, and a 204 or 304 reply, has no body. Bytes after the reply are ignored.
class HttpReplyReader {
public:
    // keepBody: the body stays in reply().body and head and body together are limited to
    // kHttpMaxReply; otherwise the owner takes the body as it comes (takeBody) and only the head is
    // limited. headOnly: the reply to a HEAD request.
    explicit HttpReplyReader(bool keepBody = true, bool headOnly = false) : mKeepBody(keepBody), mHeadOnly(headOnly) {}

    HttpResult feed(std::string_view bytes);
    // The peer has closed the connection: Ok when the reply is whole (a body that runs to the
    // close ends here), Incomplete when it was cut short or nothing came, BadReply for a head cut
    // short.
    HttpResult finish();

    bool headRead() const { return mState > Head; }
    const HttpReply& reply() const { return mReply; }
    // The head's header lines as received, each ending in its line end.
    const std::string& headerText() const { return mHeaderText; }
    // The body's length when the head gave it, else -1.
    long long totalSize() const { return mTotal; }
    // Body bytes read so far.
    size_t bodyBytes() const { return mBodyBytes; }
    // Hands over the body bytes read since the last call.
    std::string takeBody() { return std::exchange(mReply.body, std::string()); }

private:
    enum State { Head, Length, ToClose, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Failed };
    HttpResult fail(HttpResult result) {
        mState = Failed;
        mFailure = result;
        return result;
    }
    HttpResult readHead(std::string_view head);
    void addBody(std::string_view bytes);
    HttpResult step(bool& progressed);

    bool mKeepBody;
    bool mHeadOnly;
    State mState = Head;
    HttpResult mFailure = HttpResult::BadReply;
    std::string mPending;  // received, not yet read
    size_t mFed = 0;
    size_t mHeadSize = 0;
    size_t mRemaining = 0;  // of the body (Length) or of the chunk (ChunkData)
    long long mTotal = -1;
    size_t mBodyBytes = 0;
    std::string mHeaderText;
    HttpReply mReply;
};

// Reads a whole reply from the bytes received so far; `complete` tells that the peer has closed
// the connection. Returns Ok with the reply filled when it is whole, Incomplete when more bytes
// are needed, BadReply or TooLarge when it can never become valid.
HttpResult parseHttpReply(std::string_view bytes, bool complete, HttpReply& out);

}  // namespace vosk::gamespy
