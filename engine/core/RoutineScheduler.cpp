#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace detail {
namespace {
// Set while a scheduler resumes or starts a routine, so awaiters can read the clock.
const RoutineScheduler* current = nullptr;
}  // namespace

void BeginWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait::Kind kind) {
    RoutineWait& w = h.promise().state->wait;
    w.kind = kind;
    w.frame = current ? current->GetClock().frame : 0;
    w.setInEndPass = current && current->InEndPass();
    w.condition = nullptr;
    w.other.reset();
}

double NowOf(std::coroutine_handle<Routine::promise_type>) { return current ? current->GetClock().time : 0.0; }

namespace {
// Blocks in steps of 64 bytes up to 4 KiB; a block freed waits on its size's list for the next
// routine of that size. Larger frames, and sanitized builds (so they still catch a use after
// free), go straight to the heap.
constexpr std::size_t poolStep = 64;
constexpr std::size_t poolClasses = 64;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeBlocks[poolClasses] = {};
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooling = false;
#else
constexpr bool pooling = true;
#endif
std::size_t ClassOf(std::size_t size) { return size ? (size + poolStep - 1) / poolStep : 1; }
}  // namespace

void* RoutineAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!pooling || c >= poolClasses) return ::operator new(size);
    if (FreeBlock* block = freeBlocks[c]) {
        freeBlocks[c] = block->next;
        return block;
    }
    return ::operator new(c * poolStep);
}

void RoutineFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (!pooling || c >= poolClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeBlocks[c];
    freeBlocks[c] = block;
}
}  // namespace detail

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::BeginWait(h, RoutineWait::Kind::Routine);
    h.promise().state->wait.other = state_;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    auto state = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>());
    state->handle = handle;
    state->owner = &owner;
    handle.promise().state = state.get();
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& s) {
    const RoutineScheduler* outer = detail::current;
    detail::current = this;
    s.running = true;
    struct Restore {
        RoutineState& s;
        const RoutineScheduler* outer;
        RoutineScheduler& self;
        ~Restore() {
            s.running = false;
            detail::current = outer;
            if (s.handle && (s.handle.done() || s.stopped)) self.Stop(s);
        }
    } restore{s, outer, *this};
    s.handle.resume();
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    using Kind = RoutineWait::Kind;
    const RoutineWait& w = s.wait;
    if (inEndPass_) {
        return w.kind == Kind::EndOfFrame && (w.frame < clock_.frame || !w.setInEndPass);
    }
    if (w.frame >= clock_.frame) return false;  // every wait lasts at least until the next frame
    switch (w.kind) {
        case Kind::Seconds: return clock_.time >= w.until;
        case Kind::Frame: return true;
        case Kind::Condition: return w.condition(w.conditionData);
        case Kind::Routine: return !w.other || w.other->done;
        case Kind::EndOfFrame:
        case Kind::None: return false;
    }
    return false;
}

void RoutineScheduler::RunFramePass() {
    ++passDepth_;
    // Routines started during the pass are appended and looked at too; their waits began this
    // frame, so none of them resumes before the next one.
    finishedInPass_ = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (!s.done && !s.running && Ready(s)) Resume(s);
    }
    // A routine that waits on one that finished later in the list resumes in this frame too.
    while (finishedInPass_) {
        finishedInPass_ = false;
        for (size_t i = 0; i < routines_.size(); ++i) {
            RoutineState& s = *routines_[i];
            if (!s.done && !s.running && s.wait.kind == RoutineWait::Kind::Routine && s.wait.other &&
                s.wait.other->done)
                Resume(s);
        }
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    inEndPass_ = true;
    ++passDepth_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (!s.done && !s.running && Ready(s)) Resume(s);
    }
    --passDepth_;
    inEndPass_ = false;
    Compact();
}

void RoutineScheduler::Stop(RoutineState& s) {
    s.stopped = true;
    if (s.running) return;  // the scheduler ends it once it reaches its next wait
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
    s.done = true;
    finishedInPass_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.State()) Stop(*handle.State());
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->done) Stop(*s);
}

void RoutineScheduler::StopOnDeactivation(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->done && !s->outlivesDeactivation) Stop(*s);
}

void RoutineScheduler::StopEverything() {
    for (auto& s : routines_)
        if (!s->done) Stop(*s);
    Compact();
}

size_t RoutineScheduler::Count() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; });
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0) return;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine
