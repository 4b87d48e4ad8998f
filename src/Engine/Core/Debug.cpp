#include "Engine/Core/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <vector>

#include "Engine/Core/Hash.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/SilencedLines.h"

namespace vosk::zarn {

namespace {

std::ostream* gChannelStream = nullptr;

const char* const kStreamPrefix[] = {
    "\nSTREAM_DEBUG: ", "\nSTREAM_LOG: ", "\nSTREAM_INFO: ", "\nSTREAM_WARNING: ", "\nSTREAM_ERROR: "};
const char* const kFormatPrefix[] = {
    "\nFORMAT_DEBUG: ", "\nFORMAT_LOG: ", "\nFORMAT_INFO: ", "\nFORMAT_WARNING: ", "\nFORMAT_ERROR: "};

// Where a silenced stream-form line goes: a stream without a buffer takes nothing.
std::ostream& silencedLine() {
    thread_local std::ostream sink(nullptr);
    return sink;
}

void vformatChannel(Channel c, const char* format, va_list args) {
    if (SilencedLines::active() || !PeerLineBudget::linePasses()) return;
    // Formatted messages are not limited in length: format into a buffer of the right size.
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::ostream& out = channelStream();
    out << kFormatPrefix[static_cast<int>(c)];
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.write(small, n);
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        out.write(big.data(), n);
    }
    // Not flushed: the line leaves with the frame's others, in order (zarn::flushOutput).
}

using NameSet = Hash<std::string, char, StringHashFunc>;

struct DebugState {
    DebugCallback callbacks[DebugTypeCount] = {};
    bool enabled[DebugTypeCount] = {true, true, true, true, true, true};
    NameSet* exceptions[DebugTypeCount] = {};
    Debug* pending = nullptr;

    DebugState() {
        for (auto& e : exceptions) e = new NameSet(StringHashFunc(), 3011);
    }
    ~DebugState() {
        for (auto& e : exceptions) e->clear();
    }
};

DebugState& state() {
    // Never destroyed: messages may be raised from static destructors.
    static DebugState* s = new DebugState();
    return *s;
}

bool validType(int type) { return type >= 0 && type < DebugTypeCount; }

}  // namespace

std::ostream& channelStream() { return gChannelStream ? *gChannelStream : std::cout; }
void setChannelStream(std::ostream* stream) { gChannelStream = stream; }

// Each message begins with its line break, so what a write hands over ends inside its last line: a
// reader by lines (tail -f | grep) would see that line only with the next write, maybe seconds
// later. A line end goes after it; the next message's own break then leaves one empty line.
namespace {
void endLastLine() {
#ifdef __GLIBC__
    if (stdout->_IO_write_ptr > stdout->_IO_write_base && stdout->_IO_write_ptr[-1] != '\n') std::fputc('\n', stdout);
#endif
}
}  // namespace

void flushOutput() {
    if (gChannelStream != nullptr) gChannelStream->flush();
    endLastLine();
    std::fflush(stdout);
}

std::ostream& channel(Channel c) {
    if (SilencedLines::active() || !PeerLineBudget::linePasses()) return silencedLine();
    return channelStream() << kStreamPrefix[static_cast<int>(c)];
}

void formatChannel(Channel c, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vformatChannel(c, format, args);
    va_end(args);
}

#define VOSK_DEFINE_FORMAT(fn, ch)        \
    void fn(const char* format, ...) {    \
        va_list args;                     \
        va_start(args, format);           \
        vformatChannel(ch, format, args); \
        va_end(args);                     \
    }
VOSK_DEFINE_FORMAT(formatDebug, Channel::Debug)
VOSK_DEFINE_FORMAT(formatLog, Channel::Log)
VOSK_DEFINE_FORMAT(formatInfo, Channel::Info)
VOSK_DEFINE_FORMAT(formatWarning, Channel::Warning)
VOSK_DEFINE_FORMAT(formatError, Channel::Error)
#undef VOSK_DEFINE_FORMAT

void printStub(const char* what, const char* file, int line) {
    // Standard output is written at the end of each frame: flush it first, so that the two
    // streams stay in order where they share a terminal.
    flushOutput();
    std::fprintf(stderr, "STUB: %s {%s:%d}.\n", what, file, line);
}

void splitDebugPath(const std::string& path, std::string& folder, std::string& fileName) {
    size_t last = path.rfind('\\');
    if (last == std::string::npos) {
        folder = path;
        fileName = path;
        return;
    }
    fileName = path.substr(last + 1);
    size_t before = last == 0 ? std::string::npos : path.rfind('\\', last - 1);
    size_t start = before == std::string::npos ? 0 : before + 1;
    folder = path.substr(start, last - start);
}

Debug::Debug(DebugType type, const std::string& path, int line, const std::string& expression)
    : mType(type), mPath(path), mExpression(expression), mLine(line) {}

Debug::~Debug() {
    if (!validType(mType)) return;
    DebugState& s = state();
    DebugCallback cb = s.callbacks[mType];
    if (cb == nullptr) return;
    std::string folder, fileName;
    splitDebugPath(mPath, folder, fileName);
    bool listed = s.exceptions[mType]->exists(folder);
    if (s.enabled[mType] == listed) return;
    cb(mType, folder, fileName, mLine, mExpression, str(), mPath);
}

std::ostream& Debug::constdebug(DebugType type, const std::string& path, int line, const std::string& expression) {
    DebugState& s = state();
    Debug* old = s.pending;
    s.pending = nullptr;
    delete old;
    s.pending = new Debug(type, path, line, expression);
    return *s.pending;
}

void Debug::flushPending() {
    DebugState& s = state();
    Debug* old = s.pending;
    s.pending = nullptr;
    delete old;
}

void setDebugCallback(DebugType type, DebugCallback callback) {
    if (validType(type)) state().callbacks[type] = callback;
}

void turnOnAllDebug(int type) {
    if (!validType(type)) return;
    state().enabled[type] = true;
    state().exceptions[type]->clear();
}

void turnOffAllDebug(int type) {
    if (!validType(type)) return;
    state().enabled[type] = false;
    state().exceptions[type]->clear();
}

void turnOnDebug(int type, const std::string& name) {
    if (!validType(type)) return;
    DebugState& s = state();
    if (s.enabled[type])
        s.exceptions[type]->remove(name);
    else
        s.exceptions[type]->add(name, 0);
}

void turnOffDebug(int type, const std::string& name) {
    if (!validType(type)) return;
    DebugState& s = state();
    if (s.enabled[type])
        s.exceptions[type]->add(name, 0);
    else
        s.exceptions[type]->remove(name);
}

bool isDebugTypeEnabled(int type) { return validType(type) && state().enabled[type]; }

}  // namespace vosk::zarn
