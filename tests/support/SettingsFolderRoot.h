#pragma once
// The settings folder of a test or a fuzz target: every relative settings name below one root,
// for reading and for writing alike.
#include <string>

#include "RERiruVodOrez/ISettingsFolders.h"

namespace korrin_test {

struct SettingsFolderRoot final : vosk::qv::ISettingsFolders {
    std::string root;
    std::string getValidLoadSettingsDir(const std::string& name) const override { return root + "/" + name; }
    std::string getValidSaveSettingsDir(const std::string& name) const override { return root + "/" + name; }
    std::string getSettingsPath() const override { return root + "/"; }
    std::string getMyDocumentsFolder() const override { return "."; }
    std::string getRestrcitedUserPrefix() const override { return root + "/"; }
};

}  // namespace korrin_test
