/*
 * Parses every received byte into the topic list, which becomes the data source.
 */
#include "services/TopicRequest.h"

#include "services/TopicJsonParser.h"

void TopicRequest::requestFinish()
{
    setDataSource(TopicJsonParser::getTopicList(currentData()));
}

