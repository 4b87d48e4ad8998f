#pragma once
// The general options page ("Options/General", with the radio tool tips' and the crosshair's
// colours): the player name, the connection, the tool tips, the minimap and the shares of bots and
// of the processor, kept in the current profile's "GeneralOptions.con" together with the menu's
// chat list settings and the internet page's default address. The page manager holds the page;
// current() reaches it, or, while there is no page manager, one page of the process.
#include <string>

#include "QvMenu/MenuPage.h"

namespace vosk::mosk {
class StringData;
}

namespace vosk::qv::menu {

class GeneralOptions final : public MenuPage {
public:
    // The page manager's page; a page of the process while there is no page manager.
    static GeneralOptions& current();

    bool registerMenuData() override;
    bool registerMenuFunctions() override;

    // The name rules: an empty name becomes the lexicon's "DEFAULT_PLAYER_NAME"; line feeds and
    // carriage returns (each reported) and backslashes are removed. A result holding a double quote
    // or another control character could not read back from the settings file: it is refused with
    // a warning and the old name stays. The "PlayerName" item shows the name.
    void setPlayerName(std::string name);
    // The "PlayerName" item's text (at most 255 characters) taken as the name, without the rules.
    std::string& convertPlayerName();
    void clearPlayerName();
    const std::string& getPlayerName() const { return mPlayerName; }

    // Stored; a client game is told 1 to 4 as the modem, cable and LAN connection types.
    void setConnection(int connection);
    int getConnection() const { return mConnection; }
    // Off hides the tip on screen, its time 0, and fades the text tip; on hides the text tip and
    // shows it anew with "TOOLTIP_ON" and the tool-tip key's name, ": " and "TOOLTIP_TURN_OFF".
    void setToolTip(bool on);
    bool useToolTip() const { return mToolTip; }
    bool getToolTip() const { return mToolTip; }
    // Also the setting the spawn menu keeps aside.
    void setRadioToolTip(bool on);
    bool useRadioToolTip() const { return mRadioToolTip; }
    bool getRadioToolTip() const { return mRadioToolTip; }
    void setOldRadioToolTip(bool on) { mOldRadioToolTip = on; }
    bool getOldRadioToolTip() const { return mOldRadioToolTip; }
    // Each component clamped to 0 to 255, kept as a float.
    void setCrossHairColor(int red, int green, int blue);
    const float* getCrossHairColor() const { return mCrossHair; }
    // Kept as given; saved at once while a game exists.
    void setRadioToolTipColor(float red, float green, float blue);
    const float* getRadioToolTipColor() const { return mRadioColour; }
    void setStaticMinimap(bool on);
    bool getStaticMinimap() const { return mStaticMinimap; }
    // Percent, unclamped.
    void setMinimapTransparency(int percent);
    int getMinimapTransparency() const { return mMinimapTransparency; }
    // The shares in percent, unclamped.
    void setSkirmishPercentageOfBots(int percentage);
    void setSkirmishPercentageOfCpu(int percentage);
    void setCampaignPercentageOfBots(int percentage);
    void setCampaignPercentageOfCpu(int percentage);
    int getSkirmishPercentageOfBots() const { return mSkirmishBots; }
    int getSkirmishPercentageOfCpu() const { return mSkirmishCpu; }
    int getCampaignPercentageOfBots() const { return mCampaignBots; }
    int getCampaignPercentageOfCpu() const { return mCampaignCpu; }
    // The campaign's share as a fraction, the skirmish's while the menu starts a skirmish.
    float getPercentageOfBots() const;
    float getPercentageOfCpu() const;

    // ---- The settings files ----
    // The profile file's "PlayerName=" line (when it has one), then "Settings/GeneralOptions.con" run.
    bool loadGeneralOptions();
    // The pointer script and the profile's file rewritten, each value through its setter again;
    // then the options read back. A save never writes into the profile "Default".
    bool saveGeneralOptions();
    // A save made by code: none while one made by code runs, and no confirmation shown. Nothing is
    // written while there is no page manager.
    static bool saveGeneralOptionsFromCode();
    bool isSaving() const { return mSaving; }
    // The "Default" profile's options loaded and saved into the current profile.
    bool defaultGeneralOptions();

    // A colour component truncated toward zero, within the range of an int (0 for nan).
    static int truncatedComponent(float value);

private:
    void storePercentage(const char* name, int& field, int percentage);
    // The profile page's "ShowConfirmText" for a save, when neither profile page is shown.
    void confirmSave(bool saved) const;

    std::string mPlayerName;
    mosk::StringData* mPlayerNameData = nullptr;
    int mConnection = 2;
    bool mToolTip = false;
    bool mRadioToolTip = false;
    bool mOldRadioToolTip = false;
    float mCrossHair[3] = {1.0f, 1.0f, 1.0f};
    bool mStaticMinimap = true;
    int mMinimapTransparency = 20;
    int mSkirmishBots = 100;
    int mSkirmishCpu = 20;
    int mCampaignBots = 100;
    int mCampaignCpu = 20;
    float mRadioColour[3] = {0.7f, 0.7f, 0.7f};
    bool mSaving = false;
};

}  // namespace vosk::qv::menu
