#pragma once
// Channel output (prefixed lines on standard output) and debug messages delivered to callbacks.
#include <ostream>
#include <sstream>
#include <string>

namespace vosk::zarn {

// ---- Channel output -------------------------------------------------------------------------
// Each form writes "\n", the channel prefix and then the message; no newline follows.
enum class Channel { Debug, Log, Info, Warning, Error };

// The stream that channel output goes to: standard output unless a test redirects it.
std::ostream& channelStream();
void setChannelStream(std::ostream* stream);  // null restores standard output
// Writes out what the channels and standard output hold: the main loop calls it once at the end of
// each frame, so the frame's lines leave in one write, in the order they were printed.
void flushOutput();

// Stream form: writes "\nSTREAM_<CHANNEL>: " and returns the stream for the message. Both forms
// write nothing while the thread's lines are silenced (SilencedLines.h).
std::ostream& channel(Channel c);
inline std::ostream& streamDebug() { return channel(Channel::Debug); }
inline std::ostream& streamLog() { return channel(Channel::Log); }
inline std::ostream& streamInfo() { return channel(Channel::Info); }
inline std::ostream& streamWarning() { return channel(Channel::Warning); }
inline std::ostream& streamError() { return channel(Channel::Error); }

// Format form: writes "\nFORMAT_<CHANNEL>: " and the formatted message.
void formatChannel(Channel c, const char* format, ...) __attribute__((format(printf, 2, 3)));
void formatDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void formatLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void formatInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void formatWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void formatError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "STUB: <what> {<file>:<line>}.\n" on standard error for an operation that does nothing on the
// server: the one writer of such lines.
void printStub(const char* what, const char* file, int line);

// ---- Debug messages -------------------------------------------------------------------------
enum DebugType { DTDebug = 0, DTInfo = 1, DTWarning = 2, DTAssert = 3, DTError = 4, DTLog = 5 };
inline constexpr int DebugTypeCount = 6;

using DebugCallback = void (*)(DebugType type, const std::string& folder, const std::string& fileName, int line,
                               const std::string& expression, const std::string& message,
                               const std::string& sourcePath);

// A message is streamed into the object itself and delivered when it is destroyed.
class Debug : public std::ostringstream {
public:
    Debug(DebugType type, const std::string& path, int line, const std::string& expression);
    ~Debug() override;

    // Destroys (and so delivers) the pending message and starts a new one.
    static std::ostream& constdebug(DebugType type, const std::string& path, int line, const std::string& expression);
    // Delivers and forgets the pending message, if any (used at shutdown and by tests).
    static void flushPending();

    DebugType getType() const { return mType; }

private:
    DebugType mType;
    std::string mPath;
    std::string mExpression;
    int mLine;
};

// A type outside 0 to 5 is ignored by these.
void setDebugCallback(DebugType type, DebugCallback callback);
void turnOnAllDebug(int type);
void turnOffAllDebug(int type);
void turnOnDebug(int type, const std::string& name);
void turnOffDebug(int type, const std::string& name);
bool isDebugTypeEnabled(int type);

// Splits a source path at backslashes into its folder and file name.
void splitDebugPath(const std::string& path, std::string& folder, std::string& fileName);

}  // namespace vosk::zarn

// An assertion that reports and lets execution continue.
#define VOSK_ASSERT_MSG(cond, path, msg)                                                                    \
    do {                                                                                                    \
        if (!(cond)) ::vosk::zarn::Debug::constdebug(::vosk::zarn::DTAssert, path, __LINE__, #cond) << msg; \
    } while (0)
