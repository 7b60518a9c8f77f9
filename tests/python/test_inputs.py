"""Python inputs the functions meet: what each gives back, or which exception
with which sentence.  NaN is a missing value (NaN out of the conversions);
what is not a real number raises TypeError naming the argument; a number out
of range raises ValueError naming the value as it was given."""

import math
import re
from decimal import Decimal

import numpy as np
import pytest

import mafc

NAN = math.nan
# d' of Pc = 0.76 for K = 2, precise engine, and the window's for the text "0.76".
D076 = 0.9988626635073271
D076_WINDOW = 0.9988626635073272
MASKED = np.ma.masked_array([0.5, 0.9], mask=[False, True])

# (input, call, expected): a result (NaN equals NaN), or (exception, the
# start of its sentence).
INPUTS = [
    ("NaN d'", lambda: mafc.pc(2, NAN), NAN),
    ("NaN d', window", lambda: mafc.pc(2, NAN, "window"), NAN),
    ("NaN Pc in an array", lambda: mafc.dprime(2, [NAN, 0.76]), [NAN, D076]),
    ("NaN K", lambda: mafc.error_rate([NAN, 2.0], 1.0).tolist()[0], NAN),
    ("NaN beside a bad Pc", lambda: mafc.dprime(2, [NAN, 1.5]),
     (ValueError, "Pc 1.5 is not strictly between 0 and 1.")),
    ("NaN beside a bad Pc, errors='nan'", lambda: mafc.dprime(2, [NAN, 1.5], errors="nan"),
     [NAN, NAN]),
    ("NaN to a task", lambda: mafc.task("triangle").dprime(NAN), NAN),
    ("NaN rate", lambda: mafc.rates(NAN, 0.2).dprime, NAN),
    # A NaN input is missing in every function, as an NA cell in a table.
    ("NaN count", lambda: mafc.estimate(NAN, 10, 2).dprime, NAN),
    ("NaN count in an array", lambda: mafc.estimate([NAN, 7], 10, 2).dprime,
     [NAN, mafc.estimate(7, 10, 2).dprime]),
    ("NaN d' of a power", lambda: mafc.power(2, NAN, 10).power, NAN),
    ("Pc = 1", lambda: mafc.dprime(2, 1.0), (ValueError, "Pc 1 is not strictly between 0 and 1.")),
    ("all correct", lambda: mafc.estimate(10, 10, 2).dprime, math.inf),
    ("none correct", lambda: mafc.estimate(0, 10, 2).dprime, -math.inf),
    ("masked array", lambda: mafc.dprime(2, MASKED), (TypeError, "pc is a masked array")),
    ("masked counts", lambda: mafc.estimate(np.ma.masked_array([3]), 10, 2),
     (TypeError, "correct is a masked array")),
    ("string", lambda: mafc.pc(2, "1.0"),
     (TypeError, "dprime must be a number or an array of numbers, not str '1.0'.")),
    ("string K", lambda: mafc.pc("2", 1.0), (TypeError, "k must be a number or an array")),
    ("strings in a list", lambda: mafc.dprime(2, ["0.5", "0.6"]),
     (TypeError, "pc must be a number or an array of numbers, not a sequence of dtype <U3.")),
    ("bytes", lambda: mafc.pc(2, b"1"), (TypeError, "dprime must be a number or an array of "
                                                    "numbers, not bytes b'1'.")),
    ("bool", lambda: mafc.pc(2, True), (TypeError, "dprime must be a number or an array of "
                                                   "numbers, not bool True.")),
    ("bool K", lambda: mafc.pc(True, 1.0), (TypeError, "k must be")),
    ("bool array", lambda: mafc.estimate(np.array([True]), 10, 2),
     (TypeError, "correct must be a number or an array of numbers, not an array of dtype bool.")),
    ("bool level", lambda: mafc.estimate(3, 10, 2, level=True),
     (TypeError, "level must be a number, not bool True.")),
    ("bool threads", lambda: mafc.pc(2, 1.0, threads=True),
     (TypeError, "threads must be a positive integer or None, not bool True.")),
    ("string threads", lambda: mafc.pc(2, 1.0, threads="2"),
     (TypeError, "threads must be a positive integer or None, not str '2'.")),
    ("complex", lambda: mafc.pc(2, 1 + 2j), (TypeError, "dprime must be a number or an array "
                                                        "of numbers, not complex (1+2j).")),
    ("complex array", lambda: mafc.pc(2, np.array([1 + 0j])),
     (TypeError, "dprime must be a number or an array of numbers, not an array of dtype "
                 "complex128.")),
    ("None", lambda: mafc.pc(2, None), (TypeError, "dprime must be a number or an array of "
                                                   "numbers, not None.")),
    ("None in a list", lambda: mafc.dprime(2, [0.5, None]),
     (TypeError, "pc must be a number or an array of numbers, not a sequence holding None.")),
    ("object", lambda: mafc.pc(2, object()), (TypeError, "dprime must be a number or an array "
                                                         "of numbers, not object <object")),
    ("object array", lambda: mafc.pc(2, np.array([1.0], dtype=object)),
     (TypeError, "dprime must be a number or an array of numbers, not an array of dtype object.")),
    ("Decimal", lambda: mafc.pc(2, Decimal("1.5")), (TypeError, "dprime must be a number or an "
                                                                "array of numbers, not Decimal")),
    ("datetime64", lambda: mafc.pc(2, np.datetime64("2020-01-01")),
     (TypeError, "dprime must be a number or an array of numbers, not datetime64 "
                 "numpy.datetime64('2020-01-01').")),
    ("datetime64 array", lambda: mafc.dprime(2, np.array(["2020-01-01"], dtype="datetime64[D]")),
     (TypeError, "pc must be a number or an array of numbers, not an array of dtype "
                 "datetime64[D].")),
    ("timedelta64 trials", lambda: mafc.estimate(3, np.timedelta64(10, "D"), 2),
     (TypeError, "trials must be")),
    ("ragged list", lambda: mafc.pc(2, [[1.0], [1.0, 2.0]]),
     (ValueError, "dprime is not a regular array: ")),
    ("K = 2**63", lambda: mafc.pc(2**63, 1.0),
     (ValueError, "K value '9223372036854775808' is too large; K must be at most 2147483647.")),
    ("K = 2**64 + 1 in a list", lambda: mafc.pc([2, 2**64 + 1], 1.0, errors="nan"),
     (ValueError, "K value '18446744073709551617' is too large")),
    ("K = -2**63 - 1", lambda: mafc.pc(-2**63 - 1, 1.0),
     (ValueError, "K value '-9223372036854775809' is below 2")),
    ("uint64 count above 2**63", lambda: mafc.estimate(np.uint64(2**63 + 5), 10, 2),
     (ValueError, "The number of correct answers '9223372036854775813' is above 2^53")),
    ("d' = 2**1024", lambda: mafc.pc(2, 2**1024),
     (ValueError, "The d' value '179769313486231590772930519078... (309 characters)' is "
                  "outside the range of double numbers.")),
    ("d' = 10**300, an int", lambda: mafc.pc(2, 10**300), 1.0),
    ("K = 3.0", lambda: mafc.pc(3.0, 1.0) == mafc.pc(3, 1.0), True),
    # float32 in, float32 out: computed in double from the value NumPy
    # prints (the window's model) or the value itself, rounded at the end.
    ("float32 Pc, window", lambda: mafc.dprime(2, np.float32(0.76), "window"),
     np.float32(D076_WINDOW)),
    ("float32 array, window", lambda: mafc.pc(2, np.array([0.1, 2.3], np.float32), "window")
     .tolist() == mafc.pc(2, [0.1, 2.3], "window").astype(np.float32).tolist(), True),
    ("float32 Pc, precise", lambda: mafc.dprime(2, np.float32(0.76)),
     np.float32(0.9988626201231058)),  # the engine takes the value, 0.7599999904632568
]


