#include "common/core/remote_config/update/AppUpdateManager.h"
