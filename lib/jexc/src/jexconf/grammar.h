#pragma once

// The settings language as a PEG over tokens. Conf-file lines end at a line break, ";" or the
// end; URL-query pairs end at "&" or the end. A line or pair that does not parse is skipped up
// to and including its separator; a key part missing after "." or "-" ends the parse.

#include "token_input.h"

#include <tao/pegtl.hpp>

namespace jex::compiler::jexconf::grammar {

namespace pegtl = tao::pegtl;
using common::TokenType;

template <TokenType N>
using token = common::pegtl_util::one_token<N>;

struct end_of_file : token<TokenType::Eof> {};
struct newline : token<TokenType::NewLine> {};
struct semicolon : token<TokenType::Semicolon> {};
struct ampersand : token<TokenType::Ampersand> {};
struct equal : token<TokenType::Equal> {};
struct dot : token<TokenType::Dot> {};
struct minus : token<TokenType::Minus> {};
struct symbol : token<TokenType::Symbol> {};

struct line_separator : pegtl::sor<semicolon, newline, end_of_file> {};
struct query_separator : pegtl::sor<ampersand, end_of_file> {};

struct key : pegtl::seq<symbol, pegtl::star<pegtl::sor<dot, minus>, pegtl::must<symbol>>> {};

struct boolean_value : token<TokenType::Boolean> {};
struct string_value : token<TokenType::String> {};
struct symbol_value : token<TokenType::Symbol> {};
struct integer_value : pegtl::seq<pegtl::opt<minus>, token<TokenType::Integer>> {};
struct number_value : pegtl::seq<pegtl::opt<minus>, token<TokenType::Number>> {};
struct value : pegtl::sor<boolean_value, string_value, symbol_value, integer_value, number_value> {};

struct key_value_pair : pegtl::seq<key, equal, pegtl::opt<value>> {};

struct error_line : pegtl::until<line_separator> {};
struct error_query : pegtl::until<query_separator> {};

struct line : pegtl::sor<pegtl::seq<pegtl::opt<key_value_pair>, line_separator>, error_line> {};
struct query : pegtl::sor<pegtl::seq<pegtl::opt<key_value_pair>, query_separator>, error_query> {};

struct S_conf_file : pegtl::must<pegtl::star<line>, pegtl::eof> {};
struct S_url_query : pegtl::must<pegtl::star<query>, pegtl::eof> {};

} // namespace jex::compiler::jexconf::grammar
