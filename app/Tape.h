#pragma once

namespace app {

class Recorder;
class Replayer;

// What a run records and what it replays (a run does one, the other or neither).
struct Tape {
    Recorder* recorder = nullptr;
    Replayer* replayer = nullptr;
};

}  // namespace app
