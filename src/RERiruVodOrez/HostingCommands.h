#pragma once
// The game layer's commands of the server settings, the map list and hosting.
namespace vosk::qv {

// Hands the commands to the command registry; the game module's init calls it.
void registerHostingCommands();

}  // namespace vosk::qv
