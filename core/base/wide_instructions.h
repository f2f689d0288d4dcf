#pragma once

namespace tilemond {

// Whether the colour reduction and matching take their AVX2 roads: the machine has AVX2, and
// the environment variable TILEMOND_SCALAR is unset, empty or "0". Both roads give the same
// answers; TILEMOND_SCALAR=1 makes a machine with AVX2 take the plain ones, as a machine without
// it does, so that the tests check both roads on any machine. Read once, on the first call.
bool WideInstructions();

}  // namespace tilemond
