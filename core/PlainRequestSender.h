#pragma once
// The plain request queue as the core sees it. The queue belongs to a subsystem above the core, so the core
// knows it only through this seam: the queue's side registers how a form is posted (start-up does it), and
// the settings store's push registration posts through it. Until a poster is registered nothing is sent.
//
// Threads: register before the first post (start-up); post from the main thread.

#include "foundation/Object.h"

#include <functional>
#include <string>

class PlainRequestSender {
public:
    // Queues a form POST of the body to the address and answers the request the queue keeps.
    using PostForm = std::function<ns::Ref<ns::Object>(const std::string& address, const std::string& body)>;

    static void registerPostForm(PostForm post);
    // The queued request; null when no poster is registered (one log line).
    static ns::Ref<ns::Object> postForm(const std::string& address, const std::string& body);
};
