#pragma once
// The factories of the game events: one static instance per event class, through which a
// received type number becomes an event and an event is copied for sending.
#include <typeinfo>

#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

class GameEventMaker {
public:
    // A new event of the class from the pool, default-constructed; null without the pool.
    virtual StreamableEvent* createEvent() = 0;
    // A new event of the class with every field of `source` (serial number and next included);
    // null when `source` is not of the class or there is no pool.
    virtual StreamableEvent* createEvent(const StreamableEvent& source) = 0;

protected:
    ~GameEventMaker() = default;
};

template <class E>
class GameEventMakerMaker final : public GameEventMaker {
    static_assert(sizeof(E) <= GameEvent::kBlockSize, "an event must fit its pool block");

public:
    StreamableEvent* createEvent() override { return new E(); }
    StreamableEvent* createEvent(const StreamableEvent& source) override {
        if (typeid(source) != typeid(E)) return nullptr;
        return new E(static_cast<const E&>(source));
    }

    static GameEventMakerMaker m_registerThis;
};

template <class E>
GameEventMakerMaker<E> GameEventMakerMaker<E>::m_registerThis;

}  // namespace vosk::qv
