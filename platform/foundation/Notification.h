#pragma once
// One posted notification: its name, the object it concerns and its user info. A plain value that any
// thread may copy; the object is a Value so that it can be an ns::Object (held strongly while the
// notification lives), a text, a number or nothing.

#include "foundation/Value.h"

#include <string>

namespace ns {

class Notification {
public:
    explicit Notification(std::string name, Value object = {}, Value userInfo = {});

    const std::string& name() const { return m_name; }
    const Value& object() const { return m_object; }
    // A dictionary, or null when the poster gave none.
    const Value& userInfo() const { return m_userInfo; }

private:
    std::string m_name;
    Value m_object;
    Value m_userInfo;
};

} // namespace ns
