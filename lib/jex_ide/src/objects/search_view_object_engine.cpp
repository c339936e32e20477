// The search view's engine: which files a search reads, the expression built from the search
// text and the options, the matches of one file with their lines and columns, and the
// replacement of the checked matches, written back in each file's own form.

#include <jex_ide/objects/search_view_object.h>

#include <jexrt/widgets/code_editor/qt_regex.h>
#include <jexrt/widgets/message_box.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace jex::objects::ide {

using core::sym;

namespace {

// The wait cursor for as long as the engine blocks the GUI thread, restored on every way out.
class SearchWaitCursor {
public:
    SearchWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SearchWaitCursor() { QApplication::restoreOverrideCursor(); }
    SearchWaitCursor(const SearchWaitCursor&) = delete;
    SearchWaitCursor& operator=(const SearchWaitCursor&) = delete;
};

// The value of the digits at `at` in the base (8 or 16), read as one unsigned 32-bit number
// (0 when it does not fit), as one UTF-16 unit; `at` moves past the digits.
char16_t readEscapeNumber(const QString& text, int& at, int base) {
    quint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        int digit = base;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit >= base)
            break;
        if (value <= 0xffffffffu)
            value = value * quint64(base) + quint64(digit);
    }
    return value > 0xffffffffu ? char16_t(0) : char16_t(value & 0xffffu);
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString suffixOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Backup copies are never searched, whatever the suffix list says.
bool isBackupFile(const QString& path) {
    return suffixOf(path).compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0;
}

void collectBelow(const QString& folder, QStringList& files, QSet<QString>& visited) {
    // A folder reached again through a link is not scanned twice, so the scan ends.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    for (const QFileInfo& entry : QDir(folder).entryInfoList()) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString path = QDir::fromNativeSeparators(entry.absoluteFilePath());
        if (entry.isDir())
            collectBelow(path, files, visited);
        else
            files.append(path);
    }
}

// Why a checked file was left as it was.
enum class SkipReason { Lossy, Changed, Unreadable, NotEncodable, NotWritten };

QString skipReasonText(SkipReason reason, const QString& encoding) {
    switch (reason) {
    case SkipReason::Lossy:
        return QJEXSearchView::tr("its text could not be read in %1 without loss").arg(encoding);
    case SkipReason::Changed:
        return QJEXSearchView::tr("it has changed since the search");
    case SkipReason::Unreadable:
        return QJEXSearchView::tr("it can no longer be read");
    case SkipReason::NotEncodable:
        return QJEXSearchView::tr("the replace text can not be written in %1").arg(encoding);
    case SkipReason::NotWritten:
        return QJEXSearchView::tr("it could not be written");
    }
    return QString();
}

} // namespace

// --- the parts of a search ---

QString SearchViewObject::decodeEscapeSequences(const QString& text) {
    QString decoded;
    decoded.reserve(text.size());
    for (int at = 0; at < text.size();) {
        const QChar c = text[at++];
        if (c != u'\\') {
            decoded.append(c);
            continue;
        }
        if (at == text.size()) {
            decoded.append(c);
            break;
        }
        // The letters of control characters, either case.
        static const std::pair<char16_t, char16_t> kControls[] = {{u'a', 7},  {u'f', 12}, {u'n', 10},
                                                                  {u'r', 13}, {u't', 9},  {u'v', 11}};
        const QChar next = text[at];
        const char16_t lower = next.unicode() < 0x80 ? next.toLower().unicode() : next.unicode();
        const auto control = std::find_if(std::begin(kControls), std::end(kControls),
                                          [lower](const auto& entry) { return entry.first == lower; });
        if (control != std::end(kControls)) {
            decoded.append(QChar(control->second));
            ++at;
        } else if (lower == u'x' && at + 1 < text.size() && isHexDigit(text[at + 1])) {
            ++at;
            decoded.append(QChar(readEscapeNumber(text, at, 16)));
        } else if (next >= u'0' && next <= u'7') {
            decoded.append(QChar(readEscapeNumber(text, at, 8)));
        } else {
            // Any other character stands for itself: "\\" is one backslash, "\x" without digits an x.
            decoded.append(next);
            ++at;
        }
    }
    return decoded;
}

