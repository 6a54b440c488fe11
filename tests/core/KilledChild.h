#pragma once
// Runs a piece of work in a forked child process that is ended at a chosen step, for the tests of what a kill
// leaves on disk: right after the n-th write of a package repair or copy (through PackageRepair's write
// observer), or by the file size limit, which ends the child with SIGXFSZ on the write that would pass it.
// The parent waits for the child; the files the child wrote are checked afterwards. Used on the test thread.

#include <cstdint>
#include <functional>

namespace killed_child {

// True when the child was killed at that write; false when the work finished before it.
bool runKilledAtWrite(int write, const std::function<void()>& work);

// True when the child was ended by the limit; false when the work finished within it.
bool runWithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& work);

} // namespace killed_child
