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
    static void setCampaignPercentageOfBots(int percentage) { campaignPercentages()[0] = percentage; }
    static int getCampaignPercentageOfBots() { return campaignPercentages()[0]; }
    static void setCampaignPercentageOfCpu(int percentage) { campaignPercentages()[1] = percentage; }
    static int getCampaignPercentageOfCpu() { return campaignPercentages()[1]; }

    // The user's connection setting (the profile's "game.setConnection %d"); the browser's limit
    // of concurrent server queries follows it.
    static void setConnection(int connection) { connectionSetting() = connection; }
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
    static int* campaignPercentages() {
        static int percentages[2] = {100, 20};
        return percentages;
    }
};

}  // namespace vosk::qv::menu
