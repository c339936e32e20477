#include "runtime/typeinfo/type_keywords.h"

#include <jex/types/qname.h>

#include <unordered_map>

namespace jex::detail {
namespace {

using keyword_table = std::unordered_map<symbol_t, TypeInfo>;

struct class_keyword {
    const char16_t* word;
    const char16_t* name;
};

// Classes of the class libraries that declarations may name by their last part alone.
constexpr class_keyword kClassKeywords[] = {
    {u"iter", u"__builtin::__Iterator"},
    {u"Object", u"JEX::Common::Core::Object"},
    {u"Event", u"JEX::Common::Core::Event"},
    {u"Exception", u"JEX::Common::Core::Exception"},
    {u"Array", u"JEX::Common::Core::Array"},
    {u"Map", u"JEX::Common::Core::Map"},
    {u"Record", u"JEX::Common::Core::Record"},
    {u"Number", u"JEX::Common::Core::Number"},
    {u"Fixed", u"JEX::Common::Core::Fixed"},
    {u"String", u"JEX::Common::Core::String"},
    {u"NativeString", u"JEX::Common::Core::NativeString"},
    {u"ByteArray", u"JEX::Common::Core::ByteArray"},
    {u"RegexPattern", u"JEX::Common::Core::RegexPattern"},
    {u"File", u"JEX::Common::Core::File"},
    {u"FileSystem", u"JEX::Common::Core::FileSystem"},
    {u"CsvDocument", u"JEX::Common::Core::CsvDocument"},
    {u"JsonDocument", u"JEX::Common::Core::JsonDocument"},
    {u"XmlNode", u"JEX::Common::Core::XmlNode"},
    {u"XmlElement", u"JEX::Common::Core::XmlElement"},
    {u"XmlDocument", u"JEX::Common::Core::XmlDocument"},
    {u"XmlNodeList", u"JEX::Common::Core::XmlNodeList"},
    {u"XmlNamedNodeMap", u"JEX::Common::Core::XmlNamedNodeMap"},
    {u"XmlAttr", u"JEX::Common::Core::XmlAttr"},
    {u"XmlCDATASection", u"JEX::Common::Core::XmlCDATASection"},
    {u"XmlComment", u"JEX::Common::Core::XmlComment"},
    {u"XmlDocumentFragment", u"JEX::Common::Core::XmlDocumentFragment"},
    {u"XmlEntityReference", u"JEX::Common::Core::XmlEntityReference"},
    {u"XmlProcessingInstruction", u"JEX::Common::Core::XmlProcessingInstruction"},
    {u"XmlText", u"JEX::Common::Core::XmlText"},
    {u"ExcelDocument", u"JEX::Common::Core::ExcelDocument"},
    {u"ExcelSheet", u"JEX::Common::Core::ExcelSheet"},
    {u"HttpSession", u"JEX::Common::Net::HttpSession"},
    {u"HttpRequest", u"JEX::Common::Net::HttpRequest"},
    {u"HttpResponse", u"JEX::Common::Net::HttpResponse"},
    {u"Font", u"JEX::Common::UI::Font"},
    {u"Color", u"JEX::Common::UI::Color"},
    {u"Brush", u"JEX::Common::UI::Brush"},
    {u"Gradient", u"JEX::Common::UI::Gradient"},
    {u"Border", u"JEX::Common::UI::Border"},
    {u"Image", u"JEX::Common::UI::Image"},
    {u"Margin", u"JEX::Common::UI::Margin"},
    {u"Placement", u"JEX::Common::UI::Placement"},
    {u"DisplayObject", u"JEX::Common::UI::DisplayObject"},
    {u"FlexRow", u"JEX::Common::UI::FlexRow"},
    {u"FlexCell", u"JEX::Common::UI::FlexCell"},
    {u"ChartAxis", u"JEX::Common::Charts::ChartAxis"},
    {u"ChartSeries", u"JEX::Common::Charts::ChartSeries"},
    {u"Pen", u"JEX::Experimental::UI::Pen"},
};

keyword_table makeTable() {
    keyword_table table(128);
    const auto add = [&table](const char16_t* word, TypeInfo type) {
        table.emplace(symbol_t(string_t(word)), std::move(type));
    };
    add(u"_any", TypeInfo::Unspecified());
    add(u"_prim", TypeInfo::Primitive());
    add(u"void", TypeInfo::Void());
    add(u"null", TypeInfo::Null());
    add(u"bool", TypeInfo::Boolean());
    add(u"int", TypeInfo::Integer());
    add(u"num", TypeInfo::Number());
    add(u"fx", TypeInfo::Fixed());
    add(u"dt", TypeInfo::Date());
    add(u"str", TypeInfo::String());
    add(u"native_str", TypeInfo::NativeString());
    add(u"bin", TypeInfo::Binary());
    add(u"readable", TypeInfo::Readable());
    add(u"writable", TypeInfo::Writable());
    add(u"table", TypeInfo::Table());
    add(u"_cls", TypeInfo::ClassInstance());
    add(u"_ref", TypeInfo::NonNullable(qname_t()));
    for (const class_keyword& k : kClassKeywords)
        add(k.word, TypeInfo::NonNullable(qname_t::fromString(string_t(k.name))));
    return table;
}

} // namespace

const TypeInfo* findTypeKeyword(const symbol_t& word) {
    // A function-local static: the first caller builds it while any other thread waits.
    static const keyword_table table = makeTable();
    const auto found = table.find(word);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace jex::detail
