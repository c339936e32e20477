// CSV and JSON texts against Python's csv and json, on cases generated from a fixed seed.
// CSV: tables whose cells hold quotes, separators, line ends of every kind, TABs, blanks,
// characters outside the BMP and byte-order marks, written by Python's csv.writer and loaded
// (with and without a byte-order mark), and made cell by cell and written by toString for
// Python's csv.reader; each side must read the table the other wrote. JSON: values with
// escapes, surrogates (lone ones too), control characters, huge and tiny numbers, large
// integers and deep nesting, written by Python's json.dumps in its several forms, and broken
// texts every reader refuses; what Python's json.loads reads from our toString of a text must
// be what it reads from the text, and what one side refuses the other refuses.

#include "converter_peer.h"
#include "core_script_support.h"
#include "python_sweep.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace jex::test {
namespace {

const char* const kPython = R"PY(
import sys, json, random, csv, io
# Deep nesting is written and read whatever Python's default limit of its own frames.
sys.setrecursionlimit(100000)

CELL_PARTS = ['a', 'b', 'x y', ' ', '\t', ',', '"', '""', '\n', '\r', '\r\n', ';', 'é', '😀', "'", '=1', '\ufeff']

def table(r):
    rows, cols = r.randint(1, 5), r.randint(1, 4)
    return [[''.join(r.choice(CELL_PARTS) for _ in range(r.randint(0, 3))) for _ in range(cols)] for _ in range(rows)]

def csv_case(r):
    t = table(r)
    out = io.StringIO(newline='')
    csv.writer(out, lineterminator=r.choice(['\r\n', '\n'])).writerows(t)
    text = out.getvalue()
    bom = r.random() < 0.2
    return {'table': t, 'bytes': (('\ufeff' if bom else '') + text).encode('utf-8').hex()}

def read_csv(text):
    return [row for row in csv.reader(io.StringIO(text, newline=''))]

def value(r, depth):
    k = r.random()
    if depth > 0 and k < 0.25:
        return [value(r, depth - 1) for _ in range(r.randint(0, 4))]
    if depth > 0 and k < 0.5:
        return {''.join(r.choice('abé😀"\\/\n\u0001 ') for _ in range(r.randint(0, 4))): value(r, depth - 1)
                for _ in range(r.randint(0, 4))}
    k = r.random()
    if k < 0.15: return r.choice([True, False, None])
    if k < 0.35: return r.choice([0, 1, -1, 2**31, -2**31 - 1, 2**53, 2**53 + 1, 2**63 - 1, -2**63, 2**64, 10**20, r.randint(-10**6, 10**6)])
    if k < 0.55: return r.choice([0.5, -0.0, 0.1, 1e308, 5e-324, 2.5e-300, 1.7976931348623157e308, 123456.789, r.uniform(-1e6, 1e6), 1e21, 1e-7])
    return ''.join(r.choice(['a', '"', '\\', '/', '\n', '\t', '\u0000', '\u001f', '\u007f', 'é', '\u2028', '😀', '\ud800', '\udc00', ' ']) for _ in range(r.randint(0, 6)))

BROKEN = ['[1,]', "{'a': 1}", '[NaN]', '[Infinity]', '[01]', '{a: 1}', '[1] // c', '[1', '["a\x01"]', '["\\u12"]', '[1] 2',
          '[.5]', '[1.]', '[-]', '[+1]', '{"a" 1}', '["\\x41"]', '[tru]', '', ' ', '{"a":1,}', '[1e]', '["\\ud800"]', '[-0]', '[1E400]']

def json_case(r):
    if r.random() < 0.2:
        text = r.choice(BROKEN)
    else:
        top = r.choice([list, dict])
        v = value(r, r.randint(1, 5))
        v = v if isinstance(v, (list, dict)) else [v]
        if r.random() < 0.05:
            for _ in range(r.choice([100, 600, 1023, 1100])):
                v = [v]
        text = json.dumps(v, ensure_ascii=r.random() < 0.5, indent=r.choice([None, None, 2, '\t']),
                          separators=r.choice([None, (',', ':'), (' , ', ' : ')]))
        if r.random() < 0.1:
            text = r.choice([' ', '\n', '\t', '\r\n']) + text + r.choice(['', ' ', '\n'])
    return {'text': text}

def seen(text, model=lambda v: v):
    """What json.loads reads, as canonical text, or 'refused'."""
    try:
        return json.dumps(model(json.loads(text)), sort_keys=True, ensure_ascii=True)
    except (ValueError, RecursionError):
        return 'refused'

def doubles(v):
    """The value as Qt's JSON holds and writes it, read back: numbers are doubles, a whole one
    below 2**64 written in positional form (so read as an integer, and no negative zero), a
    larger one in the shorter of the positional and the exponent forms."""
    import decimal, math
    if isinstance(v, list): return [doubles(x) for x in v]
    if isinstance(v, dict): return {k: doubles(x) for k, x in v.items()}
    if isinstance(v, bool) or v is None or isinstance(v, str): return v
    f = float(v)
    if not math.isfinite(f) or f != int(f): return f
    whole = int(decimal.Decimal(repr(f)))
    if abs(f) < 2**64: return whole
    mantissa, exponent = repr(abs(f)).split('e')
    digits = mantissa.replace('.', '')
    if len(str(abs(whole))) <= len(digits) + (1 if len(digits) > 1 else 0) + 2 + max(2, len(exponent.lstrip('+-0') or '0')):
        return whole
    return f

def lenient(text):
    """The text as Qt's reader reads it: a fraction without digits before or after its point
    given a zero, an escape of another letter that letter, a control character in a string
    escaped."""
    import re
    text = re.sub(r'([0-9])\.(?![0-9])', r'\1.0', re.sub(r'(?<![0-9])\.([0-9])', r'0.\1', text))
    text = re.sub(r'\\([^"\\/bfnrtu])', r'\1', text)
    return re.sub(r'[\x00-\x1f]', lambda m: '\\u%04x' % ord(m.group(0)) if m.group(0) not in ' \t\n\r' else m.group(0), text)

def finite(text):
    """What json.loads reads without NaN, Infinity or a number beyond the doubles."""
    def refuse(x):
        raise ValueError(x)
    def number(x):
        f = float(x)
        if f in (float('inf'), float('-inf')):
            raise ValueError(x)
        return f
    try:
        json.loads(text, parse_constant=refuse, parse_float=number)
        return 'read'
    except (ValueError, RecursionError):
        return 'refused'

if sys.argv[1] == 'make':
    r = random.Random(int(sys.argv[2]))
    n = int(sys.argv[3])
    cases = {'csv': [csv_case(r) for _ in range(n)], 'json': [json_case(r) for _ in range(n)]}
    for c in cases['csv']:
        c['read'] = read_csv(bytes.fromhex(c['bytes']).decode('utf-8-sig'))
    for c in cases['json']:
        c['seen'] = seen(c['text'])
        c['doubles'] = seen(c['text'], doubles)
        c['lenient'] = seen(lenient(c['text']), doubles)
        c['finite'] = finite(c['text'])
        c['text'] = c['text'].encode('utf-16-le', 'surrogatepass').hex()
    for c in cases['csv']:
        c['table'] = [[cell.encode('utf-16-le', 'surrogatepass').hex() for cell in row] for row in c['table']]
        c['read'] = [[cell.encode('utf-16-le', 'surrogatepass').hex() for cell in row] for row in c['read']]
    print(json.dumps(cases))
else:
    ours = json.load(sys.stdin)
    text = lambda h: bytes.fromhex(h).decode('utf-16-le', 'surrogatepass')
    print(json.dumps({'csv': [read_csv(text(t)) for t in ours['csv']], 'json': [seen(text(t)) for t in ours['json']]}))
)PY";


