#pragma once

// The XML writer of rewritten pages: elements, attributes and texts appended to one text,
// indented by one space a level (an element holding text stays on its line), with the escapes
// of XML. Qt's stream writer does the same with several allocations for every piece it
// writes, which on a page of thousands of elements cost more than reading the page.

#include <QString>
#include <QStringRef>

#include <cstdint>
#include <vector>

namespace jex::objects::printing {

// The decimal digits of value, with a minus sign when it is negative, written backwards from
// end (room for 20 characters); returns where they begin.
char* integerDigits(std::int64_t value, char* end);

class PrintPageWriter {
public:
    explicit PrintPageWriter(QString& out) : mOut(out) {}

    void startElement(const QString& name);
    // An attribute of the element just started, before anything else is written.
    void attribute(const QStringRef& name, const QStringRef& value) { appendAttribute(mOut, name, value); }
    void attribute(const QString& name, const QString& value) { attribute(QStringRef(&name), QStringRef(&value)); }
    static void appendAttribute(QString& out, const QStringRef& name, const QStringRef& value);
    // The text written so far. While a start tag is open, attributes the caller writes itself
    // (with the escapes they need) may be appended to it.
    QString& text() { return mOut; }
    // The attributes of the innermost open element written anew (as appendAttribute puts them).
    void replaceAttributes(const QString& attributes);
    // The innermost open element taken back with all that was written in it.
    void dropElement();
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
        int begin = 0;           // where the element's line began
        int attributes = 0;      // where its attributes begin
        int attributesEnd = -1;  // where they end, once the start tag is closed
        bool parentElements = false;
        bool anythingBefore = false;
    };

    void closeStartTag();
    void newLine();

    QString& mOut;
    std::vector<Open> mOpen;
    bool mInStartTag = false;
    bool mAnything = false;
};

} // namespace jex::objects::printing
