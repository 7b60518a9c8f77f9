"""pandas in and out: a Series keeps its index, pd.NA is missing, the floating
dtype is kept, record results become DataFrames; and the module without
pandas."""

import subprocess
import sys

import numpy as np
import pytest

import mafc


def test_float32_and_float16_in_give_them_out():
    d = np.array([0.5, 1.0, 2.5], np.float32)
    for got in (mafc.pc(2, d), mafc.error_rate(3, d), mafc.task("triangle").pc(d)):
        assert got.dtype == np.float32
    # Computed in double, rounded to float32 at the end.
    np.testing.assert_array_equal(mafc.pc(2, d), mafc.pc(2, d.astype(float)).astype(np.float32))
    assert isinstance(mafc.dprime(4, np.float32(0.9)), np.float32)
    assert mafc.pc(2, d.astype(np.float16)).dtype == np.float16
    assert mafc.pc(np.array([2, 3]), d[:2]).dtype == np.float32
    assert mafc.pc(2, np.array([1, 2])).dtype == np.float64
    assert mafc.pc(2, np.array([1.0], np.longdouble)).dtype == np.float64


def test_without_pandas_everything_but_to_frame_works():
    script = (
        "import sys\n"
        "sys.modules['pandas'] = None\n"  # import pandas raises ImportError
        "import numpy as np, mafc\n"
        "assert mafc.pc(2, np.array([1.0]))[0] == mafc.pc(2, 1.0)\n"
        "rows = mafc.estimate([7, 8], 10, k=2)\n"
        "assert isinstance(rows, mafc.RecordArray) and isinstance(rows, np.recarray)\n"
        "try:\n"
        "    rows.to_frame()\n"
        "except ImportError as e:\n"
        "    print(e)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "to_frame() needs pandas, which is not installed (Debian: python3-pandas).\n"


pd = pytest.importorskip("pandas")


def test_a_series_keeps_its_index_and_gets_the_results_name():
    s = pd.Series([0.5, 1.0, 2.0], index=list("abc"), name="given")
    pc = mafc.pc(2, s)
    assert isinstance(pc, pd.Series) and pc.name == "pc"
    assert list(pc.index) == ["a", "b", "c"]
    np.testing.assert_array_equal(pc.to_numpy(), mafc.pc(2, s.to_numpy()))
    assert mafc.dprime_from_error_rate(2, 1 - mafc.pc(2, s)).name == "dprime"
    # Series are aligned on their indexes, as pandas' arithmetic aligns them.
    k = pd.Series([2, 4], index=["c", "a"])
    aligned = mafc.pc(k, s)
    assert list(aligned.index) == ["a", "b", "c"]
    assert aligned["a"] == mafc.pc(4, 0.5) and aligned["c"] == mafc.pc(2, 2.0)
    assert np.isnan(aligned["b"])  # no K for b: missing


def test_pd_na_none_and_nullable_dtypes_are_missing_and_kept():
    got = mafc.dprime(2, pd.array([0.6, None], dtype="Float64"))
    assert str(got.dtype) == "Float64"
    assert got[0] == mafc.dprime(2, 0.6) and got[1] is pd.NA
    s = pd.Series([0.6, pd.NA, 0.9], index=[3, 1, 2], dtype="Float32")
    d = mafc.dprime(2, s)
    assert str(d.dtype) == "Float32" and list(d.index) == [3, 1, 2] and d[1] is pd.NA
    assert d[3] == np.float32(mafc.dprime(2, np.float32(0.6)))
    assert mafc.pc(2, pd.Series([1.0, 2.0], dtype="float32")).dtype == np.float32
    # An object Series: None and pd.NA are missing, a string refused as in a list.
    assert np.isnan(mafc.pc(2, pd.Series([1.0, None, pd.NA], dtype=object))[1:]).all()
    with pytest.raises(TypeError, match="^dprime must be a number or an array of numbers, "
                                        "not a sequence of dtype <U"):
        mafc.pc(2, pd.Series([1.0, "x", None]))
    assert np.isnan(mafc.pc(2, pd.NA))


def test_a_dataframe_of_values_gives_one_of_the_same_shape():
    df = pd.DataFrame({"a": [0.5, 1.0], "b": [2.0, np.nan]}, index=[10, 20])
    got = mafc.pc(3, df)
    assert list(got.columns) == ["a", "b"] and list(got.index) == [10, 20]
    assert got.loc[20, "a"] == mafc.pc(3, 1.0) and np.isnan(got.loc[20, "b"])
    with pytest.raises(TypeError, match="records, which a DataFrame of inputs cannot hold"):
        mafc.estimate(df, 10, k=2)
    with pytest.raises(TypeError, match="Series or DataFrames, not both"):
        mafc.pc(pd.Series([2, 2], index=[10, 20]), df)


def test_record_results_are_dataframes_with_missing_integers():
    correct = pd.Series([7, 11, pd.NA], index=["x", "y", "z"], dtype="Int64")
    e = mafc.estimate(correct, 10, k=2, errors="nan")
    assert isinstance(e, pd.DataFrame) and list(e.index) == ["x", "y", "z"]
    assert list(e.columns) == list(mafc.Estimate._fields)
    assert e.loc["x", "dprime"] == mafc.estimate(7, 10, k=2).dprime
    assert str(e["correct"].dtype) == "Int64"
    assert e.loc["x", "correct"] == 7 and e.loc["z", "correct"] is pd.NA
    assert e.loc["y", "k"] is pd.NA and np.isnan(e.loc["y", "dprime"])  # the row failed
    # A task without K: k is missing, not 0.
    triangle = mafc.estimate(pd.Series([30, 40]), 60, task="triangle")
    assert triangle["k"].isna().all()
    assert mafc.rates(pd.Series([0.8, 0.9], index=["p", "q"]), 0.2).loc["q", "dprime"] == \
        mafc.rates(0.9, 0.2).dprime


def test_to_frame_and_pd_dataframe_of_results():
    rows = mafc.estimate([7, 8, 11], 10, k=2, errors="nan")
    frame = rows.to_frame()
    plain = pd.DataFrame(rows)
    assert list(frame.columns) == list(plain.columns) == list(mafc.Estimate._fields)
    pd.testing.assert_series_equal(frame["dprime"], plain["dprime"])
    assert frame.loc[2, "trials"] is pd.NA and plain.loc[2, "trials"] == -1
    one = mafc.estimate(7, 10, k=2).to_frame()
    assert one.shape == (1, len(mafc.Estimate._fields)) and one.loc[0, "k"] == 2
    comparison = mafc.compare(pd.Series([7, 8], index=["p", "q"]), 10, k=2)
    assert list(comparison.groups.index) == ["p", "q"]
    assert comparison.groups.loc["q", "dprime"] == mafc.estimate(8, 10, k=2).dprime
    assert comparison.to_frame().loc[0, "p_same"] == comparison.p_same
