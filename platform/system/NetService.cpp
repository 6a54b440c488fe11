/*
 * Stores the three given strings, moved in without checks, and returns the object itself.
 */
#include "system/NetService.h"

#include <utility>

namespace sys {

ns::Ref<NetService> NetService::initWithDomain(std::string domain, std::string type, std::string name)
{
    m_domain = std::move(domain);
    m_type = std::move(type);
    m_name = std::move(name);
    return self<NetService>();
}

} // namespace sys