bool SearchViewObject::matchesFileType(const QString& suffix, const QStringList& fileTypes) {
    if (fileTypes.isEmpty())
        return true;
    for (const QString& type : fileTypes) {
        if (type.isEmpty())
            continue;
        const bool matches = type.endsWith(QLatin1Char('*'))
                                 ? suffix.startsWith(type.chopped(1), Qt::CaseInsensitive)
                                 : suffix.compare(type, Qt::CaseInsensitive) == 0;
        if (matches)
            return true;
    }
    return false;
}

void SearchViewObject::collectFiles(const QString& folder, QStringList& files) {
    QSet<QString> visited;
    collectBelow(folder, files, visited);
}

QRegExp SearchViewObject::getRegExp(const QString& searchText, SearchOption options) {
    const Qt::CaseSensitivity cs =
        options.testFlag(QJEXSearchView::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString pattern = searchText;
    QRegExp::PatternSyntax syntax = QRegExp::RegExp;
    if (!options.testFlag(QJEXSearchView::RegularExpression)) {
        if (options.testFlag(QJEXSearchView::EscapeSequence))
            pattern = decodeEscapeSequences(pattern);
        if (options.testFlag(QJEXSearchView::WordUnit))
            pattern = QStringLiteral("\\b") + QRegExp::escape(pattern) + QStringLiteral("\\b");
        else
            syntax = QRegExp::FixedString;
    }
    Log::v(LogType::Other, [&](QTextStream& out) {
        out << "SearchView: regExp=" << pattern << ", caseSensitive=" << (cs == Qt::CaseSensitive ? 1 : 0)
            << ", syntax=" << (syntax == QRegExp::FixedString ? "FixedString" : "RegExp");
    });
    return QRegExp(pattern, cs, syntax);
}

bool SearchViewObject::buildSearchResult(const QString& text, int offset, SearchResult& record) {
    if (offset > text.size())
        return false;
    const QChar* chars = text.constData();
    for (int at = record.position; at < offset; ++at) {
        if (chars[at] == u'\n') {
            ++record.line;
            record.column = 1;
        } else {
            ++record.column;
        }
    }
    record.position = offset;
    const int lineStart = offset - record.column + 1;
    const int lineEnd = text.indexOf(QLatin1Char('\n'), offset);
    record.text = text.mid(lineStart, (lineEnd < 0 ? text.size() : lineEnd) - lineStart);
    return true;
}

QVector<SearchViewObject::FileInfo> SearchViewObject::searchFileList(const QString& projectId,
                                                                     const QString& fileTypes,
                                                                     bool managedOnly) const {
    const QStringList types = fileTypes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&types](const QString& path) {
        return !isBackupFile(path) && matchesFileType(suffixOf(path), types);
    };
    QVector<FileInfo> files;
    for (auto project = mFileLists.cbegin(); project != mFileLists.cend(); ++project) {
        if (!projectId.isEmpty() && projectId != project.key())
            continue;
        const QMap<QString, QString>& listed = project.value();
        for (auto file = listed.cbegin(); file != listed.cend(); ++file)
            if (wanted(file.key()))
                files.push_back({file.key(), project.key(), file.value()});
        if (managedOnly)
            continue;
        QStringList found;
        collectFiles(QFileInfo(project.key()).absolutePath(), found);
        for (const QString& path : found)
            if (wanted(path) && !listed.contains(path))
                files.push_back({path, project.key(), QString()});
    }
    return files;
}

SearchViewObject::FileText SearchViewObject::getFileData(const QString& filename, const QString& resourceId) {
    if (!resourceId.isEmpty()) {
        const IJEXObject::EventResult answer =
            IJEXObject::sendEvent(LocalReference(self()), sym(u"RequestFileData"),
                                  {{sym(u"resourceId"), Variant(Primitive::String(string_t(resourceId)))}}, nullptr);
        if (answer.first && !answer.second.isVoid() && !answer.second.isNull())
            return {answer.second.toQString(), TextFileForm(), false, true, true};
    }
    QByteArray bytes;
    if (QString error; filename.isEmpty() || !files::readRegularFile(filename, bytes, error))
        return {};
    TextFileText read = readTextFile(bytes);
    return {std::move(read.text), read.form, read.lossy, false, true};
}

