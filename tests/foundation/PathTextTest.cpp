/*
 * Checks the path-text helpers against tables of expected results: splitting a path into its last
 * component, parent, extension and components, appending a component or an extension, and deciding
 * whether a name is one path component. Each row is checked in a loop under a trace naming the
 * input, so a failure points to its row.
 */
#include "foundation/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Concatenates text the given number of times; zero or a negative count gives an empty string. It
// builds multi-byte names, such as 85 copies of a three-byte character for 255 bytes.
std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(PathText, ComponentsAndExtensions)
{
    // One row per input path. Components are compared as a vector, so both their count and their
    // order must match.
    struct Case {
        const char* path;
        const char* last;
        const char* deletingLast;
        const char* extension;
        const char* deletingExtension;
        std::vector<std::string> components;
    };
    // Repeated and trailing slashes collapse ("a//b///c.tar.gz" gives a, b, c.tar.gz). A leading
    // dot is no extension, and a dot in a folder name is not the file's extension.
    const Case cases[] = {
        { "/tmp/scratch.tiff", "scratch.tiff", "/tmp", "tiff", "/tmp/scratch", { "/", "tmp", "scratch.tiff" } },
        { "/tmp/lock/", "lock", "/tmp", "", "/tmp/lock", { "/", "tmp", "lock" } },
        { "/tmp", "tmp", "/", "", "/tmp", { "/", "tmp" } },
        { "a/b/", "b", "a", "", "a/b", { "a", "b" } },
        { "a//b///c.tar.gz", "c.tar.gz", "a/b", "gz", "a/b/c.tar", { "a", "b", "c.tar.gz" } },
        { "/", "/", "/", "", "/", { "/" } },
        { "//", "/", "/", "", "/", { "/" } },
        { "", "", "", "", "", {} },
        { "scratch", "scratch", "", "", "scratch", { "scratch" } },
        { ".hidden", ".hidden", "", "", ".hidden", { ".hidden" } },
        { "dir/.hidden.txt", ".hidden.txt", "dir", "txt", "dir/.hidden", { "dir", ".hidden.txt" } },
        { "dir.d/file", "file", "dir.d", "", "dir.d/file", { "dir.d", "file" } },
        { "x..ipa", "x..ipa", "", "ipa", "x.", { "x..ipa" } },
        { "x.", "x.", "", "", "x", { "x." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ns::lastPathComponent(c.path), c.last);
        EXPECT_EQ(ns::stringByDeletingLastPathComponent(c.path), c.deletingLast);
        EXPECT_EQ(ns::pathExtension(c.path), c.extension);
        EXPECT_EQ(ns::stringByDeletingPathExtension(c.path), c.deletingExtension);
        EXPECT_EQ(ns::pathComponents(c.path), c.components);
    }
}

TEST(PathText, Appending)
{
    struct Case {
        const char* path;
        const char* addition;
        const char* component;
        const char* extension;
    };
    // Each addition is used both as a component and as an extension. Appending an extension to the
    // root or to the empty path leaves it unchanged, and slashes around an added component are
    // dropped ("a" plus "/b/" gives "a/b").
    const Case cases[] = {
        { "/tmp", "a", "/tmp/a", "/tmp.a" },
        { "/tmp/", "a.ipa", "/tmp/a.ipa", "/tmp.a.ipa" },
        { "/", "a", "/a", "/" },
        { "", "a", "a", "" },
        { "/tmp", "", "/tmp", "/tmp" },
        { "a", "/b/", "a/b", "a" },
        { "a.old", "txt", "a.old/txt", "a.old.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.addition);
        EXPECT_EQ(ns::stringByAppendingPathComponent(c.path, c.addition), c.component);
        EXPECT_EQ(ns::stringByAppendingPathExtension(c.path, c.addition), c.extension);
    }
}

TEST(PathText, SinglePathComponentRefusesWhatCouldLeaveTheFolder)
{
    // The longest name a file system holds is counted in bytes: 85 three-byte characters fit, 86 do not.
    for (const std::string& text : { "file.ipa"s, "1.0.3"s, "..."s, "中文.mp4"s, ".hidden"s, std::string(255, 'v'),
             repeated("中", 85) })
        EXPECT_TRUE(ns::isSinglePathComponent(text)) << text;
    for (const std::string& text : { ""s, "."s, ".."s, "a/b"s, "../x"s, "/"s, "x/"s, std::string(256, 'v'),
             repeated("中", 86) })
        EXPECT_FALSE(ns::isSinglePathComponent(text)) << text;
    // The length-3 constructor keeps the bytes after the NUL, so this name fails for its embedded
    // NUL alone, with no slash in it.
    EXPECT_FALSE(ns::isSinglePathComponent(std::string("a\0b", 3)));
}

} // namespace
