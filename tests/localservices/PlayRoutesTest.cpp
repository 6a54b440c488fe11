// The detail service and the resolver, read through the XML tree form the app reads them with: the
// sources a record lists, the play addresses a page resolves to, the replies of the fault films, unknown
// records and pages, a page address escaped or not in the resolver's query, and the play addresses of
// each case followed to the video files.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "foundation/XMLTree.h"
#include "localservices/DetailService.h"
#include "localservices/PlaySources.h"
#include "localservices/ResolverService.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VideoFileService.h"

#include <filesystem>
#include <stdexcept>

using localservices::IndexDocument;
using localservices::PlaySources;
using localservices::VideoCatalogue;
using Case = PlaySources::Case;
using Shape = PlaySources::Shape;

namespace {

// An element's text is stored under the tree's text key, not as the element itself.
std::string textOf(const ns::Value& element)
{
    return element[ns::XMLTree::kTextKey].stringValue();
}

// The children of that name: none, the one, or the several in document order.
std::vector<const ns::Value*> children(const ns::Value& parent, const char* name)
{
    // The tree keeps a single child of a name as that child and repeated children as an array;
    // both become a list here. The pointers point into parent and live only as long as it does.
    const ns::Value* child = parent.find(name);
    if (!child)
        return {};
    if (!child->isArray())
        return { child };
    std::vector<const ns::Value*> out;
    for (const auto& each : child->asArray())
        out.push_back(&each);
    return out;
}

// The texts of a resolver reply's "flvurl" elements; nothing when the reply has no "flvinfolist".
std::optional<std::vector<std::string>> playAddresses(const std::string& body)
{
    // A body without "flvinfolist" gives nullopt, while a list with no "flvurl" gives an empty
    // vector, so the probes can tell those cases apart.
    const ns::Value root = ns::XMLTree::parse(body);
    const ns::Value* list = root.find("flvinfolist");
    if (!list)
        return std::nullopt;
    std::vector<std::string> out;
    for (const ns::Value* address : children(*list, "flvurl"))
        out.push_back(textOf(*address));
    return out;
}

// Returns the first catalogue record of the shape whose case is Plays. Throwing turns a catalogue
// without one into a test error rather than a returned reference to nothing.
const IndexDocument& firstRecordOfShape(Shape shape)
{
    for (const auto& record : VideoCatalogue::shared().documents()) {
        if (PlaySources::shared().shape(record) == shape && PlaySources::shared().caseOf(record) == Case::Plays)
            return record;
    }
    throw std::logic_error("no record of the shape");
}

} // namespace

class PlayRoutesTest : public ServicesFixture {
protected:
    const PlaySources& sources = PlaySources::shared();

    // The services write absolute addresses on this origin into their replies, built from the port
    // the fixture's services listen on.
    std::string origin() { return "http://127.0.0.1:" + std::to_string(services().port()); }

    // Builds the detail query from the record's assetType, id and itemId fields as type, id and
    // iid.
    Reply detail(const IndexDocument& record)
    {
        return get(std::string(localservices::DetailService::kPath) + "?type=" + std::string(record.value("assetType"))
            + "&id=" + std::string(record.value("id")) + "&iid=" + std::string(record.value("itemId")));
    }
    // The page address as the app puts it into the resolver's query: escaped as a component.
    Reply resolve(const std::string& page, const std::string& hd = "2")
    {
        return get(std::string(localservices::ResolverService::kPath) + "?sourceUrl="
            + ns::stringByAddingPercentEscapesForComponent(page) + "&hd=" + hd);
    }
    // The record's good page (the last source is good in every shape).
    std::string goodPage(const IndexDocument& record) { return origin() + sources.sources(record).back().page; }
};

