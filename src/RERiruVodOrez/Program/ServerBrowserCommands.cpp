// The Game commands of the server browser's filters: the lines of a profile's saved filter file,
// kept by Setup's menu.
#include <string>

#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/GameBindings.h"

namespace vosk::qv {

// Turns console calls into calls on the active menu. Constructing the static objects below ties
// each command name to a small function in this list. That function asks activeMenu() for the menu
// when the command runs, not at registration, and passes its one argument on unchanged. No filter
// value is kept or checked here.
BindingList serverBrowserCommands;

namespace {

using zarn::ConsoleMethod;

// Stands ahead of the commands because statics in one file are constructed in the order they are
// written.
zarn::SetConsoleClassDefaults sServerBrowserDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void(const std::string&)> sSetServerFilter(
    serverBrowserCommands, "setServerFilter", [](const std::string& text) { activeMenu().setServerFilter(text); },
    kMenuTest);
ConsoleMethod<void(const std::string&)> sSetPlayersFilter(
    serverBrowserCommands, "setPlayersFilter", [](const std::string& text) { activeMenu().setPlayersFilter(text); },
    kMenuTest);
ConsoleMethod<void(const std::string&)> sSetPingFilter(
    serverBrowserCommands, "setPingFilter", [](const std::string& text) { activeMenu().setPingFilter(text); },
    kMenuTest);
ConsoleMethod<void(const std::string&)> sSetGameTypeFilter(
    serverBrowserCommands, "setGameTypeFilter", [](const std::string& text) { activeMenu().setGameTypeFilter(text); },
    kMenuTest);
ConsoleMethod<void(const std::string&)> sSetMapFilter(
    serverBrowserCommands, "setMapFilter", [](const std::string& text) { activeMenu().setMapFilter(text); }, kMenuTest);
// A bool argument, unlike the text filters above: the menu receives on or off, so the same command
// also clears the filter.
ConsoleMethod<void(bool)> sSetNonPasswordOnlyFilter(
    serverBrowserCommands, "setNonPasswordOnlyFilter", [](bool on) { activeMenu().setNonPasswordOnlyFilter(on); },
    kMenuTest);
ConsoleMethod<void(bool)> sSetDedicatedOnlyFilter(
    serverBrowserCommands, "setDedicatedOnlyFilter", [](bool on) { activeMenu().setDedicatedOnlyFilter(on); },
    kMenuTest);
ConsoleMethod<void(const std::string&)> sSetCustomGameFilter(
    serverBrowserCommands, "setCustomGameFilter", [](const std::string& id) { activeMenu().setCustomGameFilter(id); },
    kMenuTest);

}  // namespace

}  // namespace vosk::qv
