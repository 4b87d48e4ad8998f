#pragma once
// The object at a path of child indexes below a root: each index counts next siblings from the
// first child of the object reached so far.
#include <initializer_list>

#include "Engine/WorldObject/IObject.h"

namespace korrin_test {

inline vosk::zarn::world::IObject* childAt(vosk::zarn::world::IObject* root, std::initializer_list<int> path) {
    vosk::zarn::world::IObject* o = root;
    for (int index : path) {
        if (o == nullptr) return nullptr;
        o = o->getChild();
        for (int i = 0; i < index && o != nullptr; ++i) o = o->getNextSibling();
    }
    return o;
}

}  // namespace korrin_test
