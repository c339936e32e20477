#pragma once

// The host's object model: objects of the class "Calc" (any library) with stored properties
// and a few methods, the class's own properties and methods, and the scripted replies that
// tests of the library need.

#include "host_pipes.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

// One tagged value of a request, with its tag word as sent (the by-reference bit included).
struct TaggedValue {
    std::int32_t tag = 18;
    std::int64_t integer = 0;
    double number = 0;
    QString text;
    QString library;
    QByteArray bytes;
};

class ObjectModel {
public:
    explicit ObjectModel(HostPipes& pipes) : mPipes(pipes) {}

    // Reads one request and answers it; false after "#QUIT".
    bool serve();

private:
    struct Object {
        QString type;
        QHash<QString, TaggedValue> properties;
    };

    TaggedValue readValue();
    QVector<TaggedValue> readParams();
    // A value as the library reads it back: integers as INT32 or INT64, texts, bytes, dates,
    // objects and null.
    void writeValue(const TaggedValue& value);
    void writeStatus(std::int32_t status, const QString& text);
    void writeError(const QString& text);
    std::int32_t newObject(const QString& type);

    void create();
    void invoke(const QString& method, const QVector<TaggedValue>& params);
    void getProperty(const QHash<QString, TaggedValue>& properties, const QString& name);
    void deleteObject();

    HostPipes& mPipes;
    QHash<std::int32_t, Object> mObjects;
    QHash<QString, TaggedValue> mClassProperties;
    std::int32_t mNextId = 1;
};
