#pragma once
// One statement on its way to the database thread of SQLiteHelper and back: the SQL text, the arguments bound
// in order to its "?" placeholders (none when the statement has no placeholders), and what it answered: after a
// query the result set (an object; null when the query failed), after a waited change statement its success
// (a boolean), after a queued change statement nothing. SQLiteHelper fills the fields; the object has no
// operations of its own.
//
// Threads: made and read by the calling thread, filled on the database thread while the caller waits (or after
// the caller has handed it over, for a queued statement).

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

class DBQueryObject : public ns::Object {
public:
    std::string queryString;
    std::optional<ns::Array> arguments;
    ns::Value queryResult;
};
