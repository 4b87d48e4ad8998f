#include "menuframework/NavigateAction.h"

#include "menuframework/Stream.h"
#include "menuframework/Tree.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(NavigateAction, Action, "vosk::mosk::NavigateAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateNextSiblingAction, NavigateAction, "vosk::mosk::NavigateNextSiblingAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigatePreviousSiblingAction, NavigateAction, "vosk::mosk::NavigatePreviousSiblingAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateFirstSiblingAction, NavigateAction, "vosk::mosk::NavigateFirstSiblingAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateLastSiblingAction, NavigateAction, "vosk::mosk::NavigateLastSiblingAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateSiblingIndexAction, NavigateAction, "vosk::mosk::NavigateSiblingIndexAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateParentAction, NavigateAction, "vosk::mosk::NavigateParentAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateChildAction, NavigateAction, "vosk::mosk::NavigateChildAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateRunAction, NavigateAction, "vosk::mosk::NavigateRunAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateRunAndChildAction, NavigateAction, "vosk::mosk::NavigateRunAndChildAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateChildAndRunAction, NavigateAction, "vosk::mosk::NavigateChildAndRunAction");
MOSK_RUNTIME_CLASS_DEFINE(NavigateParentAndRunAction, NavigateAction, "vosk::mosk::NavigateParentAndRunAction");

bool NavigateAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamTree(system, m_actionTree, "Action tree", nullptr);
}

NavigateTree* NavigateAction::navigateTree() { return classCast<NavigateTree>(m_actionTree); }

// Each makes its move on the navigate tree, if any, and leaves the event to the others.
#define MOSK_NAVIGATE_EVENT(T, steps)                                                         \
    bool T::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& /*event*/) { \
        if (NavigateTree* tree = navigateTree()) {                                            \
            steps;                                                                            \
        }                                                                                     \
        return false;                                                                         \
    }
MOSK_NAVIGATE_EVENT(NavigateNextSiblingAction, tree->moveFocusNext())
MOSK_NAVIGATE_EVENT(NavigatePreviousSiblingAction, tree->moveFocusPrevious())
MOSK_NAVIGATE_EVENT(NavigateFirstSiblingAction, tree->moveFocusFirst())
MOSK_NAVIGATE_EVENT(NavigateLastSiblingAction, tree->moveFocusLast())
MOSK_NAVIGATE_EVENT(NavigateSiblingIndexAction, tree->moveFocusIndex(m_index))
MOSK_NAVIGATE_EVENT(NavigateParentAction, tree->moveFocusOut())
MOSK_NAVIGATE_EVENT(NavigateChildAction, tree->moveFocusIn())
MOSK_NAVIGATE_EVENT(NavigateRunAction, tree->callFocusAction(system, rectangle, mode))
MOSK_NAVIGATE_EVENT(NavigateRunAndChildAction, tree->callFocusAction(system, rectangle, mode); tree->moveFocusIn())
MOSK_NAVIGATE_EVENT(NavigateChildAndRunAction, if (tree->moveFocusIn()) tree->callFocusAction(system, rectangle, mode))
MOSK_NAVIGATE_EVENT(NavigateParentAndRunAction,
                    if (tree->moveFocusOut()) tree->callFocusAction(system, rectangle, mode))
#undef MOSK_NAVIGATE_EVENT

bool NavigateSiblingIndexAction::onStream(System& system, Stream& stream) {
    return NavigateAction::onStream(system, stream) && stream.streamInt(m_index, "Index");
}

}  // namespace vosk::mosk
