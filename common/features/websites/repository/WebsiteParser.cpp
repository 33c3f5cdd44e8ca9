#include "common/features/websites/repository/WebsiteParser.h"
#include "common/features/websites/repository/WebsitesRepository.h"
