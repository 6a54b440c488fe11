#pragma once
// The link rule of a web-disk page: which request the page is about to load is the record's confirmation
// page (which the download engine later sends as the referring page) and which is the package itself.
//
// A record belongs to a web-disk site by the beginning of its downloadName. Two sites are known by their
// domains, kept in the settings kSiteDomainSetting (the confirmation-page site, whose confirmation page ends
// with "confirm") and kDownloadModeSiteDomainSetting (the download-mode site, whose package links end with
// "mode=download"); an empty setting names no site. On any other site package links end with ".ipa&s=102400".
// Only http and https addresses on the expected host are taken: the site's domain or a subdomain of it, and on
// any other site the host of the page's own address (the record's downloadUrl when the rule is made). The rule
// never refuses a load: an address it does not take still loads, it is only not taken.
//
// One rule serves the web-disk page screen, its tablet panel and the my-videos screen's web-disk side. The
// rule changes the record under the record's lock. Main thread.

#include "foundation/Object.h"

#include <string>

class AppUpdateInfo;

class WebDiskLinkRule {
public:
    static constexpr const char* kSiteDomainSetting = "WebDiskSiteDomain";
    static constexpr const char* kDownloadModeSiteDomainSetting = "WebDiskDownloadModeSiteDomain";

    // The rule for one record's web-disk page; reads the record's downloadName and its downloadUrl (the
    // page's address, before any package link replaces it).
    explicit WebDiskLinkRule(const AppUpdateInfo& record);

    // Runs the rule for a request the page is about to load (url: the request's absolute address;
    // pageFinished: whether the first page has finished loading). May set record.downloadUrlReal (the
    // confirmation page); when the request is the package, sets record.downloadUrl to it, trimmed of
    // spaces and tabs at both ends, and answers true: the caller then posts "AppFile_Start_Download" with
    // the record (once) and closes the page. Answers false otherwise. Never refuses a load.
    [[nodiscard]] bool takePackageLink(AppUpdateInfo& record, const std::string& url, bool pageFinished) const;
    // What every page does with a request: unless its download has started, runs the rule, and when the request
    // is the package, marks the download started and posts "AppFile_Start_Download" with the record. Answers
    // whether it did so now (the page then closes), so a page starts one download at the most.
    bool startDownloadIfPackage(const ns::Ref<AppUpdateInfo>& record, const std::string& url, bool pageFinished,
        bool& downloadStarted) const;

private:
    // The host confirmation pages must come from; empty when the record is not on the confirmation-page site.
    std::string m_confirmationDomain;
    // The host package links must come from; empty takes none.
    std::string m_packageDomain;
    // How a package link ends on the record's site.
    std::string m_packageEnding;
};
