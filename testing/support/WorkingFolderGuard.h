#pragma once
// Makes a folder the process's working folder for the guard's life, and puts the old one back when it ends:
// for tests of paths given without a folder. The main thread of a test only: the working folder is the
// process's.

#include <filesystem>

namespace testing_support {

class WorkingFolderGuard {
public:
    explicit WorkingFolderGuard(const std::filesystem::path& folder);
    ~WorkingFolderGuard();
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

private:
    std::filesystem::path m_old;
};

} // namespace testing_support
