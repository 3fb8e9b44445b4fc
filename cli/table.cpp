// SPDX-License-Identifier: MIT
#include "table.h"

#include <type_traits>

#include "numtext.h"

namespace cli {
namespace {

template <typename T>
T value_as(const value& v) {
  if constexpr (std::is_same_v<T, float>)
    return v.f;
  else if constexpr (std::is_same_v<T, double>)
    return v.d;
  else if constexpr (std::is_same_v<T, long double>)
    return v.ld;
  else
    return static_cast<T>(v.u);  // the low bits: v.i is sign-extended for signed types
}

template <typename T>
value value_of(T x) {
  value v;
  if constexpr (std::is_same_v<T, float>)
    v.f = x;
  else if constexpr (std::is_same_v<T, double>)
    v.d = x;
  else if constexpr (std::is_same_v<T, long double>)
    v.ld = x;
  else if constexpr (std::is_signed_v<T>)
    v.i = x;
  else
    v.u = x;
  return v;
}

// One overload per signature shape of the library; the table's adapters pick theirs by
// the declared type of the function, so a table line needs only the function's name.
template <typename T>
int32_t invoke_format(int32_t (*f)(char*, size_t, T), char* b, size_t n, int32_t, const value& v) {
  return f(b, n, value_as<T>(v));
}
template <typename T>
int32_t invoke_format(int32_t (*f)(char*, size_t, int32_t, T), char* b, size_t n, int32_t precision,
                      const value& v) {
  return f(b, n, precision, value_as<T>(v));
}

// The end argument is char ** in the header; a const char ** declaration would be
// served by the same cast.
template <typename R, typename E>
value invoke_parse(R (*f)(const char*, E**), const parse_input& in, char** end) {
  return value_of(f(in.text, reinterpret_cast<E**>(end)));
}
template <typename R, typename E>
value invoke_parse(R (*f)(const char*, size_t, E**), const parse_input& in, char** end) {
  return value_of(f(in.text, in.length, reinterpret_cast<E**>(end)));
}
template <typename R, typename E>
value invoke_parse(R (*f)(const char*, int32_t, int32_t, E**), const parse_input& in, char** end) {
  return value_of(
      f(in.text, static_cast<int32_t>(in.length), in.exponent, reinterpret_cast<E**>(end)));
}

template <auto F>
int32_t format_adapter(char* b, size_t n, int32_t precision, const value& v) {
  return invoke_format(F, b, n, precision, v);
}
template <auto F>
value parse_adapter(const parse_input& in, char** end) {
  return invoke_parse(F, in, end);
}

#define NT_FORMAT(t, l, fam, ent, fn) \
  formatter { type::t, layout::l, family::fam, entry::ent, #fn, &format_adapter<fn> }
#define NT_PARSE(t, l, fam, ent, fn) \
  parser { type::t, layout::l, family::fam, entry::ent, #fn, &parse_adapter<fn> }
// A dispatched conversion and its two directly callable procedures.
#define NT_FORMAT3(t, l, fam, fn)                                                    \
  NT_FORMAT(t, l, fam, dispatched, fn), NT_FORMAT(t, l, fam, generic, fn##_generic), \
      NT_FORMAT(t, l, fam, sse4, fn##_sse4)
#define NT_FORMAT1(t, l, fam, fn) NT_FORMAT(t, l, fam, dispatched, fn)
#define NT_PARSE1(t, l, fam, fn) NT_PARSE(t, l, fam, dispatched, fn)
#define NT_PARSE3(t, l, fam, fn)                                                   \
  NT_PARSE(t, l, fam, dispatched, fn), NT_PARSE(t, l, fam, generic, fn##_generic), \
      NT_PARSE(t, l, fam, sse4, fn##_sse4)

const formatter formatter_table[] = {
    // decimal integers
    NT_FORMAT3(i32, dec, str, __NCV_i_to_str),
    NT_FORMAT3(u32, dec, str, __NCV_u_to_str),
    NT_FORMAT3(i64, dec, str, __NCV_ll_to_str),
    NT_FORMAT3(u64, dec, str, __NCV_ull_to_str),
    NT_FORMAT3(i32, dec, string, __NCV_int_to_string),
    NT_FORMAT3(u32, dec, string, __NCV_uint_to_string),
    NT_FORMAT3(i64, dec, string, __NCV_int64_to_string),
    NT_FORMAT3(u64, dec, string, __NCV_uint64_to_string),
    // octal and hexadecimal integers
    NT_FORMAT1(i32, oct, str, __NCV_i_to_oct_str),
    NT_FORMAT1(u32, oct, str, __NCV_u_to_oct_str),
    NT_FORMAT1(i64, oct, str, __NCV_ll_to_oct_str),
    NT_FORMAT1(u64, oct, str, __NCV_ull_to_oct_str),
    NT_FORMAT1(i32, hex, str, __NCV_i_to_hex_str),
    NT_FORMAT1(u32, hex, str, __NCV_u_to_hex_str),
    NT_FORMAT1(i64, hex, str, __NCV_ll_to_hex_str),
    NT_FORMAT1(u64, hex, str, __NCV_ull_to_hex_str),
    NT_FORMAT1(i32, oct, string, __NCV_int_to_oct_string),
    NT_FORMAT1(u32, oct, string, __NCV_uint_to_oct_string),
    NT_FORMAT1(i64, oct, string, __NCV_int64_to_oct_string),
    NT_FORMAT1(u64, oct, string, __NCV_uint64_to_oct_string),
    NT_FORMAT1(i32, hex, string, __NCV_int_to_hex_string),
    NT_FORMAT1(u32, hex, string, __NCV_uint_to_hex_string),
    NT_FORMAT1(i64, hex, string, __NCV_int64_to_hex_string),
    NT_FORMAT1(u64, hex, string, __NCV_uint64_to_hex_string),
    // float
    NT_FORMAT1(f32, g, str, __NCV_f_to_str),
    NT_FORMAT1(f32, e, str, __NCV_f_to_str_e),
    NT_FORMAT1(f32, f, str, __NCV_f_to_str_f),
    NT_FORMAT1(f32, g, string, __NCV_float_to_string),
    NT_FORMAT1(f32, e, string, __NCV_float_to_string_e),
    NT_FORMAT1(f32, f, string, __NCV_float_to_string_f),
    NT_FORMAT1(f32, s, str, __NCV_f_to_str_s),
    NT_FORMAT1(f32, s, string, __NCV_float_to_string_s),
    // double
    NT_FORMAT1(f64, g, str, __NCV_d_to_str),
    NT_FORMAT1(f64, e, str, __NCV_d_to_str_e),
    NT_FORMAT1(f64, f, str, __NCV_d_to_str_f),
    NT_FORMAT1(f64, g, string, __NCV_double_to_string),
    NT_FORMAT1(f64, e, string, __NCV_double_to_string_e),
    NT_FORMAT1(f64, f, string, __NCV_double_to_string_f),
    NT_FORMAT1(f64, s, str, __NCV_d_to_str_s),
    NT_FORMAT1(f64, s, string, __NCV_double_to_string_s),
    // long double
    NT_FORMAT1(f80, g, str, __NCV_ld_to_str),
    NT_FORMAT1(f80, e, str, __NCV_ld_to_str_e),
    NT_FORMAT1(f80, f, str, __NCV_ld_to_str_f),
    NT_FORMAT1(f80, g, string, __NCV_long_double_to_string),
    NT_FORMAT1(f80, e, string, __NCV_long_double_to_string_e),
    NT_FORMAT1(f80, f, string, __NCV_long_double_to_string_f),
};

const parser parser_table[] = {
    // decimal integers
    NT_PARSE3(i32, dec, str, __NCV_str_to_i),
    NT_PARSE3(u32, dec, str, __NCV_str_to_u),
    NT_PARSE3(i64, dec, str, __NCV_str_to_ll),
    NT_PARSE3(u64, dec, str, __NCV_str_to_ull),
    NT_PARSE3(i32, dec, string, __NCV_string_to_int),
    NT_PARSE3(u32, dec, string, __NCV_string_to_uint),
    NT_PARSE3(i64, dec, string, __NCV_string_to_int64),
    NT_PARSE3(u64, dec, string, __NCV_string_to_uint64),
    // octal and hexadecimal integers
    NT_PARSE1(i32, oct, str, __NCV_oct_str_to_i),
    NT_PARSE1(u32, oct, str, __NCV_oct_str_to_u),
    NT_PARSE1(i64, oct, str, __NCV_oct_str_to_ll),
    NT_PARSE1(u64, oct, str, __NCV_oct_str_to_ull),
    NT_PARSE1(i32, hex, str, __NCV_hex_str_to_i),
    NT_PARSE1(u32, hex, str, __NCV_hex_str_to_u),
    NT_PARSE1(i64, hex, str, __NCV_hex_str_to_ll),
    NT_PARSE1(u64, hex, str, __NCV_hex_str_to_ull),
    NT_PARSE1(i32, oct, string, __NCV_oct_string_to_int),
    NT_PARSE1(u32, oct, string, __NCV_oct_string_to_uint),
    NT_PARSE1(i64, oct, string, __NCV_oct_string_to_int64),
    NT_PARSE1(u64, oct, string, __NCV_oct_string_to_uint64),
    NT_PARSE1(i32, hex, string, __NCV_hex_string_to_int),
    NT_PARSE1(u32, hex, string, __NCV_hex_string_to_uint),
    NT_PARSE1(i64, hex, string, __NCV_hex_string_to_int64),
    NT_PARSE1(u64, hex, string, __NCV_hex_string_to_uint64),
    // floating point: digit runs with an exponent, and texts
    NT_PARSE1(f32, dec, str, __NCV_str_to_f),
    NT_PARSE1(f64, dec, str, __NCV_str_to_d),
    NT_PARSE1(f80, dec, str, __NCV_str_to_ld),
    NT_PARSE1(f32, dec, string, __NCV_string_to_float),
    NT_PARSE1(f64, dec, string, __NCV_string_to_double),
    NT_PARSE1(f80, dec, string, __NCV_string_to_long_double),
    // floating point: the drop-in parsers, counted and zero-terminated
    NT_PARSE1(f32, dec, strnto, __NCV_strntof),
    NT_PARSE1(f64, dec, strnto, __NCV_strntod),
    NT_PARSE1(f80, dec, strnto, __NCV_strntold),
    NT_PARSE1(f32, dec, strto, __NCV_strtof),
    NT_PARSE1(f64, dec, strto, __NCV_strtod),
    NT_PARSE1(f80, dec, strto, __NCV_strtold),
};

const type_name type_name_table[] = {
    {type::i32, {"int32", "i32", "int", "i"}},
    {type::u32, {"uint32", "u32", "uint", "u"}},
    {type::i64, {"int64", "i64", "ll", nullptr}},
    {type::u64, {"uint64", "u64", "ull", nullptr}},
    {type::f32, {"float", "f", "f32", nullptr}},
    {type::f64, {"double", "d", "f64", nullptr}},
    {type::f80, {"long_double", "ld", "ldouble", nullptr}},
};

}  // namespace

bool is_float(type t) { return t == type::f32 || t == type::f64 || t == type::f80; }
bool is_signed(type t) { return t == type::i32 || t == type::i64; }
bool is_float_layout(layout l) {
  return l == layout::g || l == layout::e || l == layout::f || l == layout::s;
}
int bit_width(type t) {
  switch (t) {
    case type::i32:
    case type::u32:
    case type::f32:
      return 32;
    case type::i64:
    case type::u64:
    case type::f64:
      return 64;
    case type::f80:
      return 80;
  }
  return 0;
}

std::span<const formatter> formatters() { return formatter_table; }
std::span<const parser> parsers() { return parser_table; }

std::span<const type_name> type_names() { return type_name_table; }

const char* name_of(type t) {
  for (const type_name& n : type_name_table)
    if (n.t == t) return n.names[0];
  return "?";
}

const char* name_of(layout l) {
  static const char* const names[] = {"10", "8", "16", "g", "e", "f", "s"};
  return names[static_cast<int>(l)];
}

const char* name_of(entry e) {
  static const char* const names[] = {"dispatched", "generic", "sse4"};
  return names[static_cast<int>(e)];
}

bool lookup_type(std::string_view s, type* out) {
  for (const type_name& n : type_name_table)
    for (const char* name : n.names)
      if (name != nullptr && s == name) {
        *out = n.t;
        return true;
      }
  return false;
}

bool lookup_layout(std::string_view s, layout* out) {
  static const struct {
    const char* name;
    layout l;
  } names[] = {{"10", layout::dec}, {"8", layout::oct}, {"16", layout::hex},
               {"g", layout::g},    {"e", layout::e},   {"f", layout::f},
               {"s", layout::s},    {"shortest", layout::s}};
  for (const auto& n : names)
    if (s == n.name) {
      *out = n.l;
      return true;
    }
  return false;
}

}  // namespace cli