TEST_F(PlayRoutesTest, DetailRepliesListTheRecordsSourcesInOrder)
{
    for (Shape shape : { Shape::Several, Shape::Single, Shape::Outside, Shape::Mixed, Shape::Repeated }) {
        const IndexDocument& record = firstRecordOfShape(shape);
        SCOPED_TRACE(std::string(record.value("key")));
        const Reply reply = detail(record);
        ASSERT_EQ(reply.status, 200);
        const ns::Value root = ns::XMLTree::parse(reply.body);
        const ns::Value& playurls = root["asset"]["playurls"];
        ASSERT_TRUE(playurls.isDictionary()) << reply.body;
        // This checks the reply's form and not only its content: one source must be a single
        // element, and several must be an array.
        EXPECT_EQ(playurls["playurl"].isArray(), shape != Shape::Single) << "one source is one element, not a list";
        const auto listed = children(playurls, "playurl");
        const auto expected = sources.sources(record);
        ASSERT_EQ(listed.size(), expected.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Sources are compared position by position, so their order matters as much as their
            // content.
            EXPECT_EQ(textOf((*listed[i])["resourcecode"]), expected[i].code);
            EXPECT_EQ(textOf((*listed[i])["url"]), origin() + expected[i].page);
        }
    }
}

TEST_F(PlayRoutesTest, DetailFaultsAndRequestsForNoRecord)
{
    const IndexDocument& film = sources.film(Case::Plays);
    const std::string id(film.value("id"));
    const std::string itemId(film.value("itemId"));
    struct Probe {
        std::string what;
        std::string query;
        int status;
        bool xml;        // the body reads as XML
        bool asset;      // ...with an "asset"
        bool playurls;   // ...with "playurls"
    };
    // Builds a type-10 query for the film of the given case.
    auto of = [&](Case which) {
        const IndexDocument& record = sources.film(which);
        return "type=10&id=" + std::string(record.value("id")) + "&iid=" + std::string(record.value("itemId"));
    };
    // The detail service answers 200 for its faults and for queries that match no record. Only a
    // missing iid answers 400, and cut-off, empty and HTML bodies do not parse to a dictionary.
    const std::vector<Probe> probes = {
        { "a playing film", of(Case::Plays), 200, true, true, true },
        { "cut off", of(Case::DetailTruncated), 200, false, false, false },
        { "empty", of(Case::DetailEmpty), 200, false, false, false },
        { "an HTML page", of(Case::DetailHTML), 200, false, false, false },
        { "no sources", of(Case::DetailWithoutSources), 200, true, true, false },
        { "a resolver fault has its sources", of(Case::ResolverWithoutList), 200, true, true, true },
        { "another type", "type=11&id=" + id + "&iid=" + itemId, 200, true, false, false },
        { "no such item", "type=10&id=" + id + "&iid=17", 200, true, false, false },
        { "empty values", "type=&id=&iid=", 200, true, false, false },
        { "no iid", "type=10&id=" + id, 400, false, false, false },
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Reply reply = get(std::string(localservices::DetailService::kPath) + "?" + probe.query);
        EXPECT_EQ(reply.status, probe.status);
        // For a status other than 200, the body is not checked.
        if (probe.status != 200)
            continue;
        const ns::Value root = ns::XMLTree::parse(reply.body);
        EXPECT_EQ(root.isDictionary(), probe.xml) << reply.body;
        EXPECT_EQ(root.contains("asset"), probe.asset);
        EXPECT_EQ(root["asset"].contains("playurls"), probe.playurls);
    }
    // The empty case must send no bytes at all, and the HTML case must say so in its Content-Type.
    EXPECT_TRUE(detail(sources.film(Case::DetailEmpty)).body.empty());
    EXPECT_TRUE(detail(sources.film(Case::DetailHTML)).header("Content-Type").value_or("").starts_with("text/html"));
}

