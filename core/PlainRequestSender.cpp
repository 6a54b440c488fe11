/*
 * Hands a form POST to whatever poster the subsystem above registered, or logs and answers null
 * when none is. Both the poster and its lock are heap statics that are never destroyed, so a post
 * made during static teardown still finds them.
 */
#include "core/PlainRequestSender.h"

#include "foundation/Log.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& posterLock()
{
    static auto* const lock = new std::mutex();
    return *lock;
}

PlainRequestSender::PostForm& poster()
{
    static auto* const post = new PlainRequestSender::PostForm();
    return *post;
}

} // namespace

void PlainRequestSender::registerPostForm(PostForm post)
{
    std::lock_guard guard(posterLock());
    poster() = std::move(post);
}

ns::Ref<ns::Object> PlainRequestSender::postForm(const std::string& address, const std::string& body)
{
    PostForm post;
    {
        std::lock_guard guard(posterLock());
        // The poster is copied under the lock and called after the lock is released, so a poster
        // that registers or posts again does not deadlock on it.
        post = poster();
    }
    if (!post) {
        ns::log("plain request: no queue is registered; the form to " + address + " is not sent");
        return nullptr;
    }
    return post(address, body);
}
