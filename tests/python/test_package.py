"""The package as a user meets it: version, help texts, type stubs, and the
files `cmake --install` puts where Debian's python3 finds them."""

import ast
import inspect
import os
import pathlib
import re
import subprocess
import sys


import mafc

STUBS = pathlib.Path(mafc.__file__).with_name("__init__.pyi")
FUNCTIONS = ["pc", "error_rate", "pc_slope", "dprime", "dprime_from_error_rate",
             "estimate", "power", "trials_for_power", "compare", "compare_pairs", "rates",
             "rescale", "yes_no", "yes_no_power", "yes_no_trials", "same_different",
             "same_different_power", "two_ac", "two_ac_power", "fit", "replicated", "assessors",
             "replicated_power", "assessors_for_power", "ratings"]
# Functions that make values rather than compute arrays: no errors= or threads=.
MAKERS = ["task", "tasks"]


def stub_functions():
    """name -> parameter names (in order, then keyword-only) of the stubs."""
    found = {}
    for node in ast.parse(STUBS.read_text()).body:
        if isinstance(node, ast.FunctionDef):
            names = [a.arg for a in node.args.args] + [a.arg for a in node.args.kwonlyargs]
            assert found.setdefault(node.name, names) == names, node.name
    return found


def project_version():
    """The version the project's CMakeLists.txt declares."""
    root = pathlib.Path(__file__).resolve().parents[2]
    found = re.search(r"^project\(mafc VERSION ([0-9.]+)", (root / "CMakeLists.txt").read_text(),
                      re.MULTILINE)
    assert found, "no version in CMakeLists.txt"
    return found.group(1)


def test_version_is_the_projects(cli):
    assert mafc.__version__ == project_version()
    assert cli.run("--version").stdout == f"mafc {project_version()}\n"


def test_public_names_have_help_and_stubs():
    stubs = stub_functions()
    assert sorted(stubs) == sorted(FUNCTIONS + MAKERS)
    assert sorted(mafc.__all__) == sorted(FUNCTIONS + MAKERS + [
        "Estimate", "Power", "SampleSize", "Pair", "Rescaled", "Comparison", "Rates", "Task",
        "YesNo", "YesNoPower", "YesNoSampleSize", "SameDifferent", "SameDifferentPower", "TwoAc",
        "TwoAcPower", "FitParameter", "Threshold", "LikelihoodRatio",
        "FittedRow", "Fit", "links", "Replicated", "Assessor", "ReplicatedPower",
        "AssessorsForPower", "RecordArray", "RatingsThreshold", "RocPoint", "RatingsFit",
        "Ratings"])
    for name in FUNCTIONS:
        function = getattr(mafc, name)
        # help() and editors show the signature the help text declares: the
        # stubs' parameters, in order.
        assert list(inspect.signature(function).parameters) == stubs[name], name
        doc = function.__doc__
        # compare(), compare_pairs(), fit(), replicated() and ratings() answer
        # one set of groups, of blocks, of assessors or one table: nothing to
        # broadcast, so no errors= or threads=.
        vectorised = (("errors :", "threads :")
                      if name not in ("compare", "compare_pairs", "fit", "replicated", "ratings")
                      else ())
        for section in ("Parameters", "Returns", *vectorised):
            assert section in doc, (name, section)
    for record in (mafc.Estimate, mafc.Power, mafc.SampleSize, mafc.Comparison):
        stub = next(n for n in ast.parse(STUBS.read_text()).body
                    if isinstance(n, ast.ClassDef) and n.name == record.__name__)
        assert [s.target.id for s in stub.body if isinstance(s, ast.AnnAssign)] == \
            list(record._fields)


def test_install_puts_the_package_on_debians_path(tmp_path):
    # The build folder CTest gives, or the default one of a run by hand.
    build = os.environ.get("MAFC_BUILD_DIR",
                           str(pathlib.Path(__file__).resolve().parents[2] / "build"))
    prefix = tmp_path / "usr"
    subprocess.run(["cmake", "--install", build, "--component", "python",
                    "--prefix", str(prefix)], check=True, capture_output=True)
    installed = list(prefix.glob("lib/python3*/dist-packages/mafc"))
    assert len(installed) == 1, installed
    names = sorted(p.name for p in installed[0].iterdir())
    assert names[:3] == ["__init__.py", "__init__.pyi", "_mafc" + names[2][5:]]
    assert "py.typed" in names
    done = subprocess.run(
        [sys.executable, "-c", "import mafc; print(mafc.__file__, mafc.pc(2, 1.0, 'window'))"],
        env={"PYTHONPATH": str(installed[0].parent), "PATH": os.environ["PATH"]},
        capture_output=True, text=True, check=True)
    assert done.stdout.startswith(str(installed[0])) and done.stdout.split()[1] == "0.7602499389065233"
