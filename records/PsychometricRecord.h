// The psychometric fit (stats/Psychometric.h): its parameters, thresholds,
// the fit's summary, the likelihood-ratio tests and the fitted rows.
// `mafc fit --table NAME` writes one of them per table, each parameter's and
// threshold's row led by the names the command writes itself (parameter or
// criterion, and unit); Python's mafc.fit() returns the record Fit, the
// summary's fields with the parameters, thresholds, tests and fitted rows as
// record arrays and their names as lists (its parts); R's fit_psychometric()
// the same as data frames.
#pragma once

#include <mafc/records/Field.h>
#include <mafc/stats/Psychometric.h>

namespace mafc::records {

using stats::FittedRow;
using stats::LikelihoodRatioTest;
using stats::ParameterEstimate;
using stats::PsychometricFit;
using stats::ThresholdEstimate;

inline constexpr Field<ParameterEstimate> kFitParameterFields[] = {
    {"estimate", &ParameterEstimate::estimate,
     "the maximum-likelihood value (alpha on the stimulus's scale), or the value held"},
    {"se", &ParameterEstimate::se,
     "its standard error from the observed information (alpha's by the delta method); NaN when "
     "held or on a bound"},
    {"lower", &ParameterEstimate::lower,
     "the profile-likelihood interval at the level: where 2(l_max - l_profile) reaches the "
     "chi-square(1) quantile; a lapse's stops at 0 and lapse_max"},
    {"upper", &ParameterEstimate::upper, "its upper end"},
    {"fixed", &ParameterEstimate::fixed, "1 when the value is held, not estimated"},
    {"at_bound", &ParameterEstimate::atBound, "1 for a lapse rate on 0 or lapse_max"},
};
inline constexpr Description<ParameterEstimate> kFitParameterRecord{
    "FitParameter", "one parameter of a psychometric fit, of one unit or shared by all",
    kFitParameterFields};

inline constexpr Field<ThresholdEstimate> kThresholdFields[] = {
    {"estimate", &ThresholdEstimate::estimate,
     "the stimulus (on its scale) where d' reaches the criterion"},
    {"lower", &ThresholdEstimate::lower, "the profile-likelihood interval at the level"},
    {"upper", &ThresholdEstimate::upper, "its upper end"},
    {"boot_lower", &ThresholdEstimate::bootLower,
     "the bootstrap percentile interval from the same draws as the goodness of fit"},
    {"boot_upper", &ThresholdEstimate::bootUpper, "its upper end"},
};
inline constexpr Description<ThresholdEstimate> kThresholdRecord{
    "Threshold", "the stimulus at a criterion d' or Pc, for one unit", kThresholdFields};

inline constexpr Field<PsychometricFit> kPsychometricFitFields[] = {
    {"log_likelihood", &PsychometricFit::logLikelihood,
     "the maximum of the log-likelihood, ln C(N, C) included (as R's logLik of a glm)"},
    {"deviance", &PsychometricFit::deviance, "2 (l_saturated - l_max), one Pc per row"},
    {"df", &PsychometricFit::df, "rows - free parameters"},
    {"free_parameters", &PsychometricFit::freeParameters, "the parameters estimated"},
    {"iterations", &PsychometricFit::iterations, "Newton steps to the maximum"},
    {"p_gof", &PsychometricFit::bootstrapPValue,
     "the goodness of fit by the parametric bootstrap: (1 + #{D* >= D})/(1 + B); NaN without "
     "draws"},
    {"bootstrap_draws", &PsychometricFit::bootstrapDraws, "B, the draws asked for"},
    {"bootstrap_failed", &PsychometricFit::bootstrapFailures,
     "draws whose refit did not converge, left out"},
    {"seed", &PsychometricFit::seed, "the seed of the draws"},
};
// What a fit holds besides its summary: its tables, and the names that label
// their rows (the command line writes them as the tables' first columns).
inline constexpr Part kPsychometricFitParts[] = {
    {"parameters", "FitParameter", true, "one row per parameter and unit, named by parameter_names"},
    {"parameter_names", "", true,
     "the (parameter, unit) of each row of parameters: \"alpha\", \"beta\" or \"lapse\", and the "
     "unit, \"\" when shared", "list[tuple[str, str]]"},
    {"thresholds", "Threshold", true, "one row per criterion and unit, named by threshold_names"},
    {"threshold_names", "", true, "the (criterion, unit) of each row of thresholds",
     "list[tuple[str, str]]"},
    {"tests", "LikelihoodRatio", true, "the likelihood-ratio tests asked for, named by test_names"},
    {"test_names", "", true,
     "the (test, null) of each row of tests: lr_lapse or lr_separate_..., and the null "
     "distribution in words", "list[tuple[str, str]]"},
    {"fitted", "FittedRow", true, "one row per input row; its unit is units[row_unit[i]]"},
    {"units", "", true, "the units' names, in order of first appearance", "list[str]"},
    {"row_unit", "", true, "the unit of each input row, an index into units", "list[int]"},
    {"unit_values", "", true, "the fitted (alpha, beta, lapse) of each unit",
     "list[tuple[float, float, float]]"},
    {"notes", "", true, "what could not be computed: a bound not found, a threshold out of reach",
     "list[str]"},
};

inline constexpr Description<PsychometricFit> kPsychometricFitRecord{
    "Fit", "a psychometric fit on the d' scale: its likelihood and goodness of fit",
    kPsychometricFitFields, kPsychometricFitParts};

inline constexpr Field<LikelihoodRatioTest> kLikelihoodRatioFields[] = {
    {"statistic", &LikelihoodRatioTest::statistic, "G^2 = 2 (l_general - l_restricted)"},
    {"df", &LikelihoodRatioTest::df, "the parameters the general fit adds"},
    {"p_value", &LikelihoodRatioTest::pValue,
     "the upper tail of the null: chi-square(df), or for lapse = 0 on its boundary the mixture "
     "of chi-square(0..df) with binomial(df, 1/2) weights"},
};
inline constexpr Description<LikelihoodRatioTest> kLikelihoodRatioRecord{
    "LikelihoodRatio", "a likelihood-ratio test between two psychometric fits",
    kLikelihoodRatioFields};

inline constexpr Field<FittedRow> kFittedRowFields[] = {
    {"dprime", &FittedRow::dprime, "the fitted d' at the row's stimulus"},
    {"fitted_pc", &FittedRow::fittedPc, "the fitted Pc, lapse included"},
    {"pc", &FittedRow::pc, "the row's own proportion correct/trials"},
};
inline constexpr Description<FittedRow> kFittedRowRecord{
    "FittedRow", "an input row of a psychometric fit with its fitted values", kFittedRowFields};

}  // namespace mafc::records
