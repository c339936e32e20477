#pragma once

// Sweeps of generated cases against Python's standard library: each kind of case is made from
// a fixed seed, run as one script and as one Python program, and every answer compared. A
// difference that the class reference lists as this system's own (with what Python gives) is
// counted apart; any other fails the test. The counts are printed, one line a kind.
//
// JEX_SWEEP_SCALE=N runs N times as many cases (thousands for N of 100 or so), and
// JEX_SWEEP_SEED=S another series of them.

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace jex::test::sweep {

// How many cases: `each` times the scale.
inline int caseCount(int each) {
    const char* scale = std::getenv("JEX_SWEEP_SCALE");
    const long times = scale ? std::strtol(scale, nullptr, 10) : 1;
    return each * static_cast<int>(times > 0 ? times : 1);
}

inline std::mt19937_64 generator(std::uint64_t kind) {
    const char* seed = std::getenv("JEX_SWEEP_SEED");
    return std::mt19937_64((seed ? std::strtoull(seed, nullptr, 10) : 20240607u) * 1000003u + kind);
}

// A number from `low` to `high`, both included.
inline int between(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// One of the items.
template <typename T, std::size_t N>
const T& oneOf(std::mt19937_64& random, const T (&items)[N]) {
    return items[static_cast<std::size_t>(between(random, 0, static_cast<int>(N) - 1))];
}

// Texts go between the sides as the hexadecimal of their UTF-16LE units, which keeps every
// unit, half of a surrogate pair too.
inline QString fromHex16(const QString& hex) {
    const QByteArray units = QByteArray::fromHex(hex.toLatin1());
    return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
}

inline QString toHex16(const QString& text) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2).toHex());
}

// A script literal of any text, every unit outside printable ASCII escaped.
inline std::string literalOf(const QString& text) {
    std::string out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            out += std::string{'\\', static_cast<char>(u)};
        else if (u >= 0x20 && u < 0x7f)
            out += static_cast<char>(u);
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toStdString();
    }
    return out + "\"";
}

// What Python's program prints on its output, read as JSON, given `input` on its input and
// `args` as its arguments; a program that fails is a test failure (and a null document).
inline QJsonDocument python(const QString& program, const QByteArray& input, const QStringList& args = {},
                            std::chrono::milliseconds timeout = std::chrono::minutes(10)) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), program} + args);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "python3 did not start";
        return QJsonDocument();
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished(30000);
        ADD_FAILURE() << "python3 did not finish";
        return QJsonDocument();
    }
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out);
}

// The differences of one kind, each the case, our answer and Python's.
class Differences {
public:
    explicit Differences(std::string kind) : mKind(std::move(kind)) {}
    ~Differences() {
        std::cout << "[sweep] " << mKind << ": " << mCases << " cases, " << mUnlisted << " differences no reference lists";
        for (const auto& [why, count] : mListed)
            std::cout << ", " << count << " " << why;
        std::cout << std::endl;
    }

    void countCase() { ++mCases; }

    // Compares the two answers of a case; `listed` names the reference's entry for a
    // difference it lists (null: none applies), which the case then counts under.
    void compare(const std::string& what, const std::string& ours, const std::string& theirs, const char* listed = nullptr) {
        if (ours == theirs)
            return;
        if (listed) {
            ++mListed[listed];
            return;
        }
        ++mUnlisted;
        // The first few in full; the count says how many more.
        if (mUnlisted <= 40) {
            // Where they part, for answers too long to read whole.
            std::size_t at = 0;
            while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
                ++at;
            const std::size_t from = at > 60 ? at - 60 : 0;
            ADD_FAILURE() << mKind << " " << shown(what) << "\n  ours:   " << shown(ours) << "\n  Python: " << shown(theirs)
                          << "\n  from byte " << at << ": ours " << shown(ours.substr(from, 160)) << "\n  Python "
                          << shown(theirs.substr(from, 160));
        }
    }

    int unlisted() const { return mUnlisted; }

    // A text with its line ends, TABs and every unit outside printable ASCII escaped.
    static std::string shown(const std::string& text) {
        std::string out;
        for (const QChar c : QString::fromStdString(text)) {
            const char16_t u = c.unicode();
            if (u >= 0x20 && u < 0x7f)
                out += static_cast<char>(u);
            else if (u == u'\n')
                out += "\\n";
            else if (u == u'\t')
                out += "\\t";
            else if (u == u'\r')
                out += "\\r";
            else
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toStdString();
        }
        return out;
    }

private:
    std::string mKind;
    int mCases = 0;
    int mUnlisted = 0;
    std::map<std::string, int> mListed;
};

} // namespace jex::test::sweep
