// The named choices of the tasks and the statistics, by what they choose
// ("task", "rates model", "test", "statistic", "interval", "correction",
// "null scale", "power statistic", "adjustment", "pair test", "difference test",
// "2-AC statistic", "alternative", "ratings model"), for
// the surfaces that pass a name through as text (R, the web page) and check
// it here before the call.  Each table lives beside its enum; this only
// lists them.
#pragma once

#include <span>
#include <string_view>

#include "errors/Choice.h"

namespace mafc::stats {

std::span<const ChoiceNames* const> LibraryChoices();

// The choice that chooses `what`; nullptr for none.
const ChoiceNames* ChoiceCalled(std::string_view what);

// `name` checked against the choice `what`: an Error of kind BadInput with
// the choice's sentence for an unknown name.
void CheckChoice(std::string_view what, std::string_view name);

}  // namespace mafc::stats