void SearchViewObject::searchFile(const QRegExp& expression, const FileInfo& file, QVector<SearchResult>& results,
                                  SearchOption options) {
    const QString text = getFileData(file.filename, file.resourceId).text;
    if (text.isEmpty())
        return;
    SearchResult record;
    record.filename = file.filename;
    record.projectId = file.projectId;
    record.resourceId = file.resourceId;
    // False once the limit is reached: the marker closes the list and the file's search ends.
    const auto append = [&results](const SearchResult& found) {
        if (results.size() >= kResultLimit) {
            SearchResult marker;
            marker.filename = QJEXSearchView::tr("Too many search results");
            marker.position = marker.line = marker.column = marker.length = -1;
            results.push_back(marker);
            return false;
        }
        results.push_back(found);
        return true;
    };

    if (options.testFlag(QJEXSearchView::RegularExpression)) {
        int lineStart = 0;
        for (int number = 1; lineStart <= text.size(); ++number) {
            const int lineEnd = [&] {
                const int feed = text.indexOf(QLatin1Char('\n'), lineStart);
                return feed < 0 ? text.size() : feed;
            }();
            const QString line = text.mid(lineStart, lineEnd - lineStart);
            for (int from = 0; from <= line.size();) {
                const int at = expression.indexIn(line, from);
                if (at < 0)
                    break;
                const int length = expression.matchedLength();
                if (length <= 0) {
                    from = at + 1;
                    continue;
                }
                record.position = lineStart + at;
                record.line = number;
                record.column = at + 1;
                record.length = length;
                record.text = line;
                if (!append(record))
                    return;
                from = at + length;
            }
            lineStart = lineEnd + 1;
        }
        return;
    }

    for (int from = 0; from <= text.size();) {
        const int at = expression.indexIn(text, from);
        if (at < 0)
            break;
        const int length = expression.matchedLength();
        if (length <= 0) {
            from = at + 1;
            continue;
        }
        if (!buildSearchResult(text, at, record))
            return;
        record.length = length;
        if (!append(record))
            return;
        from = at + length;
    }
}

// --- search and replace ---

std::optional<QString> SearchViewObject::replacementAt(const QString& text, int position, int length,
                                                       const QString& replaceText,
                                                       const RegexReplacement& groups) const {
    if (!mSearchedPattern)
        return replaceText;
    // A pattern is matched line by line, as the search matched it.
    const int lineStart = position == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    const int feed = text.indexOf(QLatin1Char('\n'), position);
    const QString line = text.mid(lineStart, (feed < 0 ? text.size() : feed) - lineStart);
    QRegExp expression = mSearched;
    if (expression.indexIn(line, position - lineStart) != position - lineStart || expression.matchedLength() != length)
        return std::nullopt;
    return groups.expand([&expression](int group) { return expression.cap(group); });
}

void SearchViewObject::executeSearch(bool replaceMode) {
    if (!mView)
        return;
    const SearchWaitCursor wait;
    mView->setReplaceRowVisible(false);
    const QString searchText = mView->searchTextBox()->text();
    const SearchOption options = mView->options();
    mView->addSearchText(searchText);
    QRegExp expression = getRegExp(searchText, options);
    expression.setMinimal(true);
    mSearched = expression;
    mSearchedPattern = options.testFlag(QJEXSearchView::RegularExpression);
    // A pattern that is wrong finds nothing, which is no answer: the pane says what is wrong,
    // and where.
    if (mSearchedPattern && !expression.isValid()) {
        QString fault = QtRegex::patternFault(searchText);
        if (fault.isEmpty())
            fault = QJEXSearchView::tr("The pattern is wrong: %1.").arg(expression.errorString());
        mView->setSearchFault(fault);
        setCount(QStringLiteral("0"));
        return;
    }
    const QString fileTypes = mView->fileTypeBox()->currentData().toString();
    const QString target = mView->targetBox()->currentData().toString();

    QVector<SearchResult> results;
    for (const FileInfo& file :
         searchFileList(target, fileTypes, options.testFlag(QJEXSearchView::ManagedFilesOnly))) {
        searchFile(expression, file, results, options);
        if (results.size() > kResultLimit)
            break;
    }
    if (!mView)
        return;
    mView->setSearchResults(results, replaceMode);
    if (results.size() <= kResultLimit) {
        mView->setReplaceRowVisible(replaceMode && !results.isEmpty());
        setCount(QString::number(results.size()));
    } else {
        setCount(QString::number(kResultLimit) + QLatin1Char('+'));
    }
}