@pytest.mark.parametrize("call, expected", [row[1:] for row in INPUTS],
                         ids=[row[0] for row in INPUTS])
def test_inputs(call, expected):
    if isinstance(expected, tuple):
        error, sentence = expected
        with pytest.raises(error, match="^" + re.escape(sentence)):
            call()
    else:
        got = call()
        np.testing.assert_array_equal(got, expected)
        assert np.asarray(got).dtype == np.asarray(expected).dtype


# Every function, with arguments it accepts; each numeric argument in turn is
# replaced by what no function takes.
CALLS = [
    (mafc.pc, dict(k=2, dprime=1.0, threads=1)),
    (mafc.error_rate, dict(k=2, dprime=1.0, threads=1)),
    (mafc.pc_slope, dict(k=2, dprime=1.0, threads=1)),
    (mafc.dprime, dict(k=2, pc=0.7, threads=1)),
    (mafc.dprime_from_error_rate, dict(k=2, q=0.3, threads=1)),
    (mafc.task("mafc").pc, dict(dprime=1.0, k=2, threads=1)),
    (mafc.task("triangle").dprime_from_error_rate, dict(q=0.3, threads=1)),
    (mafc.rates, dict(hits=0.8, false_alarms=0.2, threads=1)),
    (mafc.estimate, dict(correct=7, trials=10, k=2, level=0.9, dprime0=0.5, threads=1)),
    (mafc.estimate, dict(correct=7, trials=10, k=2, pd0=0.2)),
    (mafc.power, dict(k=2, dprime=1.0, trials=20, alpha=0.05, threads=1)),
    (mafc.trials_for_power, dict(k=2, dprime=1.0, power=0.8, alpha=0.05, threads=1)),
    (mafc.compare, dict(correct=[7, 8], trials=[10, 10], k=2, level=0.9)),
]
REFUSED = ["1.0", True, 1 + 2j, np.ma.masked_array([1.0]), np.array(["2020"], "datetime64[Y]")]


@pytest.mark.parametrize("function, arguments", CALLS,
                         ids=[f"{c[0].__name__}-{'-'.join(c[1])}" for c in CALLS])
def test_every_argument_refuses_what_is_not_a_number(function, arguments):
    function(**arguments)
    for name in arguments:
        for value in REFUSED:
            with pytest.raises(TypeError, match=f"^{name} "):
                function(**{**arguments, name: value})
