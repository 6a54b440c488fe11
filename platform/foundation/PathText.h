#pragma once
// Path texts handled as texts, with the platform's rules: runs of "/" count as one, a trailing "/" is
// ignored (except for the root "/" itself), and a leading dot does not start an extension (".hidden" has
// none). Nothing here touches the file system. Any thread may call these.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// "/tmp/a.txt" -> "a.txt"; "a/b/" -> "b"; "/" -> "/"; "" -> "".
std::string lastPathComponent(std::string_view path);
// "/tmp/a.txt" -> "/tmp"; "/tmp" -> "/"; "/" -> "/"; "a.txt" -> "".
std::string stringByDeletingLastPathComponent(std::string_view path);
// "a/b.tar.gz" -> "gz"; "a/.hidden" -> ""; "a/b" -> "".
std::string pathExtension(std::string_view path);
// "a/b.tar.gz" -> "a/b.tar"; "a/.hidden" -> "a/.hidden"; "a/b." -> "a/b".
std::string stringByDeletingPathExtension(std::string_view path);
// Joined with one "/": "/tmp/" + "a" -> "/tmp/a"; "" + "a" -> "a"; "/tmp" + "" -> "/tmp".
std::string stringByAppendingPathComponent(std::string_view path, std::string_view component);
// "a/b" + "txt" -> "a/b.txt". For an empty path, the root, an empty extension or one holding "/" the
// answer is the path alone.
std::string stringByAppendingPathExtension(std::string_view path, std::string_view extension);
// "/tmp/a/" -> "/", "tmp", "a"; "tmp/a" -> "tmp", "a"; "" -> nothing.
std::vector<std::string> pathComponents(std::string_view path);

// The longest name of a folder entry the file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// True only for a non-empty text that names one entry of a folder and nothing else: no "/", no NUL, not
// "." or "..", and no longer than a file system can hold (kMaxFileNameBytes). Text from outside is checked
// with this before it becomes part of a file path; check the whole name it becomes part of, so that the
// length counts too.
bool isSinglePathComponent(std::string_view text);

} // namespace ns
