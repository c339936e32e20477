// The one-pass JSON reader against Qt's reader: the same texts accepted, and the script values
// read straight from the text equal to those made from Qt's tree of it.

#include "objects/json_text_reader.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/map_object.h>

#include "core_script_support.h"

#include <QJsonDocument>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ArrayObject;
using objects::core::JsonDocumentObject;
using objects::core::MapObject;

// Texts where Qt's reader is lenient, strict or surprising.
const char* const kTexts[] = {
    "[]", "{}", " \t\r\n[ ] ", "[1]x", "[1] ", "[]]", "{} []", "", "  ", "5", "\"a\"", "null", "[,1]", "[1,]", "[1 2]",
    "{\"a\":1,}", "{,}", "{1:2}", "{\"a\" 1}", "{\"a\":}", "{\"a\":1}}", "[\v1]", "[\f1]", "\xEF\xBB\xBF[1]",
    " \xEF\xBB\xBF[1]", "\xEF\xBB\xBF\xEF\xBB\xBF[1]", "[true,false,null]", "[tru]", "[nul]", "[nullx]", "[truex]",
    // numbers
    "[0]", "[-0]", "[-0.0]", "[-0.e1]", "[01]", "[00]", "[1.]", "[.5]", "[-.5]", "[1.e5]", "[.]", "[.e1]", "[-e5]",
    "[+1]", "[-]", "[--1]", "[1-]", "[1+]", "[1e]", "[1e+]", "[1E+2,1e-2]", "[1.5e3]", "[0e0]", "[0e-999]",
    "[0.000e999]", "[1e999]", "[-1e999]", "[1e-999]", "[-1e-400]", "[1e-310]", "[4.9e-324]", "[2e-324]",
    "[1.7976931348623157e308]", "[1.8e308]", "[9223372036854775807]", "[9223372036854775808]",
    "[123456789012345678901234567890]", "[0.1]", "[-12.5e-1]",
    // strings
    "[\"\"]", "[\"abc\"]", "[\"abc", "[\"\\", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\a\\'\\0\\U0041\"]",
    "[\"\\u00e9\\u20AC\\uD83D\\uDE00\"]", "[\"\\ud800\"]", "[\"\\uDE00\\uD83D\"]", "[\"\\u12\"]", "[\"\\u12G4\"]",
    "[\"\\u\"]", "[\"\\\xC3\xA9\"]", "[\"\x01\x0A\x1F\x7F\"]", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]",
    "[\"\xEF\xBF\xBE\"]", "[\"\x80\"]", "[\"\xC0\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]",
    "[\"\xF0\x9F\x98\"]", "[\"\xE2\x82\"]", "[\"\xC3\"]", "[\xC3\xA9]", "[\"\xEF\xBB\xBF\"]",
    "[\"\xEF\xBB\xBF" "b\"]", "[\"a\xEF\xBB\xBF" "b\"]", "[\"\xEF\xBB\xBF\\n\"]", "[\"\xC3\xA9\xEF\xBB\xBF\"]",
    // members: order, repeated names, names as escapes
    "{\"b\":1,\"a\":2,\"a\":3,\"b\":4}", "{\"a\":1,\"\\u0061\":2}", "{\"\\u00e9\":1,\"\xC3\xA9\":2}",
    "{\"\xC3\xA9\":1,\"z\":2,\"\xF0\x9F\x98\x80\":3,\"\xEF\xBF\xBD\":4,\"\":5}", "{\"\xC3\xA9\":1,\"e\":2,\"\xC4\x80\":3}",
    "{\"k10\":1,\"k9\":2,\"K\":3,\"k\":4,\"k1\":5,\"k0\":6,\"a\":7,\"b\":8,\"c\":9,\"d\":10,\"e\":11,\"f\":12,"
    "\"g\":13,\"h\":14,\"i\":15,\"j\":16,\"l\":17,\"m\":18,\"a\":19}",
    "{\"a\":{\"b\":[1,{\"c\":null}],\"d\":{}},\"e\":[[],[[]]]}",
};

bool acceptedByQt(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())), &error);
    return error.error == QJsonParseError::NoError && (document.isObject() || document.isArray());
}

