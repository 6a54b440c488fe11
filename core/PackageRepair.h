#pragma once
// Undoes the store's marking of a downloaded package. The store ships a package with every
// compression method field lowered by one (a stored entry, method 0, is left alone) and marks it with an
// archive comment of exactly 4 bytes, kStoreMarker. The repair walks the archive's local headers, then its
// central headers (then the ZIP64 end record and its locator, where the archive has them) to the end record;
// only when the comment is the marker does it raise every non-zero method field by one (kept to 16 bits) and
// replace the comment by kRepairedComment. Nothing else is touched: sizes, offsets and checksums stay as they
// are, and the file keeps its length.
//
// Every read of the walk is checked: an archive that ends inside a header, or whose sizes lead past the end
// of the file, is left unchanged with one log line naming the file. Positions are 64-bit and bounded by the
// file's size, so no length can wrap a position back into the file; the walk moves forward on every header
// and so always ends. Nothing is kept per entry: the marked file is walked a second time to write.
//
// A repair never writes into a file that others can see: it copies the package to a temporary file beside the
// target (named as every atomic write names its temporary file, ns::atomicWriteTemporaryPath), repairs the
// copy, flushes it and renames it into place. A process killed part-way leaves the old file or the whole
// repaired one (and perhaps the temporary file), never a file that is marked and partly repaired, which a
// second repair would raise again. The next repair or copy of that target first removes the temporary files
// left beside it (beside a bare file name: in the working folder); a folder's leftovers can also be swept as
// a whole (at start-up, before any repair runs).
//
// Any thread, one repair or copy of a given target at a time; the files are held only during the call.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class PackageRepair {
public:
    // The store's 4-byte comment on a package it has marked.
    static constexpr std::array<std::uint8_t, 4> kStoreMarker { 'Z', 'V', 'S', 'M' };
    // The comment written in the marker's place. Four bytes as well, so that the repaired archive still
    // ends with its comment and no byte of the old one is left behind it.
    static constexpr std::string_view kRepairedComment = "ZVOK";
    static_assert(kRepairedComment.size() <= 4, "the repaired comment is written over the 4-byte marker");

    // Repairs the file where it is. -1 when the file cannot be opened (or is not a regular file), holds fewer
    // than 4 bytes, or a marked archive cannot be written back (the file is then left as it was); else 0
    // (repaired, not marked, not an archive, or malformed). Log lines name the path.
    static std::int32_t repairFile(const std::string& path);

    // Makes `target` a copy of `source`, repaired when it is marked; a file that is not marked or not an
    // archive is copied as it is. The copy appears at `target` whole or not at all, and never replaces
    // something already there. -1 when the source cannot be opened or holds fewer than 4 bytes, or the copy
    // cannot be made or put in place; else 0. Log lines name `nameForLog` in place of either path.
    static std::int32_t copyRepaired(const std::string& source, const std::string& target, const std::string& nameForLog);

    // Removes from `folder` every temporary file a repair, a copy or another atomic write killed part-way left
    // there (ns::atomicWriteTarget names them); any other file stays.
    static void removeLeftTemporaries(const std::string& folder);

    // Tests only: called after every write a repair or a copy makes, with the number of writes so far in the
    // call, so that a test can end the process at a chosen step. Null (the default) calls nothing.
    using WriteObserver = void (*)(int writesSoFar);
    static void setWriteObserverForTesting(WriteObserver observer);
};
