// The SQLite access layer: typed binding and reading, lookups with their log lines and defaults, the
// outcome of failed statements, identifiers that arrive as values, and the insert text and debug texts.

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "storage/SQLiteInsertQuery.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

class SQLiteWrapperTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not initializer order, so m_container exists before
    // the wrapper opens its document file and outlives it.
    SQLiteWrapperTest() : m_database(ns::alloc<SQLiteWrapper>()->initWithDocumentFilename("test.sqlite")) {}

    SQLiteWrapper& db()
    {
        EXPECT_NE(m_database, nullptr);
        return *m_database;
    }
    // A shorthand that keeps the chained parameter builders in the tests readable.
    static ns::Ref<SQLiteQuery> query(const std::string& sql) { return SQLiteQuery::queryWithQueryString(sql); }
    // The rows of a select that must succeed.
    ns::Ref<SQLiteResultSet> rows(const ns::Ref<SQLiteQuery>& select)
    {
        auto result = db().selectWithQuery(select);
        EXPECT_NE(result, nullptr) << db().lastErrorMessage();
        // On failure an empty set is returned so the test records the error and continues, instead
        // of dereferencing null.
        return result ? result : ns::alloc<SQLiteResultSet>();
    }

    testing_support::TempContainer m_container;
    ns::Ref<SQLiteWrapper> m_database;
};

