// The texts a number editor lets a person type: whole numbers of each kind, the beginnings of
// them, and nothing else.

#include <jex_ui/widgets/number_text_validator.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using Kind = QNumberTextValidator::Kind;

struct Case {
    const char* text;
    QValidator::State number;
    QValidator::State fixed;
};

TEST(NumberTextValidator, JudgesTextsAsTheValuesAreRead) {
    constexpr auto A = QValidator::Acceptable, I = QValidator::Intermediate, N = QValidator::Invalid;
    const Case cases[] = {
        {"", I, I},          {"-", I, I},         {"+", I, N},       {".", I, I},        {"380", A, A},
        {"-1.5", A, A},      {"1.", A, A},        {".5", A, A},      {"-1.5e3", A, N},   {"1e", I, N},
        {"1e-", I, N},       {"2E+10", A, N},     {"abc", N, N},     {"abc-1.5e3", N, N}, {"12x", N, N},
        {"e3", N, N},        {"1.2.3", N, N},     {" 1", N, N},      {"1 ", N, N},       {"--1", N, N},
        {"1e3e", N, N},      {"nan", N, N},       {"0x10", N, N},    {"\xef\xbc\x93", N, N},
        // Numbers past the largest of their kind are no numbers; one too small for a double is
        // its nearest, 0.
        {"1e308", A, N},     {"1e999", N, N},     {"-1e999", N, N},  {"1e99999999999", N, N}, {"1e-999", A, N},
        {"1.7976931348623157e308", A, N},         {"1.8e308", N, N},
        {"922337203685477.5807", A, A},           {"-922337203685477.5808", A, A},
        {"922337203685477.5808", A, N},           {"922337203685478", A, N},
        {"-922337203685477.5809", A, N},          {"00000000000000000000922337203685477", A, A},
        {"99999999999999999999", A, N},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(QNumberTextValidator::validate(text, Kind::Number), c.number);
        EXPECT_EQ(QNumberTextValidator::validate(text, Kind::Fixed), c.fixed);
        QNumberTextValidator editor(nullptr, Kind::Number);
        QString typed = text;
        int at = 0;
        EXPECT_EQ(editor.validate(typed, at), c.number);
    }
}

} // namespace
} // namespace jex::test
