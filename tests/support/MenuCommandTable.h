/*
 * Expected texts for tests of the menu commands, derived from one fixed table of names and
 * argument types. menuCommandRows holds that table; menuCommandDescriptors turns each row into a
 * full descriptor line, and menuCommandNameLines gives the bare names. Both walk the rows from
 * first to last, so the order of the table is the order of their output. A row doesn't record
 * whether its command is a value command: isMenuValueCommand decides that by name, so the table
 * and that function have to be changed together.
 */
#pragma once
// The menu module's 95 commands of the object "Game" in registration order, each as the golden
// command lists write a command (CommandDescriptor.h).
#include <string>
#include <vector>

namespace korrin_test {

// Both members point at string literals, so a row owns nothing and can be copied freely.
struct MenuCommandRow {
    // Copied into the expected lines as it stands, case included; mapId and setMapId are two
    // separate commands.
    const char* name;
    // menuCommandDescriptors counts the commas to get the number of arguments and copies the text
    // unchanged, so a space after a comma would end up in the expected line.
    const char* types;  // the argument type names joined by ","; "" for none
};

// The table: the three value commands read with no argument and set with one float; every other
// command takes exactly its arguments.
inline const std::vector<MenuCommandRow>& menuCommandRows() {
    // Built on the first call and kept for the rest of the run, so later calls return the same
    // vector and references to its rows stay valid.
    static const std::vector<MenuCommandRow> rows = {
        {"crossHairRadius", "float"},
        {"crossHairSize", "float"},
        {"setLocalized", "bool"},
        {"setAlliedCampaign", "_STL::string"},
        {"setAlliedHints", "_STL::string"},
        {"setAlliedObjectives", "_STL::string"},
        {"setAlliedSkirmish", "_STL::string"},
        {"setAxisCampaign", "_STL::string"},
        {"setAxisHints", "_STL::string"},
        {"setAxisObjectives", "_STL::string"},
        {"setAxisSkirmish", "_STL::string"},
        {"setAlliedDebriefingMajorVictory", "_STL::string"},
        {"setAlliedDebriefingMinorVictory", "_STL::string"},
        {"setAlliedDebriefingMajorDefeat", "_STL::string"},
        {"setAlliedDebriefingMinorDefeat", "_STL::string"},
        {"setAxisDebriefingMajorVictory", "_STL::string"},
        {"setAxisDebriefingMinorVictory", "_STL::string"},
        {"setAxisDebriefingMajorDefeat", "_STL::string"},
        {"setAxisDebriefingMinorDefeat", "_STL::string"},
        {"setMultiplayerBriefingObjectives", "_STL::string"},
        {"setMultiplayerBriefingMapType", "_STL::string"},
        {"setLoadPicture", "_STL::string"},
        {"setServerInfoIcon", "_STL::string"},
        {"setMapId", "_STL::string"},
        {"setBackgroundMusic", "_STL::string"},
        {"setToolTip", "bool"},
        {"setRadioToolTip", "bool"},
        {"setCrossHairColor", "float,float,float"},
        {"setStaticMinimap", "bool"},
        {"setMinimapTransparency", "int"},
        {"setRadioToolTipColor", "float,float,float"},
        {"setPlayerName", "_STL::string"},
        {"setConnection", "int"},
        {"setSkirmishPercentageOfBots", "int"},
        {"setSkirmishPercentageOfCpu", "int"},
        {"setCampaignPercentageOfBots", "int"},
        {"setCampaignPercentageOfCpu", "int"},
        {"setDefaultIp", "_STL::string,int"},
        {"setDisableSound", "bool"},
        {"setChannels", "int"},
        {"setLocalizedDialog", "bool"},
        {"setMasterVolume", "int"},
        {"setMenuMusicVolume", "int"},
        {"setMusicOnOff", "int"},
        {"setSoundDetail", "int"},
        {"setQuality", "int"},
        {"setHardware", "bool"},
        {"setShadows", "bool"},
        {"setEnvironmentMapping", "bool"},
        {"setDetailTexture", "int"},
        {"setGraphicsQuality", "int"},
        {"setMenuViewdistance", "int"},
        {"setLightmaps", "bool"},
        {"setEffectsQuality", "int"},
        {"setPerformance", "int"},
        {"setRenderWhenSpawnMenu", "bool"},
        {"setGameDisplayMode", "int,int,int,int"},
        {"setCommonMouseSensitivity", "float"},
        {"setInfMouseSensitivity", "float"},
        {"setInfMouseInvert", "bool"},
        {"setLandSeaMouseSensitivity", "float"},
        {"setLandSeaMouseInvert", "bool"},
        {"setLandSeaKeyboardSensitivity", "float"},
        {"setAirMouseSensitivity", "float"},
        {"setAirKeyboardSensitivity", "float"},
        {"setAirMouseInvert", "bool"},
        {"setProfile", "_STL::string"},
        {"begin", ""},
        {"hostname", "_STL::string"},
        {"hostip", "_STL::string"},
        {"hostport", "_STL::string"},
        {"queryport", "_STL::string"},
        {"mapname", "_STL::string"},
        {"numPlayers", "_STL::string"},
        {"maxPlayers", "_STL::string"},
        {"gameType", "_STL::string"},
        {"ping", "_STL::string"},
        {"password", "_STL::string"},
        {"dedicated", "_STL::string"},
        {"status", "_STL::string"},
        {"version", "_STL::string"},
        {"gameName", "_STL::string"},
        {"mapId", "_STL::string"},
        {"end", ""},
        {"setSkirmishAiSkill", "int"},
        {"setSkirmishBotRatio", "int"},
        {"setSkirmishNrOfLives", "int"},
        {"setSavedSkirmishMap", "_STL::string"},
        {"setSkirmishTeam", "int"},
        {"setSkirmishDifficulty", "int"},
        {"setCampaignAiSkill", "int"},
        {"setCampaignBotRatio", "int"},
        {"setCampaignNrOfLives", "int"},
        {"setCampaignDifficulty", "float"},
        {"fontRatio", "float"},
    };
    return rows;
}

// These three rows have the type "float" in the table, and the fixed part of their descriptor
// relies on it. A further value command has to be named here too, or it is described as a void
// command with a fixed argument count.
inline bool isMenuValueCommand(const std::string& name) {
    return name == "crossHairRadius" || name == "crossHairSize" || name == "fontRatio";
}

// "game <name> <kind> 2 <min> <max> <return> <types> <flags> 1": access 2, every argument parsed
// (-1), every command dynamic.
inline std::vector<std::string> menuCommandDescriptors() {
    // One line for each row, in table order.
    std::vector<std::string> lines;
    for (const MenuCommandRow& row : menuCommandRows()) {
        const std::string types = row.types;
        // A list of n types has n - 1 commas, so a list that isn't empty starts at one:
        // "float,float,float" gives 1 + 2 = 3.
        int count = types.empty() ? 0 : 1;
        // The "-" keeps the column filled for a command without arguments, so the columns after it
        // don't shift.
        std::string flags = types.empty() ? "-" : "-1";
        // The comma operator puts both the increment and the append under the if, so the count and
        // the flags grow together; "int,int,int,int" ends with 4 and "-1,-1,-1,-1".
        for (char c : types)
            if (c == ',') ++count, flags += ",-1";
        const bool value = isMenuValueCommand(row.name);
        // A value command takes its counts and return type from the fixed text and leaves count
        // unused. Three results: "game crossHairRadius 1 2 0 1 float float -1 1", "game
        // setDefaultIp 0 2 2 2 void _STL::string,int -1,-1 1" and "game begin 0 2 0 0 void - - 1".
        lines.push_back(std::string("game ") + row.name + (value ? " 1 2 0 1 float " : " 0 2 ") +
                        (value ? "" : std::to_string(count) + " " + std::to_string(count) + " void ") +
                        (types.empty() ? "-" : types) + " " + flags + " 1");
    }
    return lines;
}

// The names, one a line.
inline std::string menuCommandNameLines() {
    std::string text;
    // The name is made a std::string first because two C strings can't be joined with +. The last
    // name gets its newline as well, so the compared text must end with one.
    for (const MenuCommandRow& row : menuCommandRows()) text += std::string(row.name) + "\n";
    return text;
}

}  // namespace korrin_test
