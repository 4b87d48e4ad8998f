// The HUD set-up on the running server (the sample's Tiny in conquest, a dedicated server): the
// first line output takes the team pictures from the sample's two soldier templates and names the
// radio's control points; the welcome lines of the server settings are the info menu's; the info
// menu asked for while no game is being started from the menus changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "menuframework/Data.h"
#include "tools/playharness/PlayServer.h"

namespace {

// The text of the menu's data at the path.
std::string menuText(vosk::qv::QvMenu& menu, const char* path) {
    vosk::mosk::System& system = *menu.getMenuSystem();
    auto* data = dynamic_cast<vosk::mosk::Data*>(system.findNamedObject(path));
    if (data == nullptr) return "<none>";
    std::string text;
    for (int i = 0; data->character(system, i) != 0; ++i) text += static_cast<char>(data->character(system, i));
    return text;
}

}  // namespace

TEST(HudSetUpProgram, TheFirstLineOutputTakesTheSamplesTeamPicturesAndTheWelcomeLinesAreKept) {
    korrin_test::PlayServer server([](const std::filesystem::path& dir) { korrin::test::quickRounds(dir); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    vosk::qv::QvMenu& menu = *vosk::qv::qvMenu;
    // The settings' lines, each "_" read as a blank.
    EXPECT_EQ(menu.getWelcomeMessage(0), "Welcome to the Korrin sample server");
    EXPECT_EQ(menu.getWelcomeMessage(1), "Two teams, two maps: Tiny and Outpost");
    EXPECT_EQ(menuText(menu, "InfoMenu/InfoMenuComments2"), "Two teams, two maps: Tiny and Outpost");
    EXPECT_EQ(menu.getWelcomeMessage(2), "");

    for (int i = 0; i < 2; ++i) {
        server.send("debug.debugOutputMessage x 2\n");
        server.run(0.1);
    }
    EXPECT_EQ(korrin_test::occurrences(server.out(),
                                       "getTeamSkin - returning: SouthUniform\nSTREAM_DEBUG: "
                                       "getTeamSkin - returning: NorthUniform"),
              1)
        << server.out();
    EXPECT_EQ(menu.getTeamSkinName(1), "NorthUniform");
    EXPECT_EQ(menu.getTeamSkinName(2), "SouthUniform");
    const struct {
        const char* path;
        const char* picture;
    } pictures[] = {{"AxisTicketFlag", "Hud/north_ticket.tga"},
                    {"AxisTicketFlagLoad", "Hud/north_ticket.tga"},
                    {"AxisCtfFlag", "Hud/north_flag.tga"},
                    {"ChangeTeam/AxisTeamFlag", "Hud/north_flag.tga"},
                    {"AlliedTicketFlag", "Hud/south_ticket.tga"},
                    {"AlliedCtfFlag", "Hud/south_flag.tga"},
                    {"ChangeTeam/AlliedTeamFlag", "Hud/south_flag.tga"}};
    for (const auto& p : pictures) EXPECT_EQ(menuText(menu, p.path), p.picture) << p.path;
    // The sample's item templates by name.
    const struct {
        vosk::qv::QvMenu::HudItem item;
        const char* name;
    } items[] = {{vosk::qv::QvMenu::HIMedPack, "MedPack"},
                 {vosk::qv::QvMenu::HIExpPack, "ExpPack"},
                 {vosk::qv::QvMenu::HILandmine, "LandmineProjectile"},
                 {vosk::qv::QvMenu::HIRepairPack, "RepairPack"},
                 {vosk::qv::QvMenu::HIDetonator, "Detonator"}};
    for (const auto& i : items) {
        const vosk::zarn::world::IObjectTemplate* t = vosk::zarn::world::objectTemplateManager->getTemplate(i.name);
        EXPECT_EQ(menu.getHudItemTemplateId(i.item), t != nullptr ? static_cast<int>(t->getId()) : -1) << i.name;
    }
    EXPECT_GT(vosk::qv::menu::hudManager->getRadio()->getNrOfControlPoints(), 0);

    // No game started from the menus on the dedicated server: only the debug line.
    const int loadState = menu.getLoadState();
    menu.activateInfoMenu();
    EXPECT_EQ(menu.getLoadState(), loadState);
    EXPECT_EQ(menuText(menu, "InfoMenu/InfoMenuHeading"), "");
}
