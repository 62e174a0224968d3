#pragma once
// A finite state machine over states of type T (derived from State), driven
// by Tick: each tick either takes the first matching transition or updates the
// current state, never both.
//
//   machine.InitTransitions({
//       {&machine, &idle, &run, [&] { return input.Moving(); }},
//       {&machine, nullptr, &dead, [&] { return health <= 0; }},
//   });
//   machine.ChangeState(&idle);
//   ...
//   machine.Tick();  // once per frame
//
// The machine does not own its states.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/fsm/State.hpp"
#include "framework/fsm/Transition.hpp"

namespace Vantoril::FiniteStateMachine {

template <typename T>
class StateMachine {
public:
    // Null until the first ChangeState.
    T* CurrentState() const { return currentState; }
    const std::vector<T*>& States() const { return states; }
    // In priority order: the first that matches wins.
    const std::vector<Transition<T>>& Transitions() const { return transitions; }

    // Both only store; no state is entered.
    void InitStates(std::vector<T*> value) { states = std::move(value); }
    void InitTransitions(std::vector<Transition<T>> value) { transitions = std::move(value); }

    // No-op when `state` is already current (also when both are null). The
    // new state becomes current before any hook runs, so an exit hook that
    // asks the machine sees where it is going.
    void ChangeState(T* state) {
        // Checked here rather than on the class: a state type usually names
        // its machine inside its own definition, while it is still incomplete.
        static_assert(std::is_base_of_v<State, T>, "states derive from State");
        if (state == currentState) return;
        T* from = currentState;
        currentState = state;
        if (from) from->StateExit(state);
        if (state) state->StateEnter(from);
    }

    // A matching transition ends the tick even when it leads to the current
    // state: such a transition holds the state without updating it.
    void Tick() {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            if (!transitions[i].IsMatch()) continue;
            // Copied out: the hooks may replace the transitions.
            T* target = transitions[i].To();
            ChangeState(target);
            return;
        }
        if (currentState) currentState->StateUpdate();
    }

private:
    T* currentState = nullptr;
    std::vector<T*> states;
    std::vector<Transition<T>> transitions;
};

}  // namespace Vantoril::FiniteStateMachine
