/*
 * Parses HTTP URLs and replies without doing any network work itself. HttpReplyReader takes bytes
 * in pieces of any size: feed() appends them to mPending and repeats step() until the reply is
 * done, has failed or needs more bytes. The head decides how the body ends: at once, after a given
 * length, after the last chunk or when the connection closes. The caller reports that close
 * through finish(), and parseHttpReply wraps both calls for bytes already in memory.
 */
#include "Matchmaking/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Engine/Core/StringUtils.h"

namespace vosk::gamespy {

namespace {

// Refuses empty text, signs and blanks, so the number conversions that follow a check with it
// cannot throw for lack of digits.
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
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f || std::strchr("()<>@,;:\\\"/[]?={}", c) != nullptr) return false;
    return true;
}

}  // namespace

const std::string* HttpReply::header(std::string_view name) const {
    // The first header of that name wins when it is repeated. The pointer refers into `headers`
    // and lasts only as long as that entry does.
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && zarn::equalsIgnoreCase(key, std::string(name))) return &value;
    return nullptr;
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
        // An empty port, as in "host:", is refused, and at most five digits keep the conversion
        // far from overflow.
        if (!isDigits(port) || port.size() > 5) return false;
        unsigned long value = std::stoul(std::string(port));
        if (value == 0 || value > 65535) return false;
        result.port = static_cast<uint16_t>(value);
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return false;
    for (unsigned char c : authority)
        if (!(std::isalnum(c) || c == '.' || c == '-')) return false;
    // A blank or control character in the path would break the request line it is later placed in.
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
    // The byte must be unsigned: a negative value would index outside `hex`. A blank (0x20)
    // becomes "%20", from 0x20 >> 4 = 2 and 0x20 & 15 = 0.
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

bool splitHeaderLine(std::string_view line, std::string_view& name, std::string_view& value) {
    const size_t colon = line.find(':');
    // The name must be a token right up to the colon, so "Name : x" is refused. On failure neither
    // output is written.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return false;
    std::string_view v = trim(line.substr(colon + 1));
    for (unsigned char c : v)
        if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
    name = line.substr(0, colon);
    value = v;
    return true;
}

// Takes the head without its closing empty line. Ok means that the head is accepted and mState
// names how the body is read, not that the reply is complete. Incomplete means an interim reply
// was skipped, with mState left at Head.
HttpResult HttpReplyReader::readHead(std::string_view head) {
    HttpReply reply;
    std::string headerText;
    bool first = true;
    // Runs at least once, so an empty head is refused as a bad status line.
    while (!head.empty() || first) {
        const size_t eol = head.find('\n');
        std::string_view line = head.substr(0, eol);
        const std::string_view whole = head.substr(0, eol == std::string_view::npos ? head.size() : eol + 1);
        head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            // "HTTP/1.x SSS reason"
            if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return fail(HttpResult::BadReply);
            // In "HTTP/1.1 200 OK" the code sits at 9 to 11, a blank at 12 and the reason from 13
            // on. The reason may be missing.
            const std::string_view code = line.substr(9, 3);
            if (!isDigits(code) || (line.size() > 12 && line[12] != ' ')) return fail(HttpResult::BadReply);
            reply.status = std::stoi(std::string(code));
            if (reply.status < 100) return fail(HttpResult::BadReply);
            reply.reason = line.size() > 13 ? std::string(line.substr(13)) : std::string();
            continue;
        }
        std::string_view name, value;
        if (!splitHeaderLine(line, name, value)) return fail(HttpResult::BadReply);
        reply.headers.emplace_back(std::string(name), std::string(value));
        headerText.append(whole);
        // The last line lost its ending when the caller cut the head at the separator.
        if (eol == std::string_view::npos) headerText.append("\r\n");
    }
    if (reply.status < 200) return HttpResult::Incomplete;  // an interim reply: the real one follows
    // Stored only after each line has parsed, so a bad head does not replace mReply.
    mReply = std::move(reply);
    mHeaderText = std::move(headerText);
    // Tested before the length headers: such a reply has no body even when it names a
    // Content-Length.
    if (mHeadOnly || mReply.status == 204 || mReply.status == 304) {
        mTotal = 0;
        mState = Done;
    } else if (const std::string* te = mReply.header("Transfer-Encoding");
               te != nullptr && !zarn::equalsIgnoreCase(*te, "identity")) {
        // Transfer-Encoding takes precedence over Content-Length. A list such as "gzip, chunked"
        // is refused, as only plain chunking is read.
        if (!zarn::equalsIgnoreCase(*te, "chunked")) return fail(HttpResult::BadReply);
        mState = ChunkSize;
    } else if (const std::string* length = mReply.header("Content-Length")) {
        // Fifteen digits fit easily in 64 bits, so neither the conversion nor the sum below can
        // overflow.
        if (!isDigits(*length) || length->size() > 15) return fail(HttpResult::BadReply);
        const unsigned long long want = std::stoull(*length);
        if (mKeepBody && mHeadSize + want > kHttpMaxReply) return fail(HttpResult::TooLarge);
        mTotal = static_cast<long long>(want);
        mRemaining = static_cast<size_t>(want);
        mState = want == 0 ? Done : Length;
    } else {
        // With neither header, only the close of the connection marks the end, which finish()
        // handles.
        mState = ToClose;
    }
    return HttpResult::Ok;
}

