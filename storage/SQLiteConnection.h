#pragma once
// One open SQLite database handle, closed when the object goes: the access layer's one way to open a file,
// run a whole script and read the connection's error text and change counters. SQLiteWrapper and
// DBConnection each hold one and keep their own rules (what to log, what to lock); statements on it are
// SQLiteStatement objects, which must all be gone before the connection is.
//
// Threads: the handle is opened in SQLite's serialized mode, so each call is safe from any thread; an owner
// whose statements must not interleave keeps its own lock around them.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

class SQLiteConnection {
public:
    // Why a file did not open: SQLite's result code and its text.
    struct OpenFailure {
        int code = 0;
        std::string message;
    };

    // Opens the file, creating it when missing (its folder must exist). A statement that meets another
    // connection's lock on the file waits up to busyTimeout (zero: fails at once). Null, with the failure
    // filled in, when SQLite cannot open the file.
    [[nodiscard]] static std::unique_ptr<SQLiteConnection> open(
        const std::string& path, std::chrono::milliseconds busyTimeout, OpenFailure& failure);

    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;
    ~SQLiteConnection();

    // Runs every statement of the text in order, with no parameters and no rows; false at the first failure,
    // whose text errorMessage() then answers.
    [[nodiscard]] bool execute(const std::string& sql);

    // SQLite's text for the outcome of the latest call on the connection ("not an error" after a success).
    std::string errorMessage() const;
    std::int64_t lastInsertRowId() const;
    // Rows changed by the latest change statement, and by all of them since the file was opened.
    std::int32_t changes() const;
    std::int32_t totalChanges() const;

private:
    friend class SQLiteStatement;

    explicit SQLiteConnection(sqlite3* handle) : m_handle(handle) {}

    sqlite3* m_handle;
};
