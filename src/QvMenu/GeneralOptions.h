#pragma once
// The general options of the local player as the game sets them from code. The server has no
// options pages: the name is kept for the process and saving writes nothing yet.
#include <string>

#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class GeneralOptions final : public MenuPage {
public:
    static void setPlayerName(const std::string& name) { playerName() = name; }
    static const std::string& getPlayerName() { return playerName(); }
    // The campaign's share of bots and of the processor for them, in percent, stored as given.
    // The skirmish's and the campaign's share of bots and of the processor for them, in percent:
    // each writes its name, ": " and the value on the debug stream and stores it unclamped.
    static void setSkirmishPercentageOfBots(int percentage) { setPercentage("setSkirmishPercentageOfBots", 0, percentage); }
    static int getSkirmishPercentageOfBots() { return percentages()[0]; }
    static void setSkirmishPercentageOfCpu(int percentage) { setPercentage("setSkirmishPercentageOfCpu", 1, percentage); }
    static int getSkirmishPercentageOfCpu() { return percentages()[1]; }
    static void setCampaignPercentageOfBots(int percentage) { setPercentage("setCampaignPercentageOfBots", 2, percentage); }
    static int getCampaignPercentageOfBots() { return percentages()[2]; }
    static void setCampaignPercentageOfCpu(int percentage) { setPercentage("setCampaignPercentageOfCpu", 3, percentage); }
    static int getCampaignPercentageOfCpu() { return percentages()[3]; }

    // The crosshair colour: each component clamped to 0 to 255 and kept as a float
    // ("setCrossHairColor: " and the three values on the debug stream).
    static void setCrossHairColor(int red, int green, int blue);
    static const float* getCrossHairColor() { return colours(); }
    // The radio tool tips' colour, kept as given.
    static void setRadioToolTipColor(float red, float green, float blue);
    static const float* getRadioToolTipColor() { return colours() + 3; }
    // The minimap does not turn ("setStaticMinimap: "), and its transparency in percent
    // ("setmMinimapTransparency: ", stored unclamped). The in-game map node does not take them yet.
    static void setStaticMinimap(bool on);
    static bool getStaticMinimap() { return minimap()[0] != 0; }
    static void setMinimapTransparency(int percent);
    static int getMinimapTransparency() { return minimap()[1]; }

    // The user's connection setting (the profile's "game.setConnection %d"); the browser's limit
    // of concurrent server queries follows it.
    static void setConnection(int connection);
    static int getConnection() { return connectionSetting(); }

    // Writes the profile's general options script. While it writes, the saving flag is set: the
    // menu then takes line counts of its chat list under the old style too. Without the options
    // pages there is no script to write yet.
    static void saveGeneralOptionsFromCode() {
        if (saving()) return;
        saving() = true;
        saving() = false;
    }
    static bool isSaving() { return saving(); }

    // The tool tips on or off ("setToolTip: " and the value on the debug stream). Off hides the
    // tip on screen, its time 0, and fades the text tip; on hides the text tip and shows it anew
    // with "TOOLTIP_ON" and "TOOLTIP_TURN_OFF". Without a tool-tip manager only the setting changes.
    static void setToolTip(bool on);
    static bool getToolTip() { return toolTipFlags()[0]; }
    // The radio tips on or off: the tool-tip manager shows them accordingly.
    static void setRadioToolTip(bool on);
    static bool getRadioToolTip() { return toolTipFlags()[1]; }

private:
    static std::string& playerName() {
        static std::string name;
        return name;
    }
    static bool& saving() {
        static bool flag = false;
        return flag;
    }
    static int& connectionSetting() {
        static int connection = 0;
        return connection;
    }
    static bool* toolTipFlags() {
        static bool flags[2] = {false, false};
        return flags;
    }
    static void setPercentage(const char* name, int which, int percentage);
    static int* percentages() {
        static int values[4] = {100, 20, 100, 20};
        return values;
    }
    static float* colours() {
        static float values[6] = {1.0f, 1.0f, 1.0f, 0.7f, 0.7f, 0.7f};
        return values;
    }
    static int* minimap() {
        static int values[2] = {1, 20};
        return values;
    }
};

}  // namespace vosk::qv::menu
