#pragma once
// The interface the record serializers write through, so each record's
// members are spelled out once and can become either a JSON tree or JSON text.
// A writer takes a stream of events: objects and arrays are opened and
// closed, keys precede the members' values, and scalars are written as they
// come.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/insen.hpp"
#include "engine/json_key.hpp"

namespace hoshido::engine {

template <class W>
concept JsonWriter = requires(W& w, std::string_view s, bool b, std::int64_t i, std::uint64_t u, double d) {
  w.beginObject();
  w.endObject();
  w.beginArray();
  w.endArray();
  w.key(s);
  w.string(s);
  w.boolean(b);
  w.integer(i);
  w.unsignedInteger(u);
  w.number(d);
  w.null();
};

template <class T>
struct IsJsonList : std::false_type {};
template <class T, class A>
struct IsJsonList<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsJsonList<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsJsonList<SmallList<T, N>> : std::true_type {};

// Writes a value as nlohmann would store it: text as a string, integers
// signed or unsigned as declared, lists as arrays; a record goes to its
// write() overload, found by argument-dependent lookup.
template <JsonWriter W, class T>
void put(W& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.boolean(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    w.string(value);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    w.null();
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.integer(value);
  } else if constexpr (std::is_integral_v<T>) {
    w.unsignedInteger(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    w.number(value);
  } else if constexpr (IsJsonList<T>::value) {
    w.beginArray();
    for (const auto& item : value) put(w, item);
    w.endArray();
  } else {
    write(w, value);
  }
}

// Whether the writer takes the member at all: a writer that selects members
// (json_field_writer.hpp) answers before the value is even looked at, so a
// member left out costs nothing; every other writer takes them all.
template <JsonWriter W>
bool takes(W& w, JsonKey key) {
  if constexpr (requires { w.takes(key); }) return w.takes(key);
  else return true;
}

template <JsonWriter W, class T>
void member(W& w, JsonKey key, const T& value) {
  if (!takes(w, key)) return;
  w.key(key);
  put(w, value);
}

// A member that is null when the value is absent.
template <JsonWriter W, class T>
void nullableMember(W& w, JsonKey key, const std::optional<T>& value) {
  if (!takes(w, key)) return;
  w.key(key);
  if (value) put(w, *value);
  else w.null();
}

// A member present only when the value is: optional members are left out, never null.
template <JsonWriter W, class T>
void optionalMember(W& w, JsonKey key, const std::optional<T>& value) {
  if (value) member(w, key, *value);
}

}  // namespace hoshido::engine
