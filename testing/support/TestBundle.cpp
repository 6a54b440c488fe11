/*
 * Makes a folder holding an Info.plist and a Localizable.strings written from the given
 * dictionaries, and points the main bundle's resource path at it. The destructor clears that path
 * again, and addFile adds further resources.
 */
#include "support/TestBundle.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/PropertyList.h"

#include <filesystem>
#include <stdexcept>

namespace testing_support {

TestBundle::TestBundle(const std::string& folder, const ns::Dictionary& info, const ns::Dictionary& strings)
    : m_path(folder + "/bundle")
{
    std::filesystem::create_directories(m_path);
    if (!ns::PropertyList::writeFile(ns::Value(info), m_path + "/Info.plist")
        || !ns::PropertyList::writeFile(ns::Value(strings), m_path + "/Localizable.strings"))
        throw std::runtime_error("cannot make the test bundle");
    // Set only after both files are written, so a throw above leaves the resource path as it was,
    // with no destructor run to clear it.
    ns::Bundle::setResourcePath(m_path);
}

TestBundle::~TestBundle()
{
    ns::Bundle::setResourcePath({});
}

void TestBundle::addFile(const std::string& relativePath, const std::string& contents) const
{
    // relativePath must be relative: operator/ with an absolute path would discard m_path.
    const std::filesystem::path target = std::filesystem::path(m_path) / relativePath;
    std::filesystem::create_directories(target.parent_path());
    if (!ns::writeFileAtomically(target.string(), contents))
        throw std::runtime_error("cannot write " + target.string());
}

} // namespace testing_support
