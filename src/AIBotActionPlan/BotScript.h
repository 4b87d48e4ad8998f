#pragma once
// The root of every plan statement. It records its owner (a parent statement, a plan generator or
// the bot, compared by identity), and only its owner destroys it: a parent takes its children when
// it is made and destroys them with itself, a plan generator hands the root it built to the bot.
//
// Running a statement follows one contract, for statements, interpreter entries and the
// interpreter alike: `finished` true means the statement has ended, false that it wants to run
// again next step; `success` false means it failed, which ends the whole plan. Both are set on
// every return. The result is false only when the statement could not be run at all.
namespace vosk::qv::ai {

class Bot;

class BotScript {
public:
    BotScript() = default;
    BotScript(const BotScript&) = delete;
    BotScript& operator=(const BotScript&) = delete;

    virtual bool execute(Bot* bot, bool& success, bool& finished) = 0;
    virtual ~BotScript() = default;
    // The id of the plan generator that built the script, -1 for none. Only statements carry one,
    // so a script that answers another id is a statement.
    virtual int getCreatorId() const { return -1; }

    const void* getOwner() const { return mpOwner; }

    // Gives the script its first owner. An owned script is reported ("Old owner not NULL") and
    // takes the new owner all the same.
    void setOwner(const void* owner) {
        if (mpOwner != nullptr) reportOwnership(65, "__null == mpOwner", "Old owner not NULL");
        mpOwner = owner;
    }
    // Hands the script from its owner to another; a switch by anyone else is reported and done.
    void switchOwner(const void* oldOwner, const void* newOwner) {
        if (oldOwner != mpOwner) reportOwnership(58, "pOldOwner == mpOwner", "Owner switch not authorised.");
        mpOwner = newOwner;
    }
    // Deletes the script on behalf of its owner. Anyone else is reported and refused: the script
    // stays with its owner, who frees it once.
    void destroyByOwner(const void* destroyer) {
        if (destroyer != mpOwner) {
            reportOwnership(71, "pDestroyer == mpOwner", "Destroyer is not owner of botscript");
            return;
        }
        delete this;
    }

protected:
    const void* mpOwner = nullptr;

private:
    static void reportOwnership(int line, const char* expression, const char* text);
};

// Destroys a child statement or condition that `owner` holds, when there is one.
template <class Script>
void destroyOwned(Script* script, const void* owner) {
    if (script != nullptr) script->destroyByOwner(owner);
}

}  // namespace vosk::qv::ai
