#pragma once
// Turns a plan into display lines: one line per statement in pre-order, each with its depth and
// whether it lies on the path that runs now. The lines of a trigger show whether it has pressed
// and whether its start condition holds for the printer's bot; an If shows its two branches with
// an "(Else)" line between them; an information wrapper shows as the statement it wraps. The tree
// is a snapshot taken by update() and holds plain pointers into the plan: rebuild it, or drop the
// printer, before the plan is destroyed.
#include <list>
#include <string>

namespace vosk::qv::ai {

class BAPStatement;
class Bot;

enum PrettySpecialInfo : int { PSINormal = 0, PSIActive = 1 };

class PrettyPrinter {
public:
    struct Node {
        BAPStatement* statement = nullptr;  // null for a separator line
        std::string text;
        int depth = 0;
        PrettySpecialInfo specialInfo = PSINormal;
        std::list<Node*> children;  // owned, in display order
    };

    PrettyPrinter(BAPStatement* root, Bot* bot);
    ~PrettyPrinter();
    PrettyPrinter(const PrettyPrinter&) = delete;
    PrettyPrinter& operator=(const PrettyPrinter&) = delete;

    // Takes the snapshot again.
    void update();
    // Append the lines' texts, depths and marks in pre-order; the three line up entry by entry.
    void getLineStrings(std::list<std::string>& lines) const;
    void getLineDepths(std::list<int>& depths) const;
    void getLineSpecialInfos(std::list<PrettySpecialInfo>& infos) const;

private:
    void prettyPrintScriptNode(Node* node);
    static void destroyPrettyTree(Node* node);
    static Node* child(Node* parent, BAPStatement* statement, int depth, PrettySpecialInfo info);

    BAPStatement* mRoot;
    Bot* mBot;
    Node* mRootNode = nullptr;
};

}  // namespace vosk::qv::ai
