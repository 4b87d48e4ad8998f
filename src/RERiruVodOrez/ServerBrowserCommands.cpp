// The Game commands of the server browser's filters: the lines of a profile's saved filter file.
// The browser is the client program's menu, so on this program they are registered and never
// active.
#include <string>

#include "RERiruVodOrez/GameBindings.h"

namespace vosk::qv {

BindingList serverBrowserCommands;

namespace {

using zarn::ConsoleMethod;

// Takes the argument and drops it: the text filters need a function of this signature to bind to,
// and a call changes no state.
void ignoreFilterText(const std::string&) {}
void ignoreFilterFlag(bool) {}

// Has to stay above the commands, which name neither their class nor their access level
// themselves.
zarn::SetConsoleClassDefaults sServerBrowserDefaults("Game", zarn::c_fullAccess);

// The string is the command name a saved filter line has to match, so renaming it would leave
// existing filter files with an unknown command.
ConsoleMethod<void(const std::string&)> sSetServerFilter(serverBrowserCommands, "setServerFilter", &ignoreFilterText,
                                                         kClientMenuTest);
ConsoleMethod<void(const std::string&)> sSetPlayersFilter(serverBrowserCommands, "setPlayersFilter",
                                                          &ignoreFilterText, kClientMenuTest);
// The ping limit is bound as text like its neighbours, not as a number.
ConsoleMethod<void(const std::string&)> sSetPingFilter(serverBrowserCommands, "setPingFilter", &ignoreFilterText,
                                                       kClientMenuTest);
ConsoleMethod<void(const std::string&)> sSetGameTypeFilter(serverBrowserCommands, "setGameTypeFilter",
                                                           &ignoreFilterText, kClientMenuTest);
ConsoleMethod<void(const std::string&)> sSetMapFilter(serverBrowserCommands, "setMapFilter", &ignoreFilterText,
                                                      kClientMenuTest);
// This filter and the next are on/off values: the signature in the template and the handler change
// together, here to bool and ignoreFilterFlag.
ConsoleMethod<void(bool)> sSetNonPasswordOnlyFilter(serverBrowserCommands, "setNonPasswordOnlyFilter",
                                                    &ignoreFilterFlag, kClientMenuTest);
ConsoleMethod<void(bool)> sSetDedicatedOnlyFilter(serverBrowserCommands, "setDedicatedOnlyFilter", &ignoreFilterFlag,
                                                  kClientMenuTest);
// Text again, so it goes back to the string handler.
ConsoleMethod<void(const std::string&)> sSetCustomGameFilter(serverBrowserCommands, "setCustomGameFilter",
                                                             &ignoreFilterText, kClientMenuTest);

}  // namespace

}  // namespace vosk::qv
