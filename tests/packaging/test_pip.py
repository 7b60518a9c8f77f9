"""The Python package as pip and `python -m build` make it from pyproject.toml,
fast: setup.py takes the extension from this build folder
(MAFC_CMAKE_BUILD_DIR) instead of configuring one of its own, which
scripts/build-packages.sh does.  Everything happens in throwaway virtual
environments of Debian's python3 that see its numpy; nothing is fetched."""

import os
import subprocess
import zipfile
from pathlib import Path

import pytest

from conftest import BUILD_DIR, VERSION, needs, run

SOURCE_DIR = Path(__file__).resolve().parents[2]

pytestmark = needs("_mafc")


@pytest.fixture()
def build_env(tmp_path):
    return {"MAFC_CMAKE_BUILD_DIR": BUILD_DIR,
            "MAFC_SETUPTOOLS_BUILD_DIR": str(tmp_path / "setuptools"),
            "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}


def make_venv(path):
    run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", path])
    return path / "bin" / "python"


def site_packages(python):
    return Path(run([python, "-c", "import sysconfig; print(sysconfig.get_path('purelib'))"]
                    ).stdout.strip())


def test_pip_installs_the_module_with_its_metadata_and_removes_it(tmp_path, build_env):
    python = make_venv(tmp_path / "venv")
    run([python, "-m", "pip", "install", "--no-build-isolation", SOURCE_DIR],
        env=build_env, cwd=tmp_path)

    site = site_packages(python)
    # Imported from the venv, not from the source or build folder; bytecode
    # written as a user's import would write it.
    script = ("import importlib.metadata as m, mafc; print(mafc.__file__); "
              "print(m.version('mafc')); print(mafc.__version__); print(mafc.pc(2, 1.0))")
    lines = run([python, "-c", script], env={"PYTHONDONTWRITEBYTECODE": ""},
                cwd=tmp_path).stdout.split()
    assert lines[0].startswith(str(site / "mafc"))
    assert lines[1:3] == [VERSION, VERSION]
    assert abs(float(lines[3]) - 0.7602499389065233) < 1e-15
    shown = dict(line.split(": ", 1) for line in
                 run([python, "-m", "pip", "show", "mafc"]).stdout.splitlines()
                 if ": " in line)
    assert shown["Version"] == VERSION
    assert shown["License"] == "MIT"
    assert shown["Requires"] == "numpy"

    run([python, "-m", "pip", "uninstall", "--yes", "mafc"])
    left = [str(p.relative_to(site)) for p in site.rglob("*") if "mafc" in p.name]
    assert not left, f"left behind: {left}"


def test_build_makes_a_wheel_with_the_extension_and_the_licence(tmp_path, build_env):
    dist = tmp_path / "dist"
    run(["/usr/bin/python3", "-m", "build", "--no-isolation", "--wheel",
         "--outdir", dist, SOURCE_DIR], env=build_env, cwd=tmp_path)
    wheels = list(dist.glob(f"mafc-{VERSION}-*.whl"))
    assert len(wheels) == 1, list(dist.iterdir())
    names = zipfile.ZipFile(wheels[0]).namelist()
    info = f"mafc-{VERSION}.dist-info"
    assert {"mafc/__init__.py", "mafc/__init__.pyi", "mafc/py.typed",
            f"{info}/METADATA", f"{info}/LICENSE"} <= set(names)
    assert [n for n in names if n.startswith("mafc/_mafc.") and n.endswith(".so")]
    # A wheel for this interpreter's ABI and platform, not a pure-Python one.
    assert "-cp3" in wheels[0].name and "linux_x86_64" in wheels[0].name


def test_a_python_without_numpy_or_wheel_is_told_what_to_do(tmp_path, build_env):
    # A virtual environment that does not see Debian's packages: pip and
    # setuptools only, as a Python from elsewhere on PATH would have them.
    run(["/usr/bin/python3", "-m", "venv", tmp_path / "bare"])
    python = tmp_path / "bare" / "bin" / "python"
    done = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", SOURCE_DIR],
                          env={**os.environ, **build_env}, cwd=tmp_path, capture_output=True,
                          text=True)
    assert done.returncode != 0
    output = done.stdout + done.stderr
    assert f"setup.py: the Python {python}" in output and "lacks NumPy (" in output, output
    assert "/usr/bin/python3 -m venv --system-site-packages venv" in output
    assert "invalid command 'bdist_wheel'" not in output
    has_wheel = subprocess.run([python, "-c", "import setuptools.command.bdist_wheel"])
    if has_wheel.returncode != 0:
        assert " and wheel (its setuptools " in output
        assert f"{python} -m pip install numpy wheel" in output
