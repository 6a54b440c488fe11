// The video index's select service over HTTP: the three request forms the app sends, filters, sorting and
// paging, escaped and unescaped addresses alike, the reply's XML form, and malformed requests.

#include "IndexReplyReader.h"
#include "ServicesFixture.h"

#include "localservices/SelectQuery.h"
#include "localservices/VideoCatalogue.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "foundation/Value.h"
#include "foundation/XMLTree.h"

#include <algorithm>
#include <functional>
#include <set>

using localservices::IndexDocument;
using localservices::VideoCatalogue;

namespace {

// The app's select path, with its trailing slash; the last test shows that the path without the
// slash answers too.
const std::string kSelect = "/solragent/spiderSchemaIndex/select/";

using index_reply::Doc;
using index_reply::Parsed;
using index_reply::parseReply;
using index_reply::text;

// A missing field reads as empty, so predicates can compare without checking for null.
std::string fieldOrEmpty(const IndexDocument& document, const char* name)
{
    const auto* field = document.field(name);
    return field ? field->value : std::string();
}

// Escapes each value of a "name=value&..." query in the component form; the names stay.
std::string componentEscaped(const std::string& query)
{
    std::vector<std::string> pieces;
    for (const auto& pair : ns::split(query, "&")) {
        const auto equals = pair.find('=');
        pieces.push_back(pair.substr(0, equals + 1) + ns::stringByAddingPercentEscapesForComponent(pair.substr(equals + 1)));
    }
    return ns::join(pieces, "&");
}

std::string searchQuery(const std::string& words)
{
    // The app's search: the words go into four clauses with boosts 7, 6, 6 and 5, with pinyin
    // matched as a prefix. It is limited to type 0 and five asset types, sorted by asset type and
    // then newest first, 50 rows.
    return ns::format("q=(assetName:%@)^7 OR (pinyin:%@*)^6 OR (personnel1:%@)^6 OR (personnel2:%@)^5&fq=type:0"
                      "&fq=(assetType:10) OR (assetType:11) OR (assetType:12) OR (assetType:13) OR (assetType:16)"
                      "&sort=assetType asc,year desc,lastmodifytimestamp desc&start=0&rows=50",
        words, words, words, words);
}

std::string catalogueQuery(int type, int start, int rows, const std::string& suffix)
{
    // The app's catalogue page: one asset type and type 0, ordered by sortrate, then last change,
    // then year, all descending; suffix appends q or more filters.
    return "fq=assetType:" + std::to_string(type)
        + "&fq=type:0&sort=sortrate+desc,lastmodifytimestamp+desc,year+desc&start=" + std::to_string(start)
        + "&rows=" + std::to_string(rows) + suffix;
}

// Scans the catalogue in its own order; callers compare the result by keys, not by order.
std::vector<const IndexDocument*> documentsWhere(const std::function<bool(const IndexDocument&)>& predicate)
{
    std::vector<const IndexDocument*> found;
    for (const auto& document : VideoCatalogue::shared().documents()) {
        if (predicate(document))
            found.push_back(&document);
    }
    return found;
}

std::set<std::string> keysOf(const std::vector<Doc>& docs)
{
    std::set<std::string> keys;
    for (const auto& doc : docs)
        keys.insert(text(doc, "key"));
    return keys;
}

std::set<std::string> keysOf(const std::vector<const IndexDocument*>& documents)
{
    std::set<std::string> keys;
    for (const auto* document : documents)
        keys.insert(fieldOrEmpty(*document, "key"));
    return keys;
}

// Whether the docs are ordered by the keys; numbers compare as numbers.
bool orderedBy(const std::vector<Doc>& docs, const std::vector<std::pair<std::string, bool>>& keys)
{
    // Each neighbouring pair is compared key by key. Equal values move on to the next key and the
    // first differing key decides, so sortrate 5 followed by 5 falls through to
    // lastmodifytimestamp.
    for (std::size_t i = 1; i < docs.size(); ++i) {
        for (const auto& [name, descending] : keys) {
            const double a = ns::doubleValue(text(docs[i - 1], name));
            const double b = ns::doubleValue(text(docs[i], name));
            if (a == b)
                continue;
            if (descending ? a < b : a > b)
                return false;
            break;
        }
    }
    return true;
}

// The first film whose key does not start with "edge-", so the search and filter tests take their
// words from an ordinary record; front() needs one to exist.
const IndexDocument& firstFilmWithYear()
{
    return *documentsWhere([](const IndexDocument& d) {
        return fieldOrEmpty(d, "assetType") == "10" && !fieldOrEmpty(d, "key").starts_with("edge-");
    }).front();
}

} // namespace

