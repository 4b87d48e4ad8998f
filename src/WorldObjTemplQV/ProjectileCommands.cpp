// The projectile template's 32 commands, in their registration order, on the active template while
// it is a projectile template. Each sets its setting with one argument and gives it with none.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::zarn::world {

GameBindingList projectileTemplateCommands;

namespace {

using Shot = ProjectileTemplate;
using OnShot = TemplateCommandsOf<Shot, CID_ProjectileTemplate>;
#define KORRIN_PROJECTILE_PROPERTY(Type, command, Get, Set) \
    ConsoleProperty<Type> sProjectile_##command =           \
        OnShot::property<Type, &Shot::Get, &Shot::Set>(projectileTemplateCommands, #command)

SetConsoleClassDefaults sProjectileTemplateDefaults("ObjectTemplate", c_fullAccess);

KORRIN_PROJECTILE_PROPERTY(RandomDistribution, timeToLive, getTimeToLive, setTimeToLive);
// A float that the template keeps as a whole number, cut toward 0 (1.9 is 1); beyond the range of
// whole numbers it keeps the nearest end, and what is no number is 0.
ConsoleProperty<float> sProjectile_damageType(
    projectileTemplateCommands, "damageType",
    &getOfActiveTemplate<Shot, CID_ProjectileTemplate, float, &Shot::getDamageType>,
    [](float type) {
        setOnActiveTemplate<Shot, CID_ProjectileTemplate, int, &Shot::setDamageType>(wholeNumberOf(type));
    },
    kOnTemplateOf<CID_ProjectileTemplate>);
KORRIN_PROJECTILE_PROPERTY(float, explodeNearEnemyDistance, getExplodeNearEnemyDistance, setExplodeNearEnemyDistance);
KORRIN_PROJECTILE_PROPERTY(float, gravityModifier, getGravityModifier, setGravityModifier);
// The script form writes the name back: a text that could not read back is refused.
ConsoleProperty<std::string> sProjectile_endEffectTemplate(
    projectileTemplateCommands, "endEffectTemplate",
    &getOfActiveTemplate<Shot, CID_ProjectileTemplate, std::string, &Shot::getEndEffectTemplate>,
    &setOnActiveTemplate<Shot, CID_ProjectileTemplate, std::string, &Shot::setEndEffectTemplate>,
    kOnTemplateOfScriptText<CID_ProjectileTemplate>);
KORRIN_PROJECTILE_PROPERTY(std::string, startEffectTemplate, getStartEffectTemplate, setStartEffectTemplate);
KORRIN_PROJECTILE_PROPERTY(bool, hasCollisionEffect, getHasCollisionEffect, setHasCollisionEffect);
KORRIN_PROJECTILE_PROPERTY(bool, hasOnTimeEffect, getHasOnTimeEffect, setHasOnTimeEffect);
KORRIN_PROJECTILE_PROPERTY(bool, invisibleAtEndEffect, getInvisibleAtEndEffect, setInvisibleAtEndEffect);
KORRIN_PROJECTILE_PROPERTY(bool, dieAfterColl, getDieAfterColl, setDieAfterColl);
KORRIN_PROJECTILE_PROPERTY(bool, dieAtObjectHit, getDieAtObjectHit, setDieAtObjectHit);
KORRIN_PROJECTILE_PROPERTY(bool, stopAtEndEffect, getStopAtEndEffect, setStopAtEndEffect);
KORRIN_PROJECTILE_PROPERTY(bool, invisible, getInvisible, setInvisible);
KORRIN_PROJECTILE_PROPERTY(int, material2, getMaterial2, setMaterial2);
// A whole number that the template keeps as a float.
KORRIN_PROJECTILE_PROPERTY(int, radius, getRadius, setRadius);
KORRIN_PROJECTILE_PROPERTY(float, minDamage, getMinDamage, setMinDamage);
KORRIN_PROJECTILE_PROPERTY(float, distToStartLoseDamage, getDistToStartLoseDamage, setDistToStartLoseDamage);
KORRIN_PROJECTILE_PROPERTY(float, distToMinDamage, getDistToMinDamage, setDistToMinDamage);
KORRIN_PROJECTILE_PROPERTY(bool, isSticky, getIsSticky, setIsSticky);
KORRIN_PROJECTILE_PROPERTY(bool, damageOwner, getDamageOwner, setDamageOwner);
KORRIN_PROJECTILE_PROPERTY(bool, detonateOnWaterCollision, getDetonateOnWaterCollision, setDetonateOnWaterCollision);
KORRIN_PROJECTILE_PROPERTY(float, forceOnExplosion, getForceOnExplosion, setForceOnExplosion);
KORRIN_PROJECTILE_PROPERTY(float, tracerScaler, getTracerScaler, setTracerScaler);
KORRIN_PROJECTILE_PROPERTY(bool, fadeOnDist, getFadeOnDist, setFadeOnDist);
KORRIN_PROJECTILE_PROPERTY(float, minDist, getMinDist, setMinDist);
KORRIN_PROJECTILE_PROPERTY(float, maxDist, getMaxDist, setMaxDist);
KORRIN_PROJECTILE_PROPERTY(float, minDistAlpha, getMinDistAlpha, setMinDistAlpha);
KORRIN_PROJECTILE_PROPERTY(float, maxDistAlpha, getMaxDistAlpha, setMaxDistAlpha);
KORRIN_PROJECTILE_PROPERTY(float, YModOnExplosion, getYModOnExplosion, setYModOnExplosion);
KORRIN_PROJECTILE_PROPERTY(bool, useMMOnEndEffect, getUseMMOnEndEffect, setUseMMOnEndEffect);
KORRIN_PROJECTILE_PROPERTY(bool, noFFSound, getNoFFSound, setNoFFSound);
KORRIN_PROJECTILE_PROPERTY(float, timeToRemoveTK, getTimeToRemoveTK, setTimeToRemoveTK);

#undef KORRIN_PROJECTILE_PROPERTY

}  // namespace

}  // namespace vosk::zarn::world
