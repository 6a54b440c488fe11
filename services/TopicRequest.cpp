#include "services/TopicRequest.h"

#include "services/TopicJsonParser.h"

namespace services {

void TopicRequest::requestFinish()
{
    setDataSource(TopicJsonParser::getTopicList(currentData()));
}

} // namespace services
