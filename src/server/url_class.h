// UrlClass: one entry of the endpoint table.
#pragma once

#include <string>

#include "server/urls.h"

struct UrlClass {
    Urls url = Urls::none;
    std::string value;  // the path below the base address, without a leading '/'
};
