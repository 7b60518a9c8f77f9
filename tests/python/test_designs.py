"""The designs with a response bias in Python: the command line's numbers at
17 digits, the same for an array as for each element, and the command line's
sentences for bad counts."""

import csv
import io
import math

import pytest

import mafc


def cli_rows(cli, *args):
    done = cli.run(*args, "--format", "csv", "--digits", "17", check=False)
    return list(csv.DictReader(io.StringIO(done.stdout)))


def same(a, b):
    return (math.isnan(a) and b == "") or (b != "" and float(b) == a)


CASES = [
    (mafc.yes_no, ["yes-no"], (30, 50, 10, 50)),
    (mafc.yes_no, ["yes-no"], (20, 20, 0, 20)),
    (mafc.same_different, ["same-different"], (8, 5, 4, 9)),
    (mafc.same_different, ["same-different"], (12, 3, 0, 15)),
    (mafc.two_ac, ["2ac"], (2, 2, 6)),
    (mafc.two_ac, ["2ac"], (0, 5, 15)),
]


@pytest.mark.parametrize("function, command, counts", CASES)
def test_estimates_are_the_command_lines(cli, function, command, counts):
    result = function(*counts)
    row = cli_rows(cli, *command, *map(str, counts))[0]
    for field in result._fields:
        if field in row and field != "error":
            assert same(float(getattr(result, field)), row[field]), field


def test_powers_are_the_command_lines(cli):
    cases = [
        (mafc.yes_no_power(1.0, 0.0, 20, 25),
         ["yes-no", "--dprime", "1", "--criterion", "0", "--trials", "20,25"]),
        (mafc.same_different_power(1.0, 2.0, 15),
         ["same-different", "--tau", "1", "--dprime", "2", "--trials", "15"]),
        (mafc.two_ac_power(0.5, 0.7, 30, alternative="greater"),
         ["2ac", "--tau", "0.5", "--dprime", "0.7", "--trials", "30", "--alternative", "greater"]),
    ]
    for result, args in cases:
        row = cli_rows(cli, *args)[0]
        assert float(row["power"]) == result.power, args[0]


def test_an_array_is_its_elements():
    rows = mafc.two_ac([2, 0, 10], [2, 5, 0], 6)
    for i, a in enumerate([2, 0, 10]):
        one = mafc.two_ac(a, [2, 5, 0][i], 6)
        assert rows.dprime[i] == one.dprime or (math.isnan(one.dprime) and math.isnan(rows.dprime[i]))


def test_bad_counts_have_the_command_lines_sentences(cli):
    with pytest.raises(ValueError) as raised:
        mafc.yes_no(21, 20, 0, 20)
    assert str(raised.value) == "21 hits out of 20 signal trials: there cannot be more hits than signal trials."
    assert raised.value.kind == "out_of_range"
    assert cli.run("yes-no", "21", "20", "0", "20", check=False).stderr == \
        "mafc: " + str(raised.value) + "\n"
    assert math.isnan(mafc.yes_no([21, 3], 20, 0, 20, errors="nan").dprime[0])
    with pytest.raises(ValueError, match="Unknown difference test"):
        mafc.same_different(1, 2, 3, 4, test="exact")


RATINGS = ([3, 7, 10, 18, 25, 37], [28, 25, 17, 13, 10, 7])


def test_ratings_are_the_command_lines(cli):
    result = mafc.ratings(*RATINGS, level=0.9)
    counts = [str(c) for c in RATINGS[0] + RATINGS[1]]
    ask = lambda table: cli_rows(cli, "ratings", "--level", "0.9", "--table", table, *counts)
    for row in ask("fits"):
        fit = getattr(result, row["model"])
        for field in mafc.RatingsFit._fields[:-1]:
            assert same(getattr(fit, field), row[field]), (row["model"], field)
    thresholds = ask("thresholds")
    for row, t in zip(thresholds, list(result.equal.thresholds) + list(result.unequal.thresholds)):
        assert int(row["boundary"]) == t.boundary
        assert same(t.estimate, row["estimate"]) and same(t.se, row["se"])
    for row, p in zip(ask("points"), result.points):
        assert same(p.false_alarm_rate, row["false_alarm_rate"]) and same(p.hit_rate, row["hit_rate"])
    summary = ask("summary")[0]
    assert same(result.lr_statistic, summary["lr_statistic"])
    assert same(result.lr_p_value, summary["lr_p_value"])


def test_ratings_warn_when_the_unequal_fit_is_empty_and_refuse_bad_tables():
    with pytest.warns(RuntimeWarning, match="not identified"):
        result = mafc.ratings([12, 38], [35, 15])
    assert math.isnan(result.unequal.da) and result.equal.da > 0
    assert len(result.unequal.thresholds) == 1 and math.isnan(result.unequal.thresholds.estimate[0])
    with pytest.raises(ValueError, match="both rows need one count for each category"):
        mafc.ratings([1, 2, 3], [1, 2])
    with pytest.raises(ValueError, match="category 2 in the A row"):
        mafc.ratings([1, -2, 3], [1, 2, 3])
    with pytest.raises(ValueError, match="one-dimensional"):
        mafc.ratings([[1, 2]], [3, 4])
    with pytest.raises(TypeError, match="noise"):
        mafc.ratings([1, 2], ["a", "b"])
