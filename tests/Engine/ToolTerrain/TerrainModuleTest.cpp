// The terrain module: its twenty "TerrainEditor" commands as registered and run as script lines,
// and the edit-mode constants.
#include "Engine/ToolTerrain/TerrainModule.h"
#include "TerrainEditorSupport.h"
#include "engine/console/ConsoleObject.h"

namespace terrain_editor_test {

namespace {

using E = TerrainEditor;

// Adds the registered commands to the base fixture, which resets the editor's state before and
// after a case; the registration itself stays for the whole process.
class TerrainModuleTest : public EditorFixture {
protected:
    TerrainModuleTest() {
        // A static local is initialised once, so init() runs for the first case and its answer is
        // kept for the later ones. The module is static as well, so it outlives the case that
        // created it.
        static bool registered = [] {
            static tool::TerrainModule module;
            return module.init();
        }();
        EXPECT_TRUE(registered);
    }
};

TEST_F(TerrainModuleTest, RegistersTwentyCommandsAndNoClass) {
    // This second module is asked for its two lists and not initialised, so the commands are not
    // registered again.
    tool::TerrainModule module;
    std::vector<ClassRegInfo> classes;
    std::vector<SingletonRegInfo> singletons;
    module.getClassList(classes);
    module.getSingletonList(singletons);
    EXPECT_TRUE(classes.empty() && singletons.empty());
    // Name, result type, argument type (none for none), in registration order.
    const char* const expected[][3] = {
        {"isStrafing", "bool", nullptr},
        {"getFixToGround", "bool", nullptr},
        {"getNoBrushes", "float", nullptr},
        {"enable", "void", nullptr},
        {"disable", "void", nullptr},
        {"setStrafing", "void", "bool"},
        {"setForceCameraToGround", "void", "bool"},
        {"setCameraHeight", "void", "float"},
        {"setFixToGround", "void", "bool"},
        {"setSnapToGrid", "void", "bool"},
        {"setBrushStrength", "void", "float"},
        {"setBrushLevel", "void", "float"},
        {"saveRoadMap", "bool", nullptr},
        {"clearRoadMap", "void", nullptr},
        {"optimizeRoad2Markers", "void", nullptr},
        {"loadNewBrush", "bool", "_STL::string"},
        {"setEditMode", "void", "int"},
        {"saveHeightMap", "void", "_STL::string"},
        {"exportHeightMap", "void", "_STL::string"},
        {"initRoamTerrain", "void", "_STL::string"},
    };
    const auto& commands = tool::terrainModuleCommandList();
    // Fatal on purpose: the loop below steps through expected without a bounds check, so a longer
    // command list would read past its end.
    ASSERT_EQ(commands.size(), std::size(expected));
    size_t i = 0;
    for (ConsoleObject* c : commands) {
        const auto& e = expected[i++];
        EXPECT_STREQ(c->getObjectName(), "TerrainEditor");
        EXPECT_STREQ(c->getFunctionName(), e[0]);
        EXPECT_STREQ(c->getReturnType(), e[1]) << e[0];
        // No command has optional arguments, so the least and the greatest count are the same
        // number, 0 or 1.
        const int args = e[2] != nullptr ? 1 : 0;
        EXPECT_EQ(c->getMinNoArgs(), args) << e[0];
        EXPECT_EQ(c->getMaxNoArgs(), args) << e[0];
        if (args == 1) {
            EXPECT_STREQ(c->getArgType(0), e[2]) << e[0];
        }
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_TRUE(c->isActive());
        EXPECT_FALSE(c->hasRange());
    }
}

TEST_F(TerrainModuleTest, LinesReachTheEditorWithExactlyTheirArguments) {
    // The order counts, because a line sees what earlier ones left behind. The first answer, 1, is
    // the value the fixture's reset gives mIsStrafing; "setStrafing true" turns it to 0 and
    // "setStrafing 1" brings it back. The road map is saved here while the editor is still off.
    const std::pair<const char*, const char*> lines[] = {
        {"terrainEditor.isStrafing", "1"},
        // An argument too many: refused, nothing runs.
        {"terrainEditor.isStrafing 1", "Too many arguments, the max no of arguments is 0!"},
        // A word that is no number is false.
        {"terrainEditor.setStrafing true", ""},
        {"terrainEditor.isStrafing", "0"},
        {"terrainEditor.setStrafing 1", ""},
        {"terrainEditor.isStrafing", "1"},
        {"terrainEditor.getFixToGround", "1"},
        {"terrainEditor.getNoBrushes", "0"},
        {"terrainEditor.saveRoadMap", ""},
        {"terrainEditor.loadNewBrush nothere", "0"},
    };
    for (auto [line, answer] : lines) EXPECT_EQ(run(line), answer) << line;

    writeBrush("brushA", 4, 9);
    // The quotes make both names one argument. No brushB file exists, yet the answer is 1 and the
    // first name becomes the default brush.
    EXPECT_EQ(run("terrainEditor.loadNewBrush \"brushA brushB\""), "1");
    EXPECT_EQ(E::mDefaultBrush, "brushA");
    // Paint comes last because the reset already leaves the editor in that mode; in first place it
    // would pass even if the command did nothing.
    const std::pair<const char*, int> modes[] = {
        {"c_EM_SMOOTH", E::Smooth}, {"c_EM_ROAD", E::Road}, {"c_EM_LEVEL", E::Level}, {"c_EM_PAINT", E::Paint}};
    for (auto [constant, mode] : modes) {
        run(std::string("terrainEditor.setEditMode ") + constant);
        EXPECT_EQ(E::mMode, mode) << constant;
    }
    run("terrainEditor.setBrushStrength 0.25");
    run("terrainEditor.setBrushLevel 7");
    run("terrainEditor.setCameraHeight 3");
    // Exact comparison works here, since 0.25, 7 and 3 have exact float values.
    EXPECT_EQ(E::mBrushStrength, 0.25f);
    EXPECT_EQ(E::mLevel, 7.0f);
    EXPECT_EQ(E::getCameraHeight(), 3.0f);
    // The road map is written, with no answer all the same.
    run("terrainEditor.enable");
    EXPECT_TRUE(E::mIsActive);
    EXPECT_EQ(run("terrainEditor.saveRoadMap"), "");
    EXPECT_TRUE(std::filesystem::exists(mDir / "roadMap8Bit.raw"));
    run("terrainEditor.disable");
    EXPECT_FALSE(E::mIsActive);
}

}  // namespace

}  // namespace terrain_editor_test
