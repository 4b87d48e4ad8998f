#pragma once
// Runs the openssl command-line tool in a scratch folder for interoperability tests.
#include <string>
#include <vector>

namespace korrin_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

bool haveOpenssl();
// Runs a shell command; its standard output is returned in out (standard error goes to a log in the folder).
bool run(const std::string& command, std::string* out = nullptr);
bool writeFile(const std::string& path, const std::vector<unsigned char>& data);
bool writeFile(const std::string& path, const std::string& data);
std::vector<unsigned char> readFile(const std::string& path);

// The big-endian bytes of every named number in "openssl rsa -text -noout" output
// (modulus, publicExponent, privateExponent, prime1, prime2, exponent1, exponent2, coefficient).
bool parseRsaText(const std::string& text, const std::string& name, std::vector<unsigned char>* out);

}  // namespace korrin_test
