#pragma once
// One comment of an app's forum thread list, as the forum service sends it: its id, the writer's id, role and
// name, the id of the comment it answers, its text, the counts of supporters and opponents, and its creation
// time as the service wrote it. Numbers are 0 and texts empty until set.
// A plain record: used on the thread that holds it.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class ForumComment : public ns::Object {
public:
    std::int64_t ID = 0;
    std::int64_t UserID = 0;
    std::int64_t UserRole = 0;
    std::string UserName;
    std::int64_t ReplyTo = 0;
    std::string Comment;
    std::int64_t Support = 0;
    std::int64_t Oppose = 0;
    std::string CreateTime;

    ns::Ref<ForumComment> init() { return self<ForumComment>(); }
};
