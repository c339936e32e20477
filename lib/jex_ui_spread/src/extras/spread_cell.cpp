#include <jex_ui_spread/extras/spread_cell.h>

#include <jex_ui_spread/exceptions/spread_errors.h>
#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

#include <jex/types/strings.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <any>
#include <cmath>

namespace jex::objects::spread {

namespace {

using namespace constants;

// The display names of the error values, by type; the one table every reader uses.
const string_t sErrorNames[] = {string_t(),          string_t(u"#N/A"),  string_t(u"#VALUE!"),   string_t(u"#REF!"),
                                string_t(u"#DIV/0!"), string_t(u"#NUM!"), string_t(u"#NAME?"),    string_t(u"#NULL!"),
                                string_t(u"#FUNCTION!"), string_t(u"#UNSPT!")};

const QString kComment = QStringLiteral("comment");
const QString kHtml = QStringLiteral("html");
const QString kFormula = QStringLiteral("formula");
const QString kFormulaR1C1 = QStringLiteral("formulaR1c1");
const QString kErrorType = QStringLiteral("errorType");
const QString kValue = QStringLiteral("value");

// A date takes part in worksheet comparisons as its serial number.
Primitive serialForm(const Primitive& value) {
    return value.isDate() ? Primitive::Number(SpreadFormatter::toExcelSerial(value.getDate())) : value;
}

// Sorting compares each key many times: only dates are converted, nothing else is copied.
bool equalAsCells(const Primitive& a, const Primitive& b) {
    return a.isDate() || b.isDate() ? serialForm(a) == serialForm(b) : a == b;
}

bool isText(const Primitive& value) {
    return value.isString() || value.isNativeString();
}

int compareAsCells(const Primitive& a, const Primitive& b) {
    if (isText(a) && isText(b))
        return SpreadCell::compareTexts(a.toString().q_str(), b.toString().q_str());
    return a.isDate() || b.isDate() ? serialForm(a).compare(serialForm(b)) : a.compare(b);
}

struct PlainNumber {
    bool plain = false;
    int integerDigits = 0;
    int fractionDigits = 0;
};

// An optional "-", digits, then optionally "." and digits; at least one digit, so that a lone
// "-" or "." stays text.
PlainNumber scanPlainNumber(const QString& s) {
    PlainNumber n;
    int i = 0;
    if (i < s.size() && s[i] == QLatin1Char('-'))
        ++i;
    const auto digit = [&s](int at) { return at < s.size() && s[at] >= QLatin1Char('0') && s[at] <= QLatin1Char('9'); };
    while (digit(i)) {
        ++i;
        ++n.integerDigits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            ++n.fractionDigits;
        }
    }
    n.plain = i == s.size() && n.integerDigits + n.fractionDigits > 0;
    return n;
}

} // namespace

void SpreadCell::setValue(const Primitive& value) {
    mValue = value;
    mErrorType = ERROR_NONE;
}

void SpreadCell::setValue(Primitive&& value) {
    mValue = std::move(value);
    mErrorType = ERROR_NONE;
}

void SpreadCell::setErrorType(std::int64_t type) {
    const std::int8_t low = static_cast<std::int8_t>(type & 0xff);
    mErrorType = low < 0 || low > ERROR_UNSPT ? ERROR_NONE : ErrorType(low);
    if (mErrorType != ERROR_NONE)
        mValue = Primitive::String(errorNameFromType(mErrorType));
}

void SpreadCell::setHtml(const string_t& html) {
    mHtml = html;
    static const QRegularExpression opens(QStringLiteral("^\\s*<"));
    static const QRegularExpression closes(QStringLiteral(">\\s*$"));
    const QString& text = html.q_str();
    const bool markup = opens.match(text).hasMatch() && closes.match(text).hasMatch();
    QXmlStreamReader reader(markup ? text : QStringLiteral("<div>") + text + QStringLiteral("</div>"));
    QString plain;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            plain += reader.text();
    }
    mValue = Primitive::String(string_t(plain));
    mErrorType = ERROR_NONE;
}

