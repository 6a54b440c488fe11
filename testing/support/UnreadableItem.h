#pragma once
// A file or folder that cannot be read while the object lives, also for a test that runs as root: its
// permissions become 000, and the calling thread gives up the capabilities by which root reads past
// permissions (its own effective set; they stay permitted and come back at the end). Threads started meanwhile
// from the calling thread inherit that, so a job the test starts then meets the item as a user would. The files
// the test made itself stay readable to it: they are its own.

#include <string>
#include <sys/types.h>

namespace testing_support {

class UnreadableItem {
public:
    explicit UnreadableItem(std::string path);
    ~UnreadableItem();
    UnreadableItem(const UnreadableItem&) = delete;
    UnreadableItem& operator=(const UnreadableItem&) = delete;

private:
    std::string m_path;
    mode_t m_mode = 0;
    bool m_capabilitiesDropped = false;
};

} // namespace testing_support