TEST_F(PlayRoutesTest, ResolverRepliesForEachShapeOfAnswer)
{
    // Finds a record with asset type 12 and idx 2. The loop does not break, so the last such
    // record is the one used.
    const IndexDocument* episode = nullptr;
    for (const auto& record : VideoCatalogue::shared().documents()) {
        if (record.value("assetType") == "12" && record.value("idx") == "2")
            episode = &record;
    }
    ASSERT_TRUE(episode);
    using Addresses = std::optional<std::vector<std::string>>;
    // Puts the origin in front of each non-empty path. An empty path stays empty, so an address
    // element without text is expected as "".
    auto at = [&](std::vector<std::string> paths) {
        for (auto& path : paths)
            path = path.empty() ? path : origin() + path;
        return Addresses(paths);
    };
    const std::vector<std::string> segments = { "/videos/segment-1.mp4", "/videos/segment-2.mp4", "/videos/segment-3.mp4" };
    struct Probe {
        std::string what;
        const IndexDocument& record;
        std::string hd;
        Addresses addresses;
    };
    // For a film, hd "1" gives the high-definition file and "2" the plain one, while segments are
    // the same either way. A missing list is nullopt and a list without addresses is an empty
    // vector.
    const std::vector<Probe> probes = {
        { "a film", sources.film(Case::Plays), "2", at({ "/videos/film.mp4" }) },
        { "a film in high definition", sources.film(Case::Plays), "1", at({ "/videos/film-hd.mp4" }) },
        { "an issue of a show", *episode, "1", at({ "/videos/clip-10s.mp4" }) },
        { "three segments", sources.film(Case::Segments), "2", at(segments) },
        { "three segments in high definition", sources.film(Case::Segments), "1", at(segments) },
        { "redirected", sources.film(Case::Redirected), "2", at({ "/videos/redirect/film.mp4" }) },
        { "dead link", sources.film(Case::DeadLink), "2", at({ "/videos/removed/film.mp4" }) },
        { "few bytes", sources.film(Case::FewBytes), "2", at({ "/videos/few-bytes/film.mp4" }) },
        { "slow", sources.film(Case::Slow), "1", at({ "/videos/slow/film-hd.mp4" }) },
        { "no list", sources.film(Case::ResolverWithoutList), "2", std::nullopt },
        { "a list without addresses", sources.film(Case::ResolverWithoutAddress), "2", at({}) },
        { "an address without text", sources.film(Case::ResolverEmptyAddress), "2", at({ "" }) },
        { "segments with a gap", sources.film(Case::ResolverSegmentsWithGap), "2", at({ segments[0], "", segments[2] }) },
        { "cut off", sources.film(Case::ResolverTruncated), "2", std::nullopt },
        { "empty", sources.film(Case::ResolverEmpty), "2", std::nullopt },
        { "an HTML page", sources.film(Case::ResolverHTML), "2", std::nullopt },
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        // Every probe resolves its record's good page, so the only differences come from the
        // record's case and from hd.
        const Reply reply = resolve(goodPage(probe.record), probe.hd);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(playAddresses(reply.body), probe.addresses) << reply.body;
    }
    // The empty reply has no body at all, and the cut-off one parses to a null tree rather than a
    // partial one.
    EXPECT_TRUE(resolve(goodPage(sources.film(Case::ResolverEmpty))).body.empty());
    EXPECT_TRUE(ns::XMLTree::parse(resolve(goodPage(sources.film(Case::ResolverTruncated))).body).isNull());
}

// A page address carries its own "?", "&" and "=": only escaped as a component does it reach the
// resolver whole. Unescaped, its second "?" makes the request one the server refuses; with only its "?"
// escaped, its "ep" becomes a parameter of the resolver's own query and the page is not found.
TEST_F(PlayRoutesTest, ThePageAddressResolvesOnlyWhenEscapedAsAComponent)
{
    const std::string page = goodPage(sources.film(Case::Plays));
    const std::string path = localservices::ResolverService::kPath;
    // The first source page of the first Repeated record is the stale page, which must resolve to
    // nothing even when escaped properly.
    std::string repeated;
    for (const auto& record : VideoCatalogue::shared().documents()) {
        if (sources.shape(record) == Shape::Repeated) {
            repeated = origin() + sources.sources(record).front().page;
            break;
        }
    }
    struct Probe {
        std::string what;
        std::string target;
        int status;
        bool resolved;
    };
    // The resolver's query with the page as it is given (escaped or not) and the rest after it.
    auto asked = [&](const std::string& pageText, const std::string& rest = "&hd=2") { return path + "?sourceUrl=" + pageText + rest; };
    const std::string escaped = ns::stringByAddingPercentEscapesForComponent(page);
    // "hd first" shows that the order of the parameters does not matter. A missing sourceUrl, a
    // missing hd or hd 3 each answer 400.
    const std::vector<Probe> probes = {
        { "escaped as a component", asked(escaped), 200, true },
        { "hd first", path + "?hd=1&sourceUrl=" + escaped, 200, true },
        { "not escaped", asked(page), 400, false },
        { "escaped as a whole address", asked(ns::stringByAddingPercentEscapesUsingEncoding(page)), 400, false },
        { "only its ? escaped", asked(ns::replaceAll(page, "?", "%3F")), 200, false },
        { "a stale page", asked(ns::stringByAddingPercentEscapesForComponent(repeated)), 200, false },
        { "not a page", asked(ns::stringByAddingPercentEscapesForComponent(origin() + "/pages/a.html")), 200, false },
        { "no page", path + "?hd=2", 400, false },
        { "no definition", asked(escaped, ""), 400, false },
        { "definition 3", asked(escaped, "&hd=3"), 400, false },
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Reply reply = get(probe.target);
        EXPECT_EQ(reply.status, probe.status);
        // Whether the page resolved is checked only for 200 replies.
        if (probe.status == 200) {
            EXPECT_EQ(playAddresses(reply.body).has_value(), probe.resolved) << reply.body;
        }
    }
}

