#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/OperationBinding.h"

// The end of the match; the argument tells whether the player won. Code adds listeners with
// Add; scene data binds operations in `listeners` (each called with the flag). Raising calls
// the code's listeners first, in the order added, then the bound ones in authored order.
class GameEndEvent : public engine::Event<bool> {
public:
    std::vector<engine::OperationBinding> listeners;

    void Raise(bool isWin) {
        engine::Event<bool>::Raise(isWin);
        for (const auto& binding : listeners) binding.Invoke(isWin);
    }

    void Reflect(engine::Fields& f) { f.Field("listeners", listeners); }
};
