/*
 * Works on text byte by byte, with case folding that covers only the ASCII letters, whatever the
 * locale. The comparisons share one loop and differ in how they read their limit. The path helpers
 * take both slashes as delimiters and look at the text alone, not at the file system. The get
 * variants copy their argument and run the in-place ones on the copy. The checks of script words
 * and file names refuse a text rather than repair it.
 */
#include "Engine/Core/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Engine/Core/Debug.h"

namespace vosk::zarn {

namespace {

// Bytes from 0x80 up pass unchanged, so a UTF-8 sequence is not damaged, but its accented letters
// keep their case.
inline unsigned char lowerByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char upperByte(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Compares up to the first NUL of either text, at most `limit` characters.
int compareNoCase(const std::string& a, const std::string& b, size_t limit) {
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    // The loop returns at the first NUL, whether the texts agree there or not, so a limit of
    // SIZE_MAX does not read past either end. "ab" against "abc" gives 0 - 'c' = -99.
    for (size_t i = 0; i < limit; ++i) {
        int ca = lowerByte(static_cast<unsigned char>(pa[i]));
        int cb = lowerByte(static_cast<unsigned char>(pb[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

size_t lastDelimiter(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

std::string formatString(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // n is the length the whole text needs, so 300 is no error: the buffer then holds the first
    // 255 characters. Only a negative n means that the formatting failed.
    if (n < 0) return std::string();
    return std::string(buffer);
}

int compareIgnoreCase(const std::string& a, const std::string& b) { return compareNoCase(a, b, SIZE_MAX); }

int compareIgnoreCase(const std::string& a, const std::string& b, int n) {
    // A limit of 0 answers 1 here, while equalsIgnoreCase answers true for it; a negative limit
    // compares the whole texts.
    if (n == 0) return 1;
    if (n < 0) return compareNoCase(a, b, SIZE_MAX);
    return compareNoCase(a, b, static_cast<size_t>(n));
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) { return compareNoCase(a, b, SIZE_MAX) == 0; }

bool equalsIgnoreCase(const std::string& a, const std::string& b, int n) {
    if (n == 0) return true;
    if (n < 0) return compareNoCase(a, b, SIZE_MAX) == 0;
    return compareNoCase(a, b, static_cast<size_t>(n)) == 0;
}

void setUpperCase(std::string& s) {
    for (char& c : s) {
        // An embedded NUL ends the work, as it ends the comparisons: the bytes after it keep their
        // case.
        if (c == '\0') break;
        c = static_cast<char>(upperByte(static_cast<unsigned char>(c)));
    }
}

void setLowerCase(std::string& s) {
    for (char& c : s) {
        if (c == '\0') break;
        c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    }
}

std::string getUpperCase(const std::string& s) {
    std::string r(s);
    setUpperCase(r);
    return r;
}

std::string getLowerCase(const std::string& s) {
    std::string r(s);
    setLowerCase(r);
    return r;
}

std::string extractFileExt(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string extractFileName(const std::string& path) {
    size_t d = lastDelimiter(path);
    return d == std::string::npos ? path : path.substr(d + 1);
}

std::string extractFilePath(const std::string& path, char delimiter) {
    size_t d = lastDelimiter(path);
    if (d == std::string::npos) return std::string();
    // Only the last delimiter is replaced by the one asked for: "a\b\c" with '/' gives "a\b/".
    return path.substr(0, d) + delimiter;
}

std::string extractFileNameWithoutExt(const std::string& path) {
    // The folders go first, so that a dot in one of them is not taken for the extension's:
    // "v1.2/readme" gives "readme". Only the last extension is cut: "a.tar.gz" gives "a.tar".
    std::string name = extractFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string extractEverythingExceptExt(const std::string& path) {
    std::string p = getFixPathDelimiters(path, '/');
    size_t dot = p.rfind('.');
    return dot == std::string::npos ? p : p.substr(0, dot);
}

void fixPathDelimiters(std::string& path, char delimiter) {
    for (char& c : path)
        if (c == '/' || c == '\\') c = delimiter;
}

void fixPath(std::string& path, char delimiter) {
    // An empty path stays empty; with a delimiter added it would name the root folder.
    if (path.empty()) return;
    fixPathDelimiters(path, delimiter);
    if (path.back() != delimiter) path += delimiter;
}

std::string getFixPathDelimiters(const std::string& path, char delimiter) {
    std::string r(path);
    fixPathDelimiters(r, delimiter);
    return r;
}

std::string getFixPath(const std::string& path, char delimiter) {
    std::string r(path);
    fixPath(r, delimiter);
    return r;
}

std::string escapeForLog(const std::string& text) {
    std::string out;
    // Read as unsigned, a byte such as 0xe9 is written as \xe9; a negative char would be widened
    // to ffffffe9.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", unsigned(c));
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool isScriptSafeValue(const std::string& value, bool quoted) {
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f || c == '"') return false;
        // The space is the one blank left to test, a tab being refused above as a control
        // character.
        if (!quoted && c == ' ') return false;
    }
    // An unquoted word that begins like a variable or a constant is replaced by its value when the
    // script is read back.
    if (!quoted && value.size() >= 2 && value[1] == '_' &&
        (value[0] == 'v' || value[0] == 'V' || value[0] == 'c' || value[0] == 'C'))
        return false;
    return true;
}

bool acceptsScriptWord(const char* what, const std::string& name) {
    if (!name.empty() && isScriptSafeValue(name, false)) return true;
    streamWarning() << what << ": \"" << escapeForLog(name)
                    << "\" refused: an empty name, or one with a blank, a quote, a control character or a beginning "
                       "of \"v_\" or \"c_\", cannot be kept in a script";
    return false;
}

bool isPlainFileName(const std::string& name) {
    // ".." is refused anywhere, so "a..b" fails too, while ".cfg" passes.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '"' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool isSettingsName(const std::string& name) { return name.size() <= kMaxSettingsNameLength && isPlainFileName(name); }

}  // namespace vosk::zarn
