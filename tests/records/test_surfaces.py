"""Every surface against the results' descriptions (records/ in the sources):
the command line's columns, the Python record types, their record arrays and
the type stubs, R's columns and the web page's fields must show each field under its one name, in
the description's order, exactly when its condition holds."""

import ast
import csv
import io
import json
import os
import re
import pathlib
import shutil
import subprocess

import numpy as np
import pytest

import mafc
from mafc import _mafc

BUILD = pathlib.Path(os.environ.get("MAFC_BUILD_DIR",
                                    pathlib.Path(__file__).resolve().parents[2] / "build"))
MAFC = os.environ.get("MAFC_BINARY", str(BUILD / "cli" / "mafc"))
RECORDS = {name: fields for name, _, fields, _ in _mafc._records()}
PARTS = {name: parts for name, _, _, parts in _mafc._records()}


def shown(record, tested=False, asymptotic=False, echoed=()):
    """The fields a request shows, after the ones the surface echoes itself."""
    conditions = {"always": True, "tested": tested, "asymptotic": asymptotic}
    return [f[0] for f in RECORDS[record] if conditions[f[3]] and f[0] not in echoed]


def cli_rows(*args):
    done = subprocess.run([MAFC, *args, "--format", "csv", "--digits", "17"],
                          capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout)))


def cli_header(*args):
    done = subprocess.run([MAFC, *args, "--format", "csv"], capture_output=True, text=True,
                          check=True)
    return next(csv.reader(io.StringIO(done.stdout)))


# (record, command-line arguments, the columns it writes before the fields,
#  the fields it echoes itself, tested, asymptotic); the same requests as R
# calls below.
REQUESTS = [
    ("Estimate", ["estimate", "-k", "3", "3/10"], ["k", "correct", "trials"], False, False),
    ("Estimate", ["estimate", "--task", "triangle", "36/80"], ["task", "correct", "trials"],
     True, False),
    ("Estimate", ["estimate", "--task", "triangle", "--statistic", "score", "36/80"],
     ["task", "correct", "trials"], True, True),
    ("Power", ["power", "-k", "2", "--dprime", "1", "--trials", "20"], ["k", "dprime"], False,
     False),
    ("SampleSize", ["power", "-k", "2", "--dprime", "1", "--power", "0.8"], ["k", "dprime"], False,
     False),
    ("Rescaled", ["rescale", "-k", "2", "--pc", "0.7", "--se", "0.05"], ["k"], False, False),
    ("Replicated", ["replicated", "--task", "triangle", "3/4", "1/4", "4/4"], ["task"], True,
     False),
    ("Assessor", ["replicated", "--assessors", "-k", "2", "3/4", "1/4"],
     ["assessor", "correct", "trials"], False, False),
    ("ReplicatedPower", ["replicated-power", "--task", "triangle", "--pd", "0.3", "--gamma", "0.2",
                         "--assessors", "12", "--replications", "4"], ["task"], False, False),
    ("AssessorsForPower", ["replicated-power", "--task", "triangle", "--pd", "0.3", "--gamma",
                           "0.2", "--power", "0.9", "--replications", "4"], ["task"], False,
     False),
    ("Rates", ["rates", "--task", "yes-no", "--hits", "0.8", "--false-alarms", "0.2"],
     ["task", "hits", "false_alarms"], False, False),
]
# The designs with a response bias: every field but the test statistic of an
# asymptotic test is shown; the counts lead as given.
YES_NO = ["hits", "signal_trials", "false_alarms", "noise_trials"]
SAME_DIFFERENT = ["same_same", "different_same", "same_different", "different_different"]
DESIGN_REQUESTS = [
    ("YesNo", ["yes-no", "30", "50", "10", "50"], YES_NO, True, False),
    ("YesNo", ["yes-no", "--test", "likelihood", "30", "50", "10", "50"], YES_NO, True, True),
    ("YesNoPower", ["yes-no", "--dprime", "1", "--criterion", "0", "--trials", "20"], [], True,
     True),
    ("YesNoSampleSize", ["yes-no", "--dprime", "1", "--criterion", "0", "--target-power", "0.8"],
     [], True, True),
    ("SameDifferent", ["same-different", "8", "5", "4", "9"], SAME_DIFFERENT, True, True),
    ("SameDifferent", ["same-different", "--test", "fisher", "8", "5", "4", "9"], SAME_DIFFERENT,
     True, False),
    ("SameDifferentPower", ["same-different", "--tau", "1", "--dprime", "2", "--trials", "15"], [],
     True, True),
    ("TwoAc", ["2ac", "2", "2", "6"], ["prefer_a", "no_preference", "prefer_b"], True, True),
    ("TwoAcPower", ["2ac", "--tau", "0.5", "--dprime", "0.7", "--trials", "30"], [], True, True),
]
COMPARE = ["compare", "--task", "triangle", "--statistic", "likelihood", "25/40", "20/40", "30/40"]
R_COMPARE = 'compare(c(25, 20, 30), 40, task = "triangle", statistic = "likelihood")'