class SelectTest : public ServicesFixture {
protected:
    // The query sent in the app's whole-address escaped form.
    Parsed select(const std::string& query)
    {
        // Escapes the whole query at once, the way the app does, not value by value.
        const Reply reply = get(kSelect + "?" + ns::stringByAddingPercentEscapesUsingEncoding(query));
        EXPECT_EQ(reply.status, 200) << query << "\n" << reply.body;
        // Any Content-Type containing "xml" passes.
        EXPECT_EQ(reply.header("Content-Type").value_or("").find("xml") != std::string::npos, true);
        Parsed parsed = parseReply(reply.body);
        EXPECT_TRUE(parsed.ok) << "not a well-formed reply: " << reply.body.substr(0, 200);
        return parsed;
    }
};

TEST_F(SelectTest, CataloguePageListsTheTypesHeadsInSortOrder)
{
    for (int type : {10, 11, 12, 13}) {
        const auto expected = documentsWhere([&](const IndexDocument& d) {
            return fieldOrEmpty(d, "assetType") == std::to_string(type) && fieldOrEmpty(d, "type") == "0";
        });
        // Asks for 1000 rows so the page can be compared with the whole expected set.
        const Parsed page = select(catalogueQuery(type, 0, 1000, "&q=*:*"));
        EXPECT_EQ(page.numFound, static_cast<long long>(expected.size())) << type;
        EXPECT_EQ(keysOf(page.docs), keysOf(expected)) << type;
        EXPECT_TRUE(orderedBy(page.docs, {{"sortrate", true}, {"lastmodifytimestamp", true}, {"year", true}})) << type;
    }
}

TEST_F(SelectTest, StartAndRowsPageThroughTheSameOrder)
{
    const Parsed all = select(catalogueQuery(10, 0, 1000, "&q=*:*"));
    // More than 45 films, so the pages at 0 and at 40 both hold rows.
    ASSERT_GT(all.docs.size(), 45u);
    struct Case {
        int start;
        int rows;
    };
    // The cases are the first two pages, a small slice, the last row alone, a start past the end,
    // and zero rows.
    for (const Case c : {Case {0, 40}, Case {40, 40}, Case {5, 3}, Case {static_cast<int>(all.docs.size()) - 1, 40},
             Case {static_cast<int>(all.docs.size()) + 10, 40}, Case {0, 0}}) {
        const Parsed page = select(catalogueQuery(10, c.start, c.rows, "&q=*:*"));
        EXPECT_EQ(page.numFound, all.numFound);
        // The start is echoed as requested, even past the end.
        EXPECT_EQ(page.start, c.start);
        // The expected window is clamped to the list; with 50 films, start 49 gives one row and
        // start 60 gives none.
        const std::size_t first = std::min<std::size_t>(c.start, all.docs.size());
        const std::size_t count = std::min<std::size_t>(c.rows, all.docs.size() - first);
        ASSERT_EQ(page.docs.size(), count) << c.start << "/" << c.rows;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(text(page.docs[i], "key"), text(all.docs[first + i], "key"));
    }
}

TEST_F(SelectTest, RowsAreCappedAtTheMaximum)
{
    // With no type filter, a huge rows value yields kMaxRows documents, or the whole catalogue if
    // that is smaller.
    const Parsed page = select("q=*:*&rows=99999999");
    EXPECT_EQ(page.docs.size(), std::min<std::size_t>(VideoCatalogue::shared().documents().size(),
                                    localservices::SelectQuery::kMaxRows));
}

