#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// A multicast event. Raising it calls the listeners synchronously in the order they were
// added. A listener added during a raise is first called by the next raise; one removed
// during a raise is not called after its removal.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId Add(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }

    void Remove(ListenerId id) {
        for (auto& entry : listeners_)
            if (entry.id == id) {
                entry.id = 0;
                removedDuringRaise_ = true;
            }
        if (depth_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i)
            if (listeners_[i].id != 0) listeners_[i].call(args...);
        if (--depth_ == 0 && removedDuringRaise_) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& entry : listeners_) n += entry.id != 0;
        return n;
    }
    void Clear() {
        for (auto& entry : listeners_) entry.id = 0;
        removedDuringRaise_ = true;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
        removedDuringRaise_ = false;
    }

    // A deque, so a listener added during a raise leaves the one being called where it is.
    std::deque<Entry> listeners_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool removedDuringRaise_ = false;
};

}  // namespace engine
