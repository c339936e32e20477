#include "object_model.h"

#include <unistd.h>

namespace {

constexpr std::int32_t kByRef = 0x10000;

bool isIntegerTag(int kind) { return (kind >= 0 && kind <= 6) || (kind >= 9 && kind <= 11); }

} // namespace

TaggedValue ObjectModel::readValue() {
    TaggedValue value;
    value.tag = mPipes.readInt();
    const int kind = value.tag & 0xFFFF;
    if (isIntegerTag(kind) || kind == 15)
        value.integer = mPipes.readInt();
    else if (kind == 7 || kind == 8)
        value.number = mPipes.readDouble();
    else if (kind == 12 || kind == 14)
        value.text = mPipes.readString();
    else if (kind == 13)
        value.bytes = mPipes.readBytes();
    else if (kind == 16) {
        value.text = mPipes.readString();
        value.library = mPipes.readString();
    } else if (kind == 19 || kind == 20)
        value.integer = mPipes.readInt64();
    return value;
}

QVector<TaggedValue> ObjectModel::readParams() {
    QVector<TaggedValue> params;
    const std::int32_t count = mPipes.readInt();
    for (std::int32_t i = 0; i < count; ++i)
        params.push_back(readValue());
    return params;
}

void ObjectModel::writeValue(const TaggedValue& value) {
    const int kind = value.tag & 0xFFFF;
    if (isIntegerTag(kind)) {
        mPipes.reply().writeInt(0);
        mPipes.reply().writeInt(static_cast<std::int32_t>(value.integer));
    } else if (kind == 7 || kind == 8) {
        mPipes.reply().writeInt(8);
        mPipes.reply().writeDouble(value.number);
    } else if (kind == 12 || kind == 16) {
        mPipes.reply().writeInt(12);
        mPipes.reply().writeString(value.text);
    } else if (kind == 13) {
        mPipes.reply().writeInt(13);
        mPipes.reply().writeBytes(value.bytes);
    } else if (kind == 14) {
        mPipes.reply().writeInt(14);
        mPipes.reply().writeString(value.text);
    } else if (kind == 15) {
        mPipes.reply().writeInt(15);
        mPipes.reply().writeInt(static_cast<std::int32_t>(value.integer));
        mPipes.reply().writeString(mObjects.value(static_cast<std::int32_t>(value.integer)).type);
    } else if (kind == 19 || kind == 20) {
        mPipes.reply().writeInt(19);
        mPipes.reply().writeInt64(value.integer);
    } else {
        mPipes.reply().writeInt(18);
    }
}

void ObjectModel::writeStatus(std::int32_t status, const QString& text) {
    mPipes.reply().writeInt(status);
    mPipes.reply().writeString(text);
}

void ObjectModel::writeError(const QString& text) { writeStatus(4095, text); }

std::int32_t ObjectModel::newObject(const QString& type) {
    const std::int32_t id = mNextId++;
    mObjects.insert(id, Object{type, {}});
    return id;
}

void ObjectModel::create() {
    const QString type = mPipes.readString();
    mPipes.readString();
    readParams();
    if (type != QLatin1String("Calc")) {
        writeError(QStringLiteral("unknown class ") + type);
        return;
    }
    mPipes.reply().writeInt(0);
    mPipes.reply().writeInt(newObject(type));
    mPipes.reply().writeInt(0);
}

