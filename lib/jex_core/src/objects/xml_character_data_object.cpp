// "JEX::Common::Core::XmlCharacterData" with its text-changing members, "XmlText" with
// splitText, and the leaves "XmlCDATASection" and "XmlComment". Offsets and counts are
// UTF-16 units, of which the DOM takes the low 32 bits.

#include <jex_core/objects/xml_document_object.h>

#include "xml_markup_rules.h"
#include "xml_class_support.h"
#include "xml_wrap.h"

#include <jex/xml/dom_split_text.h>

namespace jex::objects::core {

using namespace xml;


XmlCharacterDataObject::XmlCharacterDataObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                               const QDomCharacterData& data)
    : XmlNodeObject(context, cls, name, data) {}

XmlCharacterDataObject::XmlCharacterDataObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                               const xml::StoredNode& data)
    : XmlNodeObject(context, cls, name, data) {}

XmlCharacterDataObject::~XmlCharacterDataObject() = default;

const ClassSpec& XmlCharacterDataObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, coreName(u"JEX::Common::Core::XmlCharacterData"), coreName(u"JEX::Common::Core::XmlNode"), {},
        kNodeFeatures, {}, {}, {},
        {
            declareProperty(v1, u"data", PropertyModifier::Readable | PropertyModifier::Writable, u"str"),
            declareProperty(v1, u"length", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(v1, u"appendData", MM::None, signature(u"void (str text)")),
            declareMethod(v1, u"deleteData", MM::None, signature(u"void (int offset, int count)")),
            declareMethod(v1, u"insertData", MM::None, signature(u"void (int offset, str text)")),
            declareMethod(v1, u"replaceData", MM::None, signature(u"void (int offset, int count, str text)")),
            declareMethod(v1, u"substringData", MM::None, signature(u"str (int offset, int count)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlCharacterDataObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using C = XmlCharacterDataObject;
    bindProperty<C>(
        *cls, sym(u"data"), TypeInfo::String(false),
        [](C& o) {
            XmlStore* s = o.servingStore();
            return text(s ? s->nodeValue(o.storedIndex()) : o.characterDataFromNode().data());
        },
        [](C& o, Variant&& value) {
            const QString data = value.toQString();
            o.changeData("XmlCharacterData.data", [&data](QDomCharacterData& d) { d.setData(data); });
        });
    bindGetter<C>(*cls, sym(u"length"), TypeInfo::Integer(false),
                  [](C& o) {
                      XmlStore* s = o.servingStore();
                      return integer(s ? s->nodeValue(o.storedIndex()).size() : o.characterDataFromNode().length());
                  });
    bindMethod<C>(*cls, sym(u"appendData"), 1, &C::fncAppendData);
    bindMethod<C>(*cls, sym(u"deleteData"), 1, &C::fncDeleteData);
    bindMethod<C>(*cls, sym(u"insertData"), 1, &C::fncInsertData);
    bindMethod<C>(*cls, sym(u"replaceData"), 1, &C::fncReplaceData);
    bindMethod<C>(*cls, sym(u"substringData"), 1, &C::fncSubstringData);
    return cls;
}

QDomCharacterData XmlCharacterDataObject::characterDataFromNode() const {
    switch (node().nodeType()) {
    case QDomNode::TextNode:
        return node().toText();
    case QDomNode::CDATASectionNode:
        return node().toCDATASection();
    case QDomNode::CommentNode:
        return node().toComment();
    case QDomNode::CharacterDataNode:
        return node().toCharacterData();
    default:
        return QDomCharacterData();
    }
}

void XmlCharacterDataObject::changeData(const char* member, const std::function<void(QDomCharacterData&)>& change) {
    // A copy takes the change first, with Qt's own arithmetic of offsets, so that data no XML
    // text can hold leaves the node as it was.
    XmlStore* s = changingStore();
    if (!s) {
        QDomCharacterData data = characterDataFromNode();
        QDomCharacterData copy = data.cloneNode(false).toCharacterData();
        change(copy);
        if (dataRefused(member, data.nodeType(), copy.data(), "the node is unchanged"))
            return;
        change(data);
        return;
    }
    const bool comment = s->kind(storedIndex()) == StoreKind::Comment;
    QDomDocument scratch;
    const QString now = s->nodeValue(storedIndex());
    QDomCharacterData copy = comment ? QDomCharacterData(scratch.createComment(now)) : QDomCharacterData(scratch.createTextNode(now));
    change(copy);
    if (dataRefused(member, comment ? QDomNode::CommentNode : QDomNode::TextNode, copy.data(), "the node is unchanged"))
        return;
    s->setValue(storedIndex(), copy.data());
}

Variant XmlCharacterDataObject::fncAppendData(std::vector<Variant>&& args) {
    const QString text = args[0].toQString();
    changeData("XmlCharacterData.appendData", [&](QDomCharacterData& d) { d.appendData(text); });
    return Variant();
}

Variant XmlCharacterDataObject::fncDeleteData(std::vector<Variant>&& args) {
    const auto offset = low32(args[0]);
    const auto count = low32(args[1]);
    changeData("XmlCharacterData.deleteData",
               [&](QDomCharacterData& d) { d.deleteData(offset, count); });
    return Variant();
}

Variant XmlCharacterDataObject::fncInsertData(std::vector<Variant>&& args) {
    const auto offset = low32(args[0]);
    const QString text = args[1].toQString();
    changeData("XmlCharacterData.insertData",
               [&](QDomCharacterData& d) { d.insertData(offset, text); });
    return Variant();
}

Variant XmlCharacterDataObject::fncReplaceData(std::vector<Variant>&& args) {
    const auto offset = low32(args[0]);
    const auto count = low32(args[1]);
    const QString text = args[2].toQString();
    changeData("XmlCharacterData.replaceData",
               [&](QDomCharacterData& d) { d.replaceData(offset, count, text); });
    return Variant();
}

Variant XmlCharacterDataObject::fncSubstringData(std::vector<Variant>&& args) {
    return text(characterDataFromNode().substringData(low32(args[0]), low32(args[1])));
}

XmlTextObject::XmlTextObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomText& text)
    : XmlCharacterDataObject(context, cls, name, text) {}

XmlTextObject::XmlTextObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& text)
    : XmlCharacterDataObject(context, cls, name, text) {}

XmlTextObject::~XmlTextObject() = default;

const ClassSpec& XmlTextObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(v1, coreName(u"JEX::Common::Core::XmlText"),
                                coreName(u"JEX::Common::Core::XmlCharacterData"), {}, kNodeFeatures, {}, {}, {}, {},
                                {declareMethod(v1, u"splitText", MethodModifier::None, signature(u"XmlText (int offset)"))},
                                {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlTextObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    bindMethod<XmlTextObject>(*cls, sym(u"splitText"), 1, &XmlTextObject::fncSplitText);
    return cls;
}

Variant XmlTextObject::fncSplitText(std::vector<Variant>&& args) {
    QDomText text = node().toText();
    return xmlValue<XmlTextObject>(context(), splitDomText(text, static_cast<int>(low32(args[0]))));
}

XmlCDATASectionObject::XmlCDATASectionObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                             const QDomCDATASection& section)
    : XmlTextObject(context, cls, name, section) {}

XmlCDATASectionObject::XmlCDATASectionObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                             const xml::StoredNode& section)
    : XmlTextObject(context, cls, name, section) {}

XmlCDATASectionObject::~XmlCDATASectionObject() = default;

const ClassSpec& XmlCDATASectionObject::spec() {
    static const ClassSpec spec(ApiInfo(1), coreName(u"JEX::Common::Core::XmlCDATASection"),
                                coreName(u"JEX::Common::Core::XmlText"), {}, kNodeFeatures, {}, {}, {}, {}, {}, {},
                                symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlCDATASectionObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

XmlCommentObject::XmlCommentObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                   const QDomComment& comment)
    : XmlCharacterDataObject(context, cls, name, comment) {}

XmlCommentObject::XmlCommentObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                   const xml::StoredNode& comment)
    : XmlCharacterDataObject(context, cls, name, comment) {}

XmlCommentObject::~XmlCommentObject() = default;

const ClassSpec& XmlCommentObject::spec() {
    static const ClassSpec spec(ApiInfo(1), coreName(u"JEX::Common::Core::XmlComment"),
                                coreName(u"JEX::Common::Core::XmlCharacterData"), {}, kNodeFeatures, {}, {}, {}, {},
                                {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlCommentObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

} // namespace jex::objects::core
