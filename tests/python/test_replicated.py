"""Replicated tests across assessors: mafc.replicated, mafc.assessors,
mafc.replicated_power and mafc.assessors_for_power give the rows of
`mafc replicated` and `mafc replicated-power` to the last digit, and bad
counts get the command line's sentences."""

import csv
import io
import math

import numpy as np
import pytest

import mafc

PANEL = [4, 1, 2, 3, 0, 1, 2, 1, 3, 2, 1, 2]


def cli_row(cli, *args):
    done = cli.run(*args, "--format", "csv", "--digits", 17)
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    assert len(rows) == 1
    return rows[0]


def assert_same(record, row):
    for field in record._fields:
        if field not in row:
            continue
        value, text = getattr(record, field), row[field]
        if text == "":
            assert math.isnan(value), field
        else:
            assert value == float(text), (field, value, text)


@pytest.mark.parametrize("model", ["chance-corrected", "beta-binomial"])
@pytest.mark.parametrize("extra", [{}, {"pd0": 0.2}, {"test": "similarity", "pd0": 0.5}])
def test_the_fit_is_the_command_lines(cli, model, extra):
    args = ["replicated", "--task", "triangle", "--model", model]
    for key, value in extra.items():
        args += [f"--{key}", value]
    row = cli_row(cli, *args, *[f"{x}/4" for x in PANEL])
    record = mafc.replicated(PANEL, 4, task="triangle", model=model, **extra)
    assert isinstance(record, mafc.Replicated)
    assert_same(record, row)


def test_unequal_trials_and_gamma_held_at_zero(cli):
    correct, trials = [3, 7, 12, 2, 9], [5, 10, 20, 4, 12]
    row = cli_row(cli, "replicated", "-k", "4", "--no-overdispersion",
                  *[f"{c}/{n}" for c, n in zip(correct, trials)])
    record = mafc.replicated(correct, trials, k=4, no_overdispersion=True)
    assert_same(record, row)
    assert record.gamma == 0 and math.isnan(record.g2)
    pooled = mafc.estimate(sum(correct), sum(trials), 4, ci="lr")
    assert record.pc == pooled.pc
    assert record.dprime == pytest.approx(pooled.dprime, rel=1e-12)
    assert record.dprime_lower == pytest.approx(pooled.ci_lower, rel=1e-9)
    assert record.p_chance == pooled.p_chance


def test_assessors_are_the_command_lines_rows(cli):
    done = cli.run("replicated", "--task", "triangle", "--assessors", "--format", "csv",
                   "--digits", 17, *[f"{x}/4" for x in PANEL])
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    records = mafc.assessors(PANEL, 4)
    assert records.dtype.names == mafc.Assessor._fields
    for record, row in zip(records, rows):
        assert_same(mafc.Assessor(*record), row)


def test_power_and_assessors_for_power(cli):
    row = cli_row(cli, "replicated-power", "--task", "triangle", "--pd", "0.3", "--gamma", "0.2",
                  "--assessors", "12", "--replications", "4")
    power = mafc.replicated_power(pd=0.3, gamma=0.2, assessors=12, replications=4, task="triangle")
    assert_same(power, row)
    grid = mafc.replicated_power(pd=[0.1, 0.3], gamma=0.2, assessors=[[6], [12]], replications=4,
                                 task="triangle")
    assert grid.shape == (2, 2) and grid.power[1, 1] == power.power
    row = cli_row(cli, "replicated-power", "--task", "triangle", "--pd", "0.3", "--gamma", "0.2",
                  "--power", "0.9", "--replications", "4")
    assert_same(mafc.assessors_for_power(pd=0.3, gamma=0.2, replications=4, power=0.9,
                                         task="triangle"), row)
    # The simulated search: the same panels, the same answer and powers.
    simulated = ["--test", "similarity", "--pd0", "0.3", "--draws", "500", "--seed", "4"]
    row = cli_row(cli, "replicated-power", "--task", "triangle", "--pd", "0.1", "--gamma", "0.1",
                  "--power", "0.8", "--replications", "4", *simulated)
    found = mafc.assessors_for_power(pd=0.1, gamma=0.1, replications=4, power=0.8,
                                     task="triangle", test="similarity", pd0=0.3, draws=500,
                                     seed=4)
    assert_same(found, row)
    assert found.power >= 0.8 > found.power_below and found.draws == 500


def test_bad_counts_get_the_command_lines_sentences(cli):
    for correct, trials in [([3, -1], 4), ([3, 5], 4)]:
        bad = next(f"{c}/{trials}" for c in correct if c < 0 or c > trials)
        sentence = cli.error("estimate", "--task", "triangle", bad)
        with pytest.raises(ValueError) as raised:
            mafc.replicated(correct, trials, task="triangle")
        assert sentence in str(raised.value)
    with pytest.raises(ValueError, match="No assessors were given"):
        mafc.replicated([], [], task="triangle")
    with pytest.raises(ValueError, match='Unknown replicated model "beta"'):
        mafc.replicated(PANEL, 4, task="triangle", model="beta")
    with pytest.raises(TypeError, match="dprime or as pd"):
        mafc.replicated_power(gamma=0.2, assessors=12, replications=4, task="triangle")
    nan = mafc.replicated_power(pd=[0.3, 2.0], gamma=0.2, assessors=12, replications=4,
                                task="triangle", errors="nan")
    assert not np.isnan(nan.power[0]) and np.isnan(nan.power[1])
