// The Chat commands: the ignore list, the sizes of the chat, game-info and kill message areas,
// the chat list style and the radio filters, all settings of Setup's menu. The menu prints its
// refusals on the console itself; the commands still succeed.
#include <string>

#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/GameBindings.h"

namespace vosk::qv {

// Registers the console commands of the Chat class, each a thin binding that forwards to the
// running menu, which holds the settings. The bindings add no range checks of their own and pass
// values on as given. The list comes first because objects in one source file are constructed from
// top to bottom, and each binding is given the list in its constructor.
BindingList chatCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// The menu is looked up at each call, since the bindings are constructed during static
// initialisation and must not hold on to a menu from then. The pointer is dereferenced unchecked,
// so each binding here passes kMenuTest; a new one needs it too.
QvMenu& menu() { return *runningMenu(); }

// Has to stay above the bindings, as it sets the class name and access level for those constructed
// after it.
zarn::SetConsoleClassDefaults sChatDefaults("Chat", zarn::c_endUserAccess);

ConsoleMethod<void(int)> sAddToIgnoreList(chatCommands, "addToIgnoreList", [](int id) { menu().addToIgnoreList(id); },
                                          kMenuTest);
ConsoleMethod<void(int)> sRemoveFromIgnoreList(
    chatCommands, "removeFromIgnoreList", [](int id) { menu().removeFromIgnoreList(id); }, kMenuTest);
ConsoleMethod<std::string()> sIgnoreList(chatCommands, "ignoreList", [] { return menu().ignoreList(); }, kMenuTest);
// Sets in one call the three sizes that the properties below handle one by one, in the order chat,
// game info, kill.
ConsoleMethod<void(int, int, int)> sSetChatHistory(
    chatCommands, "setChatHistory",
    [](int chat, int gameInfo, int kill) { menu().setChatHistory(chat, gameInfo, kill); }, kMenuTest);
ConsoleProperty<int> sChatMessageSize(
    chatCommands, "chatMessageSize", [] { return menu().getChatMessageSize(); },
    [](int lines) { menu().setChatMessageSize(lines); }, kMenuTest);
ConsoleProperty<int> sGameInfoMessageSize(
    chatCommands, "gameInfoMessageSize", [] { return menu().getGameInfoMessageSize(); },
    [](int lines) { menu().setGameInfoMessageSize(lines); }, kMenuTest);
ConsoleProperty<int> sKillMessageSize(
    chatCommands, "killMessageSize", [] { return menu().getKillMessageSize(); },
    [](int lines) { menu().setKillMessageSize(lines); }, kMenuTest);
ConsoleMethod<std::string()> sChatInfo(chatCommands, "chatInfo", [] { return menu().chatInfo(); }, kMenuTest);
ConsoleProperty<bool> sIgnoreRadioText(
    chatCommands, "ignoreRadioText", [] { return menu().getIgnoreRadioText(); },
    [](bool on) { menu().setIgnoreRadioText(on); }, kMenuTest);
ConsoleProperty<bool> sIgnoreRadioAudio(
    chatCommands, "ignoreRadioAudio", [] { return menu().getIgnoreRadioAudio(); },
    [](bool on) { menu().setIgnoreRadioAudio(on); }, kMenuTest);
ConsoleMethod<void(bool)> sSetIgnoreRadioAudioAndText(
    chatCommands, "setIgnoreRadioAudioAndText", [](bool on) { menu().setIgnoreRadioAudioAndText(on); }, kMenuTest);
// A separate method rather than one property with the setter above, because a property has a
// single value type and here the setter takes a bool while the getter returns text.
ConsoleMethod<std::string()> sGetIgnoreRadioAudioAndText(
    chatCommands, "getIgnoreRadioAudioAndText", [] { return menu().getIgnoreRadioAudioAndText(); }, kMenuTest);
ConsoleProperty<bool> sOldChatListStyle(
    chatCommands, "oldChatListStyle", [] { return menu().getOldChatListStyle(); },
    [](bool on) { menu().setOldChatListStyle(on); }, kMenuTest);
ConsoleProperty<int> sOldChatListHistory(
    chatCommands, "oldChatListHistory", [] { return menu().getOldChatListHistory(); },
    [](int lines) { menu().setOldChatListHistory(lines); }, kMenuTest);

}  // namespace

}  // namespace vosk::qv
