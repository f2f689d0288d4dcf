#include "cover_lp.h"

#include <coin/Clp_C_Interface.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace tilemond {

namespace {

// True iff the arrays fit together: a start per column and one past, rising from 0 to the end
// of `index`, every row number one of the model's rows.
bool WellFormed(const CoverProblem& problem) {
  const auto columns = static_cast<std::size_t>(problem.columns());
  if (problem.rows < 1 || columns < 1 || problem.start.size() != columns + 1 ||
      problem.must.size() != static_cast<std::size_t>(problem.rows) || problem.start[0] != 0 ||
      problem.start[columns] != static_cast<std::int64_t>(problem.index.size())) {
    return false;
  }
  for (std::size_t k = 0; k < columns; ++k) {
    if (problem.start[k] > problem.start[k + 1]) return false;
  }
  for (const std::int32_t row : problem.index) {
    if (row < 0 || row >= problem.rows) return false;
  }
  return true;
}

// The LP of the model, and while its optimum is fractional and `dives` last, the dive: the
// fractional columns of the largest values, no two on one row, are fixed at 1 and the LP is
// solved again from the basis it ended in.
std::optional<std::vector<std::int32_t>> SolveAndDive(const CoverProblem& problem, int dives,
                                                      int iterationsPerRow) {
  if (!WellFormed(problem)) return std::nullopt;
  const int columns = problem.columns();
  const std::vector<double> ones(problem.index.size(), 1.0);
  std::vector<double> lower(static_cast<std::size_t>(columns), 0.0);
  const std::vector<double> upper(static_cast<std::size_t>(columns), 1.0);
  std::vector<double> rowLower(static_cast<std::size_t>(problem.rows), 0.0);
  const std::vector<double> rowUpper(static_cast<std::size_t>(problem.rows), 1.0);
  for (std::size_t r = 0; r < rowLower.size(); ++r) rowLower[r] = problem.must[r] != 0 ? 1.0 : 0.0;

  const std::unique_ptr<Clp_Simplex, void (*)(Clp_Simplex*)> model(Clp_newModel(), Clp_deleteModel);
  Clp_setLogLevel(model.get(), 0);
  Clp_loadProblem(model.get(), columns, problem.rows, problem.start.data(), problem.index.data(),
                  ones.data(), lower.data(), upper.data(), problem.cost.data(), rowLower.data(),
                  rowUpper.data());
  // The LP and its dive together take at most this many iterations of the dual simplex: an
  // iteration costs about the model's entries, so the solver's time stays in proportion to the
  // work the layout counts for the model (its entries times its rows) on any picture.
  int iterations = iterationsPerRow * problem.rows;
  const auto solve = [&model, &iterations] {
    Clp_setMaximumIterations(model.get(), iterations);
    Clp_dual(model.get(), 0);
    iterations -= Clp_numberIterations(model.get());
  };
  solve();
  // Clp's tolerances are about 1e-7; a value this far from 0 and 1 is a fraction.
  constexpr double kIntegral = 1e-6;
  std::vector<std::pair<double, int>> fractions;
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(problem.rows));
  for (int round = 0;; ++round) {
    if (Clp_isProvenOptimal(model.get()) == 0) return std::nullopt;
    const double* x = Clp_getColSolution(model.get());
    std::vector<std::int32_t> chosen;
    fractions.clear();
    for (int c = 0; c < columns; ++c) {
      if (x[c] > 1.0 - kIntegral) {
        chosen.push_back(c);
      } else if (x[c] > kIntegral) {
        fractions.emplace_back(-x[c], c);
      }
    }
    if (fractions.empty()) return chosen;
    if (round == dives) return std::nullopt;
    // The largest first, ties by column: the same model dives the same way.
    std::sort(fractions.begin(), fractions.end());
    std::fill(taken.begin(), taken.end(), 0);
    for (const auto& [value, c] : fractions) {
      const auto first = problem.index.begin() + problem.start[static_cast<std::size_t>(c)];
      const auto last = problem.index.begin() + problem.start[static_cast<std::size_t>(c) + 1];
      if (std::any_of(first, last,
                      [&](std::int32_t r) { return taken[static_cast<std::size_t>(r)] != 0; })) {
        continue;
      }
      std::for_each(first, last, [&](std::int32_t r) { taken[static_cast<std::size_t>(r)] = 1; });
      lower[static_cast<std::size_t>(c)] = 1.0;
    }
    Clp_chgColumnLower(model.get(), lower.data());
    solve();
  }
}

}  // namespace

std::optional<std::vector<std::int32_t>> SolveCoverByLp(const CoverProblem& problem) {
  return SolveAndDive(problem, 0, kIterationsPerRow);
}

std::optional<std::vector<std::int32_t>> SolveCoverDiving(const CoverProblem& problem) {
  return SolveAndDive(problem, problem.leastOnly ? 0 : kDiveRounds, kIterationsPerRow);
}

std::optional<std::vector<std::int32_t>> SolveCoverWithin(const CoverProblem& problem,
                                                          int iterationsPerRow) {
  return SolveAndDive(problem, 0, iterationsPerRow);
}

}  // namespace tilemond
