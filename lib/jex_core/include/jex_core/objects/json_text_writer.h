#pragma once

// The compact JSON text of values, written as they come instead of as one Qt tree: a large
// object tree is saved as text without its whole QJsonDocument in memory. An object whose form
// is large writes it itself: asked for its JSON value while a writer collects one, it gives a
// stand-in, and the writer calls it back to write its form in the stand-in's place.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <vector>

namespace jex::objects::core {

class JsonTextWriter {
public:
    using Form = std::function<void(JsonTextWriter&)>;

    JsonTextWriter();
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    // The writer that collects a value on this thread while a Collecting lives, or null.
    static JsonTextWriter* collecting();
    class Collecting {
    public:
        explicit Collecting(JsonTextWriter& writer);
        ~Collecting();
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;

    private:
        JsonTextWriter* mOuter;
    };
    // The stand-in for a form that `form` writes later, when the value holding it is written.
    QJsonValue defer(Form form);

    // A value, stand-ins replaced by the forms they stand for.
    void write(const QJsonValue& value);
    void beginObject();
    void key(const QString& name);
    void endObject();
    void beginArray();
    void endArray();
    void string(const QString& text);
    void number(double value);
    // Texts made once and written many times: `"name":` and a value's text.
    static QByteArray keyTextOf(const QString& name);
    static QByteArray textOf(const QJsonValue& value);
    // A key given as its text, its value to follow; a member of an object given as its text
    // `,"name":value`, whose comma is left out before the object's first member.
    void keyText(const QByteArray& text);
    void memberText(const QByteArray& text);

    const QByteArray& text() const { return mText; }
    QByteArray takeText();

private:
    void separate();
    static void appendString(QByteArray& to, const QString& text);
    static void appendNumber(QByteArray& to, double value);
    // The index of the form `object` stands for, or -1.
    int standIn(const QJsonObject& object) const;

    QByteArray mText;
    // Per open container, whether it has an element yet; after a key the next value follows it.
    std::vector<bool> mOpen;
    bool mAfterKey = false;
    // A key no script can give: it names this writer's address.
    QString mStandInKey;
    std::vector<Form> mDeferred;
};

} // namespace jex::objects::core
