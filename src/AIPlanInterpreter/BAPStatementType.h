#pragma once
// The kinds of plan statements; the interpreter keeps entries per kind.
namespace vosk::qv::ai {

// Its enumerators come with the plan statements.
enum BAPStatementType : int;

// The number of plan statement kinds.
inline constexpr int kBAPStatementTypeCount = 31;

}  // namespace vosk::qv::ai
