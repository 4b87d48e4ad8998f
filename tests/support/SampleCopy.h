#pragma once
// A copy of the repository's sample game for a server under test.
#include <filesystem>

namespace korrin_test {

// The All-Seeing Eye service answers queries on the game port + this.
inline constexpr int kAseQueryOffset = 123;

// Copies the sample game (the folder `sample`) to `dir`, without its logs. Servers of tests that
// run at the same time must not share the game port, nor a query port of the server-browser
// services: the copy's settings get a game port of their own (with the game port + 123 held too),
// the two GameSpy ports likewise. The game port, or -1 when the settings name none.
int copySample(const std::filesystem::path& sample, const std::filesystem::path& dir);

// The settings file the server reads at start in a game folder (mods/KORRIN/Settings/ServerSettings.con).
std::filesystem::path settingsFile(const std::filesystem::path& gameDir);

}  // namespace korrin_test
