#pragma once
#include "app/Options.h"

namespace app {

// Runs what the options ask for and returns the process's exit status.
int Run(const Options& options);

}  // namespace app
