// Replicated tests across assessors (stats/Replicated.h and
// stats/ReplicatedPower.h): `mafc replicated` and `mafc replicated-power`,
// mafc.Replicated, mafc.Assessor, mafc.ReplicatedPower and
// mafc.AssessorsForPower in Python, R's replicated(), replicated_power() and
// assessors_for_power(), and the web page's counts section with a list of
// assessors.
#pragma once

#include <mafc/records/Field.h>
#include <mafc/stats/Replicated.h>
#include <mafc/stats/ReplicatedPower.h>

namespace mafc::records {

using stats::AssessorProportion;
using stats::AssessorsResult;
using stats::ReplicatedEstimate;
using stats::ReplicatedPowerResult;

inline constexpr Field<ReplicatedEstimate> kReplicatedFields[] = {
    {"k", &ReplicatedEstimate::k, "the number of alternatives K (0 for a task without K)",
     When::Always, Role::Input},
    {"assessors", &ReplicatedEstimate::assessors, "the number of assessors"},
    {"correct", &ReplicatedEstimate::correct, "the assessors' correct answers, pooled"},
    {"trials", &ReplicatedEstimate::trials, "the assessors' trials, pooled"},
    {"mu", &ReplicatedEstimate::mu,
     "the maximum-likelihood mean of the beta distribution: the mean Pc (beta-binomial) or the "
     "mean Pd (chance-corrected)"},
    {"se_mu", &ReplicatedEstimate::seMu,
     "the standard error of mu from the observed information; empty where mu is 0 or 1"},
    {"mu_lower", &ReplicatedEstimate::muLower,
     "the lower bound of the profile-likelihood interval for mu at the level asked for"},
    {"mu_upper", &ReplicatedEstimate::muUpper, "the upper bound of that interval"},
    {"gamma", &ReplicatedEstimate::gamma,
     "the over-dispersion: 0 when assessors do not differ beyond the binomial, 1 when each "
     "always or never discriminates (sensR's gamma = 1/(a + b + 1))"},
    {"se_gamma", &ReplicatedEstimate::seGamma,
     "the standard error of gamma; empty unless gamma lies inside (0, 1)"},
    {"loglik", &ReplicatedEstimate::logLikelihood,
     "the maximised log-likelihood (a log-probability of the counts)"},
    {"pc", &ReplicatedEstimate::pc, "the mean Pc of the fit"},
    {"se_pc", &ReplicatedEstimate::sePc, "its standard error"},
    {"pc_lower", &ReplicatedEstimate::pcLower, "the interval for mu mapped to Pc"},
    {"pc_upper", &ReplicatedEstimate::pcUpper, "its upper bound"},
    {"pd", &ReplicatedEstimate::pd, "Pd of the mean Pc, (Pc - p_g)/(1 - p_g), at least 0"},
    {"se_pd", &ReplicatedEstimate::sePd, "its standard error; empty at Pd = 0"},
    {"pd_lower", &ReplicatedEstimate::pdLower, "the interval for mu mapped to Pd"},
    {"pd_upper", &ReplicatedEstimate::pdUpper, "its upper bound"},
    {"dprime", &ReplicatedEstimate::dprime, "d' of the mean Pc through the task's inverse"},
    {"se_dprime", &ReplicatedEstimate::seDprime,
     "its delta-method standard error; empty where d' is infinite or 0 on a task without d' "
     "below guessing"},
    {"dprime_lower", &ReplicatedEstimate::dprimeLower, "the interval for mu mapped to d'"},
    {"dprime_upper", &ReplicatedEstimate::dprimeUpper, "its upper bound"},
    {"g2", &ReplicatedEstimate::overdispersionG2,
     "the likelihood-ratio statistic of over-dispersion, 2[l(fit) - l(gamma = 0)]; empty when "
     "gamma is held at 0"},
    {"p_overdispersion", &ReplicatedEstimate::overdispersionP,
     "its p-value on the boundary gamma = 0: the 50:50 mixture of chi-square(0) and "
     "chi-square(1), P(chi-square(1) >= g2)/2, and 1 at g2 = 0"},
    {"p_chance", &ReplicatedEstimate::pChance,
     "the exact p-value of the test that nobody discriminates: P(X >= correct) for X ~ "
     "Binomial(trials, p_g) on the pooled counts, exact whatever the over-dispersion, since "
     "under that null every answer is a guess"},
    {"test_statistic", &ReplicatedEstimate::testStatistic,
     "against d'0 or Pd0 above 0: the signed root of the profile likelihood ratio, "
     "sign(mu - mu0) sqrt(2[l(fit) - max over gamma l(mu0, gamma)]); empty against guessing",
     When::Tested},
    {"p_value", &ReplicatedEstimate::pValue,
     "the p-value of the difference or similarity test: p_chance against guessing, the normal "
     "tail of test_statistic against d'0 or Pd0",
     When::Tested},
};

inline constexpr Description<ReplicatedEstimate> kReplicatedRecord{
    "Replicated",
    "the beta-binomial or chance-corrected beta-binomial fit of replicated tests across "
    "assessors, with its intervals and tests",
    kReplicatedFields};

inline constexpr Field<AssessorProportion> kAssessorFields[] = {
    {"correct", &AssessorProportion::correct, "the assessor's correct answers", When::Always,
     Role::Input},
    {"trials", &AssessorProportion::trials, "the assessor's trials", When::Always, Role::Input},
    {"pc", &AssessorProportion::pc, "the assessor's own proportion correct"},
    {"pc_lower", &AssessorProportion::pcLower,
     "the lower bound of its exact (Clopper-Pearson) interval at the level asked for"},
    {"pc_upper", &AssessorProportion::pcUpper, "its upper bound"},
};

inline constexpr Description<AssessorProportion> kAssessorRecord{
    "Assessor", "one assessor's proportion correct with its exact interval", kAssessorFields};

inline constexpr Field<ReplicatedPowerResult> kReplicatedPowerFields[] = {
    {"k", &ReplicatedPowerResult::k, "the number of alternatives K (0 for a task without K)",
     When::Always, Role::Input},
    {"dprime", &ReplicatedPowerResult::dprime, "the true d' of the mean Pc", When::Always,
     Role::Input},
    {"gamma", &ReplicatedPowerResult::gamma, "the true over-dispersion", When::Always,
     Role::Input},
    {"assessors", &ReplicatedPowerResult::assessors, "the number of assessors", When::Always,
     Role::Input},
    {"replications", &ReplicatedPowerResult::replications, "the trials of each assessor",
     When::Always, Role::Input},
    {"alpha", &ReplicatedPowerResult::alpha, "the significance level of the test", When::Always,
     Role::Input},
    {"pd", &ReplicatedPowerResult::pd, "Pd of the mean Pc"},
    {"pc", &ReplicatedPowerResult::pc, "the mean Pc"},
    {"critical_count", &ReplicatedPowerResult::criticalCount,
     "against guessing: the smallest pooled count that rejects at level alpha; -1 for the "
     "simulated tests"},
    {"power", &ReplicatedPowerResult::power,
     "the power: exact against guessing (the pooled count's distribution summed over every "
     "assessor's beta-binomial count), simulated otherwise"},
    {"mc_error", &ReplicatedPowerResult::monteCarloError,
     "the Monte Carlo standard error of a simulated power, sqrt(p(1 - p)/draws); 0 when exact"},
    {"draws", &ReplicatedPowerResult::draws, "the simulated panels; 0 when exact"},
    {"seed", &ReplicatedPowerResult::seed,
     "the seed of the simulated panels (SplitMix64 streams, one per panel); 0 when exact"},
};

inline constexpr Description<ReplicatedPowerResult> kReplicatedPowerRecord{
    "ReplicatedPower", "the power of a replicated design of assessors × replications",
    kReplicatedPowerFields};

inline constexpr Field<AssessorsResult> kAssessorsFields[] = {
    {"k", &AssessorsResult::k, "the number of alternatives K (0 for a task without K)",
     When::Always, Role::Input},
    {"dprime", &AssessorsResult::dprime, "the true d' of the mean Pc", When::Always, Role::Input},
    {"gamma", &AssessorsResult::gamma, "the true over-dispersion", When::Always, Role::Input},
    {"replications", &AssessorsResult::replications, "the trials of each assessor", When::Always,
     Role::Input},
    {"alpha", &AssessorsResult::alpha, "the significance level of the test", When::Always,
     Role::Input},
    {"target_power", &AssessorsResult::targetPower, "the power asked for", When::Always,
     Role::Input},
    {"pd", &AssessorsResult::pd, "Pd of the mean Pc"},
    {"pc", &AssessorsResult::pc, "the mean Pc"},
    {"assessors", &AssessorsResult::assessors,
     "the smallest number of assessors whose power reaches target_power: exact against "
     "guessing; for the simulated tests the number whose power on the simulated panels reaches "
     "it while one fewer's does not (the same panels for every number, common random numbers)"},
    {"stable_assessors", &AssessorsResult::stableAssessors,
     "against guessing: the smallest number from which every number up to ten times it reaches "
     "target_power too (exact power is not monotone); -1 for the simulated tests"},
    {"critical_count", &AssessorsResult::criticalCount,
     "against guessing: the smallest pooled count that rejects at level alpha with that many "
     "assessors; -1 for the simulated tests"},
    {"power", &AssessorsResult::power, "the power at assessors"},
    {"mc_error", &AssessorsResult::monteCarloError,
     "the Monte Carlo standard error of a simulated power, sqrt(p(1 - p)/draws); 0 when exact"},
    {"power_below", &AssessorsResult::powerBelow,
     "the power at assessors - 1 (on the same panels when simulated; 0 at one assessor)"},
    {"stable_power", &AssessorsResult::stablePower,
     "the power at stable_assessors; NaN for the simulated tests"},
    {"draws", &AssessorsResult::draws, "the simulated panels of each number tried; 0 when exact"},
    {"seed", &AssessorsResult::seed, "the seed of the simulated panels; 0 when exact"},
};

inline constexpr Description<AssessorsResult> kAssessorsRecord{
    "AssessorsForPower",
    "the number of assessors a replicated design needs for a target power",
    kAssessorsFields};

}  // namespace mafc::records
