#pragma once
// The installer's install manifest: GET "/appInstall/web/appinstaller.plist" answers an XML property list
// {"items": [{"metadata": {"bundle-version": <version>, ...}, "assets": [...]}]}, whose version is a fixture
// value (kDefaultVersion until a test chooses another). A test may also choose a broken answer instead: an
// empty body, an HTML error page, a property list whose root is an array, or a manifest with an empty
// "items" array. The choice holds for every request until the next one.
// Any thread.

#include "localservices/Router.h"

#include <mutex>
#include <string>

namespace localservices {

class InstallManifestService {
public:
    static constexpr const char* kPath = "/appInstall/web/appinstaller.plist";
    static constexpr const char* kDefaultVersion = "1.0";

    enum class Answer { Manifest, EmptyBody, HTMLPage, ArrayRoot, EmptyItems };

    void addRoutes(Router& router) const;
    // host: the request's host (and port), which the package's address names.
    ServiceResponse reply(const std::string& host) const;

    // The answer from now on; `version` is the offered "bundle-version" of a Manifest answer.
    void setAnswer(Answer answer, std::string version = kDefaultVersion);

private:
    mutable std::mutex m_lock;
    Answer m_answer = Answer::Manifest; // guarded by m_lock
    std::string m_version = kDefaultVersion; // guarded by m_lock
};

} // namespace localservices
