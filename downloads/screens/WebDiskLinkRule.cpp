#include "downloads/screens/WebDiskLinkRule.h"

#include "device/Settings.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace {

constexpr std::string_view kWebDiskConfirmationEnding = "confirm";
constexpr std::string_view kWebDiskDownloadModeEnding = "mode=download";
constexpr std::string_view kWebDiskPackageEnding = ".ipa&s=102400";

std::string_view trimSpacesAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The host of an http or https address, in lower case; empty for any other address, for an address with a
// control character (it would reach a request line or the referring-page field) and for a host that is not a
// plain name or IPv4 address.
std::string webDiskHttpHost(std::string_view address)
{
    if (std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return {};
    const auto colon = address.find("://");
    if (colon == std::string_view::npos)
        return {};
    const std::string scheme = ns::lowercase(address.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return {};
    // The authority ends where the path, the query or the fragment begins; a backslash ends it as well, as
    // browsers read it.
    std::string_view authority = address.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (const auto port = authority.rfind(':'); port != std::string_view::npos) {
        const auto digits = authority.substr(port + 1);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        authority = authority.substr(0, port);
    }
    const bool plain = std::all_of(authority.begin(), authority.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    return plain ? ns::lowercase(authority) : std::string();
}

// Whether the host is the domain or one of its subdomains ("a.pan.example" is under "pan.example",
// "evilpan.example" is not).
bool webDiskHostMatches(std::string_view host, std::string_view domain)
{
    if (host.empty() || domain.empty() || !host.ends_with(domain))
        return false;
    return host.size() == domain.size() || host[host.size() - domain.size() - 1] == '.';
}

} // namespace

WebDiskLinkRule::WebDiskLinkRule(const AppUpdateInfo& record)
{
    auto& settings = device::Settings::shared();
    const std::string confirmationSite = settings.text(kSiteDomainSetting);
    const std::string downloadModeSite = settings.text(kDownloadModeSiteDomainSetting);
    std::lock_guard guard(record.lock());
    const bool onConfirmationSite = !confirmationSite.empty() && record.downloadName.starts_with(confirmationSite);
    const bool onDownloadModeSite = !downloadModeSite.empty() && record.downloadName.starts_with(downloadModeSite);
    if (onConfirmationSite)
        m_confirmationDomain = ns::lowercase(confirmationSite);
    m_packageEnding = onDownloadModeSite ? kWebDiskDownloadModeEnding : kWebDiskPackageEnding;
    if (onDownloadModeSite)
        m_packageDomain = ns::lowercase(downloadModeSite);
    else if (onConfirmationSite)
        m_packageDomain = m_confirmationDomain;
    else
        m_packageDomain = webDiskHttpHost(trimSpacesAndTabs(record.downloadUrl));
}

bool WebDiskLinkRule::takePackageLink(AppUpdateInfo& record, const std::string& url, bool pageFinished) const
{
    const std::string_view address = trimSpacesAndTabs(url);
    const std::string host = webDiskHttpHost(address);
    std::lock_guard guard(record.lock());
    if (url.ends_with(kWebDiskConfirmationEnding) && webDiskHostMatches(host, m_confirmationDomain))
        record.downloadUrlReal = address;
    if (!pageFinished || !url.ends_with(m_packageEnding) || !webDiskHostMatches(host, m_packageDomain))
        return false;
    record.downloadUrl = address;
    return true;
}

bool WebDiskLinkRule::startDownloadIfPackage(const ns::Ref<AppUpdateInfo>& record, const std::string& url, bool pageFinished,
    bool& downloadStarted) const
{
    if (downloadStarted || !record || !takePackageLink(*record, url, pageFinished))
        return false;
    downloadStarted = true;
    ns::postNotice(notice::kStartDownload, record);
    return true;
}
