#pragma once

namespace sim {

// Keeps the library that contains this code loaded until the process ends.
void pinThisModule();

}  // namespace sim
