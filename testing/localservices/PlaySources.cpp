/*
 * Derives from the video catalogue the play sources each record offers: site codes with page
 * paths, the shape of that list, the media paths a resolver answers, and the broken-answer cases
 * tied to a few films. Every per-record choice comes from a Choices sequence seeded by the
 * record's itemId, so shape() and sources() rebuild the same answer at every call without storing
 * it. The constructor indexes records by itemId and by (id, idx), then gives each Case after Plays
 * to one ordinary film outside the first film-list page. caseOf, playPaths and replyForm read that
 * assignment, and page() checks an address by regenerating the record's sources.
 */
#include "localservices/PlaySources.h"

#include "localservices/VideoCatalogue.h"
#include "localservices/VideoFileService.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace localservices {

namespace {

constexpr std::string_view kSitesPrefix = "/sites/";
constexpr std::string_view kPlayPath = "/play?";
constexpr std::string_view kStaleParameter = "&stale=1";

// Reads the field's leading digits: "12abc" gives 12, while a missing or non-numeric value gives
// 0.
std::int64_t numberOf(const IndexDocument& record, std::string_view name)
{
    const std::string_view text = record.value(name);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A record's own sequence of choices, seeded from its "itemId" (a well-mixed start, then a linear
// congruential sequence: the same on every platform).
class Choices {
public:
    explicit Choices(const IndexDocument& record)
        : m_state(static_cast<std::uint64_t>(numberOf(record, "itemId")))
    {
        // Mixes the id so that neighbouring itemIds start far apart; these steps fix every later
        // draw, so changing them changes every record's sources.
        m_state += 0x9e3779b97f4a7c15ull;
        m_state = (m_state ^ (m_state >> 30)) * 0xbf58476d1ce4e5b9ull;
        m_state = (m_state ^ (m_state >> 27)) * 0x94d049bb133111ebull;
        m_state ^= m_state >> 31;
    }
    std::size_t below(std::size_t bound)
    {
        // Advances the sequence and keeps its high bits; bound must be positive.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((m_state >> 33) % bound);
    }
    template <std::size_t N>
    std::vector<std::string_view> shuffled(const std::array<std::string_view, N>& items)
    {
        std::vector<std::string_view> out(items.begin(), items.end());
        // Shuffles from the back, swapping each slot with one at or before it, so the result
        // depends on the call order of draws as well as the seed.
        for (std::size_t i = out.size(); i > 1; --i)
            std::swap(out[i - 1], out[below(i)]);
        return out;
    }

private:
    std::uint64_t m_state;
};

PlaySources::Shape shapeFrom(Choices& choices)
{
    // Eight equally likely draws: four name a shape each and the other four give Several, so about
    // half the records are Several.
    switch (choices.below(8)) {
    case 0:
        return PlaySources::Shape::Single;
    case 1:
        return PlaySources::Shape::Outside;
    case 2:
        return PlaySources::Shape::Mixed;
    case 3:
        return PlaySources::Shape::Repeated;
    default:
        return PlaySources::Shape::Several;
    }
}

// Orders films as the film list does: "sortrate", then "lastmodifytimestamp", then "year", each
// descending.
bool comesFirstInFilmList(const IndexDocument* a, const IndexDocument* b)
{
    for (const char* name : { "sortrate", "lastmodifytimestamp", "year" }) {
        const std::int64_t left = numberOf(*a, name);
        const std::int64_t right = numberOf(*b, name);
        if (left != right)
            return left > right;
    }
    // Ties on all three keys answer false, so stable_sort keeps their catalogue order.
    return false;
}

// The query of a page address holds exactly "vid" and "ep", once each.
std::optional<std::pair<std::string, std::string>> pageIdAndIndex(std::string_view query)
{
    std::optional<std::string> id;
    std::optional<std::string> index;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = pair.substr(0, equals);
        if (name != "vid" && name != "ep")
            return std::nullopt;
        std::optional<std::string>& slot = name == "vid" ? id : index;
        if (slot)
            return std::nullopt;
        slot = std::string(pair.substr(equals + 1));
    }
    if (!id || !index)
        return std::nullopt;
    return std::pair { *id, *index };
}

} // namespace

