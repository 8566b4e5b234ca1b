#pragma once

#include <string>
#include <utility>
#include <variant>

// The one way the program reports that something could not be done: a value, or why not. The
// reason is a text a user can act on (from the message catalogue, with the place where there is
// one) unless a caller needs more, such as a message with its title. Modelled on C++23's
// std::expected, which the compilers the program is built with do not all offer.
namespace dalcor {

template <typename E>
struct Unexpected {
    E error;
};

inline Unexpected<std::string> unexpected(std::string reason) {
    return Unexpected<std::string>{std::move(reason)};
}

template <typename E>
Unexpected<E> unexpected_value(E error) {
    return Unexpected<E>{std::move(error)};
}

template <typename T, typename E = std::string>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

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
    const E& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, E> state_;
};

// Done, or why not.
template <typename E>
class [[nodiscard]] Expected<void, E> {
  public:
    Expected() = default;
    Expected(Unexpected<E> failure) : error_(std::move(failure.error)), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return error_; }

  private:
    E error_{};
    bool failed_ = false;
};

}  // namespace dalcor
