// The line interpreter: aliases, statements, and the command path through the registry.
#include <strings.h>

#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "engine/console/OldConsole.h"
#include "engine/console/ScriptWords.h"

namespace vosk::zarn::io {

namespace {

using words::fail;
using words::is;

// A stream over a line for handleCommand, and the line's first word. Making a stream costs more
// than reading most lines, so the streams and words are kept and reused: one per nesting level of
// the thread (an alias, or a script run from a line, nests another handleCommand inside the first).
class LineStream {
public:
    // Takes the slot at the current depth and adds one only when nesting goes deeper than before:
    // the outer line uses slot 0, an alias expansion inside it slot 1. clear() is needed because a
    // stream read to its end keeps its end and fail flags, and the next line's first read would
    // then fail.
    explicit LineStream(const std::string& line) {
        Pool& pool = sPool;
        if (pool.depth == pool.streams.size()) pool.streams.push_back(std::make_unique<Parts>());
        mParts = pool.streams[pool.depth++].get();
        mParts->stream.clear();
        mParts->stream.str(line);
    }
    // Gives the slot back but keeps its stream. Slots are released by count alone, so objects must
    // end in the reverse order of their creation, as locals do.
    ~LineStream() { --sPool.depth; }
    // A copy would lower the depth twice for one slot.
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;
    std::istringstream& stream() { return mParts->stream; }
    std::string& word() { return mParts->word; }

private:
    struct Parts {
        std::istringstream stream;
        std::string word;
    };
    struct Pool {
        // Held by pointer so that a Parts keeps its address when the vector grows; an outer
        // handleCommand still uses its stream and word references while a nested call adds a slot.
        std::vector<std::unique_ptr<Parts>> streams;
        size_t depth = 0;
    };
    static thread_local Pool sPool;
    Parts* mParts;
};
thread_local LineStream::Pool LineStream::sPool;

}  // namespace

// Reads the first word, replaces it if it is an alias, and otherwise passes the line on with the
// stream standing just after that word. Aliases are looked up before anything else, so an alias
// wins over a statement of the same name.
int OldConsole::handleCommand(const std::string& line, std::string& result, AccessType access) {
    LineStream lineStream(line);
    std::istringstream& in = lineStream.stream();
    std::string& word = lineStream.word();
    // The first word.
    if (!(in >> word)) return LSNothing;

    // Alias expansion, one level deep.
    auto alias = mAliases.find(word);
    if (alias != mAliases.end()) {
        // A nonzero depth means this line is being handled while an expansion runs. With a = "b 1"
        // and b also an alias, "a" expands once and the nested call stops here.
        if (mAliasDepth != 0) {
            mAliasDepth = 0;
            return fail(result, "Alias Error: Max alias depth has been reached!");
        }
        // A copy, because the expansion itself may change the alias table.
        std::string expanded = alias->second;
        // Carries over the text after the word and its separator, at most 256 characters: with say
        // = "echo", "say hello" becomes "echo hello". The size test keeps the start position
        // within the line, since substr throws beyond the end.
        if (line.size() > word.size()) expanded += " " + line.substr(word.size() + 1, 256);
        mAliasDepth = 1;
        output(expanded);
        int status = handleCommand(expanded, result, access);
        mAliasDepth = 0;
        return status;
    }

    // 3-24. The statements.
    return handleStatements(line, in, word, result, access);
}

// Deals with the alias words itself and sends the rest to commandPath. A run without full access
// ends as LSNothing, with no message.
int OldConsole::handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                                std::string& result, AccessType access) {
    // Alias statements.
    if (is(word, "alias")) {
        if (count == 2) return addAlias(args[0], args[1], result);
        if (count != 1) return fail(result, "Wrong syntax!: most have 2 arg.");
        auto it = mAliases.find(args[0]);
        // Asking for an alias that doesn't exist is not an error; it just produces nothing.
        if (it == mAliases.end()) return LSNothing;
        result = "Alias: " + it->first + " = \"" + it->second + "\"";
        return LSExecuted;
    }
    if (is(word, "listalias")) {
        if (count != 0) return fail(result, "Wrong syntax!");
        for (const auto& [name, expansion] : mAliases) output("Alias: " + name + " = \"" + expansion + "\"");
        return LSNothing;
    }
    if (is(word, "unalias")) {
        if (count != 1) return fail(result, "Wrong syntax!: most have 1 arg.");
        mAliases.erase(args[0]);
        return LSNothing;
    }
    // run needs full access.
    if (is(word, "run") && (access & c_fullAccess) == 0) return LSNothing;
    // 27-30. Commands, and echo, run and include.
    return commandPath(word, args, rawArgs, count, result, access);
}