def compared_fields(asymptotic):
    compared = {"pc", "dprime", "se", "ci_lower", "ci_upper", "pd", "pd_lower", "pd_upper",
                "p_value", "test_statistic"}
    return [f for f in shown("Estimate", True, asymptotic) if f in compared]

R_CALLS = [
    "estimate(3, 10, k = 3)",
    'estimate(36, 80, task = "triangle")',
    'estimate(36, 80, task = "triangle", statistic = "score")',
    "power(1, 20, k = 2)",
    "trials_for_power(1, 0.8, k = 2)",
    "rescale(pc = 0.7, se = 0.05, k = 2)",
    'replicated(c(3, 1, 4), 4, task = "triangle")',
    "assessors(c(3, 1), 4)",
    'replicated_power(pd = 0.3, gamma = 0.2, assessors = 12, replications = 4, task = "triangle")',
    'assessors_for_power(pd = 0.3, gamma = 0.2, replications = 4, power = 0.9, task = "triangle")',
    'rates(0.8, 0.2, task = "yes-no")',
]
REQUESTS += DESIGN_REQUESTS
R_CALLS += [
    "yes_no(30, 50, 10, 50)",
    'yes_no(30, 50, 10, 50, test = "likelihood")',
    "yes_no_power(1, 0, 20)",
    "yes_no_trials(1, 0, 0.8)",
    "same_different(8, 5, 4, 9)",
    'same_different(8, 5, 4, 9, test = "fisher")',
    "same_different_power(1, 2, 15)",
    "two_ac(2, 2, 6)",
    "two_ac_power(0.5, 0.7, 30)",
]
# The ratings tables: the fits and thresholds led by the model's name.
RATINGS_COUNTS = ["3", "7", "10", "18", "9", "6", "4", "1"]
REQUESTS += [(record, ["ratings", "--table", table, *RATINGS_COUNTS], lead, False, False)
             for record, table, lead in [("RatingsFit", "fits", ["model"]),
                                         ("RatingsThreshold", "thresholds", ["model"]),
                                         ("RocPoint", "points", [])]]
R_CALLS += [f"ratings(c(3, 7, 10, 18), c(9, 6, 4, 1))${part}"
            for part in ("fits", "thresholds", "points")]


def test_ratings_summary_columns_are_the_description():
    # R holds these fields at the top of its result, as Python does.
    assert cli_header("ratings", "--table", "summary", *RATINGS_COUNTS) == shown("Ratings")


def expected_columns(record, lead, tested, asymptotic):
    # The leading columns (the task, then the echoed inputs) and then every
    # field shown that is not one of them.
    return lead + shown(record, tested, asymptotic, echoed={"k", *lead})


@pytest.mark.parametrize("record, args, lead, tested, asymptotic", REQUESTS)
def test_command_line_columns_are_the_descriptions(record, args, lead, tested, asymptotic):
    header = cli_header(*args)
    # CSV has the error column after the fields where a row can fail alone.
    if header[-1] == "error":
        header.pop()
    assert header == expected_columns(record, lead, tested, asymptotic)


def test_command_line_comparison_columns_are_the_descriptions():
    header = cli_header(*COMPARE)
    assert header == ["group", "correct", "trials", *compared_fields(True),
                      *shown("Comparison"), "error"]


def test_one_name_means_one_thing_in_a_comparison():
    # p_value is the test of a group's d' and of the common one; p_same the
    # test that every group has the same d'; chi_square its statistic.
    rows = cli_rows(*COMPARE)
    python = mafc.compare([25, 20, 30], [40] * 3, task="triangle", statistic="likelihood")
    same = lambda text, value: float(text) == float(f"{value:.17g}")
    for name in shown("Comparison"):
        assert same(rows[-1][name], getattr(python, name)), name
    for name in compared_fields(True):
        assert same(rows[-1][name], getattr(python.common, name)), name
        for row, value in zip(rows, getattr(python.groups, name)):
            assert same(row[name], value), name


