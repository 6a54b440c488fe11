#pragma once
// Whether a link that came in a server's reply (an app's store address, a download reply) may be opened: only
// web addresses (http or https, the store's pages among them). A "tt://" route or another scheme in a reply
// would open a screen or an app of the server's choosing. Any thread.

#include <string>

struct ServerLink {
    static bool isOpenable(const std::string& link);
};