std::int64_t SpreadCell::dataType() const {
    return isError() ? DATATYPE_ERROR : dataTypeOfPrimitive(mValue);
}

std::int64_t SpreadCell::dataTypeOfPrimitive(const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null: return DATATYPE_EMPTY;
    case Primitive::Type::Integer:
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
    case Primitive::Type::Date: return DATATYPE_NUMBER;
    case Primitive::Type::Boolean: return DATATYPE_BOOLEAN;
    default: return DATATYPE_STRING;
    }
}

bool SpreadCell::isFresh() const {
    return mValue.isVoid() && mErrorType == constants::ERROR_NONE && mStyle.empty() && mFormula.empty() && mTag.empty() &&
           mComment.empty() && mHtml.empty() && !mLinks;
}

bool SpreadCell::isEmpty() const {
    if (isFormula() || isError())
        return false;
    switch (mValue.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null: return true;
    case Primitive::Type::Integer:
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
    case Primitive::Type::Date:
    case Primitive::Type::Boolean: return false;
    case Primitive::Type::String: return mValue.getString().empty();
    case Primitive::Type::NativeString: return mValue.getNativeString().empty();
    default: return mValue.toString().empty();
    }
}

std::int64_t SpreadCell::editType(std::int64_t wanted) const {
    if (wanted != 4)
        return wanted;
    const bool numeric = dataTypeOfPrimitive(mValue) == DATATYPE_NUMBER || mValue.isVoid() || mValue.isNull();
    return hasHtml() || isFormula() || !numeric ? 2 : 4;
}

Primitive SpreadCell::cellValue() const {
    return serialForm(mValue);
}

Primitive SpreadCell::primitive(const string_t& text, std::int64_t maxTwoDigitYear, std::int64_t numberType,
                                bool fold) {
    if (text.empty())
        return Primitive::Void();
    const string_t working = fold ? SpreadFormatter::toHankaku(text) : text;

    bool isDate = false;
    const date_t date = SpreadFormatter::toDate(working, maxTwoDigitYear, &isDate);
    if (isDate) {
        const double serial = SpreadFormatter::toExcelSerial(date);
        switch (numberType) {
        case NUMBERTYPE_AUTO:
        case NUMBERTYPE_DATE: return Primitive::Date(date);
        case NUMBERTYPE_INTEGER: return Primitive::Integer(static_cast<long long>(std::trunc(serial)));
        case NUMBERTYPE_NUMBER: return Primitive::Number(serial);
        case NUMBERTYPE_FIXED: return Primitive::Fixed(fixed_t::fromNumber(serial));
        default: break;
        }
    }

    const PlainNumber plain = scanPlainNumber(working.q_str());
    if (plain.plain) {
        switch (numberType) {
        case NUMBERTYPE_AUTO:
            if (plain.fractionDigits == 0 && plain.integerDigits <= 17)
                return Primitive::Integer(working.toInteger());
            if (plain.integerDigits >= 14 || plain.fractionDigits > 4)
                return Primitive::Number(working.toNumber());
            return Primitive::Fixed(fixed_t::fromString(working));
        case NUMBERTYPE_INTEGER: return Primitive::Integer(working.toInteger());
        case NUMBERTYPE_NUMBER: return Primitive::Number(working.toNumber());
        case NUMBERTYPE_FIXED: return Primitive::Fixed(fixed_t::fromString(working));
        case NUMBERTYPE_DATE: return Primitive::Date(SpreadFormatter::fromExcelSerial(working.toNumber()));
        default: break;
        }
    }

    bool isNumber = false;
    const double x = SpreadFormatter::toExcelNumber(working, &isNumber);
    if (isNumber) {
        switch (numberType) {
        case NUMBERTYPE_AUTO:
        case NUMBERTYPE_NUMBER: return Primitive::Number(x);
        case NUMBERTYPE_INTEGER: return Primitive::Integer(static_cast<long long>(std::trunc(x)));
        case NUMBERTYPE_FIXED: return Primitive::Fixed(fixed_t::fromNumber(x));
        case NUMBERTYPE_DATE: return Primitive::Date(SpreadFormatter::fromExcelSerial(x));
        default: break;
        }
    }
    return Primitive::String(text);
}

