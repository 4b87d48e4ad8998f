/*
 * Ties the menu layer to the program in two ways. Two key-repeat properties are collected in a
 * list during static initialization, and the module's init and close hand that list to the main
 * console registry and take it out again. Apart from that, a table built on its first use refers
 * to the record of each menu class, so that the linker has a reason to keep the units that define
 * them.
 */
#include "Engine/GameMenu/MenuModule.h"

#include <list>

#include "Engine/GameMenu/EngineNodes.h"
#include "Engine/GameMenu/LocaleStream.h"
#include "Engine/GameMenu/MenuEffects.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/Action.h"
#include "menuframework/ActionNode.h"
#include "menuframework/BoundData.h"
#include "menuframework/ClassStream.h"
#include "menuframework/ComputedData.h"
#include "menuframework/ContentNode.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EffectNode.h"
#include "menuframework/Event.h"
#include "menuframework/Function.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/List.h"
#include "menuframework/NavigateAction.h"
#include "menuframework/Node.h"
#include "menuframework/PathAction.h"
#include "menuframework/PathNode.h"
#include "menuframework/Pointer.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/TabstopNode.h"
#include "menuframework/Tree.h"
#include "menuframework/VariableAction.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::menu {

namespace {

// A function-local static is built at the first call, so the list exists by the time the
// properties below ask for it, whatever the order in which units are initialized. As it is
// finished before the first property is, it is also destroyed after the properties. A plain global
// list would give neither promise to a property defined in another unit.
std::list<ConsoleObject*>& menuConsoleObjects() {
    static std::list<ConsoleObject*> list;
    return list;
}

// Stands above the properties because objects of one unit are initialized in the order of their
// definitions: the class name and access set here have to be in place when the properties are
// made. They pass only their short names, and "Menu" is given nowhere else.
SetConsoleClassDefaults sMenuDefaults("Menu", c_fullAccess);
// Bound to the accessors of ZarnSystem instead of a variable, so a console write goes through the
// setter like any other change. A further menu property belongs below the defaults and has to name
// the same list, or init will not register it.
ConsoleProperty<float> sRepeatStart(menuConsoleObjects(), "repeatStart", &ZarnSystem::getRepeatStart,
                                    &ZarnSystem::setRepeatStart);
ConsoleProperty<float> sRepeatRate(menuConsoleObjects(), "repeatRate", &ZarnSystem::getRepeatRate,
                                   &ZarnSystem::setRepeatRate);

}  // namespace

// The properties exist since static initialization, but only this call makes them known to the
// main registry. It passes the whole list, so a new property needs no change here. The answer is
// true in every case; a failed registration would not show in it.
bool Module::init() {
    mainConsoleObjects.registerConsoleObjects(menuConsoleObjects());
    return true;
}

// Passes the very list that init passed, so the two calls stay a pair however many properties it
// holds. The properties themselves live on until the program's static destruction, and the list is
// not emptied, so a later init would find the same entries.
bool Module::close() {
    mainConsoleObjects.unregisterConsoleObjects(menuConsoleObjects());
    return true;
}

