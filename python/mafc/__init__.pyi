# Type stubs of the package mafc (the functions are compiled in _mafc).
from typing import Literal, NamedTuple, overload

import numpy as np
import numpy.typing as npt

__version__: str

_Int = int | np.integer
_Real = float | int | np.floating | np.integer
_Errors = Literal["raise", "nan"]
_Model = Literal["precise", "window"]
_FloatArray = npt.NDArray[np.float64]

class Estimate(NamedTuple):
    k: int
    correct: int
    trials: int
    pc: float
    dprime: float
    se: float
    ci_lower: float
    ci_upper: float
    p_chance: float

class Power(NamedTuple):
    k: int
    dprime: float
    trials: int
    alpha: float
    pc: float
    critical_count: int
    power: float

class SampleSize(NamedTuple):
    k: int
    dprime: float
    alpha: float
    target_power: float
    trials: int
    stable_trials: int
    power: float

@overload
def pc(k: _Int, dprime: _Real, model: _Model = "precise", *,
       errors: _Errors = "raise", threads: int | None = None) -> float: ...
@overload
def pc(k: npt.ArrayLike, dprime: npt.ArrayLike, model: _Model = "precise", *,
       errors: _Errors = "raise", threads: int | None = None) -> _FloatArray: ...

@overload
def error_rate(k: _Int, dprime: _Real, *, errors: _Errors = "raise",
               threads: int | None = None) -> float: ...
@overload
def error_rate(k: npt.ArrayLike, dprime: npt.ArrayLike, *,
               errors: _Errors = "raise",
               threads: int | None = None) -> _FloatArray: ...

@overload
def pc_slope(k: _Int, dprime: _Real, *, errors: _Errors = "raise",
             threads: int | None = None) -> float: ...
@overload
def pc_slope(k: npt.ArrayLike, dprime: npt.ArrayLike, *,
             errors: _Errors = "raise",
             threads: int | None = None) -> _FloatArray: ...

@overload
def dprime(k: _Int, pc: _Real, model: _Model = "precise", *,
           errors: _Errors = "raise", threads: int | None = None) -> float: ...
@overload
def dprime(k: npt.ArrayLike, pc: npt.ArrayLike, model: _Model = "precise", *,
           errors: _Errors = "raise",
           threads: int | None = None) -> _FloatArray: ...

@overload
def dprime_from_error_rate(k: _Int, q: _Real, *, errors: _Errors = "raise",
                           threads: int | None = None) -> float: ...
@overload
def dprime_from_error_rate(k: npt.ArrayLike, q: npt.ArrayLike, *,
                           errors: _Errors = "raise",
                           threads: int | None = None) -> _FloatArray: ...

@overload
def estimate(correct: _Int, trials: _Int, k: _Int, level: float = 0.95,
             ci: Literal["exact", "lr"] = "exact",
             correction: Literal["none", "loglinear", "half"] = "none", *,
             errors: _Errors = "raise",
             threads: int | None = None) -> Estimate: ...
@overload
def estimate(correct: npt.ArrayLike, trials: npt.ArrayLike, k: npt.ArrayLike,
             level: float = 0.95, ci: Literal["exact", "lr"] = "exact",
             correction: Literal["none", "loglinear", "half"] = "none", *,
             errors: _Errors = "raise",
             threads: int | None = None) -> npt.NDArray[np.void]: ...

@overload
def power(k: _Int, dprime: _Real, trials: _Int, alpha: float = 0.05, *,
          errors: _Errors = "raise", threads: int | None = None) -> Power: ...
@overload
def power(k: npt.ArrayLike, dprime: npt.ArrayLike, trials: npt.ArrayLike,
          alpha: float = 0.05, *, errors: _Errors = "raise",
          threads: int | None = None) -> npt.NDArray[np.void]: ...

@overload
def trials_for_power(k: _Int, dprime: _Real, power: _Real, alpha: float = 0.05,
                     *, errors: _Errors = "raise",
                     threads: int | None = None) -> SampleSize: ...
@overload
def trials_for_power(k: npt.ArrayLike, dprime: npt.ArrayLike,
                     power: npt.ArrayLike, alpha: float = 0.05, *,
                     errors: _Errors = "raise",
                     threads: int | None = None) -> npt.NDArray[np.void]: ...
