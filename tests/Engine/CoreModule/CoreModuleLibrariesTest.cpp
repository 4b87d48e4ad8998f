/*
 * Drives LoadLibrary, GetProcAddress and FreeLibrary against a real plugin, a missing file and
 * null arguments. The fixture catches the channel's output in a string stream, so the tests can
 * check the returned values and the exact warnings that go with a failure.
 */
#include "Engine/Core/CoreModuleLibraries.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;

namespace {

class LibraryShims : public ::testing::Test {
protected:
    void SetUp() override { setChannelStream(&out); }
    // The stream dies with the fixture, so the channel must let go of it here.
    void TearDown() override { setChannelStream(nullptr); }
    std::ostringstream out;
};

TEST_F(LibraryShims, LoadFindAndUnloadARealLibrary) {
    LibraryHandle library = LoadLibrary(korrin_test::binaryPath(TEST_PLUGIN_FILE).c_str());
    ASSERT_NE(library, nullptr) << out.str();
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(library, "korrinTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 4711);
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(GetProcAddress(library, "noSuchSymbol"), nullptr);
    // rfind with position 0 looks at the start alone: the text must begin with these lines, while
    // the loader's own words after them are left open.
    EXPECT_EQ(out.str().rfind(
                  "\nSTREAM_WARNING: dlsym(\"noSuchSymbol\") failed!\nSTREAM_WARNING:  ... dlerror() says: \"", 0),
              0u)
        << out.str();
    EXPECT_EQ(out.str().back(), '.');
    EXPECT_EQ(FreeLibrary(library), 0);
}

TEST_F(LibraryShims, AMissingLibraryGivesTheLoaderLines) {
    const char* path = "/nonexistent/libKorrinMissing.so";
    EXPECT_EQ(LoadLibrary(path), nullptr);
    const std::string text = out.str();
    const std::string head =
        "\nSTREAM_WARNING: dlopen(\"/nonexistent/libKorrinMissing.so\") failed!"
        "\nSTREAM_WARNING:  ... dlerror() says: \"";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    // Different first and last positions mean that the name occurs at least twice.
    EXPECT_NE(text.find("libKorrinMissing.so"), text.rfind("libKorrinMissing.so"));  // the loader names it too
    EXPECT_EQ(text.substr(text.size() - 2), "\".");
}

TEST_F(LibraryShims, NullArgumentsAreRefused) {
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "main"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), -1);
    EXPECT_NE(out.str().find("\nSTREAM_ERROR:  ... but dlerror() returned NULL?!"), std::string::npos) << out.str();
}

}  // namespace
