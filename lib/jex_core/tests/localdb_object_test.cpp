// The local database and its statements on SQLite files of a file system, checked against
// Python's sqlite3 module: opening, direct SQL, the table test, transactions, bound values,
// stepping and reading results, the table interface, and SQL kept inside its own file.

#include <jex_core/objects/localdb_object.h>

#include "file_system_support.h"
#include "support/disk_limit.h"
#include "support/process.h"

#include <QFile>
#include <QProcess>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// What a Python program prints, run with the database file as its argument.
QString pythonOn(const QString& file, const char* program) {
    QProcess process;
    const ProgramRun run = runProgram(
        process, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\n") +
                                   QString::fromUtf8(program),
         file});
    EXPECT_EQ(run.code, 0) << program << ": " << run.err.toStdString();
    return run.out.trimmed();
}

const char* const kOpen = "var fs = new FileSystem(); fs.createFolder(\"d\");\n"
                          "var db = new JEX::Experimental::Core::LocalDB(fs, \"d/x.db\");\n";

class LocalDBScript : public FileSystemScript {
protected:
    QString file() { return publicRoot() + QStringLiteral("/d/x.db"); }
    void TearDown() override { QFile::remove(file()); }
};

TEST_F(LocalDBScript, PythonFindsOurRowsAndWeReadPythons) {
    EXPECT_EQ(run(std::string(kOpen) +
                  "out.report(db.fileName, db.isTableExists(\"t\"));\n"
                  "db.exec(\"CREATE TABLE t (id INTEGER, name TEXT)\");\n"
                  "out.report(db.exec(\"INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, '\\u00e9')\"));"),
              (std::vector<std::string>{"\"d/x.db\" false", "3"}));
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(pythonOn(file(), "print(c.execute('SELECT group_concat(id || name, \",\") FROM t').fetchone()[0])\n"
                               "c.execute(\"INSERT INTO t VALUES (4, 'py')\"); c.commit()"),
              QString::fromUtf8("1a,2b,3\xC3\xA9"));
    EXPECT_EQ(run("var db = new JEX::Experimental::Core::LocalDB(new FileSystem(), \"d/x.db\");\n"
                  "var s = db.createStatement(\"SELECT name FROM t WHERE id = ?\"); s.bind(0, 4);\n"
                  "out.report(s.next(), s.getColumn(0), s.next());"),
              (std::vector<std::string>{"true \"py\" false"}));
}

