#pragma once
// The typed binding family: one declaration makes one script command.
//
//   static std::list<ConsoleObject*> gMyCommands;                  // the module's list; its init
//                                                                  // hands it to mainConsoleObjects
//   static SetConsoleClassDefaults sMyDefaults("MyObject", c_fullAccess);   // object name, access
//   static ConsoleMethod<int(int, int)> sAdd(gMyCommands, "add", [](int a, int b) { return a + b; });
//   static ConsoleMethod<void(const std::string&, int)> sLog(gMyCommands, "log", &logIt,
//                                                            {.minArgs = 1});  // 2nd arg optional
//   static ConsoleProperty<bool> sFlag(gMyCommands, "flag", &getFlag, &setFlag);  // flag, getFlag, setFlag
//   static ConsoleReadOnlyProperty<int> sCount(gMyCommands, "count", &getCount);
//   static ConsoleMethod<void()> sPing(gMyCommands, "ping", &ping, {.active = &hasTarget});
//
// The bound operation is a plain function pointer (a lambda without captures converts to one);
// the class is a template over its signature only, so the many commands of one signature share
// one instantiation. Argument and result type names come from ConsoleType<T>; specialise it for
// a new type (a name, parse and format). Trailing arguments not given (when minArgs is below the
// parameter count) reach the operation as T{}. With an `active` test the command belongs to a
// run-time instance: it is dynamic, answers inactive while the test is false, and its object name
// is the lower-case form of the default name (the plain name with `plainName`). Access and object
// name come from the latest SetConsoleClassDefaults unless the options give them.
#include <list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/console/ConsoleObject.h"

namespace vosk::zarn {

// Parsing and formatting by type name. Bad text never fails: it gives the type's default.
template <class T>
struct ConsoleType;

// A reading of a number (an int, a float, a double, a vector's component) that meets a word naming
// no finite number ("nan", "inf", "infinity", with a sign or not, in any case) calls it: the binding
// whose argument is being read refuses the call with a warning naming the command and the text.
void noteNonFiniteArg();
// Whether the text at p (after a sign) is such a word.
bool isNonFiniteWord(const char* p, const char* end);
// A type's parse that refuses its text (a list with an element that cannot be read, a value out of
// its type's range) calls it after storing what it read: the binding whose argument is being read
// prints "Error: '<text>' is not a valid <type name>" and the operation does not run.
void noteInvalidArg();
// A type's parse that refuses its text for a reason of its own (a player id that is no whole
// number, a port outside 0 to 65535) calls it with that reason, a text that lives as long as the
// program: the binding warns once, "<command>: "<text>" refused: <reason>; nothing is done", and
// the operation does not run.
void noteRefusedArg(const char* reason);
// A type's parse that takes another value than its text names (no number at all, more text after
// the number, a number beyond the type's range, a truth value other than 0 or 1, an unknown name)
// calls it: the binding goes on with that value and warns once, naming the command, the text and
// the value taken.
void noteTakenArg();
// The one warning of a setting that takes another value than the one typed:
// "<command>: "<text>" is taken as <taken>". A setter that clamps or falls back calls it too.
void warnValueTaken(const std::string& command, const std::string& text, const std::string& taken);
// Whether a QuietTakenValues lives: a setter's own warning of the same kind keeps quiet then too.
bool takenValuesQuiet();
// While one lives, those warnings and the refusals of arguments are not printed: a script read again at the same start (the
// settings script that the host page reads once more) has said them once already.
class QuietTakenValues {
public:
    explicit QuietTakenValues(bool quiet);
    ~QuietTakenValues();
    QuietTakenValues(const QuietTakenValues&) = delete;
    QuietTakenValues& operator=(const QuietTakenValues&) = delete;

private:
    bool mWasQuiet;
};

template <>
struct ConsoleType<int> {
    static constexpr const char* name = "int";
    static void parse(const std::string& text, int& value);
    static std::string format(int value);
};
template <>
struct ConsoleType<bool> {
    static constexpr const char* name = "bool";
    static void parse(const std::string& text, bool& value);  // read as an integer: only 1 is true
    static std::string format(bool value);
};
template <>
struct ConsoleType<float> {
    static constexpr const char* name = "float";
    static void parse(const std::string& text, float& value);
    static std::string format(float value);  // six significant digits, as %g
};
template <>
struct ConsoleType<std::string> {
    static constexpr const char* name = "_STL::string";
    static void parse(const std::string& text, std::string& value);  // the first word only
    static std::string format(const std::string& value) { return value; }
};

// A text argument taken whole, blanks and all (a value a script writes between double quotes).
struct ConsoleText {
    std::string text;
};
template <>
struct ConsoleType<ConsoleText> {
    static constexpr const char* name = "_STL::string";
    static void parse(const std::string& text, ConsoleText& value) { value.text = text; }
    static std::string format(const ConsoleText& value) { return value.text; }
};

using ConsoleActiveFn = bool (*)();

struct ConsoleBindingOptions {
    int minArgs = -1;                  // -1: every parameter is required
    ConsoleActiveFn active = nullptr;  // null: always active
    const char* objectName = nullptr;  // null: from SetConsoleClassDefaults
    int access = -1;                   // -1: from SetConsoleClassDefaults
    // The text arguments go into a script the server writes: one that could not be read back from
    // it (isScriptSafeValue, unquoted) is refused with a warning naming the command, and the
    // operation does not run.
    bool scriptSafeText = false;
    // With scriptSafeText: the script holds the text between double quotes, which keep blanks and a
    // beginning of "v_" or "c_" (isScriptSafeValue, quoted).
    bool quotedText = false;
    // With an `active` test: the record keeps the plain default name and is not dynamic (a command
    // of the module as a whole that still needs its service).
    bool plainName = false;
};

// The non-template part of every typed binding.
class ConsoleBindingBase : public ConsoleObjectBaseImpl {
public:
    bool isObjectActive() const override { return mActive == nullptr || mActive(); }
    std::string execute(std::string* args, int count) override;
    // The argument count of the call being made, for an operation that must tell an omitted
    // argument from an empty one. Read it first thing: the operation may run script lines.
    static int callArgCount() { return sCallArgCount; }
    // Inside an operation: the one warning that the command being run took another value than the
    // text of its argument `index` (from 1) names, "<command>: "<text>" is taken as <taken>" (a
    // limit stored as a whole number, a setting that keeps its old value). Outside a call, nothing.
    static void warnCallTaken(int index, const std::string& taken);

protected:
    // False, after a warning naming the command and the text, when the command keeps its texts in
    // scripts and this one could not be read back from one.
    bool acceptsText(const std::string& text) const;
    template <class T>
    bool acceptsArg(const T& value) const {
        if constexpr (std::is_same_v<T, std::string>)
            return !mScriptSafeText || acceptsText(value);
        else if constexpr (std::is_same_v<T, ConsoleText>)
            return !mScriptSafeText || acceptsText(value.text);
        else
            return true;
    }

