/*
 * Fetches one http URL per call over a fresh IPv4 socket and checks the reply strictly. httpGet
 * splits the URL with parseHttpUrl, resolves and connects, sends the request, then passes all
 * bytes received so far to parseHttpReply after each read. Closed from the parser means "keep
 * reading" until the peer ends the connection, and any other result ends the exchange. The parsers
 * build their result in a local and move it to the output only on success, so a failed or partial
 * attempt leaves the output untouched. No state is kept between calls.
 */
#include "RERiruVodOrez/HttpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Engine/Core/StringUtils.h"

namespace vosk::qv {

namespace {

// False for an empty text as well, since callers hand the text to stoi or stoul, which throw when
// there are no digits. Callers also limit the length, so the value cannot overflow.
bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A token as HTTP defines it: visible characters without separators.
bool isToken(std::string_view s) {
    if (s.empty()) return false;
    // The range test comes first for a reason: strchr also finds the terminating zero, and by then
    // a zero byte has already been refused.
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f || std::strchr("()<>@,;:\\\"/[]?={}", c) != nullptr) return false;
    return true;
}

using Clock = std::chrono::steady_clock;

// Milliseconds left for a poll, from 0 (deadline reached) to 60000. Never negative, because poll
// takes a negative timeout as "wait forever".
int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left > 60000 ? 60000 : left);
}

// Owns the descriptor and closes it on every return path of httpGet. Copying is deleted because
// two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : mFd(fd) {}
    ~Socket() {
        if (mFd >= 0) ::close(mFd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return mFd; }

private:
    int mFd;
};

// A chunked body: each chunk's size in hexadecimal (extensions after ";" ignored), its bytes, and
// after the last (size 0) the trailer lines up to an empty one. Closed while more is needed.
HttpResult readChunks(std::string_view body, std::string& out) {
    std::string data;
    for (;;) {
        const size_t eol = body.find("\r\n");
        if (eol == std::string_view::npos) return body.size() > 16 + 1024 ? HttpResult::BadReply : HttpResult::Closed;
        // The size ends at the first ";" or at the line end, whichever is nearer; a ";" further on
        // in the data is ignored by the min. "1a;x=1" gives "1a", which the loop below turns into
        // 1 * 16 + 10 = 26.
        std::string_view size = trim(body.substr(0, std::min(eol, body.find(';'))));
        // Eight hexadecimal digits at most keep the length within 32 bits.
        if (size.empty() || size.size() > 8) return HttpResult::BadReply;
        size_t length = 0;
        for (char c : size) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return HttpResult::BadReply;
            length = length * 16 + static_cast<size_t>(digit);
        }
        body.remove_prefix(eol + 2);
        if (length == 0) break;
        // Tested before the sum below, so length + 2 stays small and the wait for more bytes is
        // only for a chunk that could be accepted.
        if (length > kHttpMaxReply) return HttpResult::TooLarge;
        if (body.size() < length + 2) return HttpResult::Closed;
        // The bytes after the data must be the chunk's own line end; anything else means the size
        // and the data disagree.
        if (body.substr(length, 2) != "\r\n") return HttpResult::BadReply;
        data.append(body.substr(0, length));
        body.remove_prefix(length + 2);
    }
    // The trailer: header lines up to an empty one.
    for (;;) {
        const size_t eol = body.find("\r\n");
        if (eol == std::string_view::npos) return HttpResult::Closed;
        if (eol == 0) break;
        body.remove_prefix(eol + 2);
    }
    out = std::move(data);
    return HttpResult::Ok;
}

}  // namespace

const std::string* HttpReply::header(std::string_view name) const {
    // The sizes are compared first, so the temporary string is built only for names that could
    // match.
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && zarn::equalsIgnoreCase(key, std::string(name))) return &value;
    return nullptr;
}

const char* httpResultText(HttpResult result) {
    switch (result) {
        case HttpResult::Ok: return "ok";
        case HttpResult::BadUrl: return "bad URL";
        case HttpResult::ResolveFailed: return "host not found";
        case HttpResult::ConnectFailed: return "connection failed";
        case HttpResult::TimedOut: return "timed out";
        case HttpResult::Closed: return "connection closed early";
        case HttpResult::BadReply: return "malformed reply";
        case HttpResult::TooLarge: return "reply too large";
    }
    return "?";
}

