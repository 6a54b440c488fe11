/*
 * Creates a uniquely named folder under the system temporary folder and lays out a home folder and
 * a scratch folder inside it. The home becomes the sandbox home, and the whole tree is deleted on
 * remove or on destruction.
 */
#include "support/TempContainer.h"

#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

TempContainer::TempContainer(bool withApplicationInPath)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvano-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern then holds the created path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary container");
    m_root = pattern;
    m_home = m_root + (withApplicationInPath ? "/Applications/0A1B2C3D" : "/home/user");
    m_scratch = m_root + "/scratch";
    std::filesystem::create_directories(m_home);
    std::filesystem::create_directories(m_scratch);
    ns::Sandbox::setHomeDirectory(m_home);
}

TempContainer::~TempContainer()
{
    remove();
}

void TempContainer::remove()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

} // namespace testing_support
