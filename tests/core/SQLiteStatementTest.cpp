// The one SQLite binding under the access layer's classes: every kind of value comes back in its storage
// class with every byte and bit, and a misused statement fails cleanly instead of binding elsewhere or
// crashing.

#include "foundation/PathText.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteStatement.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class SQLiteStatementTest : public ::testing::Test {
protected:
    SQLiteStatementTest()
    {
        SQLiteConnection::OpenFailure failure;
        m_connection = SQLiteConnection::open(ns::stringByAppendingPathComponent(m_container.scratch(), "s.sqlite"),
            std::chrono::milliseconds::zero(), failure);
        // Fatal ASSERT macros need a function returning void, so a constructor can only record a
        // failed open with EXPECT and keep going.
        EXPECT_NE(m_connection, nullptr) << failure.message;
    }

    SQLiteConnection& connection() { return *m_connection; }

    // Declared before the connection so it is constructed first and destroyed last: scratch() is
    // valid when the file is opened, and the connection closes before the container goes away.
    testing_support::TempContainer m_container;
    std::unique_ptr<SQLiteConnection> m_connection;
};

TEST_F(SQLiteStatementTest, ValuesComeBackInTheirStorageClassWithEveryByte)
{
    // Each case pairs a bound value with the storage class typeof() should report and the value
    // columnValue should return, which can differ in type from what was bound.
    struct Case {
        const char* name;
        ns::Value bound;
        const char* storageClass;
        ns::Value read;
    };
    // A bool reads back as the integer 1, and a Date reads back as its plain seconds as a real.
    // The two NUL-byte cases check that lengths come from the value, not from the first zero byte.
    const std::vector<Case> cases = {
        { "largest integer", std::numeric_limits<std::int64_t>::max(), "integer",
            std::numeric_limits<std::int64_t>::max() },
        { "smallest integer", std::numeric_limits<std::int64_t>::min(), "integer",
            std::numeric_limits<std::int64_t>::min() },
        { "true", true, "integer", std::int64_t { 1 } },
        { "real", -0.125, "real", -0.125 },
        { "date", ns::Date { 1400000000.5 }, "real", 1400000000.5 },
        { "text with NUL bytes", std::string("\0a\0b", 4), "text", std::string("\0a\0b", 4) },
        { "empty text", "", "text", "" },
        { "blob of NUL bytes", ns::Data { 0, 0, 7, 0 }, "blob", ns::Data { 0, 0, 7, 0 } },
        { "empty blob", ns::Data {}, "blob", ns::Data {} },
        { "null", ns::Value(), "null", ns::Value() },
    };
    // The column has no declared type, so SQLite applies no affinity and stores each value in the
    // class it was bound with.
    ASSERT_TRUE(connection().execute("create table t (v)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SQLiteStatement insert(connection(), "insert into t (v) values (?)");
            ASSERT_TRUE(insert.bindValue(1, c.bound));
            ASSERT_EQ(insert.step(), SQLiteStatement::Step::Done);
        }
        SQLiteStatement select(connection(), "select v, typeof(v) from t where rowid = ?");
        // Every case adds a row to the same table, so the select is narrowed to the row just
        // inserted by its rowid.
        ASSERT_TRUE(select.bindValue(1, connection().lastInsertRowId()));
        ASSERT_EQ(select.step(), SQLiteStatement::Step::Row);
        const ns::Value read = select.columnValue(0);
        // The type is compared separately because value equality alone could let a value of
        // another type that compares equal pass.
        EXPECT_EQ(read.type(), c.read.type()) << read.description();
        EXPECT_EQ(read, c.read) << read.description();
        EXPECT_EQ(select.columnValue(1), ns::Value(c.storageClass));
        // A second step answering Done shows that the rowid matched exactly one row.
        EXPECT_EQ(select.step(), SQLiteStatement::Step::Done);
    }
}

TEST_F(SQLiteStatementTest, BindingOutsideThePlaceholdersFailsAndLeavesTheStatementUsable)
{
    SQLiteStatement statement(connection(), "select ? as a, ? as b");
    ASSERT_TRUE(statement.isPrepared());
    EXPECT_EQ(statement.parameterCount(), 2);
    // There are two placeholders, so index 3 is out of range. The failure comes with SQLite's
    // range message on the connection, not on the statement.
    EXPECT_FALSE(statement.bindValue(3, 5));
    EXPECT_EQ(connection().errorMessage(), "column index out of range");
    // Parameter indexes start at 1, so 0 is rejected as well. This time the test checks the
    // statement's own result code.
    EXPECT_FALSE(statement.bindValue(0, 5));
    EXPECT_NE(statement.resultCode(), 0);

    // After both rejected binds the statement still binds and steps normally, so a failed bind
    // leaves the prepared statement untouched.
    EXPECT_TRUE(statement.bindValue(1, 7));
    ASSERT_EQ(statement.step(), SQLiteStatement::Step::Row);
    EXPECT_EQ(statement.columnCount(), 2);
    // Column indexes start at 0, unlike parameter indexes, so index 1 is the second column, "b".
    EXPECT_EQ(statement.columnName(1), "b");
    EXPECT_EQ(statement.columnValue(0), ns::Value(7));
    EXPECT_TRUE(statement.columnValue(1).isNull()) << "a placeholder left unbound reads as NULL";
}

TEST_F(SQLiteStatementTest, ATextThatPreparesToNothingFailsEveryCall)
{
    struct Case {
        const char* name;
        const char* sql;
        // Whether SQLite itself reported an error. Text that compiles to no statement, such as ""
        // or a lone comment, leaves the result code at 0, while a syntax error leaves it nonzero.
        bool sqliteFailed;
    };
    for (const Case& c : { Case { "empty", "", false }, Case { "only a comment", "-- nothing", false },
             Case { "syntax error", "selec 1", true } }) {
        SCOPED_TRACE(c.name);
        // In all three cases nothing is prepared, so each later call must fail or answer zero
        // without touching a statement handle.
        SQLiteStatement statement(connection(), c.sql);
        EXPECT_FALSE(statement.isPrepared());
        EXPECT_EQ(statement.resultCode() != 0, c.sqliteFailed);
        EXPECT_EQ(statement.parameterCount(), 0);
        EXPECT_FALSE(statement.bindValue(1, 1));
        EXPECT_EQ(statement.step(), SQLiteStatement::Step::Failed);
        EXPECT_EQ(statement.columnCount(), 0);
    }
}

} // namespace
