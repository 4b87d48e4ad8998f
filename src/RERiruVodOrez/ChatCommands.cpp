// The Chat commands: the ignore list, the sizes of the chat, game-info and kill message lists,
// the chat list style and the radio filters. All of them are settings of the client program's
// menu, so on this program they are registered and never active.
#include <string>

#include "RERiruVodOrez/GameBindings.h"

namespace vosk::qv {

BindingList chatCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

void ignoreChatId(int) {}
std::string noChatText() { return std::string(); }
int noChatCount() { return 0; }
void ignoreChatCount(int) {}
bool noChatFlag() { return false; }
void ignoreChatFlag(bool) {}

zarn::SetConsoleClassDefaults sChatDefaults("Chat", zarn::c_endUserAccess);

ConsoleMethod<void(int)> sAddToIgnoreList(chatCommands, "addToIgnoreList", &ignoreChatId, kClientMenuTest);
ConsoleMethod<void(int)> sRemoveFromIgnoreList(chatCommands, "removeFromIgnoreList", &ignoreChatId, kClientMenuTest);
ConsoleMethod<std::string()> sIgnoreList(chatCommands, "ignoreList", &noChatText, kClientMenuTest);
ConsoleMethod<void(int, int, int)> sSetChatHistory(chatCommands, "setChatHistory", [](int, int, int) {},
                                                   kClientMenuTest);
ConsoleProperty<int> sChatMessageSize(chatCommands, "chatMessageSize", &noChatCount, &ignoreChatCount,
                                      kClientMenuTest);
ConsoleProperty<int> sGameInfoMessageSize(chatCommands, "gameInfoMessageSize", &noChatCount, &ignoreChatCount,
                                          kClientMenuTest);
ConsoleProperty<int> sKillMessageSize(chatCommands, "killMessageSize", &noChatCount, &ignoreChatCount,
                                      kClientMenuTest);
ConsoleMethod<std::string()> sChatInfo(chatCommands, "chatInfo", &noChatText, kClientMenuTest);
ConsoleProperty<bool> sIgnoreRadioText(chatCommands, "ignoreRadioText", &noChatFlag, &ignoreChatFlag,
                                       kClientMenuTest);
ConsoleProperty<bool> sIgnoreRadioAudio(chatCommands, "ignoreRadioAudio", &noChatFlag, &ignoreChatFlag,
                                        kClientMenuTest);
ConsoleMethod<void(bool)> sSetIgnoreRadioAudioAndText(chatCommands, "setIgnoreRadioAudioAndText", &ignoreChatFlag,
                                                      kClientMenuTest);
ConsoleMethod<std::string()> sGetIgnoreRadioAudioAndText(chatCommands, "getIgnoreRadioAudioAndText", &noChatText,
                                                         kClientMenuTest);
ConsoleProperty<bool> sOldChatListStyle(chatCommands, "oldChatListStyle", &noChatFlag, &ignoreChatFlag,
                                        kClientMenuTest);
ConsoleProperty<int> sOldChatListHistory(chatCommands, "oldChatListHistory", &noChatCount, &ignoreChatCount,
                                         kClientMenuTest);

}  // namespace

}  // namespace vosk::qv
