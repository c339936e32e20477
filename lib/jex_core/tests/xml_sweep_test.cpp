// XML documents against Python's ElementTree, on documents generated from a fixed seed:
// namespaces, entities of an internal subset, CDATA sections, comments, instructions,
// attributes with both quotes, tabs and line ends, characters outside the BMP and references,
// in the encodings UTF-8, UTF-16, ISO-8859-1, US-ASCII and windows-1252, and one in five
// broken as readers refuse (a wrong end tag, a second element, a repeated attribute, an
// undefined entity or prefix, "--" in a comment, a forbidden character). Each is loaded and
// saved: a document ElementTree refuses is refused, and of one it reads, the tree our DOM
// reads and what ElementTree reads from our saved bytes are what it reads from the input
// (blank text between elements aside, which the reading keeps no node of).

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
import sys, json, random, xml.etree.ElementTree as ET

def view(data):
    """What ElementTree reads: a text of the element tree, blank texts left out, or 'refused'."""
    try:
        parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
        parser.feed(data)
        root = parser.close()
    except ET.ParseError:
        return 'refused'
    out = []
    def text(t):
        if t is not None and t.strip(' \t\r\n'):
            out.append('T' + t)
    def walk(e):
        if e.tag is ET.Comment:
            out.append('C' + (e.text or ''))
        elif e.tag is ET.PI:
            out.append('P' + (e.text or ''))
        else:
            out.append('E' + e.tag)
            for k in sorted(e.attrib):
                out.append('A' + k + '=' + e.attrib[k])
            text(e.text)
            for c in e:
                walk(c)
                text(c.tail)
            out.append('/')
    walk(root)
    # Adjacent texts are one.
    merged = []
    for item in out:
        if merged and item[0] == 'T' and merged[-1][0] == 'T':
            merged[-1] += item[1:]
        else:
            merged.append(item)
    return '\x01'.join(merged)

ENCODINGS = ['UTF-8', 'UTF-8', 'ISO-8859-1', 'US-ASCII', 'windows-1252', 'UTF-16']
CODECS = {'UTF-8': 'utf-8', 'ISO-8859-1': 'latin-1', 'US-ASCII': 'ascii', 'windows-1252': 'cp1252', 'UTF-16': 'utf-16'}
CHARS = 'abcxyz019 _-.' + 'éüßØ' + '€中文あ' + '\U0001F600\U00010348' + '"\'<>&\t\n\r' + '\u00a0\u3000'
NAMES = ['a', 'b', 'item', 'x-y', 'n.1', '_u', 'é', '中']
URIS = ['urn:a', 'urn:b', 'http://example.com/ns?x=1&y=2']

