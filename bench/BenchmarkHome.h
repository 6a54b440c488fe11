#pragma once
// A fresh home for the app's files in a benchmark program: a new temporary folder whose app home is
// "<folder>/Applications/<program>" ("Application" in its path, as on the phone), made the sandbox's home
// with every shared instance reset. The folder and all in it go with the object. Main thread.

#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class BenchmarkHome {
public:
    explicit BenchmarkHome(const std::string& program)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvano-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_root = pattern;
        const std::string home = m_root + "/Applications/" + program;
        std::error_code error;
        std::filesystem::create_directories(home, error);
        if (error) {
            removeRoot();
            return;
        }
        ns::Sandbox::setHomeDirectory(home);
        ns::resetSharedInstancesForTesting();
    }

    ~BenchmarkHome() { removeRoot(); }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;

    // False when the folder could not be made (the sandbox is then left as it was).
    bool isReady() const { return !m_root.empty(); }
    // The temporary folder, for the program's own files beside the app's home.
    const std::string& root() const { return m_root; }

private:
    void removeRoot()
    {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
        m_root.clear();
    }

    std::string m_root;
};

} // namespace bench