// The driver takes no password: a key opens the file as it is, and the file stays plain.
TEST_F(LocalDBScript, AKeyIsThePasswordAndEnciphersNothing) {
    EXPECT_EQ(run("var fs = new FileSystem(); fs.createFolder(\"d\");\n"
                  "var db = new JEX::Experimental::Core::LocalDB(fs, \"d/x.db\", 1, \"secret\");\n"
                  "db.exec(\"CREATE TABLE t (x)\"); out.report(db.exec(\"INSERT INTO t VALUES (5)\"));"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(pythonOn(file(), "print(c.execute('SELECT x FROM t').fetchone()[0])"), QStringLiteral("5"));
}

const ScriptCase kDatabase[] = {
    {"ASyntaxErrorIsADatabaseError", std::string(kOpen) + "db.exec(\"SELEC 1\");",
     {"! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(near \"SELEC\": syntax error Unable to execute "
      "statement, 1)"}},
    {"BeginTwiceIsRefused", std::string(kOpen) + "db.begin(); db.begin();",
     {"! JEX::Experimental::Core::LocalDB-1:5 General_CannotExecuteInTransaction"}},
    {"CommitWithoutATransactionIsRefused", std::string(kOpen) + "db.commit();",
     {"! JEX::Experimental::Core::LocalDB-1:5 General_CannotExecuteInTransaction"}},
    {"ARollbackUndoes",
     std::string(kOpen) + "db.exec(\"CREATE TABLE t (x)\"); db.begin(); db.exec(\"INSERT INTO t VALUES (1)\"); "
                          "db.rollback();\nvar s = db.createStatement(\"SELECT count(*) FROM t\"); s.next(); "
                          "out.report(s.getColumn(0));",
     {"0"}},
    {"AfterCloseNothingRuns",
     std::string(kOpen) + "db.close(); out.report(db.fileName); try { db.exec(\"SELECT 1\"); } catch (e) { "
                          "out.report(e.message); }\ndb.createStatement(\"SELECT 1\");",
     {"\"d/x.db\"", "\"General_DbIsNotConnected\"", "! JEX::Experimental::Core::LocalDB-1:4 General_DbIsNotConnected"}},
    {"TablesAreNamedExactlyAndViewsAreNoTables",
     std::string(kOpen) + "db.exec(\"CREATE TABLE Items (x)\"); db.exec(\"CREATE VIEW V AS SELECT * FROM Items\");\n"
                          "out.report(db.isTableExists(\"Items\"), db.isTableExists(\"items\"), db.isTableExists(\"V\"));",
     {"true false false"}},
    {"AStringIsNoFileSystem", "new JEX::Experimental::Core::LocalDB(\"fs\", \"x.db\");",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"TwoDatabasesAtOnceKeepTheirConnections",
     std::string(kOpen) + "db.exec(\"CREATE TABLE a (x)\"); var other = new JEX::Experimental::Core::LocalDB(fs, "
                          "\"d/y.db\");\nother.exec(\"CREATE TABLE b (x)\"); out.report(db.isTableExists(\"a\"), "
                          "db.isTableExists(\"b\"), other.isTableExists(\"b\"), db.exec(\"INSERT INTO a VALUES (1)\"));",
     {"true false true 1"}},
};

class LocalDBCases : public LocalDBScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(LocalDBCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
    QFile::remove(publicRoot() + QStringLiteral("/d/y.db"));
}

INSTANTIATE_TEST_SUITE_P(Database, LocalDBCases, ::testing::ValuesIn(kDatabase),
                         [](const auto& info) { return std::string(info.param.what); });

const char* const kThreeRows = "db.exec(\"CREATE TABLE t (id INTEGER, name TEXT, data BLOB)\");\n"
                               "db.exec(\"INSERT INTO t VALUES (1, 'a', x'0102'), (2, 'b', NULL), (3, 'c', NULL)\");\n";

const ScriptCase kStatements[] = {
    {"NextExecutesAndSteps",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT name FROM t WHERE id >= ?\"); out.report(s.bind(0, 2) == s);\n"
         "out.report(s.next(), s.getColumn(0), s.next(), s.getColumn(\"name\"), s.next(), s.next());",
     {"true", "true \"b\" true \"c\" false false"}},
    {"ChainedBindsBindBoth",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT count(*) FROM t WHERE id > ? AND id < ?\").bind(0, 1).bind(1, 3);\n"
         "s.next(); out.report(s.getColumn(0));",
     {"1"}},
    {"AnUpdateCountsItsRowsAndHasNoResult",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"UPDATE t SET name = 'z' WHERE id < 3\"); out.report(s.exec()); s.next();",
     {"2", "! JEX::Experimental::Core::LocalDB-1:8 General_InvalidDbStatement"}},
    {"NextOnAnInsertInsertsThenRefuses",
     std::string(kOpen) + kThreeRows +
         "try { db.createStatement(\"INSERT INTO t (id) VALUES (9)\").next(); } catch (e) { out.report(e.message); }\n"
         "out.report(db.exec(\"DELETE FROM t WHERE id = 9\"));",
     {"\"General_InvalidDbStatement\"", "1"}},
    {"ColumnsByPositionAndName",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT id, name, data FROM t ORDER BY id\"); s.exec(); "
         "out.report(s.getColumn(0));\n"
         "s.next(); out.report(s.getColumn(0), s.getColumn(\"id\"), s.getColumn(2.0), s.getColumn(\"none\"), "
         "s.getColumn(99), s.getColumns());",
     {"null", "1 1 \x01\x02 null null 3"}},
    {"ReadersNeedAnExecutedQuery", std::string(kOpen) + kThreeRows + "db.createStatement(\"SELECT 1\").getColumns();",
     {"! JEX::Experimental::Core::LocalDB-1:8 General_InvalidDbStatement"}},
    {"ARowIsAMapOfColumns",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT id, name, data FROM t WHERE id = 1\"); s.next(); var r = s.getRow();\n"
         "out.report(r[\"id\"] + 1, r[\"name\"], r[\"data\"], r.length);",
     {"2 \"a\" \x01\x02 3"}},
    {"CountingRowsKeepsThePosition",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT id FROM t ORDER BY id\"); s.exec(); out.report(s.getRows());\n"
         "s.next(); s.next(); out.report(s.getRows(), s.getColumn(0)); s.next(); s.next();\n"
         "out.report(s.getRows(), s.next());",
     {"3", "3 2", "3 false"}},
    {"NewValuesTakeEffectOnExec",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT id FROM t WHERE id >= ? ORDER BY id\").bind(0, 1); s.next();\n"
         "s.bind(0, 3); s.next(); out.report(s.getColumn(0)); s.exec(); s.next(); out.report(s.getColumn(0));",
     {"2", "3"}},
    {"VoidBindsNull",
     std::string(kOpen) + kThreeRows +
         "var m = {}; db.createStatement(\"INSERT INTO t VALUES (7, ?, NULL)\").bind(0, m[\"none\"]).exec();\n"
         "var s = db.createStatement(\"SELECT count(*) FROM t WHERE id = 7 AND name IS NULL\"); s.next(); "
         "out.report(s.getColumn(0));",
     {"1"}},
    {"ABoundTextStaysData",
     std::string(kOpen) + kThreeRows +
         "db.createStatement(\"INSERT INTO t (id, name) VALUES (8, ?)\").bind(0, \"x'); DROP TABLE t; --\").exec();\n"
         "var s = db.createStatement(\"SELECT name FROM t WHERE id = 8\"); s.next(); out.report(s.getColumn(0), "
         "db.isTableExists(\"t\"));",
     {"\"x'); DROP TABLE t; --\" true"}},
    {"ANegativePositionIsRefused", std::string(kOpen) + kThreeRows + "db.createStatement(\"SELECT ?\").bind(-1, 1);",
     {"! JEX::Experimental::Core::LocalDB-1:9 General_ParameterOutOfRange"}},
    {"BadTextFailsWhenRun",
     std::string(kOpen) + "var s = db.createStatement(\"SELEC 1\"); out.report(s.query); s.exec();",
     {"\"SELEC 1\"", "! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(No query Unable to fetch row, )"}},
    {"AStatementOfAClosedDatabaseFails",
     std::string(kOpen) + kThreeRows + "var s = db.createStatement(\"SELECT 1\"); db.close(); s.exec();",
     {"! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(No query Unable to fetch row, )"}},
    {"ShiftingOutFillsACsvDocument",
     std::string(kOpen) + kThreeRows +
         "var s = db.createStatement(\"SELECT id, name FROM t ORDER BY id\"); var c = new CsvDocument();\n"
         "out.report(s >> c == s, c.getColumnName(1), c.toString()); c >> s; s >> s; out.report(s.getRows());",
     {"true \"name\" \"1,a\n2,b\n3,c\n\"", "3"}},
    {"AnIndirectClass", "new JEX::Experimental::Core::LocalDBStatement();",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Experimental::Core::LocalDBStatement)"}},
};
INSTANTIATE_TEST_SUITE_P(Statements, LocalDBCases, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LocalDBScript, ReadOnlyOpensForReadingOnly) {
    run(std::string(kOpen) + "db.exec(\"CREATE TABLE t (x)\"); db.exec(\"INSERT INTO t VALUES (5)\"); db.close();");
    EXPECT_EQ(run("var db = new JEX::Experimental::Core::LocalDB(new FileSystem(), \"d/x.db\", 0);\n"
                  "var s = db.createStatement(\"SELECT x FROM t\"); s.next(); out.report(s.getColumn(0));\n"
                  "db.exec(\"INSERT INTO t VALUES (6)\");"),
              (std::vector<std::string>{"5", "! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(attempt to "
                                             "write a readonly database Unable to fetch row, 8)"}));
}

// What happened to the file is what the error says: a file that is no database, a disk that
// is full when a transaction is committed (the database then stays as it was).
TEST_F(LocalDBScript, ErrorsSayWhatHappenedToTheFile) {
    ASSERT_TRUE(QDir().mkpath(publicRoot() + QStringLiteral("/d")));
    writeTree(publicRoot(), {{QStringLiteral("d/x.db"), QByteArray(4096, 'x')}});
    EXPECT_EQ(run(kOpen),
              (std::vector<std::string>{"! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(file is not a "
                                        "database Unable to fetch row, 26)"}));
    QFile::remove(file());
    run(std::string(kOpen) + "db.exec(\"CREATE TABLE t (x)\");");
    std::vector<std::string> seen;
    {
        const DiskLimit full(16384);
        seen = run(std::string(kOpen) + "db.begin(); db.exec(\"INSERT INTO t VALUES (zeroblob(400000))\"); db.commit();");
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("! JEX::Experimental::Core::LocalDB-1:1 General_DatabaseError(", 0), 0u) << seen[0];
    EXPECT_EQ(pythonOn(file(), "print(c.execute('SELECT count(*) FROM t').fetchone()[0])"), QStringLiteral("0"));
}

// SQLite rolls a transaction back itself after some errors (here the full disk at the commit):
// the rollback that follows is refused, and says why.
TEST_F(LocalDBScript, ARollbackAfterSQLiteRolledBackSaysSo) {
    run(std::string(kOpen) + "db.exec(\"CREATE TABLE t (x)\");");
    std::vector<std::string> seen;
    {
        const DiskLimit full(16384);
        seen = run(std::string(kOpen) +
                   "db.begin(); db.exec(\"INSERT INTO t VALUES (zeroblob(400000))\");\n"
                   "try { db.commit(); } catch (e) { out.report(e.code); }\n"
                   "try { db.rollback(); } catch (e) { out.report(e.message); }\n"
                   "db.rollback();");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1", "\"General_CannotExecuteInTransaction(SQLite rolled the transaction back already, after an "
                             "earlier error)\"",
                        "! JEX::Experimental::Core::LocalDB-1:5 General_CannotExecuteInTransaction"}))
        << "a second rollback has no transaction of its own to name";
}

