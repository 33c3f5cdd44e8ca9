#include "common/features/servers/selection/SelectServerUseCase.h"
#include "common/features/servers/selection/AppSettings.h"
