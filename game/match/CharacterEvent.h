#pragma once
#include "engine/core/Event.h"

class CharacterBase;

// Raised by a character after its stage has grown by one.
class CharacterEvent : public engine::Event<CharacterBase&> {};
