/*
 * Builds the script commands of the objects Console and Utils as static bindings, which gather in
 * two lists while the program's statics are set up. registerConsoleAndUtilsCommands then hands
 * both lists to mainConsoleObjects, after which scripts can look the commands up there. The
 * Console commands forward to the console that activeMethodConsole points to during the call,
 * while the Utils commands work on their arguments alone. The functions at the end answer
 * questions about registered commands from the same registry and turn numbers into text for script
 * constants.
 */
#include "engine/console/ConsoleCommands.h"

#include <strings.h>

#include <climits>

#include "Engine/Core/Debug.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/Expression.h"

namespace vosk::zarn::io {

namespace {

// Returned as ordinary result text when a lookup finds no command, so a script can only recognise
// the failure by comparing the text.
const char* const kInvalid = "ERROR: Objectname or/and functionname are invalide";

// The pointer is read anew on each call, so one set of static bindings serves whichever console is
// current. It must point to a console before a Console command runs.
Console& active() { return *activeMethodConsole; }

// ---- Console ------------------------------------------------------------------------------

std::list<ConsoleObject*> gConsoleList;
// Statics in one source are set up from top to bottom: the list must exist before the bindings
// that name it, and these defaults must precede them because each binding takes the latest object
// name and access.
SetConsoleClassDefaults sConsoleDefaults("Console", c_fullAccess);

ConsoleProperty<std::string> sWorkingPath(
    gConsoleList, "workingPath", [] { return active().getWorkingPath(); },
    [](std::string path) { active().setWorkingPath(path); });
ConsoleProperty<int> sAccess(
    gConsoleList, "access", [] { return active().getAccess(); }, [](int access) { active().setAccess(access); });
// Only the file is required; a1 to a4 arrive as empty strings when omitted. The answer is the text
// "1" or "0" for success or failure.
ConsoleMethod<std::string(const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&)>
    sRun(gConsoleList, "run",
         [](const std::string& file, const std::string& a1, const std::string& a2, const std::string& a3,
            const std::string& a4) {
             std::string result;
             // The four remaining script arguments are always passed empty, and the text that
             // comes back in result is not handed on to the caller.
             bool ok = active().run(file, a1, a2, a3, a4, "", "", "", "", result);
             return std::string(ok ? "1" : "0");
         },
         {.minArgs = 1});
ConsoleProperty<bool> sEcho(
    gConsoleList, "echo", [] { return active().getEcho(); }, [](bool on) { active().setEcho(on); });
ConsoleProperty<bool> sEchoErrors(
    gConsoleList, "echoErrors", [] { return active().getEchoErrors(); }, [](bool on) { active().setEchoErrors(on); });
ConsoleMethod<std::string(const std::string&)> sListVariables(
    gConsoleList, "listVariables",
    [](const std::string& prefix) {
        // An omitted prefix and an empty one both arrive as "", so the argument count tells them
        // apart: no argument lists with "v_", while an explicit "" is passed on as given. The
        // count is shared by all bindings, hence it is read before listVariables is entered.
        return active().listVariables(ConsoleBindingBase::callArgCount() == 0 ? std::string("v_") : prefix);
    },
    {.minArgs = 0});
ConsoleMethod<std::string(const std::string&)> sListConstants(
    gConsoleList, "listConstants",
    [](const std::string& prefix) {
        // Same distinction as in listVariables, with "c_" standing in only when no argument was
        // given.
        return active().listConstants(ConsoleBindingBase::callArgCount() == 0 ? std::string("c_") : prefix);
    },
    {.minArgs = 0});
ConsoleMethod<bool(int, const std::string&)> sBindKey(gConsoleList, "bindKeyToConsoleScript",
                                                      [](int slot, const std::string& script) {
                                                          return active().bindKeyToConsoleScript(slot, script);
                                                      });
ConsoleMethod<std::string(const std::string&, const std::string&)> sGetArgumentTypes(gConsoleList, "getArgumentTypes",
                                                                                     &Console_getArgumentTypes);
ConsoleMethod<std::string(const std::string&, const std::string&)> sGetReturnType(gConsoleList, "getReturnType",
                                                                                  &Console_getReturnType);
// Console_isDynamic takes its second parameter by value, so its address does not fit this
// signature; the lambda adapts it.
ConsoleMethod<std::string(const std::string&, const std::string&)> sIsDynamic(
    gConsoleList, "isDynamic",
    [](const std::string& object, const std::string& method) { return Console_isDynamic(object, method); });
ConsoleMethod<std::string(const std::string&)> sGetActiveMethods(gConsoleList, "getActiveMethods",
                                                                 &Console_getActiveMethods);
ConsoleProperty<int> sMaxLineSize(
    gConsoleList, "maxLineSize", [] { return active().getMaxLineSize(); },
    [](int size) { active().setMaxLineSize(size); });
ConsoleProperty<int> sMaxHistorySize(
    gConsoleList, "maxHistorySize", [] { return active().getMaxHistorySize(); },
    [](int size) { active().setMaxHistorySize(size); });
ConsoleProperty<int> sMaxCommandHistorySize(
    gConsoleList, "maxCommandHistorySize", [] { return active().getMaxCommandHistorySize(); },
    [](int size) { active().setMaxCommandHistorySize(size); });
ConsoleProperty<bool> sUseRelativePaths(
    gConsoleList, "useRelativePaths", [] { return active().getUseRelativePaths(); },
    [](bool on) { active().setUseRelativePaths(on); });

// ---- Utils --------------------------------------------------------------------------------

std::list<ConsoleObject*> gUtilsList;
// From here on new bindings belong to Utils. A Console command declared below this line would be
// registered under the wrong object name unless its options name the object.
SetConsoleClassDefaults sUtilsDefaults("Utils", c_fullAccess);

// Integer division and remainder by zero, and of the smallest integer by -1, have no result:
// they give 0 and a warning instead of stopping the program.
ConsoleMethod<int(int, int)> sModI(gUtilsList, "modI", [](int a, int b) {
    if (b == 0) {
        streamWarning() << "Utils.modI: remainder of a division by zero, the result is 0";
        return 0;
    }
    if (a == INT_MIN && b == -1) return 0;  // the remainder is 0; the division itself would overflow
    // The remainder takes the sign of a: -7 and 3 give -1, while 7 and -3 give 1.
    return a % b;
});
// The three setV3 commands leave their argument alone and return a changed copy, so a script has
// to store the result.
ConsoleMethod<Vec3(const Vec3&, float)> sSetV3X(gUtilsList, "setV3X",
                                                [](const Vec3& v, float f) { return Vec3(f, v.y, v.z); });
ConsoleMethod<Vec3(const Vec3&, float)> sSetV3Y(gUtilsList, "setV3Y",
                                                [](const Vec3& v, float f) { return Vec3(v.x, f, v.z); });
ConsoleMethod<Vec3(const Vec3&, float)> sSetV3Z(gUtilsList, "setV3Z",
                                                [](const Vec3& v, float f) { return Vec3(v.x, v.y, f); });
ConsoleMethod<float(const Vec3&)> sGetV3X(gUtilsList, "getV3X", [](const Vec3& v) { return v.x; });
ConsoleMethod<float(const Vec3&)> sGetV3Y(gUtilsList, "getV3Y", [](const Vec3& v) { return v.y; });
ConsoleMethod<float(const Vec3&)> sGetV3Z(gUtilsList, "getV3Z", [](const Vec3& v) { return v.z; });
// With one argument, op and b reach console_expr as empty strings.
ConsoleMethod<bool(const std::string&, const std::string&, const std::string&)> sExpr(
    gUtilsList, "expr",
    [](const std::string& a, const std::string& op, const std::string& b) {
        std::string error;
        return console_expr(a, op, b, error);
    },
    {.minArgs = 1});
ConsoleMethod<int(int, const std::string&, int)> sMathExprI(gUtilsList, "mathExprI",
                                                            [](int a, const std::string& op, int b) {
                                                                std::string error;
                                                                int value = console_mathExprI(a, op, b, error);
                                                                // An error adds a warning but does not stop the
                                                                // command: the value from console_mathExprI is still
                                                                // returned.
                                                                if (!error.empty())
                                                                    streamWarning() << "Utils.mathExprI: " << error;
                                                                return value;
                                                            });
ConsoleMethod<float(float, const std::string&, float)> sMathExprF(gUtilsList, "mathExprF",
                                                                  [](float a, const std::string& op, float b) {
                                                                      return console_mathExprF(a, op, b);
                                                                  });
// Plain functions are bound directly here, so their signatures must match the template argument
// exactly.
ConsoleMethod<Vec2(const Vec2&, const std::string&, const Vec2&)> sMathExprV2(gUtilsList, "mathExprV2",
                                                                              &console_mathExprV2);
ConsoleMethod<Vec3(const Vec3&, const std::string&, const Vec3&)> sMathExprV3(gUtilsList, "mathExprV3",
                                                                              &console_mathExprV3);
ConsoleMethod<Vec4(const Vec4&, const std::string&, const Vec4&)> sMathExprV4(gUtilsList, "mathExprV4",
                                                                              &console_mathExprV4);

}  // namespace

// The lists hold pointers to static bindings, so nobody may delete their elements.
std::list<ConsoleObject*>& getConsoleCommandList() { return gConsoleList; }
std::list<ConsoleObject*>& getUtilsCommandList() { return gUtilsList; }

void registerConsoleAndUtilsCommands() {
    // The local static makes registration happen once, however often this is called. Utils is
    // registered only if the Console list was accepted, and a later call does not try again.
    static bool registered = mainConsoleObjects.registerConsoleObjects(gConsoleList) &&
                             mainConsoleObjects.registerConsoleObjects(gUtilsList);
    (void)registered;
}

std::string Console_getArgumentTypes(const std::string& object, const std::string& method) {
    ConsoleObject* binding = mainConsoleObjects.getConsoleObject(object, method);
    if (binding == nullptr) return kInvalid;
    std::string text;
    // Optional parameters count too: Console.bindKeyToConsoleScript gives "int _STL::string", and
    // the property Console.access gives "int". A command without parameters gives an empty text,
    // unlike an unknown one.
    for (int i = 0; i < binding->getMaxNoArgs() && i < ConsoleMaxArgs; ++i) {
        if (i > 0) text += ' ';
        const char* type = binding->getArgType(i);
        if (type != nullptr) text += type;
    }
    return text;
}

std::string Console_getReturnType(const std::string& object, const std::string& method) {
    ConsoleObject* binding = mainConsoleObjects.getConsoleObject(object, method);
    if (binding == nullptr) return kInvalid;
    const char* type = binding->getReturnType();
    // A std::string must not be built from a null pointer, so a missing type name becomes an empty
    // text.
    return type ? type : "";
}

// Answers text because there are three outcomes: "1", "0" or kInvalid for an unknown command.
std::string Console_isDynamic(const std::string& object, std::string method) {
    ConsoleObject* binding = mainConsoleObjects.getConsoleObject(object, method);
    if (binding == nullptr) return kInvalid;
    return binding->isDynamic() ? "1" : "0";
}

std::string Console_getActiveMethods(const std::string& object) { return activeMethodsOf(mainConsoleObjects, object); }

// Works on any registry, not just the main one. An object that is unknown or has no active command
// gives an empty text, not kInvalid.
std::string activeMethodsOf(const ConsoleObjects& registry, const std::string& object) {
    std::string text;
    for (ConsoleObject* binding : registry.getConsoleObjects()) {
        if (!binding->isActive()) continue;
        const char* name = binding->getObjectName();
        // Ignoring case lets one query find both the plain object name and the lower-case form
        // that dynamic commands carry. The null test comes first because strcasecmp needs a real
        // string.
        if (name == nullptr || strcasecmp(name, object.c_str()) != 0) continue;
        text += binding->getFunctionName();
        // Every name ends with a line break, the last one included.
        text += '\n';
    }
    return text;
}

void addConstantHelper(const std::string& name, unsigned int value) {
    addConstantToAllConsoles(name, std::to_string(value));
}

// Uses the console's own float format of six significant digits, so 0.1 becomes "0.1" where
// std::to_string would give "0.100000". Larger values are rounded: 1234567 becomes "1.23457e+06".
void addConstantFloatHelper(const std::string& name, float value) {
    addConstantToAllConsoles(name, ConsoleType<float>::format(value));
}

}  // namespace vosk::zarn::io
