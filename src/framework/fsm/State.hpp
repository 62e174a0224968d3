#pragma once
// A state of a StateMachine. Derive and override the hooks you need; the
// machine calls them through the public wrappers so the hooks themselves stay
// out of reach of other callers.
namespace Vantoril::FiniteStateMachine {

class State {
public:
    virtual ~State() = default;

    void StateEnter(State* from) { OnStateEnter(from); }
    void StateUpdate() { OnStateUpdate(); }
    void StateExit(State* to) { OnStateExit(to); }

protected:
    // `from` is null when the machine had no state before.
    virtual void OnStateEnter(State* from) { (void)from; }
    // Once per tick while no transition fires.
    virtual void OnStateUpdate() {}
    // `to` is null when the machine is left without a state. The machine's
    // current state is already `to` here.
    virtual void OnStateExit(State* to) { (void)to; }
};

}  // namespace Vantoril::FiniteStateMachine
