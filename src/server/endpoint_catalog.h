// The endpoint table of content/endpoints.json, which the game server reads too: the server's
// base address, the path of each endpoint below it, and the paths of the game's own services.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "server/url_class.h"

struct EndpointCatalog {
    std::string baseUrl;                 // scheme, host and path, no trailing '/'
    std::vector<UrlClass> AllUrls;       // in file order (of two entries for one endpoint the last wins)
    std::vector<std::pair<std::string, std::string>> services;  // name and path, in file order
};

bool LoadEndpointCatalog(const std::filesystem::path& file, EndpointCatalog* out, std::string* error);

// "http://host:port" of an address: its scheme and authority, without path; "" when the text is
// no http or https address.
std::string WebOrigin(const std::string& address);

// Checks a base address given on the command line: an http or https address; a trailing '/' is
// dropped. False with the reason otherwise.
bool NormaliseServerAddress(std::string* address, std::string* error);
