#pragma once
// The local services: one HTTP server on 127.0.0.1 that answers for every outside service the app talks
// to, from the project's own fixture data. Made by the zelvano-services program and, in process, by tests
// and benchmarks.
//
// start() binds 127.0.0.1 only (port 0 picks a free port) and serves on the server's own threads until
// stop() or destruction. Call start, stop and the destructor from one thread; port() and baseAddress() from
// any thread once start has answered.

#include "localservices/Router.h"

#include <cstdint>
#include <memory>
#include <string>

namespace localservices {

class AdvertService;
class AppDealsService;
class AppListService;
class DetailService;
class DownloadFileService;
class ForumService;
class ImageService;
class InstallManifestService;
class OnlineConfigService;
class ResolverService;
class StoreCatalogueService;
class StoreFormService;
class StoreService;
class VersionService;
class VideoFileService;
class VideoIndexService;
class WeatherService;
class WebSearchService;

class LocalServices {
public:
    struct Options {
        // The JSON object file the online configuration parameters are read from; empty for none.
        std::string configPath;
        // The folder of the video files; empty for the clips made at build time. (Braced, so that callers
        // that give the first member alone need not name this one.)
        std::string clipsPath {};
        // The pace of the download files' bodies, bytes a second per connection, for requests that name
        // no rate of their own; 0 for unpaced.
        std::uint64_t downloadRate {};
    };

    explicit LocalServices(Options options);
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // False (with a log line) when the port cannot be bound or the server is already running.
    [[nodiscard]] bool start(int port = 0);
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    std::string baseAddress() const;

    // The advert service, whose record of asks tests read.
    AdvertService& adverts() { return *m_adverts; }
    // The download files, whose record of asks tests read.
    DownloadFileService& downloads() { return *m_downloads; }
    // The app-store service, whose record of reference-link hits tests read.
    StoreService& store() { return *m_store; }
    // The installer's install manifest, whose answer tests choose.
    InstallManifestService& installManifest() { return *m_installManifest; }
    // The app-store catalogue, whose record of requests tests read.
    StoreCatalogueService& storeCatalogue() { return *m_storeCatalogue; }
    // The app-store service's lists and encrypted form, whose record of form posts tests read.
    StoreFormService& storeForms() { return *m_storeForms; }
    // The app-deals service, whose answers tests choose and whose record of posts they read.
    AppDealsService& appDeals() { return *m_appDeals; }
    // The weather lookup's services, whose answers tests choose and whose record of requests they read.
    WeatherService& weather() { return *m_weather; }

private:
    struct Server;

    Options m_options;
    Router m_router;
    std::unique_ptr<OnlineConfigService> m_onlineConfig;
    std::unique_ptr<VideoIndexService> m_videoIndex;
    std::unique_ptr<ImageService> m_images;
    std::unique_ptr<VersionService> m_version;
    std::unique_ptr<AdvertService> m_adverts;
    std::unique_ptr<DetailService> m_detail;
    std::unique_ptr<ResolverService> m_resolver;
    std::unique_ptr<VideoFileService> m_videos;
    std::unique_ptr<DownloadFileService> m_downloads;
    std::unique_ptr<StoreService> m_store;
    std::unique_ptr<StoreCatalogueService> m_storeCatalogue;
    std::unique_ptr<StoreFormService> m_storeForms;
    std::unique_ptr<WebSearchService> m_webSearch;
    std::unique_ptr<AppListService> m_appLists;
    std::unique_ptr<InstallManifestService> m_installManifest;
    std::unique_ptr<ForumService> m_forum;
    std::unique_ptr<AppDealsService> m_appDeals;
    std::unique_ptr<WeatherService> m_weather;
    std::unique_ptr<Server> m_server;
    int m_port = 0;
};

} // namespace localservices