// From the detail reply through the resolver to the video files, as the app goes: every source of a
// case's film leads to the same answer of the video service.
TEST_F(PlayRoutesTest, EachCasesPlayAddressesLeadToItsAnswer)
{
    // Writes small clip files where the video service serves them. Each body starts with "clip "
    // and names its file, which the 200 check below relies on.
    std::filesystem::create_directories(clipsPath());
    for (std::string_view name : { PlaySources::kFilmClip, PlaySources::kSegmentClips[0], PlaySources::kSegmentClips[1],
             PlaySources::kSegmentClips[2] }) {
        ASSERT_TRUE(ns::writeFileAtomically(clipsPath() + "/" + std::string(name), "clip " + std::string(name)));
    }
    struct Probe {
        Case which;
        std::vector<int> statuses;
    };
    // Statuses are listed in the order the resolver gives the addresses: three 200s for the three
    // segments, 302 for the redirect and 404 for the dead link.
    const std::vector<Probe> probes = {
        { Case::Plays, { 200 } },
        { Case::Segments, { 200, 200, 200 } },
        { Case::Redirected, { 302 } },
        { Case::DeadLink, { 404 } },
        { Case::FewBytes, { 200 } },
        { Case::Slow, { 200 } },
    };
    for (const auto& probe : probes) {
        const IndexDocument& film = sources.film(probe.which);
        SCOPED_TRACE(std::string(film.value("key")));
        const ns::Value reply = ns::XMLTree::parse(detail(film).body);
        const auto playurls = children(reply["asset"]["playurls"], "playurl");
        ASSERT_FALSE(playurls.empty());
        for (const ns::Value* playurl : playurls) {
            const std::string page = textOf((*playurl)["url"]);
            const auto addresses = playAddresses(resolve(page).body);
            // A page that PlaySources does not know, such as the stale page of a repeated code,
            // must give no address list.
            if (!sources.page(page)) {
                EXPECT_FALSE(addresses) << "the stale page of a repeated code resolves to nothing";
                continue;
            }
            ASSERT_TRUE(addresses);
            std::vector<int> statuses;
            for (const auto& address : *addresses) {
                ASSERT_TRUE(address.starts_with(origin())) << address;
                // Addresses are absolute, so the origin is stripped and the path is requested from
                // the fixture's services.
                const Reply video = get(address.substr(origin().size()));
                statuses.push_back(video.status);
                if (probe.which == Case::Redirected) {
                    // The redirect's Location is on the same origin and must answer 200 once
                    // followed.
                    EXPECT_EQ(get(video.header("Location").value_or("").substr(origin().size())).status, 200);
                } else if (probe.which == Case::FewBytes) {
                    EXPECT_EQ(video.body, localservices::VideoFileService::kFewBytesBody);
                } else if (video.status == 200) {
                    EXPECT_TRUE(video.body.starts_with("clip ")) << address;
                }
            }
            EXPECT_EQ(statuses, probe.statuses);
        }
    }
}
