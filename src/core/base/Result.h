#pragma once
// The one way a core operation reports a failure that the user must read: a value, or an Error that
// carries the user's message (ready to show, in the program's words) and the cause behind it (an
// errno text, a SQLite or libpq message, a parser's position) for traces and details.
// Device result codes stay numbers (they are the wire's own); outcome enums stay where a caller
// branches on the outcome. Parsers may throw inside; their public entry points return a Result.
#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zep {

struct Error {
  std::string message;  // what the user reads
  std::string cause;    // the technical reason behind it, may be empty

  // The message, followed by the cause on its own line when there is one.
  std::string Full() const { return cause.empty() ? message : message + "\n" + cause; }
};

// Makes an Error; `return Fail("...")` converts to any Result<T>.
inline Error Fail(std::string message, std::string cause = {}) {
  return Error{std::move(message), std::move(cause)};
}

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<std::decay_t<T>, Error>, "a Result cannot hold an Error as its value");

 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }
  // The user's message of a failure; empty on success.
  std::string message() const { return ok() ? std::string() : error().message; }

  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), ok_(false) {}  // NOLINT: implicit on purpose

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const {
    assert(!ok_);
    return error_;
  }
  std::string message() const { return ok_ ? std::string() : error_.message; }

 private:
  Error error_;
  bool ok_ = true;
};

using Status = Result<void>;

// Success of a Result<void>: `return Ok();`.
inline Status Ok() { return {}; }

}  // namespace zep
