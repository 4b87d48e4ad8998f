/*
 * Interprets console lines and script files against the Objects of a Manager. handleCommand takes
 * the first word and passes the line to the inherited statement handling, which comes back through
 * handleOtherWord for other words and runLoopLine for loop bodies. run feeds a file to
 * handleCommand line by line on a variable level of its own. The current file, line number, depth
 * and nesting count are shared by nested runs, so run saves or counts them on entry and puts them
 * back before it returns.
 */
#include "engine/console/Console2Parser.h"

#include <strings.h>

#include "Engine/Core/Debug.h"
#include "engine/console/Console.h"
#include "engine/console/Console2Manager.h"

namespace vosk::zarn::console {

Parser* currentParser = nullptr;

Parser::Parser(const Manager* objects) : io::ScriptInterpreter(false), mObjects(objects) {}
Parser::~Parser() = default;

// The global manager is looked up at each call and not stored, so a parser may be constructed
// before that manager exists.
const Manager& Parser::objects() const { return mObjects != nullptr ? *mObjects : *manager; }

bool Parser::addVariable(const std::string& name, const std::string& value) {
    return mCurrentLevel->mVariables.insert({name, value}).second;
}

int Parser::handleCommand(const std::string& line, std::string& result, AccessType access) {
    // This is set even for a blank line, and it is not put back when a nested call on another
    // parser returns.
    currentParser = this;
    std::istringstream in(line);
    std::string word;
    // An empty or all-blank line yields no word and leaves `result` untouched.
    if (!(in >> word)) return io::LSNothing;
    return handleStatements(line, in, word, result, access);
}

void Parser::runLoopLine(const std::string& line) {
    std::string scratch;
    handleCommand(line, scratch, c_fullAccess);
}

int Parser::handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                            std::string& result, AccessType) {
    std::string captureName;
    // The capture is taken out before echo or a command sees the arguments. A status of 0 or more
    // ends the line here; a negative one lets it go on.
    if (int status = findCapture(rawArgs, count, captureName, result); status >= 0) return status;
    if (strcasecmp(word.c_str(), "echo") == 0) return echoStatement(args, count, captureName, result);

    // object.method, or a function registered under no object name.
    const size_t dot = word.find('.');
    // "a.b" splits into "a" and "b", and only the first dot counts. Without a dot substr(0, npos)
    // is the whole word, which is then looked up under no object name, as is a word that ends in
    // its only dot.
    const std::string objectName = word.substr(0, dot);
    const std::string methodName = dot == std::string::npos ? std::string() : word.substr(dot + 1);
    const Manager& lookup = objects();
    const Object* object = methodName.empty() ? lookup.getObject(objectName.c_str(), nullptr)
                                              : lookup.getObject(methodName.c_str(), objectName.c_str());
    if (object != nullptr) {
        void* target = nullptr;
        if ((object->getFlags() & OFWorksOnObject) != 0) {
            const char* name = object->getObjectName();
            const Object* property = lookup.getObjectProperty(name != nullptr ? name : "");
            if (property == nullptr) {
                result = "Method is not active (2)!";
                return io::LSError;
            }
            if ((property->getFlags() & OFWorksOnObject) != 0) {
                result = "Do not support MethodObjectProperty yet!";
                return io::LSError;
            }
            target = property->getReturnObjectPtr(nullptr);
            // A null instance is accepted if the converter makes something of it; the unconverted
            // pointer is what gets passed on.
            if (object->applyConverter(target) == nullptr && target == nullptr) {
                result = "Method is not active (3)!";
                return io::LSError;
            }
        }
        // The argument count is left to Object::execute. Its "ERROR, ..." text becomes an ordinary
        // result: the status is still LSExecuted and a capture stores that text.
        result = object->execute(args, count, target);
    }
    // A command the manager does not hold runs nothing and leaves the result text as it was.
    if (!captureName.empty()) storeCapture(captureName, result);
    return io::LSExecuted;
}

bool Parser::run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                 const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                 const std::string& a8, std::string& result) {
    streamDebug() << "Console running: \"" << fileName << "\"";
    std::string name = fileName;
    if (name.find('.') == std::string::npos) name += ".con";

    // A script that runs itself through a command would never end.
    if (mScriptNesting >= MaxScriptNesting) {
        result = "Could not open file: " + name + "! Max script nesting depth has been reached!";
        streamWarning() << "Couldn't open console script \"" << name << "\"";
        return false;
    }
    std::string text;
    switch (readScriptText(name, text, result)) {
        case SRNotOpened:
        case SRNotRead: return false;
        // An empty script succeeds without opening a level.
        case SREmpty: return true;
        case SRRead: break;
    }

    // Taken before the new level opens, so the closing loop at the end also removes levels the
    // script left open. If incDepth added none, there is none of its own to remove.
    const int startDepth = mDepth;
    incDepth();  // at the deepest level the script shares the current one
    const std::string savedFile = mCurrentFile;
    const int savedLineNumber = mLineNumber;
    mCurrentFile = name;
    mLineNumber = 0;
    const std::string scriptArgs[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    // This has to follow incDepth, or the arguments would land among the caller's variables.
    addScriptArguments(scriptArgs);

    ++mScriptNesting;
    int lineCount = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Stepping past the line feed means a text ending in one gives no extra empty line: "a\n"
        // has size 2 and start becomes 2.
        start = end + 1;
        ++lineCount;
        // A line of 127 characters runs and one of 128 is skipped, yet it still counts in
        // lineCount and the script goes on.
        if (line.size() > static_cast<size_t>(MaxScriptLine)) {
            streamWarning() << "Line " << lineCount << " of console script \"" << name << "\" has more than "
                            << MaxScriptLine << " characters: not executed";
            continue;
        }
        // A fresh text for each line keeps one line's result out of the next. The status is
        // dropped, so a failing line does not stop the script.
        std::string scratch;
        handleCommand(line, scratch, c_fullAccess);
    }
    --mScriptNesting;

    // This must come before the levels are closed, since the script's own "v_result" goes away
    // with its level.
    exchangeVariable("v_result", result);
    mCurrentFile = savedFile;
    mLineNumber = savedLineNumber;
    while (mDepth > startDepth) decDepth();
    return true;
}

}  // namespace vosk::zarn::console
