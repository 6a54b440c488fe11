/*
 * Parses a select reply's XML into a tree and reads the "result" element's numFound and start.
 * Each "doc" then becomes a map from each child element's "name" to a field whose group is the
 * element's tag and whose text is the element's text, if it has any. The tree gives a lone child
 * as one dictionary and repeated children as an array, so entriesAsList turns both into a list
 * before either loop walks them.
 */
#include "IndexReplyReader.h"

#include "foundation/Text.h"
#include "foundation/Value.h"
#include "foundation/XMLTree.h"

namespace index_reply {

namespace {

std::vector<ns::Value> entriesAsList(const ns::Value& entry)
{
    if (entry.isArray())
        return entry.asArray();
    if (entry.isDictionary())
        return {entry};
    return {};
}

} // namespace

Parsed parseReply(const std::string& body)
{
    Parsed parsed;
    const ns::Value root = ns::XMLTree::parse(body);
    const ns::Value& result = root["result"];
    if (!result.isDictionary())
        return parsed;
    parsed.ok = true;
    parsed.numFound = ns::longLongValue(result["numFound"].stringValue());
    parsed.start = ns::longLongValue(result["start"].stringValue());
    for (const auto& doc : entriesAsList(result["doc"])) {
        Doc fields;
        for (const auto& [group, entry] : doc.asDictionary()) {
            for (const auto& element : entriesAsList(entry)) {
                Field field {group, std::nullopt};
                if (const auto* content = element.find(ns::XMLTree::kTextKey))
                    field.text = content->asText();
                // An element whose name repeats within a doc replaces the field stored before it.
                fields[element["name"].asText()] = field;
            }
        }
        parsed.docs.push_back(std::move(fields));
    }
    return parsed;
}

std::string text(const Doc& doc, const std::string& name)
{
    const auto found = doc.find(name);
    return found == doc.end() || !found->second.text ? std::string() : *found->second.text;
}

} // namespace index_reply