    ConsoleBindingBase(std::list<ConsoleObject*>& list, const char* functionName, int type, const char* returnType,
                       int argCount, const char* const* argTypes, int minArgs, int maxArgs,
                       const ConsoleBindingOptions& options);

    // Around the reading of argument `index`'s text (from 1): a text that named no finite number or
    // that its type refused is kept (the first of the call), and the call is refused.
    static void beginArgReading();
    void endArgReading(int index, const std::string& text);
    // After a parse: true (once) when it noted that it took another value than the text's.
    static bool argTaken();
    void warnTaken(const std::string& text, const std::string& taken) const;
    // Only a number or a name read from the whole text says what it took; a list or a vector reads
    // its parts with the same parses, whose notes do not speak for the whole.
    template <class T>
    void warnTakenValue(const std::string& text, const T& value) const {
        if constexpr ((std::is_arithmetic_v<T> || std::is_enum_v<T>)&&requires { ConsoleType<T>::format(value); })
            warnTaken(text, ConsoleType<T>::format(value));
    }
    // True, after one warning, when an argument of this call was no finite number (naming the
    // command and the text) or was refused by its type ("Error: '<text>' is not a valid <type>"):
    // the operation does not run and nothing is set.
    bool refusesArg();

    ConsoleActiveFn mActive = nullptr;
    bool mScriptSafeText = false;
    bool mQuotedText = false;
    enum class Refusal : unsigned char { None, NonFinite, Invalid, Reason };
    Refusal mRefusal = Refusal::None;
    std::string mRefusedText;
    const char* mRefusedType = nullptr;
    const char* mRefusedReason = nullptr;
    static int sCallArgCount;
};

namespace detail {
constexpr int argParseFlag(const char* typeName) { return std::string_view(typeName) == "std::string" ? 0 : -1; }
template <class T>
using ConsoleValue = std::remove_cv_t<std::remove_reference_t<T>>;
template <class R>
constexpr const char* returnTypeName() {
    if constexpr (std::is_void_v<R>)
        return "void";
    else
        return ConsoleType<ConsoleValue<R>>::name;
}
}  // namespace detail

template <class Signature>
class ConsoleMethod;

template <class R, class... Args>
class ConsoleMethod<R(Args...)> final : public ConsoleBindingBase {
    static_assert(sizeof...(Args) <= ConsoleMaxArgs, "a command takes at most ten arguments");
    using Values = std::tuple<detail::ConsoleValue<Args>...>;
    using Result = std::conditional_t<std::is_void_v<R>, char, detail::ConsoleValue<R>>;
    template <size_t I>
    using Arg = std::tuple_element_t<I, Values>;
    static constexpr const char* sArgTypes[sizeof...(Args) + 1] = {ConsoleType<detail::ConsoleValue<Args>>::name...,
                                                                   nullptr};

public:
    using Function = R (*)(Args...);

