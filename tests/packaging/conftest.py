"""Shared by the packaging tests: which parts were built, where the build
folder is, and running a program with a clean environment."""

import os
import subprocess

import pytest

BUILD_DIR = os.environ["MAFC_BUILD_DIR"]
PACKAGING_BUILD_DIR = os.environ["MAFC_PACKAGING_BUILD_DIR"]
PARTS = set(filter(None, os.environ["MAFC_PARTS"].split(",")))
VERSION = os.environ["MAFC_VERSION"]


def needs(*parts):
    """Skips a test unless every given target was built."""
    missing = [p for p in parts if p not in PARTS]
    return pytest.mark.skipif(bool(missing),
                              reason=f"not built: {', '.join(missing)}")


def run(command, env=None, **kwargs):
    """Runs a command without a display (the window must not be needed) and
    in the C locale; fails the test with its output if it fails."""
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    base["LC_ALL"] = "C.UTF-8"
    result = subprocess.run(command, capture_output=True, text=True,
                            env={**base, **(env or {})}, **kwargs)
    assert result.returncode == 0, (
        f"{command} exited with {result.returncode}\n"
        f"stdout:\n{result.stdout}\nstderr:\n{result.stderr}")
    return result
