#pragma once
// Text formatting, case-insensitive comparison and path helpers used throughout the engine.
#include <string>

namespace vosk::zarn {

// printf-style formatting; the result holds at most 255 characters.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

int compareIgnoreCase(const std::string& a, const std::string& b);
int compareIgnoreCase(const std::string& a, const std::string& b, int n);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
bool equalsIgnoreCase(const std::string& a, const std::string& b, int n);

void setUpperCase(std::string& s);
void setLowerCase(std::string& s);
std::string getUpperCase(const std::string& s);
std::string getLowerCase(const std::string& s);

std::string extractFileExt(const std::string& path);
std::string extractFileName(const std::string& path);
std::string extractFilePath(const std::string& path, char delimiter = '/');
std::string extractFileNameWithoutExt(const std::string& path);
std::string extractEverythingExceptExt(const std::string& path);
void fixPathDelimiters(std::string& path, char delimiter = '/');
void fixPath(std::string& path, char delimiter = '/');
std::string getFixPathDelimiters(const std::string& path, char delimiter = '/');
std::string getFixPath(const std::string& path, char delimiter = '/');

// A text as it may appear in a log line: bytes outside printable ASCII, the backslash and the
// double quote are written as escapes.
std::string escapeForLog(const std::string& text);

// Whether a value can be written into a script that the server writes itself so that running
// the script again gives it back unchanged: no control character (line feed included) and no
// double quote; a value written without quotes also holds no blank and does not begin like a
// variable or a constant ("v_", "c_").
bool isScriptSafeValue(const std::string& value, bool quoted);

// Whether a name can be written as one unquoted word of a script line the server writes, and read
// back as the same word: not empty, and isScriptSafeValue unquoted. When it cannot, a warning names
// `what` (the command that sets it) and the name.
bool acceptsScriptWord(const char* what, const std::string& name);

// Whether a name taken from outside can stand as one file or folder name in a path the server
// writes: not empty, no path separator (either kind) or drive colon, no "..", no double quote and
// no control character.
bool isPlainFileName(const std::string& name);

// The longest name of a profile's folder or of the server settings' file.
inline constexpr std::size_t kMaxSettingsNameLength = 64;
// A profile's folder name or the server settings' file name: one plain file name (above) of at
// most kMaxSettingsNameLength characters.
bool isSettingsName(const std::string& name);

// Ordering of names ignoring case, for ordered containers keyed by names.
struct LessIgnoreCase {
    bool operator()(const std::string& a, const std::string& b) const { return compareIgnoreCase(a, b) < 0; }
};

}  // namespace vosk::zarn
