#include "model/FpuErrors.h"

void RaiseFpuError(int flags) {
  ClearFpuErrors();
  if (flags & FE_OVERFLOW) throw EOverflow();
  if (flags & FE_DIVBYZERO) throw EZeroDivide();
  throw EInvalidOp();
}