    ConsoleMethod(std::list<ConsoleObject*>& list, const char* functionName, Function function,
                  const ConsoleBindingOptions& options = {})
        : ConsoleBindingBase(list, functionName, CTMethod, detail::returnTypeName<R>(), int(sizeof...(Args)), sArgTypes,
                             options.minArgs < 0 ? int(sizeof...(Args)) : options.minArgs, int(sizeof...(Args)),
                             options),
          mFunction(function) {
        checkRawTextArgs(std::index_sequence_for<Args...>{});
    }

    void setArgFromString(int index, const std::string& text) override;
    int executeObjectMethod() override;
    std::string getReturnValueAsString() const override;

private:
    template <size_t... I>
    static constexpr void checkRawTextArgs(std::index_sequence<I...>) {
        static_assert(
            ((detail::argParseFlag(ConsoleType<Arg<I>>::name) != 0 || std::is_same_v<Arg<I>, std::string>)&&...),
            "only a std::string argument can be handed over unparsed");
    }

    template <size_t... I>
    void setArg(int index, const std::string& text, std::index_sequence<I...>) {
        (void)((index == int(I) + 1
                    ? (ConsoleType<Arg<I>>::parse(text, std::get<I>(mValues)), mArgs[I] = &std::get<I>(mValues), true)
                    : false) ||
               ...);
        if (argTaken())
            (void)((index == int(I) + 1 ? (warnTakenValue(text, std::get<I>(mValues)), true) : false) || ...);
    }

    // The value of argument I for this call, taken out of the binding (the default for one not
    // given), so that a command that runs script lines keeps its arguments when the same binding
    // runs again inside them.
    template <size_t I>
    Arg<I> takeArg() {
        if (int(I) >= mNoArgs || mArgs[I] == nullptr) return Arg<I>{};
        auto* given = static_cast<Arg<I>*>(mArgs[I]);
        if (given == &std::get<I>(mValues)) return std::move(*given);
        return *given;  // a text handed over unparsed
    }

    template <size_t... I>
    void call(std::index_sequence<I...>) {
        sCallArgCount = mNoArgs;
        Values values{takeArg<I>()...};
        // The binding reads its next arguments into what this call's held (their storage kept).
        const auto giveBack = [&] { ((std::get<I>(mValues) = std::move(std::get<I>(values))), ...); };
        if (!(acceptsArg(std::get<I>(values)) && ...)) {
            mHasReturnValue = false;
            giveBack();
            return;
        }
        if constexpr (std::is_void_v<R>) {
            mHasReturnValue = false;
            mFunction(std::get<I>(values)...);
        } else {
            Result value = mFunction(std::get<I>(values)...);
            mReturnValue = std::move(value);
            mHasReturnValue = true;
        }
        giveBack();
    }

    Function mFunction;
    Values mValues{};
    Result mReturnValue{};
};

// Read with no argument, set with one; any other count does nothing and answers the empty text.
template <class T>
class ConsoleProperty final : public ConsoleBindingBase {
public:
    using Getter = T (*)();
    using Setter = void (*)(T);

    ConsoleProperty(std::list<ConsoleObject*>& list, const char* functionName, Getter getter, Setter setter,
                    const ConsoleBindingOptions& options = {})
        : ConsoleBindingBase(list, functionName, CTProperty, ConsoleType<T>::name, 1, sArgTypes, 0, 1, options),
          mGetter(getter), mSetter(setter) {
        mArgNeedsParsing[0] = -1;
    }

    void setArgFromString(int index, const std::string& text) override;
    int executeObjectMethod() override;
    std::string getReturnValueAsString() const override;

private:
    static constexpr const char* sArgTypes[2] = {ConsoleType<T>::name, nullptr};
    Getter mGetter;
    Setter mSetter;
    T mValue{};
    T mReturnValue{};
};

// Read only: takes no argument.
template <class T>
class ConsoleReadOnlyProperty final : public ConsoleBindingBase {
public:
    using Getter = T (*)();

    ConsoleReadOnlyProperty(std::list<ConsoleObject*>& list, const char* functionName, Getter getter,
                            const ConsoleBindingOptions& options = {})
        : ConsoleBindingBase(list, functionName, CTReadOnlyProperty, ConsoleType<T>::name, 0, nullptr, 0, 0, options),
          mGetter(getter) {}

