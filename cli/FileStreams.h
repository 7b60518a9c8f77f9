// Stream buffers on file descriptors that remember why a read or write
// failed.  The standard file buffers either hide the reason (a write to a
// full disk only sets badbit) or throw from deep inside a read (a directory
// given as input), and neither tells a closed pipe from a full disk; mafc
// needs the system's reason to say what went wrong in one sentence.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace MafcCli {

// Buffered output.  After a failed write every further write fails too and
// Error() holds the errno of the first failure.
class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd, std::size_t size = 1 << 16);
  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;
  ~FdOutputBuffer() override;

  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool WriteAll(const char* data, std::size_t count);
  bool Drain();

  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

// Buffered input.  A failed read ends the input and Error() holds its
// errno.  SizeHint() is the size of a regular file (0 for a pipe or a
// terminal), for progress shown as a fraction.
class FdInputBuffer : public std::streambuf {
 public:
  explicit FdInputBuffer(int fd, bool ownsFd = false, std::size_t size = 1 << 16);
  FdInputBuffer(const FdInputBuffer&) = delete;
  FdInputBuffer& operator=(const FdInputBuffer&) = delete;
  ~FdInputBuffer() override;

  int Error() const { return error_; }
  std::uint64_t SizeHint() const { return sizeHint_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  bool ownsFd_;
  std::vector<char> buffer_;
  int error_ = 0;
  std::uint64_t sizeHint_ = 0;
};

// A read that failed, with the system's reason as its what() ("Is a
// directory"); the caller names the source.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why writing to `out` failed, as the system says it ("No space left on
// device"); a stream on another buffer gets a general reason.  Empty when
// the failure was a closed pipe, which is no error to report: the reader
// has all it wanted.
std::string WriteFailure(const std::ostream& out);

// Why reading `in` failed, or empty when it did not.
std::string ReadFailure(const std::istream& in);

// The size of the regular file behind `in`, or 0.
std::uint64_t InputSizeHint(const std::istream& in);

}  // namespace MafcCli
