#pragma once

#include <jex/types/id_base.h>

#include <cstdint>
#include <limits>

namespace jex::compiler::jex5 {

class Annotation;

struct _code_section_id_tag;
struct _ns_section_id_tag;
struct _variable_id_tag;
struct _visible_variable_set_id_tag;

// Index into a unit's code sections; 0 is the main section.
using code_section_id_t = jex::id_base_t<_code_section_id_tag, std::uint32_t, 0>;
// Index into a unit's namespace sections.
using ns_section_id_t = jex::id_base_t<_ns_section_id_tag, std::uint32_t, 0>;
// Index into a unit's annotation table.
using annotation_id_t = jex::id_base_t<Annotation, std::uint32_t, 0>;
// Index into a code section's variables; the lowest value means "no variable".
using variable_id_t = jex::id_base_t<_variable_id_tag, std::int64_t, std::numeric_limits<std::int64_t>::min()>;
// Index into a code section's visible-variable sets; set 0 is the empty one.
using visible_variable_set_id_t = jex::id_base_t<_visible_variable_set_id_tag, std::uint32_t, 0>;

} // namespace jex::compiler::jex5
