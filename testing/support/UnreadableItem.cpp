#include "support/UnreadableItem.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

// The capabilities that let a thread read and search past permissions.
constexpr __u32 kReadPastPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool readCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Sets or clears the capabilities in the calling thread's effective set; false when that fails. `had` tells
// whether it had any of them.
bool setReadPastPermissions(bool effective, bool& had)
{
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (!readCapabilities(data))
        return false;
    had = (data[0].effective & kReadPastPermissions) != 0;
    data[0].effective = effective ? data[0].effective | (data[0].permitted & kReadPastPermissions)
                                  : data[0].effective & ~kReadPastPermissions;
    return writeCapabilities(data);
}

} // namespace

UnreadableItem::UnreadableItem(std::string path)
    : m_path(std::move(path))
{
    struct stat info {};
    if (::lstat(m_path.c_str(), &info) != 0 || ::chmod(m_path.c_str(), 0) != 0)
        throw std::runtime_error("cannot make " + m_path + " unreadable");
    m_mode = info.st_mode & 07777;
    if (!setReadPastPermissions(false, m_capabilitiesDropped))
        throw std::runtime_error("cannot change the thread's capabilities");
}

UnreadableItem::~UnreadableItem()
{
    bool had = false;
    if (m_capabilitiesDropped)
        setReadPastPermissions(true, had);
    ::chmod(m_path.c_str(), m_mode);
}

} // namespace testing_support
