// Every reason an Error can carry: the name of its sentence's shape and the
// names of the values it is said from.  A surface that says a failure in
// another language (the web page's Japanese) keys its sentences by these
// names and fills them from the fields, so it never reads the English.
//
// An Error's reason is an ErrorReason, which can only be made from a name in
// this list: a throw with a reason not listed here does not compile.  A new
// sentence is one line here (its reason and fields) and one in each
// catalogue of another language; tests/web holds the web page's catalogue
// against this list, so a reason without its Japanese fails there.
#pragma once

#include <string_view>

namespace mafc {

struct ReasonEntry {
  std::string_view name;
  std::string_view fields;  // the field names, separated by blanks
};

inline constexpr ReasonEntry kReasons[] = {
    // A failure no sentence was written for (the web page's last resort).
    {"unknown", ""},
    // A failure from outside the library (a numerical library's own
    // exception), its sentence as it came.
    {"failed", "detail"},
    // Names and numbers as typed (errors/Choice.h, input/, table/).
    {"unknown_name", "what name names"},
    {"no_such_choice", "what"},
    {"empty", "what"},
    {"not_a_number", "what text"},
    {"decimal_comma", "what text"},
    {"out_of_range", "what text"},
    {"underflow", "what text"},
    {"count_missing", "what"},
    {"count_not_whole", "what text"},
    {"count_negative", "what text"},
    {"count_above", "what text"},
    {"counts_form", "text"},
    {"k_list_empty", ""},
    {"k_empty", ""},
    {"k_not_integer", "text"},
    {"k_text_below", "text"},
    {"k_too_large", "text"},
    // Tables as a whole.
    {"header_quote", "source"},
    {"header_missing", "source delimiter names item"},
    {"column_missing", "source column names"},
    {"column_added", "source column"},
    {"column_twice", "source column times"},
    // K for the engine and for a task.
    {"k_below", "k min"},
    {"k_above", "k max"},
    {"k_outside_task", "task k min max"},
    {"k_outside_engine", "k"},
    {"task_takes_no_k", "task text"},
    {"task_needs_k", "task min max"},
    // Values the engine and the tasks take.
    {"dprime_nan", ""},
    {"probability_outside", "what value"},
    {"pc_at_guessing", "pc guess task"},
    {"error_rate_at_guessing", "rate guess task"},
    {"excess_outside", "value guess task"},
    {"rates_below_chance", "hit fa task"},
    {"rates_above_one", "hit fa"},
    {"rates_criterion_beyond", "hit fa"},
    {"rates_no_dprime", "hit fa task"},
    // Methods that ran out of steps.  pc_not_computed carries its cause's
    // reason in `cause` and the cause's fields beside its own.
    {"pc_not_computed", "k dprime cause"},
    {"mode_search_steps", "steps"},
    {"quadrature_halvings", "halvings"},
    {"inverse_newton", "k of log steps"},
    {"task_inverse", "task of value"},
    {"integral", "what estimate value"},
    {"normal_quantile", "log"},
    {"rates_not_converged", "what hit fa steps"},
    {"lr_bound", "side iterations"},
    {"profile_maximum", "iterations"},
    {"profile_empty", ""},
    {"profile_side_bound", "side iterations"},
    {"profile_bound", ""},
    {"summed_iterations", "what iterations"},
    {"summed_bracket", "what"},
    // A special function of the numerical library (Boost.Math) that could
    // not give a value for what the calculation asked of it
    // (precise/LibraryErrors.cpp).
    {"library_domain", ""},
    {"library_overflow", ""},
    {"library_evaluation", ""},
    // Counts and the statistics' inputs.
    {"trials_below", "trials"},
    {"trials_above", "trials max"},
    {"correct_negative", "correct"},
    {"correct_above_trials", "correct trials"},
    {"level_outside", "what value"},
    {"pc_outside", "pc"},
    {"proportion_outside", "what value"},
    {"se_negative", "value"},
    {"se_infinite", ""},
    {"dprime_not_number", ""},
    {"dprime_not_finite", "value"},
    {"dprime_infinite", ""},
    {"dprime_below_zero", "value task"},
    {"dprime0_nan", ""},
    {"dprime0_below", "value"},
    {"dprime0_infinite", ""},
    {"dprime0_not_finite", "value"},
    {"pd0_outside", "value"},
    {"null_twice", ""},
    {"dprime0_pc_one", "value"},
    {"two_sided_at_zero", "task"},
    // Power and the number of trials.  task is empty for m-AFC, k for a task
    // without K, smallest where the power never reached the target.
    {"power_two_sided", ""},
    {"power_dprime_not_positive", "dprime"},
    {"power_not_above_null", "dprime dprime0"},
    {"power_not_below_null", "dprime dprime0"},
    {"power_normal_bounds", "alpha power"},
    {"trials_unreachable", "max power task k dprime alpha"},
    {"trials_unsettled", "power upto smallest task k dprime alpha"},
    // Comparisons of groups.
    {"groups_too_few", "groups"},
    {"control_outside", "control groups"},
    {"groups_count_above", "max"},
    {"groups_trials_above", "trials max"},
    {"groups_two_sided_at_zero", ""},
    {"tasks_pd0", "value"},
    {"tasks_score", ""},
    // Replicated tests.
    {"no_assessors", ""},
    {"assessor_trials_above", "trials max"},
    {"assessors_total_above", "max"},
    {"replicated_fit", "mu gamma"},
    {"replicated_profile", "mu"},
    {"pd_outside", "value"},
    {"dprime_below_guessing", "dprime"},
    {"gamma_outside", "value"},
    {"assessors_below", "value"},
    {"replications_below", "value"},
    {"replications_above", "value max"},
    {"design_total_above", "max"},
    {"seed_negative", "value"},
    {"panels_below", "value"},
    {"assessors_difference_not_above", "scale value null"},
    {"assessors_similarity_not_below", "scale value null"},
    {"assessors_simulated_unreachable", "max power at draws"},
    {"assessors_dprime_not_positive", "dprime"},
    {"assessors_unreachable", "max power replications"},
    // Designs with a response bias.
    {"design_trials_below", "what trials"},
    {"design_trials_above", "what trials max"},
    {"design_count_negative", "what count"},
    {"design_count_above", "what count trials of"},
    {"fisher_null", "value"},
    {"criterion_not_finite", "value"},
    {"yes_no_trials_unreachable", "max power dprime criterion alpha"},
    {"answers_negative", "what count"},
    {"no_answers", ""},
    {"tau_outside", "value"},
    {"two_ac_power_trials", "trials max"},
    {"pairs_count_negative", "answer pairs count"},
    {"pairs_none", "pairs"},
    {"pairs_above", "pairs trials max"},
    {"delta_bracket", ""},
    {"delta_iterations", "iterations"},
    {"delta_outside", "value"},
    {"ratings_rows_differ", "signal noise"},
    {"ratings_categories_few", "categories"},
    {"ratings_categories_many", "max categories"},
    {"ratings_count_negative", "category row count"},
    {"ratings_row_above", "row max"},
    {"ratings_row_empty", "row"},
    {"ratings_one_category", ""},
    {"ratings_fit", ""},
    // Psychometric functions.
    {"lapse_outside", "value"},
    {"lapse_max_outside", "value"},
    {"bootstrap_draws", "value"},
    {"bootstrap_stopped", "draws"},
    {"seed_outside", "value"},
    {"linear_beta", ""},
    {"lapse_held_separate", ""},
    {"no_rows", ""},
    {"row_group", "row"},
    {"row_stimulus", "row value"},
    {"row_stimulus_linear", "row value"},
    {"beta_one_level", "unit"},
    {"beta_one_level_unit", "unit"},
    {"fit_other_rows", ""},
    {"fit_not_converged", "why"},
    {"fit_no_unit", ""},
    {"criterion_dprime", "value"},
    {"criterion_task", ""},
    {"criterion_pc", "guess for value"},
    {"fits_not_nested", "by"},
    {"fits_other_rows", ""},
    {"fits_parameters", "general restricted"},
    {"lapse_test_fits", "parameters"},
    {"lapse_test_held", ""},
};

consteval bool IsReason(std::string_view name) {
  for (const ReasonEntry& r : kReasons)
    if (r.name == name) return true;
  return false;
}

// A reason from the list above, or none.  Made from a string literal at
// compile time; a name that is not listed stops the build.
class ErrorReason {
 public:
  constexpr ErrorReason() = default;
  consteval ErrorReason(const char* name) : name_(name) {  // NOLINT: implicit on purpose
    if (!IsReason(name_)) throw "not a reason of errors/Reasons.h";
  }
  constexpr std::string_view Name() const { return name_; }

 private:
  std::string_view name_;
};

}  // namespace mafc
