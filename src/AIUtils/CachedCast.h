#pragma once
// `dynamic_cast<Target*>(from)` for the casts an AI step repeats on every bot (a plan statement to
// its action class, an object's plug-in to its capability), without walking the class graph each
// time. Where the Target part of an object lies, and whether it has one, depends only on the
// object's complete class and on which From part `from` points to (known by its distance from the
// start of the complete object), so the last few answers are kept per thread and a repeat costs two
// reads of the object's class table. The answer is always the one `dynamic_cast` gives.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace vosk::qv::ai {

template <class Target, class From>
Target* cachedCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "cachedCast works on polymorphic classes");
    if (from == nullptr) return nullptr;
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t fromOffset = 0;
        std::ptrdiff_t targetOffset = 0;
        bool found = false;
    };
    constexpr unsigned kAnswers = 4;
    thread_local Answer answers[kAnswers];
    thread_local unsigned next = 0;
    const std::type_info* type = &typeid(*from);
    const auto whole = reinterpret_cast<std::uintptr_t>(dynamic_cast<const volatile void*>(from));
    const auto fromOffset = std::ptrdiff_t(reinterpret_cast<std::uintptr_t>(from) - whole);
    for (const Answer& answer : answers)
        if (answer.type == type && answer.fromOffset == fromOffset)
            return answer.found ? reinterpret_cast<Target*>(whole + std::uintptr_t(answer.targetOffset)) : nullptr;
    Target* result = dynamic_cast<Target*>(from);
    const auto targetOffset =
        result != nullptr ? std::ptrdiff_t(reinterpret_cast<std::uintptr_t>(result) - whole) : std::ptrdiff_t(0);
    answers[next++ % kAnswers] = Answer{type, fromOffset, targetOffset, result != nullptr};
    return result;
}

}  // namespace vosk::qv::ai