Primitive SpreadCell::toExcelNumber(const Primitive& value, bool* ok) {
    if (ok)
        *ok = false;
    switch (value.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null:
        if (ok)
            *ok = true;
        return Primitive::Integer(0);
    case Primitive::Type::String:
    case Primitive::Type::NativeString: return Primitive::Number(SpreadFormatter::toExcelNumber(value.toString(), ok));
    case Primitive::Type::Date:
        if (ok)
            *ok = true;
        return Primitive::Number(SpreadFormatter::toExcelSerial(value.getDate()));
    case Primitive::Type::Boolean:
        if (ok)
            *ok = true;
        return Primitive::Integer(value.getBoolean() ? 1 : 0);
    case Primitive::Type::Integer:
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
        if (ok)
            *ok = true;
        return value;
    default: return value;
    }
}

string_t SpreadCell::toExcelString(const Primitive& value) {
    if (value.isBoolean())
        return string_t(value.getBoolean() ? u"TRUE" : u"FALSE");
    if (value.isDate())
        return strings::from(SpreadFormatter::toExcelSerial(value.getDate()));
    return value.toString();
}

const string_t& SpreadCell::errorNameFromType(std::int64_t type) {
    const std::int8_t low = static_cast<std::int8_t>(type & 0xff);
    return sErrorNames[low < 0 || low > ERROR_UNSPT ? 0 : low];
}

std::int64_t SpreadCell::errorTypeFromName(const string_t& name) {
    for (std::int64_t type = 0; type <= ERROR_UNSPT; ++type) {
        if (sErrorNames[type] == name)
            return type;
    }
    return ERROR_NONE;
}

void SpreadCell::throwError(std::int64_t type) {
    jex_exception::extra_info_t extras;
    extras.emplace(qname_t::fromStringLiteral(u"spread.errno", 12), std::any(std::int64_t(type)));
    throw exceptions::UI::Spread::Arithmetic_SpreadFormulaFailed(errorNameFromType(type), std::move(extras));
}

bool SpreadCell::compareLessThan(const SpreadCell& other, bool ascending) const {
    const std::int64_t a = dataType();
    const std::int64_t b = other.dataType();
    if (a != b) {
        if (a == DATATYPE_EMPTY)
            return false;
        if (b == DATATYPE_EMPTY)
            return true;
        return a < b ? ascending : !ascending;
    }
    // Texts that collate level ("a" and "A") are level in both directions.
    const int order = compareOrder(other);
    return order != 0 && (order < 0) == ascending;
}

int SpreadCell::compareOrder(const SpreadCell& other) const {
    return compareAsCells(mValue, other.mValue);
}

SpreadCell::SpreadCell(const SpreadCell& other)
    : mValue(other.mValue), mErrorType(other.mErrorType), mStyle(other.mStyle), mFormula(other.mFormula),
      mFormulaR1C1(other.mFormulaR1C1), mTag(other.mTag), mComment(other.mComment), mHtml(other.mHtml),
      mLock(other.mLock) {
    if (other.mLinks && (other.mLinks->parsed.valid() || !other.mLinks->referRanges.empty())) {
        mLinks = std::make_unique<SpreadCellLinks>();
        mLinks->parsed = other.mLinks->parsed;
        mLinks->script = other.mLinks->script;
        mLinks->scriptStale = other.mLinks->scriptStale;
        mLinks->textStale = other.mLinks->textStale;
        mLinks->referRanges = other.mLinks->referRanges;
    }
}

SpreadCell& SpreadCell::operator=(const SpreadCell& other) {
    if (this == &other)
        return *this;
    std::set<SpreadIndex> own;
    if (mLinks)
        own.swap(mLinks->affectTo);
    SpreadCell copy(other);
    *this = std::move(copy);
    if (!own.empty())
        makeLinks().affectTo.swap(own);
    return *this;
}

SpreadCell::~SpreadCell() = default;