TEST_F(SQLiteWrapperTest, BindsEachOfTheFiveTypesAsItsOwnStorageClass)
{
    // The columns have no declared type, so each value keeps the storage class it was bound with.
    // The two absent_ columns receive the nullopt text and blob.
    ASSERT_TRUE(db().createTableWithQueryString("create table t (i, f, s, b, n, absent_text, absent_blob);"));
    const ns::Data bytes = { 0x00, 0xFF, 0x10, 0x00 };
    // Placeholders are bound in the order the add calls are chained. Passing std::nullopt for text
    // or blob binds NULL, as the typeof checks below confirm.
    ASSERT_TRUE(db().executeQuery(query("insert into t values (?,?,?,?,?,?,?);")
                                      ->addIntegerParamWithValue(-7)
                                      ->addFloatParamWithValue(2.5)
                                      ->addTextParamWithValue("标题 ok")
                                      ->addBlobParamWithValue(bytes)
                                      ->addNullParam()
                                      ->addTextParamWithValue(std::nullopt)
                                      ->addBlobParamWithValue(std::nullopt)));
    // After a successful statement the last error text reads "no error".
    EXPECT_EQ(db().lastErrorMessage(), "no error");

    const auto types = rows(query("select typeof(i), typeof(f), typeof(s), typeof(b), typeof(n), typeof(absent_text), "
                                  "typeof(absent_blob) from t;"));
    ASSERT_EQ(types->rowCount(), 1);
    const std::vector<std::string> expected = { "integer", "real", "text", "blob", "null", "null", "null" };
    // typeof() never returns NULL, so the "?" default would only show up if a column were missing.
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(types->rowAtIndex(0)->textValueAtColumnWithIndex(i, "?"), expected[static_cast<std::size_t>(i)]) << i;

    const auto row = rows(query("select i, f, s, b, n from t;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The parameter type of each column read back follows SQLite's storage class, not the type the
    // column was declared with.
    EXPECT_EQ(row->columnAtIndex(0)->type(), SQLiteQueryParameter::kIntegerType);
    EXPECT_EQ(row->intValueAtColumnWithName("i", 0), -7);
    EXPECT_EQ(row->columnAtIndex(1)->type(), SQLiteQueryParameter::kFloatType);
    EXPECT_DOUBLE_EQ(row->floatValueAtColumnWithName("f", 0), 2.5);
    EXPECT_EQ(row->columnAtIndex(2)->type(), SQLiteQueryParameter::kTextType);
    EXPECT_EQ(row->textValueAtColumnWithName("s", std::nullopt), "标题 ok");
    EXPECT_EQ(row->columnAtIndex(3)->type(), SQLiteQueryParameter::kBlobType);
    EXPECT_EQ(row->blobValueAtColumnWithName("b", std::nullopt), bytes);
    EXPECT_EQ(row->columnAtIndex(4)->type(), SQLiteQueryParameter::kNullType);
    EXPECT_TRUE(row->columnAtIndex(4)->value().isNull());
}

TEST_F(SQLiteWrapperTest, AnEmptyBlobStaysABlobAndATextKeepsItsBytesPastANul)
{
    ASSERT_TRUE(db().createTableWithQueryString("create table t (b, s);"));
    // An empty Data must still bind as a zero-length blob, and the text's embedded NUL must not
    // cut it to one byte.
    ASSERT_TRUE(db().executeQuery(query("insert into t values (?, ?);")
                                      ->addBlobParamWithValue(ns::Data())
                                      ->addTextParamWithValue(std::string("a\0b", 3))));
    const auto row = rows(query("select typeof(b), length(b), s from t;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->textValueAtColumnWithIndex(0, std::nullopt), "blob");
    // length() of the empty blob is 0, so the -2 default would show only if the column were NULL
    // or missing.
    EXPECT_EQ(row->intValueAtColumnWithIndex(1, -2), 0);
    EXPECT_EQ(row->textValueAtColumnWithIndex(2, std::nullopt), std::string("a\0b", 3));
}

TEST_F(SQLiteWrapperTest, ColumnsReadByNameAndIndexWithTheDefaultOnlyForNull)
{
    ASSERT_TRUE(db().executeQueryString("create table t (n, s); insert into t values (NULL, 'x');"));
    const auto row = rows(query("select n, s from t;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);

    // Only log lines written while this capture is alive are collected.
    ns::LogCapture capture;
    // A column that is there and holds NULL answers the default.
    EXPECT_EQ(row->intValueAtColumnWithName("n", 42), 42);
    EXPECT_DOUBLE_EQ(row->floatValueAtColumnWithName("n", 1.5), 1.5);
    EXPECT_EQ(row->textValueAtColumnWithName("n", ""), "");
    EXPECT_EQ(row->blobValueAtColumnWithName("n", ns::Data { 1 }), ns::Data { 1 });
    EXPECT_EQ(row->intValueAtColumnWithIndex(0, 42), 42);
    // A column that holds a value ignores the default.
    EXPECT_EQ(row->textValueAtColumnWithName("s", "default"), "x");
    EXPECT_EQ(row->textValueAtColumnWithIndex(1, "default"), "x");
    // Reading a NULL or present column is not an error, so nothing is logged.
    EXPECT_TRUE(capture.lines().empty());

    // A column that is not there: nothing, -1 or -1.0, never the default, and one log line each.
    EXPECT_EQ(row->intValueAtColumnWithName("missing", 42), -1);
    EXPECT_DOUBLE_EQ(row->floatValueAtColumnWithName("missing", 1.5), -1.0);
    EXPECT_EQ(row->textValueAtColumnWithName("missing", "default"), std::nullopt);
    EXPECT_EQ(row->blobValueAtColumnWithName("missing", ns::Data { 1 }), std::nullopt);
    // Each of the four typed lookups logs the same line once.
    EXPECT_EQ(capture.lines(), std::vector<std::string>(4, "no such column with name: missing"));

    capture.clear();
    // Index lookups reject negative indexes and indexes past the last column. The row has two
    // columns, so index 2 is already out of range.
    EXPECT_EQ(row->columnAtIndex(-1), nullptr);
    EXPECT_EQ(row->intValueAtColumnWithIndex(2, 42), -1);
    EXPECT_DOUBLE_EQ(row->floatValueAtColumnWithIndex(2, 1.5), -1.0);
    EXPECT_EQ(row->textValueAtColumnWithIndex(2, "default"), std::nullopt);
    EXPECT_EQ(capture.lines(),
        (std::vector<std::string> { "no such column with index: -1", "no such column with index: 2",
            "no such column with index: 2", "no such column with index: 2" }));
}

TEST_F(SQLiteWrapperTest, ASelectWithNoRowAnswersAnEmptySetWhoseLookupsLogTheRow)
{
    ASSERT_TRUE(db().createTableWithQueryString("create table t (a);"));
    // A select with no matching row still answers a set, not nullptr, so callers can tell "no
    // rows" apart from a failed statement.
    const auto empty = db().selectWithQuery(query("select a from t where a = ?;")->addIntegerParamWithValue(1));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rowCount(), 0);
    EXPECT_EQ(empty->begin(), empty->end());

    ns::LogCapture capture;
    // The row index is checked before the column, so an empty set logs the row it could not find.
    EXPECT_EQ(empty->valueAtRow_column(0, 0), nullptr);
    EXPECT_EQ(empty->rowAtIndex(-1), nullptr);
    EXPECT_EQ(capture.lines(),
        (std::vector<std::string> { "no such row with index: 0", "no such row with index: -1" }));
}

TEST_F(SQLiteWrapperTest, RowsComeInStepOrderAndIterate)
{
    ASSERT_TRUE(db().executeQueryString("create table t (a); insert into t values (3); insert into t values (1); "
                                        "insert into t values (2);"));
    const auto result = rows(query("select a from t order by a desc;"));
    std::vector<std::int32_t> seen;
    // Iteration follows the order SQLite stepped the rows, here the descending order from the
    // query.
    for (const auto& row : *result)
        seen.push_back(row->intValueAtColumnWithIndex(0, 0));
    EXPECT_EQ(seen, (std::vector<std::int32_t> { 3, 2, 1 }));
    // Row 2 is the last of the three, the smallest value, 1.
    EXPECT_EQ(result->valueAtRow_column(2, 0)->intValue(), 1);
    EXPECT_EQ(result->valueAtRow_columnName(0, "a")->intValue(), 3);
}

TEST_F(SQLiteWrapperTest, FailedStatementsAnswerNoAndLogSQLitesText)
{
    ns::LogCapture capture;
    // The misspelled keyword fails at prepare, and the wrapper stores SQLite's own message, which
    // is then logged with an "error: " prefix.
    EXPECT_FALSE(db().executeQueryString("create tabel t (a);"));
    const std::string syntax = db().lastErrorMessage();
    EXPECT_NE(syntax.find("syntax error"), std::string::npos) << syntax;
    EXPECT_TRUE(capture.contains("error: " + syntax));

    EXPECT_FALSE(db().executeQuery(query("insert into missing values (1);")));
    EXPECT_EQ(db().lastErrorMessage(), "no such table: missing");
    // A select that fails answers nullptr rather than an empty set.
    EXPECT_EQ(db().selectWithQuery(query("select * from missing;")), nullptr);
    EXPECT_TRUE(capture.contains("error: no such table: missing"));

    // The connection stays usable, and a success says so.
    EXPECT_TRUE(db().executeQueryString("create table t (a);"));
    // A later success resets the stored message to "no error".
    EXPECT_EQ(db().lastErrorMessage(), "no error");
}

TEST_F(SQLiteWrapperTest, ExecuteQueryOfASelectAnswersNoWithTheConnectionsCurrentText)
{
    ASSERT_TRUE(db().executeQueryString("create table t (a); insert into t values (1);"));
    ns::LogCapture capture;
    // Running a select through executeQuery answers false and logs exactly one line carrying the
    // connection's current message, even though no statement failed.
    EXPECT_FALSE(db().executeQuery(query("select a from t;")));
    const std::string message = db().lastErrorMessage();
    EXPECT_NE(message, "no error");
    EXPECT_EQ(capture.lines(), std::vector<std::string> { "error: " + message });
    // Nothing actually went wrong: the row is still there and readable.
    EXPECT_EQ(rows(query("select a from t;"))->rowCount(), 1);
}

TEST_F(SQLiteWrapperTest, IntegersComeBackAsTheirLow32Bits)
{
    struct Case {
        const char* stored;
        std::int32_t read;
    };
    // Only the low 32 bits are kept. 4294967301 is 2^32 + 5, so it reads as 5. 4294967295 has all
    // 32 bits set, so it reads as -1. 2147483648 is 2^31, which reads as INT32_MIN.
    for (const Case& c : { Case { "4294967301", 5 }, Case { "4294967295", -1 }, Case { "2147483648", -2147483647 - 1 },
             Case { "-1", -1 } }) {
        // The table is dropped and recreated for each case, so row 0 always holds the value just
        // inserted.
        ASSERT_TRUE(db().executeQueryString(std::string("drop table if exists t; create table t (a integer); "
                                                        "insert into t values (")
            + c.stored + ");"));
        const auto row = rows(query("select a from t;"))->rowAtIndex(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->intValueAtColumnWithIndex(0, 0), c.read) << c.stored;
    }
}

TEST_F(SQLiteWrapperTest, ADuplicatedColumnNameIsListedTwiceAndMappedToTheLaterColumn)
{
    ASSERT_TRUE(db().executeQueryString("create table t (a, b); insert into t values (1, 2);"));
    const auto row = rows(query("select a, b as a from t;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    // Both columns are counted, but the name list holds "a" only once, and a lookup by that name
    // reaches the later column, value 2. Index 0 still reads the first column.
    EXPECT_EQ(row->columnCount(), 2u);
    EXPECT_EQ(row->columnNames(), std::vector<std::string> { "a" });
    EXPECT_EQ(row->intValueAtColumnWithName("a", 0), 2);
    EXPECT_EQ(row->intValueAtColumnWithIndex(0, 0), 1);
}

TEST_F(SQLiteWrapperTest, SurplusParametersAreIgnoredAndMissingOnesBindNull)
{
    ASSERT_TRUE(db().createTableWithQueryString("create table t (a, b);"));
    // Three values for two placeholders: the third is ignored and the insert succeeds.
    EXPECT_TRUE(db().executeQuery(query("insert into t values (?, ?);")
                                      ->addIntegerParamWithValue(1)
                                      ->addIntegerParamWithValue(2)
                                      ->addIntegerParamWithValue(3)));
    // One value for two placeholders: the second is left unbound and stores NULL.
    EXPECT_TRUE(db().executeQuery(query("insert into t values (?, ?);")->addIntegerParamWithValue(4)));
    // A parameter of an unknown type leaves its place unbound.
    const auto unknownType = SQLiteQueryParameter::queryParameterWithType(9, "b", ns::Value(6));
    EXPECT_TRUE(db().insertWithQuery(
        SQLiteInsertQuery::queryWithTableName("t")->addIntegerParamWithName("a", 5)->addQueryParameter(unknownType)));

    // Ordered by a, the rows are (1, 2), (4, NULL) and (5, NULL).
    const auto result = rows(query("select a, typeof(b), b from t order by a;"));
    ASSERT_EQ(result->rowCount(), 3);
    EXPECT_EQ(result->rowAtIndex(0)->intValueAtColumnWithIndex(2, -9), 2);
    EXPECT_EQ(result->rowAtIndex(1)->textValueAtColumnWithIndex(1, std::nullopt), "null");
    EXPECT_EQ(result->rowAtIndex(2)->textValueAtColumnWithIndex(1, std::nullopt), "null");
}

TEST_F(SQLiteWrapperTest, TableExistsTakesTheNameAsAnIdentifierNeverAsSQL)
{
    // Doubled quotes inside a quoted identifier stand for one quote, so the second table is named:
    // odd "name".
    ASSERT_TRUE(db().executeQueryString("create table keep (a); create table \"odd \"\"name\"\"\" (a);"));
    ns::LogCapture capture;
    EXPECT_TRUE(db().tableExists("keep"));
    EXPECT_TRUE(db().tableExists("odd \"name\""));
    EXPECT_FALSE(db().tableExists("missing"));
    // Each string is only compared as a table name. None exists, so each answers false, logs
    // nothing, and "keep" survives.
    for (const char* hostile : { "keep); drop table keep; --", "keep\"); drop table keep; --", "\"", "",
             "keep) union select 1,2,3,4,5,6 --" }) {
        EXPECT_FALSE(db().tableExists(hostile)) << hostile;
    }
    EXPECT_TRUE(db().tableExists("keep"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SQLiteWrapperTest, AttachBindsThePathAndQuotesTheSchemaName)
{
    // The file name holds quotes, a semicolon and a comment marker. Opening it only works if the
    // path is bound as a value rather than spliced into the SQL text.
    const std::string otherPath
        = ns::stringByAppendingPathComponent(m_container.scratch(), "other \"db\"'; drop table keep; --.sqlite");
    {
        // The scope closes this second wrapper before the main database attaches the same file.
        auto other = ns::alloc<SQLiteWrapper>()->initWithFilepath(otherPath);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->executeQueryString("create table remote (a); insert into remote values (7);"));
    }
    ASSERT_TRUE(db().executeQueryString("create table keep (a);"));
    // The schema name holds quotes, so it must be quoted as an identifier. The select below
    // reaches it as "second ""one""".
    ASSERT_TRUE(db().attachDatabase(otherPath, "second \"one\""));
    const auto row = rows(query("select a from \"second \"\"one\"\"\".remote;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->intValueAtColumnWithIndex(0, 0), 7);
    EXPECT_TRUE(db().tableExists("keep"));
}

TEST_F(SQLiteWrapperTest, InsertQueryBuildsItsTextAndBindsInOrder)
{
    auto insert
        = SQLiteInsertQuery::queryWithTableName("t")->addIntegerParamWithName("a", 1)->addTextParamWithName("b", "x");
    // The column list and the placeholders follow the order of the add calls. With no parameters
    // the text keeps the empty parentheses.
    EXPECT_EQ(insert->queryString(), "INSERT INTO t(a,b) VALUES (?,?)");
    EXPECT_EQ(SQLiteInsertQuery::queryWithTableName("t")->queryString(), "INSERT INTO t() VALUES ()");
    EXPECT_EQ(insert->columnCount(), 2);
    // paramAtIndex counts from 0, so index 1 is the second parameter and index 2 is past the end.
    EXPECT_EQ(insert->paramAtIndex(1)->name(), "b");
    EXPECT_EQ(insert->paramAtIndex(2), nullptr);

    ASSERT_TRUE(db().createTableWithQueryString("create table t (a, b, c, d, e);"));
    // Parameters added after the text was first read still end up in the insert, which fills all
    // five columns.
    insert->addFloatParamWithName("c", 0.5)
        ->addBlobParamWithName("d", ns::Data { 9 })
        ->addQueryParameter(SQLiteQueryParameter::nullParameterWithName("e"));
    ASSERT_TRUE(db().insertWithQuery(insert));
    // This is the first row of a fresh table, so its rowid is 1.
    EXPECT_EQ(db().lastInsertRowId(), 1);
    EXPECT_EQ(db().changesSinceLastOperation(), 1);
    const auto row = rows(query("select a, b, c, d, typeof(e) from t;"))->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->intValueAtColumnWithName("a", 0), 1);
    EXPECT_EQ(row->textValueAtColumnWithName("b", std::nullopt), "x");
    EXPECT_DOUBLE_EQ(row->floatValueAtColumnWithName("c", 0), 0.5);
    EXPECT_EQ(row->blobValueAtColumnWithName("d", std::nullopt), ns::Data { 9 });
    EXPECT_EQ(row->textValueAtColumnWithIndex(4, std::nullopt), "null");
}

TEST_F(SQLiteWrapperTest, ChangeCountersFollowTheConnection)
{
    ASSERT_TRUE(db().executeQueryString("create table t (a); insert into t values (1); insert into t values (2);"));
    // The second insert got rowid 2. Across the connection there are then 2 inserts, 2 updated
    // rows and 1 deleted row, for a total of 5.
    EXPECT_EQ(db().lastInsertRowId(), 2);
    ASSERT_TRUE(db().updateWithQuery(query("update t set a = a + 10;")));
    EXPECT_EQ(db().changesSinceLastOperation(), 2);
    // The update added 10, so the rows hold 11 and 12 and only one matches.
    ASSERT_TRUE(db().deleteWithQuery(query("delete from t where a = ?;")->addIntegerParamWithValue(11)));
    EXPECT_EQ(db().changesSinceLastOperation(), 1);
    EXPECT_EQ(db().totalChangesSinceConnection(), 5);
}

TEST(SQLiteWrapperOpenTest, AFileInAMissingFolderDoesNotOpen)
{
    testing_support::TempContainer container;
    const std::string path = ns::stringByAppendingPathComponent(container.scratch(), "missing/folder/x.sqlite");
    ns::LogCapture capture;
    // SQLite does not create the missing folders, so the open fails, answers nullptr, and logs the
    // result code and the path.
    EXPECT_EQ(ns::alloc<SQLiteWrapper>()->initWithFilepath(path), nullptr);
    EXPECT_EQ(capture.lines(), std::vector<std::string> { "sqlite3_open failed(14) with " + path });
}

TEST(SQLiteWrapperOpenTest, PathTypesNameTheSandboxAndBundleFolders)
{
    testing_support::TempContainer container;
    // Path types 0 to 4 each name a folder. Any other number, including negative ones, answers
    // nullopt.
    EXPECT_EQ(SQLiteWrapper::pathForPathType(0), ns::Sandbox::libraryPath());
    EXPECT_EQ(SQLiteWrapper::pathForPathType(1), ns::Sandbox::documentsPath());
    EXPECT_EQ(SQLiteWrapper::pathForPathType(2), ns::Bundle::mainBundle().resourcePath());
    EXPECT_EQ(SQLiteWrapper::pathForPathType(3), ns::Bundle::mainBundle().bundlePath());
    EXPECT_EQ(SQLiteWrapper::pathForPathType(4), ns::Sandbox::temporaryPath());
    EXPECT_EQ(SQLiteWrapper::pathForPathType(5), std::nullopt);
    EXPECT_EQ(SQLiteWrapper::pathForPathType(-1), std::nullopt);
    // pathOfFile joins the folder for the type and the file name with a slash.
    EXPECT_EQ(SQLiteWrapper::pathOfFile("a.sqlite", 1), ns::Sandbox::documentsPath() + "/a.sqlite");

    // The seed database lies in the bundle's resource folder.
    EXPECT_TRUE(SQLiteWrapper::fileExistsAtPath(*SQLiteWrapper::pathOfFile("ZelvanoDB.data", 2)));
    // Opens the file found in the resource folder (type 2).
    auto seed = ns::alloc<SQLiteWrapper>()->initWithResourceFilename("ZelvanoDB.data");
    ASSERT_NE(seed, nullptr);
    EXPECT_TRUE(seed->tableExists("DownloadInfo"));
    EXPECT_FALSE(SQLiteWrapper::fileExistsAtPath(ns::Sandbox::documentsPath() + "/none.sqlite"));
}

TEST(SQLiteQueryParameterTest, ReadingsConvertWhatIsStored)
{
    using P = SQLiteQueryParameter;
    struct Case {
        ns::Ref<P> parameter;
        std::int32_t intValue;
        double floatValue;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        { P::integerParameterWithName(std::nullopt, -3), -3, -3.0, "-3" },
        { P::floatParameterWithName(std::nullopt, 2.75), 2, 2.75, "2.75" },
        { P::floatParameterWithName(std::nullopt, 1e20), 2147483647, 1e20, "1e+20" },
        { P::textParameterWithName(std::nullopt, "12abc"), 12, 12.0, "12abc" },
        { P::textParameterWithName(std::nullopt, " 4.5x"), 4, 4.5, " 4.5x" },
        { P::textParameterWithName(std::nullopt, "abc"), 0, 0.0, "abc" },
        { P::blobParameterWithName(std::nullopt, ns::Data { 'h', 'i' }), 0, 0.0, "hi" },
        { P::nullParameterWithName(std::nullopt), 0, 0.0, std::nullopt },
        { P::textParameterWithName(std::nullopt, std::nullopt), 0, 0.0, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter->description());
        EXPECT_EQ(c.parameter->intValue(), c.intValue);
        EXPECT_DOUBLE_EQ(c.parameter->floatValue(), c.floatValue);
        EXPECT_EQ(c.parameter->textValue(), c.text);
    }
    EXPECT_EQ(P::textParameterWithName(std::nullopt, "hi")->blobValue(), (ns::Data { 'h', 'i' }));
    // The IfNull readings return the default only for a NULL value, so the empty text below keeps
    // "".
    EXPECT_EQ(P::nullParameterWithName("n")->blobValueIfNull(ns::Data { 1 }), ns::Data { 1 });
    EXPECT_EQ(P::textParameterWithName(std::nullopt, "")->textValueIfNull("default"), "");
}

TEST(SQLiteDescriptionTest, DebugTextsNameTheClassAndTheirParts)
{
    // A name of std::nullopt prints as "(null)", and the type prints as its number.
    EXPECT_EQ(SQLiteQueryParameter::textParameterWithName(std::nullopt, "abc")->description(),
        "SQLiteQueryParameter {type = 3, name = (null), value = abc}");
    EXPECT_EQ(SQLiteQueryParameter::integerParameterWithName("n", 5)->description(),
        "SQLiteQueryParameter {type = 1, name = n, value = 5}");
    EXPECT_EQ(SQLiteQuery::queryWithQueryString("select 1;")->description(),
        "SQLiteQuery {query = select 1;, values = (\n)}");
    EXPECT_EQ(SQLiteInsertQuery::queryWithTableName("t")->addIntegerParamWithName("a", 1)->description(),
        "SQLiteInsertQuery {tableName = t, array = (\n    SQLiteQueryParameter {type = 1, name = a, value = 1}\n)}");

    // The C++ literal holds real backslashes: a, backslash-n, b, backslash-N, c, backslash, d.
    auto row = SQLiteResultRow::row()->addColumn(SQLiteQueryParameter::textParameterWithName("s", "a\\nb\\Nc\\d"));
    EXPECT_NE(row->description().find("columnsDictionary = {\n    s = SQLiteQueryParameter"), std::string::npos)
        << row->description();
    SQLiteResultSet set;
    set.addResultRow(row);
    const std::string text = set.description();
    // rfind at position 0 checks that the text starts with the class name.
    EXPECT_EQ(text.rfind("SQLiteResultSet {rows = (", 0), 0u) << text;
    // Escaped line breaks, then every other backslash, are taken out.
    EXPECT_NE(text.find("value = abcd}"), std::string::npos) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
}

TEST(SQLiteWrapperThreadTest, TheLastErrorMessageMayBeReadWhileAnotherThreadSetsIt)
{
    testing_support::TempContainer container;
    auto db = ns::alloc<SQLiteWrapper>()->initWithDocumentFilename("threads.sqlite");
    ASSERT_NE(db, nullptr);
    const std::string kShort = "no error";
    // Longer than a short string's inline storage, so a read torn against a concurrent write would
    // yield neither of the two texts.
    const std::string kLong = "a longer error text that does not fit in a short string's own storage";
    std::thread writer([&] {
        // Alternates the two messages so every write replaces the stored text with one of a
        // different length.
        for (int i = 0; i < 2000; ++i)
            db->setLastErrorMessage(i % 2 ? kShort : kLong);
    });
    std::atomic<int> unexpected { 0 };
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            const std::string message = db->lastErrorMessage();
            // Any text other than one of the two whole messages counts as a torn read.
            if (message != kShort && message != kLong)
                ++unexpected;
        }
    });
    writer.join();
    reader.join();
    EXPECT_EQ(unexpected, 0);
}

} // namespace