// Positions found by the search are applied to the text read again now. A file is left as it
// was, and named in the closing message, when its text was not read without loss, no longer
// holds what was matched, can not take the replace text in its encoding, or can not be
// written: a replacement never garbles stored content.
void SearchViewObject::executeReplace() {
    if (!mView)
        return;
    if (showMessageBox(mView, QMessageBox::Question, QStringLiteral("Quillon"),
                       QJEXSearchView::tr("This operation can not be undone.\nDo you want to run?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes ||
        !mView)
        return;
    const QString replaceText = mView->replaceTextBox()->text();
    mView->addReplaceText(replaceText);
    const RegexReplacement groups(replaceText, mSearched.captureCount());

    int fileCount = 0;
    int itemCount = 0;
    QStringList skipped;
    {
        const SearchWaitCursor wait;
        QFilterTreeWidget* tree = mView->resultTree();
        QFilterTreeWidgetItem* all = tree->topLevelItem(0);
        for (int i = 0; all && i < all->childCount(); ++i) {
            QFilterTreeWidgetItem* fileItem = all->child(i);
            if (fileItem->checkState(0) == Qt::Unchecked)
                continue;
            const QString filename = fileItem->data(0, QJEXSearchView::FilenameRole).toString();
            const QString resourceId = fileItem->data(0, QJEXSearchView::ResourceIdRole).toString();
            if (filename.isEmpty() && resourceId.isEmpty())
                continue;
            FileText file = getFileData(filename, resourceId);
            // The scripts' handler may have closed the pane, and the tree with it.
            if (!mView)
                return;
            const auto skip = [&](SkipReason reason) {
                const QString why = skipReasonText(reason, file.form.encoding);
                Log::w(LogType::Other,
                       [&](QTextStream& out) { out << "SearchView: " << filename << " skipped: " << why; });
                skipped.append(QStringLiteral("%1 (%2)").arg(filename.isEmpty() ? resourceId : filename, why));
            };
            if (!file.readable) {
                skip(SkipReason::Unreadable);
                continue;
            }
            if (file.lossy) {
                skip(SkipReason::Lossy);
                continue;
            }
            // Each replacement is judged on the text as the search saw it, then they are made
            // from the last to the first, which keeps the positions of the others.
            struct Replaced {
                int position;
                int length;
                QString text;
            };
            std::vector<Replaced> replacements;
            bool changed = false;
            for (int m = fileItem->childCount() - 1; m >= 0 && !changed; --m) {
                const QFilterTreeWidgetItem* match = fileItem->child(m);
                const int length = match->data(0, QJEXSearchView::LengthRole).toInt();
                if (match->checkState(0) != Qt::Checked || length == 0)
                    continue;
                const int position = match->data(0, QJEXSearchView::PositionRole).toInt();
                const QString matched = match->data(0, QJEXSearchView::MatchedTextRole).toString();
                changed = position < 0 || position + length > file.text.size() ||
                          QStringRef(&file.text, position, matched.size()) != matched;
                const std::optional<QString> written =
                    changed ? std::nullopt : replacementAt(file.text, position, length, replaceText, groups);
                changed = !written;
                if (written)
                    replacements.push_back({position, length, *written});
            }
            const int replaced = int(replacements.size());
            if (!changed)
                for (const Replaced& r : replacements)
                    file.text.replace(r.position, r.length, r.text);
            if (changed) {
                skip(SkipReason::Changed);
                continue;
            }
            if (file.internal) {
                if (raiseEvent(u"UpdateFileData",
                               {{sym(u"resourceId"), Variant(Primitive::String(string_t(resourceId)))},
                                {sym(u"data"), Variant(Primitive::Binary(binary_t(file.text.toUtf8())))}})) {
                    ++fileCount;
                    itemCount += replaced;
                }
                if (!mView)
                    return;
                continue;
            }
            // In the file's own form: a mark only where it had one, its line ends.
            const TextFileWrite written = writeTextFile(filename, file.text, file.form);
            if (written != TextFileWrite::Written) {
                skip(written == TextFileWrite::NotEncodable ? SkipReason::NotEncodable : SkipReason::NotWritten);
                continue;
            }
            ++fileCount;
            itemCount += replaced;
        }
    }
    QString message = QJEXSearchView::tr("%1 item(s) of %2 files have been replaced.").arg(itemCount).arg(fileCount);
    if (!skipped.isEmpty())
        message += QLatin1String("\n\n") + QJEXSearchView::tr("These files were left unchanged:") +
                   QLatin1Char('\n') + skipped.join(QLatin1Char('\n'));
    showMessageBox(mView, QMessageBox::Information, QStringLiteral("Quillon"), message, QMessageBox::Ok);
    if (!mView)
        return;
    mView->resultTree()->clear();
    mView->setReplaceRowVisible(false);
    setCount(QString());
}

} // namespace jex::objects::ide
