/*
 * Builds a tree of display nodes from a plan and flattens it into lines. The constructor calls
 * update(), which frees the former tree, makes an active root and lets prettyPrintScriptNode fill
 * it recursively. Each parent passes its active mark only to the children that are running, so a
 * node below an inactive one is never active. The getters read the stored tree alone, so their
 * lines change only with the next update().
 */
#include "AIBotActionPlan/PrettyPrinter.h"

#include <functional>

#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/BAPStatementType.h"

namespace vosk::qv::ai {

namespace {
// Visits the tree in pre-order.
void walk(const PrettyPrinter::Node* node, const std::function<void(const PrettyPrinter::Node&)>& visit) {
    if (node == nullptr) return;
    visit(*node);
    for (const PrettyPrinter::Node* child : node->children) walk(child, visit);
}

// "Trig " or "NoTr ", then "StrtT " or "StrtF ".
std::string triggerMarks(bool triggered, BAPCondition* start, Bot* bot) {
    // The start condition is evaluated while the tree is built, so the mark shows its result at
    // the last update(); a trigger without one reads "StrtF ".
    return std::string(triggered ? "Trig " : "NoTr ") +
           (start != nullptr && start->evaluate(bot) ? "StrtT " : "StrtF ");
}
}  // namespace

PrettyPrinter::PrettyPrinter(BAPStatement* root, Bot* bot) : mRoot(root), mBot(bot) { update(); }

PrettyPrinter::~PrettyPrinter() { destroyPrettyTree(mRootNode); }

void PrettyPrinter::update() {
    destroyPrettyTree(mRootNode);
    mRootNode = new Node;
    mRootNode->statement = mRoot;
    // The root counts as running; every other mark derives from this one.
    mRootNode->specialInfo = PSIActive;
    prettyPrintScriptNode(mRootNode);
}

void PrettyPrinter::destroyPrettyTree(Node* node) {
    if (node == nullptr) return;
    // Children go first, since their pointers are held only in the node's list.
    for (Node* child : node->children) destroyPrettyTree(child);
    delete node;
}

// The new node belongs to the parent at once and is appended last, so the order of calls is the
// order of the lines.
PrettyPrinter::Node* PrettyPrinter::child(Node* parent, BAPStatement* statement, int depth, PrettySpecialInfo info) {
    Node* made = new Node;
    made->statement = statement;
    made->depth = depth;
    made->specialInfo = info;
    parent->children.push_back(made);
    return made;
}

void PrettyPrinter::prettyPrintScriptNode(Node* node) {
    // A node without a statement keeps its empty text but stays in the tree, so a missing branch
    // or loop body still takes up a line.
    if (node == nullptr || node->statement == nullptr) return;
    BAPStatement* statement = node->statement;
    const int type = statement->getId();
    const char* name = statementTypeName(type);
    const std::string typeName = name != nullptr ? name : "";
    const bool active = node->specialInfo == PSIActive;
    const int below = node->depth + 1;
    node->text = typeName;
    // A statement of a kind whose class it is not shows as its kind's name alone.
    if (type == BAPSTParallel) {
        if (const auto* parallel = dynamic_cast<BAPCombinerParallel*>(statement)) {
            // The finished flags are walked in step with the statements. A statement beyond the
            // end of the flags counts as unfinished: with three statements and the single flag
            // true, the first is normal and the other two take the parent's mark.
            auto done = parallel->getIsFinished().begin();
            for (BAPStatement* each : parallel->getStatements()) {
                const bool finished = done != parallel->getIsFinished().end() && *done;
                if (done != parallel->getIsFinished().end()) ++done;
                prettyPrintScriptNode(child(node, each, below, active && !finished ? PSIActive : PSINormal));
            }
        }
    } else if (type == BAPSTSerial) {
        if (const auto* serial = dynamic_cast<BAPCombinerSerial*>(statement)) {
            BAPStatement* current = serial->getCurrentStatement();
            for (BAPStatement* each : serial->getStatements())
                prettyPrintScriptNode(child(node, each, below, active && each == current ? PSIActive : PSINormal));
        }
    } else if (type == BAPSTIf) {
        if (const auto* branch = dynamic_cast<BAPFlowCIf*>(statement)) {
            node->text = typeName + "(If)";
            BAPStatement* taken = branch->getActiveStatement();
            const auto mark = [&](BAPStatement* s) {
                // The null test keeps a missing branch from matching when no branch is active.
                return active && s != nullptr && s == taken ? PSIActive : PSINormal;
            };
            prettyPrintScriptNode(child(node, branch->getTrueStatement(), below, mark(branch->getTrueStatement())));
            // The separator sits at the If's own depth, between branches one level deeper: an If
            // at depth 2 gives lines at depths 2, 3, 2 and 3.
            child(node, nullptr, node->depth, PSINormal)->text = typeName + "(Else)";
            prettyPrintScriptNode(child(node, branch->getFalseStatement(), below, mark(branch->getFalseStatement())));
        }
    } else if (type == BAPSTWhile) {
        if (const auto* loop = dynamic_cast<BAPFlowCWhile*>(statement))
            prettyPrintScriptNode(child(node, loop->getLoopStatement(), below, node->specialInfo));
    } else if (type == BAPSTTrigger) {
        if (const auto* trigger = dynamic_cast<BAPATrigger*>(statement))
            node->text += " " + triggerMarks(trigger->isTriggered(), trigger->getStartCondition(), mBot);
    } else if (type == BAPSTTriggerContinously) {
        if (const auto* trigger = dynamic_cast<BAPATriggerContinously*>(statement))
            node->text += " " + triggerMarks(trigger->isTriggered(), trigger->getStartCondition(), mBot);
    } else if (type == BAPSTInfoWrapper) {
        if (const auto* wrapper = dynamic_cast<BAPInfoWrapper*>(statement)) {
            // The wrapper adds no line: its node is filled again for the wrapped statement,
            // keeping depth and mark. The text is cleared first because a null wrapped statement
            // returns early and would leave the wrapper's name standing.
            node->text.clear();
            node->statement = wrapper->getStatement();
            prettyPrintScriptNode(node);
        }
    }
}

void PrettyPrinter::getLineStrings(std::list<std::string>& lines) const {
    // All three getters use this same walk over the same tree, which keeps their entries aligned;
    // each appends without clearing the caller's list.
    walk(mRootNode, [&](const Node& node) { lines.push_back(node.text); });
}

void PrettyPrinter::getLineDepths(std::list<int>& depths) const {
    walk(mRootNode, [&](const Node& node) { depths.push_back(node.depth); });
}

void PrettyPrinter::getLineSpecialInfos(std::list<PrettySpecialInfo>& infos) const {
    walk(mRootNode, [&](const Node& node) { infos.push_back(node.specialInfo); });
}

}  // namespace vosk::qv::ai
