#pragma once
// A plain queued request for a topic list: after the reply arrives its data source is the list of Topic
// records read from the body (an empty list for an empty or unreadable body).
// Threads: as Request.

#include "services/Request.h"

class TopicRequest : public Request {
public:
    void requestFinish() override;
};

