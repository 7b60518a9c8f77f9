"""Shared helpers: running the built command line tool `mafc`."""

import os
import pathlib
import subprocess

import pytest


def _binary():
    given = os.environ.get("MAFC_BINARY")
    if given:
        return given
    # Run by hand from the source tree: the default build folder.
    return str(pathlib.Path(__file__).resolve().parents[2] / "build" / "cli" / "mafc")


class Cli:
    """The command line tool, run as a user's script would run it."""

    def __init__(self, path):
        self.path = path
        self.window = ["--model", "window"]

    def run(self, *args, check=True, input=None):
        done = subprocess.run([self.path, *map(str, args)], capture_output=True,
                              text=True, check=False, input=input)
        if check and done.returncode != 0:
            raise AssertionError(f"mafc {' '.join(map(str, args))} failed: {done.stderr}")
        return done

    def values(self, *args):
        """The output lines of a conversion, one per input value."""
        return self.run(*args).stdout.split()

    def error(self, *args):
        """The sentence a failing conversion prints (without "mafc: ")."""
        done = self.run(*args, check=False)
        assert done.returncode != 0, f"mafc {' '.join(map(str, args))} succeeded"
        line = done.stderr.strip().splitlines()[-1]
        assert line.startswith("mafc: "), line
        return line[len("mafc: "):]


@pytest.fixture(scope="session")
def cli():
    return Cli(_binary())
