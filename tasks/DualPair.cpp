// dual-pair (4IAX, differencing, unbiased): two pairs of stimuli, one pair
// from one class (AA or BB), the other from both (AB or BA); the observer
// calls the pair whose difference is larger in absolute value the
// different one.  With the differences D₁ ~ N(±d', 2) of the different pair
// and D₂ ~ N(0, 2) of the same pair, A = D₁/√2 ~ N(±d'/√2, 1) and B = D₂/√2
// ~ N(0, 1) are independent, and the answer is right when |A| > |B|, that
// is when (A + B)(A − B) > 0.  S = (A + B)/√2 and T = (A − B)/√2 are
// independent (a rotation of two independent unit normals) with means
// ±d'/2 each, so the answer is right when S and T have the same sign:
//
//   Pc = Φ(d'/2)² + Φ(−d'/2)²,   p_g = 1/2,
//
// the Pc of same-different-io.  Checked against 45-digit quadrature of
// P(|A| > |B|) = 2 ∫₀^∞ φ(b) [Φ(d'/√2 − b) + Φ(−d'/√2 − b)] db (tests/tasks).
#include "tasks/TaskList.h"
#include "tasks/TwoDecisions.h"

namespace mafc::tasks {

const Task& DualPairTask() {
  static const TwoDecisionsTask task("dual-pair", 0.5, 0.5);
  return task;
}

}  // namespace mafc::tasks