void HttpReplyReader::addBody(std::string_view bytes) {
    mReply.body.append(bytes);
    mBodyBytes += bytes.size();
    // Must come last: the callers pass a view into mPending, which erasing would invalidate before
    // the bytes were copied.
    mPending.erase(0, bytes.size());
}

// One move of the reader over the pending bytes; `progressed` tells whether it could move.
HttpResult HttpReplyReader::step(bool& progressed) {
    progressed = false;
    // The inner minimum keeps the unsigned subtraction from wrapping once the limit is passed.
    const size_t room = kHttpMaxReply - std::min(kHttpMaxReply, mHeadSize + mBodyBytes);
    switch (mState) {
        case Head: {
            size_t end = mPending.find("\r\n\r\n"), sep = 4;
            // The earlier of the two separators ends the head. A missing one is npos, larger than
            // any position, so the comparison also works when only one is present.
            if (const size_t bare = mPending.find("\n\n"); bare != std::string::npos && bare < end) {
                end = bare;
                sep = 2;
            }
            if (end == std::string::npos)
                return mPending.size() > kHttpMaxReply ? fail(HttpResult::TooLarge) : HttpResult::Incomplete;
            if (end + sep > kHttpMaxReply) return fail(HttpResult::TooLarge);
            mHeadSize = end + sep;
            const std::string head = mPending.substr(0, end);
            mPending.erase(0, end + sep);
            const HttpResult result = readHead(head);
            if (result == HttpResult::Incomplete) mHeadSize = 0;  // the interim reply is gone
            if (mState == Failed) return result;
            // Incomplete together with `progressed` makes feed() step again, for body bytes
            // already pending or for the head after an interim reply.
            progressed = true;
            return HttpResult::Incomplete;
        }
        case Length: {
            // Takes no more than the announced length; bytes beyond it stay in mPending and never
            // reach the body.
            const size_t take = std::min(mRemaining, mPending.size());
            if (take == 0) return HttpResult::Incomplete;
            addBody(std::string_view(mPending).substr(0, take));
            mRemaining -= take;
            if (mRemaining == 0) mState = Done;
            progressed = true;
            return HttpResult::Incomplete;
        }
        case ToClose:
            if (mPending.empty()) return HttpResult::Incomplete;
            if (mKeepBody && mPending.size() > room) return fail(HttpResult::TooLarge);
            addBody(mPending);
            progressed = true;
            return HttpResult::Incomplete;
        case ChunkSize: {
            // The chunk's size in hexadecimal, extensions after ";" ignored.
            const size_t eol = mPending.find("\r\n");
            if (eol == std::string::npos || eol > 16 + 1024)
                return mPending.size() > 16 + 1024 ? fail(HttpResult::BadReply) : HttpResult::Incomplete;
            // The ";" may lie beyond this line, in the chunk's data, hence the minimum with `eol`.
            // "1a;x=y" leaves "1a", which is 1 * 16 + 10 = 26.
            const std::string_view size = trim(std::string_view(mPending).substr(0, std::min(eol, mPending.find(';'))));
            if (size.empty() || size.size() > 8) return fail(HttpResult::BadReply);
            size_t length = 0;
            for (char c : size) {
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                              : -1;
                if (digit < 0) return fail(HttpResult::BadReply);
                length = length * 16 + static_cast<size_t>(digit);
            }
            // Refused on the announced size, before the chunk's bytes are collected.
            if (mKeepBody && length > room) return fail(HttpResult::TooLarge);
            mPending.erase(0, eol + 2);
            mRemaining = length;
            // A chunk of size zero is the last one; only trailer lines follow it.
            mState = length == 0 ? Trailer : ChunkData;
            progressed = true;
            return HttpResult::Incomplete;
        }
        case ChunkData: {
            const size_t take = std::min(mRemaining, mPending.size());
            if (take == 0) return HttpResult::Incomplete;
            addBody(std::string_view(mPending).substr(0, take));
            mRemaining -= take;
            if (mRemaining == 0) mState = ChunkEnd;
            progressed = true;
            return HttpResult::Incomplete;
        }
        case ChunkEnd:
            // The line end after a chunk may arrive split, so one byte alone is not judged yet.
            if (mPending.size() < 2) return HttpResult::Incomplete;
            if (mPending.compare(0, 2, "\r\n") != 0) return fail(HttpResult::BadReply);
            mPending.erase(0, 2);
            mState = ChunkSize;
            progressed = true;
            return HttpResult::Incomplete;
        case Trailer: {
            // Header lines up to an empty one.
            const size_t eol = mPending.find("\r\n");
            if (eol == std::string::npos || eol > kHttpMaxReply)
                return mPending.size() > kHttpMaxReply ? fail(HttpResult::TooLarge) : HttpResult::Incomplete;
            // Trailer lines are dropped without being added to the reply's headers.
            mPending.erase(0, eol + 2);
            if (eol == 0) mState = Done;
            progressed = true;
            return HttpResult::Incomplete;
        }
        case Done: return HttpResult::Ok;
        case Failed: return mFailure;
    }
    return HttpResult::Incomplete;
}

