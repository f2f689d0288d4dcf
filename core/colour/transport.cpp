#include "core/colour/transport.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tilemond {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

class TransportFlow {
 public:
  explicit TransportFlow(const TransportProblem& problem)
      : p_(problem),
        k_(problem.sinks),
        n_(problem.sources()),
        plan_(static_cast<std::size_t>(n_ * k_)),
        load_(static_cast<std::size_t>(k_)),
        potential_(static_cast<std::size_t>(k_)),
        moves_(static_cast<std::size_t>(k_) * k_) {}

  TransportPlan solve(std::vector<double>* prices) {
    start();
    while (true) {
      const int from = shortestPaths();
      if (from < 0) break;
      augment(from);
    }
    if (prices) {
      // Every source sits at a sink of least cost(i, k) - potential(k): the prices are the
      // potentials turned round, the least of them 0.
      const double top = *std::max_element(potential_.begin(), potential_.end());
      prices->clear();
      for (const double p : potential_) prices->push_back(top - p);
    }
    return std::move(plan_);
  }

 private:
  double cost(std::int64_t i, int k) const { return p_.cost[static_cast<std::size_t>(i * k_ + k)]; }
  std::int64_t& units(std::int64_t i, int k) { return plan_[static_cast<std::size_t>(i * k_ + k)]; }
  std::int64_t excess(int k) const { return load_[k] - p_.capacity[k]; }
  std::vector<std::int32_t>& moves(int a, int b) {
    return moves_[static_cast<std::size_t>(a) * k_ + b];
  }

  // The order of a heap of sources for the moves from a to b: the cheapest on top, ties by
  // source.
  auto order(int a, int b) const {
    return [this, a, b](std::int32_t x, std::int32_t y) {
      const double cx = cost(x, b) - cost(x, a);
      const double cy = cost(y, b) - cost(y, a);
      return cx != cy ? cx > cy : x > y;
    };
  }

  void start() {
    for (std::int64_t i = 0; i < n_; ++i) {
      int best = 0;
      for (int k = 1; k < k_; ++k) {
        if (cost(i, k) < cost(i, best)) best = k;
      }
      units(i, best) = p_.supply[static_cast<std::size_t>(i)];
      load_[best] += p_.supply[static_cast<std::size_t>(i)];
      for (int b = 0; b < k_; ++b) {
        if (b != best) moves(best, b).push_back(static_cast<std::int32_t>(i));
      }
    }
    for (int a = 0; a < k_; ++a) {
      for (int b = 0; b < k_; ++b) {
        if (a != b) std::make_heap(moves(a, b).begin(), moves(a, b).end(), order(a, b));
      }
    }
  }

  // The source of the cheapest move from a to b, or -1 when a holds no units; sources that have
  // left a since they were put in the heap are dropped here.
  std::int32_t cheapest(int a, int b) {
    std::vector<std::int32_t>& heap = moves(a, b);
    while (!heap.empty() && units(heap.front(), a) == 0) {
      std::pop_heap(heap.begin(), heap.end(), order(a, b));
      heap.pop_back();
    }
    return heap.empty() ? -1 : heap.front();
  }

  // Dijkstra over the sinks from every overfull one, with reduced costs. Returns the sink with
  // room that is nearest, -1 when no sink is overfull; fills via_ and by_ for its path, and moves
  // the potentials on.
  int shortestPaths() {
    distance_.assign(static_cast<std::size_t>(k_), kInfinite);
    via_.assign(static_cast<std::size_t>(k_), -1);
    by_.assign(static_cast<std::size_t>(k_), -1);
    done_.assign(static_cast<std::size_t>(k_), 0);
    bool overfull = false;
    for (int k = 0; k < k_; ++k) {
      if (excess(k) > 0) {
        distance_[k] = 0;
        overfull = true;
      }
    }
    if (!overfull) return -1;
    int target = -1;
    while (true) {
      int a = -1;
      for (int k = 0; k < k_; ++k) {
        if (!done_[k] && distance_[k] < kInfinite && (a < 0 || distance_[k] < distance_[a])) a = k;
      }
      if (a < 0) break;
      done_[a] = 1;
      if (excess(a) < 0) {
        target = a;
        break;
      }
      for (int b = 0; b < k_; ++b) {
        if (b == a || done_[b]) continue;
        const std::int32_t i = cheapest(a, b);
        if (i < 0) continue;
        // Rounding can leave a reduced cost a hair below zero; it is zero.
        const double reduced =
            std::max(0.0, cost(i, b) - cost(i, a) + potential_[a] - potential_[b]);
        if (distance_[a] + reduced < distance_[b]) {
          distance_[b] = distance_[a] + reduced;
          via_[b] = a;
          by_[b] = i;
        }
      }
    }
    // Every sink has room for what is too much elsewhere, and each overfull sink holds units
    // that can move to any other, so a sink with room is always reached.
    const double reach = distance_[target];
    for (int k = 0; k < k_; ++k) potential_[k] += std::min(distance_[k], reach);
    return target;
  }

  // Moves as many units as the path to `target` carries.
  void augment(int target) {
    std::int64_t amount = -excess(target);
    int k = target;
    while (via_[k] >= 0) {
      amount = std::min(amount, units(by_[k], via_[k]));
      k = via_[k];
    }
    amount = std::min(amount, excess(k));
    load_[k] -= amount;
    load_[target] += amount;
    for (k = target; via_[k] >= 0; k = via_[k]) {
      const std::int32_t i = by_[k];
      units(i, via_[k]) -= amount;
      if (units(i, k) == 0) {
        for (int b = 0; b < k_; ++b) {
          if (b == k) continue;
          moves(k, b).push_back(i);
          std::push_heap(moves(k, b).begin(), moves(k, b).end(), order(k, b));
        }
      }
      units(i, k) += amount;
    }
  }

  const TransportProblem& p_;
  int k_;
  std::int64_t n_;
  TransportPlan plan_;
  std::vector<std::int64_t> load_;
  std::vector<double> potential_;
  std::vector<std::vector<std::int32_t>> moves_;
  std::vector<double> distance_;
  std::vector<int> via_;
  std::vector<std::int32_t> by_;
  std::vector<std::uint8_t> done_;
};

}  // namespace

double PlanCost(const TransportProblem& problem, const TransportPlan& plan) {
  double total = 0;
  for (std::size_t j = 0; j < plan.size(); ++j) {
    if (plan[j] != 0) total += static_cast<double>(plan[j]) * problem.cost[j];
  }
  return total;
}

TransportPlan SolveTransport(const TransportProblem& problem, std::vector<double>* prices) {
  if (problem.sinks <= 0) return {};
  return TransportFlow(problem).solve(prices);
}

}  // namespace tilemond
