/*
 * Runs shell commands and moves bytes to and from disk, so that tests can compare their results
 * with the openssl tool. A test creates a ScratchDir, writes its input there, calls run and reads
 * the output file back; the folder goes when the object does. parseRsaText turns the printed form
 * of a key into raw bytes.
 */
#include "OpensslTool.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/CommandOutput.h"

namespace korrin_test {

ScratchDir::ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korrin-secure-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy. If
    // it fails, mPath stays empty and the destructor removes nothing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) mPath = buffer.data();
}

ScratchDir::~ScratchDir() {
    if (!mPath.empty()) run("rm -rf '" + mPath + "'");
}

bool haveOpenssl() { return run("openssl version >/dev/null 2>&1"); }

bool run(const std::string& command, std::string* out) {
    int status = -1;
    std::string text = commandOutput(command, &status);
    if (out) *out = text;
    return status == 0;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}

bool writeFile(const std::string& path, const std::string& data) {
    return writeFile(path, std::vector<unsigned char>(data.begin(), data.end()));
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool parseRsaText(const std::string& text, const std::string& name, std::vector<unsigned char>* out) {
    std::istringstream in(text);
    std::string line;
    out->clear();
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            if (line.rfind(name + ":", 0) != 0) continue;
            // A small number is printed on the same line: "publicExponent: 65537 (0x10001)".
            const size_t open = line.find("(0x");
            if (open != std::string::npos) {
                std::string hex = line.substr(open + 3, line.find(')', open) - open - 3);
                // An odd digit count gets a leading zero so that pairs line up: "10001" becomes
                // "010001", the bytes 01 00 01.
                if (hex.size() % 2) hex = "0" + hex;
                for (size_t i = 0; i < hex.size(); i += 2)
                    out->push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
                return true;
            }
            inside = true;
            continue;
        }
        // The digits of a large number follow its name on indented lines, so the first line
        // without indentation belongs to the next field.
        if (line.empty() || (line[0] != ' ' && line[0] != '\t')) break;
        std::string hex;
        for (char c : line)
            if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            out->push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return !out->empty();
}

}  // namespace korrin_test