TEST_F(SelectTest, SearchFindsByNamePinyinPrefixActorAndDirector)
{
    const IndexDocument& film = firstFilmWithYear();
    // Actor lists split on '/' and director lists on ','; each search uses the first name.
    const std::string actor = ns::split(fieldOrEmpty(film, "personnel1"), "/").front();
    const std::string director = ns::split(fieldOrEmpty(film, "personnel2"), ",").front();
    // The first five bytes of the pinyin serve as the prefix; its upper-cased copy below shows
    // that prefix matching ignores case.
    const std::string pinyinPrefix = fieldOrEmpty(film, "pinyin").substr(0, 5);
    const std::string namePart = ns::substringToIndex(fieldOrEmpty(film, "assetName"), 2);

    struct Case {
        std::string words;
        std::function<bool(const IndexDocument&)> field;
    };
    const std::vector<Case> cases = {
        {namePart, [&](const IndexDocument& d) { return fieldOrEmpty(d, "assetName").find(namePart) != std::string::npos; }},
        {pinyinPrefix, [&](const IndexDocument& d) { return fieldOrEmpty(d, "pinyin").starts_with(pinyinPrefix); }},
        {ns::uppercase(pinyinPrefix), [&](const IndexDocument& d) { return fieldOrEmpty(d, "pinyin").starts_with(pinyinPrefix); }},
        {actor, [&](const IndexDocument& d) { return fieldOrEmpty(d, "personnel1").find(actor) != std::string::npos; }},
        {director, [&](const IndexDocument& d) { return fieldOrEmpty(d, "personnel2").find(director) != std::string::npos; }},
        // Blanks and markup inside the search text stay one term.
        {"夜话 <特辑>", [](const IndexDocument& d) { return fieldOrEmpty(d, "assetName").find("夜话 <特辑>") != std::string::npos; }},
    };
    for (const auto& c : cases) {
        const auto expected = documentsWhere([&](const IndexDocument& d) {
            return fieldOrEmpty(d, "type") == "0" && c.field(d);
        });
        const Parsed found = select(searchQuery(c.words));
        EXPECT_FALSE(expected.empty()) << c.words;
        // Every expected document is found; anything else found matched one of the other clauses.
        for (const auto& key : keysOf(expected))
            EXPECT_TRUE(keysOf(found.docs).contains(key)) << c.words << " misses " << key;
        for (const auto& doc : found.docs) {
            // A found document must hold the words in one of the four fields: pinyin as a
            // lower-cased prefix, the others as substrings.
            const bool any = text(doc, "assetName").find(c.words) != std::string::npos
                || ns::lowercase(text(doc, "pinyin")).starts_with(ns::lowercase(c.words))
                || text(doc, "personnel1").find(c.words) != std::string::npos
                || text(doc, "personnel2").find(c.words) != std::string::npos;
            EXPECT_TRUE(any) << c.words << " found " << text(doc, "key");
            EXPECT_EQ(text(doc, "type"), "0");
        }
        // The search's sort order: asset type ascending, then year and last change descending.
        EXPECT_TRUE(orderedBy(found.docs, {{"assetType", false}, {"year", true}, {"lastmodifytimestamp", true}}));
    }
}

TEST_F(SelectTest, SearchWithoutMatchesAnswersAnEmptyResult)
{
    // Words that match no record give numFound 0 and no docs rather than an error.
    const Parsed found = select(searchQuery("没有这部片子"));
    EXPECT_EQ(found.numFound, 0);
    EXPECT_TRUE(found.docs.empty());
}

TEST_F(SelectTest, BoostsOrderMatchesWhenNoSortIsGiven)
{
    // A title match weighs 7, a director match 5: with both clauses, the title match comes first.
    const IndexDocument& film = firstFilmWithYear();
    const std::string title = fieldOrEmpty(film, "assetName");
    // No sort parameter is given, so the boosts decide the order; the type:0 clause with weight 1
    // brings in other records that rank below the title match.
    const Parsed found = select("q=(assetName:" + title + ")^7 OR (personnel2:" + title + ")^5 OR (type:0)^1");
    ASSERT_FALSE(found.docs.empty());
    EXPECT_EQ(text(found.docs.front(), "assetName"), title);
}

TEST_F(SelectTest, EpisodeSetListsHeadAndEpisodesByIdx)
{
    // Heads of asset type 12; the first head's id names the set.
    const auto heads = documentsWhere([](const IndexDocument& d) {
        return fieldOrEmpty(d, "assetType") == "12" && fieldOrEmpty(d, "type") == "0";
    });
    ASSERT_FALSE(heads.empty());
    const std::string id = fieldOrEmpty(*heads.front(), "id");
    // Every record sharing the id, the head included, is expected in the reply.
    const auto expected = documentsWhere([&](const IndexDocument& d) { return fieldOrEmpty(d, "id") == id; });
    // The app sends this form without escaping.
    const Reply reply = get(kSelect + "?q=*:*&sort=idx+asc&start=0&rows=40&fq=id:" + id);
    ASSERT_EQ(reply.status, 200);
    const Parsed set = parseReply(reply.body);
    EXPECT_EQ(set.numFound, static_cast<long long>(expected.size()));
    ASSERT_EQ(set.docs.size(), expected.size());
    // Sorted by idx ascending, the n-th doc must have idx n, so the set runs from 0 with no gaps.
    for (std::size_t n = 0; n < set.docs.size(); ++n) {
        EXPECT_EQ(text(set.docs[n], "idx"), std::to_string(n));
        EXPECT_EQ(text(set.docs[n], "id"), id);
    }
}

