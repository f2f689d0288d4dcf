#pragma once

#include <optional>

#include "core/colour/transport.h"

namespace tilemond {

// The transportation problem as a plain LP for COIN-OR Clp's dual simplex: a column per source
// and sink, a row per source (= its supply) and per sink (at most its capacity). The problem's
// matrix is totally unimodular, so the vertex Clp ends in is whole; its amounts are returned,
// rounded, or nothing when the LP is not solved to its optimum or the rounded plan breaks a row.
// The reference the colour limits' flow (SolveTransport) is checked against.
std::optional<TransportPlan> SolveTransportByLp(const TransportProblem& problem);

}  // namespace tilemond
