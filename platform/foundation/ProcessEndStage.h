#pragma once
// When the end of the process (ProcessEnd.h) stops a shared instance or a thread: with the work, or after it.

namespace ns {

enum class ProcessEndStage {
    // With the work: what makes work or hands it on (jobs, queues, engines, their threads). The default.
    WithWork,
    // Once the work has ended, so that nothing can hand it anything more: what takes the work's results and
    // keeps them (a store's thread, which runs the statements the work hands it).
    AfterWork,
};

} // namespace ns
