// The core library's error catalogue as a whole: every error is one row of the table below
// (category, code, sub-code, filled message key), so a renumbered error, a changed key or a
// test that accepts a neighbour shows up here.

#include <jex_core/exceptions/core_errors.h>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <cstdint>
#include <vector>

namespace {

using jex::jex_exception;
using jex::namespace_t;
using jex::string_t;
using jex::symbol_t;
namespace Core = jex::exceptions::Core;
namespace Net = jex::exceptions::Net;
namespace Convert = jex::exceptions::Convert;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

const string_t kText(u"C:\\data\\a.txt");
const symbol_t kService = symbol_t::fromString(string_t(u"svc"));
const symbol_t kPort = symbol_t::fromString(string_t(u"port1"));

using Test = bool (*)(const jex_exception&);

struct Row {
    jex_exception error;
    Test test;
    const char16_t* category;
    std::int64_t code;
    std::int64_t subCode;
    const char16_t* source; // the message key with its arguments filled in
};

// One row per error, in catalogue order.
std::vector<Row> catalogue() {
    constexpr const char16_t* core = u"JEX::Common::Core";
    constexpr const char16_t* app = u"JEX::Common::Core::Application";
    constexpr const char16_t* csv = u"JEX::Common::Core::CSVDocument";
    constexpr const char16_t* excel = u"JEX::Common::Core::ExcelDocument";
    constexpr const char16_t* file = u"JEX::Common::Core::File";
    constexpr const char16_t* fs = u"JEX::Common::Core::FileSystem";
    constexpr const char16_t* json = u"JEX::Common::Core::JSONDocument";
    constexpr const char16_t* db = u"JEX::Experimental::Core::LocalDB";
    constexpr const char16_t* regex = u"JEX::Common::Core::RegexPattern";
    constexpr const char16_t* rt = u"JEX::Common::Core::Runtime";
    constexpr const char16_t* stream = u"JEX::Common::Core::Stream";
    constexpr const char16_t* task = u"JEX::Common::Core::Task";
    constexpr const char16_t* xml = u"JEX::Common::Core::XMLDocument";
    constexpr const char16_t* async = u"JEX::Common::Net::HttpAsyncSession";
    constexpr const char16_t* http = u"JEX::Common::Net::HttpSession";
    constexpr const char16_t* socket = u"JEX::Common::Net::Socket";
    constexpr const char16_t* convert = u"JEX::Common::Convert";
    constexpr const char16_t* hash = u"JEX::Common::Convert::Hash";
    constexpr const char16_t* security = u"JEX::Common::Convert::Security";
    constexpr const char16_t* text = u"JEX::Common::Convert::TextConverter";
    return {
        {Core::General_InvalidValue(), Core::is_General_InvalidValue, core, 1, 1, u"General_InvalidValue"},
        {Core::Exchange_InvalidReaderObject(), Core::is_Exchange_InvalidReaderObject, core, 2, 1,
         u"Exchange_InvalidReaderObject"},
        {Core::Exchange_InvalidWriterObject(), Core::is_Exchange_InvalidWriterObject, core, 2, 2,
         u"Exchange_InvalidWriterObject"},
        // Symbols are written as their texts, in the order given.
        {Core::Application::General_AmbiguousMessageTarget(kService, kPort),
         Core::Application::is_General_AmbiguousMessageTarget, app, 1, 1, u"General_AmbiguousMessageTarget(svc, port1)"},
        {Core::Application::General_DuplicatedServiceIdAndPortId(kPort, kService),
         Core::Application::is_General_DuplicatedServiceIdAndPortId, app, 1, 2,
         u"General_DuplicatedServiceIdAndPortId(port1, svc)"},
        {Core::CSV::Syntax_ParsingError(12, 0), Core::CSV::is_Syntax_ParsingError, csv, 1, 1,
         u"Syntax_ParsingError(12, 0)"},
        {Core::CSV::Access_InvalidRowPosition(), Core::CSV::is_Access_InvalidRowPosition, csv, 2, 1,
         u"Access_InvalidRowPosition"},
        {Core::CSV::Access_InvalidColumnPosition(), Core::CSV::is_Access_InvalidColumnPosition, csv, 2, 2,
         u"Access_InvalidColumnPosition"},
        {Core::CSV::Access_ColumnInsertionFailed(), Core::CSV::is_Access_ColumnInsertionFailed, csv, 2, 3,
         u"Access_ColumnInsertionFailed"},
        {Core::CSV::Access_ColumnDeletionFailed(), Core::CSV::is_Access_ColumnDeletionFailed, csv, 2, 4,
         u"Access_ColumnDeletionFailed"},
        {Core::CSV::Access_RowInsertionFailed(), Core::CSV::is_Access_RowInsertionFailed, csv, 2, 5,
         u"Access_RowInsertionFailed"},
        {Core::CSV::Access_RowDeletionFailed(), Core::CSV::is_Access_RowDeletionFailed, csv, 2, 6,
         u"Access_RowDeletionFailed"},
        {Core::CSV::Access_ColumnCountMismatch(-3), Core::CSV::is_Access_ColumnCountMismatch, csv, 2, 7,
         u"Access_ColumnCountMismatch(-3)"},
        {Core::ExcelDocument::General_InvalidAccessor(), Core::ExcelDocument::is_General_InvalidAccessor, excel, 1, 1,
         u"General_InvalidAccessor"},
        {Core::File::General_NotOpen(), Core::File::is_General_NotOpen, file, 1, 1, u"General_NotOpen"},
        {Core::File::General_NotReadMode(), Core::File::is_General_NotReadMode, file, 1, 2, u"General_NotReadMode"},
        {Core::File::General_NotWriteMode(), Core::File::is_General_NotWriteMode, file, 1, 3, u"General_NotWriteMode"},
        {Core::FileSystem::General_NotPrivateFileSystem(), Core::FileSystem::is_General_NotPrivateFileSystem, fs, 1, 1,
         u"General_NotPrivateFileSystem"},
        {Core::FileSystem::General_IncorrectPath(), Core::FileSystem::is_General_IncorrectPath, fs, 1, 2,
         u"General_IncorrectPath"},
        {Core::FileSystem::General_AlreadyMounted(kText), Core::FileSystem::is_General_AlreadyMounted, fs, 1, 3,
         u"General_AlreadyMounted(C:\\data\\a.txt)"},
        {Core::FileSystem::General_CannotMountRootFolder(), Core::FileSystem::is_General_CannotMountRootFolder, fs, 1,
         4, u"General_CannotMountRootFolder"},
        {Core::FileSystem::General_FileNotFound(), Core::FileSystem::is_General_FileNotFound, fs, 1, 5,
         u"General_FileNotFound"},
        {Core::FileSystem::General_MountPointNotFound(), Core::FileSystem::is_General_MountPointNotFound, fs, 1, 6,
         u"General_MountPointNotFound"},
        {Core::FileSystem::General_MountPointLocked(), Core::FileSystem::is_General_MountPointLocked, fs, 1, 7,
         u"General_MountPointLocked"},
        {Core::JSON::Syntax_ParsingError(1, 1), Core::JSON::is_Syntax_ParsingError, json, 1, 1,
         u"Syntax_ParsingError(1, 1)"},
        // Arguments are filled in one pass: a placeholder inside an argument stays text.
        {Core::LocalDB::General_DatabaseError(string_t(u"%2"), string_t(u"x")), Core::LocalDB::is_General_DatabaseError,
         db, 1, 1, u"General_DatabaseError(%2, x)"},
        {Core::LocalDB::General_DbFileCannotOpen(), Core::LocalDB::is_General_DbFileCannotOpen, db, 1, 2,
         u"General_DbFileCannotOpen"},
        {Core::LocalDB::General_ConstructorTooFewArgs(), Core::LocalDB::is_General_ConstructorTooFewArgs, db, 1, 3,
         u"General_ConstructorTooFewArgs"},
        {Core::LocalDB::General_DbIsNotConnected(), Core::LocalDB::is_General_DbIsNotConnected, db, 1, 4,
         u"General_DbIsNotConnected"},
        {Core::LocalDB::General_CannotExecuteInTransaction(), Core::LocalDB::is_General_CannotExecuteInTransaction, db,
         1, 5, u"General_CannotExecuteInTransaction"},
        {Core::LocalDB::General_NotInTransaction(), Core::LocalDB::is_General_NotInTransaction, db, 1, 6,
         u"General_NotInTransaction"},
        {Core::LocalDB::General_InvalidBindVariable(), Core::LocalDB::is_General_InvalidBindVariable, db, 1, 7,
         u"General_InvalidBindVariable"},
        {Core::LocalDB::General_InvalidDbStatement(), Core::LocalDB::is_General_InvalidDbStatement, db, 1, 8,
         u"General_InvalidDbStatement"},
        {Core::LocalDB::General_ParameterOutOfRange(), Core::LocalDB::is_General_ParameterOutOfRange, db, 1, 9,
         u"General_ParameterOutOfRange"},
        {Core::RegexPattern::General_CanNotMatch(), Core::RegexPattern::is_General_CanNotMatch, regex, 1, 1,
         u"General_CanNotMatch"},
        // Sub-code 4 is a gap of the numbering.
        {Core::Runtime::General_CannotRetrieveUuid(), Core::Runtime::is_General_CannotRetrieveUuid, rt, 1, 1,
         u"General_CannotRetrieveUuid"},
        {Core::Runtime::General_UnsupportedUrlScheme(), Core::Runtime::is_General_UnsupportedUrlScheme, rt, 1, 2,
         u"General_UnsupportedUrlScheme"},
        {Core::Runtime::General_SpecifiedFileNotFound(string_t()), Core::Runtime::is_General_SpecifiedFileNotFound, rt,
         1, 3, u"General_SpecifiedFileNotFound()"},
        {Core::Runtime::General_SpecifiedFileNotDirectory(), Core::Runtime::is_General_SpecifiedFileNotDirectory, rt, 1,
         5, u"General_SpecifiedFileNotDirectory"},
        {Core::Runtime::General_ExecuteTimeOut(), Core::Runtime::is_General_ExecuteTimeOut, rt, 1, 6,
         u"General_ExecuteTimeOut"},
        {Core::Stream::General_InvalidObject(), Core::Stream::is_General_InvalidObject, stream, 1, 1,
         u"General_InvalidObject"},
        {Core::Stream::General_OperationError(), Core::Stream::is_General_OperationError, stream, 1, 2,
         u"General_OperationError"},
        {Core::Stream::General_NotReader(), Core::Stream::is_General_NotReader, stream, 1, 3, u"General_NotReader"},
        {Core::Stream::General_NotWriter(), Core::Stream::is_General_NotWriter, stream, 1, 4, u"General_NotWriter"},
        {Core::Stream::General_NotCloser(), Core::Stream::is_General_NotCloser, stream, 1, 5, u"General_NotCloser"},
        {Core::Stream::General_IOError(), Core::Stream::is_General_IOError, stream, 1, 6, u"General_IOError"},
        {Core::Task::General_InvalidLambdaFunction(), Core::Task::is_General_InvalidLambdaFunction, task, 1, 1,
         u"General_InvalidLambdaFunction"},
        {Core::XML::Syntax_ParsingError(3, -1), Core::XML::is_Syntax_ParsingError, xml, 1, 1,
         u"Syntax_ParsingError(3, -1)"},
        // Sub-code 1 is a gap in both session categories.
        {Net::HttpAsyncSession::General_DuplicateId(string_t(u"r1")), Net::HttpAsyncSession::is_General_DuplicateId,
         async, 1, 2, u"General_DuplicateId(r1)"},
        {Net::HttpAsyncSession::General_IdIsNotFound(string_t(u"r2")), Net::HttpAsyncSession::is_General_IdIsNotFound,
         async, 1, 3, u"General_IdIsNotFound(r2)"},
        {Net::HttpAsyncSession::General_InvalidRequest(), Net::HttpAsyncSession::is_General_InvalidRequest, async, 1, 4,
         u"General_InvalidRequest"},
        {Net::HttpSession::General_DifferentRequestForConnection(),
         Net::HttpSession::is_General_DifferentRequestForConnection, http, 1, 2,
         u"General_DifferentRequestForConnection"},
        {Net::Socket::General_NotOpen(), Net::Socket::is_General_NotOpen, socket, 1, 1, u"General_NotOpen"},
        {Net::Socket::General_OperationTimeOut(), Net::Socket::is_General_OperationTimeOut, socket, 1, 2,
         u"General_OperationTimeOut"},
        {Net::Socket::General_CannotWrite(), Net::Socket::is_General_CannotWrite, socket, 1, 3, u"General_CannotWrite"},
        {Net::Socket::General_AlreadyOpened(), Net::Socket::is_General_AlreadyOpened, socket, 1, 4,
         u"General_AlreadyOpened"},
        {Convert::General_InvalidObject(), Convert::is_General_InvalidObject, convert, 1, 1, u"General_InvalidObject"},
        {Convert::Hash::General_InvalidAlgorithm(), Convert::Hash::is_General_InvalidAlgorithm, hash, 1, 1,
         u"General_InvalidAlgorithm"},
        {Convert::Security::General_InvalidPassword(), Convert::Security::is_General_InvalidPassword, security, 1, 1,
         u"General_InvalidPassword"},
        {Convert::Security::General_FailureEncrypt(), Convert::Security::is_General_FailureEncrypt, security, 1, 2,
         u"General_FailureEncrypt"},
        {Convert::Security::General_FailureDecrypt(), Convert::Security::is_General_FailureDecrypt, security, 1, 3,
         u"General_FailureDecrypt"},
        {Convert::TextConverter::General_InvalidCharset(), Convert::TextConverter::is_General_InvalidCharset, text, 1, 1,
         u"General_InvalidCharset"},
    };
}

std::string label(const Row& row) {
    return QStringLiteral("%1-%2:%3 %4")
        .arg(QString::fromUtf16(row.category))
        .arg(row.code)
        .arg(row.subCode)
        .arg(QString::fromUtf16(row.source))
        .toStdString();
}

TEST(CoreErrors, CatalogueHoldsSixtyTwoErrors) { EXPECT_EQ(catalogue().size(), 62u); }

TEST(CoreErrors, EveryErrorCarriesItsCategoryNumbersAndKey) {
    for (const Row& row : catalogue()) {
        SCOPED_TRACE(label(row));
        const jex_exception& e = row.error;
        EXPECT_EQ(e.category(), namespace_t::fromString(string_t(row.category)));
        EXPECT_EQ(e.category().str(), string_t(row.category));
        EXPECT_EQ(e.code(), row.code);
        EXPECT_EQ(e.sub_code(), row.subCode);
        EXPECT_EQ(e.info()->messageSource(), string_t(row.source));
        // No translation is installed: the message is the filled key as well.
        EXPECT_EQ(e.message(), string_t(row.source));
        EXPECT_TRUE(e.info()->extraInfo().empty());
    }
}

// A test recognises its own error and nothing else: not a neighbour of the same group, not an
// error of another category with the same numbers (File and Socket "General_NotOpen", the
// three parsing errors).
TEST(CoreErrors, EachTestAcceptsExactlyItsOwnError) {
    const std::vector<Row> rows = catalogue();
    for (const Row& owner : rows)
        for (const Row& other : rows) {
            const bool same = QString::fromUtf16(owner.category) == QString::fromUtf16(other.category) &&
                              owner.code == other.code && owner.subCode == other.subCode;
            EXPECT_EQ(owner.test(other.error), same) << label(owner) << " on " << label(other);
        }
}

// Translates keys of the CSV and local-database contexts only, one with its placeholders
// swapped; the same key in another category's context stays untranslated.
class CoreTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        const QLatin1String key(sourceText);
        if (QLatin1String(context) == QLatin1String("e-JEX::Common::Core::CSVDocument") &&
            key == QLatin1String("Syntax_ParsingError(%1, %2)"))
            return QStringLiteral("column %2 of line %1");
        if (QLatin1String(context) == QLatin1String("e-JEX::Experimental::Core::LocalDB") &&
            key == QLatin1String("General_DbIsNotConnected"))
            return QStringLiteral("not connected");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST(CoreErrors, MessageIsTranslatedInTheCategoryContextWhileTheSourceKeepsTheKey) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CoreTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    struct Case {
        jex_exception error;
        const char16_t* message;
        const char16_t* source;
    };
    const Case cases[] = {
        {Core::CSV::Syntax_ParsingError(4, 7), u"column 7 of line 4", u"Syntax_ParsingError(4, 7)"},
        {Core::XML::Syntax_ParsingError(4, 7), u"Syntax_ParsingError(4, 7)", u"Syntax_ParsingError(4, 7)"},
        {Core::LocalDB::General_DbIsNotConnected(), u"not connected", u"General_DbIsNotConnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.source).toStdString());
        EXPECT_EQ(c.error.message(), string_t(c.message));
        EXPECT_EQ(c.error.info()->messageSource(), string_t(c.source));
    }
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
