#pragma once

#include <QDomDocument>

namespace jex {

// The core library's XML document object, as other libraries exchange documents with it;
// found with a dynamic cast beside IJEXObject.
class IJEXXmlDocumentObject {
public:
    IJEXXmlDocumentObject() = default;
    IJEXXmlDocumentObject(const IJEXXmlDocumentObject&) = default;
    IJEXXmlDocumentObject& operator=(const IJEXXmlDocumentObject&) = default;
    virtual ~IJEXXmlDocumentObject() = default;

    // Fills `document` with the object's document.
    virtual void getDocument(QDomDocument& document) const = 0;
    virtual void setDocument(QDomDocument&& document) = 0;
    virtual void setDocument(const QDomDocument& document) = 0;
};

// An object that can write itself into an XML document object.
class IJEXXmlExportable {
public:
    IJEXXmlExportable() = default;
    IJEXXmlExportable(const IJEXXmlExportable&) = default;
    IJEXXmlExportable& operator=(const IJEXXmlExportable&) = default;
    virtual ~IJEXXmlExportable() = default;

    virtual void exportToXml(IJEXXmlDocumentObject& document) const = 0;
};

// An object that can read itself from an XML document object.
class IJEXXmlImportable {
public:
    IJEXXmlImportable() = default;
    IJEXXmlImportable(const IJEXXmlImportable&) = default;
    IJEXXmlImportable& operator=(const IJEXXmlImportable&) = default;
    virtual ~IJEXXmlImportable() = default;

    virtual void importFromXml(const IJEXXmlDocumentObject& document) = 0;
};

} // namespace jex
