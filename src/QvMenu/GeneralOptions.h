#pragma once
// The general options of the local player as the game sets them from code. The server has no
// options pages: the name is kept for the process and saving writes nothing.
#include <string>

namespace vosk::qv::menu {

class GeneralOptions {
public:
    static void setPlayerName(const std::string& name) { playerName() = name; }
    static const std::string& getPlayerName() { return playerName(); }
    // The campaign's share of bots and of the processor for them, in percent, stored as given.
    static void setCampaignPercentageOfBots(int percentage) { campaignPercentages()[0] = percentage; }
    static int getCampaignPercentageOfBots() { return campaignPercentages()[0]; }
    static void setCampaignPercentageOfCpu(int percentage) { campaignPercentages()[1] = percentage; }
    static int getCampaignPercentageOfCpu() { return campaignPercentages()[1]; }

private:
    static std::string& playerName() {
        static std::string name;
        return name;
    }
    static int* campaignPercentages() {
        static int percentages[2] = {100, 20};
        return percentages;
    }
};

// Saves the general options; without options pages there is nothing to write.
inline void saveGeneralOptionsFromCode() {}

}  // namespace vosk::qv::menu
