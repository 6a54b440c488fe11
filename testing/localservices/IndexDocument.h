#pragma once
// One document of the video index as the index stores it: named fields, each of a type group ("str", "int",
// "long", "double") and a value held as the text the reply carries. The schema lists every field the index
// knows: the nineteen fields of a video record and the ones the catalogue filters and sorts on. A plain
// value; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localservices {

enum class FieldType { Str, Int, Long, Double };

struct IndexField {
    std::string name;
    FieldType type = FieldType::Str;
    std::string value;
};

struct IndexDocument {
    std::vector<IndexField> fields;

    // The field of that name, or null when the document does not carry it.
    const IndexField* field(std::string_view name) const;
    // The value of the field of that name; an empty text when the document does not carry it.
    std::string_view value(std::string_view name) const;
    // Appends a field of the schema's type for that name (the name must be in the schema).
    void add(std::string_view name, std::string value);
};

// The element name of a type group in the reply: "str", "int", "long" or "double".
std::string_view typeGroupName(FieldType type);
// The schema's type of a field, or nothing for a name the index does not know.
std::optional<FieldType> schemaFieldType(std::string_view name);
// The schema's field names, the nineteen record fields first, in record order.
const std::vector<std::string>& schemaFieldNames();
// The nineteen record fields alone, in record order.
const std::vector<std::string>& recordFieldNames();

} // namespace localservices
