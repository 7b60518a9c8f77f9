"""mafc.fit() and the d'-scale GLM link: the same numbers as ``mafc fit``,
the link against the mpmath table of tests/stats, and statsmodels' GLM with
the link reaching the fit's maximum (skipped, saying why, without
statsmodels)."""

import csv
import io
import os
import pathlib
import re
import subprocess

import numpy as np
import pytest

import mafc

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("MAFC_BUILD_DIR", ROOT / "build"))
MAFC = os.environ.get("MAFC_BINARY", str(BUILD / "cli" / "mafc"))

X = [0.5, 1, 1.5, 2, 3] * 2
C = [33, 40, 49, 55, 59, 18, 26, 38, 51, 58]
K = [2] * 5 + [4] * 5


def cli_table(table, *options):
    text = "stimulus,correct,trials,k\n" + "".join(
        f"{x},{c},60,{k}\n" for x, c, k in zip(X, C, K))
    done = subprocess.run([MAFC, "fit", "--format", "csv", "--digits", "17", "--table", table,
                           *options], input=text, capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout)))


def test_fit_gives_the_command_lines_numbers():
    options = ["--estimate-lapse", "--threshold-pc", "0.75", "--bootstrap", "100", "--seed", "5"]
    f = mafc.fit(X, C, 60, k=K, estimate_lapse=True, threshold_pc=[0.75], bootstrap=100, seed=5)
    for row, (name, unit), p in zip(cli_table("parameters", *options), f.parameter_names,
                                    f.parameters):
        assert (row["parameter"], row["unit"]) == (name, unit)
        for field in ("estimate", "se", "lower", "upper"):
            assert float(row[field]) == pytest.approx(p[field], rel=1e-15), (name, field)
    [row] = cli_table("thresholds", *options)
    for field in ("estimate", "lower", "upper", "boot_lower", "boot_upper"):
        assert float(row[field]) == pytest.approx(f.thresholds[0][field], rel=1e-15), field
    [row] = cli_table("summary", *options)
    assert float(row["log_likelihood"]) == pytest.approx(f.log_likelihood, rel=1e-15)
    assert float(row["p_gof"]) == f.p_gof
    assert (f.bootstrap_draws, f.seed) == (100, 5)
    assert f.parameter("lapse").at_bound == 0


def test_fit_refuses_what_it_cannot_fit():
    with pytest.raises(ValueError, match="one stimulus level"):
        mafc.fit([1, 1], [30, 35], 50, k=2)
    with pytest.raises(ValueError, match="Unknown form"):
        mafc.fit([1, 2], [30, 35], 50, k=2, form="cubic")
    with pytest.raises(RuntimeError, match="did not converge") as e:
        mafc.fit([1, 2, 4], [50, 50, 50], 50, k=2)
    assert e.value.kind == "no_convergence"


def link_reference():
    rows = []
    for line in (ROOT / "tests" / "stats" / "LinkReference.inc").read_text().splitlines():
        m = re.match(r'\{"([a-z-]+)", (\d+), (.*)\},$', line)
        if m:
            rows.append((m.group(1), int(m.group(2)) or None, *map(float, m.group(3).split(","))))
    return rows


def test_link_against_mpmath_from_chance_to_dprime_20():
    rows = link_reference()
    assert len(rows) == 66
    for task, k, lapse, eta, mu, err, mu_eta in rows:
        got = mafc.links.inverse([eta], task, k, lapse)[0]
        assert got == pytest.approx(min(mu, np.nextafter(1, 0)), rel=1e-13)
        assert got < 1
        assert mafc.links.error_rate([eta], task, k, lapse)[0] == pytest.approx(err, rel=1e-13)
        assert mafc.links.inverse_deriv([eta], task, k, lapse)[0] == pytest.approx(mu_eta, rel=1e-13)
    assert np.isfinite(mafc.links.linkfun([0.1, 1.0], "mafc", 4)).all()


def test_statsmodels_glm_reaches_the_fits_maximum():
    sm = pytest.importorskip("statsmodels.api",
                             reason="statsmodels is not installed (Debian: python3-statsmodels)")
    x = np.array([0.4, 0.7, 1.0, 1.5, 2.2, 3.5])
    correct = np.array([14, 19, 27, 38, 46, 50])
    trials = np.full(6, 50)
    for task, k, lapse in (("mafc", 4, 0.0), ("mafc", 2, 0.02), ("triangle", None, 0.0)):
        family = mafc.links.binomial(task, k, lapse)
        glm = sm.GLM(np.column_stack([correct, trials - correct]), sm.add_constant(np.log(x)),
                     family=family).fit(tol=1e-14, maxiter=200)
        assert glm.converged
        f = mafc.fit(x, correct, trials, task=task, k=k, lapse=lapse, bootstrap=0)
        alpha, beta = f.parameter("alpha").estimate, f.parameter("beta").estimate
        best = np.array([-beta * np.log(alpha), beta])
        # IRLS stops on the deviance's change (1e-14), which leaves the
        # coefficients within about 1e-7 of the maximum.
        assert glm.params == pytest.approx(best, rel=1e-6), task
        assert glm.llf == pytest.approx(f.log_likelihood, rel=1e-12), task
        assert glm.llf <= f.log_likelihood + 1e-12
        # Started at the fit's maximum, IRLS stays there: it is the GLM's own.
        again = sm.GLM(np.column_stack([correct, trials - correct]), sm.add_constant(np.log(x)),
                       family=family).fit(start_params=best, tol=1e-14, maxiter=200)
        assert again.params == pytest.approx(best, rel=1e-9), task
