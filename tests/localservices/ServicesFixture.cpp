/*
 * Starts one local services instance per test and gives tests an HTTP GET helper plus two small
 * byte checks for replies. SetUp asks for port 0 and then requires a nonzero port, so `get` must
 * only run after SetUp has succeeded, because it reads that port. The configuration file and the
 * clips folder both live in the container's scratch folder. TearDown drops the instance before the
 * next test builds its own.
 */
#include "ServicesFixture.h"

#include <httplib.h>

#include <algorithm>

std::optional<std::string> Reply::header(const std::string& name) const
{
    // The multimap's comparison is case-sensitive, so "content-type" does not find "Content-Type";
    // if a name repeats, one of its values is returned.
    const auto found = headers.find(name);
    if (found == headers.end())
        return std::nullopt;
    return found->second;
}

bool holdsChinese(const std::string& text)
{
    // Scans every byte, not just character starts; UTF-8 continuation bytes lie in 0x80–0xBF, so
    // only a lead byte can match. "a" (0x61) fails, and empty text gives false.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xe4 && byte <= 0xe9;
    });
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at)
{
    // The caller must make sure at + 4 <= bytes.size(). For example, bytes 00 00 01 00 read as
    // 256.
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16)
        | (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

void ServicesFixture::SetUp()
{
    m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options {configPath(), clipsPath()});
    // ASSERT_TRUE returns from SetUp on failure, so the port check and the test body then see no
    // running server.
    ASSERT_TRUE(m_services->start(0));
    ASSERT_GT(m_services->port(), 0);
}

void ServicesFixture::TearDown()
{
    m_services.reset();
}

std::string ServicesFixture::configPath()
{
    return container().scratch() + "/onlineconfig.json";
}

std::string ServicesFixture::clipsPath()
{
    return container().scratch() + "/clips";
}

Reply ServicesFixture::get(const std::string& target, const std::map<std::string, std::string>& headers)
{
    // The port is read from the running services, so this needs a successful SetUp.
    httplib::Client client("127.0.0.1", m_services->port());
    // Targets such as "%2E%2E%2F" reach the server exactly as written; with encoding on, the
    // client would change them.
    client.set_url_encode(false);
    client.set_connection_timeout(10);
    client.set_read_timeout(20);
    httplib::Headers sent;
    for (const auto& [name, value] : headers)
        sent.emplace(name, value);
    Reply reply;
    // A failed connection or a timeout yields no result, which leaves status 0 and the body and
    // headers empty.
    if (auto result = client.Get(target.c_str(), sent)) {
        reply.status = result->status;
        reply.body = result->body;
        // Copied into the multimap so that repeated header names keep every value.
        for (const auto& [name, value] : result->headers)
            reply.headers.emplace(name, value);
    }
    return reply;
}
