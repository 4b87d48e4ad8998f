#pragma once
// A small HTTP/1.1 client for the few requests the server makes itself (the patch check): one
// GET per connection (closed after the reply), a reply read by its length, in chunks or to the
// close, up to a size limit, and one deadline for the whole exchange.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vosk::qv {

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

enum class HttpResult { Ok, BadUrl, ResolveFailed, ConnectFailed, TimedOut, Closed, BadReply, TooLarge };

const char* httpResultText(HttpResult result);

// The largest reply accepted, head and body together.
inline constexpr size_t kHttpMaxReply = 64 * 1024;

// "http://host[:port][/path]"; false for any other scheme, an empty host or a bad port.
bool parseHttpUrl(const std::string& url, HttpUrl& out);

// Reads a reply from the bytes received so far. `complete` tells that the peer has closed the
// connection. Returns Ok with the reply filled when it is whole, Closed when more bytes are
// needed (and may come), BadReply or TooLarge when it can never become valid.
HttpResult parseHttpReply(std::string_view bytes, bool complete, HttpReply& out);

// Escapes a query value (RFC 3986 unreserved characters stay).
std::string urlEncode(std::string_view text);

// GET the URL; the whole exchange (look-up excluded, connect, send, receive) ends after
// `timeoutSeconds` with TimedOut.
HttpResult httpGet(const std::string& url, double timeoutSeconds, HttpReply& out);

}  // namespace vosk::qv
