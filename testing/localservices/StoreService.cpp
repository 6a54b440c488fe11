/*
 * Answers the store's id-lookup and update calls and records reference-link requests. A request
 * body goes through StoreBodyReader, by way of bundleNamesOf or appIdsOf, and is rejected with 400
 * unless it parses and ends exactly where its counts say. Names or ids the shared StoreRecords
 * knows become MessagePack maps, and the list is wrapped by storeList before encoding.
 * Reference-link requests are appended to m_rlinkHits under m_lock, and rlinkHits hands out a copy
 * taken under the same lock.
 */
#include "localservices/StoreService.h"

#include "localservices/StoreList.h"
#include "localservices/StoreRecords.h"

#include "foundation/MessagePack.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace localservices {

namespace {

// An rlink subpath longer than this is answered 404 and is not recorded.
constexpr std::size_t kMaxRLinkIdDigits = 18;

// Reads a store request body: 64-bit little-endian integers and texts that are a 64-bit length and bytes.
class StoreBodyReader {
public:
    // Only a view is kept, so the request body must outlive the reader.
    explicit StoreBodyReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<std::uint64_t> integer()
    {
        // m_at never passes the end, so this subtraction cannot wrap. With fewer than 8 bytes
        // left, the read fails and the position does not move.
        if (m_bytes.size() - m_at < 8)
            return std::nullopt;
        std::uint64_t value = 0;
        // Byte 0 is the lowest, so the bytes 02 01 00 00 00 00 00 00 read as 258.
        for (int byte = 0; byte < 8; ++byte)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at + byte])) << (8 * byte);
        m_at += 8;
        return value;
    }

    std::optional<std::string_view> text()
    {
        const std::optional<std::uint64_t> length = integer();
        // Comparing the length with the bytes left, rather than adding it to m_at, keeps a huge
        // length from overflowing. A failed text still has its length's 8 bytes consumed, but the
        // callers then give up on the whole body.
        if (!length || *length > m_bytes.size() - m_at)
            return std::nullopt;
        const std::string_view text = m_bytes.substr(m_at, static_cast<std::size_t>(*length));
        m_at += text.size();
        return text;
    }

    // A count, then that many items each read by readItem; nothing when the count cannot fit (every item
    // takes 8 bytes at least) or an item cannot be read.
    template <class ReadItem>
    auto list(ReadItem readItem) -> std::optional<std::vector<typename std::invoke_result_t<ReadItem>::value_type>>
    {
        const std::optional<std::uint64_t> n = integer();
        // Checking the count before reading any item stops a huge count from looping. With 24
        // bytes left, a count of 3 passes and a count of 4 fails at once.
        if (!n || *n > (m_bytes.size() - m_at) / 8)
            return std::nullopt;
        std::vector<typename std::invoke_result_t<ReadItem>::value_type> items;
        for (std::uint64_t i = 0; i < *n; ++i) {
            auto item = readItem();
            if (!item)
                return std::nullopt;
            // One failed item fails the whole list, so a partial list is never returned.
            items.push_back(*item);
        }
        return items;
    }

    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The bundle identifiers of an id-lookup body; nothing when the body is malformed.
std::optional<std::vector<std::string_view>> bundleNamesOf(std::string_view body)
{
    if (body.empty())
        return std::vector<std::string_view> {};
    StoreBodyReader reader(body);
    auto names = reader.list([&reader] { return reader.text(); });
    // Bytes left after the last name make the body malformed, even when every name was read.
    return names && reader.atEnd() ? names : std::nullopt;
}

// The store ids of an update body (the system version is read and not used); nothing when malformed.
std::optional<std::vector<std::uint64_t>> appIdsOf(std::string_view body)
{
    if (body.empty())
        return std::vector<std::uint64_t> {};
    StoreBodyReader reader(body);
    auto ids = reader.list([&reader] { return reader.integer(); });
    // The order matters: the ids come first, then the system-version text must be present, and
    // then nothing may follow it.
    return ids && reader.text() && reader.atEnd() ? ids : std::nullopt;
}

ServiceResponse messagePackReply(ns::Array items)
{
    const ns::Data bytes = ns::MessagePack::encode(storeList(std::move(items)));
    return ServiceResponse::content(StoreService::kContentType, std::string(bytes.begin(), bytes.end()));
}

ns::Value variantValue(const StoreVariant& variant, const std::string& base, bool ipa)
{
    ns::Value value;
    // The two kinds share one builder, and only their key names differ: "Url"/"Sha" for packages,
    // "FastUrl"/"Title" for pages.
    value.set(ipa ? "Url" : "FastUrl", base + variant.path);
    value.set(ipa ? "Sha" : "Title", variant.shaOrTitle);
    value.set("TotalByte", variant.totalBytes);
    if (!variant.minOs.empty())
        value.set("MinOs", variant.minOs);
    return value;
}

