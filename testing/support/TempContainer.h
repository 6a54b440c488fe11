#pragma once
// A fresh application container for one test: made under the system's temporary folder, installed as
// the sandbox home, removed again when the test ends.

#include <string>

namespace testing_support {

class TempContainer {
public:
    // withApplicationInPath: whether the container's path contains "Application", as real containers do.
    explicit TempContainer(bool withApplicationInPath = true);
    ~TempContainer();
    TempContainer(const TempContainer&) = delete;
    TempContainer& operator=(const TempContainer&) = delete;

    // Removes the container now rather than at the destructor: a death test's child ends without unwinding, so
    // one made in that child is removed before the statement that ends it.
    void remove();

    const std::string& home() const { return m_home; }
    // A scratch folder beside the container, for files a test makes outside the sandbox.
    const std::string& scratch() const { return m_scratch; }

private:
    std::string m_root;
    std::string m_home;
    std::string m_scratch;
};

} // namespace testing_support
