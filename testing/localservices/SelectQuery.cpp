/*
 * Parses a select request (q, fq, sort, start, rows) into trees of clauses and runs it over
 * documents held in memory. QueryParser builds each tree by recursive descent, with OR binding
 * looser than AND and blanks between clauses meaning OR. execute keeps the documents every filter
 * matches, scores them under the main clause, orders them by the sort keys and cuts one page.
 * Clauses are const once built and shared between trees, so one parsed query may be executed many
 * times.
 */
#include "localservices/SelectQuery.h"

#include "foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace localservices {

// One node of a query tree. All matches every document; Term tests one field; Any needs one child
// to match and adds their scores; Every needs all children. boost multiplies the node's score.
struct SelectQuery::Clause {
    enum class Kind { All, Term, Any, Every };
    Kind kind = Kind::All;
    std::string field;
    FieldType type = FieldType::Str;
    std::string value; // lower-cased for text fields
    bool prefix = false; // value* (an empty value then means "field present")
    double boost = 1.0;
    std::vector<std::shared_ptr<const Clause>> children;
};

namespace {

using Clause = SelectQuery::Clause;
using ClauseRef = std::shared_ptr<const Clause>;

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
constexpr int kMaxNesting = 32;

// Only these four characters separate words; other whitespace is part of a value.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The position of the first c at or after from that no backslash escapes, or npos.
std::size_t findUnescaped(std::string_view text, char c, std::size_t from = 0)
{
    // A backslash skips the character after it. In "a\)b", the ')' at index 2 is passed over.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// Whether a backslash escapes the character at index i (an odd run of backslashes before it).
bool escapedAt(std::string_view text, std::size_t i)
{
    // Walks back from i over backslashes. In "x\\)", the two escape each other, so the ')' is not
    // escaped.
    std::size_t backslashes = 0;
    while (backslashes < i && text[i - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// The text without blanks at either end; a blank a backslash escapes stays.
std::string_view trimUnescaped(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    // Only the back end needs the check; a backslash before a leading blank would itself stop the
    // front trim.
    while (last > first && isBlank(text[last - 1]) && !escapedAt(text, last - 1))
        --last;
    return text.substr(first, last - first);
}

template <class Number>
bool parseWhole(std::string_view text, Number& value)
{
    // The empty and end checks refuse partial numbers such as "12x". With a double it also reads
    // decimals such as "2.5".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A recursive-descent parser over a view of the text, which must outlive it. A null result from
// any step comes with its reason in m_error, and only the first reason is kept.
class QueryParser {
public:
    explicit QueryParser(std::string_view text)
        : m_text(text)
    {
    }

    ClauseRef parse(std::string& error)
    {
        ClauseRef clause = parseAny(0);
        skipBlanks();
        // After the top clause, the whole text must be used. A leftover ')', as in "a:1)", is a
        // close without an open. The check is skipped when parsing already failed, so the first
        // reason stands.
        if (clause && m_position < m_text.size())
            fail(m_text[m_position] == ')' ? "unbalanced parenthesis" : "unexpected text");
        if (!m_error.empty()) {
            error = m_error;
            return nullptr;
        }
        return clause;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_error;

    // Returns null so that callers can write return fail(...); later reasons never overwrite the
    // first.
    ClauseRef fail(std::string reason)
    {
        if (m_error.empty())
            m_error = std::move(reason);
        return nullptr;
    }

    void skipBlanks()
    {
        while (m_position < m_text.size() && isBlank(m_text[m_position]))
            ++m_position;
    }

    // The keyword at the current position, followed by a blank or a parenthesis, is consumed.
    bool keyword(std::string_view word)
    {
        skipBlanks();
        // The word must end at a blank, '(' or the end of the text, so "ORDER" or "AND:" is not an
        // operator. Matching is case-sensitive, so "or" is not one either.
        if (m_text.substr(m_position, word.size()) != word)
            return false;
        const std::size_t after = m_position + word.size();
        if (after < m_text.size() && !isBlank(m_text[after]) && m_text[after] != '(')
            return false;
        m_position = after;
        return true;
    }

    bool atClauseEnd()
    {
        skipBlanks();
        return m_position >= m_text.size() || m_text[m_position] == ')';
    }

    // Returns a lone child unwrapped, so "a:1" yields a Term rather than an Any of one.
    ClauseRef parseAny(int depth)
    {
        // Depth rises only for a parenthesised group that is parsed as one; a single term in
        // parentheses does not count. So 33 nested groups are refused.
        if (depth > kMaxNesting)
            return fail("query nested too deeply");
        auto any = std::make_shared<Clause>();
        any->kind = Clause::Kind::Any;
        while (true) {
            ClauseRef part = parseEvery(depth);
            if (!part)
                return nullptr;
            any->children.push_back(std::move(part));
            // An OR must be followed by a clause. Without OR and not at the end, the loop goes on,
            // so "a:1 b:2" is an Any of both terms, as if joined by OR.
            const bool joined = keyword("OR");
            if (atClauseEnd()) {
                if (joined)
                    return fail("missing clause after OR");
                break;
            }
        }
        if (any->children.size() == 1)
            return any->children.front();
        return any;
    }

    // AND binds tighter: "a:1 OR b:2 AND c:3" gives Any(a:1, Every(b:2, c:3)).
    ClauseRef parseEvery(int depth)
    {
        auto every = std::make_shared<Clause>();
        every->kind = Clause::Kind::Every;
        // After an AND, parseUnit must find a clause, or it fails with "missing clause".
        do {
            ClauseRef part = parseUnit(depth);
            if (!part)
                return nullptr;
            every->children.push_back(std::move(part));
        } while (keyword("AND"));
        if (every->children.size() == 1)
            return every->children.front();
        return every;
    }

    ClauseRef parseUnit(int depth)
    {
        skipBlanks();
        if (m_position >= m_text.size())
            return fail("missing clause");
        ClauseRef unit;
        if (m_text[m_position] == '(') {
            // This finds the first unescaped ')', not the matching one. That is enough for the
            // single-term test, which refuses any inside holding '('.
            const std::size_t close = findUnescaped(m_text, ')', m_position);
            const std::string_view inside = close == std::string_view::npos
                ? std::string_view()
                : m_text.substr(m_position + 1, close - m_position - 1);
            // Example: "(title:big city)" is one term whose value is "big city". "(title:big OR
            // title:city)" goes through parseAny instead.
            if (close != std::string_view::npos && isSingleTerm(inside)) {
                // One term in parentheses: its value is everything up to the parenthesis, blanks included.
                QueryParser term(inside);
                unit = term.parseTerm(true);
                if (!unit)
                    return fail(term.m_error);
                // The nested parser counted from the inside, so the position moves past the ')'
                // here.
                m_position = close + 1;
            } else {
                ++m_position;
                unit = parseAny(depth + 1);
                if (!unit)
                    return nullptr;
                skipBlanks();
                // The group's parseAny stops at ')' or at the end; only a ')' closes the group.
                if (m_position >= m_text.size() || m_text[m_position] != ')')
                    return fail("unbalanced parenthesis");
                ++m_position;
            }
        } else {
            unit = parseTerm(false);
            if (!unit)
                return nullptr;
        }
        // A boost may follow a term or a group alike, as in "(a:1 OR b:2)^3".
        return parseBoost(std::move(unit));
    }

    // "field:..." with no nested group and no operator words inside.
    static bool isSingleTerm(std::string_view inside)
    {
        // Leading blanks are skipped before "*:*" or a field name is looked for.
        std::size_t i = 0;
        while (i < inside.size() && isBlank(inside[i]))
            ++i;
        // "*:*" in parentheses is one term unless a '(' follows it.
        if (inside.substr(i, 3) == "*:*")
            return findUnescaped(inside, '(') == std::string_view::npos;
        const std::size_t nameStart = i;
        while (i < inside.size() && isNameChar(inside[i]))
            ++i;
        if (i == nameStart || i >= inside.size() || inside[i] != ':')
            return false;
        // Operators are seen only with a space on each side, the way keyword() would meet them.
        return findUnescaped(inside, '(') == std::string_view::npos && inside.find(" OR ") == std::string_view::npos
            && inside.find(" AND ") == std::string_view::npos;
    }

    // A term from the current position; its value ends at a blank or ")" unless the whole text is the
    // term (wholeText: the inside of parentheses).
    ClauseRef parseTerm(bool wholeText)
    {
        skipBlanks();
        // "*:*" yields a default Clause, which is All with boost 1.
        if (m_text.substr(m_position, 3) == "*:*") {
            m_position += 3;
            // In parentheses nothing may follow "*:*" but blanks.
            if (wholeText && !atClauseEnd())
                return fail("unexpected text after *:*");
            return std::make_shared<Clause>();
        }
        const std::size_t nameStart = m_position;
        while (m_position < m_text.size() && isNameChar(m_text[m_position]))
            ++m_position;
        // The field name is letters, digits and '_' followed at once by ':', so "title :x" fails.
        if (m_position == nameStart || m_position >= m_text.size() || m_text[m_position] != ':')
            return fail("expected field:value");
        const std::string field(m_text.substr(nameStart, m_position - nameStart));
        ++m_position;
        std::size_t valueEnd = m_position;
        if (wholeText) {
            valueEnd = m_text.size();
        } else {
            while (valueEnd < m_text.size() && !isBlank(m_text[valueEnd]) && m_text[valueEnd] != ')'
                   && m_text[valueEnd] != '^')
                valueEnd += m_text[valueEnd] == '\\' && valueEnd + 1 < m_text.size() ? 2 : 1;
        }
        // Trimming matters for the parenthesised case, whose value runs to the end of the inside.
        std::string value(trimUnescaped(m_text.substr(m_position, valueEnd - m_position)));
        m_position = valueEnd;
        return makeTerm(field, std::move(value));
    }

    // The value with each escaping backslash dropped (a lone one at the end stays).
    static std::string unescaped(std::string_view value)
    {
        // Example: "a\*b" becomes "a*b", and "a\\" becomes "a\".
        std::string plain;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            plain += value[i];
        }
        return plain;
    }

    ClauseRef makeTerm(const std::string& field, std::string value)
    {
        // Steps in order: schema lookup, quote strip, empty check, prefix star, unescape, then
        // lower-casing for text or number checks.
        const auto type = schemaFieldType(field);
        if (!type)
            return fail("undefined field " + field);
        // Quotes and a prefix star are syntax only where no backslash escapes them.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"' && !escapedAt(value, value.size() - 1))
            value = value.substr(1, value.size() - 2);
        // A quoted empty value "" is refused too. A lone "*" passes here and becomes a prefix term
        // with an empty value, meaning the field is present.
        if (value.empty())
            return fail("missing value for " + field);
        auto term = std::make_shared<Clause>();
        term->kind = Clause::Kind::Term;
        term->field = field;
        term->type = *type;
        // The star is read after the quotes go, so "\"big*\"" is still a prefix term on "big".
        term->prefix = value.back() == '*' && !escapedAt(value, value.size() - 1);
        if (term->prefix)
            value.pop_back();
        value = unescaped(value);
        // Text values are lower-cased once here, so matching folds only the document side.
        if (*type == FieldType::Str) {
            term->value = ns::lowercase(value);
            return term;
        }
        // A number field takes a star only alone, as a presence test, never after digits.
        if (term->prefix && !value.empty())
            return fail("prefix on number field " + field);
        std::int64_t whole = 0;
        double real = 0;
        // Whole numbers pass for any numeric field. A Double field also takes decimals such as
        // "2.5"; other numeric fields refuse them.
        if (!value.empty() && !parseWhole(value, whole) && (*type != FieldType::Double || !parseWhole(value, real)))
            return fail("not a number for " + field + ": " + value);
        term->value = value;
        return term;
    }

    ClauseRef parseBoost(ClauseRef unit)
    {
        // The '^' must come straight after the unit. In "a:1 ^2", the "^2" is later read as a
        // clause and fails with "expected field:value".
        if (m_position >= m_text.size() || m_text[m_position] != '^')
            return unit;
        ++m_position;
        const std::size_t start = m_position;
        // Only digits and dots are taken, so "^-1" is a bad boost. In "^1.2.3", from_chars stops
        // at the second dot, so it fails as well.
        while (m_position < m_text.size() && ((m_text[m_position] >= '0' && m_text[m_position] <= '9') || m_text[m_position] == '.'))
            ++m_position;
        double boost = 0;
        if (!parseWhole(m_text.substr(start, m_position - start), boost))
            return fail("bad boost");
        // Clauses are held const, so the boost goes on a copy; the copy's children stay shared
        // with the original.
        auto boosted = std::make_shared<Clause>(*unit);
        boosted->boost = boost;
        return boosted;
    }
};

bool containsFolded(const std::string& text, const std::string& part)
{
    // Only the document text is folded; part already comes lower-cased from makeTerm.
    return ns::lowercase(text).find(part) != std::string::npos;
}

bool termMatches(const Clause& term, const IndexDocument& document)
{
    // Matching goes by the field type from the schema, held in the term, not by the document
    // field's own type.
    const IndexField* field = document.field(term.field);
    if (!field)
        return false;
    // An empty value only comes from a lone star, which matches any document that has the field.
    if (term.value.empty())
        return term.prefix;
    // Text without a star matches anywhere inside the field: "city" matches "Big City". With a
    // star it must start the field.
    if (term.type == FieldType::Str)
        return term.prefix ? ns::lowercase(field->value).starts_with(term.value) : containsFolded(field->value, term.value);
    // Numbers compare after conversion, not as text.
    if (term.type == FieldType::Double)
        return ns::doubleValue(field->value) == ns::doubleValue(term.value);
    return ns::longLongValue(field->value) == ns::longLongValue(term.value);
}

// The document's score under the clause, or nothing when it does not match.
std::optional<double> score(const Clause& clause, const IndexDocument& document)
{
    // Example: "a:1 OR b:2^3" scores 1, 3 or 4 as a, b or both match. Every adds its children's
    // scores only when all of them match.
    switch (clause.kind) {
    case Clause::Kind::All:
        return clause.boost;
    case Clause::Kind::Term:
        return termMatches(clause, document) ? std::optional<double>(clause.boost) : std::nullopt;
    // total stays empty until a child matches, so an Any with no matching child does not match at
    // all.
    case Clause::Kind::Any: {
        std::optional<double> total;
        for (const auto& child : clause.children) {
            if (const auto part = score(*child, document))
                total = total.value_or(0) + *part;
        }
        return total ? std::optional<double>(*total * clause.boost) : std::nullopt;
    }
    case Clause::Kind::Every: {
        double total = 0;
        for (const auto& child : clause.children) {
            const auto part = score(*child, document);
            if (!part)
                return std::nullopt;
            total += *part;
        }
        return total * clause.boost;
    }
    }
    return std::nullopt;
}

ClauseRef parseClause(const std::string& text, const char* parameter, std::string& error)
{
    std::string reason;
    // The reason gets the parameter name in front, such as "fq: undefined field x".
    ClauseRef clause = QueryParser(text).parse(reason);
    if (!clause)
        error = std::string(parameter) + ": " + reason;
    return clause;
}

bool parseCount(const std::optional<std::string>& text, std::size_t& value)
{
    // An absent count keeps the value the query started with; a present one must be a whole
    // number.
    return !text || parseWhole(std::string_view(*text), value);
}

} // namespace

std::optional<SelectQuery> SelectQuery::parse(const ServiceRequest& request, std::string& error)
{
    SelectQuery query;
    const auto q = request.queryValue("q");
    // A missing q means "*:*", which gives every document the score 1.
    query.m_query = parseClause(q ? *q : "*:*", "q", error);
    if (!query.m_query)
        return std::nullopt;
    for (const auto& text : request.queryValues("fq")) {
        // Blank fq values are skipped rather than refused.
        if (ns::trim(text).empty())
            continue;
        auto filter = parseClause(text, "fq", error);
        if (!filter)
            return std::nullopt;
        query.m_filters.push_back(std::move(filter));
    }
    if (const auto sort = request.queryValue("sort")) {
        for (const auto& piece : ns::split(*sort, ",")) {
            std::vector<std::string> words;
            // Pieces are split on commas, and '+' reads as a space, so "price+desc" and "price
            // desc" both work.
            for (const auto& word : ns::split(ns::replaceAll(ns::trim(piece), "+", " "), " ")) {
                if (!word.empty())
                    words.push_back(word);
            }
            // Exactly two words are needed, and the direction may be in any letter case. With no
            // words, this check fails before words[0] is read.
            const std::string direction = words.size() == 2 ? ns::lowercase(words[1]) : std::string();
            if (direction != "asc" && direction != "desc") {
                error = "sort: expected \"field asc\" or \"field desc\"";
                return std::nullopt;
            }
            // score needs no schema entry; it sorts by the computed score.
            if (words[0] != "score" && !schemaFieldType(words[0])) {
                error = "sort: undefined field " + words[0];
                return std::nullopt;
            }
            query.m_sort.push_back({words[0], direction == "desc"});
        }
    }
    if (!parseCount(request.queryValue("start"), query.m_start) || !parseCount(request.queryValue("rows"), query.m_rows)) {
        error = "start and rows take a whole number";
        return std::nullopt;
    }
    // A larger rows is shortened to kMaxRows rather than refused.
    query.m_rows = std::min(query.m_rows, kMaxRows);
    return query;
}

SelectQuery::Result SelectQuery::execute(const std::vector<IndexDocument>& documents) const
{
    // Matches hold pointers into documents, which must outlive the Result.
    struct Match {
        const IndexDocument* document;
        double score;
    };
    std::vector<Match> matches;
    for (const auto& document : documents) {
        // Filters only decide membership; their scores are dropped.
        const bool filtered = std::all_of(m_filters.begin(), m_filters.end(),
            [&](const ClauseRef& filter) { return score(*filter, document).has_value(); });
        if (!filtered)
            continue;
        if (const auto value = score(*m_query, document))
            matches.push_back({&document, *value});
    }

    // Negative: a before b; positive: b before a; 0: equal under this key.
    auto compareKey = [](const SortKey& key, const Match& a, const Match& b) -> int {
        // Fields missing on either side compare equal here; the sort lambda has already placed
        // those documents.
        if (key.field == "score")
            return a.score < b.score ? -1 : (a.score > b.score ? 1 : 0);
        const IndexField* fa = a.document->field(key.field);
        const IndexField* fb = b.document->field(key.field);
        if (!fa || !fb)
            return 0;
        // The type of a's field chooses the comparison. Text fields compare by bytes, without
        // folding.
        switch (fa->type) {
        case FieldType::Str:
            return fa->value.compare(fb->value);
        case FieldType::Double: {
            const double x = ns::doubleValue(fa->value);
            const double y = ns::doubleValue(fb->value);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        default: {
            const std::int64_t x = ns::longLongValue(fa->value);
            const std::int64_t y = ns::longLongValue(fb->value);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        }
    };
    // Keys apply in the order given. Documents tied on every key go higher score first, and
    // stable_sort keeps their input order when scores are equal too.
    std::stable_sort(matches.begin(), matches.end(), [&](const Match& a, const Match& b) {
        for (const auto& key : m_sort) {
            if (key.field != "score") {
                // Documents without the field come last in either direction.
                const bool hasA = a.document->field(key.field) != nullptr;
                const bool hasB = b.document->field(key.field) != nullptr;
                if (hasA != hasB)
                    return hasA;
            }
            const int order = compareKey(key, a, b);
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        // With no sort parameter, this is the only rule: descending score.
        return a.score > b.score;
    });

    Result result;
    result.numFound = matches.size();
    result.start = m_start;
    // Example: 10 matches, start 8 and rows 5 give matches 8 and 9. Start 12 gives none. numFound
    // stays 10, and start reports 12 as asked.
    const std::size_t first = std::min(m_start, matches.size());
    const std::size_t last = first + std::min(m_rows, matches.size() - first);
    for (std::size_t i = first; i < last; ++i)
        result.documents.push_back(matches[i].document);
    return result;
}

} // namespace localservices