ns::Value variantList(const std::vector<StoreVariant>& variants, const std::string& base, bool ipa)
{
    ns::Array items;
    for (const StoreVariant& variant : variants)
        items.push_back(variantValue(variant, base, ipa));
    return storeList(std::move(items));
}

ns::Value appValue(const StoreApp& app, const std::string& base)
{
    ns::Array versions;
    for (const StoreVersion& version : app.versions) {
        ns::Value value;
        value.set("VersionNum", version.versionNum);
        value.set("Desp", version.desp);
        value.set("IconUrl", base + version.iconPath);
        value.set("Size", version.size);
        value.set("UpdateDate", version.updateDate);
        // A version without variants of a kind gets no key for that kind, rather than an empty
        // list.
        if (!version.ipaUrls.empty())
            value.set("IpaUrl", variantList(version.ipaUrls, base, true));
        if (!version.fastUrls.empty())
            value.set("FastUrl", variantList(version.fastUrls, base, false));
        versions.push_back(std::move(value));
    }
    ns::Value value;
    value.set("AppId", app.appId);
    value.set("Name", app.name);
    value.set("BundleName", app.bundleName);
    // The link uses the same base as the package and icon addresses, so it points back at these
    // services.
    value.set("RLink", base + StoreRecords::rlinkPath(app));
    value.set("HttpAgent", app.httpAgent);
    value.set("Device", app.device);
    value.set("AllVersion", storeList(std::move(versions)));
    return value;
}

} // namespace

void StoreService::addRoutes(Router& router)
{
    // GET and POST reach the same handlers. A GET has no body, so it is read as an empty request.
    for (const char* method : { "GET", "POST" }) {
        router.addExact(
            method, kItunesIDPath, [this](const ServiceRequest& request) { return itunesIDReply(request); });
        router.addExact(
            method, kUpdateInfoPath, [this](const ServiceRequest& request) { return updateInfoReply(request); });
    }
    // Matched by prefix, so the handler receives what follows kRLinkPrefix in request.subpath and
    // treats it as the id.
    router.addPrefix(
        "GET", StoreRecords::kRLinkPrefix, [this](const ServiceRequest& request) { return rlinkReply(request); });
}

ServiceResponse StoreService::itunesIDReply(const ServiceRequest& request) const
{
    const auto names = bundleNamesOf(request.body);
    if (!names)
        return ServiceResponse::text(400, "malformed id-lookup body\n");
    ns::Array items;
    for (std::string_view name : *names) {
        // Unknown names are skipped without an error, and a name asked twice is answered twice, in
        // the order asked.
        if (const StoreApp* app = StoreRecords::shared().appWithBundleName(name)) {
            ns::Value item;
            item.set("AppID", app->appId);
            item.set("BundleName", app->bundleName);
            items.push_back(std::move(item));
        }
    }
    return messagePackReply(std::move(items));
}

ServiceResponse StoreService::updateInfoReply(const ServiceRequest& request) const
{
    const auto ids = appIdsOf(request.body);
    if (!ids)
        return ServiceResponse::text(400, "malformed update body\n");
    // Every address in the reply is built on the host the client used, port included.
    const std::string base = "http://" + request.host();
    ns::Array items;
    for (std::uint64_t id : *ids) {
        // Ids are cast to signed before lookup. An id that the fixture does not know adds nothing
        // to the reply.
        if (const StoreApp* app = StoreRecords::shared().updateAppWithId(static_cast<std::int64_t>(id)))
            items.push_back(appValue(*app, base));
    }
    return messagePackReply(std::move(items));
}

ServiceResponse StoreService::rlinkReply(const ServiceRequest& request)
{
    const std::string& id = request.subpath;
    // An empty id, one over 18 characters or one with any non-digit is refused before recording.
    // The cast to unsigned char keeps std::isdigit defined for bytes above 127.
    if (id.empty() || id.size() > kMaxRLinkIdDigits
        || !std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return ServiceResponse::text(404, "not found\n");
    {
        // The lock covers only the append, so hits from several server threads are kept in arrival
        // order.
        std::lock_guard lock(m_lock);
        m_rlinkHits.push_back({ id, request.header("User-Agent") });
    }
    ServiceResponse response;
    response.status = 204;
    return response;
}

std::vector<StoreService::RLinkHit> StoreService::rlinkHits() const
{
    std::lock_guard lock(m_lock);
    // A copy is returned under the lock, so the caller can read it while new hits arrive.
    return m_rlinkHits;
}

} // namespace localservices
