#pragma once
// The saved server list's record commands ("game.begin", the fifteen fields, "game.end" and
// "game.setDefaultIp") for the tests and the fuzz target, bound to the page manager's internet page
// while there is one. The menu module registers the program's own; these hand a quoted value to
// its field whole, as the saved list needs it.
#include <list>
#include <string>

#include "QvMenu/MenuPages.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace korrin_test {

// One argument's whole text.
struct RecordText {
    std::string text;
};

}  // namespace korrin_test

template <>
struct vosk::zarn::ConsoleType<korrin_test::RecordText> {
    static constexpr const char* name = "_STL::string";
    static void parse(const std::string& text, korrin_test::RecordText& value) { value.text = text; }
    static std::string format(const korrin_test::RecordText& value) { return value.text; }
};

namespace korrin_test::record_commands {

using vosk::qv::menu::InternetMenu;

inline bool hasPages() { return vosk::qv::menu::menuManager != nullptr; }
inline InternetMenu& page() { return *vosk::qv::menu::menuManager->getInternetMenu(); }

template <void (InternetMenu::*Set)(std::string)>
void setField(RecordText value) {
    (page().*Set)(value.text);
}

inline std::list<vosk::zarn::ConsoleObject*>& list() {
    using vosk::zarn::ConsoleMethod;
    using Field = ConsoleMethod<void(RecordText)>;
    static std::list<vosk::zarn::ConsoleObject*> commands;
    static const vosk::zarn::ConsoleBindingOptions kOptions{
        .active = &hasPages, .objectName = "Game", .access = vosk::zarn::c_fullAccess, .plainName = true};
    static ConsoleMethod<void()> sBegin(commands, "begin", [] { page().begin(); }, kOptions);
    static Field sFields[] = {
        {commands, "hostname", &setField<&InternetMenu::hostname>, kOptions},
        {commands, "hostip", &setField<&InternetMenu::hostip>, kOptions},
        {commands, "hostport", &setField<&InternetMenu::hostport>, kOptions},
        {commands, "queryport", &setField<&InternetMenu::queryport>, kOptions},
        {commands, "mapname", &setField<&InternetMenu::mapname>, kOptions},
        {commands, "numPlayers", &setField<&InternetMenu::numPlayers>, kOptions},
        {commands, "maxPlayers", &setField<&InternetMenu::maxPlayers>, kOptions},
        {commands, "gameType", &setField<&InternetMenu::gameType>, kOptions},
        {commands, "ping", &setField<&InternetMenu::ping>, kOptions},
        {commands, "password", &setField<&InternetMenu::password>, kOptions},
        {commands, "dedicated", &setField<&InternetMenu::dedicated>, kOptions},
        {commands, "status", &setField<&InternetMenu::status>, kOptions},
        {commands, "version", &setField<&InternetMenu::version>, kOptions},
        {commands, "gameName", &setField<&InternetMenu::gameName>, kOptions},
        {commands, "mapId", &setField<&InternetMenu::mapId>, kOptions},
    };
    static ConsoleMethod<void()> sEnd(commands, "end", [] { page().end(); }, kOptions);
    static ConsoleMethod<void(RecordText, int)> sSetDefaultIp(
        commands, "setDefaultIp", [](RecordText address, int port) { page().setDefaultIp(address.text, port); },
        kOptions);
    (void)sFields;
    return commands;
}

}  // namespace korrin_test::record_commands

namespace korrin_test {

// The commands registered with the main registry for as long as it lives.
class ServerRecordCommands {
public:
    ServerRecordCommands() { vosk::zarn::mainConsoleObjects.registerConsoleObjects(record_commands::list()); }
    ~ServerRecordCommands() { vosk::zarn::mainConsoleObjects.unregisterConsoleObjects(record_commands::list()); }
    ServerRecordCommands(const ServerRecordCommands&) = delete;
    ServerRecordCommands& operator=(const ServerRecordCommands&) = delete;
};

}  // namespace korrin_test
