#pragma once
// The search for a level-of-detail object with a given selector in an object tree.
#include <cstdint>

#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

// Depth first from `object`: null at an object of the stop class (its following siblings are not
// searched either); the object itself when its template is of the level-of-detail class and its
// selector of the selector class; else the result of its first child, then of its next sibling.
inline IObject* internalFindChildOfLodSelectorCID(IObject* object, uint32_t lodTemplateClass, uint32_t selectorClass,
                                                  uint32_t stopClass) {
    if (object == nullptr) return nullptr;
    IObjectTemplate* t = object->getTemplate();
    uint32_t classId = t ? t->getClassID() : 0;
    if (classId == stopClass) return nullptr;
    if (classId == lodTemplateClass) {
        auto* lod = static_cast<ILodObject*>(object->queryInterface(IID_ILodObject));
        ILodSelector* selector = lod ? lod->getLodSelector() : nullptr;
        if (selector != nullptr && selector->getClassID() == selectorClass) return object;
    }
    if (IObject* found =
            internalFindChildOfLodSelectorCID(object->getChild(), lodTemplateClass, selectorClass, stopClass))
        return found;
    return internalFindChildOfLodSelectorCID(object->getNextSibling(), lodTemplateClass, selectorClass, stopClass);
}

}  // namespace vosk::zarn::world
