#pragma once
// What the three option pages share for their settings files: the current profile, the profile
// file's relative name, the pointer script of "Settings/", the writing and reading of a file, and
// the confirmation a save shows.
#include <string>

namespace vosk::qv::menu {

// The page manager's current profile; "Custom" while there is no page manager.
std::string currentOptionsProfile();
// A save never writes into the profile "Default": the current profile becomes "Custom" first.
void leaveDefaultProfile();
// "Settings/Profiles/<profile>/<file>"; empty, with a warning, for a profile name that could lead
// out of the profiles folder.
std::string profileSettingsName(const std::string& profile, const std::string& file);
// The pointer script "Settings/<file>": "rem ** <profile> **", then "run Profiles/<profile>/<file>".
bool writePointerScript(const std::string& profile, const std::string& file);
// The settings file of that relative name rewritten whole with the text (at the save path);
// false, with nothing written, while no start-up object names the settings folder.
bool writeSettingsFile(const std::string& relativeName, const std::string& text);
// The settings file of that relative name read whole from the path it is run from; false when it
// cannot be opened.
bool readSettingsFile(const std::string& relativeName, std::string& text);
// The settings file of that relative name run on the main console.
bool runSettingsFile(const std::string& relativeName);
// The menu's "ShowConfirmText" set to the value, while neither profile page is shown.
void showOptionsConfirmation(int value);
// One line of a settings file: the command, a blank and the number (a bool as 0 or 1).
std::string optionLine(const char* command, int value);
// The menu's "ShowConfirmText" set to the value whatever is shown.
void setOptionsConfirmation(int value);

}  // namespace vosk::qv::menu
