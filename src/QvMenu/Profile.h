#pragma once
// The profile page ("Profile", with the current profile in "Options/Profile"). A profile is a
// folder under "Settings/Profiles" holding one player's own settings files; its folder name is
// its display name with every blank written as an underscore. "Custom" is the profile in use when
// no other is chosen, "Default" holds the default settings and is never listed or saved into.
//
// The page makes a profile current ("game.setProfile", the page manager), keeps the choice in
// "Settings/Profile.con" with the four pointer scripts of "Settings/" aimed at the profile's own
// files, lists the profiles with their players' names, and creates, switches to and deletes
// profile folders without ever leaving one profile's folder.
#include <cstddef>
#include <string>

#include "QvMenu/MenuPage.h"
#include "QvMenu/QvListBoxData.h"

namespace vosk::mosk {
class StringData;
}

namespace vosk::qv::menu {

class CampaignMenu;

class Profile final : public MenuPage {
public:
    // The folder of every profile, relative to the settings path.
    static constexpr const char* kProfilesFolder = "Settings/Profiles";
    // The longest name a typed profile name is cut to.
    static constexpr std::size_t kMaxTypedName = 255;

    Profile() = default;
    // Gives the profile list back to the menu system's name tree.
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // "Options/Profile"; "Profile/ProfileName", "ShowProfileError", "ShowProfile",
    // "ShowMainProfile" and "ProfileList" (column 0 the player name, column 1 from 250 the
    // profile). False only when the list could not be registered.
    bool registerMenuData() override;
    bool registerMenuFunctions() override;

    // ---- The list ----
    // The list filled from the profile folders (every folder but "Default"; "Custom" shown with
    // its lexicon text), the current profile's row focused and its player name taken; the held
    // sound and video values dropped.
    bool initProfile();
    // The typed name and the player name emptied (nothing while the menu is busy).
    bool newProfile();
    // The focused row's player name and profile taken and the profile switched to; a focus past
    // the end moves to the last row.
    bool selectProfile();
    bool scrollUpProfileList() { return mProfileList.scrollUp(), true; }
    bool scrollDownProfileList() { return mProfileList.scrollDown(), true; }

    // ---- The profile files ----
    // Makes the named profile current. The name must be one plain name. A profile without a
    // folder changes nothing once the start-up load ran; before it, the first such name falls
    // back to "Custom", which is saved, and the program restarts.
    void setProfile(std::string name);
    // The profile of the profile name made current, the choice file and the four pointer scripts
    // written, its settings loaded; the player name in use stays and is saved into the profile.
    bool saveProfile();
    // Once per run: the choice file run, the control maps loaded, the video options reset and the
    // list filled.
    bool loadProfile();
    // The player name of a profile's "GeneralOptions.con": empty when it cannot be read, the
    // lexicon's "DEFAULT_PLAYER_NAME" when it holds none.
    std::string getPlayerName(const std::string& folderName) const;
    // Blanks to underscores, and back.
    static std::string getValidSaveProfileName(std::string name);
    static std::string getValidLoadProfileName(std::string name);

    // ---- Using and deleting ----
    // The typed name checked (at most 255 characters, the plain-name rules, the 13 forbidden
    // characters; "ShowProfileError" 1 on refusal), the profile made from the current one's files
    // when it has no folder yet, then switched to.
    bool useProfile();
    // The focused profile's files and those of its sub-folders removed, then those folders and its
    // own; the row removed. "Custom" is refused with an error dialog.
    bool deleteProfile();

    // ---- State ----
    void setProfileName(std::string name);
    const std::string& getProfile() const { return mProfile; }
    const std::string& getProfileName() const { return mProfileName; }
    int getShowProfile() const { return mShowProfile ? 1 : 0; }
    void setShowProfile(int show) { mShowProfile = show != 0; }
    int getShowMainProfile() const { return mShowMainProfile; }
    void setShowMainProfile(int show) { mShowMainProfile = show; }
    bool getProfileLoaded() const { return mProfileLoaded; }
    void setProfileLoaded(bool loaded) { mProfileLoaded = loaded; }
    int getShowProfileError() const { return mShowProfileError; }
    void setShowProfileError(int show) { mShowProfileError = show; }
    // How often the start-up load ran.
    int getLoadCount() const { return mLoads; }
    mosk::QvListBoxData& getProfileList() { return mProfileList; }
    // The sound page's detail and quality and the video page's lightmaps and detail texture held
    // across a switch; -1 while none is held.
    int getHeldSoundDetail() const { return mHeldSoundDetail; }
    int getHeldSoundQuality() const { return mHeldSoundQuality; }
    int getHeldLightmaps() const { return mHeldLightmaps; }
    int getHeldDetailTexture() const { return mHeldDetailTexture; }

private:
    // The current profile (and its item) and the display name (and its item) for a folder name.
    void makeCurrent(const std::string& folderName);
    // The choice file and the four pointer scripts for the current profile.
    void writeProfileFiles() const;
    // The folder work of useProfile for the accepted name.
    void createProfileFolder(const std::string& name) const;
    // The held values given back to the sound and video pages.
    void giveBackHeldValues() const;

    std::string mProfile = "Custom";
    mosk::StringData* mProfileData = nullptr;
    std::string mProfileName;
    mosk::StringData* mProfileNameData = nullptr;
    int mShowProfileError = 0;
    bool mShowProfile = false;
    int mShowMainProfile = 1;
    mosk::QvListBoxData mProfileList{"ProfileList"};
    bool mListRegistered = false;
    bool mProfileLoaded = false;
    // The start-up fallback to "Custom" ran (it runs at most once).
    bool mFellBack = false;
    int mLoads = 0;
    int mHeldSoundDetail = -1;
    int mHeldSoundQuality = -1;
    int mHeldLightmaps = -1;
    int mHeldDetailTexture = -1;
};

// The campaign page after a profile came into use: its map list and the new profile's save slot
// read again.
void reloadCampaignPage(CampaignMenu& page);

}  // namespace vosk::qv::menu
