/*
 * Turns each element of a topic feed into a Topic, reading its fields by name through
 * JsonFeedFields.
 */
#include "services/TopicJsonParser.h"

#include "services/JsonFeedFields.h"
#include "services/Topic.h"

ns::Array TopicJsonParser::getTopicList(const ns::Data& body)
{
    ns::Array list;
    // Each element yields one new Topic, appended in the body's order.
    for (const ns::Value& element : JsonFeedFields::objectElements(body)) {
        auto topic = ns::alloc<Topic>();
        // Each key is looked up exactly as the feed spells it: the number fields go through
        // intField and the text fields through textField.
        topic->ID = JsonFeedFields::intField(element, "ID");
        topic->Device = JsonFeedFields::intField(element, "Device");
        topic->Name = JsonFeedFields::textField(element, "Name");
        topic->Type = JsonFeedFields::intField(element, "Type");
        topic->TypeName = JsonFeedFields::textField(element, "TypeName");
        topic->TagOrAppID = JsonFeedFields::intField(element, "TagOrAppID");
        topic->Sequnece = JsonFeedFields::intField(element, "Sequnece");
        topic->ImageLink = JsonFeedFields::textField(element, "ImageLink");
        topic->Content = JsonFeedFields::textField(element, "Content");
        topic->AppNumber = JsonFeedFields::intField(element, "AppNumber");
        topic->Index = JsonFeedFields::intField(element, "Index");
        list.emplace_back(std::move(topic));
    }
    return list;
}