def generated(r):
    enc = r.choice(ENCODINGS)
    codec = CODECS[enc]
    def holds(c):
        try:
            c.encode(codec)
            return True
        except UnicodeEncodeError:
            return False
    def chars(n, extra=''):
        return ''.join(r.choice(CHARS + extra) for _ in range(n))
    def escaped(t, attribute):
        out = []
        for c in t:
            if c == '&': out.append(r.choice(['&amp;', '&#38;', '&#x26;']))
            elif c == '<': out.append('&lt;')
            elif c == '>' and r.random() < 0.5: out.append('&gt;')
            elif c == '"' and attribute: out.append('&quot;')
            elif c == "'" and attribute and r.random() < 0.5: out.append('&apos;')
            elif c == '\n' and attribute and r.random() < 0.5: out.append('&#10;')
            elif c == '\t' and attribute and r.random() < 0.5: out.append('&#9;')
            elif not holds(c) or r.random() < 0.1: out.append('&#x%x;' % ord(c))
            else: out.append(c)
        return ''.join(out)
    def name():
        n = r.choice(NAMES)
        return n if all(holds(c) for c in n) else 'n'
    entities = r.random() < 0.2
    depth_limit = r.randint(1, 4)
    prefixes = {}
    def element(depth):
        parts = []
        tag = name()
        attrs = []
        if r.random() < 0.25:
            p = r.choice(['p', 'q'])
            attrs.append('xmlns:%s="%s"' % (p, escaped(r.choice(URIS), True)))
            tag = p + ':' + tag
        if r.random() < 0.15:
            attrs.append('xmlns="%s"' % escaped(r.choice(URIS), True))
        used = set()
        for _ in range(r.randint(0, 3)):
            an = name()
            if an in used: continue
            used.add(an)
            q = r.choice(['"', "'"])
            v = escaped(chars(r.randint(0, 6)), True)
            if q == "'": v = v.replace("'", '&apos;')
            else: v = v.replace('"', '&quot;')
            attrs.append('%s=%s%s%s' % (an, q, v, q))
        parts.append('<' + tag + ''.join(' ' + a for a in attrs))
        kids = r.randint(0, 4) if depth < depth_limit else 0
        if kids == 0 and r.random() < 0.5:
            parts.append('/>')
            return ''.join(parts)
        parts.append('>')
        for _ in range(kids):
            k = r.random()
            if k < 0.35:
                parts.append(element(depth + 1))
            elif k < 0.6:
                parts.append(escaped(chars(r.randint(1, 8)), False))
            elif k < 0.7:
                body = ''.join(c for c in chars(r.randint(0, 6), ']') if holds(c))
                parts.append('<![CDATA[' + body.replace(']]>', ']] >') + ']]>')
            elif k < 0.8:
                body = ''.join(c for c in chars(r.randint(0, 6)) if holds(c)).replace('-', '')
                parts.append('<!--' + body + '-->')
            elif k < 0.88:
                body = ''.join(c for c in chars(r.randint(0, 5)) if holds(c)).replace('?>', '')
                parts.append('<?pi ' + body + '?>')
            elif entities:
                parts.append('&e;')
            else:
                parts.append(' \n ')
        parts.append('</' + tag + '>')
        return ''.join(parts)
    body = element(0)
    head = '<?xml version="1.0" encoding="%s"?>\n' % enc if enc != 'UTF-8' or r.random() < 0.5 else ''
    doctype = '<!DOCTYPE %s [<!ENTITY e "%s">]>\n' % ('r', escaped(chars(3).replace('%', ''), True)) if entities else ''
    text = head + doctype + (r.choice(['', '<!--top-->\n', '<?top x?>\n']) if r.random() < 0.3 else '') + body
    # Faults every reader refuses.
    if r.random() < 0.2:
        fault = r.randint(0, 11)
        if fault == 0: text = text.replace('</', '</x', 1) if '</' in text else text + '<'
        elif fault == 1: text += '<second/>'
        elif fault == 2: text = text.replace('>', ' a="1" a="2">', 1) if not text.startswith('<?') else text + 'x'
        elif fault == 3: text = text[:len(text) // 2]
        elif fault == 4: text = text.replace(body, body[:-1] + '&undefined;' if False else body.replace('>', '>&undefined;', 1))
        elif fault == 5: text = text.replace(body, body.replace('>', '><!-- a -- b -->', 1))
        elif fault == 6: text = text.replace(body, body.replace('>', '>&#0;', 1))
        elif fault == 7: text = text.replace(body, body.replace('>', '>]]>', 1))
        elif fault == 8: text = text.replace(body, body.replace('>', '><u:x/>', 1))
        elif fault == 9: text = text.replace(body, body.replace('>', '>\x01', 1))
        elif fault == 10: text = text.replace(body, body.replace('>', '><1a/>', 1))
        else: text = text.replace(body, body.replace('>', '>&#xD800;', 1))
    data = text.encode(codec)
    return data

if sys.argv[1] == 'make':
    r = random.Random(int(sys.argv[2]))
    docs = [generated(r) for _ in range(int(sys.argv[3]))]
    print(json.dumps([{'bytes': d.hex(), 'view': view(d)} for d in docs]))
else:
    print(json.dumps([view(bytes.fromhex(h)) for h in json.load(sys.stdin)]))
)PY";

