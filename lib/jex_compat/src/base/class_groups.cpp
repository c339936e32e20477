// The 58 classes in their groups and registration order, and the two tables the entry point's
// records read. Within a group every class comes after the classes of the group it names; the
// importer loads them in this order.

#include <jex_compat/class_groups.h>

#include "base/declared_class.h"
#include "parts/print_part.h"
#include "parts/web_part.h"

#include <jex_compat/objects/array_object.h>
#include <jex_compat/objects/byte_array_object.h>
#include <jex_compat/objects/date_edit_object.h>
#include <jex_compat/objects/date_object.h>
#include <jex_compat/objects/decryptor_object.h>
#include <jex_compat/objects/doc_object.h>
#include <jex_compat/objects/dialog_base_object.h>
#include <jex_compat/objects/display_object.h>
#include <jex_compat/objects/dropped_event_object.h>
#include <jex_compat/objects/edit_object.h>
#include <jex_compat/objects/encryptor_object.h>
#include <jex_compat/objects/event_object.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/fixed_object.h>
#include <jex_compat/objects/flex_cell_compat_object.h>
#include <jex_compat/objects/flex_row_compat_object.h>
#include <jex_compat/objects/focus_object.h>
#include <jex_compat/objects/focus_operation_event_object.h>
#include <jex_compat/objects/functions.h>
#include <jex_compat/objects/generic_mixin.h>
#include <jex_compat/objects/group_box_object.h>
#include <jex_compat/objects/hash_object.h>
#include <jex_compat/objects/html_view_object.h>
#include <jex_compat/objects/image_button_object.h>
#include <jex_compat/objects/image_label_object.h>
#include <jex_compat/objects/image_object.h>
#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_object.h>
#include <jex_compat/objects/list_view_sub_item_object.h>
#include <jex_compat/objects/mask_edit_object.h>
#include <jex_compat/objects/net_object.h>
#include <jex_compat/objects/number_edit_object.h>
#include <jex_compat/objects/number_object.h>
#include <jex_compat/objects/record_object.h>
#include <jex_compat/objects/regex_matcher_object.h>
#include <jex_compat/objects/regex_pattern_object.h>
#include <jex_compat/objects/runtime_object.h>
#include <jex_compat/objects/spread_column_object.h>
#include <jex_compat/objects/spread_object.h>
#include <jex_compat/objects/spread_row_object.h>
#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/sspread_prop_object.h>
#include <jex_compat/objects/object.h>
#include <jex_compat/objects/print_stream_document_object.h>
#include <jex_compat/objects/print_stream_page_object.h>
#include <jex_compat/objects/string_object.h>

#include <jex_core/class_tables.h>
#include <jex_core/library_part.h>
#include <jex_core/objects/byte_array_object.h>
#include <jex_core/objects/date_object.h>
#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/native_string_object.h>
#include <jex_core/objects/number_object.h>
#include <jex_core/objects/object.h>
#include <jex_core/objects/record_object.h>
#include <jex_core/objects/runtime_object.h>
#include <jex_core/objects/stream_object.h>
#include <jex_core/objects/string_object.h>
#include <jex_ui/objects/button_object.h>
#include <jex_ui/objects/edit_object.h>
#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/form_object.h>
#include <jex_ui/objects/group_box_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_stream_document_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace jex::objects::compatible {

