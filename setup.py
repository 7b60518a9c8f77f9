"""The extension module mafc._mafc for setuptools, built by this project's
CMake build: the same sources, flags (-ffp-contract=off) and libraries as
everything else, for the interpreter running this script.  Everything else
about the package is in pyproject.toml.

Environment:
  MAFC_CMAKE_BUILD_DIR      take _mafc from this configured build folder (as
                            CTest's pip test does) instead of configuring one;
                            it must have been built for the same Python ABI
  MAFC_SETUPTOOLS_BUILD_DIR setuptools' own scratch folder (default
                            build-python/), kept out of CMake's build/
  CMAKE_BUILD_PARALLEL_LEVEL, CMAKE_CXX_COMPILER_LAUNCHER are honoured by CMake
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
SCRATCH = os.environ.get("MAFC_SETUPTOOLS_BUILD_DIR", str(ROOT / "build-python"))


def project_version():
    """The version in the top-level CMakeLists.txt, project(mafc VERSION x.y.z)."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*mafc\s+VERSION\s+([0-9]+(?:\.[0-9]+)*)", text)
    if not match:
        sys.exit("setup.py: no project(mafc VERSION ...) in CMakeLists.txt")
    return match.group(1)


def check_interpreter(commands):
    """Stops with what to do when this Python lacks what the build needs:
    without it pip says only "invalid command 'bdist_wheel'", or fails after
    the whole build."""
    # pip's metadata step (dist_info) already runs bdist_wheel's code.
    builds = {"dist_info", "bdist_wheel", "build", "build_ext", "install", "develop",
              "editable_wheel"}
    problems = []
    if builds & set(commands):
        try:
            import numpy  # noqa: F401
        except ImportError:
            problems.append(("numpy", "NumPy (mafc needs it, and the build imports the module "
                                      "to write its type stubs)"))
    if {"dist_info", "bdist_wheel"} & set(commands):
        try:
            import setuptools.command.bdist_wheel  # noqa: F401  (setuptools 70.1 and later)
        except ImportError:
            try:
                import wheel  # noqa: F401
            except ImportError:
                import setuptools
                problems.append(("wheel", f"wheel (its setuptools {setuptools.__version__} needs it "
                                          "to build a wheel; setuptools 70.1 and later do not)"))
    if problems:
        sys.exit(f"setup.py: the Python {sys.executable} lacks " +
                 " and ".join(text for _, text in problems) +
                 ".\nOn Debian, make the virtual environment with Debian's Python, which then "
                 "sees python3-numpy and python3-wheel:\n"
                 "    /usr/bin/python3 -m venv --system-site-packages venv\n"
                 "    venv/bin/pip install --no-build-isolation .\n"
                 "or install them into this Python first: "
                 f"{sys.executable} -m pip install " + " ".join(name for name, _ in problems))


class CMakeBuild(build_ext):
    """Builds _mafc with CMake and copies it where setuptools packs it."""

    def build_extension(self, ext):
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        build = os.environ.get("MAFC_CMAKE_BUILD_DIR")
        if build:
            build = pathlib.Path(build).resolve()
        else:
            build = pathlib.Path(self.build_temp).resolve() / "cmake"
            # Only what the module needs: no window, figures, R package,
            # tests or benchmarks, so no Qt, R, GoogleTest or Google
            # Benchmark either.
            subprocess.run([
                "cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                "-DCMAKE_BUILD_TYPE=Release",
                f"-DPython3_EXECUTABLE={sys.executable}",
                "-DMAFC_BUILD_UI=OFF", "-DMAFC_BUILD_PLOT=OFF", "-DMAFC_BUILD_R=OFF",
                "-DBUILD_TESTING=OFF", "-DMAFC_BUILD_BENCHMARKS=OFF",
            ], check=True)
            subprocess.run(["cmake", "--build", str(build), "--target", "_mafc",
                            "--target", "python_stubs"], check=True)
        suffix = sysconfig.get_config_var("EXT_SUFFIX")
        built = build / "python" / "mafc" / f"_mafc{suffix}"
        if not built.exists():
            found = sorted(p.name for p in (build / "python" / "mafc").glob("_mafc*"))
            sys.exit(f"setup.py: {built} does not exist (found: {', '.join(found) or 'nothing'}); "
                     f"the build folder {build} must hold _mafc built for {sys.executable}.")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        # The type stubs are written by the build, from the results'
        # descriptions.
        shutil.copyfile(built.with_name("__init__.pyi"), target.with_name("__init__.pyi"))


check_interpreter(sys.argv[1:])
os.makedirs(SCRATCH, exist_ok=True)
setup(
    version=project_version(),
    package_dir={"": "python"},
    packages=["mafc"],
    package_data={"mafc": ["py.typed"]},
    license_files=["LICENSE"],
    ext_modules=[Extension("mafc._mafc", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={
        "build": {"build_base": SCRATCH},
        "egg_info": {"egg_base": SCRATCH},
    },
)