// The script's view of an element, as the Python program's: items parted by U+0001, "E" and
// the expanded name, "A" name=value, "T" text, "C" comment, "P" instruction, "/" an end.
const char* const kView = R"JEX(
namespace T { class Sink {
  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }
  function write(b) { bytes = b; }
} }
function named(n) { var u = n.namespaceURI; return u != "" ? "{" + u + "}" + n.localName : n.nodeName; }
function viewOf(n) {
  var t = n.nodeType;
  if (t == 3 || t == 4) return "\u0001T" + n.nodeValue;
  if (t == 7) return "\u0001P" + n.nodeName + (n.nodeValue != "" ? " " + n.nodeValue : "");
  if (t == 8) return "\u0001C" + n.nodeValue;
  var out = "";
  if (t == 1) {
    out = "\u0001E" + named(n);
    var list = n.attributes;
    for (var i = 0; i < list.length; i++) {
      var a = list.item(i); var an = a.nodeName;
      if (an != "xmlns" && an.left(6) != "xmlns:") out = out + "\u0001A" + named(a) + "=" + a.nodeValue;
    }
  }
  var kids = n.childNodes;
  for (var k = 0; k < kids.length; k++) out = out + viewOf(kids[k]);
  return t == 1 ? out + "\u0001/" : out;
}
function tried(b) {
  var d = new XmlDocument();
  try { d.load(new ByteStream(b)); } catch (x) { out.report("refused", x.message); return; }
  var s = new T::Sink();
  try { d.save(s); } catch (x) { out.report(viewOf(d.documentElement), "save failed " + x.message); return; }
  out.report(viewOf(d.documentElement), s.bytes);
}
)JEX";

// The items of a view, each element's attributes in the order of their names; texts joined
// unless `nodes`, where each text node stays an item of its own.
QStringList itemsOf(const QString& view, bool nodes) {
    QStringList items;
    for (const QString& item : view.split(QChar(1), Qt::SkipEmptyParts)) {
        if (!nodes && item.startsWith(QLatin1Char('T')) && !items.isEmpty() && items.back().startsWith(QLatin1Char('T')))
            items.back() += item.midRef(1);
        else
            items.append(item);
    }
    for (int i = 0; i < items.size();) {
        int end = i;
        while (end < items.size() && items[end].startsWith(QLatin1Char('A')))
            ++end;
        std::sort(items.begin() + i, items.begin() + end, [](const QString& a, const QString& b) {
            return a.left(a.indexOf(QLatin1Char('='))) < b.left(b.indexOf(QLatin1Char('=')));
        });
        i = end == i ? i + 1 : end;
    }
    return items;
}

// A view with adjacent texts joined, blank ones left out and each element's attributes in
// the order of their names.
std::string canonical(const QString& view) {
    if (view == QLatin1String("refused"))
        return "refused";
    QStringList kept = itemsOf(view, false);
    // Blank in the XML sense only: a no-break space is text.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const QString& item) {
                                  return item.startsWith(QLatin1Char('T')) &&
                                         !item.mid(1).contains(QRegularExpression(QStringLiteral("[^ \\t\\r\\n]")));
                              }),
               kept.end());
    return kept.join(QLatin1String(" | ")).toStdString();
}

