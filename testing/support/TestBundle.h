#pragma once
// A bundle of the test's own: a folder with an Info.plist and a default strings table made from the given
// dictionaries, installed as the main bundle's resource path for the helper's life (then the bundle goes back
// to finding the project's resources). Main thread of the test.

#include "foundation/Value.h"

#include <string>

namespace testing_support {

class TestBundle {
public:
    // folder: where to make the bundle (for instance a TempContainer's scratch folder); it must exist.
    TestBundle(const std::string& folder, const ns::Dictionary& info, const ns::Dictionary& strings = {});
    ~TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::string& path() const { return m_path; }
    // Writes a file into the bundle (relative path; folders are made as needed).
    void addFile(const std::string& relativePath, const std::string& contents) const;

private:
    std::string m_path;
};

} // namespace testing_support
