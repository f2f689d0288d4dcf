#pragma once

#include <cstdint>
#include <vector>

namespace tilemond {

// A transportation problem: `supply[i]` units at each source i (the pixels of one distinct
// colour of a picture) go to the sinks k (brick colours), at most `capacity[k]` to each, one
// unit from i to k costing cost[i * sinks + k]. Costs are finite and not negative.
struct TransportProblem {
  std::int32_t sinks = 0;
  std::vector<std::int64_t> supply;
  std::vector<std::int64_t> capacity;
  std::vector<double> cost;
  std::int64_t sources() const { return static_cast<std::int64_t>(supply.size()); }
};

// The units sent from each source to each sink, [i * sinks + k].
using TransportPlan = std::vector<std::int64_t>;

// The total cost of `plan`.
double PlanCost(const TransportProblem& problem, const TransportPlan& plan);

// A plan of least total cost that sends every source's supply and leaves every sink within its
// capacity, in whole units. Successive shortest paths on the sinks: every source starts at its
// cheapest sink (of equal ones the lower index), then while a sink holds more than its capacity,
// units move along the cheapest chain of moves (a unit of source i from sink a to sink b costs
// cost(i, b) - cost(i, a)) from an overfull sink to one with room, kept non-negative by sink
// potentials, so that each chain is a shortest path and the plan stays of least cost for the
// units it holds (a min-cost flow). The cheapest move from a to b is kept in a heap per pair.
// Work: about sources x sinks to start, then per chain sinks^2 steps; a chain ends when a
// source leaves a sink, a sink fills or an overfull sink is relieved. Deterministic. The caller
// makes sure the capacities add up to the supplies. With `prices`, it gets a price for each sink
// (at least 0) such that every source's units lie at sinks of least cost(i, k) + price(k): the
// cost of a sink's shortage, the dual of its capacity.
TransportPlan SolveTransport(const TransportProblem& problem,
                             std::vector<double>* prices = nullptr);

}  // namespace tilemond