namespace {

using SpecOf = const ClassSpec& (*)();

using Make = std::unique_ptr<Class> (*)(ActorContext&);

using Part = jex::core::LibraryPart<jex::core::ClassPart>;

const Part kWebPart(u"jex_compat_web", JEX_COMPAT_WEB_FUNCTION_TEXT);
const Part kPrintPart(u"jex_compat_print", JEX_COMPAT_PRINT_FUNCTION_TEXT);

// A class of its own: its declaration and its factory.
struct Own {
    SpecOf spec;
    Make make;
};

struct Row {
    int group;             // index into classGroups()
    const char* cls;       // the implementing class, as the registration statement names it
    const char16_t* name;  // the qualified script class name
    const char16_t* base;  // null for a mixin
    SpecOf baseSpec;       // the base's declaration outside this library; null for ours or none
    Making making;
    std::vector<const char16_t*> mixins;
    Own own = {nullptr, nullptr};
    // The part that builds the class on its first use in an actor; null for the library's own.
    const Part* part = nullptr;
};

constexpr const char16_t* kObjectBase = u"JEX::Compatible::V51::System::ObjectBase";
constexpr const char16_t* kNetObject = u"JEX::Compatible::V51::System::NetObject";
constexpr const char16_t* kGenericValue = u"JEX::Compatible::V51::Global::GenericValue";
constexpr const char16_t* kGenericVerticalAlign = u"JEX::Compatible::V51::Global::GenericVerticalAlign";
constexpr const char16_t* kDisplay = u"JEX::Compatible::V51::Standard::DisplayObject";
constexpr const char16_t* kFocus = u"JEX::Compatible::V51::Standard::FocusObject";
constexpr const char16_t* kEdit = u"JEX::Compatible::V51::Standard::EditObject";
constexpr const char16_t* kEvent = u"JEX::Compatible::V51::System::Event";
// Declared by the compatibility scripts, not by any library.
constexpr const char16_t* kHookDropped = u"JEX::Compatible::V51::System::GenericEventHookDropped";
constexpr const char16_t* kRootObject = u"__builtin::__Object";
constexpr const char16_t* kCoreObject = u"JEX::Common::Core::Object";
constexpr const char16_t* kFocusBase = u"JEX::Common::UI::FocusObject";
constexpr const char16_t* kEditBase = u"JEX::Common::UI::EditObject";
constexpr const char16_t* kFlexCell = u"JEX::Compatible::V51::Extension4::FlexCell";

using M = Making;

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // The unnamed group.
        {0, "GenericValue", kGenericValue, nullptr, nullptr, M::Mixin, {}, {&GenericValue::spec, &GenericValue::makeClass}},
        {0, "GenericVerticalAlign", kGenericVerticalAlign, nullptr, nullptr, M::Mixin, {},
         {&GenericVerticalAlign::spec, &GenericVerticalAlign::makeClass}},
        {0, "Functions", u"JEX::Compatible::V51::Global::Functions", kRootObject, nullptr, M::Own, {},
         {&Functions::spec, &Functions::makeClass}},
        {0, "Object", kObjectBase, nullptr, nullptr, M::Mixin, {}, {&Object::spec, &Object::makeClass}},
        {0, "NetObject", kNetObject, nullptr, nullptr, M::Mixin, {}, {&NetObject::spec, &NetObject::makeClass}},
        {0, "StringObject", u"JEX::Compatible::V51::System::String", u"JEX::Common::Core::NativeString",
         &core::NativeStringObject::spec, M::OnBase, {kNetObject},
         {&StringObject::spec, &StringObject::makeClass}},
        {0, "UStringObject", u"JEX::Compatible::V51::System::UString", u"JEX::Common::Core::String",
         &core::StringObject::spec, M::OnBase, {kNetObject},
         {&UStringObject::spec, &UStringObject::makeClass}},
        {0, "NumberObject", u"JEX::Compatible::V51::System::Number", u"JEX::Common::Core::Number",
         &core::NumberObject::spec, M::OnBase, {kNetObject},
         {&NumberObject::spec, &NumberObject::makeClass}},
        {0, "FixedObject", u"JEX::Compatible::V51::System::Fixed", u"JEX::Common::Core::Fixed",
         &core::FixedObject::spec, M::OnBase, {kNetObject},
         {&FixedObject::spec, &FixedObject::makeClass}},
        {0, "DateObject", u"JEX::Compatible::V51::System::Date", u"JEX::Common::Core::Date", &core::DateObject::spec,
         M::OnBase, {kNetObject}, {&DateObject::spec, &DateObject::makeClass}},
        {0, "ByteArrayObject", u"JEX::Compatible::V51::System::ByteArray", u"JEX::Common::Core::ByteArray",
         &core::ByteArrayObject::spec, M::OnBase, {kNetObject},
         {&ByteArrayObject::spec, &ByteArrayObject::makeClass}},
        {0, "EventObject", kEvent, kCoreObject, nullptr, M::OnBase, {}, {&EventObject::spec, &EventObject::makeClass}},
        {0, "ExceptionObject", u"JEX::Compatible::V51::System::Exception", kCoreObject, nullptr, M::Own, {},
         {&ExceptionObject::spec, &ExceptionObject::makeClass}},
        {0, "RecordObject", u"JEX::Compatible::V51::System::Record", u"JEX::Common::Core::Record", nullptr, M::OnBase,
         {}, {&RecordObject::spec, &RecordObject::makeClass}},
        {0, "ArrayObject", u"JEX::Compatible::V51::System::Array", u"JEX::Common::Core::Map", nullptr, M::Own,
         {kObjectBase}, {&ArrayObject::spec, &ArrayObject::makeClass}},
        {0, "RegexMatcherObject", u"JEX::Compatible::V51::System::RegexMatcher", u"JEX::Common::Core::RegexMatcher",
         &core::RegexMatcherObject::spec, M::OnBase, {kObjectBase},
         {&RegexMatcherObject::spec, &RegexMatcherObject::makeClass}},
        {0, "RegexPatternObject", u"JEX::Compatible::V51::System::RegexPattern", u"JEX::Common::Core::RegexPattern",
         &core::RegexPatternObject::spec, M::OnBase, {kObjectBase},
         {&RegexPatternObject::spec, &RegexPatternObject::makeClass}},
        {0, "EncryptorObject", u"JEX::Compatible::V51::Security::Encryptor", u"JEX::Common::Convert::Stream",
         &core::StreamObject::spec, M::OnBase, {kObjectBase}, {&EncryptorObject::spec, &EncryptorObject::makeClass}},
        {0, "DecryptorObject", u"JEX::Compatible::V51::Security::Decryptor", u"JEX::Common::Convert::Stream",
         &core::StreamObject::spec, M::OnBase, {kObjectBase}, {&DecryptorObject::spec, &DecryptorObject::makeClass}},
        {0, "HashObject", u"JEX::Compatible::V51::Security::Hash", u"JEX::Common::Convert::Stream",
         &core::StreamObject::spec, M::OnBase, {kObjectBase}, {&HashObject::spec, &HashObject::makeClass}},
        // "/Standard/Prepare".
        {1, "DisplayObject", kDisplay, nullptr, nullptr, M::Mixin, {}, {&DisplayObject::spec, &DisplayObject::makeClass}},
        {1, "FocusObject", kFocus, nullptr, nullptr, M::Mixin, {kDisplay}, {&FocusObject::spec, &FocusObject::makeClass}},
        {1, "DialogBaseObject", u"JEX::Compatible::V51::Standard::DialogBase", u"JEX::Common::UI::Dialog", nullptr,
         M::Own, {}, {&DialogBaseObject::spec, &DialogBaseObject::makeClass}},
        {1, "ImageObject", u"JEX::Compatible::V51::Extension4::Image", u"JEX::Common::UI::Image",
         &ui::ImageObject::spec, M::Own, {kObjectBase}, {&ImageObject::spec, &ImageObject::makeClass}},
        {1, "EditObject", kEdit, nullptr, nullptr, M::Mixin, {kFocus, kGenericVerticalAlign},
         {&EditObject::spec, &EditObject::makeClass}},
        {1, "RuntimeObject", u"JEX::Compatible::V51::Runtime::Runtime", u"JEX::Common::Core::Runtime",
         &core::RuntimeObject::spec, M::OnBase, {kObjectBase, kGenericValue},
         {&RuntimeObject::spec, &RuntimeObject::makeClass}},
        {1, "SpreadColumnObject", u"JEX::Compatible::V51::Standard::SpreadColumn", kCoreObject, &Object::spec,
         M::Own, {kNetObject}, {&SpreadColumnObject::spec, &SpreadColumnObject::makeClass}},
        {1, "SpreadRowObject", u"JEX::Compatible::V51::Standard::SpreadRow", kCoreObject, &core::Object::spec, M::Own,
         {kNetObject}, {&SpreadRowObject::spec, &SpreadRowObject::makeClass}},
        {1, "SpreadObject", u"JEX::Compatible::V51::Standard::SpreadBase", u"JEX::Common::Spread::Spread",
         &spread::SpreadObject::spec, M::Own, {}, {&SpreadObject::spec, &SpreadObject::makeClass}},
        {1, "DocObject", u"JEX::Compatible::V51::Standard::Doc", u"JEX::Common::Printing::PrintForm",
         &printing::PrintFormObject::spec, M::Own, {kObjectBase}, {&DocObject::spec, nullptr}, &kPrintPart},
        {1, "FocusOperationEventObject", u"JEX::Compatible::V51::Standard::FocusOperationEvent", kEvent, nullptr,
         M::OnBase, {}, {&FocusOperationEventObject::spec, &FocusOperationEventObject::makeClass}},
        // "/Extension3/Prepare".
        {2, "NumberEditObject", u"JEX::Compatible::V51::Extension3::NumberEdit", kEditBase, &ui::EditObject::spec,
         M::Own, {kEdit}, {&NumberEditObject::spec, &NumberEditObject::makeClass}},
        {2, "DateEditObject", u"JEX::Compatible::V51::Extension3::DateEdit", kEditBase, &ui::EditObject::spec,
         M::OnBase, {kEdit}, {&DateEditObject::spec, &DateEditObject::makeClass}},
        // "/Extension4/Prepare".
        {3, "MaskEditObject", u"JEX::Compatible::V51::Extension4::MaskEdit", kEditBase, &ui::EditObject::spec,
         M::Own, {kEdit}, {&MaskEditObject::spec, &MaskEditObject::makeClass}},
        {3, "GroupBoxObject", u"JEX::Compatible::V51::Extension4::GroupBox", u"JEX::Common::UI::GroupBox",
         &ui::GroupBoxObject::spec, M::OnBase, {kDisplay, kGenericValue},
         {&GroupBoxObject::spec, &GroupBoxObject::makeClass}},
        {3, "ImageLabelObject", u"JEX::Compatible::V51::Extension4::ImageLabelBase", u"JEX::Common::UI::Form",
         &ui::FormObject::spec, M::Own, {kDisplay, kHookDropped},
         {&ImageLabelObject::spec, &ImageLabelObject::makeClass}},
        {3, "ImageButtonObject", u"JEX::Compatible::V51::Extension4::ImageButton", u"JEX::Common::UI::Button",
         &ui::ButtonObject::spec, M::Own, {kFocus, kGenericValue},
         {&ImageButtonObject::spec, &ImageButtonObject::makeClass}},
        {3, "DroppedEventObject", u"JEX::Compatible::V51::Extension4::DroppedEvent", kEvent, nullptr, M::OnBase, {},
         {&DroppedEventObject::spec, &DroppedEventObject::makeClass}},
        {3, "ListViewObject", u"JEX::Compatible::V51::Extension4::ListView", kFocusBase, &ui::FocusObject::spec,
         M::Own, {kFocus, kHookDropped}, {&ListViewObject::spec, &ListViewObject::makeClass}},
        {3, "ListViewItemObject", u"JEX::Compatible::V51::Extension4::ListViewItem", kCoreObject, &Object::spec,
         M::Own, {kNetObject}, {&ListViewItemObject::spec, &ListViewItemObject::makeClass}},
        {3, "ListViewSubItemObject", u"JEX::Compatible::V51::Extension4::ListViewSubItem", kCoreObject,
         &core::Object::spec, M::Own, {kNetObject}, {&ListViewSubItemObject::spec, &ListViewSubItemObject::makeClass}},
        {3, "ListViewHeaderObject", u"JEX::Compatible::V51::Extension4::ListViewHeader", kCoreObject, &Object::spec,
         M::Own, {kNetObject}, {&ListViewHeaderObject::spec, &ListViewHeaderObject::makeClass}},
        // "/Extension4/FlexView/Stage2".
        {4, "FlexRowCompatObject", u"JEX::Compatible::V51::Extension4::FlexRow", kCoreObject, &Object::spec,
         M::Own, {kObjectBase},
         {&FlexRowCompatObject::spec, &FlexRowCompatObject::makeClass}},
        {4, "FlexCellCompatObject", kFlexCell, kCoreObject, &core::Object::spec, M::Own, {kObjectBase},
         {&FlexCellCompatObject::spec, &FlexCellCompatObject::makeClass}},
        {4, "FlexHeaderCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexHeaderCell", kFlexCell, nullptr,
         M::Own, {},
         {&FlexHeaderCellCompatObject::spec, &FlexHeaderCellCompatObject::makeClass}},
        {4, "FlexGroupHeaderCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexGroupHeaderCell",
         u"JEX::Compatible::V51::Extension4::FlexHeaderCell", nullptr, M::Own, {},
         {&FlexGroupHeaderCellCompatObject::spec, &FlexGroupHeaderCellCompatObject::makeClass}},
        {4, "FlexTreeHeaderCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexTreeHeaderCell",
         u"JEX::Compatible::V51::Extension4::FlexGroupHeaderCell", nullptr, M::Own, {},
         {&FlexTreeHeaderCellCompatObject::spec, &FlexTreeHeaderCellCompatObject::makeClass}},
        {4, "FlexLabelCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexLabelCell", kFlexCell, nullptr,
         M::Own, {},
         {&FlexLabelCellCompatObject::spec, &FlexLabelCellCompatObject::makeClass}},
        {4, "FlexIndentLabelCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexIndentLabelCell",
         u"JEX::Compatible::V51::Extension4::FlexLabelCell", nullptr, M::Own, {},
         {&FlexIndentLabelCellCompatObject::spec, &FlexIndentLabelCellCompatObject::makeClass}},
        {4, "FlexButtonCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexButtonCell", kFlexCell, nullptr,
         M::Own, {},
         {&FlexButtonCellCompatObject::spec, &FlexButtonCellCompatObject::makeClass}},
        {4, "FlexCheckButtonCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexCheckButtonCell", kFlexCell,
         nullptr, M::Own, {},
         {&FlexCheckButtonCellCompatObject::spec, &FlexCheckButtonCellCompatObject::makeClass}},
        {4, "FlexTextBoxCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexTextBoxCell", kFlexCell, nullptr,
         M::Own, {},
         {&FlexTextBoxCellCompatObject::spec, &FlexTextBoxCellCompatObject::makeClass}},
        {4, "FlexListBoxCellCompatObject", u"JEX::Compatible::V51::Extension4::FlexListBoxCell", kFlexCell, nullptr,
         M::Own, {},
         {&FlexListBoxCellCompatObject::spec, &FlexListBoxCellCompatObject::makeClass}},
        // "/Extension5/Prepare".
        {5, "HtmlViewCompatObject", u"JEX::Compatible::V51::Extension5::HtmlView", kFocusBase,
         &ui::FocusObject::spec, M::Own, {kFocus}, {&HtmlViewCompatObject::spec, nullptr}, &kWebPart},
        {5, "SSpreadPropObject", u"JEX::Compatible::V51::Extension5::_SSpreadProp", kRootObject, nullptr, M::Own,
         {}, {&SSpreadPropObject::spec, &SSpreadPropObject::makeClass}},
        {5, "SSpreadBaseObject", u"JEX::Compatible::V51::Extension5::SSpreadBase", kFocusBase,
         &ui::FocusObject::spec, M::Own, {kFocus, kHookDropped},
         {&SSpreadBaseObject::spec, &SSpreadBaseObject::makeClass}},
        // "/PrintStream/Prepare".
        {6, "PrintStreamDocumentObject", u"JEX::Compatible::V51::PrintStream::PrintStreamDocument",
         u"JEX::Common::Printing::PrintStreamDocument", &printing::PrintStreamDocumentObject::spec, M::Own,
         {kObjectBase}, {&PrintStreamDocumentObject::spec, nullptr}, &kPrintPart},
        {6, "PrintStreamPageObject", u"JEX::Compatible::V51::PrintStream::PrintStreamPage", kCoreObject,
         &core::Object::spec, M::Own, {kObjectBase},
         {&PrintStreamPageObject::spec, &PrintStreamPageObject::makeClass}},
    };
    return table;
}

