#pragma once
// An edge of a StateMachine: from one state (or from any) to another, taken
// while its condition holds. Checking it needs the full StateMachine, so
// include framework/fsm/StateMachine.hpp where transitions are used.
#include <functional>
#include <utility>

#include "framework/fsm/State.hpp"

namespace Vantoril::FiniteStateMachine {

template <typename T>
class StateMachine;

template <typename T>
class Transition {
public:
    // A null `from` applies in every state, also before the first one; an
    // empty condition always holds.
    Transition(StateMachine<T>* machine, T* from, T* to, std::function<bool()> condition = {})
        : from(from), to(to), condition(std::move(condition)), stateMachine(machine) {}

    T* From() const { return from; }
    T* To() const { return to; }
    void SetTo(T* state) { to = state; }

    // The condition is only asked when the machine is in the right state.
    bool IsMatch() const {
        if (from && (!stateMachine || stateMachine->CurrentState() != from)) return false;
        return condition ? condition() : true;
    }

private:
    T* from;
    T* to;

public:
    std::function<bool()> condition;
    StateMachine<T>* stateMachine;
};

}  // namespace Vantoril::FiniteStateMachine
