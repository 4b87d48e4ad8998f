#pragma once
// The one protocol of every bot-script statement (commands, flows, variable updaters). The script
// builder grows a tree with the first half (closeable, closed, can add, add); the executer runs it
// with the second (execute, children).
#include <string>

namespace vosk::qv::ai {

class IAIScriptStatement {
public:
    IAIScriptStatement() = default;
    IAIScriptStatement(const IAIScriptStatement&) = delete;
    IAIScriptStatement& operator=(const IAIScriptStatement&) = delete;

    // Destroys the statement and the children it accepted through addStatement.
    virtual ~IAIScriptStatement() = default;
    // 0 command, 1 flow, 2 variable updater.
    virtual int getStatementType() const = 0;
    // Complete enough to run: the builder may close it.
    virtual bool isCloseable() const = 0;
    // Takes no further child.
    virtual bool isClosed() const = 0;
    // Accepts another child now.
    virtual bool canAddStatement() const = 0;
    // Takes `child` when there is room for it (the statement then owns it); true when taken.
    virtual bool addStatement(IAIScriptStatement* child) = 0;
    // Runs the statement once. `finished`: it has completed (the executer pops it and runs its
    // parent again in the same pass). `stop`, read only when not finished: no further progress in
    // this pass. `childIndex`, read only when neither is set: the child to run next (-1 none).
    // `ok` false on an error, whose text then replaces `message`. `time` is the pass's AI game time.
    virtual void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) = 0;
    // The first child's index, -1 without child slots.
    virtual int getFirstChildIndex() const = 0;
    // The child at `index`, null when there is none.
    virtual IAIScriptStatement* getChild(int index) = 0;
    // The child of the first slot (null when it is empty); sets `index` for getNextChildAndIndex.
    virtual IAIScriptStatement* getFirstChildAndIndex(int& index) = 0;
    // The child at `index`, advancing it; -1 and null when `index` names no slot.
    virtual IAIScriptStatement* getNextChildAndIndex(int& index) = 0;

    bool hasBreakPoint() const { return m_hasBreakPoint; }
    bool getHasBreakPoint() const { return m_hasBreakPoint; }
    bool setHasBreakPoint(bool mark) { return m_hasBreakPoint = mark; }

protected:
    bool m_hasBreakPoint = false;
};

}  // namespace vosk::qv::ai
