#pragma once

// The designer hints of the controls that show a text with the display object's alignments
// (Button, Label): placeable, the four named horizontal and vertical alignments, and the text
// edited in place on several lines.

#include <jexrt/runtime/class_spec.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <any>
#include <cstdint>

namespace jex::objects::ui {

inline SpecMetadataImpl::Metadata alignmentHints(const char16_t* editedProperty) {
    SpecMetadataImpl::Metadata hints;
    const auto put = [&hints](const char16_t* key, std::any value) {
        hints.emplace(qname_t::fromString(string_t(key)), std::move(value));
    };
    const auto text = [](const char16_t* value) { return std::any(string_t(value)); };
    put(u"ide.placeable", true);
    put(u"ide.horizontalAlign.allow", true);
    put(u"ide.horizontalAlign.property", text(u"horizontalAlign"));
    put(u"ide.horizontalAlign.std.value", std::int64_t(0));
    put(u"ide.horizontalAlign.std.text", text(u"ALIGN_STD"));
    put(u"ide.horizontalAlign.left.value", std::int64_t(1));
    put(u"ide.horizontalAlign.left.text", text(u"ALIGN_LEFT"));
    put(u"ide.horizontalAlign.center.value", std::int64_t(2));
    put(u"ide.horizontalAlign.center.text", text(u"ALIGN_CENTER"));
    put(u"ide.horizontalAlign.right.value", std::int64_t(3));
    put(u"ide.horizontalAlign.right.text", text(u"ALIGN_RIGHT"));
    put(u"ide.verticalAlign.allow", true);
    put(u"ide.verticalAlign.property", text(u"verticalAlign"));
    put(u"ide.verticalAlign.std.value", std::int64_t(0));
    put(u"ide.verticalAlign.std.text", text(u"ALIGN_STD"));
    put(u"ide.verticalAlign.top.value", std::int64_t(1));
    put(u"ide.verticalAlign.top.text", text(u"ALIGN_TOP"));
    put(u"ide.verticalAlign.middle.value", std::int64_t(2));
    put(u"ide.verticalAlign.middle.text", text(u"ALIGN_MIDDLE"));
    put(u"ide.verticalAlign.bottom.value", std::int64_t(3));
    put(u"ide.verticalAlign.bottom.text", text(u"ALIGN_BOTTOM"));
    put(u"ide.directedit.allow", true);
    put(u"ide.directedit.property", text(editedProperty));
    put(u"ide.directedit.multiline", true);
    return hints;
}

} // namespace jex::objects::ui
