#pragma once
namespace vosk::qv {

// Hands the remote console, remote admin, team-kill, run-time settings, Console and Sound
// commands to the command registry.
void registerAdminCommands();

}  // namespace vosk::qv