const string_t& SpreadCell::script(const SpreadReferenceFunctions& functions) const {
    static const string_t none;
    if (!mLinks)
        return none;
    if (mLinks->scriptStale) {
        mLinks->script = string_t(mLinks->parsed.toStatement(functions));
        mLinks->scriptStale = false;
    }
    return mLinks->script;
}

const SpreadRangeArray& SpreadCell::referRanges() const {
    static const SpreadRangeArray none;
    return mLinks ? mLinks->referRanges : none;
}

const std::set<SpreadIndex>& SpreadCell::affectTo() const {
    static const std::set<SpreadIndex> none;
    return mLinks ? mLinks->affectTo : none;
}

void SpreadCell::writeFormulaText() const {
    mFormula = string_t(mLinks->parsed.toTextAsWritten(mFormula.q_str()));
    mLinks->textStale = false;
}

SpreadCellLinks& SpreadCell::makeLinks() {
    if (!mLinks)
        mLinks = std::make_unique<SpreadCellLinks>();
    return *mLinks;
}

bool operator==(const SpreadCell& a, const SpreadCell& b) {
    return a.dataType() == b.dataType() && equalAsCells(a.mValue, b.mValue);
}

bool SpreadCell::saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const QXmlStreamAttributes& attributes,
                               bool skipDefaults) const {
    bool wrote = false;
    const auto text = [&](const QString& child, const string_t& value) {
        if (skipDefaults && value.empty())
            return;
        SpreadSheet::writeXmlString(writer, child, value);
        wrote = true;
    };
    writer.writeStartElement(name);
    if (!attributes.isEmpty())
        writer.writeAttributes(attributes);
    text(kTag, mTag);
    text(kComment, mComment);
    text(kHtml, mHtml);
    text(kFormula, formula());
    if (isFormula() && mFormulaR1C1)
        SpreadSheet::writeXmlBoolean(writer, kFormulaR1C1, true);
    if (!skipDefaults || mLock) {
        SpreadSheet::writeXmlBoolean(writer, kLock, mLock);
        wrote = true;
    }
    if (const Reference::Local<SpreadStyleObject> own = style()) {
        own->saveToXmlNode(writer, kStyle);
        wrote = wrote || std::as_const(*own).style().specified != 0;
    }
    if (isError()) {
        SpreadSheet::writeXmlInteger(writer, kErrorType, mErrorType);
        wrote = true;
    } else if (!skipDefaults || !(mValue.isVoid() || mValue.isNull())) {
        SpreadSheet::writeXmlPrimitive(writer, kValue, mValue);
        wrote = true;
    }
    writer.writeEndElement();
    return wrote;
}

void SpreadCell::loadFromXmlNode(const SpreadXmlElement& element, std::int64_t kind) {
    Primitive value;
    if (SpreadSheet::readXmlPrimitive(element.firstChildElement(kValue), value))
        setValue(std::move(value));
    if (kind == MODIFY_VALUE)
        return;
    SpreadSheet::readXmlString(element.firstChildElement(kTag), mTag);
    SpreadSheet::readXmlString(element.firstChildElement(kComment), mComment);
    // No rich text keeps the value that was read.
    string_t html;
    if (SpreadSheet::readXmlString(element.firstChildElement(kHtml), html))
        html.empty() ? clearHtml() : setHtml(html);
    string_t formula;
    SpreadSheet::readXmlString(element.firstChildElement(kFormula), formula);
    bool r1c1 = false;
    SpreadSheet::readXmlBoolean(element.firstChildElement(kFormulaR1C1), r1c1);
    SpreadSheet::readXmlBoolean(element.firstChildElement(kLock), mLock);
    const SpreadXmlElement styleElement = element.firstChildElement(kStyle);
    if (const Reference::Local<SpreadStyleObject> own = style(); own && !styleElement.isNull())
        own->style().loadFromXmlNode(styleElement);
    std::int64_t type = 0;
    if (SpreadSheet::readXmlInteger(element.firstChildElement(kErrorType), type))
        setErrorType(type);
    setFormula(formula, r1c1);
}

} // namespace jex::objects::spread
