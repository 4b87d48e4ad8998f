#pragma once
// The template messages an object's parts act on: what a player, an engine or the armour tells the
// parts of the object it concerns.
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

inline constexpr TemplateMessage MessageStartEffects = 0;
inline constexpr TemplateMessage MessageStopEffects = 1;
// A player entered, or left, the vehicle (sent to its root).
inline constexpr TemplateMessage MessageEntered = 2;
inline constexpr TemplateMessage MessageLeft = 3;
inline constexpr TemplateMessage MessageStartEngine = 4;
inline constexpr TemplateMessage MessageStopEngine = 5;
inline constexpr TemplateMessage MessageRepaired = 18;
inline constexpr TemplateMessage MessageDamaged = 19;
// The armour reports its object destroyed.
inline constexpr TemplateMessage MessageDestroyed = 20;

}  // namespace vosk::zarn::world
