"""Conversions between d' and Pc: agreement with the command line to the last
printed digit, for both models, and NumPy broadcasting."""

import math
from decimal import Decimal

import numpy as np
import pytest

import mafc

KS = [2, 3, 4, 10, 100, 1000, 2147483647]
# Python's repr of these is what the window model reads (0.1, 3.7 are not
# binary fractions, so the text and the double differ).
DPRIMES = [-2.5, -1.0, 0.0, 0.1, 0.5, 1.0, 2.25, 3.7, 6.0, 12.0, 40.0]
PCS = [0.04, 0.1, 0.3, 0.5, 0.6, 0.76, 0.9, 0.99, 0.999999, 0.9999999999]


def consistent(value, text):
    """True when the double `value` is what the 18 printed digits of an
    extended-precision result round to: within half an ulp of the double plus
    half a unit of the last printed digit."""
    printed = Decimal(text)
    if value == 0 or printed == 0:
        return value == 0 and printed == 0
    slack = Decimal(math.ulp(value)) / 2 + Decimal(5).scaleb(printed.adjusted() - 18)
    return abs(printed - Decimal(value)) <= slack


def lines(cli, *args):
    """Output lines of a list conversion; a value that failed gives ""."""
    return cli.run(*args, check=False).stdout.splitlines()


@pytest.mark.parametrize("k", KS)
def test_window_pc_matches_command_line(cli, k):
    got = mafc.pc(k, np.array(DPRIMES), model="window")
    printed = lines(cli, "pc", *cli.window, "-k", k, "--digits", 18, "--", *DPRIMES)
    assert len(printed) == len(DPRIMES)
    for d, value, text in zip(DPRIMES, got, printed):
        assert consistent(value, text), (k, d, value, text)
        assert mafc.pc(k, d, model="window") == value


@pytest.mark.parametrize("k", [2, 4, 10, 1000])
def test_window_dprime_matches_command_line(cli, k):
    got = mafc.dprime(k, PCS, model="window", errors="nan")
    printed = lines(cli, "dprime", *cli.window, "-k", k, "--digits", 18, *PCS)
    assert len(printed) == len(PCS)
    for pc, value, text in zip(PCS, got, printed):
        if text == "":  # outside what the window's search can bracket
            assert math.isnan(value), (k, pc, value)
        else:
            assert consistent(value, text), (k, pc, value, text)


@pytest.mark.parametrize("k", KS)
def test_precise_matches_command_line(cli, k):
    d = np.array(DPRIMES + [-20.0, 25.0])
    pc = mafc.pc(k, d)
    q = mafc.error_rate(k, d)
    args = ("-k", k, "--model", "precise", "--digits", 17, "--")
    assert pc.tolist() == [float(t) for t in cli.values("pc", *args, *d)]
    assert q.tolist() == [float(t) for t in cli.values("pc", "--error-rate", *args, *d)]

    inside = [p for p in PCS + [1e-300, 1 - 2**-53] if 0 < p < 1]
    assert mafc.dprime(k, inside).tolist() == [
        float(t) for t in cli.values("dprime", *args, *inside)]
    rates = [0.5, 1e-5, 1e-20, 1e-300]
    assert mafc.dprime_from_error_rate(k, rates).tolist() == [
        float(t) for t in cli.values("dprime", "--from-error-rate", *args, *rates)]


def test_precise_two_alternatives_closed_form():
    # K = 2: Pc = Phi(d'/sqrt 2), slope phi(d'/sqrt 2)/sqrt 2.
    d = np.linspace(-6, 8, 57)
    z = d / math.sqrt(2)
    phi = np.exp(-z * z / 2) / math.sqrt(2 * math.pi)
    Phi = np.array([0.5 * math.erfc(-x / math.sqrt(2)) for x in z])
    np.testing.assert_allclose(mafc.pc(2, d), Phi, rtol=1e-14, atol=0)
    np.testing.assert_allclose(mafc.pc_slope(2, d), phi / math.sqrt(2), rtol=1e-13, atol=0)
    assert mafc.pc(2, math.inf) == 1.0 and mafc.pc(2, -math.inf) == 0.0


def test_precise_round_trip_through_dprime():
    k = np.array([[2], [5], [1000]])
    d = np.array([-1.5, 0.0, 0.7, 3.0, 7.5])
    np.testing.assert_allclose(mafc.dprime(k, mafc.pc(k, d)), np.broadcast_to(d, (3, 5)),
                               rtol=1e-10, atol=1e-12)
    np.testing.assert_allclose(mafc.dprime_from_error_rate(k, mafc.error_rate(k, d)),
                               np.broadcast_to(d, (3, 5)), rtol=1e-10, atol=1e-12)


@pytest.mark.parametrize("model", ["precise", "window"])
def test_broadcasting_k_against_arrays(model):
    k = np.array([[2], [3], [10]])
    d = np.array([0.0, 0.5, 1.0, 2.0])
    got = mafc.pc(k, d, model)
    assert got.shape == (3, 4) and got.dtype == np.float64
    for i, ki in enumerate(k[:, 0]):
        for j, dj in enumerate(d):
            assert got[i, j] == mafc.pc(int(ki), float(dj), model)
    # A list, a float K holding a whole number, and strided views read the
    # same elements.
    assert np.array_equal(mafc.pc([2.0, 3.0, 10.0], 1.0, model), got[:, 2])
    wide = np.zeros((3, 8))
    wide[:, ::2] = d
    assert np.array_equal(mafc.pc(k.T.T, wide[:, ::2], model), got)
    assert np.array_equal(mafc.pc(k.ravel()[::-1, None], d, model), got[::-1])


def test_scalars_give_scalars_and_shapes_are_kept():
    assert type(mafc.pc(2, 1.0)) is float
    assert type(mafc.pc(np.int32(2), np.float64(1.0))) is float
    assert type(mafc.dprime(np.array(4), np.array(0.9))) is float
    assert mafc.pc(2, np.empty((0, 3))).shape == (0, 3)
    assert mafc.pc(2, [[1.0]]).shape == (1, 1)
    with pytest.raises(ValueError):
        mafc.pc([2, 3], [1.0, 2.0, 3.0])  # NumPy's broadcasting error
