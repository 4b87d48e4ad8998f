#pragma once
// Bundles: simple objects made of other objects. A bundle's children come from its template's
// child records; it hands input ids down to them, passes every template message on to them and,
// when its template asks for it, throws itself off its vehicle when the vehicle is destroyed.
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObject.h"

namespace vosk::zarn::world {

class BundleTemplate;

class Bundle : public SimpleObject {
public:
    // The simple object, then its children, made by the template.
    explicit Bundle(const BundleTemplate* objectTemplate);

    void handlePlayerInput(IPlayer*, const io::PlayerInput&, float) override {}
    // Children first, then the explode step for message 20, then the simple object's handling.
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    // Its own id, then to each child its record's input id, or this id when the record has none.
    void setInputId(int8_t id) override;

    // Where the parent's bundle template places this object as its child; the identity without a
    // parent, when the parent is no bundle or the child id is out of its template's range.
    const Mat4& getBundleTransformation() const;
    // The template as a bundle template, or null.
    const BundleTemplate* getBundleTemplate() const;

protected:
    ~Bundle() override = default;

private:
    // Leaves the parent upwards and outwards from the vehicle's centre at 10 units per second.
    void explodeOffParent();
};

}  // namespace vosk::zarn::world
