#include "stats/Choices.h"

#include <string>

#include "stats/Estimate.h"
#include "stats/Hypothesis.h"
#include "stats/Multiplicity.h"
#include "stats/Pairwise.h"
#include "stats/Power.h"
#include "stats/Ratings.h"
#include "stats/Replicated.h"
#include "stats/TwoAc.h"
#include "stats/TwoByTwo.h"
#include "tasks/Rates.h"
#include "tasks/Task.h"

namespace mafc::stats {

std::span<const ChoiceNames* const> LibraryChoices() {
  static const ChoiceNames* const all[] = {
      &tasks::TaskChoice(), &tasks::RatesModelChoice(), &TestKindChoice(),
      &TestStatisticChoice(), &IntervalChoice(), &CorrectionChoice(), &NullScaleChoice(),
      &PowerStatisticChoice(), &AdjustmentChoice(), &PairStatisticChoice(),
      &ReplicatedModelChoice(),
      &TableTestChoice(), &TwoAcStatisticChoice(), &AlternativeChoice(), &RatingsModelChoice(),
  };
  return all;
}

const ChoiceNames* ChoiceCalled(std::string_view what) {
  for (const ChoiceNames* choice : LibraryChoices())
    if (choice->What() == what) return choice;
  return nullptr;
}

void CheckChoice(std::string_view what, std::string_view name) {
  const ChoiceNames* choice = ChoiceCalled(what);
  if (!choice) throw Error(ErrorKind::Usage, "There is no choice of " + std::string(what) + ".",
                           "no_such_choice", {{"what", std::string(what)}});
  if (!choice->Has(name)) throw choice->Unknown(name);
}

}  // namespace mafc::stats
