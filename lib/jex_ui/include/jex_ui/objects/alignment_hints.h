#pragma once

// The designer hints of a class that shows a text with the display object's alignments: each
// axis allowed, its property, and its four named values (0 to 3) with their constants' names.

#include <jexrt/runtime/class_spec.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <any>
#include <cstdint>

namespace jex::objects::ui {

inline void addAlignmentHints(SpecMetadataImpl::Metadata& hints) {
    struct Axis {
        const char16_t* property;
        const char16_t* words[4];
        const char16_t* constants[4];
    };
    static const Axis axes[] = {
        {u"horizontalAlign", {u"std", u"left", u"center", u"right"},
         {u"ALIGN_STD", u"ALIGN_LEFT", u"ALIGN_CENTER", u"ALIGN_RIGHT"}},
        {u"verticalAlign", {u"std", u"top", u"middle", u"bottom"},
         {u"ALIGN_STD", u"ALIGN_TOP", u"ALIGN_MIDDLE", u"ALIGN_BOTTOM"}},
    };
    for (const Axis& axis : axes) {
        const string_t prefix = string_t(u"ide.") + string_t(axis.property) + string_t(u".");
        const auto key = [&prefix](const string_t& rest) { return qname_t::fromString(prefix + rest); };
        hints.emplace(key(string_t(u"allow")), true);
        hints.emplace(key(string_t(u"property")), string_t(axis.property));
        for (int i = 0; i < 4; ++i) {
            hints.emplace(key(string_t(axis.words[i]) + string_t(u".value")), std::int64_t(i));
            hints.emplace(key(string_t(axis.words[i]) + string_t(u".text")), string_t(axis.constants[i]));
        }
    }
}

// A placeable control whose text (the property) is edited in place, on several lines.
inline SpecMetadataImpl::Metadata titledControlHints(const char16_t* editedProperty) {
    SpecMetadataImpl::Metadata hints;
    hints.emplace(qname_t::fromString(string_t(u"ide.placeable")), true);
    addAlignmentHints(hints);
    hints.emplace(qname_t::fromString(string_t(u"ide.directedit.allow")), true);
    hints.emplace(qname_t::fromString(string_t(u"ide.directedit.property")), string_t(editedProperty));
    hints.emplace(qname_t::fromString(string_t(u"ide.directedit.multiline")), true);
    return hints;
}

} // namespace jex::objects::ui
