#pragma once
// Where the records of the fixture data set can be played: for every record, the source sites that carry
// it (what the detail service answers) and what resolving one of its pages gives (what the resolver
// answers). Everything follows from the record itself, so every run gives the same sources.
//
// Pages. A record's page on a site is an address on the local services, "/sites/<code>/play?vid=<id>&ep=<idx>"
// after "http://<host>", with the site's code, the record's "id" and its "idx". A record's sources have
// one of these shapes, chosen by its "itemId":
//   Several   two to five of the twelve site codes, in an order of the record's own (most records);
//   Single    one source under one of the twelve codes;
//   Outside   two sources, neither under one of the twelve codes (letter-case variants and made-up sites);
//   Mixed     one or two of the twelve codes, after a source under a code outside them;
//   Repeated  two or three of the twelve codes, the first of them twice: first with a stale page (one more
//             query parameter) that the resolver does not know, last with the record's good page.
//
// Cases. Every good page of a record resolves alike; what it gives is the record's case. Most records
// play one clip. One film shows each other case; these films are ordinary films ("key" "v<id>") that are
// not on the first page of the film list (the 40 films of highest "sortrate"), so that the first page
// plays throughout. film(case) finds them.
//
// Built once from the catalogue; read-only afterwards, so any thread may read it.

#include "localservices/IndexDocument.h"
#include "localservices/XMLReply.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservices {

class VideoCatalogue;

class PlaySources {
public:
    // The twelve site codes the app knows, as the detail service writes them.
    static constexpr std::array<std::string_view, 12> kSiteCodes = {
        "qqlive", "funshion", "letv", "qiyi", "pptv", "dywang", "sohu", "youku", "YouKu", "sina", "bugu", "imgo",
    };
    // Codes outside the twelve (compared exactly, a letter-case variant is another code).
    static constexpr std::array<std::string_view, 4> kOutsideCodes = { "Sohu", "LETV", "mirror", "vcloud" };

    // The clips the play addresses name (files of the video service's folder).
    static constexpr std::string_view kFilmClip = "film.mp4";
    static constexpr std::string_view kFilmHDClip = "film-hd.mp4";
    static constexpr std::string_view kTenSecondClip = "clip-10s.mp4";
    static constexpr std::array<std::string_view, 3> kSegmentClips = { "segment-1.mp4", "segment-2.mp4", "segment-3.mp4" };

    // Films of the first page of the film list, which always play.
    static constexpr std::size_t kFilmListPage = 40;

    enum class Shape { Several, Single, Outside, Mixed, Repeated };

    // What a record's pages resolve to and how its replies come. Each case but Plays is shown by one film.
    enum class Case {
        Plays,                  // one clip: films and type 16 film.mp4 (film-hd.mp4 in high definition),
                                // episodes and issues clip-10s.mp4 in both
        Segments,               // the three segments, in order, in both definitions
        Redirected,             // one address answered by a redirect to the clip
        DeadLink,               // one address answered by 404
        FewBytes,               // one address answered by a few bytes that are no media
        Slow,                   // one address answered slowly
        DetailTruncated,        // the detail reply is cut inside its document
        DetailEmpty,            // the detail reply has no body
        DetailHTML,             // the detail reply is an HTML error page
        DetailWithoutSources,   // the detail reply's "asset" has no "playurls"
        ResolverTruncated,      // the resolver reply is cut inside its document
        ResolverEmpty,          // the resolver reply has no body
        ResolverHTML,           // the resolver reply is an HTML error page
        ResolverWithoutList,    // the resolver reply has no "flvinfolist"
        ResolverWithoutAddress, // the resolver reply's "flvinfolist" has no "flvurl"
        ResolverEmptyAddress,   // one "flvurl" without text
        ResolverSegmentsWithGap, // three "flvurl", the second without text
    };
    static constexpr std::size_t kCaseCount = static_cast<std::size_t>(Case::ResolverSegmentsWithGap) + 1;

    // The definition a resolver request asks for: its "hd" value.
    enum class Definition { High = 1, Standard = 2 };

    // The two services whose replies a case may break.
    enum class Service { Detail, Resolver };

    struct Source {
        std::string code;
        // The page's path and query on the local services.
        std::string page;
    };

    // A page address read back: the record and the site code it names.
    struct Page {
        const IndexDocument* record = nullptr;
        std::string code;
    };

    // The play sources of VideoCatalogue::shared().
    static const PlaySources& shared();

    explicit PlaySources(const VideoCatalogue& catalogue);

    // The record a detail request names by "assetType", "id" and "itemId" (the request's type, id and iid),
    // or null.
    const IndexDocument* record(std::string_view type, std::string_view id, std::string_view itemId) const;
    // The record and code of a good page address ("http://" or "https://", any host), or nothing for any
    // other address (a stale page among them).
    std::optional<Page> page(std::string_view address) const;

    Shape shape(const IndexDocument& record) const;
    // The sources in the order the detail reply lists them.
    std::vector<Source> sources(const IndexDocument& record) const;
    Case caseOf(const IndexDocument& record) const;
    // The paths on the local services a good page of the record resolves to in that definition, in order;
    // an empty text stands for an address without text.
    std::vector<std::string> playPaths(const IndexDocument& record, Definition definition) const;

    // The form in which the service answers for a record of the case.
    static ReplyForm replyForm(Case which, Service service);

    // The film that shows the case; for Plays, the first film of the film list.
    const IndexDocument& film(Case which) const { return *m_films[static_cast<std::size_t>(which)]; }

    // The record's page under the code (the stale page when asked), without scheme and host.
    static std::string pagePath(const IndexDocument& record, std::string_view code, bool stale = false);

private:
    std::map<std::string, const IndexDocument*, std::less<>> m_byItemId;
    std::map<std::pair<std::string, std::string>, const IndexDocument*> m_byIdAndIndex;
    std::map<const IndexDocument*, Case> m_cases;
    std::array<const IndexDocument*, kCaseCount> m_films {};
};

} // namespace localservices
