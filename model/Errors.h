// The error classes of the arithmetic environment and of number entry.
// The window and the command line catch these; their messages are shown to
// the user as they stand.
#pragma once

#include <stdexcept>
#include <string>

// A general error with a message; also what the pages raise for a rejected
// input ("Invalid value for K").
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Floating-point faults, raised by the model when an operation was invalid,
// divided by zero or overflowed.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Overflow of a checked 32-bit integer operation (K - 1, loop counters).
class EIntError : public Exception {
 public:
  using Exception::Exception;
};

class EIntOverflow : public EIntError {
 public:
  EIntOverflow() : EIntError("Integer overflow") {}
};

// A text rejected by StrToInt or StrToFloat.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
