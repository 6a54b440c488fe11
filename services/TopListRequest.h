#pragma once
// A plain queued request for an app list: after the reply arrives its data source is the list of
// AppObject records read from the body (an empty list for an empty or unreadable body).
// Threads: as Request.

#include "services/Request.h"

class TopListRequest : public Request {
public:
    void requestFinish() override;
};