TEST_F(SelectTest, CategoryRegionAndYearFiltersNarrowTheCatalogue)
{
    const IndexDocument& film = firstFilmWithYear();
    // All three filter values come from one film, so each filter matches at least that film.
    const std::string genre = ns::split(fieldOrEmpty(film, "category"), ",").front();
    const std::string region = fieldOrEmpty(film, "origintype");
    const std::string year = fieldOrEmpty(film, "year");
    auto filmHead = [](const IndexDocument& d) { return fieldOrEmpty(d, "assetType") == "10" && fieldOrEmpty(d, "type") == "0"; };
    struct Case {
        std::string suffix;
        std::function<bool(const IndexDocument&)> matches;
    };
    const std::vector<Case> cases = {
        {"&q=category:" + genre, [&](const IndexDocument& d) { return fieldOrEmpty(d, "category").find(genre) != std::string::npos; }},
        {"&q=*:*&fq=origintype:" + region, [&](const IndexDocument& d) { return fieldOrEmpty(d, "origintype") == region; }},
        {"&q=*:*&fq=year:" + year, [&](const IndexDocument& d) { return fieldOrEmpty(d, "year") == year; }},
        {"&q=category:" + genre + "&fq=origintype:" + region + "&fq=year:" + year, [&](const IndexDocument& d) {
             return fieldOrEmpty(d, "category").find(genre) != std::string::npos && fieldOrEmpty(d, "origintype") == region
                 && fieldOrEmpty(d, "year") == year;
         }},
    };
    for (const auto& c : cases) {
        // Only film heads count, because catalogueQuery already limits results to assetType 10 and
        // type 0.
        const auto expected = documentsWhere([&](const IndexDocument& d) { return filmHead(d) && c.matches(d); });
        const Parsed page = select(catalogueQuery(10, 0, 1000, c.suffix));
        EXPECT_FALSE(expected.empty()) << c.suffix;
        EXPECT_EQ(keysOf(page.docs), keysOf(expected)) << c.suffix;
    }
}

TEST_F(SelectTest, ComponentEscapedQueriesAnswerLikeUnescapedOnes)
{
    const IndexDocument& film = firstFilmWithYear();
    // One query of each form the app sends: a catalogue page, a category page, a search and an id
    // set.
    const std::vector<std::string> queries = {
        catalogueQuery(11, 0, 40, "&q=*:*"),
        catalogueQuery(10, 0, 40, "&q=category:" + ns::split(fieldOrEmpty(film, "category"), ",").front()),
        searchQuery(ns::substringToIndex(fieldOrEmpty(film, "assetName"), 2)),
        "q=*:*&sort=idx+asc&start=0&rows=40&fq=id:" + fieldOrEmpty(film, "id"),
    };
    for (const auto& query : queries) {
        // The same query is escaped as a whole address and then value by value; both replies must
        // list the same keys in the same order.
        const Reply plain = get(kSelect + "?" + ns::stringByAddingPercentEscapesUsingEncoding(query));
        const Reply escaped = get(kSelect + "?" + componentEscaped(query));
        ASSERT_EQ(plain.status, 200) << query;
        ASSERT_EQ(escaped.status, 200) << componentEscaped(query) << "\n" << escaped.body;
        const Parsed a = parseReply(plain.body);
        const Parsed b = parseReply(escaped.body);
        EXPECT_GT(a.numFound, 0) << query;
        EXPECT_EQ(a.numFound, b.numFound) << query;
        ASSERT_EQ(a.docs.size(), b.docs.size());
        for (std::size_t i = 0; i < a.docs.size(); ++i)
            EXPECT_EQ(text(a.docs[i], "key"), text(b.docs[i], "key")) << query;
    }
}