// A readable form of a value that tells apart everything a script can: the kinds, the keys in
// their order, the exact units of texts and the bits of numbers (so a negative zero shows).
std::string shown(const Variant& value) {
    if (value.isReference()) {
        IJEXObject* object = value.object();
        const bool isMap = dynamic_cast<MapObject*>(object) != nullptr;
        if (!isMap && dynamic_cast<ArrayObject*>(object) == nullptr)
            return "?object";
        std::string text = isMap ? "{" : "[";
        IJEXObject::forEach(Reference::Local<IJEXObject>(object->handleId()), [&](Variant&& key, Variant&& item) {
            if (isMap)
                text += shown(key) + ":";
            text += shown(item) + ",";
        });
        return text + (isMap ? "}" : "]");
    }
    switch (value.getPrimitive().type()) {
    case Primitive::Type::Null:
        return "null";
    case Primitive::Type::Boolean:
        return value.toBoolean() ? "true" : "false";
    case Primitive::Type::Number: {
        const double number = value.toNumber();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        return "n" + std::to_string(bits);
    }
    case Primitive::Type::String: {
        std::string text = "s";
        for (const QChar c : value.toQString())
            text += "." + std::to_string(c.unicode());
        return text;
    }
    default:
        return "?primitive";
    }
}

class JsonTextReader : public CoreScript {
protected:
    // What Qt's tree of the text gives as script values, through the document's own mapping.
    std::string fromQtTree(const std::string& text) {
        const Reference::Local<IJEXObject> made = JsonDocumentObject::parse(context(), string_t(u"[]"));
        auto* document = dynamic_cast<JsonDocumentObject*>(made.get());
        const QJsonDocument tree = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())));
        return shown(tree.isObject() ? document->jsonObjectToVariant(tree.object())
                                     : document->jsonArrayToVariant(tree.array()));
    }

    void expectLikeQt(const std::string& text) {
        const bool accepted = acceptedByQt(text);
        ASSERT_EQ(objects::core::json::isDocument(text.data(), text.size()), accepted);
        const Variant read = objects::core::json::toScriptValues(context(), text.data(), text.size());
        if (!accepted) {
            EXPECT_TRUE(read.isVoid());
            return;
        }
        EXPECT_EQ(shown(read), fromQtTree(text));
    }
};

TEST_F(JsonTextReader, AcceptsAndReadsWhatQtsReaderDoes) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        expectLikeQt(text);
    }
    // Bytes a C string cannot hold: a zero inside a string and after the document.
    for (const std::string& text : {std::string("[\"a\0b\"]", 7), std::string("[]\0", 3)}) {
        SCOPED_TRACE(text);
        expectLikeQt(text);
    }
}

TEST_F(JsonTextReader, NestingStopsWhereQtsReaderStops) {
    for (const int depth : {1, 1023, 1024, 1025, 1100}) {
        SCOPED_TRACE(depth);
        expectLikeQt(std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'));
        std::string objects;
        for (int i = 1; i < depth; ++i)
            objects += "{\"a\":";
        objects += "{}" + std::string(static_cast<std::size_t>(depth - 1), '}');
        expectLikeQt(objects);
    }
}

// Short texts of JSON's pieces in any order: most are refused, some accepted, and Qt's reader
// must agree on every one.
TEST_F(JsonTextReader, AgreesWithQtsReaderOnRandomTexts) {
    const char* const pieces[] = {"[", "]", "{", "}", ",", ":", "\"", "\"k\"", "\"\\u00", "e9\"", "\\", "0", "7", "-", ".",
                                  "e", "+", "true", "null", "fals", " ", "\n", "\xC3\xA9", "\xEF\xBB\xBF", "\x01", "\xC3"};
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "[" : "{";
        const int count = 1 + static_cast<int>(random() % 12);
        for (int j = 0; j < count; ++j)
            text += pieces[random() % std::size(pieces)];
        text += random() % 2 ? "]" : "}";
        SCOPED_TRACE(text);
        expectLikeQt(text);
        accepted += acceptedByQt(text) ? 1 : 0;
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(accepted, 100) << "the texts reach the accepted ones too";
}

// Objects of many members with names given more than once: which of them is kept, and the
// order of the rest, are those of Qt's reader.
TEST_F(JsonTextReader, KeepsTheMembersQtsReaderKeeps) {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::string text = "{";
        const int count = 1 + static_cast<int>(random() % 40);
        for (int j = 0; j < count; ++j)
            text += (j ? ",\"" : "\"") + std::string(1, static_cast<char>('a' + random() % 12)) + "\":" + std::to_string(j);
        text += "}";
        SCOPED_TRACE(text);
        expectLikeQt(text);
    }
}

} // namespace
} // namespace jex::test