def test_command_line_help_lists_every_shown_field():
    done = subprocess.run([MAFC, "estimate", "--help"], capture_output=True, text=True,
                          check=True)
    listed = [line.split()[0] for line in done.stdout.splitlines() if line.startswith("  ")
              and not line.startswith("   ")]
    for field in shown("Estimate", True, True, echoed={"k", "correct", "trials"}):
        assert field in listed, field


def test_python_records_and_arrays_are_the_descriptions():
    assert set(RECORDS) <= set(mafc.__all__)
    fit = mafc.fit([1, 2, 3, 1, 2, 3], [30, 40, 48, 20, 33, 45], 50, k=[2, 2, 2, 4, 4, 4],
                   estimate_lapse=True, threshold_dprime=[1, 2], bootstrap=20,
                   test_lapse=True, test_separate=["alpha"], by="task")
    comparison = mafc.compare([25, 20], 40, task="triangle", statistic="score")
    ratings = mafc.ratings([3, 7, 10, 18], [9, 6, 4, 1])
    arrays = {"Estimate": mafc.estimate([3, 4], 10, 3, statistic="score"),
              "Power": mafc.power(2, [1.0, 2.0], 20),
              "SampleSize": mafc.trials_for_power(2, [1.0, 2.0], 0.8),
              "Pair": mafc.compare_pairs([25, 20, 30], [40, 40, 40], task="triangle")[0],
              "Rescaled": mafc.rescale(task="triangle", pc=[0.5, 0.6], se=0.05),
              "Rates": mafc.rates([0.8, 0.9], 0.2),
              "Assessor": mafc.assessors([3, 1], 4),
              "ReplicatedPower": mafc.replicated_power(pd=[0.1, 0.3], gamma=0.2, assessors=12,
                                                       replications=4, task="triangle"),
              "AssessorsForPower": mafc.assessors_for_power(pd=[0.3, 0.5], gamma=0.2,
                                                            replications=4, power=0.9,
                                                            task="triangle"),
              "YesNo": mafc.yes_no([30, 20], 50, [10, 0], 50),
              "YesNoPower": mafc.yes_no_power(1.0, 0.0, [10, 20]),
              "YesNoSampleSize": mafc.yes_no_trials([1.0, 2.0], 0.0, 0.8),
              "SameDifferent": mafc.same_different([8, 10], 5, [4, 0], 9),
              "SameDifferentPower": mafc.same_different_power(1.0, [1.0, 2.0], 10),
              "TwoAc": mafc.two_ac([2, 0], 2, 6),
              "TwoAcPower": mafc.two_ac_power(0.5, [0.3, 0.7], 20),
              "FitParameter": fit.parameters, "Threshold": fit.thresholds,
              "LikelihoodRatio": fit.tests, "FittedRow": fit.fitted,
              "RatingsThreshold": ratings.unequal.thresholds, "RocPoint": ratings.points}
    for name, fields in RECORDS.items():
        record = getattr(mafc, name)
        parts = PARTS[name]
        assert list(record._fields) == [f[0] for f in fields] + [p[0] for p in parts], name
        assert [record.__annotations__[f[0]] for f in fields] == \
            [{"int": int, "float": float}[f[1]] for f in fields], name
        for field in fields:
            assert field[0] in record.__doc__ and field[2].split()[0] in record.__doc__
        whole = {"Comparison": comparison, "Fit": fit, "Ratings": ratings,
                 "RatingsFit": ratings.unequal}
        assert not parts or name in whole, name
        for part, of, many, text, kind in parts:
            held = getattr(whole[name], part)
            assert part in record.__doc__ and text.split()[0] in record.__doc__
            if not of:
                assert isinstance(held, list) and kind.startswith("list["), (name, part)
            elif many:
                assert held.dtype.names == getattr(mafc, of)._fields
            else:
                assert isinstance(held, getattr(mafc, of))
        if name == "Fit":
            assert isinstance(fit, record)
        if name == "Replicated":
            # One panel, one fit: no array call makes several.
            assert isinstance(mafc.replicated([3, 1, 4], 4, task="triangle"), record)
        if name not in arrays:
            continue
        rows = arrays[name]
        assert rows.dtype.names == record._fields, name
        assert [rows.dtype[f[0]] for f in fields] == \
            [np.dtype("<i8") if f[1] == "int" else np.dtype("<f8") for f in fields]
        # Attribute access on the array as on one result.
        for field in fields:
            assert np.array_equal(getattr(rows, field[0]), rows[field[0]], equal_nan=True)
            one = getattr(rows[1], field[0])
            assert one == rows[field[0]][1] or (np.isnan(one) and np.isnan(rows[field[0]][1]))