// A table as one text, rows by U+0002, cells by U+0001.
QString tableText(const QJsonArray& rows, bool hex) {
    QStringList lines;
    for (const QJsonValue& row : rows) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(hex ? sweep::fromHex16(cell.toString()) : cell.toString());
        lines.append(cells.join(QChar(1)));
    }
    return lines.join(QChar(2));
}

const char* const kScript = R"JEX(
function cellsOf(c) {
  var t = "";
  for (var r = 0; r < c.rows; r++) {
    if (r) t = t + "\u0002";
    for (var k = 0; k < c.columns; k++) t = t + (k ? "\u0001" : "") + c.getCell(r, k);
  }
  return t;
}
function csvRead(b) {
  var c = new CsvDocument();
  try { c.load(new ByteStream(b)); } catch (x) { return "refused " + x.message; }
  return cellsOf(c);
}
function csvWritten(rows) {
  var c = new CsvDocument();
  for (var k = 0; k < rows[0].length; k++) c.insertColumn();
  for (var r = 0; r < rows.length; r++) { c.insertRow(); for (var k = 0; k < rows[r].length; k++) c.setCell(r, k, rows[r][k]); }
  return c.toString();
}
function jsonWritten(text) {
  var j = new JsonDocument();
  try { j.parse(text); } catch (x) { return "refused"; }
  return j.toString();
}
)JEX";

