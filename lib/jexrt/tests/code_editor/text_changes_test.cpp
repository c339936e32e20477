// The edits that turn one text into another: only the lines that differ, cut to the bytes that
// differ at whole characters, in a time that grows with the texts' length (200,000 lines, every
// line changed or the lines shuffled) and not with its square.

#include <jexrt/widgets/code_editor/text_changes.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <random>
#include <string>

namespace jex::test {
namespace {

// The old text with the changes applied, from the last back.
std::string applied(const std::string& before, const std::string& after, const std::vector<TextChange>& changes) {
    std::string text = before;
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        text.replace(c->from, c->to - c->from, after.substr(c->insertFrom, c->insertTo - c->insertFrom));
    return text;
}

// Whether the changes are ascending and apart, and each cut at whole UTF-8 characters.
bool wellFormed(const std::string& before, const std::string& after, const std::vector<TextChange>& changes) {
    const auto starts = [](const std::string& s, std::size_t at) {
        return at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
    };
    std::size_t last = 0;
    for (const TextChange& c : changes) {
        if (c.from < last || c.to < c.from || c.insertTo < c.insertFrom || c.to > before.size() ||
            c.insertTo > after.size())
            return false;
        if (!starts(before, c.from) || !starts(before, c.to) || !starts(after, c.insertFrom) ||
            !starts(after, c.insertTo))
            return false;
        last = c.to + 1;
    }
    return true;
}

struct Case {
    const char* name;
    std::string before;
    std::string after;
    std::vector<TextChange> expected;
};

TEST(TextChanges, OnlyWhatDiffersIsReplaced) {
    // "\xf0\x9f\x98\x80" and "\xf0\x9f\x98\x81" are two emoji outside the BMP that share their
    // first three bytes; "\xc3\xa9" and "\xc3\xa8" are two accented letters.
    const std::vector<Case> cases{
        {"equal texts", "a\nb\n", "a\nb\n", {}},
        {"both empty", "", "", {}},
        {"into an empty text", "", "x\n", {{0, 0, 0, 2}}},
        {"all of it away", "x\ny\n", "", {{0, 4, 0, 0}}},
        {"a line between two", "a\nc\n", "a\nb\nc\n", {{2, 2, 2, 4}}},
        {"a line away", "a\nb\nc\n", "a\nc\n", {{2, 4, 2, 2}}},
        {"a digit in a line", "\tx = 40;\n\ty = 3;\n", "\tx = 60;\n\ty = 3;\n", {{5, 6, 5, 6}}},
        {"two places far apart", "A\n1\n2\n3\n4\nB\n", "A2\n1\n2\n3\n4\nB2\n", {{1, 1, 1, 2}, {11, 11, 12, 13}}},
        {"a last line without its end", "a\nb", "a\nbc", {{3, 3, 3, 4}}},
        {"an emoji for another", "k = \"\xf0\x9f\x98\x80\";\n", "k = \"\xf0\x9f\x98\x81\";\n", {{5, 9, 5, 9}}},
        {"an accented letter for another", "\xc3\xa9t\xc3\xa9\n", "\xc3\xa9t\xc3\xa8\n", {{3, 5, 3, 5}}},
        {"a line end of two characters kept", "a\r\nb\r\n", "a\r\nc\r\n", {{3, 4, 3, 4}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextChange> changes = textChanges(c.before, c.after);
        EXPECT_EQ(changes, c.expected) << c.name;
        EXPECT_EQ(applied(c.before, c.after, changes), c.after) << c.name;
        EXPECT_TRUE(wellFormed(c.before, c.after, changes)) << c.name;
    }
}

// A form's script of many controls, each line its own but for the braces and blank lines, with
// a character outside the BMP in every title.
std::string controls(int count, int shift = 0) {
    std::string text = "Form form1 {\n";
    for (int i = 0; i < count; ++i)
        text += "\tButton b" + std::to_string(i) + " {\n\t\tx = " + std::to_string(i + shift) +
                ";\n\t\ttitle = \"\xf0\x9f\x98\x80 " + std::to_string(i) + "\";\n\t}\n\n";
    return text + "}\n";
}

TEST(TextChanges, ManyScatteredEditsEachStayTheirOwn) {
    // Every tenth control moved: far more edits than a short walk takes, each found all the same
    // between the lines that the texts hold once.
    std::string before = controls(1000);
    std::string after = before;
    for (int i = 0; i < 1000; i += 10) {
        const std::string from = "\tButton b" + std::to_string(i) + " {\n\t\tx = " + std::to_string(i) + ";";
        after.replace(after.find(from), from.size(), "\tButton b" + std::to_string(i) + " {\n\t\tx = " +
                                                         std::to_string(i) + "5;");
    }
    const std::vector<TextChange> changes = textChanges(before, after);
    EXPECT_EQ(changes.size(), 100u);
    for (const TextChange& c : changes)
        EXPECT_EQ(c.to - c.from, 0u) << "each only inserts its digit";
    EXPECT_EQ(applied(before, after, changes), after);
}

TEST(TextChanges, TwoHundredThousandLinesTakeTimeInProportion) {
    // 40,000 controls of five lines: every x changed, then the controls' order reversed, so that
    // a quadratic search would compare billions of lines.
    const std::string before = controls(40000);
    const std::string shifted = controls(40000, 7);
    std::string reversed = "Form form1 {\n";
    {
        std::vector<std::string> blocks;
        for (std::size_t at = before.find("\tButton"); at != std::string::npos;) {
            const std::size_t next = before.find("\tButton", at + 1);
            blocks.push_back(before.substr(at, (next == std::string::npos ? before.size() - 2 : next) - at));
            at = next;
        }
        std::reverse(blocks.begin(), blocks.end());
        for (const std::string& block : blocks)
            reversed += block;
        reversed += "}\n";
    }
    for (const std::string* after : {&shifted, static_cast<const std::string*>(&reversed)}) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<TextChange> changes = textChanges(before, *after);
        EXPECT_LT(timer.elapsed(), 20000) << "a few hundred milliseconds in a debug build";
        EXPECT_EQ(applied(before, *after, changes), *after);
        EXPECT_TRUE(wellFormed(before, *after, changes));
    }
}

} // namespace
} // namespace jex::test
