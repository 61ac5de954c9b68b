#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
// Coroutine frames and routine states come from free lists kept by size, so starting a routine
// in steady play takes nothing from the heap once the lists have grown.
void* RoutineAllocate(std::size_t size);
void RoutineFree(void* p, std::size_t size) noexcept;

template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const {
        return true;
    }
};
}  // namespace detail

// What a frame routine is waiting for. Filled by the awaiters below, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, Seconds, Frame, EndOfFrame, Condition, Routine };
    Kind kind = Kind::None;
    uint64_t frame = 0;          // the frame in which the wait began
    bool setInEndPass = false;   // began during the end-of-frame pass
    double until = 0.0;          // Seconds: the scaled time to resume at
    bool (*condition)(const void*) = nullptr;
    const void* conditionData = nullptr;
    std::shared_ptr<struct RoutineState> other;  // Routine: the one awaited
};

// One started routine. Shared by the scheduler and every handle to it.
struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    RoutineWait wait;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool outlivesDeactivation = false;  // a delayed operation: only destruction stops it
};

// The return type of a frame routine: `Routine Walk() { co_await WaitSeconds{1}; }`.
// Nothing runs until a component starts it; starting runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        static void* operator new(std::size_t size) { return detail::RoutineAllocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::RoutineFree(p, size); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    std::coroutine_handle<promise_type> handle_;
};

// A started routine, as seen from outside: is it finished, and something to wait on.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Valid() const { return state_ != nullptr; }
    bool Done() const { return !state_ || state_->done; }

    // Awaiting a handle waits until that routine has finished (or was stopped).
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}

    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
// Marks the awaiting routine's wait; the scheduler knows the current frame and time.
void BeginWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait::Kind kind);
double NowOf(std::coroutine_handle<Routine::promise_type> h);
}  // namespace detail

// Waits the given number of seconds of scaled time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, RoutineWait::Kind::Seconds);
        h.promise().state->wait.until = detail::NowOf(h) + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, RoutineWait::Kind::Frame);
    }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, RoutineWait::Kind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds, tested once per frame from the next frame on.
// The awaiter lives in the routine's frame, so testing allocates nothing.
template <class Condition>
struct WaitUntil {
    Condition condition;
    explicit WaitUntil(Condition c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, RoutineWait::Kind::Condition);
        auto& wait = h.promise().state->wait;
        wait.condition = [](const void* self) { return static_cast<const WaitUntil*>(self)->condition(); };
        wait.conditionData = this;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
