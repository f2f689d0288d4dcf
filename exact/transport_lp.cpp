/*
 * Builds the constraint matrix column by column, has Clp solve it once, then turns the
 * floating-point answer into whole amounts and checks them in integers. One numbering ties the
 * steps together: column j is source j / sinks and sink j % sinks, and the rows are the sources
 * followed by the sinks. The result is a plan that passed those checks, or nothing.
 */
#include "exact/transport_lp.h"

#include <coin/Clp_C_Interface.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tilemond {

std::optional<TransportPlan> SolveTransportByLp(const TransportProblem& problem) {
  const std::int64_t sources = problem.sources();
  const std::int64_t sinks = problem.sinks;
  const std::int64_t columns = sources * sinks;
  // The matrix holds two entries per column, so half of INT32_MAX keeps their positions within an
  // int. Passing also means sinks is not 0 in the divisions below.
  if (columns <= 0 || columns > INT32_MAX / 2 ||
      problem.cost.size() != static_cast<std::size_t>(columns) ||
      problem.capacity.size() != static_cast<std::size_t>(sinks)) {
    return std::nullopt;
  }
  // Column (i, k) has a 1 in the row of source i and in the row of sink k.
  std::vector<CoinBigIndex> start;
  std::vector<int> index;
  // With 2 sources and 3 sinks, column 4 is source 1 and sink 1: its entries are in rows 1 and 2 +
  // 1 = 3.
  for (std::int64_t j = 0; j < columns; ++j) {
    start.push_back(static_cast<CoinBigIndex>(index.size()));
    index.push_back(static_cast<int>(j / sinks));
    index.push_back(static_cast<int>(sources + j % sinks));
  }
  start.push_back(static_cast<CoinBigIndex>(index.size()));
  const std::vector<double> ones(index.size(), 1.0);
  const std::vector<double> lower(static_cast<std::size_t>(columns), 0.0);
  // The largest double stands for no upper bound; the rows alone limit an amount.
  const std::vector<double> upper(static_cast<std::size_t>(columns),
                                  std::numeric_limits<double>::max());
  std::vector<double> rowLower;
  std::vector<double> rowUpper;
  for (const std::int64_t supply : problem.supply) {
    rowLower.push_back(static_cast<double>(supply));
    rowUpper.push_back(static_cast<double>(supply));
  }
  for (const std::int64_t capacity : problem.capacity) {
    rowLower.push_back(0.0);
    rowUpper.push_back(static_cast<double>(capacity));
  }
  const std::unique_ptr<Clp_Simplex, void (*)(Clp_Simplex*)> model(Clp_newModel(), Clp_deleteModel);
  Clp_setLogLevel(model.get(), 0);
  Clp_loadProblem(model.get(), static_cast<int>(columns), static_cast<int>(sources + sinks),
                  start.data(), index.data(), ones.data(), lower.data(), upper.data(),
                  problem.cost.data(), rowLower.data(), rowUpper.data());
  Clp_dual(model.get(), 0);
  // Supplies that add up to more than the capacities have no solution and end here.
  if (Clp_isProvenOptimal(model.get()) == 0) return std::nullopt;
  const double* x = Clp_getColSolution(model.get());
  TransportPlan plan(static_cast<std::size_t>(columns));
  std::vector<std::int64_t> sent(static_cast<std::size_t>(sources));
  std::vector<std::int64_t> load(static_cast<std::size_t>(sinks));
  for (std::int64_t j = 0; j < columns; ++j) {
    // Rounding absorbs the solver's tolerance: 2.9999999 becomes 3, and a tiny negative becomes 0.
    plan[j] = std::llround(x[j]);
    if (plan[j] < 0) return std::nullopt;
    sent[j / sinks] += plan[j];
    load[j % sinks] += plan[j];
  }
  for (std::int64_t i = 0; i < sources; ++i) {
    if (sent[i] != problem.supply[i]) return std::nullopt;
  }
  for (std::int64_t k = 0; k < sinks; ++k) {
    if (load[k] > problem.capacity[k]) return std::nullopt;
  }
  return plan;
}

}  // namespace tilemond