HttpResult HttpReplyReader::feed(std::string_view bytes) {
    bool progressed = false;
    // A finished or failed reader repeats its result and ignores the new bytes.
    if (mState == Done || mState == Failed) return step(progressed);
    mFed += bytes.size();
    mPending.append(bytes);
    // For a reply with a two-byte body fed whole, the steps are Head, Length and Done, and the
    // last returns Ok. A step that cannot move ends the loop with Incomplete.
    for (;;) {
        const HttpResult result = step(progressed);
        if (result != HttpResult::Incomplete || !progressed) return result;
    }
}

// To be called once the connection has closed. A body cut short of its length or chunks stays
// Incomplete.
HttpResult HttpReplyReader::finish() {
    const HttpResult result = feed(std::string_view());
    if (result != HttpResult::Incomplete) return result;
    if (mState == ToClose) {
        mState = Done;
        return HttpResult::Ok;
    }
    // Bytes that never formed a final head are a bad reply; a close before the first byte remains
    // Incomplete.
    if (mState == Head && mFed > 0) return fail(HttpResult::BadReply);
    return HttpResult::Incomplete;
}

HttpResult parseHttpReply(std::string_view bytes, bool complete, HttpReply& out) {
    HttpReplyReader reader;
    HttpResult result = reader.feed(bytes);
    // `complete` tells that no more bytes will come, which lets a body without a stated length end
    // here. `out` is written only on Ok.
    if (result == HttpResult::Incomplete && complete) result = reader.finish();
    if (result == HttpResult::Ok) out = reader.reply();
    return result;
}

}  // namespace vosk::gamespy
