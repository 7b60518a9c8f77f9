"""pandas in and out, imported only when a call is given a pandas object or a
result is turned into a DataFrame: pandas stays optional.

A Series in gives a Series (a conversion) or a DataFrame (a record result)
with its index out; a DataFrame in gives a DataFrame of the same shape (a
conversion); a pandas array gives a pandas array.  Missing values (pd.NA,
None, NaN, NaT in a pandas object) go in as NaN, which every function takes
as missing, and come out as missing: NaN in a NumPy dtype, <NA> in a
nullable one.  Series are aligned on their indexes as pandas' arithmetic
aligns them.
"""

import numpy as np
import pandas as pd

from . import _kept_dtype


def is_pandas(value):
    return isinstance(value, (pd.Series, pd.DataFrame, pd.Index, pd.api.extensions.ExtensionArray)) \
        or value is pd.NA


def _masked(dtype):
    """Whether the dtype is one of pandas' nullable numeric dtypes."""
    return isinstance(dtype, pd.api.extensions.ExtensionDtype) and \
        hasattr(dtype, "numpy_dtype") and getattr(dtype, "kind", "") in "fiu"


def _values(value):
    """A pandas object as what the compiled functions take: a NumPy array of
    its numbers with NaN where it is missing, or a list when it holds
    something else (which the call then refuses by name)."""
    if value is pd.NA:
        return np.nan
    if isinstance(value, pd.DataFrame):
        if value.shape[1] == 0:
            return np.empty(value.shape)
        return np.column_stack([np.asarray(_values(value[c])) for c in value.columns])
    array = value.array if isinstance(value, (pd.Series, pd.Index)) else value
    dtype = array.dtype
    if _masked(dtype):
        if dtype.kind in "iu" and not array.isna().any():
            return array.to_numpy(dtype=dtype.numpy_dtype)
        numpy = dtype.numpy_dtype if dtype.kind == "f" else np.dtype(float)
        return array.to_numpy(dtype=numpy, na_value=np.nan)
    numbers = np.asarray(array)
    if numbers.dtype.kind in "fiu":
        return numbers
    # Objects, categories, booleans, dates: missing cells become NaN and the
    # rest is given as a list, refused as a list holding it would be.
    return [np.nan if _missing(v) else v for v in numbers.ravel()]


def _missing(v):
    try:
        return v is None or v is pd.NA or v is pd.NaT or (isinstance(v, float) and v != v)
    except TypeError:
        return False


def call(function, name, args, kwargs):
    """Calls `function` on the pandas arguments' values and labels what it
    returns with their index (and columns)."""
    everything = list(args) + list(kwargs.values())
    frames = [v for v in everything if isinstance(v, pd.DataFrame)]
    series = [v for v in everything if isinstance(v, pd.Series)]
    if frames and series:
        raise TypeError(f"mafc.{function.__name__} takes Series or DataFrames, not both: "
                        "give a DataFrame's columns as Series.")
    if frames and name is None:
        raise TypeError(f"mafc.{function.__name__} gives records, which a DataFrame of inputs "
                        "cannot hold: give the DataFrame's columns as Series.")
    labelled = frames or series
    index = columns = None
    if labelled:
        index = labelled[0].index
        for other in labelled[1:]:
            if not other.index.equals(index):
                index = index.union(other.index)
        if frames:
            columns = frames[0].columns
            if any(not f.columns.equals(columns) for f in frames[1:]):
                raise ValueError(f"mafc.{function.__name__}: the DataFrames' columns differ.")

    def given(v):
        if isinstance(v, (pd.Series, pd.DataFrame)) and not v.index.equals(index):
            v = v.reindex(index)
        return _values(v) if is_pandas(v) else v

    dtype = _kept_dtype(everything)
    masked = any(_masked(getattr(v, "dtype", None)) for v in everything
                 if isinstance(v, (pd.Series, pd.api.extensions.ExtensionArray)))
    result = function(*[given(a) for a in args], **{k: given(v) for k, v in kwargs.items()})
    return _labelled(result, name, index, columns, dtype, masked)


def _labelled(result, name, index, columns, dtype, masked):
    if isinstance(result, np.recarray) or hasattr(result, "_fields"):
        return _records(result, index)
    if not isinstance(result, np.ndarray):
        return result  # a scalar: pd.NA or a pandas scalar given alone
    if dtype is not None:
        result = result.astype(dtype)
    if masked:
        nullable = pd.array(result.ravel(), dtype=pd.api.types.pandas_dtype(
            "Float32" if result.dtype == np.float32 else "Float64"))
    if columns is not None:
        if masked:
            return pd.DataFrame({c: pd.array(result[:, i], dtype=nullable.dtype)
                                 for i, c in enumerate(columns)}, index=index)
        return pd.DataFrame(result, index=index, columns=columns)
    if index is not None and result.shape == (len(index),):
        return pd.Series(nullable if masked else result, index=index, name=name)
    if masked and result.ndim == 1:
        return nullable
    return result


def _records(result, index):
    if isinstance(result, np.recarray):
        if index is not None and result.shape == (len(index),):
            return frame({f: result[f] for f in result.dtype.names}, index)
        return result
    # A record with parts (mafc.Comparison): the parts of one row per input
    # row are indexed as the input.
    parts = {}
    for field in result._fields:
        value = getattr(result, field)
        if isinstance(value, np.recarray) and index is not None and value.shape == (len(index),):
            parts[field] = frame({f: value[f] for f in value.dtype.names}, index)
    return result._replace(**parts) if parts else result


def frame(fields, index=None):
    """Records' fields ({name: values}) as a DataFrame: a column each,
    integer fields as pandas' nullable Int64 with <NA> where a row failed (-1)
    or a task has no K (k = 0)."""
    data = {}
    for field, values in fields.items():
        column = np.atleast_1d(np.asarray(values))
        if column.dtype.kind == "i":
            missing = (column < 0) | ((column == 0) if field == "k" else False)
            column = pd.array(column, dtype="Int64")
            column[missing] = pd.NA
        data[field] = column
    return pd.DataFrame(data, index=index)