class TextSweep : public CoreScript {
protected:
    TextSweep() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

// What the reference lists, with what Python gives: a TAB that begins a line is dropped, a
// row shorter than the first is filled up with empty cells, and a wider one is refused.
const char* csvListed(const QString& ours, const QJsonArray& rows) {
    int width = -1;
    bool ragged = false;
    for (const QJsonValue& row : rows) {
        const int cells = row.toArray().size();
        ragged = ragged || (width >= 0 && cells != width);
        width = width < 0 ? cells : width;
    }
    if (ragged)
        return "rows of another width than the first filled up or refused";
    // Row by row: as Python reads it, or with the TABs its first cell begins with dropped.
    const QStringList mine = ours.split(QChar(2));
    const QStringList python = tableText(rows, true).split(QChar(2));
    if (mine.size() != python.size())
        return nullptr;
    for (int i = 0; i < mine.size(); ++i) {
        QString tabless = python[i];
        if (mine[i] != python[i] && mine[i] != tabless.remove(QRegularExpression(QStringLiteral("^\\t+"))))
            return nullptr;
    }
    return "TABs at the start of a line dropped";
}

// What the reference lists, with what Python gives: numbers are doubles, as Qt's JSON holds
// them (integers beyond 2^53 rounded, whole numbers written without a fraction, no negative
// zero); Qt's reader reads a fraction without digits before or after its point, an escape of
// another letter and a control character in a string, and refuses NaN, Infinity and numbers
// beyond the doubles, which Python's json reads; a document nested deeper than 1024 levels is
// refused.
const char* jsonListed(const std::string& ours, const QJsonObject& c, const QString& text) {
    if (ours == c.value(QStringLiteral("doubles")).toString().toStdString())
        return "numbers as doubles";
    if (ours == c.value(QStringLiteral("lenient")).toString().toStdString())
        return "Qt's leniencies (a fraction's missing digits, an escape of another letter, a control character in a string)";
    if (ours == "refused" && c.value(QStringLiteral("finite")).toString() == QLatin1String("refused") &&
        c.value(QStringLiteral("seen")).toString() != QLatin1String("refused"))
        return "NaN, Infinity and numbers beyond the doubles refused";
    int depth = 0, deepest = 0;
    for (const QChar ch : text) {
        depth += ch == QLatin1Char('[') || ch == QLatin1Char('{') ? 1 : ch == QLatin1Char(']') || ch == QLatin1Char('}') ? -1 : 0;
        deepest = std::max(deepest, depth);
    }
    if (ours == "refused" && deepest > 1024)
        return "documents nested deeper than 1024 levels refused";
    return nullptr;
}

TEST_F(TextSweep, CsvAndJsonAreReadAndWrittenAsPythonReadsAndWritesThem) {
    const QString program = QString::fromUtf8(kPython);
    const char* seed = std::getenv("JEX_SWEEP_SEED");
    const int count = sweep::caseCount(40);
    const QJsonObject cases = sweep::python(program, QByteArray(),
                                            {QStringLiteral("make"), QString::fromLatin1(seed ? seed : "20240607"),
                                             QString::number(count)})
                                  .object();
    const QJsonArray csvCases = cases.value(QStringLiteral("csv")).toArray();
    const QJsonArray jsonCases = cases.value(QStringLiteral("json")).toArray();
    ASSERT_EQ(csvCases.size(), count);
    ASSERT_EQ(jsonCases.size(), count);
    std::string script = kScript;
    for (const QJsonValue& c : csvCases) {
        const QJsonObject o = c.toObject();
        std::string rows = "[";
        for (const QJsonValue& row : o.value(QStringLiteral("table")).toArray()) {
            rows += rows.size() > 1 ? ", [" : "[";
            std::string cells;
            for (const QJsonValue& cell : row.toArray())
                cells += (cells.empty() ? "" : ", ") + sweep::literalOf(sweep::fromHex16(cell.toString()));
            rows += cells + "]";
        }
        rows += "]";
        script += "out.report(csvRead(" + byteArrayOf(QByteArray::fromHex(o.value(QStringLiteral("bytes")).toString().toLatin1())) +
                  "), csvWritten(" + rows + "));\n";
    }
    for (const QJsonValue& c : jsonCases)
        script += "out.report(jsonWritten(" + sweep::literalOf(sweep::fromHex16(c.toObject().value(QStringLiteral("text")).toString())) + "));\n";
    run(script);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(2 * count)) << ::testing::PrintToString(lines).substr(0, 3000);
    QJsonArray writtenCsv, writtenJson;
    for (int i = 0; i < count; ++i) {
        writtenCsv.append(sweep::toHex16(values[static_cast<std::size_t>(i)][1].toQString()));
        writtenJson.append(sweep::toHex16(values[static_cast<std::size_t>(count + i)][0].toQString()));
    }
    const QJsonObject reread = sweep::python(program,
                                             QJsonDocument(QJsonObject{{QStringLiteral("csv"), writtenCsv},
                                                                       {QStringLiteral("json"), writtenJson}})
                                                 .toJson(),
                                             {QStringLiteral("views")})
                                   .object();
    sweep::Differences csv("CSV");
    for (int i = 0; i < count; ++i) {
        csv.countCase();
        const QJsonObject c = csvCases[i].toObject();
        const QString table = tableText(c.value(QStringLiteral("table")).toArray(), true);
        const std::string what = "table " + std::to_string(i) + " " + table.toStdString();
        const QString read = values[static_cast<std::size_t>(i)][0].toQString();
        // What Python's own reader reads from the text its writer wrote.
        const QJsonArray pythonRead = c.value(QStringLiteral("read")).toArray();
        csv.compare(what + " (read from Python's text)", read.toStdString(), tableText(pythonRead, true).toStdString(),
                    csvListed(read, pythonRead));
        const QString back = tableText(reread.value(QStringLiteral("csv")).toArray()[i].toArray(), false);
        csv.compare(what + " (our text " + values[static_cast<std::size_t>(i)][1].toQString().toStdString() + " read by Python)",
                    back.toStdString(), table.toStdString());
    }
    sweep::Differences json("JSON");
    for (int i = 0; i < count; ++i) {
        json.countCase();
        const QJsonObject c = jsonCases[i].toObject();
        const QString text = sweep::fromHex16(c.value(QStringLiteral("text")).toString());
        const QString ours = values[static_cast<std::size_t>(count + i)][0].toQString();
        const std::string theirs = c.value(QStringLiteral("seen")).toString().toStdString();
        const std::string back = ours == QLatin1String("refused") ? "refused"
                                                                    : reread.value(QStringLiteral("json")).toArray()[i].toString().toStdString();
        json.compare("text " + std::to_string(i) + " " + text.left(300).toStdString() + " (ours: " + ours.left(300).toStdString() + ")",
                     back, theirs, jsonListed(back, c, text));
    }
}

} // namespace
} // namespace jex::test
