#pragma once
// The addresses of the detail screen's requests: the detail service's page of a video and the resolver's
// answer for a source page. Every value goes into the query as an escaped component, so a source page
// address with its own "?", "&" and "=" reaches the resolver whole and no record value can add to the
// query. A value the record lacks is sent empty. The services' base addresses are the settings
// "DetailServiceAddress" and "ResolverServiceAddress" (paths on the local services unless configured
// otherwise). Any thread.

#include <cstdint>
#include <optional>
#include <string>

class PlayerObject;

// The resolver's definition flags.
inline constexpr std::uint32_t kPlayerStandardDefinition = 2;
inline constexpr std::uint32_t kPlayerHighDefinition = 1;

// ".../webservice/iplaydetail_new.jsp?type=<assetType>&id=<assetId>&iid=<assetIdt>"
std::string playerDetailAddress(const PlayerObject& record);
// ".../ivideocatServlet?sourceUrl=<page>&hd=<definition>"
std::string playerResolverAddress(const std::string& page, std::uint32_t definition);
