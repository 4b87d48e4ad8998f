#pragma once
// The physical capability of an AI object: what the world object is as a body. Health, mass,
// volume and radius come from the template, which learnt them from the first object; boxes,
// footprint and material from the live object. Its physics is switched on and off by the bots of
// the object's own side (a vehicle moved at reduced detail is carried by its entry, not by its
// physics).
#include <memory>
#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObjectPhysical final : public AIObjectPlugIn, public AIPooled<AIObjectPhysical, 20> {
public:
    using AIPooled<AIObjectPhysical, 20>::operator new;
    using AIPooled<AIObjectPhysical, 20>::operator delete;
    using AIObjectPlugIn::AIObjectPlugIn;
    // A body this plug-in put to sleep is woken, so that no object stays frozen once its AI object
    // goes.
    ~AIObjectPhysical() override;
    AIObjectPhysical(const AIObjectPhysical&) = delete;
    AIObjectPhysical& operator=(const AIObjectPhysical&) = delete;

    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    // Fills the template from this object when it is the template's first; reports an object
    // without a geometry.
    void init() override;

    // The hit points of the object's armour; 0 without one.
    float getHealth() const;
    // The hit points at or below which the object's armour is critically damaged (it burns); 0
    // without an armour, or for one its template gives no critical level.
    float getCriticalDamage() const;
    float getMaxHealth() const { return source().getMaxHealth(); }
    float getMass() const { return source().getMass(); }
    float getRadius() const { return source().getRadius(); }
    float getVolume() const { return source().getVolume(); }
    float getBestArmour() const { return source().getBestArmour(); }
    int getStrType() const { return source().getStrType(); }
    float getArmour(const zarn::Pos3& /*where*/) const { return 1.0f; }

    // The box of the object's first geometry in its own frame; the cube of the object's bounding
    // radius without any geometry.
    const zarn::LocalBoundingBox& getLocalBoundingBox() const;
    // Its corners; false (corners untouched) without a world object.
    bool getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const;
    // The centre of that box, and half its diagonal.
    zarn::Vec3 getSphereLocalOffset() const;
    float getSmallestRadius() const;
    // The box carried by the object's absolute transformation, or by the one given; the caller
    // owns it (null after the report when it cannot be made).
    std::unique_ptr<zarn::BoundingBox> getCurrentBoundingBox() const;
    std::unique_ptr<zarn::BoundingBox> getBoundingBox(const zarn::Mat4& transformation) const;
    // The material index of the object as a simple object carries it (0 for any other object).
    int getMaterial() const;
    // Appends to `centres` a row of circles (x and z in the object's own frame) along the longer
    // side of the footprint and returns the distance between them; a footprint less than twice as
    // long as wide gets one circle at the centre with half the box's diagonal.
    float getSubSpheres2d(std::vector<zarn::Pos2>& centres) const;

    // The world object has a physics node and the node is not asleep.
    bool hasPhysicsEnabled() const override;
    // For the object's own side and a world object with a physics node: wakes the node.
    void enablePhysics(int side) override;
    // For the object's own side and a world object with a physics node: puts the node to sleep
    // until it is woken (true); otherwise nothing changes (false).
    bool disablePhysics(int side) override;
    // With running physics, the response's terrain contact (filling `normal`); asleep, true
    // without a mobile capability, else whether path finding refuses the position for the
    // object's vehicle (a boat beached on a shore).
    bool isTouchingLand(zarn::Vec3& normal) const;

private:
    // The world object when it has no geometry at all: it is then the sphere of its bounding radius
    // about its origin (its box the cube around that sphere).
    const zarn::world::IObject* sphereOnly() const;
    // The plug-in is made only from a physical template.
    AITemplatePhysical& source() const { return *static_cast<AITemplatePhysical*>(mTemplate.get()); }
    mutable zarn::LocalBoundingBox mRadiusBox{zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f)};
    bool mHeldAsleep = false;  // disablePhysics put the body to sleep and nothing woke it since
};

}  // namespace vosk::qv::ai
