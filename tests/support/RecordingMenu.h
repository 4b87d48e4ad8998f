#pragma once
// A menu that records the lines the game gives it (the flag notices among the game-info lines),
// beside placing them as the menu does, and counts its HUD set-ups.
#include <string>
#include <utility>
#include <vector>

#include "QvMenu/QvMenu.h"

namespace korrin_test {

class RecordingMenu : public vosk::qv::QvMenu {
public:
    struct Line {
        std::u16string text;
        int type = 0;
    };
    void outputKillMessage(const std::u16string& text, int type) override {
        killLines.push_back({text, type});
        QvMenu::outputKillMessage(text, type);
    }
    void outputGameInfoMessage(const std::u16string& text, int type) override {
        gameInfoLines.push_back({text, type});
        QvMenu::outputGameInfoMessage(text, type);
    }
    void outputLocalKillMessage(const std::u16string& text) override {
        localKillLines.push_back(text);
        QvMenu::outputLocalKillMessage(text);
    }
    void hitFromPos(unsigned char sector, float strength) override { hits.emplace_back(sector, strength); }
    void initHud() override { ++hudSetUps; }

    std::vector<Line> killLines;
    std::vector<Line> gameInfoLines;
    std::vector<std::u16string> localKillLines;
    std::vector<std::pair<unsigned char, float>> hits;  // sector 1 to 8, strength 0 to 0.75
    int hudSetUps = 0;
};

}  // namespace korrin_test
