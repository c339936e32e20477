// Regular expressions against Python's re, on patterns generated from a fixed seed where both
// engines define the answer: literals, classes, the escapes \d \w \s \b (on ASCII texts, where
// Python's Unicode classes and the engine's agree), groups, alternatives, greedy and lazy
// counts, anchors, look-arounds and back references, with the flags CASELESS, MULTILINE and
// DOTALL; and look-arounds before an optional part, whose matches an engine's start-up
// optimisations may lose. Each compares the first match with its groups, replaceAll and split.

#include "core_script_support.h"
#include "python_sweep.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace jex::test {
namespace {

const char* const kPython = R"PY(
import sys, json, random, re

def pattern(r, depth, groups, classes):
    items = []
    for _ in range(r.randint(1, 4)):
        k = r.random()
        if depth > 0 and k < 0.15:
            groups.append(1)
            atom = '(' + pattern(r, depth - 1, groups, classes) + ')'
        elif depth > 0 and k < 0.25:
            atom = '(?:' + pattern(r, depth - 1, groups, classes) + '|' + pattern(r, depth - 1, groups, classes) + ')'
        elif k < 0.35:
            atom = r.choice(['[a-c]', '[^b]', '[ab1]', '[é-ü]', '[\\-a]'])
        elif k < 0.45:
            classes.append(1)
            atom = r.choice(['\\d', '\\w', '\\s', '\\W', '\\D', '\\S', '\\b', '\\B'])
        elif k < 0.5:
            atom = r.choice(['\x00', '$', '.'])
        elif k < 0.55 and groups:
            atom = '\\1'
        elif k < 0.6:
            atom = r.choice(['(?=a)', '(?!b)', '(?<=a)', '(?<!c)'])
        else:
            atom = r.choice(['a', 'b', 'c', 'ab', 'é', 'É', '1', ' ', '\\.', '\\n', 'x'])
        if atom not in ('\x00', '$', '\\b', '\\B') and not atom.startswith('(?=') and not atom.startswith('(?!') and not atom.startswith('(?<') and r.random() < 0.4:
            atom += r.choice(['*', '+', '?', '{1,2}', '{2}', '*?', '+?', '??', '{0,3}?'])
        items.append(atom)
    return ''.join(items)

FLAGS = [(0, 0), (1, re.I), (2, re.M), (4, re.S), (3, re.I | re.M)]

def answer(p, s, flags):
    c = re.compile(p, flags)
    m = c.search(s)
    found = 'none' if not m else '%d %d %s' % (m.start(), m.end(), '|'.join('-' if g is None else g for g in m.groups()))
    replaced = c.sub(lambda m: '<' + ((m.group(1) or '') if c.groups else '') + '>', s)
    parts = '|'.join(c.split(s)) if c.groups == 0 else ''
    return c, '\x01'.join([found, replaced, parts])

def case(r):
    groups, classes = [], []
    # A circumflex is the token NUL until the pattern is written.
    tokens = pattern(r, 2, groups, classes)
    alphabet = 'abc1 .\nx' + ('' if classes else 'éÉü')
    s = ''.join(r.choice(alphabet) for _ in range(r.randint(0, 10)))
    # Python's \B does not match in an empty text, where the engine's does: neither is the
    # other's answer.
    if not s and '\\B' in tokens:
        s = 'a'
    ours_flags, flags = r.choice(FLAGS)
    p = tokens.replace('\x00', '^')
    try:
        c, found = answer(p, s, flags)
        # The engine's circumflex in MULTILINE does not match after a line feed that ends the text.
        engine = answer(tokens.replace('\x00', '(?:\\A|(?<=\n)(?!\\Z))' if flags & re.M else '^'), s, flags)[1]
    except re.error:
        return None
    return {'pattern': p.encode('utf-16-le').hex(), 'subject': s.encode('utf-16-le').hex(), 'flags': ours_flags,
            'groups': c.groups, 'answer': found.encode('utf-16-le').hex(), 'engine': engine.encode('utf-16-le').hex()}

# A look-around before an optional part and what must follow: the engine's start-up
# optimisations threw such matches away ("(?=a)b*a" in "a").
def optional_after_look(r):
    look = r.choice(['(?=a)', '(?=a)', '(?=a)', '(?=[ab])', '(?=.)', '(?!b)', '(?<=b)'])
    optional = r.choice(['b', 'x', '1', '[bc]', '.', '\\d', '(?:bc)', '(b)']) + \
        r.choice(['*', '?', '{0,3}', '*?', '??', '{0,3}?'])
    tail = r.choice(['a', 'a', 'ab', 'a$', '(?:a|c)', '[ab]'])
    tokens = look + optional + tail
    # Texts with an "a" somewhere, where such a pattern has its match.
    s = ''.join(r.choice('abc1 .\nx') for _ in range(r.randint(0, 5)))
    at = r.randint(0, len(s))
    s = s[:at] + 'a' + s[at:]
    ours_flags, flags = r.choice(FLAGS)
    try:
        c, found = answer(tokens, s, flags)
    except re.error:
        return None
    return {'pattern': tokens.encode('utf-16-le').hex(), 'subject': s.encode('utf-16-le').hex(), 'flags': ours_flags,
            'groups': c.groups, 'answer': found.encode('utf-16-le').hex(), 'engine': found.encode('utf-16-le').hex()}

r = random.Random(int(sys.argv[1]))
out = []
while len(out) < int(sys.argv[2]):
    c = case(r)
    if c:
        out.append(c)
while len(out) < int(sys.argv[2]) + int(sys.argv[3]):
    c = optional_after_look(r)
    if c:
        out.append(c)
print(json.dumps(out))
)PY";


