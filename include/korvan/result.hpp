#pragma once
// Result<T>: the value of a call that can fail, or the Error that says why.
//
// Every function of the library that can be refused returns a Result and
// throws nothing for bad input: a problem that cannot be analysed, a file
// that cannot be read or a value that a data file cannot hold is an Error,
// never an exception. The compiler warns when a Result is dropped unread.

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace korvan {

// What kind of refusal an Error is.
enum class ErrorKind {
  // The problem's data are outside what the analysis accepts (a count
  // beyond its limit, a modulus of 0 or less, a value that is not finite,
  // an evaluation position whose layer is not given and cannot be told).
  invalidProblem,
  // The data were accepted but the analysis found no result (the
  // integration did not converge, a load lies too far from a position, the
  // responses are not finite numbers).
  analysisFailed,
  // A file could not be opened for reading, or could not be read.
  cannotReadFile,
  // A data file's contents could not be read as problems: a value that is
  // not a number, or the file ending inside a problem.
  badDataFile,
  // A file could not be created (it exists already: no file is ever
  // overwritten) or could not be written.
  cannotWriteFile,
  // writeDataFile: a value that its field in the data file cannot hold, or
  // that korvan-prep would refuse to save.
  valueNotWritable,
  // Analyser::create: an AnalysisChoice that korvan's options could not
  // give (a tolerance of accurate mode outside 1e-12 to 1e-2, a mode that
  // is none of AnalysisMode's).
  invalidChoice,
};

// Why a call was refused.
struct Error {
  ErrorKind kind = ErrorKind::invalidProblem;
  // One line that names the value or the file and the reason, in the words
  // of korvan's report and messages: "THE MODULUS OF LAYER 2 IS 0 OR LESS",
  // "RADIUS OF LOADED AREA 3 IS 0 OR LESS", or for a file
  // `problem data file "pave.dat", problem 1, line 9: cannot read ...`.
  std::string message{};
  // The value refused, as a path into PavementProblem with 0-based indices
  // ("layers[1].modulus", "loadedAreas[2].radius", "positions[0].layer",
  // "interfaces[2]", "loadedAreas" for their number, "title"), or for
  // invalidChoice the member of AnalysisChoice ("tolerance"); empty when
  // the refusal is not about one value (analysisFailed, file errors).
  std::string field{};
  // The 1-based number of the problem in its list or file that the refusal
  // is about; 0 when it is about no single problem.
  int problem = 0;
};

// Thrown only on misuse: value() of a Result that holds an Error, or error()
// of one that holds a value. Test ok() first.
class BadResultAccess : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  // True when the call succeeded and value() may be read.
  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // The value; throws BadResultAccess when the Result holds an Error.
  const T& value() const& { return ok() ? std::get<0>(state_) : fail<const T&>("value"); }
  T& value() & { return ok() ? std::get<0>(state_) : fail<T&>("value"); }
  T&& value() && { return std::move(ok() ? std::get<0>(state_) : fail<T&>("value")); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  // The Error; throws BadResultAccess when the call succeeded.
  const Error& error() const { return ok() ? fail<const Error&>("error") : std::get<1>(state_); }

 private:
  template <class R>
  [[noreturn]] static R fail(const char* what) {
    throw BadResultAccess(std::string("korvan::Result::") + what + "(): the Result holds " +
                          (what[0] == 'v' ? "an Error" : "a value"));
  }
  std::variant<T, Error> state_;
};

// The Result of a call that gives nothing back but can fail.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const noexcept { return !failed_; }
  explicit operator bool() const noexcept { return ok(); }

  // The Error; throws BadResultAccess when the call succeeded.
  const Error& error() const {
    if (!failed_) throw BadResultAccess("korvan::Result::error(): the call succeeded");
    return error_;
  }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace korvan
