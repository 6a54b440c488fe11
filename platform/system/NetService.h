#pragma once
// A service published on the local network, as a browser reports it: its name, its type ("_name._tcp.")
// and its domain ("local."). Publishing and resolving addresses are not part of it: nothing here connects to
// a service. Main thread only.

#include "foundation/Object.h"

#include <string>

namespace sys {

class NetService : public ns::Object {
public:
    ns::Ref<NetService> initWithDomain(std::string domain, std::string type, std::string name);

    const std::string& name() const { return m_name; }
    const std::string& type() const { return m_type; }
    const std::string& domain() const { return m_domain; }

private:
    std::string m_domain;
    std::string m_type;
    std::string m_name;
};

} // namespace sys
