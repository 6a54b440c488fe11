/*
 * Implements the path-text functions by first passing every input through normalized(), which
 * collapses repeated slashes and drops a trailing one. The helpers lastComponentStart and
 * extensionDot then work on that single form, and the component and extension functions are built
 * from the two positions they give. pathComponents alone splits the raw text itself.
 */
#include "foundation/PathText.h"

namespace ns {

namespace {

// Runs of "/" made one, and a trailing "/" dropped unless the path is the root.
std::string normalized(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // A slash is dropped only when the output already ends in one, so "a//b///c" becomes
        // "a/b/c"; a leading slash is kept because out is still empty then.
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    // size() > 1 keeps the root "/" while "a/b/" becomes "a/b".
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// Where the last component of a normalized path begins.
std::size_t lastComponentStart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // With no slash the whole text is one component starting at 0; for "/tmp/a" the slash at 4
    // gives 5.
    return slash == std::string::npos ? 0 : slash + 1;
}

// The position of the extension's dot in a normalized path, or npos when the last component has none.
std::size_t extensionDot(const std::string& path)
{
    if (path == "/")
        return std::string::npos;
    const std::size_t start = lastComponentStart(path);
    const std::size_t dot = path.rfind('.');
    // dot <= start rejects a dot in an earlier folder ("a.b/c": dot 1, start 4) and a leading dot
    // (".hidden": dot 0, start 0).
    return (dot == std::string::npos || dot <= start) ? std::string::npos : dot;
}

} // namespace

std::string lastPathComponent(std::string_view path)
{
    const std::string n = normalized(path);
    return n == "/" ? n : n.substr(lastComponentStart(n));
}

std::string stringByDeletingLastPathComponent(std::string_view path)
{
    const std::string n = normalized(path);
    const std::size_t slash = n.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A slash at 0 means the parent is the root, as for "/tmp"; no slash means there is no parent,
    // so the answer is empty.
    return slash == 0 ? "/" : n.substr(0, slash);
}

std::string pathExtension(std::string_view path)
{
    const std::string n = normalized(path);
    const std::size_t dot = extensionDot(n);
    // dot + 1 skips the dot itself, so "a/b." gives an empty extension.
    return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

std::string stringByDeletingPathExtension(std::string_view path)
{
    const std::string n = normalized(path);
    const std::size_t dot = extensionDot(n);
    return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string stringByAppendingPathComponent(std::string_view path, std::string_view component)
{
    // An empty side is not joined, so "" + "a" gives "a" rather than "/a".
    if (path.empty())
        return normalized(component);
    if (component.empty())
        return normalized(path);
    std::string joined(path);
    joined += '/';
    joined += component;
    // Normalizing merges the added slash with any the sides carry, so "/tmp/" + "/a" gives
    // "/tmp/a".
    return normalized(joined);
}

std::string stringByAppendingPathExtension(std::string_view path, std::string_view extension)
{
    const std::string n = normalized(path);
    if (n.empty() || n == "/" || extension.empty() || extension.find('/') != std::string_view::npos)
        return n;
    return n + "." + std::string(extension);
}

std::vector<std::string> pathComponents(std::string_view path)
{
    std::vector<std::string> components;
    // The root becomes a component of its own, because splitting on "/" would otherwise lose it.
    if (!path.empty() && path[0] == '/')
        components.emplace_back("/");
    std::size_t start = 0;
    // start <= size lets the loop reach a last piece with no slash after it; empty pieces between
    // repeated slashes or after a trailing slash are skipped because slash == start.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        if (slash > start)
            components.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return components;
}

bool isSinglePathComponent(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxFileNameBytes && text != "." && text != ".."
        && text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

} // namespace ns
