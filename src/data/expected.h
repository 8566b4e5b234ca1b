#pragma once

#include <string>
#include <utility>
#include <variant>

// The one way the program reports that something could not be done: a value, or the reason a
// user can act on (a text of the message catalogue, with the place where there is one). Modelled
// on C++23's std::expected, which the compilers the program is built with do not all offer.
namespace dalcor {

struct Unexpected {
    std::string reason;
};

inline Unexpected unexpected(std::string reason) {
    return Unexpected{std::move(reason)};
}

template <typename T>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected failure) : state_(std::in_place_index<1>, std::move(failure.reason)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Only valid when has_value().
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only valid when !has_value().
    const std::string& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, std::string> state_;
};

// Done, or the reason why not.
template <>
class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(Unexpected failure) : reason_(std::move(failure.reason)), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const std::string& error() const { return reason_; }

  private:
    std::string reason_;
    bool failed_ = false;
};

}  // namespace dalcor
