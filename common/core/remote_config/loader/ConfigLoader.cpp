#include "common/core/remote_config/loader/ConfigLoader.h"