TEST_F(SelectTest, FieldsArriveAsTypedElementsWithTheirTexts)
{
    const auto& catalogue = VideoCatalogue::shared();
    // Records with edge-case values: markup, a zero year, no year, and empty texts.
    for (const char* key : {VideoCatalogue::kKeyMarkup, VideoCatalogue::kKeyYearZero, VideoCatalogue::kKeyNoYear,
             VideoCatalogue::kKeyEmptyIntroduction, VideoCatalogue::kKeyEmptyEpisodeName}) {
        const IndexDocument* document = catalogue.documentWithKey(key);
        ASSERT_NE(document, nullptr);
        const Parsed found = select(std::string("q=key:") + key);
        ASSERT_EQ(found.docs.size(), 1u) << key;
        const Doc& doc = found.docs.front();
        // The doc has exactly as many fields as the record, none added.
        EXPECT_EQ(doc.size(), document->fields.size()) << key;
        for (const auto& field : document->fields) {
            const auto got = doc.find(field.name);
            ASSERT_NE(got, doc.end()) << key << " " << field.name;
            // Each field's element group is its type's group as typeGroupName names it.
            EXPECT_EQ(got->second.group, localservices::typeGroupName(field.type)) << field.name;
            // An empty value arrives as an element without text.
            if (field.value.empty())
                EXPECT_FALSE(got->second.text.has_value()) << key << " " << field.name;
            else
                EXPECT_EQ(got->second.text, field.value) << key << " " << field.name;
        }
    }
    // The one "double" field, the rating, is its own group.
    const Parsed film = select("q=key:" + fieldOrEmpty(firstFilmWithYear(), "key"));
    ASSERT_EQ(film.docs.size(), 1u);
    EXPECT_EQ(film.docs.front().at("vote").group, "double");
    EXPECT_EQ(film.docs.front().at("year").group, "int");
    EXPECT_EQ(film.docs.front().at("id").group, "long");
}

TEST_F(SelectTest, RequestParametersAreEchoedEscaped)
{
    // Characters that need escaping in XML, sent component-escaped, must come back as the same
    // text in the params list.
    const Reply reply = get(kSelect + "?q=" + ns::stringByAddingPercentEscapesForComponent("assetName:<&>\"'"));
    ASSERT_EQ(reply.status, 200);
    const ns::Value root = ns::XMLTree::parse(reply.body);
    ASSERT_TRUE(root.isDictionary()) << reply.body;
    // Inside the reply's first list, the nested list named params echoes the request.
    const ns::Value& params = root["lst"]["lst"];
    EXPECT_EQ(params["name"].stringValue(), "params");
    EXPECT_EQ(params["str"][ns::XMLTree::kTextKey].stringValue(), "assetName:<&>\"'");
}

TEST_F(SelectTest, BytesThatAreNotUTF8StillGiveAWellFormedReply)
{
    // Raw bytes that do not form UTF-8 still get 200 and a reply that parses.
    const Reply reply = get(kSelect + "?q=assetName:%FF%FE%01");
    ASSERT_EQ(reply.status, 200);
    EXPECT_TRUE(parseReply(reply.body).ok) << reply.body;
}

TEST_F(SelectTest, MalformedRequestsAnswer400AndTheServiceGoesOn)
{
    // Parentheses nested 200 deep must be refused with 400 rather than answered.
    const std::string deep = std::string(200, '(') + "type:0" + std::string(200, ')');
    // Unknown fields, unbalanced parentheses, missing terms or operands, non-numeric or wildcard
    // numbers, bad boosts, sorts without a direction or with unknown fields, and negative or
    // non-integer paging each get 400 with a body.
    const std::vector<std::string> queries = {
        "q=nosuchfield:1",
        "q=(assetName:星光",
        "q=assetName:星光)",
        "q=assetName:",
        "q=(assetName:)",
        "q=type:0 OR",
        "q=type:0 AND",
        "q=assetName",
        "q=year:abc",
        "q=year:20*",
        "q=type:0^x",
        "q=" + deep,
        "fq=id:12x",
        "fq=(assetType:10) OR (",
        "sort=year",
        "sort=year up",
        "sort=nosuch asc",
        "sort=year asc,,",
        "start=-1",
        "start=abc",
        "rows=1.5",
        "rows=",
    };
    for (const auto& query : queries) {
        const Reply reply = get(kSelect + "?" + ns::stringByAddingPercentEscapesUsingEncoding(query));
        EXPECT_EQ(reply.status, 400) << query << "\n" << reply.body;
        EXPECT_FALSE(reply.body.empty()) << query;
    }
    // After all these refusals a plain request still gets 200, so a bad request leaves the service
    // running.
    EXPECT_EQ(get(kSelect + "?q=*:*").status, 200);
}

TEST_F(SelectTest, PathWithoutTheLastSlashAnswersToo)
{
    // No trailing slash, and rows=1 so exactly one doc comes back.
    const Reply reply = get("/solragent/spiderSchemaIndex/select?q=*:*&rows=1");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(parseReply(reply.body).docs.size(), 1u);
}
