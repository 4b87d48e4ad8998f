#pragma once
// What the template commands of every module share: the activity test as binding options, the
// active template of a kind fetched anew at every call, and the two halves of a property on it.
// A template command acts on the active template while it is of its kind or of a kind built on it
// (isActiveTemplateOf); without one a get gives the type's default and a set does nothing.
#include <cmath>
#include <cstdint>
#include <list>
#include <type_traits>

#include "Engine/Math/MathUtils.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn::world {

// The activity tests as binding options.
template <uint32_t ClassId>
inline constexpr ConsoleBindingOptions kOnTemplateOf{.active = &isActiveTemplateOf<ClassId>};
template <uint32_t ClassId>
inline constexpr ConsoleBindingOptions kOnObjectOf{.active = &isActiveObjectOf<ClassId>};
// The same for a command whose text arguments the kind's script form writes back.
template <uint32_t ClassId>
inline constexpr ConsoleBindingOptions kOnTemplateOfScriptText{.active = &isActiveTemplateOf<ClassId>,
                                                               .scriptSafeText = true};

// The active template as its kind `Kind` of class `ClassId`, fetched anew; null when there is none of
// that kind.
template <class Kind, uint32_t ClassId>
Kind* activeTemplateOf() {
    return static_cast<Kind*>(getActiveTemplate(ClassId));
}

// A stored value as the command's type `T`; a float kept for a whole-number command goes through
// wholeNumberOf (Engine/Math/MathUtils.h).
template <class T, class V>
T commandValueOf(V value) {
    if constexpr (std::is_same_v<T, int> && std::is_floating_point_v<V>)
        return wholeNumberOf(static_cast<float>(value));
    else
        return T(value);
}

// A template property's two halves: `Get` and `Set` are members of `Kind`; the value is converted
// to and from the command's type `T`. Without a template of the kind the get gives T{} and the set
// does nothing.
template <class Kind, uint32_t ClassId, class T, auto Get>
T getOfActiveTemplate() {
    Kind* t = activeTemplateOf<Kind, ClassId>();
    return t != nullptr ? commandValueOf<T>((t->*Get)()) : T{};
}
template <class Kind, uint32_t ClassId, class T, auto Set>
void setOnActiveTemplate(T value) {
    if (Kind* t = activeTemplateOf<Kind, ClassId>()) (t->*Set)(value);
}

// The record a bundle record command addresses: the index it was given as its argument number
// `position` (counted from 1), else the active record index all bundle templates share. Read it
// first thing in the command.
int bundleRecordIndex(int given, int position);

// The commands of one template kind, each declared in one line:
//   using OnLight = TemplateCommandsOf<LightTemplate, CID_LightTemplate>;
//   ConsoleProperty<bool> sLooping = OnLight::property<bool, &Get, &Set>(list, "looping");
//   ConsoleMethod<void(MathVec3)> sSetAmbient = OnLight::setter<MathVec3, &Set>(list, "setAmbient");
// Each is active while the active template is of the kind and acts on that template.
template <class Kind, uint32_t ClassId>
struct TemplateCommandsOf {
    // Queried with no argument through `Get`, set with one through `Set`.
    template <class T, auto Get, auto Set>
    static ConsoleProperty<T> property(std::list<ConsoleObject*>& list, const char* name) {
        return ConsoleProperty<T>(list, name, &getOfActiveTemplate<Kind, ClassId, T, Get>,
                                  &setOnActiveTemplate<Kind, ClassId, T, Set>, kOnTemplateOf<ClassId>);
    }
    // A method of exactly one argument, stored through `Set`.
    template <class T, auto Set>
    static ConsoleMethod<void(T)> setter(std::list<ConsoleObject*>& list, const char* name) {
        return ConsoleMethod<void(T)>(list, name, &setOnActiveTemplate<Kind, ClassId, T, Set>, kOnTemplateOf<ClassId>);
    }
};

}  // namespace vosk::zarn::world