const PlaySources& PlaySources::shared()
{
    // Built on the first call from the shared catalogue; the language initialises a static local
    // once, even when first calls come from several threads.
    static const PlaySources sources(VideoCatalogue::shared());
    return sources;
}

PlaySources::PlaySources(const VideoCatalogue& catalogue)
{
    std::vector<const IndexDocument*> films;
    for (const auto& document : catalogue.documents()) {
        // Holds pointers into the catalogue's documents, so the catalogue must outlive this
        // object; when a key repeats, emplace keeps the first document.
        m_byItemId.emplace(std::string(document.value("itemId")), &document);
        m_byIdAndIndex.emplace(std::pair { std::string(document.value("id")), std::string(document.value("idx")) }, &document);
        if (document.value("assetType") == "10")
            films.push_back(&document);
    }
    std::vector<const IndexDocument*> listed = films;
    std::stable_sort(listed.begin(), listed.end(), comesFirstInFilmList);
    listed.resize(std::min(listed.size(), kFilmListPage));
    // The top listed film is tied to Plays directly and gets no m_cases entry; caseOf answers
    // Plays for any record without an entry anyway.
    m_films[static_cast<std::size_t>(Case::Plays)] = listed.front();

    std::size_t next = static_cast<std::size_t>(Case::Plays) + 1;
    for (const IndexDocument* film : films) {
        if (next == kCaseCount)
            break;
        // Only films whose key is "v" followed by their id take a special case, and none from the
        // first list page; assignment stops at kCaseCount, and with too few films the later cases
        // stay without a film.
        const bool ordinary = film->value("key") == "v" + std::string(film->value("id"));
        if (!ordinary || std::find(listed.begin(), listed.end(), film) != listed.end())
            continue;
        m_films[next] = film;
        m_cases.emplace(film, static_cast<Case>(next));
        ++next;
    }
}

const IndexDocument* PlaySources::record(std::string_view type, std::string_view id, std::string_view itemId) const
{
    const auto found = m_byItemId.find(itemId);
    if (found == m_byItemId.end())
        return nullptr;
    const IndexDocument* document = found->second;
    // Found by itemId alone and then checked: a record whose id or assetType differs from the
    // asked ones counts as absent.
    return document->value("id") == id && document->value("assetType") == type ? document : nullptr;
}

std::optional<PlaySources::Page> PlaySources::page(std::string_view address) const
{
    if (address.starts_with("http://"))
        address.remove_prefix(std::string_view("http://").size());
    else if (address.starts_with("https://"))
        address.remove_prefix(std::string_view("https://").size());
    else
        return std::nullopt;
    const auto slash = address.find('/');
    if (slash == 0 || slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view path = address.substr(slash);
    const auto play = path.find(kPlayPath);
    if (!path.starts_with(kSitesPrefix) || play == std::string_view::npos)
        return std::nullopt;
    const std::string code(path.substr(kSitesPrefix.size(), play - kSitesPrefix.size()));
    const auto idAndIndex = pageIdAndIndex(path.substr(play + kPlayPath.size()));
    if (!idAndIndex)
        return std::nullopt;
    const auto found = m_byIdAndIndex.find(*idAndIndex);
    if (found == m_byIdAndIndex.end())
        return std::nullopt;
    // Valid only when the record's regenerated sources list this code with the plain page path; a
    // stale address has already failed the query check.
    const std::string good = pagePath(*found->second, code);
    for (const auto& source : sources(*found->second)) {
        if (source.code == code && source.page == good)
            return Page { found->second, code };
    }
    return std::nullopt;
}

PlaySources::Shape PlaySources::shape(const IndexDocument& record) const
{
    Choices choices(record);
    return shapeFrom(choices);
}

std::vector<PlaySources::Source> PlaySources::sources(const IndexDocument& record) const
{
    // Draws in a fixed order: the shape, the known-site shuffle, the outside shuffle, then any
    // count. shape() repeats only the first draw, so the two always agree.
    Choices choices(record);
    const Shape kind = shapeFrom(choices);
    const std::vector<std::string_view> known = choices.shuffled(kSiteCodes);
    const std::vector<std::string_view> outside = choices.shuffled(kOutsideCodes);
    std::vector<Source> out;
    auto add = [&](std::string_view code, bool stale = false) {
        out.push_back(Source { std::string(code), pagePath(record, code, stale) });
    };
    auto addKnown = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            add(known[i]);
    };
    switch (kind) {
    case Shape::Single:
        addKnown(0, 1);
        break;
    case Shape::Outside:
        add(outside[0]);
        add(outside[1]);
        break;
    case Shape::Mixed:
        add(outside[0]);
        addKnown(0, 1 + choices.below(2));
        break;
    // The first known site appears twice: first with the stale page, and again at the end with the
    // working one, with one or two other sites between.
    case Shape::Repeated:
        add(known[0], true);
        addKnown(1, 1 + choices.below(2));
        add(known[0]);
        break;
    case Shape::Several:
        // Two to five distinct known sites.
        addKnown(0, 2 + choices.below(4));
        break;
    }
    return out;
}

