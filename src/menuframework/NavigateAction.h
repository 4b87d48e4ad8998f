#pragma once
// The keys of a navigate tree menu: move the focus among the current item's children, step in or
// out, run the current item's action. None uses the event up; without a navigate tree they do
// nothing.
#include "menuframework/Action.h"

namespace vosk::mosk {

class NavigateTree;
class Tree;

class NavigateAction : public Action {
    MOSK_RUNTIME_CLASS(NavigateAction);

public:
    bool onStream(System& system, Stream& stream) override;

    Tree* m_actionTree = nullptr;

protected:
    // The action tree when it is a navigate tree, else null.
    NavigateTree* navigateTree();
};

#define MOSK_NAVIGATE_ACTION(T)                                                                    \
    class T : public NavigateAction {                                                              \
        MOSK_RUNTIME_CLASS(T);                                                                     \
                                                                                                   \
    public:                                                                                        \
        bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override; \
    }

MOSK_NAVIGATE_ACTION(NavigateNextSiblingAction);
MOSK_NAVIGATE_ACTION(NavigatePreviousSiblingAction);
MOSK_NAVIGATE_ACTION(NavigateFirstSiblingAction);
MOSK_NAVIGATE_ACTION(NavigateLastSiblingAction);
MOSK_NAVIGATE_ACTION(NavigateParentAction);
MOSK_NAVIGATE_ACTION(NavigateChildAction);
// The current item's action gets a press of Select (repeat 1, input 0) of its own.
MOSK_NAVIGATE_ACTION(NavigateRunAction);
// Runs, then steps in, always both.
MOSK_NAVIGATE_ACTION(NavigateRunAndChildAction);
// Steps in; runs the item entered only when the step was made.
MOSK_NAVIGATE_ACTION(NavigateChildAndRunAction);
// Steps out; runs the parent only when the step was made.
MOSK_NAVIGATE_ACTION(NavigateParentAndRunAction);
#undef MOSK_NAVIGATE_ACTION

class NavigateSiblingIndexAction : public NavigateAction {
    MOSK_RUNTIME_CLASS(NavigateSiblingIndexAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    int m_index = 0;
};

}  // namespace vosk::mosk
