#pragma once
// What the download database tests share: the seed database copied into the sandbox's Documents, and a
// recorder of the statements that reach the database thread (their text, arguments and thread).

#include "SDK/SQLiteHelper/DBQueryObject.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace download_database_support {

// Copies the bundle's seed database to Documents/ZelvanoDB.data, as start-up does; answers the copy's path.
inline std::string copySeedDatabase()
{
    const std::optional<std::string> seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
    EXPECT_TRUE(seed.has_value()) << "the bundle has no seed database";
    const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "ZelvanoDB.data");
    if (seed) {
        EXPECT_TRUE(ns::FileManager::defaultManager().copyItemAtPath(*seed, path));
    }
    return path;
}

struct RecordedStatement {
    std::string sql;
    std::optional<ns::Array> arguments;
    std::thread::id thread;
};

// Installs itself as the helper's statement observer; the helper drops it on reset.
class StatementRecorder {
public:
    StatementRecorder()
    {
        SQLiteHelper::getInstance().setStatementObserver([this](const DBQueryObject& query) {
            std::lock_guard lock(m_mutex);
            m_statements.push_back({ query.queryString, query.arguments, std::this_thread::get_id() });
        });
    }
    ~StatementRecorder() { SQLiteHelper::getInstance().setStatementObserver(nullptr); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    // Waits until every statement queued so far has run (without running one), then answers them all.
    std::vector<RecordedStatement> statements()
    {
        ns::performOn(SQLiteHelper::getInstance().dbMoniter(), [] {}, ns::Wait::Yes);
        std::lock_guard lock(m_mutex);
        return m_statements;
    }
    void clear()
    {
        ns::performOn(SQLiteHelper::getInstance().dbMoniter(), [] {}, ns::Wait::Yes);
        std::lock_guard lock(m_mutex);
        m_statements.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<RecordedStatement> m_statements;
};

} // namespace download_database_support