PlaySources::Case PlaySources::caseOf(const IndexDocument& record) const
{
    const auto found = m_cases.find(&record);
    return found == m_cases.end() ? Case::Plays : found->second;
}

std::vector<std::string> PlaySources::playPaths(const IndexDocument& record, Definition definition) const
{
    const std::string_view type = record.value("assetType");
    // Types "10" and "16" take the film clip, or its HD form for Definition::High; any other type
    // takes the ten-second clip.
    const bool film = type == "10" || type == "16";
    const std::string clip(!film ? kTenSecondClip : definition == Definition::High ? kFilmHDClip : kFilmClip);
    const std::string videos = VideoFileService::kPrefix;
    auto segment = [&](std::size_t i) { return videos + std::string(kSegmentClips[i]); };
    switch (caseOf(record)) {
    case Case::Segments:
        return { segment(0), segment(1), segment(2) };
    case Case::Redirected:
        return { videos + std::string(VideoFileService::kRedirectFolder) + clip };
    case Case::DeadLink:
        return { videos + std::string(VideoFileService::kRemovedFolder) + clip };
    case Case::FewBytes:
        return { videos + std::string(VideoFileService::kFewBytesFolder) + clip };
    case Case::Slow:
        return { videos + std::string(VideoFileService::kSlowFolder) + clip };
    case Case::ResolverWithoutAddress:
        // The resolver cases answer no address at all, one empty address, or three segments with
        // an empty middle one.
        return {};
    case Case::ResolverEmptyAddress:
        return { std::string() };
    case Case::ResolverSegmentsWithGap:
        return { segment(0), std::string(), segment(2) };
    default:
        return { videos + clip };
    }
}

ReplyForm PlaySources::replyForm(Case which, Service service)
{
    struct BrokenReply {
        Case which;
        Service service;
        ReplyForm form;
    };
    constexpr BrokenReply kBrokenReplies[] = {
        { Case::DetailTruncated, Service::Detail, ReplyForm::Truncated },
        { Case::DetailEmpty, Service::Detail, ReplyForm::Empty },
        { Case::DetailHTML, Service::Detail, ReplyForm::HTML },
        { Case::ResolverTruncated, Service::Resolver, ReplyForm::Truncated },
        { Case::ResolverEmpty, Service::Resolver, ReplyForm::Empty },
        { Case::ResolverHTML, Service::Resolver, ReplyForm::HTML },
    };
    // Only the listed (case, service) pairs break a reply; any other pair, such as a detail case
    // asked of the resolver, is answered whole.
    for (const auto& broken : kBrokenReplies) {
        if (broken.which == which && broken.service == service)
            return broken.form;
    }
    return ReplyForm::Whole;
}

std::string PlaySources::pagePath(const IndexDocument& record, std::string_view code, bool stale)
{
    // For id "7", idx "2" and code "ab" this gives "/sites/ab/play?vid=7&ep=2", with "&stale=1"
    // appended when stale.
    return std::string(kSitesPrefix) + std::string(code) + std::string(kPlayPath) + "vid=" + std::string(record.value("id"))
        + "&ep=" + std::string(record.value("idx")) + (stale ? std::string(kStaleParameter) : std::string());
}

} // namespace localservices
