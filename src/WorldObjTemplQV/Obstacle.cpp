/*
 * Creates obstacles and sorts their contacts, so that a soldier gets the answer true and nothing
 * more while any other contact sends message 0 to the obstacle, and binds the console property
 * damage to the template's getter and setter.
 */
#include "WorldObjTemplQV/Obstacle.h"

#include "Engine/WorldObject/IObjectTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

IObject* ObstacleTemplate::createObject() const { return new Obstacle(this); }

bool Obstacle::handleCollision(IObject* other, const Vec3&, const Vec3&, const Vec3&, int, int) {
    // A null other, or one without a template, counts as no soldier and goes on to the message.
    if (other != nullptr && other->mTemplate != nullptr && other->mTemplate->getClassID() == CID_QVSoldierTemplate)
        return true;
    handleMessage(0, nullptr);
    return false;
}

// ---- ObjectTemplate.damage ----

GameBindingList obstacleTemplateCommands;

namespace {

using OnObstacle = TemplateCommandsOf<ObstacleTemplate, CID_ObstacleTemplate>;

SetConsoleClassDefaults sObstacleTemplateDefaults("ObjectTemplate", c_fullAccess);
ConsoleProperty<float> sObstacleDamage =
    OnObstacle::property<float, &ObstacleTemplate::getDamage, &ObstacleTemplate::setDamage>(obstacleTemplateCommands,
                                                                                            "damage");

}  // namespace

}  // namespace vosk::zarn::world
