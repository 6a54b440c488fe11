/*
 * Switches the process's working folder for the guard's life and switches back on destruction.
 */
#include "support/WorkingFolderGuard.h"

namespace testing_support {

WorkingFolderGuard::WorkingFolderGuard(const std::filesystem::path& folder)
    : m_old(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

WorkingFolderGuard::~WorkingFolderGuard()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::current_path(m_old, ignored);
}

} // namespace testing_support
