// Step sequences: first step inside the start call, waits in scaled and real time, stop rules.
#include <memory>
#include "engine/kernel/sequence.h"

#include "engine/kernel/object.h"
#include "engine/kernel/time.h"
#include "engine_test.h"

using namespace engine;

namespace {
// An empty component that gives the tests something to start sequences on.
class Host : public Component {};

// The count reads 1 while the wait is pending and 2 once it has ended. The sequence keeps the raw
// pointer across the wait, so the counter must outlive it.
Sequence Counter(int* steps, float wait, bool realtime) {
    ++*steps;
    if (realtime)
        co_await WaitForSecondsRealtime(wait);
    else
        co_await WaitForSeconds(wait);
    ++*steps;
}

// Ticks once inside the start call and once per frame after that, so n steps leave the count at n
// + 1.
Sequence Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

class SequenceTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(SequenceTest, FirstStepRunsInsideStart) {
    int steps = 0;
    auto h = host->StartCoroutine(Counter(&steps, 1.0f, false));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
}

TEST_F(SequenceTest, RealTimeWaitEndsAtTimeScaleZeroButScaledDoesNot) {
    int scaled = 0, real = 0;
    host->StartCoroutine(Counter(&scaled, 0.5f, false));
    host->StartCoroutine(Counter(&real, 0.5f, true));
    // With the scale at zero, scaled time stands still: the first sequence stays at 1 while the
    // real-time one finishes. Restoring the scale lets the same pending wait run out.
    Time::timeScale = 0;
    Steps(60);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 2);
    Time::timeScale = 1;
    Steps(40);
    EXPECT_EQ(scaled, 2);
}

TEST_F(SequenceTest, ScaledWaitEndsOnTime) {
    int steps = 0;
    host->StartCoroutine(Counter(&steps, 0.5f, false));
    Steps(24, 0.02f);  // 0.48 s
    EXPECT_EQ(steps, 1);
    // The 25th step brings the total to 0.50 s, which must end the wait in that very step.
    Steps(1, 0.02f);
    EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, StopsWhenHostDeactivatedOrDestroyedButNotWhenDisabled) {
    int a = 0;
    host->StartCoroutine(Forever(&a));
    host->SetEnabled(false);
    Steps(3);
    // One tick from the start call plus three frames.
    EXPECT_EQ(a, 4);  // disabling the component alone does not stop it
    host->gameObject()->SetActive(false);
    Steps(3);
    EXPECT_EQ(a, 4);
    host->gameObject()->SetActive(true);
    Steps(3);
    EXPECT_EQ(a, 4);  // it does not come back

    int b = 0;
    auto h = host->StartCoroutine(Forever(&b));
    Object::Destroy(host->gameObject());
    Step();
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, StartOnInactiveObjectFailsAndLogs) {
    host->gameObject()->SetActive(false);
    int steps = 0;
    auto h = host->StartCoroutine(Counter(&steps, 1, false));
    EXPECT_FALSE(h.IsRunning());
    // Zero rather than 1 shows that not even the part before the first wait was run.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(Logged("is inactive"));
}

TEST_F(SequenceTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    auto ha = host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    ha.Stop();
    Steps(2);
    // Stopped before any frame passed, so only the tick from the start call counts; the other
    // sequence goes on to 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();
    Steps(2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Sequencer::RunningCount(), 0u);
}

Sequence Child(std::vector<int>* order) {
    order->push_back(1);
    co_await WaitFrames(2);
    order->push_back(2);
}
Sequence Parent(std::vector<int>* order) {
    order->push_back(0);
    // The child starts at once within the parent's own step, so 0 and 1 are both recorded before
    // the start call returns.
    co_await Child(order);
    order->push_back(3);
}

TEST_F(SequenceTest, AwaitingAnotherSequenceWaitsForItsEnd) {
    std::vector<int> order;
    host->StartCoroutine(Parent(&order));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    Steps(2);
    // The parent resumes in the same step in which the child ends, so 2 and 3 arrive together with
    // no extra frame between them.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

Sequence Phases(std::vector<std::string>* log) {
    co_await WaitForFixedUpdate();
    log->push_back("fixed");
    co_await WaitForEndOfFrame();
    log->push_back("end");
    co_await WaitUntil([] { return Time::frameCount >= 5; });
    log->push_back("cond");
}

TEST_F(SequenceTest, PhaseWaits) {
    std::vector<std::string> log;
    host->StartCoroutine(Phases(&log));
    Step(0.02f);
    // A single 0.02 s step covers both a fixed update and the end of the frame, in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "end"}));
    Steps(2, 0.02f);
    // After three steps the frame condition must still be false; three more make it true.
    EXPECT_EQ(log.size(), 2u);
    Steps(3, 0.02f);
    EXPECT_EQ(log.back(), "cond");
}

TEST_F(SequenceTest, DelayedCall) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.2f);
    // Nine steps make 0.18 s, short of the 0.2 s delay; two more make 0.22 s, past it, and the
    // call must have happened once.
    Steps(9, 0.02f);
    EXPECT_EQ(calls, 0);
    Steps(2, 0.02f);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {
Sequence WaitOnShared(std::shared_ptr<int> value, int* steps) {
    // The lambda holds its own copy of the pointer besides the parameter, so both copies live in
    // the sequence while it waits.
    auto ready = [value] { return *value > 0; };
    co_await WaitUntil(ready);
    ++*steps;
}

class SequenceCaptureTest : public testing_support::EngineTest {};

// A condition that holds a shared value must release it exactly once, whatever the compiler does
// with temporaries inside co_await.
TEST_F(SequenceCaptureTest, ConditionCapturesAreReleasedOnce) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    auto value = std::make_shared<int>(0);
    int steps = 0;
    host->StartCoroutine(WaitOnShared(value, &steps));
    Steps(2);
    *value = 1;
    Steps(2);
    EXPECT_EQ(steps, 1);
    // With the sequence finished, only the test's own pointer is left. A higher count would mean a
    // capture was never released, a lower one that it was released twice.
    EXPECT_EQ(value.use_count(), 1);
}
}  // namespace
