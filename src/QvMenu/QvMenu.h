#pragma once
// The game menu as the game server sees it: the game-info lines (joins and the like, coloured by
// team) and the widening of texts for them. A dedicated server has no menu controller: the
// pointer stays null and nothing is announced.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "Engine/Core/Locale.h"

namespace vosk::qv::menu {

class QvMenu {
public:
    static constexpr size_t kMaxGameInfoMessages = 5;

    // Each byte through the engine's byte-to-character table.
    static std::u16string stringToWideString(const std::string& text) {
        std::u16string wide;
        wide.reserve(text.size());
        for (char c : text) wide.push_back(zarn::Locale::sAsciiToUnicodeLookupTable[static_cast<unsigned char>(c)]);
        return wide;
    }
    // Adds the line with its team colour; the oldest goes beyond the last five.
    void outputGameInfoMessage(const std::u16string& text, int team) {
        mGameInfoMessages.emplace_back(text, team);
        if (mGameInfoMessages.size() > kMaxGameInfoMessages) mGameInfoMessages.pop_front();
    }
    const std::deque<std::pair<std::u16string, int>>& getGameInfoMessages() const { return mGameInfoMessages; }

private:
    std::deque<std::pair<std::u16string, int>> mGameInfoMessages;
};

// The menu controller; null on a dedicated server.
inline QvMenu* menuController = nullptr;

}  // namespace vosk::qv::menu
