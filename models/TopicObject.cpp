/*
 * Gives a topic its debugging text: class name, id and title.
 */
#include "models/TopicObject.h"

#include "foundation/Format.h"

std::string TopicObject::description() const
{
    // The cast hands %llu an unsigned long long whatever type uint64_t is.
    return ns::format("%@ {topicID = %llu, title = %@}", className(), static_cast<unsigned long long>(topicID), title);
}