// What the reference lists, with what Python gives: the reading keeps no text node made of
// blanks, also where one stands beside a CDATA section, whose text ElementTree reads as part
// of one text. Our text nodes of each run, with blanks put back between them, must give
// ElementTree's text.
const char* xmlListed(const QString& ours, const std::string& theirs) {
    if (ours == QLatin1String("refused") || theirs == "refused")
        return nullptr;
    const QStringList mine = itemsOf(ours, true);
    const QStringList python = QString::fromStdString(theirs).split(QStringLiteral(" | "));
    int k = 0;
    for (int i = 0; i < mine.size();) {
        if (k >= python.size())
            return nullptr;
        if (!mine[i].startsWith(QLatin1Char('T'))) {
            if (mine[i] != python[k])
                return nullptr;
            ++i;
            ++k;
            continue;
        }
        QString pattern = QStringLiteral("^[ \\t\\r\\n]*");
        QString run;
        for (; i < mine.size() && mine[i].startsWith(QLatin1Char('T')); ++i) {
            pattern += QRegularExpression::escape(mine[i].mid(1)) + QStringLiteral("[ \\t\\r\\n]*");
            run += mine[i].midRef(1);
        }
        // A blank run (a section of blanks) is one the view leaves out.
        if (!run.contains(QRegularExpression(QStringLiteral("[^ \\t\\r\\n]"))) && !python[k].startsWith(QLatin1Char('T')))
            continue;
        if (!python[k].startsWith(QLatin1Char('T')) ||
            !QRegularExpression(pattern + QLatin1Char('$')).match(python[k].mid(1)).hasMatch())
            return nullptr;
        ++k;
    }
    return k == python.size() ? "blank text beside a CDATA section dropped" : nullptr;
}

class XmlSweep : public CoreScript {
protected:
    XmlSweep() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

TEST_F(XmlSweep, WhatElementTreeReadsAndRefusesIsWhatWeReadSaveAndRefuse) {
    const QString program = QString::fromUtf8(kPython);
    const char* seed = std::getenv("JEX_SWEEP_SEED");
    const QJsonArray cases = sweep::python(program, QByteArray(),
                                           {QStringLiteral("make"), QString::fromLatin1(seed ? seed : "20240607"),
                                            QString::number(sweep::caseCount(60))})
                                 .array();
    ASSERT_EQ(cases.size(), sweep::caseCount(60));
    std::string script = kView;
    std::vector<QByteArray> inputs;
    for (const QJsonValue& c : cases) {
        inputs.push_back(QByteArray::fromHex(c.toObject().value(QStringLiteral("bytes")).toString().toLatin1()));
        script += "tried(" + byteArrayOf(inputs.back()) + ");\n";
    }
    run(script);
    ASSERT_EQ(values.size(), inputs.size()) << ::testing::PrintToString(lines).substr(0, 2000);
    // What ElementTree reads from the bytes we saved, in one more run.
    QJsonArray saved;
    for (const std::vector<Variant>& answer : values)
        saved.append(answer.size() == 2 && answer[1].isBinary() ? QString::fromLatin1(answer[1].toBinary()->toHex())
                                                                 : QStringLiteral("3c"));
    const QJsonArray reread = sweep::python(program, QJsonDocument(saved).toJson(), {QStringLiteral("views")}).array();
    ASSERT_EQ(reread.size(), saved.size());
    sweep::Differences differences("XML");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        differences.countCase();
        const std::string what = "document " + std::to_string(i) + ": " + inputs[i].left(600).toStdString();
        const std::string expected = canonical(cases[static_cast<int>(i)].toObject().value(QStringLiteral("view")).toString());
        const std::vector<Variant>& answer = values[i];
        const bool refused = answer[0].toQString() == QLatin1String("refused");
        const std::string read = refused ? "refused" : canonical(answer[0].toQString());
        differences.compare(what + "\n  (read)", read, expected, xmlListed(answer[0].toQString(), expected));
        if (refused || expected == "refused")
            continue;
        differences.compare(what + "\n  (saved " + (answer[1].isBinary() ? answer[1].toBinary()->left(600).toStdString()
                                                                           : answer[1].toQString().toStdString()) +
                                ")",
                            canonical(reread[static_cast<int>(i)].toString()), expected,
                            canonical(reread[static_cast<int>(i)].toString()) == read
                                ? xmlListed(answer[0].toQString(), expected)
                                : nullptr);
    }
}

} // namespace
} // namespace jex::test
