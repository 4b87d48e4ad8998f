#pragma once
// Where settings files are read from and written to, as the libraries below the start-up ask it
// (the menu's statistics, filter and profile files). Setup answers it while it exists.
#include <string>

namespace vosk::qv {

class ISettingsFolders {
public:
    // The path from which the settings file of that relative name is read; the empty path, with a
    // warning, for a name that could lead out of the settings folder.
    virtual std::string getValidLoadSettingsDir(const std::string& relativeName) const = 0;
    // The same path for writing the file.
    virtual std::string getValidSaveSettingsDir(const std::string& relativeName) const = 0;
    // The folder that holds the "Settings" folder, ending in "/".
    virtual std::string getSettingsPath() const = 0;
    // The folder of the user's own files ("." for the game folder).
    virtual std::string getMyDocumentsFolder() const = 0;
    // The folder under which this user's "Settings" folder lies, ending in "/".
    virtual std::string getRestrcitedUserPrefix() const = 0;

protected:
    ~ISettingsFolders() = default;
};

// Setup while it exists, else null.
inline ISettingsFolders* settingsFolders = nullptr;

}  // namespace vosk::qv
