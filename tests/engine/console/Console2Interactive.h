#pragma once
// An interactive console of the second model that can be made: it supplies the operations the
// interactive console leaves open (no include, no paths, full access).
#include <string>

#include "engine/console/Console2Consoles.h"

namespace console2test {

class Interactive : public vosk::zarn::console::InteractiveConsole {
public:
    using InteractiveConsole::InteractiveConsole;
    bool include(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&, const std::string&, const std::string&, const std::string&,
                 std::string&) override {
        return false;
    }
    void setUseRelativePaths(bool) override {}
    bool getUseRelativePaths() const override { return false; }
    const std::string& getWorkingPath() const override { return mNone; }
    void setWorkingPath(const std::string&) override {}
    const std::string& getWorkingFile() const override { return mNone; }
    void setAccess(int) override {}
    int getAccess() const override { return 2; }
    void setCurrentLine(std::string& line) override { setInputLine(line); }

private:
    std::string mNone;
};

}  // namespace console2test
