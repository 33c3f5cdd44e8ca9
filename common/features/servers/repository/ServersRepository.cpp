#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/servers/repository/ServersListHolder.h"
