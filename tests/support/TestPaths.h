#pragma once
// Where the tests find the repository's files and the build's programs.
//
// The folders are compiled into one small source (TestPaths.cpp) only, so that no other test
// source's flags or text name them and a build in another clone can reuse the compiled tests.
#include <string>

namespace korrin_test {

// The repository's root folder, without a trailing slash.
const std::string& sourceDir();
// The build folder's root, without a trailing slash.
const std::string& binaryDir();
// `relative` (a path below the build folder, such as a program's file named to a test through
// korrin_test_uses_file) as a full path.
std::string binaryPath(const char* relative);

}  // namespace korrin_test