bool parseHttpUrl(const std::string& url, HttpUrl& out) {
    static constexpr std::string_view scheme = "http://";
    if (url.size() < scheme.size() || !zarn::equalsIgnoreCase(url.substr(0, scheme.size()), std::string(scheme)))
        return false;
    std::string_view rest(url);
    rest.remove_prefix(scheme.size());
    size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!path.empty() && path[0] == '?') path.insert(0, "/");
    if (authority.find('@') != std::string_view::npos) return false;
    HttpUrl result;
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        // At most five digits, so stoul cannot throw; the range is tested on the number
        // afterwards, which refuses 0 and 65536.
        if (!isDigits(port) || port.size() > 5) return false;
        unsigned long value = std::stoul(std::string(port));
        if (value == 0 || value > 65535) return false;
        result.port = static_cast<uint16_t>(value);
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return false;
    for (unsigned char c : authority)
        if (!(std::isalnum(c) || c == '.' || c == '-')) return false;
    // The path goes into the request line unchanged, where a space or a line break would end it
    // early. Callers must escape such characters first, for example with urlEncode.
    for (unsigned char c : path)
        if (c <= 0x20 || c >= 0x7f) return false;
    result.host = std::string(authority);
    result.path = std::move(path);
    out = std::move(result);
    return true;
}

std::string urlEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give valid indexes into hex. A space (0x20) becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

HttpResult parseHttpReply(std::string_view bytes, bool complete, HttpReply& out) {
    size_t headEnd = bytes.find("\r\n\r\n");
    size_t sepLen = 4;
    // The head may also end with two bare line feeds; the earlier of the two endings counts, so
    // that a blank line inside the body is not taken for it.
    if (size_t bare = bytes.find("\n\n"); bare != std::string_view::npos && (headEnd == std::string_view::npos || bare < headEnd)) {
        headEnd = bare;
        sepLen = 2;
    }
    if (headEnd == std::string_view::npos) {
        if (bytes.size() > kHttpMaxReply) return HttpResult::TooLarge;
        return complete ? (bytes.empty() ? HttpResult::Closed : HttpResult::BadReply) : HttpResult::Closed;
    }
    std::string_view head = bytes.substr(0, headEnd);
    std::string_view body = bytes.substr(headEnd + sepLen);

    HttpReply reply;
    bool first = true;
    // The test of first makes the loop run once even for an empty head, which then fails as a bad
    // status line.
    while (!head.empty() || first) {
        size_t eol = head.find('\n');
        std::string_view line = head.substr(0, eol);
        head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            // "HTTP/1.x SSS reason"
            if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return HttpResult::BadReply;
            // In "HTTP/1.1 200 OK" the code is at 9 to 11, a space at 12 and the reason from 13. A
            // line that stops after the code is accepted with an empty reason.
            std::string_view code = line.substr(9, 3);
            if (!isDigits(code) || (line.size() > 12 && line[12] != ' ')) return HttpResult::BadReply;
            reply.status = std::stoi(std::string(code));
            if (reply.status < 100) return HttpResult::BadReply;
            reply.reason = line.size() > 13 ? std::string(line.substr(13)) : std::string();
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return HttpResult::BadReply;
        std::string_view name = line.substr(0, colon);
        // This also refuses a continuation line that starts with a space or tab, and a space
        // before the colon.
        if (!isToken(name)) return HttpResult::BadReply;
        std::string_view value = trim(line.substr(colon + 1));
        for (unsigned char c : value)
            if ((c < 0x20 && c != '\t') || c == 0x7f) return HttpResult::BadReply;
        reply.headers.emplace_back(std::string(name), std::string(value));
    }

    // Chunked framing wins over a Content-Length sent with it. "identity" means no transfer
    // coding, so the length rules below apply.
    if (const std::string* te = reply.header("Transfer-Encoding"); te && !zarn::equalsIgnoreCase(*te, "identity")) {
        if (!zarn::equalsIgnoreCase(*te, "chunked")) return HttpResult::BadReply;
        const HttpResult chunks = readChunks(body, reply.body);
        // Without this, an unfinished chunked body already over the limit would still ask for more
        // bytes.
        if (chunks == HttpResult::Closed && headEnd + sepLen + body.size() > kHttpMaxReply) return HttpResult::TooLarge;
        if (chunks != HttpResult::Ok) return chunks;
    } else if (const std::string* length = reply.header("Content-Length")) {
        // Nine digits at most, so neither stoul nor the sum below can overflow.
        if (!isDigits(*length) || length->size() > 9) return HttpResult::BadReply;
        size_t want = std::stoul(*length);
        if (headEnd + sepLen + want > kHttpMaxReply) return HttpResult::TooLarge;
        if (body.size() < want) return complete ? HttpResult::Closed : HttpResult::Closed;
        // Bytes beyond the announced length are dropped.
        reply.body = std::string(body.substr(0, want));
    } else {
        if (bytes.size() > kHttpMaxReply) return HttpResult::TooLarge;
        if (!complete) return HttpResult::Closed;  // the body runs to the end of the connection
        reply.body = std::string(body);
    }
    out = std::move(reply);
    return HttpResult::Ok;
}