def test_type_stubs_are_the_descriptions():
    stubs = pathlib.Path(mafc.__file__).with_name("__init__.pyi")
    classes = {node.name: node for node in ast.parse(stubs.read_text()).body
               if isinstance(node, ast.ClassDef)}
    for name, fields in RECORDS.items():
        body = [(s.target.id, ast.unparse(s.annotation)) for s in classes[name].body
                if isinstance(s, ast.AnnAssign)]
        assert body == [(f[0], f[1]) for f in fields] + \
            [(p[0], p[4] if not p[1] else "RecordArray" if p[2] else p[1])
             for p in PARTS[name]], name


def test_web_fields_are_the_descriptions():
    engine = BUILD / "web" / "mafc-engine.js"
    node = shutil.which("node")
    if node is None or not engine.exists():
        pytest.skip("the web page is not built")
    root = pathlib.Path(__file__).resolve().parents[2]
    done = subprocess.run([node, str(pathlib.Path(__file__).with_name("web_fields.mjs")),
                           str(engine), str(root / "web" / "page" / "engine.js")],
                          capture_output=True, text=True, check=True)
    for record, names in json.loads(done.stdout).items():
        assert names == [f[0] for f in RECORDS[record]], record
    # The page reads the fields by those names and no others (its sections
    # name the results est, pow and need).
    app = (root / "web" / "page" / "app.js").read_text()
    for variable, record in (("est", "Estimate"), ("pow", "Power"), ("need", "SampleSize")):
        used = set(re.findall(rf"\b{variable}\.([a-z_]+)\b", app))
        assert used and used <= {f[0] for f in RECORDS[record]}, (record, used)


def r_library():
    checked = BUILD / "tests" / "r" / "mafc.Rcheck"
    if shutil.which("Rscript") is None or not (checked / "mafc").is_dir():
        pytest.skip("the R package is not built and checked (r.check)")
    return checked


def test_r_columns_are_the_descriptions():
    script = "library(mafc)\n" + "".join(
        f'cat(paste0("[", paste0(\'"\', names({call}), \'"\', collapse = ","), "]\\n"))\n'
        for call in R_CALLS + [R_COMPARE, R_COMPARE + "$groups", R_COMPARE + "$common"])
    fields = ", ".join(f"x${name}" for name in shown("Comparison"))
    script += (f"x <- {R_COMPARE}\n"
               f'cat(paste0("[", paste(sprintf("%.17g", c({fields})), '
               'collapse = ","), "]\\n"))\n')
    done = subprocess.run(["Rscript", "--vanilla", "-e", script], capture_output=True, text=True,
                          env={**os.environ, "R_LIBS": str(r_library())}, check=True)
    got = [json.loads(line) for line in done.stdout.splitlines()]
    for (record, _, lead, tested, asymptotic), columns in zip(REQUESTS, got):
        # R names the columns the command line does; it leaves out the task
        # unless task= is given, as the command line does without --task.
        assert columns == expected_columns(record, lead, tested, asymptotic), record
    # A comparison: the test's fields, R's fields of a test (htest), then
    # the common d' and the groups with the command line's columns (and the
    # same numbers).
    comparison = got[len(REQUESTS)]
    assert comparison[:len(shown("Comparison"))] == shown("Comparison")
    assert comparison[len(shown("Comparison")):] == [
        "statistic", "parameter", "p.value", "estimate", "method", "alternative", "data.name"] + \
        [p[0] for p in PARTS["Comparison"]] + ["task", "k"]
    for part in ("groups", "common"):
        assert got[len(REQUESTS) + (1 if part == "groups" else 2)] == \
            ["group", "correct", "trials", *compared_fields(True)]
    rows = cli_rows(*COMPARE)
    numbers = [float(x) for x in got[-1]]
    assert numbers == [float(rows[-1][name]) for name in shown("Comparison")]