    int executeObjectMethod() override;
    std::string getReturnValueAsString() const override;

private:
    Getter mGetter;
    T mReturnValue{};
};

// The virtual operations are defined outside the classes, so that the signatures instantiated once
// below (in ConsoleBinding.cpp) are not compiled again in every source that declares a command.
template <class R, class... Args>
void ConsoleMethod<R(Args...)>::setArgFromString(int index, const std::string& text) {
    beginArgReading();
    setArg(index, text, std::index_sequence_for<Args...>{});
    endArgReading(index, text);
}

template <class R, class... Args>
int ConsoleMethod<R(Args...)>::executeObjectMethod() {
    if (mNoArgs < mMinNoArgs || mNoArgs > mMaxNoArgs || mFunction == nullptr) {
        mHasReturnValue = false;  // a count without its branch calls nothing and answers nothing
        return 0;
    }
    if (refusesArg()) {
        mHasReturnValue = false;
        return 0;
    }
    call(std::index_sequence_for<Args...>{});
    return 0;
}

template <class R, class... Args>
std::string ConsoleMethod<R(Args...)>::getReturnValueAsString() const {
    if constexpr (std::is_void_v<R>) {
        return std::string();
    } else {
        return mHasReturnValue ? ConsoleType<Result>::format(mReturnValue) : std::string();
    }
}

template <class T>
void ConsoleProperty<T>::setArgFromString(int index, const std::string& text) {
    if (index != 1) return;
    beginArgReading();
    ConsoleType<T>::parse(text, mValue);
    if (argTaken()) warnTakenValue(text, mValue);
    endArgReading(index, text);
    mArgs[0] = &mValue;
}

template <class T>
int ConsoleProperty<T>::executeObjectMethod() {
    if (mNoArgs == 0) {
        mHasReturnValue = true;
        mReturnValue = mGetter();
    } else if (mNoArgs == 1) {
        mHasReturnValue = false;
        T value = mArgs[0] ? *static_cast<const T*>(mArgs[0]) : T{};
        if (!refusesArg() && acceptsArg(value)) mSetter(std::move(value));
    } else {
        mHasReturnValue = false;  // nothing runs, and the answer is empty
    }
    return 0;
}

template <class T>
std::string ConsoleProperty<T>::getReturnValueAsString() const {
    return mHasReturnValue ? ConsoleType<T>::format(mReturnValue) : std::string();
}

template <class T>
int ConsoleReadOnlyProperty<T>::executeObjectMethod() {
    if (mNoArgs != 0) {
        mHasReturnValue = false;
        return 0;
    }
    mHasReturnValue = true;
    mReturnValue = mGetter();
    return 0;
}

template <class T>
std::string ConsoleReadOnlyProperty<T>::getReturnValueAsString() const {
    return mHasReturnValue ? ConsoleType<T>::format(mReturnValue) : std::string();
}

// The signatures many libraries declare commands of, compiled once in ConsoleBinding.cpp (the
// vector types' in ConsoleMathTypes.h and .cpp). KORRIN_CONSOLE_BASIC_BINDINGS(extern) declares
// them; ConsoleBinding.cpp defines them.
#define KORRIN_CONSOLE_BASIC_BINDINGS(EXTERN)                                          \
    EXTERN template class ConsoleMethod<void()>;                                       \
    EXTERN template class ConsoleMethod<void(int)>;                                    \
    EXTERN template class ConsoleMethod<void(bool)>;                                   \
    EXTERN template class ConsoleMethod<void(float)>;                                  \
    EXTERN template class ConsoleMethod<void(float, float)>;                           \
    EXTERN template class ConsoleMethod<void(std::string)>;                            \
    EXTERN template class ConsoleMethod<void(const std::string&)>;                     \
    EXTERN template class ConsoleMethod<void(const std::string&, const std::string&)>; \
    EXTERN template class ConsoleMethod<void(const std::string&, int)>;                \
    EXTERN template class ConsoleMethod<void(const std::string&, float)>;              \
    EXTERN template class ConsoleMethod<void(int, const std::string&)>;                \
    EXTERN template class ConsoleMethod<int()>;                                        \
    EXTERN template class ConsoleMethod<bool()>;                                       \
    EXTERN template class ConsoleMethod<bool(int)>;                                    \
    EXTERN template class ConsoleMethod<bool(const std::string&)>;                     \
    EXTERN template class ConsoleMethod<std::string()>;                                \
    EXTERN template class ConsoleMethod<std::string(int)>;                             \
    EXTERN template class ConsoleProperty<int>;                                        \
    EXTERN template class ConsoleProperty<bool>;                                       \
    EXTERN template class ConsoleProperty<float>;                                      \
    EXTERN template class ConsoleProperty<std::string>;                                \
    EXTERN template class ConsoleReadOnlyProperty<std::string>;
KORRIN_CONSOLE_BASIC_BINDINGS(extern)

}  // namespace vosk::zarn
