#pragma once
// toml++ with its parser compiled into the including unit: the first include
// of a unit that parses TOML, before any other include of toml++.
//
// The packaged shared library was built without the TOML 1.1 additions
// (newlines and trailing commas in inline tables, \e, \xHH, optional
// seconds), so the parser is compiled from the headers with them switched on.
//
// Its assertions are off: toml++ 3.3.0 asserts on some malformed input (`[`
// then a line feed, say) that a build with NDEBUG reports as an ordinary parse
// error. TOML_ASSERT is the one switch 3.3.0 honours: without NDEBUG,
// TOML_ASSERT_ASSUME is TOML_ASSERT; with NDEBUG it is an assumption, which
// g++ ignores. This can go with a toml++ whose parser reports such input
// instead of asserting; third_party/tomlplusplus/CMakeLists.txt has the rest.

#undef TOML_HEADER_ONLY
#undef TOML_SHARED_LIB
#define TOML_HEADER_ONLY 1
#ifndef TOML_ENABLE_UNRELEASED_FEATURES
#define TOML_ENABLE_UNRELEASED_FEATURES 1
#endif
#undef TOML_ASSERT
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

// The mended copy is the one in use: with the packaged headers the first test
// is no constant expression (it reaches TOML_UNREACHABLE) and the second fails.
static_assert(!toml::impl::is_non_ascii_horizontal_whitespace(U'\u00E9'),
              "toml++ is not the mended copy of third_party/tomlplusplus");
static_assert(!toml::impl::is_bare_key_character(U'\u00E9'),
              "toml++ is not the mended copy of third_party/tomlplusplus");