// Resolves the capture first, then either handles echo, run and include directly or looks up a
// registered method, checks it and invokes it. A captured result is stored only after success,
// because failures return earlier.
int OldConsole::commandPath(const std::string& firstWord, std::string* args, std::string* rawArgs, int count,
                            std::string& result, AccessType access) {
    const bool isEcho = is(firstWord, "echo");
    const bool isRun = is(firstWord, "run");
    const bool isInclude = is(firstWord, "include");
    const bool isStatement = isEcho || isRun || isInclude;

    // Object and method name.
    size_t dot = firstWord.find('.');
    // Only the three statements may lack a dot; everything else must be object.method.
    if (dot == std::string::npos && !isStatement) return fail(result, "Wrong syntax!");

    // Result capture.
    std::string captureName;
    // A status of zero or more ends the command here; a negative one lets it go on.
    if (int status = findCapture(rawArgs, count, captureName, result); status >= 0) return status;

    if (isStatement) {
        // In a block that is not being executed, statements are skipped before their arguments are
        // checked. Registered methods are checked first and skipped afterwards, so their mistakes
        // are still reported.
        if (mCurrentLevel->mNoExecutionDepth > 0) return LSNothing;
        if (isEcho) return echoStatement(args, count, captureName, result);
        if (count == 0)
            return fail(result, "\"run/include\" requires atleast 1 argument (filename [arg1 arg2 arg3 arg4])!");
        // Nine is the file name plus the eight script arguments that the array below can hold;
        // args[8] fills its last place, scriptArgs[7].
        if (count > 9) return LSError;
        std::string scriptArgs[8];
        for (int i = 1; i < count; ++i) scriptArgs[i - 1] = args[i];
        bool ok = runScript(isRun, args[0], scriptArgs, result);
        if (!ok) return LSError;
    } else {
        // The name is split at the first dot, so "a.b.c" looks up object "a" and method "b.c". The
        // views point into firstWord and copy nothing.
        const std::string_view name(firstWord);
        // 3-7. Lookup and checks.
        ConsoleObject* binding = mainConsoleObjects.getConsoleObject(name.substr(0, dot), name.substr(dot + 1));
        if (binding == nullptr) return fail(result, "Unknown object or method!");
        if (!binding->isActive()) return fail(result, "Method is not active!");
        unsigned int mask = binding->getAccess();
        // The archive bit replaces the ordinary test: such a method is refused only when the
        // script came from an archive and the line lacks full access. Otherwise the mask and the
        // line's access must share a bit.
        bool allowed = (mask & c_archiveRestrictedAccess) != 0 ? !(mScriptFromArchive && (access & c_fullAccess) == 0)
                                                               : (mask & access) != 0;
        if (!allowed) return fail(result, "Unauthorised method!");
        int type = binding->getType();
        // For properties, no argument reads and one argument sets. These tests come before the
        // general argument limits so that the more specific message wins.
        if (type == CTReadOnlyProperty && count >= 1) return fail(result, "Property is only readable!");
        if (type == CTSetOnlyProperty && count == 0) return fail(result, "Property is only setable!");
        if ((type == CTProperty || type == CTSetOnlyProperty) && count > 1)
            return fail(result, "Properties only takes one argument!");
        if (count < binding->getMinNoArgs())
            return fail(result, "Too few arguments, the min no of arguments is " +
                                    std::to_string(binding->getMinNoArgs()) + "!");
        if (count > binding->getMaxNoArgs())
            return fail(result, "Too many arguments, the max no of arguments is " +
                                    std::to_string(binding->getMaxNoArgs()) + "!");
        // Checked but not carried out.
        if (mCurrentLevel->mNoExecutionDepth > 0) return LSNothing;
        // Invoke.
        static unsigned int timerId = Profiler::NoTimer;
        // Decided once, so that starting and stopping the timer stay paired even if the command
        // switches the profiler on or off.
        const bool timed = profiler != nullptr && profiler->isEnabled();
        if (timed) profiler->startTimer(timerId, "OldConsole_execute");
        // Set before the call so that the method can find the console it was called from.
        activeMethodConsole = this;
        CommandScope command(binding->getObjectName(), binding->getFunctionName());  // names it in save warnings
        result = binding->execute(args, count);
        if (timed) profiler->stopTimer(timerId);
    }

    // Store the result in the capture variable.
    if (!captureName.empty()) storeCapture(captureName, result);
    return LSExecuted;
}

void OldConsole::runLoopLine(const std::string& line) {
    std::string scratch;
    executeLine(line, scratch, false, false, false, false, false);
}

int OldConsole::addAlias(std::string& name, std::string& expansion, std::string& result) {
    setLowerCase(name);
    static const char* const reserved[] = {"exit", "quit", "run", "include", "alias", "unalias", "listalias"};
    // Because aliases are looked up first, an alias named "unalias" would hide the very command
    // that removes it.
    for (const char* word : reserved)
        if (compareIgnoreCase(name, word) == 0)
            return fail(result, std::string("Wrong syntax!: \"") + word + "\" not allowed as alias.");
    // Upper case was folded above, so "MyCmd1" passes as "mycmd1". A dot is refused, which keeps
    // aliases apart from object.method names.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return fail(result, "Wrong syntax!: \"" + name + "\" not allowed as alias.");
    // insert leaves an existing alias unchanged; giving it a new expansion takes an unalias first.
    mAliases.insert({name, expansion});
    return LSNothing;
}

}  // namespace vosk::zarn::io
