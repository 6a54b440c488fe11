/*
 * Keeps one fixed schema table that gives each known field its type group, and builds documents on
 * it. add() looks up the name and stores the schema's type with the value, so a document never
 * holds a field the schema lacks. Lookups scan the field list and return the first field of that
 * name. schemaFieldNames() and recordFieldNames() each build their list once, on first call, from
 * the same table.
 */
#include "localservices/IndexDocument.h"

#include "foundation/Log.h"

#include <utility>

namespace localservices {

namespace {

struct SchemaEntry {
    const char* name;
    FieldType type;
};

// The record fields in record order, then the fields that only filters and sorting read.
constexpr SchemaEntry kSchema[] = {
    {"assetName", FieldType::Str},
    {"id", FieldType::Long},
    {"idx", FieldType::Int},
    {"itemId", FieldType::Long},
    {"key", FieldType::Str},
    {"personnel1", FieldType::Str},
    {"personnel2", FieldType::Str},
    {"origin", FieldType::Str},
    {"pinyin", FieldType::Str},
    {"oplusPhoto", FieldType::Str},
    {"smallPhoto", FieldType::Str},
    {"lastmodifytime", FieldType::Str},
    {"introduction", FieldType::Str},
    {"assetType", FieldType::Int},
    {"clickTotal", FieldType::Long},
    {"category", FieldType::Str},
    {"vote", FieldType::Double},
    {"hd", FieldType::Int},
    {"year", FieldType::Int},
    {"type", FieldType::Int},
    {"sortrate", FieldType::Long},
    {"lastmodifytimestamp", FieldType::Long},
    {"origintype", FieldType::Str},
};
// recordFieldNames() takes exactly this many entries from the front of kSchema, so the record
// fields must stay first and this count must match them.
constexpr std::size_t kRecordFieldCount = 19;

} // namespace

const IndexField* IndexDocument::field(std::string_view name) const
{
    for (const auto& field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

std::string_view IndexDocument::value(std::string_view name) const
{
    const IndexField* found = field(name);
    return found ? std::string_view(found->value) : std::string_view();
}

void IndexDocument::add(std::string_view name, std::string value)
{
    const auto type = schemaFieldType(name);
    if (!type) {
        // An unknown name is logged and dropped rather than added with a guessed type.
        ns::log("video index: no field named " + std::string(name) + " in the schema");
        return;
    }
    fields.push_back({std::string(name), *type, std::move(value)});
}

std::string_view typeGroupName(FieldType type)
{
    switch (type) {
    case FieldType::Str:
        return "str";
    case FieldType::Int:
        return "int";
    case FieldType::Long:
        return "long";
    case FieldType::Double:
        return "double";
    }
    // Reached only for a value outside the four enumerators.
    return "str";
}

std::optional<FieldType> schemaFieldType(std::string_view name)
{
    for (const auto& entry : kSchema) {
        if (name == entry.name)
            return entry.type;
    }
    return std::nullopt;
}

const std::vector<std::string>& schemaFieldNames()
{
    // C++ runs this initializer once, even when threads race to the first call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& entry : kSchema)
            all.emplace_back(entry.name);
        return all;
    }();
    return names;
}

const std::vector<std::string>& recordFieldNames()
{
    // Both ends come from the same static vector, so the iterators belong to one range.
    static const std::vector<std::string> names(schemaFieldNames().begin(), schemaFieldNames().begin() + kRecordFieldCount);
    return names;
}

} // namespace localservices
