#pragma once
// The statement machinery both line interpreters share: a stack of ten levels with their
// variables, constants and block state, argument splitting with substitution, conditions, and the
// statements (comments, conditional blocks, loops, definitions, assignments, return and quit).
// A line interpreter reads the first word, does what is its own before the statements (alias
// expansion), calls handleStatements, and gets every other first word back through
// handleOtherWord; loop bodies come back through runLoopLine.
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::io {

class ScriptInterpreter {
public:
    static constexpr int LevelCount = 10;
    static constexpr int MaxArgs = 13;  // words read after the first word of a line

    struct Level {
        using Table = std::map<std::string, std::string, NoCaseStringCompare>;
        Table mVariables;
        Table mConstants;
        bool mRecordingWhile = false;
        std::list<std::string> mWhileLines;
        int mWhileNesting = 0;
        std::string mWhileFirst;
        std::string mWhileOperator;
        std::string mWhileSecond;
        int mRemDepth = 0;
        int mNoExecutionDepth = 0;  // used only where no-execution blocks exist
        int mSkippedIfNesting = 0;
        bool mBranchActive = false;
        bool mBranchTaken = false;
        bool mInIf = false;
        bool mElseSeen = false;
        bool mReturned = false;

        ~Level() = default;
        void reset() { *this = Level(); }
    };

    virtual ~ScriptInterpreter();

    // ---- Levels ----
    bool incDepth();
    bool decDepth();
    int getDepth() const { return mDepth; }
    const Level& getLevel(int depth) const { return mLevels[depth]; }

    // ---- Variables and constants ----
    // Defines a name on the current level (what happens to an existing one is the interpreter's).
    virtual bool addVariable(const std::string& name, const std::string& value) = 0;
    virtual bool addConstant(const std::string& name, const std::string& value);
    bool setVariable(const std::string& name, const std::string& value);
    bool exchangeVariable(const std::string& name, std::string& out) const;
    bool exchangeConstant(const std::string& name, std::string& out) const;
    bool exchangeVarsAndConsts(const std::string& word, std::string& out, std::string& error) const;
    // Splits the words after the first into args (substituted) and rawArgs (as written); returns
    // the count or -1 with a message.
    int getArgs(std::istringstream& in, std::string* args, std::string* rawArgs, int maxArgs, std::string& error,
                int firstSubstituted) const;
    bool calcBooleanExpr(const std::string& first, const std::string& op, const std::string& second, bool& value,
                         std::string& error) const;

protected:
    explicit ScriptInterpreter(bool noExecutionBlocks) : mNoExecutionBlocks(noExecutionBlocks) {}

    // The statements, from the returned-level test on, for a line whose first word is `word` and
    // whose stream stands after it.
    int handleStatements(const std::string& line, std::istringstream& in, const std::string& word, std::string& result,
                         AccessType access);
    // Any first word that is not a statement.
    virtual int handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                                std::string& result, AccessType access) = 0;
    // One recorded line of a loop body, with its line feed.
    virtual void runLoopLine(const std::string& line) = 0;

    // Finds "-> v_name" among the words: sets `captureName` and cuts `count` before the arrow.
    // Returns -1 when there is none or it is well formed, else the error status with the message.
    static int findCapture(const std::string* rawArgs, int& count, std::string& captureName, std::string& result);
    // Stores a captured result: in the nearest level that defines the variable, else defined here.
    void storeCapture(const std::string& name, const std::string& value);
    // echo: the words joined without separator; status echo, or executed after a capture.
    int echoStatement(const std::string* args, int count, const std::string& captureName, std::string& result);

    // Script files: reads the text of the file up to its first zero byte, with a line feed added
    // when there is no zero byte. A file that cannot be opened or read gets the message in
    // `result` and a warning on standard output.
    enum ScriptRead { SRNotOpened, SRNotRead, SREmpty, SRRead };
    static ScriptRead readScriptText(const std::string& name, std::string& text, std::string& result);
    // "v_noArg", "v_arg1" to "v_arg8" and an empty "v_result" on the current level.
    void addScriptArguments(const std::string* scriptArgs);

    std::string listTable(bool variables, const std::string& prefix) const;

    void (*mExitCallBack)() = nullptr;
    Level mLevels[LevelCount];
    Level* mCurrentLevel = &mLevels[0];
    int mDepth = 0;

private:
    // The words of a line as written and substituted. They are kept from line to line, one set for
    // each line being handled at once (a loop body or a script runs lines inside a line), so that a
    // line makes no strings of its own for them; `used` counts the entries that may hold text.
    struct LineArgs {
        std::string args[MaxArgs];
        std::string rawArgs[MaxArgs];
        int used = 0;
    };
    class LineArgsLease;

    // The steps of handleStatements: each answers the line's status, or NotMine for a line that is
    // not its own. Before the arguments are read: comments, blocks not carried out, a skipped
    // branch, a loop body being recorded, return, quit and exit; then loops and conditional blocks;
    // then the definitions of variables and constants and the words that show or assign them.
    static constexpr int NotMine = -1;
    int handleUnreadLine(const std::string& line, const std::string& word, std::string& result);
    int handleBlockStatement(const std::string& word, std::string* args, std::string* rawArgs, int count,
                             std::string& result);
    int handleDefinition(const std::string& word, std::string* args, std::string* rawArgs, int count,
                         std::string& result);
    int runWhileLoop(std::string& result);
    // The value of the variable (or constant) in the nearest level, from the current one down,
    // that defines it; null when none does.
    const std::string* findDefinition(bool variable, const std::string& name) const;

    const bool mNoExecutionBlocks;
    std::vector<std::unique_ptr<LineArgs>> mLineArgs;  // by nesting; each set stays where it is
    size_t mLineArgsInUse = 0;
};

}  // namespace vosk::zarn::io