std::unordered_map<symbol_t, plugin::SpecList>& sClassSpecs() {
    static std::unordered_map<symbol_t, plugin::SpecList> specs;
    return specs;
}

std::unordered_map<symbol_t, jex::core::ClassFactoryMap>& sClassFactories() {
    static std::unordered_map<symbol_t, jex::core::ClassFactoryMap> factories;
    return factories;
}

// The classes a part builds, by name: an actor gets their declarations and builds them on
// their first use.
std::unordered_map<qname_t, std::pair<const ClassSpec*, const Part*>>& sDeferred() {
    static std::unordered_map<qname_t, std::pair<const ClassSpec*, const Part*>> deferred;
    return deferred;
}

void fill() {
    // The declarations live for the process; a deque keeps their addresses.
    static std::deque<ClassSpec> declarations;
    static std::deque<std::string> statements;
    std::unordered_map<qname_t, const ClassSpec*> ours;
    for (const Row& row : rows()) {
        const symbol_t& group = classGroups()[static_cast<std::size_t>(row.group)];
        const ClassSpec* baseSpec = nullptr;
        if (row.baseSpec)
            baseSpec = &row.baseSpec();
        else if (row.base && ours.count(qname_t::fromString(string_t(row.base))))
            baseSpec = ours[qname_t::fromString(string_t(row.base))];
        const ClassSpec& spec = row.own.spec ? row.own.spec()
                                             : declarations.emplace_back(
                                                   declaredSpec(row.name, row.base, baseSpec, row.mixins, row.making));
        ours.emplace(spec.name(), &spec);
        // The statement as a duplicate's fatal entry quotes it.
        const std::string& statement = statements.emplace_back(
            "sClassFactories[u\"" + group.str().toStdString() + "\"_sym].emplace(" + row.cls + "::spec().name(), &" +
            row.cls + "::makeClass).second");
        const Making making = row.making;
        jex::core::ClassFactory factory = row.own.make;
        if (row.part)
            sDeferred().emplace(spec.name(), std::make_pair(&spec, row.part));
        else if (!factory)
            factory = [&spec, making](ActorContext& context) { return makeDeclared(context, spec, making); };
        jex::core::enterClass(sClassSpecs()[group], sClassFactories()[group], spec, std::move(factory),
                         __FILE__, __LINE__, statement.c_str(),
                         row.group == 0 ? ContextMode::Console : ContextMode::Window);
    }
}

} // namespace

