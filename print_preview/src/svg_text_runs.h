#pragma once

// What a page's texts hold, read for placing their characters: the text properties each
// element gives its characters, and each text's characters in runs, one a text node, with the
// place its producer gave the first of them.

#include <QDomElement>
#include <QDomText>
#include <QFont>
#include <QList>
#include <QString>
#include <QVector>

#include <optional>

enum class Anchor { Start, Middle, End };
enum class Direction { Unset, LeftToRight, RightToLeft };

// The text properties an element passes to its children.
struct FontInfo
{
    QFont font;
    double pixelSize = 12;
    int weight = 400;
    Anchor anchor = Anchor::Start;
    Direction direction = Direction::Unset;
    double letterSpacing = 0; // pixels
    double wordSpacing = 0;   // pixels
    bool preserve = false;    // xml:space="preserve": every blank counts
};

struct TextEntry
{
    QDomElement text;
    FontInfo info;
};

// The page's texts in document order, each with the properties it takes from its ancestors
// and itself; `factor` turns points into pixels.
QList<TextEntry> collectTexts(const QDomElement& root, double factor);

// The characters of one text node as the engine reads them, the element that holds them and
// the spans between it and the text, and where the first of them goes.
struct Run
{
    QDomText node;
    QVector<QDomElement> spans; // from the text's child down to the node's parent
    FontInfo info;
    QString text;
    std::optional<double> x; // an absolute place, which starts a chunk of its own
    std::optional<double> dx; // a shift from where the text before it ended
    QString y;               // the baseline its characters stand on
};

struct TextRuns
{
    QVector<Run> runs;
    QVector<QDomElement> spans; // every span of the text, in document order
    int length = 0;
};

// The runs of the text, their blanks collapsed as the engine collapses them unless preserved;
// none when the text is one the engine must lay out itself: characters placed one by one
// (lists of places), rotated or stretched ones, content other than spans and links, or more
// than `longest` characters.
std::optional<TextRuns> readRuns(const TextEntry& entry, double factor, int longest);

// Whether the element itself (not an ancestor) gives the text property, in an attribute or
// its style.
bool hasTextProperty(const QDomElement& e, const QString& name);
