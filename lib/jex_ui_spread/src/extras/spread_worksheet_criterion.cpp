// The criteria of COUNTIF and SUMIF: a text such as ">=5", "a*" or "<>" read into an operator
// and an operand, and a cell judged against it.

#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include <jex_ui_spread/extras/spread_cell.h>

#include <QRegExp>

namespace jex::objects::spread {

using namespace constants;

namespace {

struct OperatorPrefix {
    const char16_t* text;
    int length;
    CriterionOperator op;
};

// Two-character operators first, so that ">=" is not read as ">" with the operand "=...".
constexpr OperatorPrefix kPrefixes[] = {
    {u">=", 2, CriterionOperator::GreaterOrEqual}, {u"<=", 2, CriterionOperator::LessOrEqual},
    {u"<>", 2, CriterionOperator::NotEqual},       {u">", 1, CriterionOperator::Greater},
    {u"<", 1, CriterionOperator::Less},            {u"=", 1, CriterionOperator::Equal},
};

// A criterion is matched against every cell of a range: keep the last pattern compiled on this
// thread instead of building the matcher again for each cell.
bool wildcardMatches(const QString& pattern, const QString& text) {
    thread_local QRegExp matcher;
    thread_local QString compiled;
    thread_local bool ready = false;
    if (!ready || compiled != pattern) {
        matcher = QRegExp(pattern, Qt::CaseInsensitive, QRegExp::WildcardUnix);
        compiled = pattern;
        ready = true;
    }
    return matcher.exactMatch(text);
}

bool compareOrdered(const Primitive& v, const Primitive& value, CriterionOperator op) {
    switch (op) {
    case CriterionOperator::Equal: return v == value;
    case CriterionOperator::NotEqual: return v != value;
    case CriterionOperator::Less: return v < value;
    case CriterionOperator::LessOrEqual: return v <= value;
    case CriterionOperator::GreaterOrEqual: return v >= value;
    case CriterionOperator::Greater: return v > value;
    }
    return false;
}

} // namespace

WorksheetCriterion SpreadWorksheetFunction::parseCriterion(const QString& text, std::int64_t maxTwoDigitYear) {
    WorksheetCriterion criterion;
    QString operand = text;
    for (const OperatorPrefix& prefix : kPrefixes) {
        if (text.startsWith(QString::fromRawData(reinterpret_cast<const QChar*>(prefix.text), prefix.length))) {
            criterion.op = prefix.op;
            operand = text.mid(prefix.length);
            break;
        }
    }

    Primitive value = SpreadCell::primitive(string_t(operand), maxTwoDigitYear, NUMBERTYPE_AUTO, false);
    switch (SpreadCell::dataTypeOfPrimitive(value)) {
    case DATATYPE_EMPTY:
        criterion.value = Primitive::Void();
        criterion.type = DATATYPE_EMPTY;
        break;
    case DATATYPE_STRING:
        if (operand.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            operand.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            criterion.value = Primitive::Boolean(operand.size() == 4);
            criterion.type = DATATYPE_BOOLEAN;
        } else if (criterion.op == CriterionOperator::Equal || criterion.op == CriterionOperator::NotEqual) {
            // "~" escapes the wildcards; the matcher escapes with a backslash.
            operand.replace(QLatin1String("~*"), QLatin1String("\\*"));
            operand.replace(QLatin1String("~?"), QLatin1String("\\?"));
            operand.replace(QLatin1String("~~"), QLatin1String("~"));
            criterion.value = Primitive::String(string_t(operand));
            criterion.type = DATATYPE_STRING;
        } else {
            criterion.value = Primitive::String(string_t(operand.toUpper()));
            criterion.type = DATATYPE_STRING;
        }
        break;
    default:
        criterion.value = Primitive::Number(SpreadCell::toExcelNumber(value).toNumber());
        criterion.type = DATATYPE_NUMBER;
        break;
    }
    return criterion;
}

bool SpreadWorksheetFunction::matchesCriterion(const SpreadCell& cell, const Primitive& value, DataType type,
                                               CriterionOperator op) {
    const bool impossible = op == CriterionOperator::NotEqual;
    if (cell.isError())
        return impossible;
    const std::int64_t t = cell.dataType();
    Primitive v;
    switch (type) {
    case DATATYPE_EMPTY:
        if (t != DATATYPE_EMPTY)
            return impossible;
        v = cell.cellValue();
        break;
    case DATATYPE_NUMBER:
        if (t == DATATYPE_NUMBER) {
            v = Primitive::Number(SpreadCell::toExcelNumber(cell.value()).toNumber());
        } else if (t == DATATYPE_STRING && op == CriterionOperator::Equal) {
            bool ok = false;
            const double number = SpreadCell::toExcelNumber(cell.value(), &ok).toNumber();
            if (!ok)
                return false;
            v = Primitive::Number(number);
        } else {
            return impossible;
        }
        break;
    case DATATYPE_STRING: {
        if (t != DATATYPE_STRING)
            return impossible;
        // A stored text is its own worksheet text; only other kinds need the conversion.
        const Primitive& stored = cell.value();
        const QString text = stored.isString() ? stored.getString().q_str() : SpreadCell::toExcelString(stored).q_str();
        if (op == CriterionOperator::Equal || op == CriterionOperator::NotEqual)
            return wildcardMatches(value.getString().q_str(), text) == (op == CriterionOperator::Equal);
        // Texts order as a sort orders them, case ignored.
        const int order = SpreadCell::compareTexts(text, value.getString().q_str());
        return compareOrdered(Primitive::Integer(order), Primitive::Integer(0), op);
    }
    case DATATYPE_BOOLEAN:
        if (t != DATATYPE_BOOLEAN)
            return impossible;
        v = cell.cellValue();
        break;
    default:
        return impossible;
    }
    return compareOrdered(v, value, op);
}

} // namespace jex::objects::spread
