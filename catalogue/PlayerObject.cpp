/*
 * Maps the index's element names to record fields and fills a record from one parsed document. It
 * also picks the documents out of a parsed reply. readIndexDocument walks the type groups and
 * sends each element through fieldForIndexName to setValue. documentsInReply only collects
 * pointers into the reply tree, so that tree must outlive them.
 */
#include "catalogue/PlayerObject.h"

#include "foundation/Text.h"
#include "foundation/Value.h"
#include "foundation/XMLTree.h"

namespace {

using F = PlayerObject::Field;

// Reading matches elements by name only. The group column is not consulted, so a known name is
// accepted under any of the four groups.
constexpr std::array<PlayerObject::IndexField, PlayerObject::kFieldCount> kIndexFields { {
    { F::AssetName, "assetName", "str" },
    { F::AssetId, "id", "long" },
    { F::AssetIdx, "idx", "int" },
    { F::AssetIdt, "itemId", "long" },
    { F::AssetKey, "key", "str" },
    { F::AssetActor, "personnel1", "str" },
    { F::AssetDirector, "personnel2", "str" },
    { F::AssetRegion, "origin", "str" },
    { F::AssetPinyin, "pinyin", "str" },
    { F::IconUrl, "oplusPhoto", "str" },
    { F::PhotoUrl, "smallPhoto", "str" },
    { F::LastDatetime, "lastmodifytime", "str" },
    { F::Description, "introduction", "str" },
    { F::AssetType, "assetType", "int" },
    { F::ClickTotal, "clickTotal", "long" },
    { F::CategoryName, "category", "str" },
    { F::AssetVote, "vote", "double" },
    { F::AssetHD, "hd", "int" },
    { F::AssetYear, "year", "int" },
} };

// The type groups of a document, in the order they are read.
constexpr std::array<std::string_view, 4> kGroups { "str", "int", "long", "double" };

} // namespace

std::span<const PlayerObject::IndexField> PlayerObject::indexFields()
{
    return kIndexFields;
}

std::optional<PlayerObject::Field> PlayerObject::fieldForIndexName(std::string_view indexName)
{
    // This is a linear scan of 19 entries in which the first exact match wins.
    for (const IndexField& entry : kIndexFields) {
        if (entry.indexName == indexName)
            return entry.field;
    }
    return std::nullopt;
}

void PlayerObject::readIndexDocument(const ns::Value& document, TextlessName textlessName)
{
    if (!document.isDictionary())
        return;

    auto readElement = [&](const ns::Value& element) {
        if (!element.isDictionary())
            return;
        const ns::Value& name = element["name"];
        if (!name.isText())
            return;
        const std::optional<Field> field = fieldForIndexName(name.asText());
        if (!field)
            return;
        const ns::Value& text = element[ns::XMLTree::kTextKey];
        // setValue is called even when stored stays empty, so a textless element clears a value
        // the record already held, unless the name rule below applies.
        Text stored;
        if (text.isText())
            stored = text.asText();
        else if (*field == Field::AssetName && textlessName == TextlessName::BecomesEmpty)
            stored = std::string();
        // A year of "0" is stored as kDefaultYear. An absent year stays absent, because stored is
        // tested first.
        if (*field == Field::AssetYear && stored && ns::integerValue(*stored) == 0)
            stored = std::string(kDefaultYear);
        setValue(*field, std::move(stored));
    };

    // Groups are read in turn, so when a name appears in two groups the later group's element
    // decides the value.
    for (std::string_view group : kGroups) {
        const ns::Value& entry = document[group];
        // A group with a single field is that field's element itself, and is read like a list of one.
        if (entry.isArray()) {
            for (const ns::Value& element : entry.asArray())
                readElement(element);
        } else if (entry.isDictionary()) {
            readElement(entry);
        }
    }
}

std::optional<std::vector<const ns::Value*>> PlayerObject::documentsInReply(const ns::Value& root)
{
    if (!root.isDictionary())
        return std::nullopt;
    const ns::Value& result = root["result"];
    if (!result.isDictionary())
        return std::nullopt;
    const ns::Value& docs = result["doc"];
    std::vector<const ns::Value*> documents;
    // An empty "doc" list yields an empty vector, not nothing, so callers must tell "no documents"
    // from "unreadable reply".
    if (docs.isArray()) {
        for (const ns::Value& doc : docs.asArray()) {
            if (doc.isDictionary())
                documents.push_back(&doc);
        }
    } else if (docs.isDictionary()) {
        documents.push_back(&docs);
    } else {
        return std::nullopt;
    }
    return documents;
}
