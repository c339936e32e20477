#pragma once

// Declaration helpers of the printing classes: every class and member is there from API
// version 4; properties with a value check and candidates, integer and text values, and the
// enums the printing classes publish.

#include "base/extra_declaration.h"

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>

#include <QWidget>

class QLabel;
class QPainter;
class QPixmap;
#include <QtGlobal>

#include <any>
#include <initializer_list>
#include <string_view>
#include <cstdint>
#include <vector>

namespace jex::objects::printing {

using charts::candidateList;
using charts::className;
using charts::kNode;
using charts::kRead;
using charts::kReadWrite;
using core::declareMethod;
using core::signature;
using core::sym;

constexpr ApiVersion kPrintApi = ApiVersion(4);
// Re-declarations of inherited properties that have no effect on the class.
constexpr PropertyModifier kNoLongerEffective =
    kReadWrite | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;

template <std::size_t N, std::size_t T>
PropertySpec printProperty(const char16_t (&name)[N], PropertyModifier modifiers, const char16_t (&type)[T],
                           Validator validator = Validator(), const char16_t* candidates = nullptr) {
    std::vector<CandidateInfo> list;
    if (candidates != nullptr) {
        const std::u16string_view text(candidates);
        list = CandidateInfo::fromStringLiteral(text.data(), text.size());
    }
    return PropertySpec(ApiInfo(kPrintApi), sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), validator,
                        std::move(list));
}

template <std::size_t N>
MethodSpec printMethod(const char16_t (&name)[N], MethodModifier modifiers, SignatureText sig) {
    return declareMethod(ApiInfo(kPrintApi), name, modifiers, sig);
}

inline ConstantSpec printConstant(const char16_t* name, std::int64_t value) { return core::constant(name, value, kPrintApi); }

inline EventSpec printEvent(const char16_t* name) { return EventSpec(ApiInfo(kPrintApi), symbol_t(string_t(name)), EventModel::Send); }

// The paper enums, declared by the printable document and again by the print form.
std::vector<EnumSpec> paperEnums();

inline Variant integerValue(std::int64_t value) { return Variant(Primitive::Integer(value)); }
inline Variant booleanValue(bool value) { return Variant(Primitive::Boolean(value)); }
inline Variant textValue(const string_t& value) { return Variant(Primitive::String(value)); }

inline std::pair<qname_t, std::any> hint(const char16_t* key, std::any value) { return {className(key), std::move(value)}; }
inline std::any classNames(std::initializer_list<const char16_t*> names) {
    std::vector<qname_t> list;
    for (const char16_t* name : names)
        list.push_back(className(name));
    return std::any(list);
}

// Whether a field of the sub-type shows numbers: a Number or a Fixed one.
bool numericSubType(Primitive::Type subType);
// The fields' alignment flags: the standard horizontal one is right for numbers and fixed
// values, left otherwise; the standard vertical one is the top.
Qt::Alignment fieldHorizontalFlag(std::int64_t align, Primitive::Type subType);
Qt::Alignment fieldVerticalFlag(std::int64_t align);
// The designer hints of a field class: placeable, its parents, the alignment hints, and
// direct editing of "value".
SpecMetadataImpl::Metadata fieldHints(std::initializer_list<const char16_t*> parents, bool alignment, bool directEdit);

// The brush over rect unless it is a fully transparent colour.
void fillMarking(QPainter* painter, const QRect& rect, const QBrush& brush);
// A field label's background and frame over box, as the widget would paint them.
void paintLabelBox(QPainter* painter, QLabel& label, const QRect& box);
// A picture placed in box as the label places its own: inside its frame and margin, at its
// alignment, greyed when the label is disabled; a null picture draws nothing.
void paintLabelPixmap(QPainter* painter, const QLabel& label, const QRect& box, const QPixmap& pixmap);
// Text laid out in box with the label's alignment, wrapping, text format and colours.
void paintLabelText(QPainter* painter, const QLabel& label, const QFont& font, const QRect& box, const QString& text);
// The bands' table operator "<<": a table argument (other than the band itself) is copied into
// the band, which is the answer; any other argument copies nothing and answers void.
Variant copyTableOperand(IJEXTableObject& band, const Reference::Local<IJEXObject>& self, const std::vector<Variant>& args);
// Sends "KeyBreak" to a record for a row and column; a handler may move the row on through
// "currentIndex".
void sendKeyBreakEvent(const Reference::Local<IJEXObject>& record, std::int64_t& row, std::int64_t column);

} // namespace jex::objects::printing
