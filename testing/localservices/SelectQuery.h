#pragma once
// A select request of the video index, parsed: the main query ("q", every document when absent), the
// filters ("fq", each of which a document must match), the sort order ("sort": a comma list of "field asc"
// or "field desc", "+" or blanks between field and direction), "start" and "rows" (rows capped at kMaxRows).
//
// The query syntax is the part of the index's own that the app sends:
//   *:*                       every document
//   field:value               a text field containing value (ASCII letters without regard to case); a
//                             number field equal to value; value* is a prefix; field:* a field present
//   (field:value)             in parentheses the value runs up to the closing parenthesis, blanks included
//   clause^boost              a weight; the matching clauses' weights add up to a document's score
//   a OR b, a AND b, (a)      alternatives (also when only blanks stand between), all of, grouping
//   \c                        inside a value, the character c taken literally (blanks, parentheses,
//                             "*", ":", quotes, "^" and the backslash itself)
// Unknown fields, a text value for a number field, unbalanced parentheses and other syntax are errors.
// Documents are ordered by the sort keys (documents without a key's field last), then by score, then in
// data-set order. A plain value; any thread.

#include "localservices/IndexDocument.h"
#include "localservices/ServiceRequest.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class SelectQuery {
public:
    static constexpr std::size_t kDefaultRows = 10;
    static constexpr std::size_t kMaxRows = 1000;

    struct Result {
        std::size_t numFound = 0;
        std::size_t start = 0;
        std::vector<const IndexDocument*> documents;
    };

    // The parsed request, or nothing with a short reason in error.
    static std::optional<SelectQuery> parse(const ServiceRequest& request, std::string& error);

    Result execute(const std::vector<IndexDocument>& documents) const;

    struct Clause;

private:
    struct SortKey {
        std::string field;
        bool descending = false;
    };

    std::shared_ptr<const Clause> m_query;
    std::vector<std::shared_ptr<const Clause>> m_filters;
    std::vector<SortKey> m_sort;
    std::size_t m_start = 0;
    std::size_t m_rows = kDefaultRows;
};

} // namespace localservices