HttpResult httpGet(const std::string& url, double timeoutSeconds, HttpReply& out) {
    HttpUrl target;
    if (!parseHttpUrl(url, target)) return HttpResult::BadUrl;

    addrinfo hints{};
    // Only IPv4 results are asked for, which is why the first one can be copied into a
    // sockaddr_in.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(target.port);
    if (getaddrinfo(target.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        return HttpResult::ResolveFailed;
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);

    // The clock starts after the look-up, which blocks for as long as the resolver takes. A zero
    // or negative timeout gives a deadline that has already come.
    const auto deadline = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(
                                             (timeoutSeconds > 0 ? timeoutSeconds : 0) * 1e6));
    Socket sock(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (sock.fd() < 0) return HttpResult::ConnectFailed;
    if (::connect(sock.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return HttpResult::ConnectFailed;
        // A non-blocking connect finishes in the background: the socket becomes writable on
        // success and on failure alike, so SO_ERROR must be read to tell them apart.
        pollfd p{sock.fd(), POLLOUT, 0};
        int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready == 0) return HttpResult::TimedOut;
        int error = 0;
        socklen_t len = sizeof error;
        if (ready < 0 || getsockopt(sock.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return HttpResult::ConnectFailed;
    }

    // The port is named only when it is not 80, the default of the scheme.
    std::string hostHeader = target.host + (target.port == 80 ? std::string() : ":" + port);
    std::string request = "GET " + target.path + " HTTP/1.1\r\nHost: " + hostHeader +
                          "\r\nUser-Agent: GameSpyHTTP/1.0\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, so sent marks where the next call goes on.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a SIGPIPE,
        // which would end the program by default.
        ssize_t n = ::send(sock.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return HttpResult::ConnectFailed;
        pollfd p{sock.fd(), POLLOUT, 0};
        if (::poll(&p, 1, remainingMs(deadline)) == 0 || remainingMs(deadline) == 0) return HttpResult::TimedOut;
    }

    std::string received;
    char buffer[4096];
    for (;;) {
        // The whole buffer is parsed again on each pass; the size limit bounds that work. On the
        // first pass it is empty, which gives Closed and leads to the first read.
        HttpResult partial = parseHttpReply(received, false, out);
        if (partial != HttpResult::Closed) return partial;
        int wait = remainingMs(deadline);
        if (wait == 0) return HttpResult::TimedOut;
        pollfd p{sock.fd(), POLLIN, 0};
        int ready = ::poll(&p, 1, wait);
        if (ready == 0) return HttpResult::TimedOut;
        if (ready < 0 && errno != EINTR) return HttpResult::ConnectFailed;
        ssize_t n = ::recv(sock.fd(), buffer, sizeof buffer, 0);
        // The peer has closed: a body without a length is now whole, while a reply cut short gives
        // its error.
        if (n == 0) return parseHttpReply(received, true, out);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return HttpResult::Closed;
        }
        received.append(buffer, static_cast<size_t>(n));
        if (received.size() > kHttpMaxReply + 1) return HttpResult::TooLarge;
    }
}

}  // namespace vosk::qv
