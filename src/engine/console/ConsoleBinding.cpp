/*
 * Turns the argument texts of console calls into typed values and keeps track of texts that were
 * refused or only partly understood. A parser has no binding at hand, so it leaves thread-local
 * notes. beginArgReading clears them before an argument, argTaken then reads whether the value
 * departs from the text, and endArgReading moves a refusal into the binding. refusesArg finally
 * reports the first refusal of the call. argTaken has to come before endArgReading, which clears
 * the refusal notes it checks.
 */
#include "engine/console/ConsoleBinding.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "engine/console/ConsoleDouble.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "engine/console/ConsoleStreamed.h"

namespace vosk::zarn {

int ConsoleBindingBase::sCallArgCount = 0;

ConsoleBindingBase::ConsoleBindingBase(std::list<ConsoleObject*>& list, const char* functionName, int type,
                                       const char* returnType, int argCount, const char* const* argTypes, int minArgs,
                                       int maxArgs, const ConsoleBindingOptions& options)
    : mActive(options.active), mScriptSafeText(options.scriptSafeText), mQuotedText(options.quotedText) {
    mType = type;
    // An activity check makes the binding dynamic, which also selects the default object name
    // below; plainName switches both off.
    mIsDynamic = options.active != nullptr && !options.plainName;
    if (options.objectName != nullptr)
        mObjectName = options.objectName;
    else
        mObjectName = mIsDynamic ? mDefaultDynamicObjectName : mDefaultStaticObjectName;
    // The warnings build a std::string from this name, which must not be done from null.
    if (mObjectName == nullptr) mObjectName = "";
    mFunctionName = functionName ? functionName : "";
    // Any negative access means none was given, so 0 is a real access value and not the default.
    mAccess = options.access >= 0 ? static_cast<unsigned int>(options.access) : mDefaultAccess;
    mMinNoArgs = minArgs;
    mMaxNoArgs = maxArgs;
    mReturnType = returnType;
    for (int i = 0; i < argCount && i < ConsoleMaxArgs; ++i) {
        mArgTypes[i] = argTypes[i];
        mArgNeedsParsing[i] = getValueForArgType(argTypes[i]);
    }
    mHasReturnValue = false;
    // The list receives the object while only its base part is constructed, so nothing may call
    // its virtual methods through the list until the constructor of the full type is done.
    list.push_back(this);
}

namespace {
thread_local bool tNonFiniteArg = false;
thread_local bool tInvalidArg = false;
thread_local bool tTakenArg = false;
thread_local bool tQuietTakenValues = false;
thread_local const char* tRefusedReason = nullptr;
// The binding being run and its argument texts, for warnCallTaken.
struct RunningCall {
    const ConsoleBindingBase* binding = nullptr;
    const std::string* args = nullptr;
    int count = 0;
};
thread_local RunningCall tRunningCall;
}  // namespace

QuietTakenValues::QuietTakenValues(bool quiet) : mWasQuiet(tQuietTakenValues) {
    // A scope can only add silence: passing false inside a quiet scope leaves it quiet, and the
    // destructor restores what was there before.
    tQuietTakenValues = mWasQuiet || quiet;
}
QuietTakenValues::~QuietTakenValues() { tQuietTakenValues = mWasQuiet; }
bool takenValuesQuiet() { return tQuietTakenValues; }

void noteNonFiniteArg() { tNonFiniteArg = true; }
void noteInvalidArg() { tInvalidArg = true; }
void noteTakenArg() { tTakenArg = true; }
// Only the pointer is kept, and endArgReading copies it into the binding, so the reason must
// outlive the call; string literals do.
void noteRefusedArg(const char* reason) { tRefusedReason = reason; }

void warnValueTaken(const std::string& command, const std::string& text, const std::string& taken) {
    if (tQuietTakenValues) return;
    streamWarning() << command << ": \"" << escapeForLog(text) << "\" is taken as " << escapeForLog(taken);
}

// Expects leading blanks to be skipped already. "-INF" matches because the sign is passed over and
// the case folded, while "nano" does not, as a letter follows "nan".
bool isNonFiniteWord(const char* p, const char* end) {
    if (p != end && (*p == '-' || *p == '+')) ++p;
    // The word in any case, ending the text or followed by no letter or digit ("nan(1)", "inf/0").
    const auto isWord = [&](const char* word) {
        const char* q = p;
        // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form.
        for (; *word != '\0'; ++q, ++word)
            if (q == end || (*q | 0x20) != *word) return false;
        return q == end || !std::isalnum(static_cast<unsigned char>(*q));
    };
    // "infinity" needs its own test, because "inf" followed by "i" fails the rule on the next
    // character.
    return isWord("nan") || isWord("inf") || isWord("infinity");
}

std::string ConsoleBindingBase::execute(std::string* args, int count) {
    // A refusal left from an earlier call must not decide this one.
    mRefusal = Refusal::None;
    // A command that runs script lines runs other bindings inside this call: each restores its caller's.
    const RunningCall caller = tRunningCall;
    tRunningCall = {this, args, count};
    std::string result = ConsoleObjectBaseImpl::execute(args, count);
    tRunningCall = caller;
    return result;
}

// `index` counts from 1. Outside a running call, or for an argument the call was not given, there
// is no text to quote and nothing is warned.
void ConsoleBindingBase::warnCallTaken(int index, const std::string& taken) {
    const RunningCall& call = tRunningCall;
    if (call.binding == nullptr || call.args == nullptr || index < 1 || index > call.count) return;
    call.binding->warnTaken(call.args[index - 1], taken);
}

void ConsoleBindingBase::beginArgReading() {
    tNonFiniteArg = false;
    tInvalidArg = false;
    tTakenArg = false;
    tRefusedReason = nullptr;
}

bool ConsoleBindingBase::argTaken() {
    // A text that is refused is not taken at all: its refusal is the one warning.
    const bool taken = tTakenArg && !tNonFiniteArg && !tInvalidArg && tRefusedReason == nullptr;
    tTakenArg = false;
    return taken;
}

void ConsoleBindingBase::warnTaken(const std::string& text, const std::string& taken) const {
    warnValueTaken(std::string(mObjectName) + "." + mFunctionName, text, taken);
}

void ConsoleBindingBase::endArgReading(int index, const std::string& text) {
    // When several notes are set, invalid wins over non-finite, and non-finite over a given
    // reason.
    const Refusal refusal = tInvalidArg                 ? Refusal::Invalid
                            : tNonFiniteArg             ? Refusal::NonFinite
                            : tRefusedReason != nullptr ? Refusal::Reason
                                                        : Refusal::None;
    const char* reason = tRefusedReason;
    tNonFiniteArg = false;
    tInvalidArg = false;
    tRefusedReason = nullptr;
    // The first refused argument of a call is kept and later ones are dropped, but the thread's
    // notes are cleared either way so that they cannot leak into the next argument.
    if (refusal == Refusal::None || mRefusal != Refusal::None) return;
    mRefusal = refusal;
    mRefusedText = text;
    // An index outside the argument table leaves the type null, which the warning shows as an
    // empty text.
    mRefusedType = index >= 1 && index <= ConsoleMaxArgs ? mArgTypes[index - 1] : nullptr;
    mRefusedReason = reason;
}

// Reading the verdict also clears it, so a second call answers false. A quiet scope suppresses the
// warning but not the refusal.
bool ConsoleBindingBase::refusesArg() {
    const Refusal refusal = mRefusal;
    mRefusal = Refusal::None;
    if (refusal == Refusal::None || tQuietTakenValues) return refusal != Refusal::None;
    if (refusal == Refusal::NonFinite)
        streamWarning() << mObjectName << "." << mFunctionName << ": \"" << escapeForLog(mRefusedText)
                        << "\" refused: not a finite number; nothing is set";
    else if (refusal == Refusal::Invalid)
        streamWarning() << "Error: '" << escapeForLog(mRefusedText) << "' is not a valid "
                        << (mRefusedType != nullptr ? mRefusedType : "");
    else if (refusal == Refusal::Reason)
        streamWarning() << mObjectName << "." << mFunctionName << ": \"" << escapeForLog(mRefusedText)
                        << "\" refused: " << mRefusedReason << "; nothing is done";
    return refusal != Refusal::None;
}

// The two messages differ because the beginnings "v_" and "c_" are named as a ground for refusal
// only when the text is not kept in quotes.
bool ConsoleBindingBase::acceptsText(const std::string& text) const {
    if (isScriptSafeValue(text, mQuotedText)) return true;
    if (mQuotedText) {
        streamWarning() << mObjectName << "." << mFunctionName << ": \"" << escapeForLog(text)
                        << "\" refused: a text with a quote or a control character cannot be kept in a script";
        return false;
    }
    streamWarning() << mObjectName << "." << mFunctionName << ": \"" << escapeForLog(text)
                    << "\" refused: a text with a quote, a control character or a beginning of \"v_\" or \"c_\" "
                       "cannot be kept in a script";
    return false;
}

namespace {

// What a stream skips before a value: space, tab, line feed, vertical tab, form feed, return.
bool isStreamSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skipStreamSpace(const char* p, const char* end) {
    while (p != end && isStreamSpace(*p)) ++p;
    return p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a value as `std::istringstream(text) >> value` does. The usual forms are read directly;
// anything else (no digits, out of range, an incomplete exponent) goes through the stream, so
// every case keeps the stream's answer.
template <class T>
void parseAsStream(const std::string& text, T& value) {
    // An empty or all-blank text makes the stream fail before it writes anything, so the zero has
    // to be there beforehand.
    value = T();
    detail::argumentStream(text) >> value;
}

}  // namespace

void ConsoleType<int>::parse(const std::string& text, int& value) {
    // No number gives 0; a number out of range gives the nearest limit.
    const char* end = text.data() + text.size();
    const char* p = skipStreamSpace(text.data(), end);
    const char* word = p;  // a word naming no number, with its one sign
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    long long number = 0;
    if (p != end && isDigit(*p)) {
        auto [stop, error] = std::from_chars(p, end, number);
        // One more than INT_MAX is let through here for the sake of the minus sign: "-2147483648"
        // has the digits 2147483648, which fit an int only once negated.
        if (error == std::errc() && number <= static_cast<long long>(INT_MAX) + 1) {
            number = negative ? -number : number;
            // "2147483648" without a sign stops here and goes on to the stream, which gives
            // 2147483647.
            if (number <= INT_MAX) {
                value = static_cast<int>(number);
                if (skipStreamSpace(stop, end) != end) noteTakenArg();  // "12abc", "3.5"
                return;
            }
        }
    } else if (isNonFiniteWord(word, end)) {
        noteNonFiniteArg();
    }
    noteTakenArg();  // no number, or one beyond the range
    parseAsStream(text, value);
}

std::string ConsoleType<int>::format(int value) { return std::to_string(value); }

// Only the number 1 is true. "2" gives false and is noted as taken; "true" holds no number, so it
// reads as 0, gives false and is noted by the int parser.
void ConsoleType<bool>::parse(const std::string& text, bool& value) {
    int number = 0;
    ConsoleType<int>::parse(text, number);
    value = number == 1;
    if (number != 0 && number != 1) noteTakenArg();
}

std::string ConsoleType<bool>::format(bool value) { return value ? "1" : "0"; }

void ConsoleType<float>::parse(const std::string& text, float& value) {
    // No number gives 0; a number out of range gives the largest float of its sign.
    const char* end = text.data() + text.size();
    const char* p = skipStreamSpace(text.data(), end);
    const char* word = p;  // a word naming no number, with its one sign
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    // The longest prefix a stream takes: digits, a point and digits, an exponent with digits.
    const char* q = p;
    // Digits on both sides of the point share one count, so "5." and ".5" are numbers and a lone
    // "." is not.
    int digits = 0;
    for (; q != end && isDigit(*q); ++q) ++digits;
    if (q != end && *q == '.')
        for (++q; q != end && isDigit(*q); ++q) ++digits;
    bool complete = digits > 0;
    if (complete && q != end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != end && (*e == '-' || *e == '+')) ++e;
        // An exponent without digits, as in "1e" or "1e+", makes the whole text incomplete and
        // sends it to the stream.
        complete = e != end && isDigit(*e);
        for (q = e; q != end && isDigit(*q); ++q) {
        }
    }
    if (complete) {
        float number = 0.0f;
        auto [stop, error] = std::from_chars(p, q, number);
        // Anything from_chars rejects, such as "1e99" being too large for a float, falls through
        // to the stream. The sign was skipped before and is put back here.
        if (error == std::errc() && stop == q) {
            value = negative ? -number : number;
            if (skipStreamSpace(q, end) != end) noteTakenArg();  // "1.5x"
            return;
        }
    } else if (isNonFiniteWord(word, end)) {
        noteNonFiniteArg();
    }
    noteTakenArg();  // no number, or one beyond the range
    parseAsStream(text, value);
}

std::string ConsoleType<float>::format(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void ConsoleType<double>::parse(const std::string& text, double& value) {
    // The word is noted before the stream reads the text, since the value alone would not tell the
    // caller why there was no number.
    if (isNonFiniteWord(skipStreamSpace(text.data(), text.data() + text.size()), text.data() + text.size()))
        noteNonFiniteArg();
    parseAsStream(text, value);
}

std::string ConsoleType<double>::format(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// " ab cd" gives "ab", and a blank text gives an empty one. What follows the first word is dropped
// without a note.
void ConsoleType<std::string>::parse(const std::string& text, std::string& value) {
    // The first word, as a stream reads it.
    const char* end = text.data() + text.size();
    const char* p = skipStreamSpace(text.data(), end);
    const char* q = p;
    while (q != end && !isStreamSpace(*q)) ++q;
    value.assign(p, q);
}

namespace {

// Decimal digits with an optional sign, blanks around them, in the range of T.
template <class T>
bool readWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const char* p = skipStreamSpace(text.data(), end);
    const char* digits = p != end && (*p == '-' || *p == '+') ? p + 1 : p;
    // A digit must follow the sign directly, so "+-5" fails here and does not become -5 once the
    // plus is skipped.
    if (digits == end || !isDigit(*digits)) return false;
    if (*p == '+') ++p;  // from_chars takes a minus sign only
    T number = 0;
    // For an unsigned T from_chars takes no minus sign, so "-5" is an error and does not wrap to a
    // large number.
    auto [stop, error] = std::from_chars(p, end, number);
    if (error != std::errc() || skipStreamSpace(stop, end) != end) return false;
    value = number;
    return true;
}

}  // namespace

bool readWholeNumber(const std::string& text, int& value) { return readWhole(text, value); }
bool readWholeNumber(const std::string& text, uint32_t& value) { return readWhole(text, value); }

// Checks the form only, not the range: "99999999999" passes here although readWholeNumber refuses
// it for an int.
bool isWholeNumberText(const std::string& text) {
    const char* end = text.data() + text.size();
    const char* p = skipStreamSpace(text.data(), end);
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* digits = p;
    while (p != end && isDigit(*p)) ++p;
    return p != digits && skipStreamSpace(p, end) == end;
}

void ConsoleType<WholeNumber>::parse(const std::string& text, WholeNumber& value) {
    // A refused text leaves 0 behind, so the value is defined even though the note marks it as
    // refused.
    value.value = 0;
    if (!readWholeNumber(text, value.value)) noteRefusedArg(kNotAWholeNumber);
}

void ConsoleType<PortNumber>::parse(const std::string& text, PortNumber& value) {
    int number = 0;
    value.value = 0;
    // Read as a signed int so that "-1" and "70000" both reach the range test; either one is
    // refused and leaves 0.
    if (!readWholeNumber(text, number) || number < 0 || number > 65535)
        noteRefusedArg("not a port number (0 to 65535)");
    else
        value.value = number;
}

KORRIN_CONSOLE_BASIC_BINDINGS()

}  // namespace vosk::zarn
