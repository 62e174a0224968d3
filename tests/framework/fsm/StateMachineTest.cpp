/*
 * Checks which hooks a state machine runs, in what order, and which transition a tick takes. The
 * states append every hook call to one log vector owned by the fixture, and the tests drain it and
 * compare whole sequences, so a missing, extra or misplaced call fails. Transitions are tied to
 * the fixture's machine when built and handed over as an ordered list; after that a test drives
 * the machine by ticking it or by changing the state directly. Set-up steps write to the same log,
 * so tests drain it before the step they measure.
 */
#include "framework/fsm/StateMachine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vantoril::FiniteStateMachine::State;
using Vantoril::FiniteStateMachine::StateMachine;
using Vantoril::FiniteStateMachine::Transition;

// Declared early because the hooks of RecordingState call it, while its body needs that class
// complete for the cast.
std::string NameOf(const State* state);

// Writes every hook call to a shared log, with the machine's current state at
// the time of the exit hook.
class RecordingState : public State {
public:
    // The log and the machine are kept as references, so both must outlive the state.
    RecordingState(std::string name, std::vector<std::string>& log,
                   StateMachine<RecordingState>& machine)
        : name(std::move(name)), log(log), machine(machine) {}

    const std::string& Name() const { return name; }

protected:
    void OnStateEnter(State* from) override {
        log.push_back(name + ".enter(" + NameOf(from) + ")");
    }
    void OnStateUpdate() override { log.push_back(name + ".update"); }
    void OnStateExit(State* to) override {
        // Reading the current state here shows that the machine has already switched when the old
        // state's exit hook runs.
        log.push_back(name + ".exit(" + NameOf(to) + ") current " + NameOf(machine.CurrentState()));
    }

private:
    std::string name;
    std::vector<std::string>& log;
    StateMachine<RecordingState>& machine;
};

std::string NameOf(const State* state) {
    if (!state) return "none";
    // The cast is valid because every state given to the machine in these tests is a
    // RecordingState.
    return static_cast<const RecordingState*>(state)->Name();
}

class StateMachineTest : public ::testing::Test {
protected:
    using Log = std::vector<std::string>;

    // A null origin means any state, and an empty condition means the transition matches on its
    // origin alone.
    Transition<RecordingState> Edge(RecordingState* from, RecordingState* to,
                                    std::function<bool()> condition = {}) {
        return Transition<RecordingState>(&machine, from, to, std::move(condition));
    }
    // The log since the last call.
    Log Take() { return std::exchange(log, {}); }

    // Members are built in declaration order and destroyed in reverse, so the log and the machine
    // must stay above the states that refer to them.
    Log log;
    StateMachine<RecordingState> machine;
    RecordingState idle{"idle", log, machine};
    RecordingState run{"run", log, machine};
    RecordingState jump{"jump", log, machine};
};

TEST_F(StateMachineTest, TickWithoutStateOrTransitionsDoesNothing) {
    machine.InitStates({&idle, &run});
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, ChangeStateRunsExitThenEnterWithTheNewStateCurrent) {
    machine.ChangeState(&idle);
    EXPECT_EQ(Take(), (Log{"idle.enter(none)"}));

    machine.ChangeState(&run);
    EXPECT_EQ(machine.CurrentState(), &run);
    EXPECT_EQ(Take(), (Log{"idle.exit(run) current run", "run.enter(idle)"}));

    // Changing to the state that is already current is ignored: neither hook runs. The same holds
    // below for null to null.
    machine.ChangeState(&run);
    EXPECT_TRUE(Take().empty());

    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(Take(), (Log{"run.exit(none) current none"}));

    machine.ChangeState(nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, TickEitherChangesStateOrUpdates) {
    bool moving = false;
    // The condition captures the flag by reference, so setting it later changes the answer without
    // building the transitions again.
    machine.InitTransitions({Edge(&idle, &run, [&] { return moving; })});
    machine.ChangeState(&idle);
    Take();

    machine.Tick();
    EXPECT_EQ(Take(), (Log{"idle.update"}));

    moving = true;
    machine.Tick();
    EXPECT_EQ(Take(), (Log{"idle.exit(run) current run", "run.enter(idle)"}));

    // The transition starts from idle only, so run now updates.
    machine.Tick();
    EXPECT_EQ(Take(), (Log{"run.update"}));
}

TEST_F(StateMachineTest, OnlyTheFirstMatchingTransitionIsTaken) {
    int laterChecks = 0;
    // With run current, the first edge fails on its origin and the second on its condition. The
    // third has no condition and wins, so the fourth is not even asked, which the counter proves
    // by staying at 0.
    machine.InitTransitions({
        Edge(&jump, &idle),
        Edge(nullptr, &run, [] { return false; }),
        Edge(nullptr, &jump),
        Edge(nullptr, &idle, [&] { return ++laterChecks > 0; }),
    });
    machine.ChangeState(&run);
    Take();

    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &jump);
    EXPECT_EQ(Take(), (Log{"run.exit(jump) current jump", "jump.enter(run)"}));
    EXPECT_EQ(laterChecks, 0);

    // Now the from-jump edge comes first.
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &idle);
}

TEST_F(StateMachineTest, AnyStateTransitionIntoTheCurrentStateHoldsItWithoutUpdates) {
    machine.InitTransitions({Edge(nullptr, &idle)});

    // An any-state edge also fires before there is a state.
    machine.Tick();
    EXPECT_EQ(Take(), (Log{"idle.enter(none)"}));

    // The edge into idle matches on every tick and uses the tick up, yet the change itself is
    // ignored because idle is already current. That is why no update is logged either.
    for (int i = 0; i < 3; ++i) machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &idle);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, TransitionToNullLeavesTheMachineWithoutState) {
    machine.InitTransitions({Edge(&run, nullptr)});
    machine.ChangeState(&run);
    Take();

    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(Take(), (Log{"run.exit(none) current none"}));
    // With no state left, the edge from run no longer matches and there is nothing to update.
    machine.Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineTest, IsMatchChecksTheOriginBeforeTheCondition) {
    struct Case {
        const char* what;
        RecordingState* current;
        RecordingState* from;
        int condition;  // -1: none, 0: false, 1: true
        bool match;
        bool conditionAsked;
    };
    // The target is jump in every row, so only the current state, the origin and the condition
    // vary. In the last two rows the condition would say yes, but the origin fails first and it
    // must stay unasked.
    const std::vector<Case> cases{
        {"any state, no condition", nullptr, nullptr, -1, true, false},
        {"any state, condition true", &run, nullptr, 1, true, true},
        {"any state, condition false", &run, nullptr, 0, false, true},
        {"right state, no condition", &idle, &idle, -1, true, false},
        {"right state, condition false", &idle, &idle, 0, false, true},
        {"other state, condition true", &run, &idle, 1, false, false},
        {"no state yet, from set", nullptr, &idle, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.ChangeState(c.current);
        bool asked = false;
        std::function<bool()> condition;
        // For -1 the function object stays empty, which is how a transition without a condition is
        // made.
        if (c.condition >= 0)
            condition = [&asked, value = c.condition == 1] {
                asked = true;
                return value;
            };
        const Transition<RecordingState> transition = Edge(c.from, &jump, condition);
        EXPECT_EQ(transition.IsMatch(), c.match);
        EXPECT_EQ(asked, c.conditionAsked);
        EXPECT_EQ(transition.From(), c.from);
        EXPECT_EQ(transition.To(), &jump);
    }
}

}  // namespace