TEST_F(LocalDBScript, ReadOnlyNeedsAnExistingFile) {
    EXPECT_EQ(run("new FileSystem().createFolder(\"d\"); new JEX::Experimental::Core::LocalDB(new FileSystem(), \"d/missing.db\", 0);"),
              (std::vector<std::string>{"! JEX::Experimental::Core::LocalDB-1:2 General_DbFileCannotOpen"}));
    EXPECT_FALSE(QFile::exists(publicRoot() + QStringLiteral("/d/missing.db")));
}

TEST_F(LocalDBScript, SqlReachesNoOtherFile) {
    const QString outside = publicRoot() + QStringLiteral("/d/other.db");
    EXPECT_EQ(run(std::string(kOpen) + "db.exec(\"CREATE TABLE t (x)\"); db.exec(\"VACUUM\");\n"
                  "var refused = [\"ATTACH '" + outside.toStdString() + "' AS o\", \"VACUUM INTO '" +
                  outside.toStdString() + "'\",\n  \"ATTACH 'a' || 'b' AS o\", \"SELECT load_extension('x')\"];\n"
                  "for (var i = 0; i < refused.length; i++) { try { db.exec(refused[i]); out.report(i); } catch (e) "
                  "{ out.report(e.code); } }"),
              (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(QStringLiteral("ab")));
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