const std::vector<symbol_t>& classGroups() {
    static const std::vector<symbol_t> groups = {
        symbol_t(),
        symbol_t(string_t(u"/Standard/Prepare")),
        symbol_t(string_t(u"/Extension3/Prepare")),
        symbol_t(string_t(u"/Extension4/Prepare")),
        symbol_t(string_t(u"/Extension4/FlexView/Stage2")),
        symbol_t(string_t(u"/Extension5/Prepare")),
        symbol_t(string_t(u"/PrintStream/Prepare")),
    };
    return groups;
}

void registerClassFactories() {
    static std::once_flag filled;
    std::call_once(filled, fill);
}

void appendClassSpecs(const symbol_t& group, plugin::SpecList& specs) {
    const plugin::SpecList& own = sClassSpecs().at(group);
    specs.insert(specs.end(), own.begin(), own.end());
}

void loadClass(const symbol_t& group, ActorContext& context, const qname_t& name) {
    if (const auto deferred = sDeferred().find(name); deferred != sDeferred().end()) {
        const auto& [spec, part] = deferred->second;
        context.classManager().registerDeferredClass(*spec, jex::core::classPartLoad(*part));
        return;
    }
    jex::core::loadClass(sClassFactories().at(group), context, name);
}

} // namespace jex::objects::compatible
