// The Chat commands: the ignore list, the sizes of the chat, game-info and kill message areas,
// the chat list style and the radio filters, all settings of Setup's menu. The menu prints its
// refusals on the console itself; the commands still succeed.
#include <string>

#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::qv {

// Defined ahead of the commands, which receive it in their constructors: objects of one source
// file are initialized in the order of their definitions, so the list exists before the first
// command uses it. It stays outside the unnamed namespace so that other files can reach it.
BindingList chatCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Has to stay above the commands: the class name and access set here apply to the ones defined
// after it, which pass only their own names.
zarn::SetConsoleClassDefaults sChatDefaults("Chat", zarn::c_endUserAccess);

// WholeNumber is just the argument type on the console side; the menu gets the plain number held
// in value.
ConsoleMethod<void(zarn::WholeNumber)> sAddToIgnoreList(
    chatCommands, "addToIgnoreList", [](zarn::WholeNumber id) { activeMenu().addToIgnoreList(id.value); }, kMenuTest);
ConsoleMethod<void(zarn::WholeNumber)> sRemoveFromIgnoreList(
    chatCommands, "removeFromIgnoreList", [](zarn::WholeNumber id) { activeMenu().removeFromIgnoreList(id.value); },
    kMenuTest);
ConsoleMethod<std::string()> sIgnoreList(
    chatCommands, "ignoreList", [] { return activeMenu().ignoreList(); }, kMenuTest);
// Passes three numbers in one call, in the order chat, game info, kill: "setChatHistory 8 6 4"
// hands over 8, 6 and 4. The three properties below deal with one area each.
ConsoleMethod<void(int, int, int)> sSetChatHistory(
    chatCommands, "setChatHistory",
    [](int chat, int gameInfo, int kill) { activeMenu().setChatHistory(chat, gameInfo, kill); }, kMenuTest);
ConsoleProperty<int> sChatMessageSize(
    chatCommands, "chatMessageSize", [] { return activeMenu().getChatMessageSize(); },
    [](int lines) { activeMenu().setChatMessageSize(lines); }, kMenuTest);
ConsoleProperty<int> sGameInfoMessageSize(
    chatCommands, "gameInfoMessageSize", [] { return activeMenu().getGameInfoMessageSize(); },
    [](int lines) { activeMenu().setGameInfoMessageSize(lines); }, kMenuTest);
ConsoleProperty<int> sKillMessageSize(
    chatCommands, "killMessageSize", [] { return activeMenu().getKillMessageSize(); },
    [](int lines) { activeMenu().setKillMessageSize(lines); }, kMenuTest);
ConsoleMethod<std::string()> sChatInfo(
    chatCommands, "chatInfo", [] { return activeMenu().chatInfo(); }, kMenuTest);
ConsoleProperty<bool> sIgnoreRadioText(
    chatCommands, "ignoreRadioText", [] { return activeMenu().getIgnoreRadioText(); },
    [](bool on) { activeMenu().setIgnoreRadioText(on); }, kMenuTest);
ConsoleProperty<bool> sIgnoreRadioAudio(
    chatCommands, "ignoreRadioAudio", [] { return activeMenu().getIgnoreRadioAudio(); },
    [](bool on) { activeMenu().setIgnoreRadioAudio(on); }, kMenuTest);
// A ConsoleProperty has one type for reading and writing. Here the setter takes a bool and the
// getter below returns text, so the two are separate methods under different names.
ConsoleMethod<void(bool)> sSetIgnoreRadioAudioAndText(
    chatCommands, "setIgnoreRadioAudioAndText", [](bool on) { activeMenu().setIgnoreRadioAudioAndText(on); },
    kMenuTest);
ConsoleMethod<std::string()> sGetIgnoreRadioAudioAndText(
    chatCommands, "getIgnoreRadioAudioAndText", [] { return activeMenu().getIgnoreRadioAudioAndText(); }, kMenuTest);
ConsoleProperty<bool> sOldChatListStyle(
    chatCommands, "oldChatListStyle", [] { return activeMenu().getOldChatListStyle(); },
    [](bool on) { activeMenu().setOldChatListStyle(on); }, kMenuTest);
ConsoleProperty<int> sOldChatListHistory(
    chatCommands, "oldChatListHistory", [] { return activeMenu().getOldChatListHistory(); },
    [](int lines) { activeMenu().setOldChatListHistory(lines); }, kMenuTest);

}  // namespace

}  // namespace vosk::qv