// A table laid out by hand, several entries a line.
// clang-format off
const std::vector<mosk::RuntimeClass*>& menuClasses() {
    using namespace mosk;
    // A linker takes a unit out of a static library only when something refers to a symbol in it,
    // and a unit reached solely through its own registration has no such reference; each call here
    // supplies one. The using-directive above shows the mosk names as if they stood in vosk, the
    // nearest namespace around both. A class of the same name visible in vosk::zarn::menu
    // therefore wins, and an entry meant for the mosk one needs its namespace written out.
    static const std::vector<RuntimeClass*> records = {
        Object::absoluteClass(), System::absoluteClass(), ZarnSystem::absoluteClass(),
        IStream::absoluteClass(), OStream::absoluteClass(), ClassIStream::absoluteClass(), Tree::absoluteClass(), NavigateTree::absoluteClass(),
        Node::absoluteClass(), Action::absoluteClass(), Effect::absoluteClass(), Style::absoluteClass(),
        SingleLineStyle::absoluteClass(), CenterAlignedStyle::absoluteClass(), RightAlignedStyle::absoluteClass(),
        ScaleYStyle::absoluteClass(), CenterAlignedScaleYStyle::absoluteClass(), SizeStyle::absoluteClass(),
        SingleLineSizeStyle::absoluteClass(), RowDistanceStyle::absoluteClass(),
        Pointer::absoluteClass(), DynamicIndexPointer::absoluteClass(),
        Data::absoluteClass(), BoolData::absoluteClass(), IntData::absoluteClass(), FloatData::absoluteClass(),
        StringData::absoluteClass(), WstringData::absoluteClass(), ToggleData::absoluteClass(),
        FocusLockedData::absoluteClass(), FloatRefData::absoluteClass(), StringRefData::absoluteClass(),
        LocaleStringData::absoluteClass(),
        LogicalData::absoluteClass(), EqualData::absoluteClass(), NotEqualData::absoluteClass(),
        LessEqualData::absoluteClass(), LessData::absoluteClass(), OrData::absoluteClass(), AndData::absoluteClass(),
        ExclusiveOrData::absoluteClass(), NotData::absoluteClass(), OperatorData::absoluteClass(),
        AddData::absoluteClass(), SubData::absoluteClass(), MulData::absoluteClass(), DivData::absoluteClass(),
        DataListData::absoluteClass(), IndexDataData::absoluteClass(), IndexCountData::absoluteClass(),
        ConcatenateListData::absoluteClass(), PointerXData::absoluteClass(), PointerYData::absoluteClass(),
        Function::absoluteClass(), ActionFunction::absoluteClass(),
        Event::absoluteClass(), TypeEvent::absoluteClass(), ButtonEvent::absoluteClass(),
        ExtendedButtonEvent::absoluteClass(), UnicodeEvent::absoluteClass(), ExtendedUnicodeEvent::absoluteClass(),
        AnyKeyEvent::absoluteClass(),
        BlendFuncEffect::absoluteClass(), ClipEffect::absoluteClass(), MoveClipEffect::absoluteClass(),
        ColorEffect::absoluteClass(), MultiplyColorEffect::absoluteClass(), AlphaFadeEffect::absoluteClass(),
        VertexColorEffect::absoluteClass(), MultiplyVertexColorEffect::absoluteClass(), MoveEffect::absoluteClass(),
        SinMoveEffect::absoluteClass(), RotateEffect::absoluteClass(), RotateAroundCoordinateEffect::absoluteClass(),
        SplitEffect::absoluteClass(), VariableColorEffect::absoluteClass(), HideDisableEffect::absoluteClass(),
        ActionListAction::absoluteClass(), SplitAction::absoluteClass(), CallFunctionAction::absoluteClass(),
        CallFunctionVariableAction::absoluteClass(), LastInputIndexAction::absoluteClass(),
        RemoveEventAction::absoluteClass(), SoundAction::absoluteClass(), VolumedSoundAction::absoluteClass(),
        LockPointerAction::absoluteClass(), UnlockPointerAction::absoluteClass(),
        NavigateAction::absoluteClass(), NavigateNextSiblingAction::absoluteClass(),
        NavigatePreviousSiblingAction::absoluteClass(), NavigateFirstSiblingAction::absoluteClass(),
        NavigateLastSiblingAction::absoluteClass(), NavigateSiblingIndexAction::absoluteClass(),
        NavigateParentAction::absoluteClass(), NavigateChildAction::absoluteClass(), NavigateRunAction::absoluteClass(),
        NavigateRunAndChildAction::absoluteClass(), NavigateChildAndRunAction::absoluteClass(),
        NavigateParentAndRunAction::absoluteClass(),
        SetVariableAction::absoluteClass(), SetVariableSoftAction::absoluteClass(), SetVariableSineAction::absoluteClass(),
        SetVariableSinusAction::absoluteClass(), SetVariableArrayAction::absoluteClass(), SetStringAction::absoluteClass(),
        ToggleVariableAction::absoluteClass(), ModifyVariableAction::absoluteClass(),
        ActionNode::absoluteClass(), IfElseEventActionNode::absoluteClass(), CullEventActionNode::absoluteClass(),
        CullVariableActionNode::absoluteClass(), CullVariableAndEventActionNode::absoluteClass(),
        TimeoutActionNode::absoluteClass(), CullEventTimeoutActionNode::absoluteClass(), CullActionNode::absoluteClass(),
        PlayerInputIndexData::absoluteClass(),
        NameNode::absoluteClass(), PathNode::absoluteClass(), StackPathNode::absoluteClass(),
        SetPathAction::absoluteClass(), PushPathAction::absoluteClass(), PopPathAction::absoluteClass(),
        SetFocusAction::absoluteClass(), SetTabstopAction::absoluteClass(),
        TransformNode::absoluteClass(), WindowNode::absoluteClass(), DragWindowNode::absoluteClass(),
        TranslateNode::absoluteClass(), ZoomNode::absoluteClass(), SplitNode::absoluteClass(),
        ClipNode::absoluteClass(), CullNode::absoluteClass(), DisableNode::absoluteClass(),
        StickyNode::absoluteClass(),
        FocusNode::absoluteClass(), TabstopNode::absoluteClass(), VariableTabstopNode::absoluteClass(),
        TabstopManagerNode::absoluteClass(), RememberingTabstopManagerNode::absoluteClass(),
        ExtendedRememberingTabstopManagerNode::absoluteClass(), NavigateViewNode::absoluteClass(),
        EffectNode::absoluteClass(), VariableEffectNode::absoluteClass(), ShowEffectNode::absoluteClass(),
        TransitionalEffectNode::absoluteClass(), TransitionalShowEffectNode::absoluteClass(),
        TransitionalHideEffectNode::absoluteClass(), NormalToFocusEffectNode::absoluteClass(),
        FocusToPressedEffectNode::absoluteClass(), FocusEffectNode::absoluteClass(),
        NotFocusEffectNode::absoluteClass(), ExtendedNormalToFocusEffectNode::absoluteClass(),
        ExtendedFocusToPressedEffectNode::absoluteClass(),
        TextNode::absoluteClass(), PictureNode::absoluteClass(), SliderNode::absoluteClass(), EditNode::absoluteClass(),
        CullVariableNode::absoluteClass(), CurserNode::absoluteClass(), NodeListNode::absoluteClass(),
        ScaleNode::absoluteClass(), VariablePictureNode::absoluteClass(),
    };
    // The same vector on every call, filled once; the language guards that first filling even when
    // several threads arrive together. The entries point to class records that the table does not
    // own, so a caller may keep the pointers but must not delete them.
    return records;
}
// clang-format on

void menuHack() { (void)menuClasses(); }

}  // namespace vosk::zarn::menu
