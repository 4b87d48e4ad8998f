#pragma once
// The common base of plan variables: a context deletes variables of every type through it.
namespace vosk::qv::ai {

class BotScriptVariable {
public:
    BotScriptVariable() = default;
    BotScriptVariable(const BotScriptVariable&) = delete;
    BotScriptVariable& operator=(const BotScriptVariable&) = delete;
    virtual ~BotScriptVariable() = default;
};

}  // namespace vosk::qv::ai