const char* const kScript = R"JEX(
function tried(p, s, f, groups) {
  var c = RegexPattern.compile(p, f);
  var m = c.matcher(s);
  var found = "none";
  if (m.hasMatch) {
    found = str(m.start()) + " " + str(m.end()) + " ";
    for (var g = 1; g <= groups; g++) found = found + (g > 1 ? "|" : "") + (m.start(g) == -1 ? "-" : m.group(g));
  }
  var parts = "";
  if (groups == 0) { var pieces = c.split(s); for (var i = 0; i < pieces.length; i++) parts = parts + (i ? "|" : "") + pieces[i]; }
  return found + "\u0001" + c.matcher(s).replaceAll(groups ? "<\\1>" : "<>") + "\u0001" + parts;
}
)JEX";

std::string flagsOf(int flags) {
    std::string out;
    const std::pair<int, const char*> names[] = {{1, "RegexPattern.CASELESS"}, {2, "RegexPattern.MULTILINE"}, {4, "RegexPattern.DOTALL"}};
    for (const auto& [bit, name] : names)
        if (flags & bit)
            out += (out.empty() ? "" : " + ") + std::string(name);
    return out.empty() ? "0" : out;
}

class RegexSweep : public CoreScript {};

TEST_F(RegexSweep, MatchesReplacementsAndPiecesAreThoseOfPythonsRe) {
    const char* seed = std::getenv("JEX_SWEEP_SEED");
    const int general = sweep::caseCount(150);
    const int afterLooks = sweep::caseCount(60);
    const int count = general + afterLooks;
    const QJsonArray cases =
        sweep::python(QString::fromUtf8(kPython), QByteArray(),
                      {QString::fromLatin1(seed ? seed : "20240607"), QString::number(general), QString::number(afterLooks)})
            .array();
    ASSERT_EQ(cases.size(), count);
    std::string script = kScript;
    for (const QJsonValue& c : cases) {
        const QJsonObject o = c.toObject();
        script += "try { out.report(tried(" + sweep::literalOf(sweep::fromHex16(o.value(QStringLiteral("pattern")).toString())) + ", " +
                  sweep::literalOf(sweep::fromHex16(o.value(QStringLiteral("subject")).toString())) + ", " +
                  flagsOf(o.value(QStringLiteral("flags")).toInt()) + ", " + std::to_string(o.value(QStringLiteral("groups")).toInt()) +
                  ")); } catch (x) { out.report(\"error \" + x.message); }\n";
    }
    LogRecorder log;
    run(script);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(count)) << ::testing::PrintToString(lines).substr(0, 3000);
    sweep::Differences differences("regex");
    for (int i = 0; i < count; ++i) {
        differences.countCase();
        const QJsonObject o = cases[i].toObject();
        const QString pattern = sweep::fromHex16(o.value(QStringLiteral("pattern")).toString());
        const QString subject = sweep::fromHex16(o.value(QStringLiteral("subject")).toString());
        const std::string ours = values[static_cast<std::size_t>(i)][0].toQString().toStdString();
        // The reference lists it: with MULTILINE, ^ does not match after a line feed that ends
        // the text, where Python's re.M matches there too.
        const bool engines = ours == sweep::fromHex16(o.value(QStringLiteral("engine")).toString()).toStdString();
        differences.compare(("/" + pattern + "/ flags " + QString::number(o.value(QStringLiteral("flags")).toInt()) + " on \"" + subject + "\"")
                                .toStdString(),
                            ours, sweep::fromHex16(o.value(QStringLiteral("answer")).toString()).toStdString(),
                            engines ? "^ with MULTILINE before the end of a text that ends in a line feed" : nullptr);
    }
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty());
}

} // namespace
} // namespace jex::test
