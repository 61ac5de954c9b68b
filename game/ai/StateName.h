/*
 * Tries one cast after another and returns the string literal of the first class that fits, so the
 * caller never frees it and a class derived from another listed one has to be tested before its
 * base.
 */
#pragma once
#include "game/ai/CollectBricks.h"
#include "game/ai/DropBomb.h"
#include "game/ai/IState.h"
#include "game/ai/MoveRandomOnStage.h"
#include "game/ai/MoveToBoat.h"
#include "game/ai/MoveToCrate.h"
#include "game/ai/MoveToPos.h"
#include "game/ai/SearchCrate.h"

// The class name of an opponent's state, for diagnostics; "none" for no state.
inline const char* StateName(const IState* s) {
    if (dynamic_cast<const SearchCrate*>(s)) return "SearchCrate";
    if (dynamic_cast<const MoveToCrate*>(s)) return "MoveToCrate";
    if (dynamic_cast<const DropBomb*>(s)) return "DropBomb";
    if (dynamic_cast<const MoveToPos*>(s)) return "MoveToPos";
    if (dynamic_cast<const CollectBricks*>(s)) return "CollectBricks";
    if (dynamic_cast<const MoveToBoat*>(s)) return "MoveToBoat";
    if (dynamic_cast<const MoveRandomOnStage*>(s)) return "MoveRandomOnStage";
    // A null pointer fails every cast and ends here, as does a state of a class not listed above.
    return "none";
}
