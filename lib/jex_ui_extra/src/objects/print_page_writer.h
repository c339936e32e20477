#pragma once

// The XML writer of rewritten pages: elements, attributes and texts appended to one text,
// indented by one space a level (an element holding text stays on its line), with the escapes
// of XML. Qt's stream writer does the same with several allocations for every piece it
// writes, which on a page of thousands of elements cost more than reading the page.

#include <QString>
#include <QStringRef>

#include <vector>

namespace jex::objects::printing {

class PrintPageWriter {
public:
    explicit PrintPageWriter(QString& out) : mOut(out) {}

    void startElement(const QString& name);
    void attribute(const QStringRef& name, const QStringRef& value);
    void attribute(const QString& name, const QString& value) { attribute(QStringRef(&name), QStringRef(&value)); }
    void characters(const QStringRef& text);
    void cdata(const QStringRef& text);
    // A comment, processing instruction or document type declaration, written as given.
    void markup(const QString& text);
    void endElement();
    // Closes what is open and ends the last line.
    void finish();

private:
    struct Open {
        QString name;
        bool elements = false;
        bool text = false;
    };

    void closeStartTag();
    void newLine();

    QString& mOut;
    std::vector<Open> mOpen;
    bool mInStartTag = false;
    bool mAnything = false;
};

} // namespace jex::objects::printing
