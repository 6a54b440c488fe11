#pragma once
// A request of the forum and rating service on the plain request queue, to whatever address its caller
// gives. Each builder records the operation and sets the request up as a form POST of that operation's form
// (ForumServiceForms.h) to "<address>?random=<number>". The caller then hands it to
// RequestManager::addHttpRequst and waits for its notice (sendWatchingEnds in RequestEnds.h brings it to
// the main thread).
//
// After "Notification_Request_Complete" the data source holds, by operation:
//   3 (comment posted) and 10 (comments after an id): an array of ForumComment objects, in document order
//       (empty for an empty or unreadable reply; the comments completed before a fault of a cut one);
//   1, 2, 4, 5, 8 and 9: the reply as text (empty when it is not valid UTF-8);
//   6 and 7: nothing (their replies are not read).
// After "Notification_Request_Error" (no connection, a status other than 200) it holds nothing.
//
// Threads: as Request: built on one thread, finished on the queue's.

#include "services/ForumServiceForms.h"
#include "services/Request.h"

#include <cstdint>
#include <string>

class ForumRequest : public Request {
public:
    ns::Ref<ForumRequest> init();

    void getUserID(const std::string& machineID, const std::string& url);
    void getAppRate(std::int64_t appID, const std::string& url);
    void commitComment(
        std::int64_t appID, std::int64_t userID, std::int64_t replyTo, const std::string& content, const std::string& url);
    void commitUserName(std::int64_t userID, const std::string& name, const std::string& url);
    void commitAppRate(std::int64_t appID, std::int64_t userID, std::int64_t rate, const std::string& url);
    void commitAttitude(std::int64_t threadID, std::int64_t userID, std::int64_t attitude, const std::string& url);
    void getComments_StartTime_withUrl(std::int64_t appID, const std::string& startTime, const std::string& url);
    void getUserRate(std::int64_t appID, std::int64_t userID, const std::string& url);
    void getCommentCount(std::int64_t appID, const std::string& url);
    void getComments_LastCommentID_withUrl(std::int64_t appID, std::int64_t lastCommentID, const std::string& url);

    // Reads the received bytes as the current operation's result (see above).
    void requestFinish() override;

    ForumOperation currentOpration() const { return m_currentOpration; }

private:
    void setForumRequest(ForumOperation operation, const std::string& url, const std::string& form);

    ForumOperation m_currentOpration = ForumOperation::None; // set before the queue takes the request
};
