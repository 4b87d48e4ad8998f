#pragma once
// korrin_flood's roles that forge whole handshakes (Forgers.cpp): blind forgers and identities
// that acknowledge their accepts, one after another, late or at once, and datagrams forged off the
// path with a player's source.

namespace korrin_flood {

// Whether the arguments name one of these roles (--forgers, --handshakes, --late-acks, --off-path).
bool isForgerRole(int argc, char** argv);
// Runs the role the arguments name; 2 with the usage on standard error when they do not read.
int runForgers(int argc, char** argv);
const char* forgerUsage();

}  // namespace korrin_flood
