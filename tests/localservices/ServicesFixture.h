#pragma once
// A fixture that runs the local services in process on 127.0.0.1 with a free port, and a plain client
// for them. The online configuration is read from a file in the test's scratch folder, the video files
// from a folder there (empty until a test fills it).

#include "localservices/LocalServices.h"
#include "support/MainLoopFixture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Reply {
    int status = 0; // 0: no answer
    std::string body;
    std::multimap<std::string, std::string> headers;
    std::optional<std::string> header(const std::string& name) const;
};

// Whether the text holds a Chinese character (three bytes in UTF-8, the first of them 0xE4 to 0xE9).
bool holdsChinese(const std::string& text);
// The four bytes from `at` read as a big-endian number (a PNG's chunk lengths and picture sizes).
std::uint32_t bigEndian(std::string_view bytes, std::size_t at);

class ServicesFixture : public testing_support::MainLoopFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A GET of the target (path and query) exactly as given: the client escapes nothing.
    Reply get(const std::string& target, const std::map<std::string, std::string>& headers = {});

    std::string configPath();
    std::string clipsPath();
    localservices::LocalServices& services() { return *m_services; }

private:
    std::unique_ptr<localservices::LocalServices> m_services;
};
