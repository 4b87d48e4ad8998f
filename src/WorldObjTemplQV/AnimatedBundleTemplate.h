#pragma once
// Animated bundle templates: bundle templates whose parts move with a skeleton. The base of the
// firearm and control point templates, which answer its class id too. So far the kind itself.
#include <cstdint>

#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_AnimatedBundleTemplate = 38044;

class AnimatedBundleTemplate : public GameTemplateKind<AnimatedBundleTemplate, BundleTemplate, CID_AnimatedBundleTemplate> {
public:
    // No animated bundle object is made yet.
    IObject* createObject() const override { return nullptr; }
};

}  // namespace vosk::zarn::world