// The methods of a Calc object and of its class. Each answers a value reply and, where the
// request form has one, the by-reference block.
void ObjectModel::invoke(const QString& method, const QVector<TaggedValue>& params) {
    if (method == QLatin1String("hang"))
        return;
    if (method == QLatin1String("exit")) {
        mPipes.flush();
        ::_exit(3);
    }
    if (method == QLatin1String("fail")) {
        writeError(QStringLiteral("boom"));
        return;
    }
    if (method == QLatin1String("raise")) {
        mPipes.reply().writeInt(3839);
        mPipes.reply().writeString(QStringLiteral("bad thing"));
        mPipes.reply().writeInt(15);
        mPipes.reply().writeInt(newObject(QStringLiteral("Calc.Error")));
        mPipes.reply().writeString(QStringLiteral("Calc.Error"));
        return;
    }
    // Texts and byte blocks whose lengths no reply may carry.
    if (method == QLatin1String("badLength") || method == QLatin1String("hugeLength")) {
        mPipes.reply().writeInt(4096);
        mPipes.reply().writeInt(method == QLatin1String("badLength") ? 12 : 13);
        mPipes.reply().writeInt(method == QLatin1String("badLength") ? -5 : 64 * 1024 * 1024 + 1);
        return;
    }
    if (method == QLatin1String("none")) {
        writeStatus(8192, QStringLiteral("ignored"));
        mPipes.reply().writeInt(0);
        return;
    }
    mPipes.reply().writeInt(4096);
    if (method == QLatin1String("echo")) {
        writeValue(params.value(0));
    } else if (method == QLatin1String("add")) {
        std::int64_t sum = 0;
        for (const TaggedValue& p : params)
            sum += p.integer;
        writeValue(TaggedValue{0, sum, 0, {}, {}, {}});
    } else if (method == QLatin1String("child")) {
        writeValue(TaggedValue{15, newObject(QStringLiteral("Calc")), 0, {}, {}, {}});
    } else {
        writeValue(TaggedValue{});
    }
    // "bump" adds one to every by-reference integer; "badIndex" names the entry after the last.
    QVector<std::pair<std::int32_t, TaggedValue>> refs;
    if (method == QLatin1String("bump"))
        for (int i = 0; i < params.size(); ++i)
            if (params[i].tag & kByRef)
                refs.push_back({i, TaggedValue{0, params[i].integer + 1, 0, {}, {}, {}}});
    if (method == QLatin1String("badIndex"))
        refs.push_back({static_cast<std::int32_t>(params.size()), TaggedValue{0, 1, 0, {}, {}, {}}});
    mPipes.reply().writeInt(refs.size());
    for (const auto& ref : refs) {
        mPipes.reply().writeInt(ref.first);
        writeValue(ref.second);
    }
}

void ObjectModel::getProperty(const QHash<QString, TaggedValue>& properties, const QString& name) {
    mPipes.reply().writeInt(4096);
    writeValue(properties.value(name));
}

void ObjectModel::deleteObject() {
    const std::int32_t id = mPipes.readInt();
    if (mObjects.remove(id) == 0)
        writeError(QStringLiteral("unknown object %1").arg(id));
    else
        writeStatus(0, QString());
}

bool ObjectModel::serve() {
    const QString command = mPipes.readString();
    if (command == QLatin1String("#QUIT")) {
        writeStatus(0, QString());
        return false;
    }
    if (command == QLatin1String("#CREATE")) {
        create();
    } else if (command == QLatin1String("#DELETE")) {
        deleteObject();
    } else if (command == QLatin1String("#INVOKE") || command == QLatin1String("#GETPROP") ||
               command == QLatin1String("#SETPROP")) {
        const std::int32_t id = mPipes.readInt();
        const QString name = mPipes.readString();
        const QVector<TaggedValue> params = readParams();
        const bool known = mObjects.contains(id);
        if (command == QLatin1String("#SETPROP")) {
            const TaggedValue value = readValue();
            if (known)
                mObjects[id].properties.insert(name, value);
            writeStatus(known ? 0 : 4095, known ? QString() : QStringLiteral("unknown object"));
        } else if (!known) {
            writeError(QStringLiteral("unknown object %1").arg(id));
        } else if (command == QLatin1String("#INVOKE")) {
            invoke(name, params);
        } else {
            getProperty(mObjects[id].properties, name);
        }
    } else if (command == QLatin1String("#INVOKES") || command == QLatin1String("#GETPROPS") ||
               command == QLatin1String("#SETPROPS")) {
        const QString type = mPipes.readString();
        mPipes.readString();
        const QString name = mPipes.readString();
        const QVector<TaggedValue> params = readParams();
        if (command == QLatin1String("#SETPROPS")) {
            mClassProperties.insert(name, readValue());
            writeStatus(0, QString());
        } else if (type != QLatin1String("Calc")) {
            writeError(QStringLiteral("unknown class ") + type);
        } else if (command == QLatin1String("#INVOKES")) {
            invoke(name, params);
        } else {
            getProperty(mClassProperties, name);
        }
    } else {
        writeError(QStringLiteral("unknown command ") + command);
    }
    return true;
}
